// The oscilloscope's work per live reply: one sample appended (every trace moved left at a full
// view of 1001 points) and the picture repainted, all eight channels shown, offscreen. Thread CPU
// per reply; median and 95th percentile in ms as counters. Two cases: the live view (Start down,
// the first set) and both sets drawn over each other (the second dash-dot), the heaviest picture.
#include "Qt_Bench_Main.h"
#include "Bench_Common.h"
#include "core/Settings_Class.h"
#include "link/Live_Data.h"
#include "tools/monitoring/Oscilloscope.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace monitoring;

struct Page_Rig {
    std::unique_ptr<TabSheet_Oscilloscope> page;
    explicit Page_Rig(bool both_sets)
    {
        shell::Reset_Settings();
        Reset_OSC_Scope();
        shell::Settings().OSC_Step_Grid = 7;  // capacity 1000
        page = std::make_unique<TabSheet_Oscilloscope>();
        page->resize(775, 465);
        page->Init_Oscilloscope();
        page->show();
        OSC_Scope& s = osc_scope();
        s.View_1.fill(true);
        s.View_2.fill(true);
        if (both_sets) {
            s.OSC_Set_1_In_Use = true;
            s.OSC_File_2_Loaded = true;
        } else {
            page->Button_OSC_StartStop->click();
        }
        // A full view in both sets, so every append shifts.
        for (int k = 0; k <= s.Timebase.Capacity; ++k) {
            s.Store_Sample(2, k, Sample(k + 7));
            s.Append_OSC_Sample(Sample(k));
        }
        page->Draw_Oscilloscope();
        QApplication::processEvents();
    }
    ~Page_Rig()
    {
        page.reset();
        Reset_OSC_Scope();
    }
    // Values that swing over each channel's whole scale.
    static OSC_Values Sample(int k)
    {
        const int w = k % 40;
        return {200 * w, 80 * w, 75 * w, 40 * w - 300, 35 * w - 200, 5 * w, 4 * w, 12 * w};
    }
};

void Report(benchmark::State& st, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    st.counters["median_ms"] = ms[ms.size() / 2];
    st.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void Run(benchmark::State& st, bool both_sets)
{
    Page_Rig rig(both_sets);
    std::vector<double> ms;
    int k = 0;
    for (auto _ : st) {
        const double t0 = bench::Thread_Cpu();
        osc_scope().Append_OSC_Sample(Page_Rig::Sample(k++));
        rig.page->Draw_Oscilloscope();
        // The repaint the event loop would run for the update.
        rig.page->Image_OSC->repaint();
        const double dt = bench::Thread_Cpu() - t0;
        ms.push_back(dt * 1000.0);
        st.SetIterationTime(dt);
    }
    Report(st, ms);
}

// A live reply as the page takes it, at the default grid step (a view of 100 points, scrolling):
// the sample drawn into the kept picture and the changed part repainted, against the whole picture
// drawn again for every reply.
void Run_Live_Tick(benchmark::State& st, bool whole)
{
    shell::Reset_Settings();
    Reset_OSC_Scope();
    TabSheet_Oscilloscope page;
    page.resize(775, 465);
    page.Init_Oscilloscope();
    page.show();
    osc_scope().View_1.fill(true);
    page.Button_OSC_StartStop->click();
    QApplication::processEvents();
    std::vector<double> ms;
    int k = 0;
    for (auto _ : st) {
        const double t0 = bench::Thread_Cpu();
        if (whole) {
            osc_scope().Append_OSC_Sample(Page_Rig::Sample(k++));
            page.Draw_Oscilloscope();
        } else {
            auto& v = comm::live_decoder().Values;
            const OSC_Values s = Page_Rig::Sample(k++);
            v.Live_RPM = s[0];
            v.Osc_Gas_Time = s[1];
            v.Osc_Petrol_Time = s[2];
            v.Live_Temp_Vap = s[3];
            v.Live_Temp_Gas = s[4];
            v.Live_Press_Diff = s[5];
            v.Live_Press_Coll = s[6];
            v.Live_Lambda = s[7];
            page.OSC_Sample_Tick();
        }
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        const double dt = bench::Thread_Cpu() - t0;
        ms.push_back(dt * 1000.0);
        st.SetIterationTime(dt);
    }
    Report(st, ms);
    Reset_OSC_Scope();
}

void BM_OSC_Live_Tick_Kept_Picture_100(benchmark::State& st) { Run_Live_Tick(st, false); }
BENCHMARK(BM_OSC_Live_Tick_Kept_Picture_100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

void BM_OSC_Live_Tick_Whole_Redraw_100(benchmark::State& st) { Run_Live_Tick(st, true); }
BENCHMARK(BM_OSC_Live_Tick_Whole_Redraw_100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

void BM_OSC_Live_Reply_8_Channels_1000(benchmark::State& st) { Run(st, false); }
BENCHMARK(BM_OSC_Live_Reply_8_Channels_1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

void BM_OSC_Reply_Both_Sets_16_Traces_1000(benchmark::State& st) { Run(st, true); }
BENCHMARK(BM_OSC_Reply_Both_Sets_16_Traces_1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
