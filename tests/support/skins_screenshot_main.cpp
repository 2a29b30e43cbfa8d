// Starts the program's windows in the current folder (its settings file chooses the skin) and lets
// the skin start-up run through Timer_Event as it does in the program, then saves the main window on
// a page: drovan_skins_screenshot OUT.png PAGE [--greeting GREETING.png].
// --greeting puts the date on 24 December, so that the season's greeting shows after the skin
// steps, and saves it too.
#include "program/Program.h"
#include "core/Clock.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "windows/shell/TForm_NY.h"

#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png PAGE [--greeting GREETING.png]\n", argv[0]);
        return 2;
    }
    const QString file = test_support::Shot_File(argv[1]);
    const int page = std::atoi(argv[2]);
    QString greeting;
    if (argc > 4 && !std::strcmp(argv[3], "--greeting"))
        greeting = test_support::Shot_File(argv[4]);
    if (!greeting.isEmpty())
        shell::Clock() = [] { return QDate(2026, 12, 24).startOfDay(); };
    // No start folder of its own: the caller's folder holds the settings and style sheets shown.
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(page);
    test_support::Main_Window()->show();
    int rc = 0;
    // The greeting is up 500 ms after the skin steps (500 + 500 + 200 ms) have settled.
    Settle_For(2400);
    if (!greeting.isEmpty() && (!test_support::NY_Window()->isVisible() || !test_support::NY_Window()->grab().save(greeting)))
        rc = 1;
    Settle_For(600);
    // The skin steps minimise the window and give its state back; say which it has now.
    const Qt::WindowStates state = test_support::Main_Window()->windowState();
    std::fprintf(stderr, "main window: %s\n",
                 state & Qt::WindowMinimized ? "minimised" : state & Qt::WindowMaximized ? "maximised" : "normal");
    if (!test_support::Main_Window()->grab().save(file))
        rc = 1;
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
