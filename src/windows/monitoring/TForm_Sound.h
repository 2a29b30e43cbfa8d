#pragma once
// The sound settings window: which wave file each event plays (none switches the event off), the
// thresholds and the lambda time, sounds on or off, and the queue of sounds waiting to play. It
// edits the event table in place; the table is written with the other settings.
#include <QDialog>
#include <QString>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace monitoring {

class TForm_Sound : public QDialog {
    Q_OBJECT
public:
    static constexpr int Designed_Client_Width = 640;
    static constexpr int Designed_Client_Height = 484;

    explicit TForm_Sound(QWidget* parent = nullptr);
    ~TForm_Sound() override;

    // Handlers named as the program knows them; tests call them directly.
    void FormShow();
    void FormActivate();
    void CheckBox_SoundClick();
    void Label_Sound_ONClick();
    void CheckListBox_SoundClickCheck(int n);
    void ComboBox_SoundChange();
    void Button_BrowseClick();
    void Button_PlayClick();
    void Button_StopClick();
    void Button_DefaultClick();
    void UpDown_AddParamClick();

    void Fill_Sound_Events();
    void Fill_Sound_Files();
    void Show_Sound_Checks();
    void Select_Sound_Event(int n);
    // The queue line: empty for an empty queue.
    void Show_Queue(const std::string& text);

    // The event whose file and parameter the window shows; -1 before one is chosen.
    int Selected_Event() const { return Selected_; }

    QLabel* Label_Sound_Events = nullptr;
    QListWidget* CheckListBox_Sound = nullptr;
    QCheckBox* CheckBox_Sound = nullptr;
    QLabel* Label_Sound_ON = nullptr;
    QLabel* Label_Sound_Sound = nullptr;
    QComboBox* ComboBox_Sound = nullptr;
    QPushButton* Button_Browse = nullptr;
    QPushButton* Button_Sound_Play = nullptr;
    QPushButton* Button_Sound_Stop = nullptr;
    QPushButton* Button_Default = nullptr;
    QWidget* Panel_AddParam = nullptr;
    QLabel* Label_AddParam = nullptr;
    QSpinBox* UpDown_AddParam = nullptr;
    QLabel* Label_Evets_msg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Set as the window's destruction begins: the queue line is no longer kept.
    bool Taken_Down_ = false;
    // Puts text in the file box without running its change handler.
    void Set_Box_Text(const QString& shown);
    // Play and Stop follow whether the box names an existing file.
    std::string Follow_Box();
    void Set_Event_Check(int n, bool checked);

    int Selected_ = -1;
    bool Changing_Box_ = false;
    QString No_Sound_;
    std::string Unit_Bar_, Unit_Degree_, Unit_Sec_;
};

} // namespace monitoring
