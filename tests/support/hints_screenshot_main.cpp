// A tool-tip on the started main window with the English menu on and another language chosen:
// drovan_hints_screenshot OUT_FOLDER. Saves hint_<button>.png (the whole screen) for a General page
// gas button when that page has one, and for the step-by-step button of the bottom panel.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QTabWidget>
#include <QToolTip>

#include <cstdio>
#include <string>

using namespace test_support;

// Starts the program in a temporary folder whose settings choose the language Test with the
// English menu on, then brings up the main window on its General page. For each of the two named
// buttons it sends a tool-tip event, prints the text that appears and saves the whole screen. The
// windows must exist and the page must be settled before the buttons are looked up.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;

    Shot_Start start(std::string(Offline_Settings) + "Full_Screen False\r\nLanguage Test\r\nEnglish_Menu True\r\n");
    const Temp_Folder& folder = start.folder;
    // The language file has to be in the folder before the windows are created and started below.
    folder.Write("Language/Test.lng", "Test language\r\nButton_StepbyStep_Hint Naujas automobilis\r\n"
                                      "Button_Gas_Fors1_Hint Pirmas purkstukas\r\nTabSheet_General Bendra\r\n");
    program::Reset_Program_State();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->show();
    // Qt signals a page change only when the index differs, so leaving for another page first
    // makes the choice of General a real change.
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Oscilloscope);
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::General);
    Settle_For(400);
    for (const char* name : {"Button_Gas_Fors1", "Button_Input"}) {
        QWidget* w = test_support::Main_Window()->findChild<QWidget*>(name);
        if (!w || !w->isVisible())
            continue;
        const QPoint at(w->width() / 2, w->height() / 2);
        // Sending the event directly needs no mouse pointer over the button or hover delay.
        QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
        Settle_For(400);
        std::printf("%s: %s\n", name, QToolTip::isVisible() ? QToolTip::text().toUtf8().constData() : "(no tool-tip)");
        // A tool-tip is a top-level window of its own, so grabbing the main window would miss it.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(out + "/hint_" + QString::fromLatin1(name) + ".png");
        QToolTip::hideText();
        Settle_For(400);
    }
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return 0;
}
