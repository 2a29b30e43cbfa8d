// Pictures of the configuration help pop-up beside the main window: drovan_minicfg_screenshot
// OUT_FOLDER. The program runs with all its windows in a fresh start folder, as after the
// identification of a newer controller (the 17-group order) or an older one (the 16-group order).
// Saves minicfg_<type>[_<order>].png of the pop-up alone and screen_<type>[_<order>].png of the
// screen with both windows.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "model/Calibration_Run_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Window_Set.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/calibration/TForm_Lambda.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/configuration/TForm_MiniCFG.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <string>

namespace {

void Identify(int32_t firmware)
{
    comm::state().Firmware_Version = firmware;
    comm::Apply_Capabilities();
    configuration::Controls_Changed();
}

void Shoot(const QString& out, int type, const QString& suffix)
{
    configuration::Show_MiniCFG(program::Windows()->MiniCFG.get(), type);
    Settle();
    auto* popup = test_support::MiniCFG_Window();
    const QString name = QString::number(type) + suffix + ".png";
    popup->grab().save(out + "/minicfg_" + name);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(out + "/screen_" + name);
    popup->close();
    Settle();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = test_support::Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const test_support::Shot_Start start(test_support::Offline_Settings);
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->move(20, 20);
    test_support::Main_Window()->show();
    Settle();

    // A newer controller: 19, 20 with every option, 21 and 22, the lambda sensor's group, 27, 28.
    Identify(459);
    Shoot(out, 19, "");
    for (const char* c : {"Label_CFG_RPM_Sensitiv", "CheckBox_CFG_GP_RPM_Temp", "CheckBox_CFG_GP_RPM_Petrol_Idle",
                          "Label_CFG_SaveMap_RPM", "CheckBox_CFG_Enrichment_Petrol"})
        configuration::Ctl(c).Enabled = true;
    configuration::Controls_Changed();
    Shoot(out, 20, "_all");
    for (int type : {21, 22})
        Shoot(out, type, "_17");
    // The corrector button's caption names the mode, as once the corrector window has closed.
    configuration::Lambda_Mode_Caption(program::Windows()->Main->TabSheet_Configuration, 0);
    Shoot(out, 10, "");
    Shoot(out, 27, "");
    Shoot(out, 28, "");
    // An older controller: the 16-group order, with the collector-pressure type of its own.
    Identify(220);
    for (int type : {21, 22, 26})
        Shoot(out, type, "_16");
    shell::Destroy_All_Windows();
    return 0;
}
