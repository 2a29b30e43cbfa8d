// The calibration chart offscreen at the page's size: one whole redraw (background and plot, grid
// on, the trace full, the map view with 32 cells in both layers, the page's chart widget painted)
// and one drag step (a point moved and the plot redrawn), each beside a bare QPainter fill of the
// same image in the same run. Thread CPU per step; median and 95th percentile in ms and their
// ratio to the fill's median as counters.
#include "Qt_Bench_Main.h"
#include "Bench_Common.h"
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "tools/Tools_Events.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace calibration;

struct Chart_Rig {
    std::unique_ptr<TabSheet_Calibration> page;
    explicit Chart_Rig(bool map_view)
    {
        shell::Reset_Settings();
        shell::Color_Defaults();
        shell::Settings().Colors_ON = 1;
        shell::Settings().CLB_View_Grid = 1;
        shell::Settings().Sound_ON = 0;
        reset_chart_state();
        reset_map_state();
        calibration::reset_state();
        comm::state().Firmware_Version = 450;
        comm::state().Cap_Map_Save = 1;
        comm::state().Table_Block_Length = 32;
        page = std::make_unique<TabSheet_Calibration>();
        page->resize(775, 465);
        page->show();
        CLB_Map& m = map_state().Map;
        m.CLB_Point_Count = 8;
        m.CLB_Petrol_Max = 25000;
        m.CLB_Petrol_Points = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
        m.CLB_Gas_Points = {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
        map_state().CLB_Trace_Count = 2500;
        // The chart shows on the page's widget, as the program binds it.
        CLB_Chart* chart = page->Image_CLB;
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Chart_Drawn, chart,
                         [chart](const QImage& image) { chart->Set_Picture(image); });
        CLB_Init_Chart();
        CLB_Scale();
        page->Button_CLB_Trace->click();
        for (int s = 0; s < CLB_Trace_Slots; ++s)
            map_state().CLB_Trace_Buffer[size_t(s)] = 2000 + (s * 10 + 10) * 92 / 100;
        m.CLB_MAP_Gas_Layer.fill(0);
        m.CLB_MAP_Petrol_Layer.fill(0);
        for (int i = 0; i < 32; ++i) {
            m.CLB_MAP_Gas_Layer[size_t(i)] = 150 + i * 60;
            m.CLB_MAP_Petrol_Layer[size_t(i)] = 140 + i * 55;
        }
        if (map_view)
            page->Button_CLB_Mapa->click();
        comm::live_decoder().Values.Live_Petrol_Time = 6350;
        comm::live_decoder().Values.Live_Gas_Time = 8120;
        comm::live_decoder().Values.Live_Press_Coll = 62;
        state().CLB_Selected_Point = 4;
        CLB_Draw_Grid();
        CLB_Draw_Chart();
        QApplication::processEvents();
    }
    ~Chart_Rig()
    {
        page.reset();
        reset_chart_state();
        reset_map_state();
        calibration::reset_state();
    }
};

struct Times {
    std::vector<double> step;
    std::vector<double> fill;
};

void Report(benchmark::State& st, Times& t)
{
    if (t.step.empty() || t.fill.empty())
        return;
    std::sort(t.step.begin(), t.step.end());
    std::sort(t.fill.begin(), t.fill.end());
    auto median = [](const std::vector<double>& v) { return v[v.size() / 2]; };
    auto p95 = [](const std::vector<double>& v) { return v[std::min(v.size() - 1, v.size() * 95 / 100)]; };
    st.counters["median_ms"] = median(t.step);
    st.counters["p95_ms"] = p95(t.step);
    st.counters["fill_median_ms"] = median(t.fill);
    st.counters["fill_p95_ms"] = p95(t.fill);
    st.counters["ratio_median"] = median(t.step) / std::max(1e-9, median(t.fill));
}

// A bare fill of an image of the chart's size, as the floor of any redraw.
double Fill_Ms(QImage& image, int k)
{
    const double t0 = bench::Thread_Cpu();
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(k & 0xFF, 0xDC, 0xC0));
    p.end();
    return (bench::Thread_Cpu() - t0) * 1000.0;
}

// Everything a reply redraws: the background, the plot, the composed picture on the widget.
void BM_Chart_Redraw(benchmark::State& st)
{
    Chart_Rig rig(st.range(0) != 0);
    QImage image(chart_state().CLB_Image_Width, chart_state().CLB_Image_Height, QImage::Format_ARGB32_Premultiplied);
    Times t;
    int k = 0;
    for (auto _ : st) {
        comm::live_decoder().Values.Live_Petrol_Time = 6000 + (k % 50) * 20;
        const double t0 = bench::Thread_Cpu();
        CLB_Draw_Grid();
        CLB_Draw_Chart();
        rig.page->Image_CLB->repaint();
        t.step.push_back((bench::Thread_Cpu() - t0) * 1000.0);
        t.fill.push_back(Fill_Ms(image, k++));
    }
    Report(st, t);
}
BENCHMARK(BM_Chart_Redraw)->Arg(0)->Arg(1)->ArgName("map_view")->Unit(benchmark::kMillisecond)->Iterations(300);

// A drag step: point 4 held and moved (CLB_Move_Point, with the plot redrawn and shown).
void BM_Chart_Drag_Step(benchmark::State& st)
{
    Chart_Rig rig(false);
    QImage image(chart_state().CLB_Image_Width, chart_state().CLB_Image_Height, QImage::Format_ARGB32_Premultiplied);
    map_state().Map.CLB_Gas_Backup = map_state().Map.CLB_Gas_Points;
    state().CLB_Drag_Flag = 1;
    Times t;
    int k = 0;
    for (auto _ : st) {
        const double t0 = bench::Thread_Cpu();
        CLB_Move_Point(9000 + (k % 20) * 10, 10280 + (k % 40) * 50);
        rig.page->Image_CLB->repaint();
        t.step.push_back((bench::Thread_Cpu() - t0) * 1000.0);
        t.fill.push_back(Fill_Ms(image, k++));
    }
    Report(st, t);
}
BENCHMARK(BM_Chart_Drag_Step)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
