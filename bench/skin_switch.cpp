// A skin switched on and off on the full main window, against a plain repaint of the same window in
// the same run; and start-up to the main window shown with the skin applied, against a bare Qt window.
#include "Qt_Bench_Main.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/UI_Events.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

std::string Ini_Name() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini"; }

// Works off the queue as Timer_Event would, without the pauses.
void Run_Queue()
{
    for (int i = 0; i < 10 && shell::UI_Event_Queue().Count > 0; ++i)
        test_support::Main_Window()->Timer_EventTimer();
}

// The main window made and shown with skins off, its start-up steps run.
struct Main_Window_Rig {
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    Main_Window_Rig()
    {
        dir.Write(Ini_Name(), "Full_Screen False\r\nSkin_On False\r\n");
        program::Reset_Program_State();
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
        test_support::Main_Window()->show();
        Run_Queue();
        QApplication::processEvents();
    }
    ~Main_Window_Rig()
    {
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
    }
};

void BM_Main_Window_Plain_Repaint(benchmark::State& st)
{
    Main_Window_Rig rig;
    for (auto _ : st)
        test_support::Main_Window()->repaint();
}
BENCHMARK(BM_Main_Window_Plain_Repaint)->Unit(benchmark::kMillisecond);

// On, then off, each through the skin steps with its recolour, and painted.
void BM_Skin_Switch_On_And_Off(benchmark::State& st)
{
    Main_Window_Rig rig;
    for (auto _ : st) {
        for (uint8_t on : {uint8_t(1), uint8_t(0)}) {
            shell::Settings().Skin_On = on;
            shell::Post_UI_Event(shell::UI_Event_Skin_Switch, 500);
            Run_Queue();
            test_support::Main_Window()->repaint();
        }
    }
}
BENCHMARK(BM_Skin_Switch_On_And_Off)->Unit(benchmark::kMillisecond);

// The baseline of the start-up bench, made in this run too: a bare window with a tab widget and a
// label, shown.
void BM_Bare_Qt_Window_Shown(benchmark::State& st)
{
    for (auto _ : st) {
        QWidget w;
        auto* tabs = new QTabWidget(&w);
        for (int i = 0; i < 8; ++i)
            tabs->addTab(new QWidget, QString::number(i));
        new QLabel("status", &w);
        w.resize(785, 517);
        w.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Bare_Qt_Window_Shown)->Unit(benchmark::kMillisecond);

// The entry, the first show and the skin start-up steps (without their pauses) with the built-in
// Air, to the window shown again under the skin.
void BM_Drovan_Start_Skins_On_To_Main_Window_Shown(benchmark::State& st)
{
    Temp_Folder dir;
    Scoped_Current_Dir cwd(dir.Root());
    dir.Write(Ini_Name(), "Full_Screen False\r\nSkin_On True\r\n");
    for (auto _ : st) {
        program::Reset_Program_State();
        shell::Main_Block_Start("");
        test_support::Main_Window()->show();
        Run_Queue();
        QApplication::processEvents();
        st.PauseTiming();
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Drovan_Start_Skins_On_To_Main_Window_Shown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
