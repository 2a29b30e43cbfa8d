// Starts the program's windows in the current folder (its settings file chooses the skin) and lets
// the skin start-up run through Timer_Event as it does in the program, then saves the main window on
// a page: drovan_skins_screenshot OUT.png PAGE [--greeting GREETING.png].
// --greeting puts the date on 24 December, so that the season's greeting shows after the skin
// steps, and saves it too.
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "windows/TForm_NY.h"

#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png PAGE [--greeting GREETING.png]\n", argv[0]);
        return 2;
    }
    const int page = std::atoi(argv[2]);
    std::string greeting;
    if (argc > 4 && !std::strcmp(argv[3], "--greeting"))
        greeting = argv[4];
    if (!greeting.empty())
        shell::TForm_NY::Clock() = [] { return QDate(2026, 12, 24); };
    program::Wire_Program();
    shell::Create_All_Windows();
    Form_OstrelGAS->Startup_After_Create();
    Form_OstrelGAS->PageControl_OstrelGAS->setCurrentIndex(page);
    Form_OstrelGAS->show();
    int rc = 0;
    // The greeting is up 500 ms after the skin steps (500 + 500 + 200 ms) have settled.
    if (!greeting.empty())
        QTimer::singleShot(2400, [&] {
            if (!Form_NY->isVisible() || !Form_NY->grab().save(QString::fromLocal8Bit(greeting.c_str())))
                rc = 1;
        });
    QTimer::singleShot(3000, [&] {
        // The skin steps minimise the window and give its state back; say which it has now.
        const Qt::WindowStates state = Form_OstrelGAS->windowState();
        std::fprintf(stderr, "main window: %s\n",
                     state & Qt::WindowMinimized ? "minimised" : state & Qt::WindowMaximized ? "maximised" : "normal");
        if (!Form_OstrelGAS->grab().save(QString::fromLocal8Bit(argv[1])))
            rc = 1;
        app.quit();
    });
    app.exec();
    Form_OstrelGAS->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
