#pragma once
// A control's tool-tip switched on or off by itself, apart from the tool-tip text: the settings'
// hint box switches whole sets, a control lent to the help pop-up shows none.
class QWidget;

namespace widgets {

void Set_Show_Hint(QWidget* control, bool on);
bool Show_Hint_Of(const QWidget* control);
// Whether anything has switched the control's tool-tip yet.
bool Show_Hint_Switched(const QWidget* control);

} // namespace widgets
