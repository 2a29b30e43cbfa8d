#pragma once
// The SL model's view on the General, Calibration and Oscilloscope pages, and the preheating
// texts of the Configuration page: the window side of the view worked out in tools/configuration/SL_Model_View.
#include "tools/configuration/SL_Model_View.h"

#include <string>
#include <vector>

namespace configuration {

// Applies the view's items of those three pages to their widgets, found by name; pages not built
// and controls they do not hold are skipped.
void Apply_SL_View_Pages(const std::vector<SL_View_Item>& items);
// Caption of Label_CFG_PG_Preheating_Temp and hint of Label_CFG_PG_Preheating.
void Show_SL_Preheating_Texts(const std::string& caption, const std::string& hint);

} // namespace configuration
