#pragma once
// The SL model's view on the General and Oscilloscope pages.
#include "tools/configuration/SL_Model_View.h"

#include <vector>

namespace monitoring {

class TabSheet_General;
class TabSheet_Oscilloscope;

// Each applies the view's items of its page in their order; a page not built takes none.
void Apply_SL_View(TabSheet_General* page, const std::vector<configuration::SL_View_Item>& items);
void Apply_SL_View(TabSheet_Oscilloscope* page, const std::vector<configuration::SL_View_Item>& items);

} // namespace monitoring
