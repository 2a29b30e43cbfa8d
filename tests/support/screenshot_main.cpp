// Starts the program's windows in the current folder, shows the main window on the chosen page and
// saves a picture of it: drovan_screenshot OUT.png [PAGE] [--screen] [--gauge POS/MAX] [--message TEXT]
// [--transmit-ms MS] [--grab-ms MS].
// --screen saves the whole screen (the window manager's frame included) instead of the window;
// --gauge shows the transmit gauge at a position; --message shows the message window as well;
// --transmit-ms presses the Configuration page's Transmit that long after the start (a controller on
// the settings' port writes with the gauge going); --grab-ms takes the picture that long after.
#include "program/Program.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "link/Link_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Transfer.h"
#include "windows/shell/TForm_MSG.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [PAGE] [--screen] [--gauge POS/MAX] [--message TEXT]\n", argv[0]);
        return 2;
    }
    int page = -1;
    bool whole_screen = false;
    int gauge_pos = -1, gauge_max = 0;
    std::string message;
    int transmit_ms = -1, grab_ms = -1;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--screen"))
            whole_screen = true;
        else if (!std::strcmp(argv[i], "--gauge") && i + 1 < argc)
            std::sscanf(argv[++i], "%d/%d", &gauge_pos, &gauge_max);
        else if (!std::strcmp(argv[i], "--message") && i + 1 < argc)
            message = argv[++i];
        else if (!std::strcmp(argv[i], "--transmit-ms") && i + 1 < argc)
            transmit_ms = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--grab-ms") && i + 1 < argc)
            grab_ms = std::atoi(argv[++i]);
        else
            page = std::atoi(argv[i]);
    }
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    if (page >= 0)
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(page);
    if (gauge_pos >= 0) {
        configuration::Control_State& gauge = configuration::Ctl("Gauge_Transmit");
        gauge.Visible = true;
        gauge.Max = gauge_max;
        gauge.Position = gauge_pos;
        configuration::Ctl("Button_Input").Visible = false;
        configuration::Controls_Changed();
    }
    test_support::Main_Window()->show();
    if (!message.empty())
        shell::Show_Message(4, message, 255);
    if (transmit_ms >= 0)
        QTimer::singleShot(transmit_ms, [] { configuration::Button_CFG_TransmittClick(); });
    int rc = 1;
    // Time for the window manager to maximise the window and for the rescaling tick after it.
    QTimer::singleShot(grab_ms >= 0 ? grab_ms : whole_screen ? 2000 : 300, [&] {
        const QPixmap shot = whole_screen ? QGuiApplication::primaryScreen()->grabWindow(0) : test_support::Main_Window()->grab();
        rc = shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        app.quit();
    });
    app.exec();
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
