#pragma once

class QWidget;

namespace widgets {

// The main window, for the windows that centre on it, take it as parent or switch it on and off.
// The main window gives itself here when it is made; null while there is none.
QWidget* Main_Window_Widget();
void Set_Main_Window_Widget(QWidget* main);

// The window stands above the main window as long as both are shown, as a window the main window
// owns: a click on the main window, disabled while such a window is open, cannot bury the only
// window the fitter can still use. Called as the window is shown, before the window system maps it.
void Keep_Above_Main_Window(QWidget* window);

} // namespace widgets
