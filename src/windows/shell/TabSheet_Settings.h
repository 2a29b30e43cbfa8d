#pragma once
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace shell {

struct English_Menu_Captions;
enum class Service_Field : uint8_t;
class TForm_Color;
class TForm_Font;
class TabSheet_About;

// Settings page of the main window: the language, priority and skin choices, and the showing of
// the settings on the window (the program connects the settings' and the language's events to it).
class TabSheet_Settings : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Settings(QWidget* parent = nullptr);
    ~TabSheet_Settings() override;

    // Handlers named as the program knows them; tests call them directly.
    void ComboBox_LanguageChange();
    void CheckBox_English_MenuClick();
    void Label_English_MenuClick();
    void ComboBox_PriorityChange();
    void Button_INI_PriorityClick();
    void ComboBox_SkinsChange();
    // Skins on or off: the check box's action, and the label beside it that toggles it.
    void ActionSkinnedExecute();
    void Label_SkinnedClick();
    // "No more show" of the new-car start panel; the setting goes to the file with the others.
    void CheckBox_New_CarClick();
    void Label_New_CarClick();
    // The colour scheme on or off, and the colour window.
    void CheckBox_ColorsClick();
    void Label_ColorsClick();
    void Button_ColorsClick();
    void Button_Setup_FontClick();

    // The settings file: all keys, the file's keys back, the defaults (the file untouched).
    void Button_INI_SaveClick();
    void Button_INI_LoadClick();
    void Button_INI_DefaultClick();
    // The configuration file loaded at the next start: chosen (written at once), or none.
    void Button_File_NameClick();
    void Button_File_Name_DefaultClick();
    // The two display-only edits show the configuration file's folder and name.
    void Show_File_Name();
    // The display-only edits give the focus back to the page.
    void Edit_Port_NameClick();
    // The link's controls on this page.
    void Button_Setup_PortClick();
    void CheckBox_Search_PortClick();
    void Label_Search_PortClick();
    void UpDown_Reply_DelayClick();
    void UpDown_INI_Delay_CompensationClick();
    // Check boxes that store their field, and the labels that toggle them.
    void CheckBox_Select_PageClick();
    void Label_Select_PageClick();
    void CheckBox_Save_by_ClosedClick();
    void Label_Save_by_ClosedClick();
    void CheckBox_Full_ScreenClick();
    void Label_Full_ScreenClick();
    void CheckBox_Form_StyleClick();
    void Label_Form_StyleClick();
    void CheckBox_SimClick();
    void Label_SimClick();
    void CheckBox_Show_HintClick();
    void Label_Show_HintClick();
    void CheckBox_UpDateClick();
    void Label_UpDateClick();
    void CheckBox_CheckPasswordClick();
    void Label_checkPasswordClick();
    void CheckBox_Loader_AutoFilterClick();
    void Label_Loader_AutoFilterClick();
    void CheckBox_Show_DialogsClick();
    void Label_Show_DialogsClick();
    void CheckBox_Save_DirClick();
    void Label_Save_DirClick();
    void CheckBox_SaveLoadDataClick();
    void Label_SaveLoadDataClick();
    void CheckBox_Transmit_NowClick();
    void Label_Transmit_NowClick();
    void Button_INI_SoundClick();

    // The page's own captions in the current language (a load must be current unless English).

    QGroupBox* GroupBox_Language = nullptr;
    QComboBox* ComboBox_Language = nullptr;
    QCheckBox* CheckBox_English_Menu = nullptr;
    QLabel* Label_English_Menu = nullptr;
    QGroupBox* GroupBox_Priority = nullptr;
    QComboBox* ComboBox_Priority = nullptr;
    QPushButton* Button_INI_Priority = nullptr;
    QGroupBox* GroupBox_Skins = nullptr;
    QComboBox* ComboBox_Skins = nullptr;
    QCheckBox* CheckBox_Skinned = nullptr;
    QLabel* Label_Skinned = nullptr;
    QCheckBox* CheckBox_New_Car = nullptr;
    QLabel* Label_New_Car = nullptr;
    QGroupBox* GroupBox_Colors = nullptr;
    QCheckBox* CheckBox_Colors = nullptr;
    QLabel* Label_Colors = nullptr;
    QPushButton* Button_Colors = nullptr;
    QPushButton* Button_Setup_Font = nullptr;

    QGroupBox* GroupBox_Setup_Ports = nullptr;
    QLabel* Label_Port_Name = nullptr;
    QLineEdit* Edit_Port_Name = nullptr;
    QPushButton* Button_Setup_Port = nullptr;
    QCheckBox* CheckBox_Search_Port = nullptr;
    QLabel* Label_Search_Port = nullptr;
    QGroupBox* GroupBox_Reply_Delay = nullptr;
    QLineEdit* Edit_Reply_Delay = nullptr;
    QSpinBox* UpDown_Reply_Delay = nullptr;
    QLineEdit* Edit_INI_Delay_Compensation = nullptr;
    QSpinBox* UpDown_INI_Delay_Compensation = nullptr;
    QGroupBox* GroupBox_Config_Files = nullptr;
    QCheckBox* CheckBox_Show_Dialogs = nullptr;
    QLabel* Label_Show_Dialogs = nullptr;
    QCheckBox* CheckBox_Save_Dir = nullptr;
    QLabel* Label_Save_Dir = nullptr;
    QCheckBox* CheckBox_SaveLoadData = nullptr;
    QLabel* Label_SaveLoadData = nullptr;
    QCheckBox* CheckBox_Transmit_Now = nullptr;
    QLabel* Label_Transmit_Now = nullptr;
    QLabel* Label_File_Path = nullptr;
    QLineEdit* Edit_CFG_File_Path = nullptr;
    QLabel* Label_File_Name = nullptr;
    QLineEdit* Edit_CFG_File_Name = nullptr;
    QPushButton* Button_File_Name = nullptr;
    QPushButton* Button_File_Name_Default = nullptr;
    QCheckBox* CheckBox_Select_Page = nullptr;
    QLabel* Label_Select_Page = nullptr;
    QCheckBox* CheckBox_Save_by_Closed = nullptr;
    QLabel* Label_Save_by_Closed = nullptr;
    QCheckBox* CheckBox_Full_Screen = nullptr;
    QLabel* Label_Full_Screen = nullptr;
    QCheckBox* CheckBox_Form_Style = nullptr;
    QLabel* Label_Form_Style = nullptr;
    QCheckBox* CheckBox_Show_Hint = nullptr;
    QLabel* Label_Show_Hint = nullptr;
    QCheckBox* CheckBox_UpDate = nullptr;
    QLabel* Label_UpDate = nullptr;
    QCheckBox* CheckBox_CheckPassword = nullptr;
    QLabel* Label_checkPassword = nullptr;
    QCheckBox* CheckBox_Sim = nullptr;
    QLabel* Label_Sim = nullptr;
    QCheckBox* CheckBox_Loader_AutoFilter = nullptr;
    QLabel* Label_Loader_AutoFilter = nullptr;
    QPushButton* Button_INI_Sound = nullptr;
    QPushButton* Button_INI_Save = nullptr;
    QPushButton* Button_INI_Load = nullptr;
    QPushButton* Button_INI_Default = nullptr;

    // The windows of the shell the page opens and writes to, handed once they all exist.
    void Hand_Windows(TabSheet_About* about, TForm_Color* colors, TForm_Font* fonts);
    // The colour window handed, while it exists.
    TForm_Color* Colors() const;

    // Service view: the link's new byte dumps on the About page, and its indicators (0 sent: the
    // send indicator blue; 1 accepted: lime; 2 the watchdog fired: the watchdog indicator blue
    // until Timer_Tc; -1 texts only).
    void Service_View_Changed(int indicator);
    // Timer_TT (100 ms, running exactly while the service view is on): whether the watchdog and the
    // send clock run. Timer_Tc (2000 ms, one shot): the watchdog indicator back to lime.
    QTimer Timer_TT;
    QTimer Timer_Tc;
    void Timer_TTTimer();
    void Timer_TcTimer();
    // A controller takes the simulator's place: the simulator window closes and its box waits
    // while the link is up; without a link a ticked box keeps the work-mode button enabled.
    void Link_Changed(bool up);
    // The port search found no port: no name, nothing to set up.
    void No_Port();
    // A car file named on the way of a save: with Save_Dir its folder and name.
    void Car_File_Named();
    // The device password's box, set without its click, and whether the feature is offered.
    void Check_Password_Box(bool on);
    void Show_Check_Password_Feature(bool on);

    // The settings and the language on the window.
    void Show_Service_View(bool on);
    void Enable_INI_Load(bool on);
    void Show_Settings_Page();
    void Show_Language_Box();
    void Show_Settings_Rest();
    void Show_Skin_List(const std::vector<std::string>& names);
    void Show_Skin_Choice();
    void Mark_Changes(bool priority_changed, bool delay_changed);
    // The editors that have no default, on the colour for that.
    void Paint_No_Default_Editors();
    // The priority chosen in the box, not yet in force.
    std::string Priority_Text() const;
    void Show_English_Menu_Box(bool visible);
    void Show_English_Menu_Captions(const English_Menu_Captions& captions);

Q_SIGNALS:
    // The priority box's text changed, typed, chosen or set by the page.
    void Priority_Box_Changed();
    // The Save button is about to write the settings file.
    void Settings_Save_Asked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Find(const char* name) const;
    // One of the Configuration page's service boxes, when that page is in this window.
    QLineEdit* Service_Box(Service_Field field) const;
    // A check box with the label beside it that toggles it; both wired to their handlers.
    QCheckBox* Check_Row(QWidget* parent, const char* box_name, QLabel*& label, const char* label_name, int x, int y,
                         int label_width, void (TabSheet_Settings::*on_click)(), void (TabSheet_Settings::*on_label)());
    QLineEdit* Display_Edit(QWidget* parent, const char* name, int x, int y, int w);
    void Check(QCheckBox* box, uint8_t value) const;
    void Check(const char* name, uint8_t value) const;
    void Line(QLineEdit* edit, const std::string& text) const;
    void Line(const char* name, const std::string& text) const;
    void Spin(QSpinBox* updown, int32_t value) const;
    // The priority box's text set without its handlers.
    void Show_Priority(const QString& text);

    QPointer<TabSheet_About> About_Page;
    QPointer<TForm_Color> Color_Window;
    QPointer<TForm_Font> Font_Window;
};

// Sets a check box as code would: only a change runs its click handlers (connected to clicked); true then.
bool Set_Check(QCheckBox* box, bool checked);

// The window stays on top of the others, or is a normal window again; a shown window stays shown.
void Set_Stay_On_Top(QWidget* window, bool on_top);

// The simulator window just below the main window, or centred on the screen while the main window
// is maximised.
void Place_Simulator(const QWidget* main_window, QWidget* sim);

} // namespace shell
