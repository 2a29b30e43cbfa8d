// Pictures of the lambda corrector window over the started main window's Configuration page:
// drovan_lambda_screenshot OUT_FOLDER. Saves lambda_window_<case>.png (the window alone) and
// lambda_over_main_<case>.png (the whole screen) for translation, emulation with its preview and
// three-zone correction, each after 120 live samples of a swinging sensor.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/Tools_Events.h"
#include "windows/calibration/TForm_Lambda.h"

#include <QApplication>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = test_support::Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const test_support::Shot_Start start(std::string(test_support::Offline_Settings) + "Full_Screen False\r\n");
    const struct {
        const char* name;
        int32_t u, h, l;
    } shots[] = {
        {"translation", 0x0000, 0, 0},
        {"emulation", 0x5000, 300, 700},
        // Zones to 4.1 and 9 ms: +320, -64 and 0, on gas and petrol.
        {"correction_zones", 0xF20A, 0xA402, 0x2400},
    };
    for (const auto& shot : shots) {
        program::Reset_Program_State();
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
        test_support::Main_Window()->show();
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(1);
        test_support::Main_Window()->PageControl_OstrelGASChange();
        Settle();
        auto& c = configuration::state().Configuration;
        c.Lambda_Corr_U = shot.u;
        c.Lambda_Corr_H = shot.h;
        c.Lambda_Corr_L = shot.l;
        Q_EMIT tools::tools_events().Lambda_Form_Asked();
        Settle();
        test_support::Lambda_Window()->Timer_ActiveTimer();
        // A sensor swinging between 0.1 and 0.9 V; the corrector's output follows it.
        for (int n = 0; n < 120; ++n) {
            const double s = std::sin(n * 0.35);
            const int input = int(50 + 40 * s);
            const int output = shot.u == 0x5000 ? ((n / 6) % 2 ? 90 : 10) : int(55 + 40 * s);
            test_support::Lambda_Window()->Lambda_Add_Input_Sample(input, output);
            if (n % 3 == 0)
                test_support::Lambda_Window()->Timer_Lambda_PeriodTimer();
        }
        Settle();
        const QString name = QString::fromLatin1(shot.name);
        test_support::Lambda_Window()->grab().save(out + "/lambda_window_" + name + ".png");
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(out + "/lambda_over_main_" + name + ".png");
        test_support::Lambda_Window()->close();
        test_support::Main_Window()->FormDestroy();
        shell::Destroy_All_Windows();
    }
    return 0;
}
