#pragma once
// The part of the SL model's view every page applies the same way: a control of the page, found by
// name, shown or hidden, enabled or not.
#include "tools/configuration/SL_Model_View.h"

class QWidget;

namespace widgets {

// The page's control the item names, or nullptr when the page does not hold it.
QWidget* SL_Item_Control(QWidget* page, const configuration::SL_View_Item& item);
// Shows or enables the control as a Visible or Enabled item says; other changes are the page's own.
void Apply_Plain_SL_Item(QWidget* control, const configuration::SL_View_Item& item);

} // namespace widgets
