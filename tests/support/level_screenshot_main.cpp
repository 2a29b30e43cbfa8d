// Pictures of the Configuration page's level and pressure groups, without a controller:
// drovan_level_screenshot OUT_FOLDER. Saves the level group in the gas state with "AEB 1050" at
// level 400, the "SOFTWARE" sensor's reference panel in work mode, and the pressure group.
#include "program/Program.h"
#include "program/Wiring.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Show.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "core/Settings_Class.h"
#include "support/Cfg_Model_Setup.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"

#include <QApplication>

#include <cstdio>
#include <memory>

using namespace configuration;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    program::Wire_Program();
    const QString out = test_support::Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const test_support::Shot_Start start(test_support::Offline_Settings);
    shell::Reset_Settings();
    shell::Settings().Colors_ON = 1;
    test_support::Build_Configuration_Model();
    Create_MAP_Sensor_Boxes();

    auto page = std::make_unique<TabSheet_Configuration>();
    page->resize(776, 476);
    page->show();
    int rc = 0;
    auto save = [&](int group, const char* name) {
        page->Sync_Controls();
        page->Select_CFG_Option(group);
        Settle_For(50);
        if (!page->grab().save(out + "/" + name))
            rc = 1;
    };

    // Gas state, "AEB 1050", level 400: greens 1 and 2 lit, the others and the red dark.
    Ctl("ComboBox_CFG_Level_Type").Text = "AEB 1050";
    ComboBox_CFG_Level_TypeChange();
    comm::state().Work_State = comm::Work_Gas;
    comm::live_decoder().Values.Live_Level_Code = 400;
    Set_Level_LEDs(false, false, false, false, false, false, false);
    Show_Level_LEDs();
    Draw_Level_Marker(1023);
    save(8, "level_gas_aeb1050_400.png");

    // The software sensor in work mode with its reference 1288 (position 240, shown 24).
    Ctl("ComboBox_CFG_Level_Type").Text = "SOFTWARE";
    ComboBox_CFG_Level_TypeChange();
    state().Configuration.Level_Etalon = 1288;
    comm::live_decoder().Values.Level_Mode[0] = 8;
    Show_Level_Sensor();
    save(8, "level_software_work.png");

    // The pressure group: 1315 names "MAP 4 Bar".
    state().Configuration.Pressure_1_Bar = 1315;
    Show_CFG();
    save(9, "pressure.png");
    page.reset();
    return rc;
}
