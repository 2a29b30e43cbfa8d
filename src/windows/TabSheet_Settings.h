#pragma once
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace shell {

struct English_Menu_Captions;

// Settings page of the main window: the language, priority and skin choices, and the showing of
// the settings on the window (the program binds the settings' and the language's window hooks to it).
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

    // The page while it exists (the program has one).
    static TabSheet_Settings* Instance();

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
    std::string Priority_Text() const;
    void Window_Position(int32_t& top, int32_t& left) const;
    int32_t Active_Page() const;
    void Show_English_Menu_Box(bool visible);
    void Show_English_Menu_Captions(const English_Menu_Captions& captions);

private:
    QWidget* Find(const char* name) const;
    void Check(const char* name, uint8_t value) const;
    void Line(const char* name, const std::string& text) const;
    void Spin(const char* name, int32_t value) const;
};

// Sets a check box as code would: only a change runs its click handlers (connected to clicked).
void Set_Check(QCheckBox* box, bool checked);

} // namespace shell
