#pragma once
// Tool-tips and help cursors of the main window.
//
// A control's hint is its tool-tip text, kept whether it shows or not; whether it shows is a flag of
// its own (configuration::Set_Show_Hint), so a hint filled while tool-tips are off is there when they
// come on. Controls are found by name anywhere under the main window (the Configuration page's also
// while the help pop-up holds them); a name with no control yet is skipped, so a page built later is
// covered as soon as its controls carry the names below.
//
// The fillers look their texts up with Translate: the caller holds the language lists loaded, except
// Hint_Main_Window_English, which loads them itself.
#include <string>
#include <vector>

class QWidget;

namespace shell {

// What picks a row's other key: the connected controller's flags.
enum class Hint_Flag { None, SL_Model, RPM_Sensitiv, Power_Input };

// One row of a hint table: a text key and the controls that share its text. The hot-key prefix goes
// in front of the text; the start/stop button of the oscilloscope gets it after wrapping. A row with
// Alt_Key takes it while its flag is set; a row with Then_Key joins that text after ". ".
struct Hint_Row {
    const char* Key;
    std::vector<const char*> Controls;
    const char* Prefix = "";
    bool Prefix_After_Wrap = false;
    const char* Alt_Key = nullptr;
    Hint_Flag Alt_When = Hint_Flag::None;
    const char* Then_Key = nullptr;
};

// The main buttons, the start panel and every page but the Configuration page: wrapped.
const std::vector<Hint_Row>& Main_Window_Hint_Rows();
// The Configuration page: never wrapped (the help line wraps them). Rows whose key the controller
// decides carry the key used while its flag is clear; Hint_Configuration_Page picks the other.
const std::vector<Hint_Row>& Configuration_Hint_Rows();
// Controls whose tool-tips follow the setting on every page but the Configuration page, and those
// switched off while the Configuration page is active.
const std::vector<const char*>& Main_Window_Hint_Set();
const std::vector<const char*>& Configuration_Hint_Set();
// Labels given the help cursor: the Configuration page's, then ten on other pages.
const std::vector<const char*>& Help_Cursor_CFG_Labels();
const std::vector<const char*>& Help_Cursor_Other_Labels();

// The hot-key prefix of a letter: "\"Z\" - ".
std::string Hot_Key_Prefix(char letter);

void Hint_Main_Window(QWidget* main_window);
void Hint_Configuration_Page(QWidget* main_window);
// The six transfer buttons' hints and the About page's two key labels, each ending in the model.
void Hint_Transfer_Buttons(QWidget* main_window);
// With English_Menu on: the nine main buttons again, in English unless the Configuration page is
// active. Loads and releases the language lists itself; the user's language is back afterwards.
void Hint_Main_Window_English(QWidget* main_window);

// Tool-tips of the main-window set by Show_Hint, the Configuration-page set with it, and the help
// cursors.
void Apply_Show_Hint(QWidget* main_window);
void Set_Show_Hint_All(QWidget* main_window, bool on);
// Cursor numbers as the settings know them: crHelp or crDefault (which unsets the cursor).
void Set_Help_Cursor(QWidget* main_window, int cursor);
void Set_Help_Cursor_CFG(QWidget* main_window, int cursor);

} // namespace shell
