// One help-line handler call per mouse move over a Configuration page control (every highlight
// cleared and the text set each time), against setting one label's text, in the same run.
#include "Qt_Bench_Main.h"
#include "tools/configuration/CFG_Help_Line.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

std::string Ini_Name() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini"; }

struct Page_Rig {
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    configuration::TabSheet_Configuration* page = nullptr;
    Page_Rig()
    {
        dir.Write(Ini_Name(), "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\nSkin_On False\r\n");
        program::Reset_Program_State();
        shell::Create_All_Windows();
        test_support::Main_Window()->show();
        page = test_support::Configuration_Page();
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(page);
        test_support::Main_Window()->PageControl_OstrelGASChange();
        page->Select_CFG_Option(1);
        QApplication::processEvents();
    }
    ~Page_Rig()
    {
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
    }
};

// Moves over the label through the main window, as the window system delivers them.
void BM_Mouse_Move_Over_Label(benchmark::State& st)
{
    Page_Rig rig;
    QWidget* label = test_support::Main_Window()->findChild<QWidget*>("Label_CFG_PG_Temper");
    label->setToolTip("Temperature of the reducer at which the system switches to gas");
    QWindow* window = test_support::Main_Window()->windowHandle();
    int x = 0;
    for (auto _ : st) {
        const QPoint at = label->mapTo(test_support::Main_Window(), QPoint(2 + (x++ & 7), 4));
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(at), QPointF(test_support::Main_Window()->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    }
}
BENCHMARK(BM_Mouse_Move_Over_Label)->Unit(benchmark::kMicrosecond);

// The handler alone, without the event's way through the window.
void BM_Help_Handler_Call(benchmark::State& st)
{
    Page_Rig rig;
    test_support::Main_Window()->findChild<QWidget*>("Label_CFG_PG_Temper")->setToolTip("Temperature of the reducer");
    const configuration::Help_Binding* b =
        configuration::Find_Help_Binding("Label_CFG_PG_Temper", configuration::Help_Event::Mouse_Move);
    for (auto _ : st)
        rig.page->Run_Help_Handler(*b);
}
BENCHMARK(BM_Help_Handler_Call)->Unit(benchmark::kMicrosecond);

// The baseline: one label's text set, changing each time so that it is really set.
void BM_Set_One_Label_Text(benchmark::State& st)
{
    Page_Rig rig;
    QLabel* help = rig.page->Label_CFG_Help;
    const QString texts[2] = {"Temperature of the reducer at which the system switches to gas", "Save the configuration"};
    int i = 0;
    for (auto _ : st)
        help->setText(texts[i++ & 1]);
}
BENCHMARK(BM_Set_One_Label_Text)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
