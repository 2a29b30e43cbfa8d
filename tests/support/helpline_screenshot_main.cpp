// Pictures of the Configuration page's help line: drovan_helpline_screenshot OUT_FOLDER. The pointer
// moved over a label (its text on the line, the label highlighted), then over a label borrowed by the
// help pop-up (both lines). Saves help_line.png (main window) and help_line_popup.png (screen).
#include "program/Program.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Window_Set.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>

#include <cstdio>

namespace {

// A move without a button, delivered to the top-level window as the window system does.
void Move_Over(QWidget* w)
{
    QWidget* top = w->window();
    const QPoint at(w->width() / 2, w->height() / 2);
    const QPoint in_window = w->mapTo(top, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(in_window), QPointF(in_window), QPointF(w->mapToGlobal(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(top->windowHandle(), &move);
    Settle();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = test_support::Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const test_support::Shot_Start start(test_support::Offline_Settings);
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->move(20, 20);
    test_support::Main_Window()->show();
    Settle();
    comm::state().Firmware_Version = 459;
    comm::Apply_Capabilities();
    configuration::Controls_Changed();
    if (auto* tabs = test_support::Main_Window()->findChild<QTabWidget*>())
        tabs->setCurrentIndex(1);
    auto* page = test_support::Main_Window()->TabSheet_Configuration;
    page->Select_CFG_Option(1);
    Settle();
    if (QWidget* label = page->findChild<QWidget*>("Label_CFG_RPM_Sensitiv"))
        Move_Over(label);
    test_support::Main_Window()->grab().save(out + "/help_line.png");

    configuration::Show_MiniCFG(program::Windows()->MiniCFG.get(), 20);
    Settle();
    auto* popup = test_support::MiniCFG_Window();
    if (QWidget* borrowed = popup ? popup->findChild<QWidget*>("Label_CFG_PG_RPM") : nullptr)
        Move_Over(borrowed);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(out + "/help_line_popup.png");
    shell::Destroy_All_Windows();
    return 0;
}
