#pragma once
// The device password window: four panels, one shown at a time (set, check, warning, ok). The
// logic and the state are in tools/link/Device_Password; the window shows the state and hands every
// click, key and typed text to it.
#include "tools/link/Device_Password.h"

#include <QDialog>
#include <QMessageBox>

#include <memory>
#include <string>
#include <QTimer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace comm {

class TForm_PSW : public QDialog {
    Q_OBJECT
public:
    explicit TForm_PSW(QWidget* parent = nullptr);
    ~TForm_PSW() override;

    // The window, built when first reached: its captions and fields come from the state then.
    static TForm_PSW* Reach();
    // The window if it has been built, else null.
    static TForm_PSW* Built();
    // Opened from the Configuration page: its "not show" box and label stay hidden.
    void Show_Without_Not_Show();
    // Shows the password state again (fields, panel, counter, record, colours).
    void Refresh();
    // Captions by key in the current language.
    void PSW_Set_Captions();

    void Timer_PSW_OKTimer();

    QWidget* Panel_PSW_Set = nullptr;
    QWidget* Panel_PSW_Check = nullptr;
    QWidget* Panel_PSW_Warning = nullptr;
    QWidget* Panel_PSW_Ok = nullptr;

    QLabel* Label_PSW_pass1 = nullptr;
    QLabel* Label_PSW_pass2 = nullptr;
    QLabel* Label_PSW_Date = nullptr;
    QLabel* Label_PSW_Name = nullptr;
    QLabel* Label_PSW_Phone = nullptr;
    QLabel* Label_PSW_Comm = nullptr;
    QLineEdit* Edit_PSW_pass1 = nullptr;
    QLineEdit* Edit_PSW_pass2 = nullptr;
    QLineEdit* Edit_PSW_Name = nullptr;
    QLineEdit* Edit_PSW_Phone = nullptr;
    QPlainTextEdit* Memo_PSW_Comm = nullptr;
    QLabel* Label_PSW_Date_Set = nullptr;
    QLabel* Label_PSW_Cnt = nullptr;
    QPushButton* Button_PSW_Set = nullptr;
    QPushButton* Button_PSW_Clr = nullptr;

    QLabel* Label_PSW_Input = nullptr;
    QLineEdit* Edit_PSW_Input = nullptr;
    QPushButton* Button_PSW_Check = nullptr;
    QPushButton* Button_PSW_Default = nullptr;
    QCheckBox* CheckBox_PSW_Save = nullptr;
    QLabel* Label_PSW_Save = nullptr;
    QPlainTextEdit* Memo_PSW = nullptr;

    QLabel* Label_PSW_Warning = nullptr;
    QPushButton* Button_PSW_Setting = nullptr;
    QPushButton* Button_PSW_Cancel = nullptr;
    QCheckBox* CheckBox_PSW_Not_Show = nullptr;
    QLabel* Label_PSW_Not_Show = nullptr;

    QLabel* Label_PSW_Ok = nullptr;
    QTimer Timer_PSW_OK;

    // The limit of the comment memo, set by a click into it (bytes).
    int Comment_Limit = 46;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Comment_Changed();
    void Apply_Limit(QLineEdit* edit, const Field_Limit& l);
    bool refreshing_ = false;
};

// The "Are you sure" warning box with Yes and No, placed inside the password window (when it is
// shown) and kept on the screen; the program answers the password actions' question with it.
std::unique_ptr<QMessageBox> Make_PSW_Confirm_Box(const std::string& question);
bool Run_PSW_Confirm_Box(const std::string& question);

} // namespace comm
