#pragma once
// Captions of the main window's controls in the current language.
//
// One table of (control, rule) drives them: most controls take their own name as text key, some
// another control's key, some a text composed of several keys, and a few follow the state of the
// link, the controller or the pages. Controls are found by name under the main window; a name with
// no control yet is skipped, so a page built later is covered once its controls carry the names.
class QWidget;

namespace shell {

// Runs with the language lists loaded (inside Apply_Language). A key no text holds gives an empty
// caption.
void Caption_Main_Window(QWidget* main_window);

} // namespace shell
