// A drag step on the calibration chart with its redraw, in the factor view beside the same in the
// gas view, in one run: point 4 of the 8-point default map held and moved, the plot redrawn and the
// page's chart widget painted. Thread CPU per step; median and 95th percentile in ms as counters.
#include "Qt_Bench_Main.h"
#include "Bench_Common.h"
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/CLB_Factors.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Factor_View.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "tools/Tools_Events.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace calibration;

// Puts the global settings, map, factor and run state into a drag already in progress, so that the
// benchmark can call the move functions directly. That state is shared, so one rig must be gone
// before the next is built.
struct Drag_Rig {
    std::unique_ptr<TabSheet_Calibration> page;
    explicit Drag_Rig(bool factor_view)
    {
        shell::Reset_Settings();
        shell::Color_Defaults();
        shell::Settings().Colors_ON = 1;
        shell::Settings().CLB_View_Grid = 1;
        reset_chart_state();
        reset_map_state();
        reset_factor_state();
        calibration::reset_state();
        comm::state().Firmware_Version = 450;
        page = std::make_unique<TabSheet_Calibration>();
        page->resize(775, 465);
        page->show();
        CLB_Map& m = map_state().Map;
        m.CLB_Point_Count = 8;
        m.CLB_Petrol_Max = 25000;
        m.CLB_Gas_Max = 32000;
        // Entry 0 is the start at petrol 0; entries 1 to 8 are the eight points. Each gas value is
        // 2000 + 0.92 x petrol, so point 4 at 9000 has 2000 + 8280 = 10280.
        m.CLB_Petrol_Points = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
        m.CLB_Gas_Points = {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
        m.CLB_Gas_Backup = m.CLB_Gas_Points;
        CLB_Chart* chart = page->Image_CLB;
        // Connected ahead of the drawing calls below so that their pictures reach the widget. With
        // the chart as context object, Qt drops the connection when the chart is destroyed, and
        // the captured pointer is not used after that.
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Chart_Drawn, chart,
                         [chart](const QImage& image) { chart->Set_Picture(image); });
        CLB_Init_Chart();
        CLB_Scale();
        comm::live_decoder().Values.Live_Petrol_Time = 6350;
        comm::live_decoder().Values.Live_Gas_Time = 8120;
        shell::Settings().CLB_Diagram = factor_view;
        if (factor_view)
            CLB_Factor_View_Toggle();
        CLB_Draw_Grid();
        CLB_Draw_Chart();
        QApplication::processEvents();
        // Set by hand in place of a mouse press on point 4, after the view is set up, so that the
        // grab value and the backup hold the factors as they then stand.
        state().CLB_Drag_Flag = 1;
        state().CLB_Selected_Point = 4;
        state().CLB_Factor_Selected = 4;
        factor_state().CLB_Grab_Petrol = 9000;
        factor_state().CLB_Grab_Value = factor_state().CLB_Factor_Points[4];
        factor_state().CLB_Factor_Backup = factor_state().CLB_Factor_Points;
    }
    ~Drag_Rig()
    {
        // The page goes before the state it was built on is reset.
        page.reset();
        shell::Reset_Settings();
        reset_chart_state();
        reset_map_state();
        reset_factor_state();
        calibration::reset_state();
    }
};

void BM_Drag_Step(benchmark::State& st)
{
    const bool factor_view = st.range(0) != 0;
    Drag_Rig rig(factor_view);
    const int32_t f4 = factor_state().CLB_Factor_Points[4];
    std::vector<double> t;
    int k = 0;
    for (auto _ : st) {
        const double t0 = bench::Thread_Cpu();
        // Targets are absolute, so steps do not add up, and they repeat every 40 steps. At k = 25
        // the gas view gets 9050 and 10280 + 1250 = 11530.
        if (factor_view)
            CLB_Factor_Mouse_Move(9000 + (k % 20) * 10, f4 + (k % 40) * 50);
        else
            CLB_Move_Point(9000 + (k % 20) * 10, 10280 + (k % 40) * 50);
        // repaint() paints at once, inside the timed span; update() would leave it to an event
        // loop that does not run here.
        rig.page->Image_CLB->repaint();
        t.push_back((bench::Thread_Cpu() - t0) * 1000.0);
        ++k;
    }
    st.counters["median_ms"] = bench::Percentile(t, 0.5);
    st.counters["p95_ms"] = bench::Percentile(t, 0.95);
}
// The fixed count gives both views 300 samples for their percentiles.
BENCHMARK(BM_Drag_Step)->Arg(0)->Arg(1)->ArgName("factor_view")->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
