// The injection-type detection window in one of its states, saved as a picture:
// drovan_inject_detect_screenshot OUT.png waiting|detecting|result [--screen] [--skin].
// waiting: the engine at 1200 rpm, the prompt; detecting: at 800 rpm after five replies (the wheel
// five spokes on, the second panel red); result: the controller found non-sequential injection,
// the countdown at 3. --screen saves the whole screen with the main window behind; --skin draws the
// wheel in the skins' colours. Runs in a temporary start folder of its own, off every port.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Live_Data.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Window_Set.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/configuration/TForm_Inject_Detect.h"

#include <QApplication>
#include <QGuiApplication>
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
        std::fprintf(stderr, "usage: %s OUT.png waiting|detecting|result [--screen] [--skin]\n", argv[0]);
        return 2;
    }
    const std::string state = argv[2];
    bool whole_screen = false;
    bool skin = false;
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--screen"))
            whole_screen = true;
        else if (!std::strcmp(argv[i], "--skin"))
            skin = true;
    }
    const QString file = test_support::Shot_File(argv[1]);
    const test_support::Shot_Start start(test_support::Offline_Settings);
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->show();
    if (skin)
        shell::Settings().Skin_On = 1;
    comm::live_decoder().Values.Live_RPM = state == "waiting" ? 1200 : 800;
    configuration::Show_Inject_Detect_Form(test_support::Inject_Detect_Window(), configuration::Caller_Main_Window, true);
    configuration::TForm_Inject_Detect& w = *test_support::Inject_Detect_Window();
    if (state != "waiting")
        for (int i = 0; i < 5; ++i)
            w.Inject_Detect_Tick();
    if (state == "result") {
        for (const char* r : {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection"})
            configuration::Ctl(r).Checked = std::string(r) == "RadioButton_CFG_NoSequentInjection";
        w.Show_Inject_Detect_Result();
        w.Inject_Detect_Tick();
        w.Timer_Inject_Detect.stop();
    }
    Settle_For(whole_screen ? 2000 : 300);
    const QPixmap shot = whole_screen ? QGuiApplication::primaryScreen()->grabWindow(0) : w.grab();
    const int rc = shot.save(file) ? 0 : 1;
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
