#pragma once
// The user font and the value displays' sizes on the main window, walked over the font tables.
// Controls a page has not built are skipped.
#include "tools/shell/Font_Tables.h"

class QWidget;

namespace shell {

// The user font on the main window's controls.
void Apply_Fonts(QWidget* main);
// The value displays' base sizes and colours, their frames, and the rows' sizes.
void Reset_Graph_Fonts(QWidget* main);
// Graph_Text_Size added to every control of the graphic-size list.
void Apply_Graph_Text_Size(QWidget* main);
// Graph_Text_Size one up or down, and every control of the list, with the General page's row
// labels, by the same step.
void Step_Graph_Text_Size(QWidget* main, bool up);
// The small fixed fonts of the status bar and the gas buttons.
void Tools_Bar_Off_Fonts(QWidget* main);

} // namespace shell
