// Starts the program's windows in the current folder (its settings file chooses the language) and
// saves the main window on each of its eight pages: drovan_captions_screenshot OUT_PREFIX.
// The pictures are OUT_PREFIX1.png to OUT_PREFIX8.png.
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_PREFIX\n", argv[0]);
        return 2;
    }
    const std::string prefix = argv[1];
    program::Wire_Program();
    shell::Create_All_Windows();
    Form_OstrelGAS->Startup_After_Create();
    Form_OstrelGAS->show();
    int rc = 0;
    QTimer::singleShot(1500, [&] {
        for (int page = 0; page < Form_OstrelGAS->PageControl_OstrelGAS->count(); ++page) {
            Form_OstrelGAS->PageControl_OstrelGAS->setCurrentIndex(page);
            QApplication::processEvents();
            const std::string out = prefix + std::to_string(page + 1) + ".png";
            if (!Form_OstrelGAS->grab().save(QString::fromLocal8Bit(out.c_str())))
                rc = 1;
        }
        app.quit();
    });
    app.exec();
    Form_OstrelGAS->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
