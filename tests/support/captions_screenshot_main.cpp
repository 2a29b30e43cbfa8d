// Starts the program's windows in the current folder (its settings file chooses the language) and
// saves the main window on each of its eight pages: drovan_captions_screenshot OUT_PREFIX.
// The pictures are OUT_PREFIX1.png to OUT_PREFIX8.png.
#include "program/Program.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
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
    shell::TForm_OstrelGAS::Instance()->Startup_After_Create();
    shell::TForm_OstrelGAS::Instance()->show();
    Settle_For(1500);
    int rc = 0;
    for (int page = 0; page < shell::TForm_OstrelGAS::Instance()->PageControl_OstrelGAS->count(); ++page) {
        shell::TForm_OstrelGAS::Instance()->PageControl_OstrelGAS->setCurrentIndex(page);
        QApplication::processEvents();
        if (!shell::TForm_OstrelGAS::Instance()->grab().save(prefix + QString::number(page + 1) + ".png"))
            rc = 1;
    }
    shell::TForm_OstrelGAS::Instance()->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
