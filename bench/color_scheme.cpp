// The colour scheme applied to the whole main window (it runs at every page change) against a
// plain repaint of the same window in the same run. The pages still to come get a label under each
// name of the scheme's table, so every row finds its control.
#include "Qt_Bench_Main.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/shell/Color_Scheme.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct Main_Window_Up {
    Temp_Folder dir;
    std::unique_ptr<Scoped_Current_Dir> cwd;

    Main_Window_Up()
    {
        cwd = std::make_unique<Scoped_Current_Dir>(dir.Root());
        program::Reset_Program_State();
        shell::Create_All_Windows();
        auto* w = test_support::Main_Window();
        for (const shell::Scheme_Row& row : shell::Color_Scheme_Rows()) {
            if (w->findChild<QWidget*>(row.Control))
                continue;
            QWidget* c = row.Property == shell::Scheme_Property::Bar ? static_cast<QWidget*>(new QProgressBar(w->Panel_OstrelGAS))
                                                                      : new QLabel(QStringLiteral("0"), w->Panel_OstrelGAS);
            c->setObjectName(row.Control);
        }
        shell::Settings().Skin_On = 0;
        shell::Settings().Colors_ON = 1;
        w->show();
        QApplication::processEvents();
    }
    ~Main_Window_Up() { shell::Destroy_All_Windows(); }
};

void BM_Main_Window_Plain_Repaint(benchmark::State& st)
{
    Main_Window_Up up;
    for (auto _ : st)
        test_support::Main_Window()->repaint();
}
BENCHMARK(BM_Main_Window_Plain_Repaint)->Unit(benchmark::kMicrosecond);

void BM_Apply_Color_Scheme(benchmark::State& st)
{
    Main_Window_Up up;
    for (auto _ : st)
        shell::Apply_Color_Scheme();
}
BENCHMARK(BM_Apply_Color_Scheme)->Unit(benchmark::kMicrosecond);

// What a page change pays: the scheme, then the window painted with it.
void BM_Apply_Color_Scheme_And_Repaint(benchmark::State& st)
{
    Main_Window_Up up;
    for (auto _ : st) {
        shell::Apply_Color_Scheme();
        test_support::Main_Window()->repaint();
    }
}
BENCHMARK(BM_Apply_Color_Scheme_And_Repaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
