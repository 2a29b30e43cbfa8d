// A tool-tip on the started main window with the English menu on and another language chosen:
// drovan_hints_screenshot OUT_FOLDER. Saves hint_<button>.png (the whole screen) for a General page
// gas button when that page has one, and for the step-by-step button of the bottom panel.
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QToolTip>

#include <cstdio>
#include <string>

namespace {

void Settle(QApplication& app)
{
    for (int i = 0; i < 20; ++i) {
        app.processEvents();
        QThread::msleep(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    Temp_Folder folder;
    Scoped_Current_Dir cwd(folder.Root());
    const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    folder.Write("Language/Test.lng", "Test language\r\nButton_StepbyStep_Hint Naujas automobilis\r\n"
                                      "Button_Gas_Fors1_Hint Pirmas purkstukas\r\nTabSheet_General Bendra\r\n");
    folder.Write(exe + ".ini", "Port_Name /nonexistent/ttyDrovan\r\nSearch_Port False\r\nFull_Screen False\r\n"
                               "Language Test\r\nEnglish_Menu True\r\n");
    program::Reset_Program_State();
    shell::Create_All_Windows();
    Form_OstrelGAS->Startup_After_Create();
    Form_OstrelGAS->show();
    Form_OstrelGAS->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Oscilloscope);
    Form_OstrelGAS->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::General);
    Settle(app);
    for (const char* name : {"Button_Gas_Fors1", "Button_Input"}) {
        QWidget* w = Form_OstrelGAS->findChild<QWidget*>(name);
        if (!w || !w->isVisible())
            continue;
        const QPoint at(w->width() / 2, w->height() / 2);
        QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
        Settle(app);
        std::printf("%s: %s\n", name, QToolTip::isVisible() ? QToolTip::text().toUtf8().constData() : "(no tool-tip)");
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(out + "/hint_" + QString::fromLatin1(name) + ".png");
        QToolTip::hideText();
        Settle(app);
    }
    Form_OstrelGAS->FormDestroy();
    shell::Destroy_All_Windows();
    return 0;
}
