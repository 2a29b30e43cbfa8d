#pragma once

class QWidget;

namespace widgets {

// The main window, for the windows that centre on it, take it as parent or switch it on and off.
// The main window gives itself here when it is made; null while there is none.
QWidget* Main_Window_Widget();
void Set_Main_Window_Widget(QWidget* main);

} // namespace widgets
