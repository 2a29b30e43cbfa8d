// Parameter-file load and save, and program start-up to the main window shown against a bare
// Qt window made in the same run.
#include "Qt_Bench_Main.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "link/Link_State.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Builds lines numbered from 0, each ended by CRLF, with the index times 7 as value: key 1000
// holds 7000. A count of 2000 ends at Key_Number_1999, so the keys used by the benchmarks below
// are present.
std::string Make_File(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += shell::Pad_Key("Key_Number_" + std::to_string(i)) + std::to_string(i * 7) +
                " {Remark for key number " + std::to_string(i) + "}\r\n";
    return text;
}

void BM_Param_Load_Save_2000(benchmark::State& st)
{
    Temp_Folder dir;
    const std::string path = dir.Write("big.ini", Make_File(2000));
    shell::Param_File_Class f;
    for (auto _ : st) {
        // Each round opens the file the round before saved, so from the second round on
        // Key_Number_1000 already holds the new value.
        f.Open(path);
        f.Set("Key_Number_1000", "changed", "remark");
        if (!f.Save(path))
            st.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Param_Load_Save_2000)->Unit(benchmark::kMillisecond);

void BM_Param_Load_2000(benchmark::State& st)
{
    Temp_Folder dir;
    const std::string path = dir.Write("big.ini", Make_File(2000));
    shell::Param_File_Class f;
    for (auto _ : st) {
        f.Load(path);
        // This is the last key in the file. DoNotOptimize keeps the compiler from dropping the
        // unused result.
        benchmark::DoNotOptimize(f.Find("Key_Number_1999"));
        f.Release();
    }
}
BENCHMARK(BM_Param_Load_2000)->Unit(benchmark::kMillisecond);

// A bare window with a tab widget and a label, shown: the floor any Qt program pays.
void BM_Bare_Qt_Window_Shown(benchmark::State& st)
{
    for (auto _ : st) {
        QWidget w;
        // The tabs and the label are children of w, so its destructor deletes them at the end of
        // each round.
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

void BM_Drovan_Start_To_Main_Window_Shown(benchmark::State& st)
{
    Temp_Folder dir;
    // Declared after dir and therefore destroyed before it.
    Scoped_Current_Dir cwd(dir.Root());
    for (auto _ : st) {
        // All rounds share one process, so state left by the last start is reset first, within the
        // timed part.
        shell::reset_state();
        shell::Reset_Settings();
        comm::reset_state();
        shell::Main_Block_Start("");
        test_support::Main_Window()->show();
        QApplication::processEvents();
        // Tearing down the windows is kept out of the start-up figure.
        st.PauseTiming();
        shell::Destroy_All_Windows();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Drovan_Start_To_Main_Window_Shown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
