// The RPM windows in one of their states, saved as a picture:
// drovan_rpm_screenshot OUT.png scaler_running|scaler_good|scaler_bad|sweep [--screen]
// scaler_*: the prescaler search in full mode against a speed the program is given here (no
// controller): running (row 1 accepted at 2.50 V, waiting), good (three steady readings), bad (no
// reading at all, the factory settings restored). sweep: the sensitivity window after a sweep,
// the steady range selected and the cursor at its middle. The program starts in a folder of its
// own, off every port: --screen shows the main window's port closed under the offline name.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "windows/calibration/TForm_RPM.h"
#include "windows/calibration/TForm_RPM_Scaler.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png scaler_running|scaler_good|scaler_bad|sweep [--screen]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[2];
    const bool whole_screen = argc > 3 && !std::strcmp(argv[3], "--screen");
    const QString file = test_support::Shot_File(argv[1]);
    const test_support::Shot_Start start(test_support::Offline_Settings);
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->show();
    auto& cfg = configuration::state().Configuration;
    cfg.RPM_Source = "1:5";
    cfg.RPM_Sensitiv = 250;
    QWidget* shown = nullptr;

    if (mode.rfind("scaler", 0) == 0) {
        comm::state().RPM_Sensitiv_Enabled = 1;
        calibration::state().T4000 = 25;
        calibration::state().T10000 = 62;
        calibration::RPM_Scaler_Wizard& w = calibration::rpm_scaler();
        // The controller's reading: 3 x 750 / n inside the threshold's window, none above it.
        struct Shot_Port : calibration::RPM_Scaler_Port {
            const std::string& mode;
            configuration::Configuration_Class& cfg;
            Shot_Port(const std::string& m, configuration::Configuration_Class& c) : mode(m), cfg(c) {}
            int32_t Live_RPM() override
            {
                if (mode == "scaler_bad")
                    return 0;
                const int n = cfg.RPM_Source.size() == 3 ? cfg.RPM_Source[2] - '0' : 5;
                return cfg.RPM_Sensitiv >= 200 && cfg.RPM_Sensitiv <= 300 ? 2250 / n + (cfg.RPM_Sensitiv % 7) : 0;
            }
            std::string Set_Prescaler(const std::string& t) override { return cfg.RPM_Source = t; }
            std::string Set_Sensitivity(int32_t v) override
            {
                cfg.RPM_Sensitiv = v;
                return configuration::Format_General(v / 100.0);
            }
            void Request(uint8_t) override {}
            std::string Prescaler() override { return calibration::program_scaler_port().Prescaler(); }
            int32_t Sensitiv() override { return calibration::program_scaler_port().Sensitiv(); }
            bool Sweep_Running() override { return calibration::program_scaler_port().Sweep_Running(); }
            void Refuse(const std::string& key) override { calibration::program_scaler_port().Refuse(key); }
        };
        static Shot_Port port(mode, cfg);
        w.Port = &port;
        test_support::RPM_Scaler_Window()->show();
        test_support::RPM_Scaler_Window()->Button_RPM_StartStop->setChecked(true);
        test_support::RPM_Scaler_Window()->Button_RPM_StartStopClick();
        if (mode == "scaler_running") {
            // Through the first check at "1:5" (450), "1:1" and "1:2", then "1:3" accepted, ten
            // replies into the wait for 2.30 V.
            while (w.Running() && !(w.Step == 3 && w.Col == 2))
                w.RPM_Scaler_Tick();
            for (int i = 0; i < 10; ++i)
                w.RPM_Scaler_Tick();
        } else {
            while (w.Running())
                w.RPM_Scaler_Tick();
        }
        shown = test_support::RPM_Scaler_Window();
    } else {
        calibration::state().Form_RPM_Open = 1;
        configuration::Ctl("Button_CFG_RPM_set").Checked = true;
        test_support::RPM_Window()->show();
        test_support::RPM_Window()->RPM_Form_Translate();
        test_support::RPM_Window()->RPM_Form_Init();
        // A sweep's record: the doubled, restless reading below 0.10 V, 760 rpm or so up to 3.5 V,
        // nothing above it.
        uint16_t* per = calibration::state().RPM_Per_Level;
        for (int level = 1; level <= 73; ++level) {
            int speed = 0;
            if (level <= 9)
                speed = 1500 + ((level * 37) % 9 - 4) * 90;
            else if (level <= 40)
                speed = 760 + ((level * 13) % 7 - 3) * 4;
            per[level - 1] = uint16_t(speed);
        }
        calibration::state().RPM_Level_Count = 73;
        test_support::RPM_Window()->RPM_Draw_Plot();
        test_support::RPM_Window()->Button_RPM_AutoSelectClick();
        test_support::RPM_Window()->Edit_RPM_Current->setText(QStringLiteral("0"));
        shown = test_support::RPM_Window();
    }
    Settle();
    Settle_For(whole_screen ? 2000 : 300);
    const QPixmap shot = whole_screen ? QGuiApplication::primaryScreen()->grabWindow(0) : shown->grab();
    const int rc = shot.save(file) ? 0 : 1;
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
