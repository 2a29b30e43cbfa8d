// Starts the program's windows in the current folder (its settings file chooses the language) and
// saves the main window on each of its eight pages: drovan_captions_screenshot OUT_PREFIX.
// The pictures are OUT_PREFIX1.png to OUT_PREFIX8.png.
#include "program/Program.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_PREFIX\n", argv[0]);
        return 2;
    }
    const QString prefix = test_support::Shot_File(argv[1]);
    // No start folder of its own: the caller's folder holds the settings and language files shown.
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->show();
    Settle_For(1500);
    int rc = 0;
    for (int page = 0; page < test_support::Main_Window()->PageControl_OstrelGAS->count(); ++page) {
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(page);
        QApplication::processEvents();
        if (!test_support::Main_Window()->grab().save(prefix + QString::number(page + 1) + ".png"))
            rc = 1;
    }
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
