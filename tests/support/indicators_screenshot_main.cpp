// Pictures of the work-mode indicators and the jets bar, without a controller:
// drovan_indicators_screenshot OUT_FOLDER. Saves the Configuration page's level group with the
// "SOFTWARE" sensor in gas in its modes 1, 2, 4 and 8, and the jets bar with the pointer in each
// of its zones.
#include "program/Program.h"
#include "program/Wiring.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "tools/monitoring/Work_Mode_Display.h"
#include "tools/Tools_Events.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "windows/widgets/Picture_View.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "link/Comm_Request.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "core/Settings_Class.h"
#include "support/Cfg_Model_Setup.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <string>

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
    auto save = [&](QWidget* w, const std::string& name) {
        Settle();
        if (!w->grab().save(out + "/" + QString::fromStdString(name)))
            rc = 1;
    };

    // The software sensor, gas: each mode lights its own LEDs and names itself under the reference.
    Ctl("ComboBox_CFG_Level_Type").Text = "SOFTWARE";
    ComboBox_CFG_Level_TypeChange();
    state().Configuration.Level_Etalon = 1288;
    Init_Level_LEDs();
    for (uint8_t mode : {1, 2, 4, 8}) {
        monitoring::work_mode_state().Work_State_Shown = comm::Work_Petrol;
        comm::state().Work_State = comm::Work_Gas;
        comm::live_decoder().Values.Level_Mode = {mode, 0};
        monitoring::Show_Work_Mode(comm::live_values());
        monitoring::Show_Level_Mode();
        page->Sync_Controls();
        page->Select_CFG_Option(8);
        save(page.get(), "leds_software_mode_" + std::to_string(mode) + ".png");
    }
    page.reset();

    // The jets bar for "REG" (4000..5500 us) at 800 rpm: the pointer in the bad zone below, the
    // medium zone below, the good zone, the medium zone above and the bad zone above, then past
    // both ends.
    QWidget panel;
    panel.setObjectName("Panel_GEN_Jets");
    panel.resize(208, 40);
    auto* label = new QLabel("Injectors", &panel);
    label->setGeometry(1, 1, 206, 16);
    auto* image = new widgets::Picture_View(monitoring::Image_GEN_Jets, &panel);
    image->setGeometry(1, 17, 200, 20);
    QObject::connect(&tools::tools_events(), &tools::Tools_Events::Monitor_Picture_Drawn, image,
                     [image](const std::string&, const QImage& p) { image->Set_Picture(p); });
    monitoring::picture_places()[monitoring::Image_GEN_Jets] = image;
    QObject::connect(&tools::tools_events(), &tools::Tools_Events::Jets_Panel_Shown, &panel,
                     [&panel](bool visible) { panel.setVisible(visible); });
    panel.show();
    state().Configuration.Inject_Type = "REG";
    monitoring::Setup_GEN_Jets_Bar();
    comm::live_decoder().Values.Live_RPM = 800;
    const std::pair<int32_t, const char*> zones[] = {{3300, "bad_below"},  {3600, "medium_below"}, {4750, "good"},
                                                     {5600, "medium_above"}, {6200, "bad_above"}, {2000, "past_left"},
                                                     {9000, "past_right"}, {0, "no_gas"}};
    for (const auto& [gas, name] : zones) {
        comm::live_decoder().Values.Live_Gas_Time = gas;
        monitoring::Draw_GEN_Jets_Bar();
        save(&panel, std::string("jets_") + name + ".png");
    }
    return rc;
}
