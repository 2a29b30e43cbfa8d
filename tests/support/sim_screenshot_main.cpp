// Pictures of the controller simulator and the General page it feeds, without a controller:
// drovan_sim_screenshot OUT_FOLDER. The program starts in a fresh folder kept off every real port;
// the simulator is switched on from the Settings page, set to an engine at 2500 rpm on gas with
// 3.5 ms of petrol, and then sweeps the petrol time. Pictures: sim_window.png, sim_general.png
// (the General page on gas), sim_sweep.png and sim_sweep_general.png (some sweep steps later).
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "support/Temperature_Table.h"
#include "windows/link/TForm_Sim.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>

#include <cstdio>

using namespace test_support;

namespace {

void Shoot(QWidget* w, const QString& out, const char* name)
{
    Settle();
    w->grab().save(out + "/" + name + ".png");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    Shot_Start start(std::string(Offline_Settings) + "Skin_On False\r\nColors_ON True\r\n");

    program::Wire_Program();
    shell::Create_All_Windows();
    Use_Linear_Temperature_Table(1);
    // The 5-point map of a 2.0 ms injector.
    calibration::CLB_Map& m = calibration::map_state().Map;
    m.CLB_Point_Count = 5;
    m.CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
    m.CLB_Gas_Points = {2000, 4300, 7750, 13500, 19250, 25000, 0, 0, 0};
    test_support::Main_Window()->move(0, 0);
    test_support::Main_Window()->show();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(0);
    Settle();

    test_support::Settings_Page()->CheckBox_Sim->click();
    comm::TForm_Sim* sim = test_support::Sim_Window();
    monitoring::TabSheet_General* general = test_support::General_Page();
    // Automat after the start; one step of the work-mode button is gas.
    general->Button_WorkModeClick();
    sim->TrackBar_Sim_RPM->setValue(12000);
    sim->TrackBar_Sim_T_Gas->setValue(700);
    sim->TrackBar_Sim_Petrol->setValue(3500);
    sim->TrackBar_Sim_Fors[2]->setValue(3900);
    Shoot(sim, out, "sim_window");
    Shoot(test_support::Main_Window(), out, "sim_general");

    sim->Edit_Sim_Step->setText("700");
    sim->CheckBox_Sim_Auto->click();
    for (int i = 0; i < 12; ++i)
        sim->Timer_Sim_Auto_ForsTimer();
    sim->Timer_Sim_Auto_Fors.stop();
    Shoot(sim, out, "sim_sweep");
    Shoot(test_support::Main_Window(), out, "sim_sweep_general");

    shell::Destroy_All_Windows();
    return 0;
}
