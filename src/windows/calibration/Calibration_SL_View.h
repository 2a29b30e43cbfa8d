#pragma once
// The SL model's view on the Calibration page.
#include "tools/configuration/SL_Model_View.h"

#include <vector>

namespace calibration {

class TabSheet_Calibration;

// Applies the view's Calibration-page items in their order; a page not built takes none.
void Apply_SL_View(TabSheet_Calibration* page, const std::vector<configuration::SL_View_Item>& items);

} // namespace calibration
