#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace shell {

// Settings page of the main window: the language, priority and skin choices, and the showing of
// the settings on the window (it installs the settings' and the language's window hooks).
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

    // The page's own captions in the current language (a load must be current unless English).
    void Caption_Page();

    QGroupBox* GroupBox_Language = nullptr;
    QComboBox* ComboBox_Language = nullptr;
    QCheckBox* CheckBox_English_Menu = nullptr;
    QLabel* Label_English_Menu = nullptr;
    QGroupBox* GroupBox_Priority = nullptr;
    QComboBox* ComboBox_Priority = nullptr;
    QPushButton* Button_INI_Priority = nullptr;
    QGroupBox* GroupBox_Skins = nullptr;
    QComboBox* ComboBox_Skins = nullptr;

private:
    void Install_Hooks();
    void Show_Language_Box();
};

// Sets a check box as code would: only a change runs its click handlers (connected to clicked).
void Set_Check(QCheckBox* box, bool checked);

// Re-captions the main window that holds the widget: page tabs, link status, the Settings and
// About pages.
void Caption_Main_Window(QWidget* main_window);

} // namespace shell
