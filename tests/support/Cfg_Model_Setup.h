#pragma once
// The configuration model as the program builds it before the page: its type tables, the page's
// controls and the factory defaults.
#include "model/Configuration_Class.h"
#include "tools/configuration/CFG_Editors.h"

namespace test_support {

inline void Build_Configuration_Model()
{
    configuration::Fill_RPM_Sources();
    configuration::Fill_Inject_Types();
    configuration::Fill_Lambda_Types();
    configuration::Create_Level_Sensor_Boxes(8);
    configuration::Build_CFG_Controls();
    configuration::Set_CFG_Default();
    configuration::Default_Type_Fields();
}

} // namespace test_support
