// Starts the program's windows in the current folder, shows the main window on the chosen page and
// saves a picture of it: drovan_screenshot OUT.png [PAGE].
#include "link/Link_State.h"
#include "core/Shell_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [PAGE]\n", argv[0]);
        return 2;
    }
    program::Wire_Program();
    shell::Create_All_Windows();
    Form_OstrelGAS->Startup_After_Create();
    if (argc > 2)
        Form_OstrelGAS->PageControl_OstrelGAS->setCurrentIndex(std::atoi(argv[2]));
    Form_OstrelGAS->show();
    int rc = 1;
    QTimer::singleShot(300, [&] {
        rc = Form_OstrelGAS->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        app.quit();
    });
    app.exec();
    Form_OstrelGAS->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
