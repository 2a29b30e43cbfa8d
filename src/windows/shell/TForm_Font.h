#pragma once
// The font window: the user font through the platform's font dialog, the graphic text size, the
// floating windows' margin and the tools-bar choice. The font is written at once.
#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace shell {

// The five values the font dialog shows and returns.
struct Font_Choice {
    std::string Name;  // 8-bit, as the settings file holds it
    int32_t Charset = 1;
    int32_t Size = 10;
    uint8_t Style = 0;
    uint32_t Color = 0;  // 00BBGGRR
};

// The font dialog: starts with the choice given and returns true, with the user's choice in it,
// when the user confirms. Tests put their own answer here instead of a modal dialog.
using Font_Dialog_Function = std::function<bool(QWidget* parent, Font_Choice& choice)>;
Font_Dialog_Function& Font_Dialog_Handler();

class TForm_Font : public QDialog {
    Q_OBJECT
public:
    static constexpr int Designed_Client_Width = 365;
    static constexpr int Designed_Client_Height = 169;

    explicit TForm_Font(QWidget* parent = nullptr);
    ~TForm_Font() override;

    // The main window: its fonts follow the settings made here, and its maximise box is off while
    // this window is open.
    QPointer<QWidget> Owner_Window;

    // Handlers named as the program knows them; tests call them directly.
    void FormShow();
    void FormClose();
    void Button_FONT_SettingClick();
    void Button_FONT_Text_Size_MClick();
    void Button_FONT_Text_Size_PClick();
    void Button_FONT_Data_Size_MClick();
    void Button_FONT_Data_Size_PClick();
    void Button_FONT_ICO_OffSet_MClick();
    void Button_FONT_ICO_OffSet_PClick();
    void CheckBox_FONT_Tools_BarClick();
    void Label_FONT_Tools_BarClick();
    void Button_FONT_DefaultClick();
    void Show_Font_Settings();
    void Caption_Font_Window();

    QWidget* Panel_Font = nullptr;
    QCheckBox* CheckBox_FONT_Tools_Bar = nullptr;
    QLabel* Label_FONT_Tools_Bar = nullptr;
    QLabel* Label_FONT_Text_Size = nullptr;
    QPushButton* Button_FONT_Text_Size_M = nullptr;
    QLabel* Label_FONT_Text_Size_Data = nullptr;
    QPushButton* Button_FONT_Text_Size_P = nullptr;
    QLabel* Label_FONT_Data_Size = nullptr;
    QPushButton* Button_FONT_Data_Size_M = nullptr;
    QLabel* Label_FONT_Data_Size_Data = nullptr;
    QPushButton* Button_FONT_Data_Size_P = nullptr;
    QLabel* Label_FONT_ICO_OffSet = nullptr;
    QPushButton* Button_FONT_ICO_OffSet_M = nullptr;
    QLabel* Label_FONT_ICO_OffSet_Data = nullptr;
    QPushButton* Button_FONT_ICO_OffSet_P = nullptr;
    QPushButton* Button_FONT_Setting = nullptr;
    QPushButton* Button_FONT_Default = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply_Whole_User_Font();
    void Step_ICO_OffSet(int step);

    Qt::WindowStates Saved_Owner_State_;
    bool Open_ = false;
};

// The graphic data size one up or down; only its value label follows it.
void Step_Graph_Data_Size(bool up);

} // namespace shell
