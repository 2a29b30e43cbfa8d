#pragma once
// The SL model's preheating texts on the Configuration page; each other page applies its own part
// of the view (Calibration_SL_View.h, Monitoring_SL_View.h).
#include "tools/configuration/SL_Model_View.h"

#include <string>

namespace configuration {

class TabSheet_Configuration;

// Caption of Label_CFG_PG_Preheating_Temp and hint of Label_CFG_PG_Preheating on that page (none:
// nothing).
void Show_SL_Preheating_Texts(TabSheet_Configuration* page, const std::string& caption, const std::string& hint);

} // namespace configuration
