// Pictures of the test drive window and the history window over the started main window:
// drovan_drive_screenshot OUT_FOLDER. Saves drive_<state>.png (the window alone) for the armed,
// running and finished runs and speed mode before Set, drive_over_main.png and
// history_over_main.png (the whole screen), and history.png.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "windows/monitoring/TForm_History.h"
#include "windows/monitoring/TForm_OG_Drive.h"
#include "windows/shell/TabSheet_About.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <cstdio>
#include <functional>
#include <string>

using namespace test_support;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    Shot_Start start(std::string(Offline_Settings) + "Full_Screen False\r\n");
    start.folder.Write("History.ver", "Drovan change history\r\n\r\n"
                                      "4.51  The test drive window times the run-up in tenths of a second.\r\n"
                                      "4.50  The history window shows this file.\r\n"
                                      "4.40  Speed mode ties road speeds to the engine speed at Set.\r\n");

    program::Reset_Program_State();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->show();
    Settle();

    test_support::Oscilloscope_Page()->Button_OSC_Test_Drive->click();
    monitoring::TForm_OG_Drive* w = test_support::OG_Drive_Window();
    // The count comes from the ticks given here only, not from the real timer while pictures settle.
    QSignalBlocker quiet(&w->Timer_OG_Drive);
    Settle();
    auto shot = [&](const char* name, const std::function<void()>& drive) {
        drive();
        Settle();
        w->grab().save(out + "/drive_" + name + ".png");
    };
    // A finished run of 5.0 s, then the speed falls and the window waits for the next climb.
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i)
            w->Timer_OG_DriveTimer();
    };
    shot("running", [&] {
        w->Test_Drive_Update(1500);
        w->Test_Drive_Update(2100);
        ticks(23);
        w->Test_Drive_Update(3200);
    });
    shot("finished", [&] {
        ticks(27);
        w->Test_Drive_Update(4100);
    });
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(out + "/drive_over_main.png");
    shot("armed", [&] { w->Test_Drive_Update(1650); });
    shot("speed_mode", [&] { w->Label_Drive_SpeedClick(); w->Test_Drive_Update(1650); });
    shot("speed_set", [&] {
        w->Test_Drive_Update(2600);
        w->Button_Drive_SetClick();
        w->Test_Drive_Update(2550);
    });
    w->close();
    quiet.unblock();

    test_support::Main_Window()->TabSheet_About->Button_About_History->click();
    Settle();
    test_support::History_Window()->grab().save(out + "/history.png");
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(out + "/history_over_main.png");
    test_support::History_Window()->close();

    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return 0;
}
