// Pictures of the AutoCalibration page's Adjustment sub-page: drovan_adj_screenshot OUT_FOLDER.
// Saves adj_<case>_<screen width>x<height>.png of the screen: 4 and 6 rows with measured averages
// and factors, a row highlighted as during a run, the rows after a run, and 8 injectors (Start
// disabled, the manual prompt).
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/calibration/ADJ_Factors.h"
#include "windows/calibration/ADJ_Panel.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>

#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace calibration;

// Cylinder k measured: petrol and gas-mode averages in microseconds, the factor from them.
void Measured(int k, int petrol_us, int gas_us)
{
    // The setters take a sum and a sample count, not an average, so the wanted average is sent as
    // ten equal samples: 3000 µs becomes a sum of 30000 over 10.
    ADJ_Set_Petrol_Average(k, petrol_us * 10, 10);
    ADJ_Set_Gas_Average(k, gas_us * 10, 10);
    // The gas sum and count go first here and petrol second, the reverse of the two calls above;
    // swapping them would turn the ratio upside down.
    ADJ_Set_Factor_Percent(k, ADJ_Factor_Percent(gas_us * 10, 10, petrol_us * 10, 10));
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

    // Each case carries its own function because the values can only be set once the windows of
    // that case exist; the loop calls it after the page is built. For eight injectors it is empty,
    // so that picture shows what the setup alone produces.
    const struct {
        const char* name;
        int cylinders;
        std::function<void()> state;
    } shots[] = {
        {"rows_4", 4,
         [] {
             // Gas against petrol: equal, 1 % shorter, 1 % longer and 0.2 % longer, so the rows
             // show both signs and a small difference.
             Measured(1, 3000, 3000);
             Measured(2, 3000, 2970);
             Measured(3, 3000, 3030);
             Measured(4, 3000, 3006);
         }},
        {"rows_6", 6,
         [] {
             // Gas moves in steps of 7 µs, 0.25 % of 2800, around row 3: row 1 gets 2786, row 3
             // exactly 2800, row 6 gets 2821.
             for (int k = 1; k <= 6; ++k)
                 Measured(k, 2800, 2800 + 7 * (k - 3));
         }},
        {"run_row_2_gas", 4,
         [] {
             // Row 1 is finished, while row 2 has both averages (3000 and 2985 µs) but no factor
             // set, as it is still the row being worked on.
             Measured(1, 3000, 3000);
             ADJ_Set_Petrol_Average(2, 30000, 10);
             ADJ_Set_Gas_Average(2, 29850, 10);
             ADJ_Mark_Row(2, false, true);
         }},
        {"after_run", 4,
         [] {
             Measured(1, 3000, 3000);
             Measured(2, 3000, 2963);
             Measured(3, 3000, 3037);
             Measured(4, 3000, 3001);
         }},
        {"injectors_8", 8, [] {}},
    };
    // Every case builds and destroys its own set of windows, so the rows and marks of one picture
    // cannot show up in the next.
    for (const auto& shot : shots) {
        program::Reset_Program_State();
        shell::Create_All_Windows();
        // The count goes in after the reset and before the startup and page setup calls, so that
        // these already run with the number of cylinders of this case.
        configuration::state().Configuration.Inject_Num = shot.cylinders;
        test_support::Main_Window()->Startup_After_Create();
        test_support::Main_Window()->show();
        Settle();
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(test_support::Main_Window()->TabSheet_AutoCalibration);
        test_support::Main_Window()->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(1);
        test_support::Main_Window()->Page_Setup();
        Settle();
        test_support::General_Page()->Build_Inject_Panels();
        shot.state();
        Settle();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // Window 0 means the whole screen, not only the program's window. Its size is part of
            // the name, for example adj_rows_4_1280x800.png, so runs on different screens can
            // share one folder.
            const QString size = QString("%1x%2").arg(screen->size().width()).arg(screen->size().height());
            screen->grabWindow(0).save(out + "/adj_" + shot.name + "_" + size + ".png");
        }
        test_support::Main_Window()->FormDestroy();
        shell::Destroy_All_Windows();
    }
    return 0;
}
