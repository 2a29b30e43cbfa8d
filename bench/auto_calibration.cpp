// Auto-calibration runs end to end, the whole program offscreen against the fake controller's
// simulated engine over a pseudo-terminal (firmware 4.50, four cylinders, 9600 baud): for each
// script and starting map, the replies the run took to its end, the comparisons and corrections it
// made, and how far the map it settled on lies from the engine's true relation at the sampled
// petrol time. Replies are also given as a ratio to the progress gauge's maximum (the replies the
// run expects when no correction is needed).
//
// Every engine needs 3000 us of petrol a cylinder at idle; true relation gas = 1000 + 1.2 petrol
// unless the row says otherwise. Waits are brought to their 3-reply minimum, as in the end-to-end
// tests, so a run takes seconds; the counts in replies do not depend on that.
//
//   bench_auto_calibration [name filter]
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "model/Calibration_Run_State.h"
#include "program/TForm_OstrelGAS.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/calibration/ACB_Script.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/monitoring/Reply_Turns.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"

#include <QApplication>
#include <QLabel>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// A map on the 8-point grid whose gas times are a + b * petrol.
Fake_Map Line_Map(double a, double b)
{
    static const int grid[9] = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
    Fake_Map m{};
    for (size_t i = 0; i < 9; ++i)
        m[i] = {128, uint16_t(std::lround(a + b * grid[i])), uint16_t(grid[i])};
    return m;
}

struct Row {
    const char* name;
    Fake_Map start;
    int script;         // built-in item 0..3, -1: the user's order
    const char* order;  // the user's order
    int compare_us;     // the user's compare range
    std::vector<Relation_Point> relation = {{0, 1000}, {25000, 31000}};
    bool operator_speed = false;
};

struct Result {
    std::string prompt;
    int replies = 0;
    int gauge_max = 0;
    int comparisons = 0;
    int stages = 0;
    double deviation_us = 0;
    double true_gas = 0;
    double seconds = 0;
    bool ended = false;
};

bool Same(const Fake_Map& a, const Fake_Map& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Gas != b[i].Gas || a[i].Petrol != b[i].Petrol)
            return false;
    return true;
}

std::string Prompt()
{
    return test_support::Main_Window()->TabSheet_AutoCalibration->Label_ACB_Prompt->text().toStdString();
}

Result Run(const Row& row)
{
    Result res;
    Live_Program lp;
    lp.Begin();
    Simulated_Engine engine;
    engine.True_Gas = row.relation;
    engine.Need_Per_1000_Rpm_Us = 500;  // 4000 us at 2800 rpm
    Fake_Identity id = List_Identity();
    id.Live_Length = uint8_t(Fake_Live_Length(450));
    lp.Start_Fake(id, [&](Fake_List& l) {
        l.Set_Map(row.start);
        std::array<uint8_t, 8> unit;
        unit.fill(128);
        l.Set_Factors(unit);
        l.Set_Letter(149, 0x03, 0x20);  // gas-temperature support 40.0 degrees
        l.Start_Simulation(engine);
    });
    if (!lp.list)
        return res;
    shell::Create_All_Windows();
    Use_Linear_Temperature_Table(1);
    shell::Settings().Reply_Delay = 10;
    lp.Connect();
    if (!comm::state().Link_Up_Flag) {
        lp.End();
        return res;
    }

    std::mutex m;
    std::vector<Fake_Map> maps = {lp.list->Map()};
    lp.list->On_Request = [&](const Bytes&) {
        const Fake_Map now = lp.list->Map();
        std::lock_guard<std::mutex> lock(m);
        if (!Same(now, maps.back()))
            maps.push_back(now);
    };

    shell::Settings_Class& s = shell::Settings();
    s.Delay_Compensation = 10000;
    s.ACB_Default_CLB = 0;
    s.ACB_Animate = 0;
    s.ACB_Lambda = 1;
    if (row.script < 0) {
        s.ACB_SCR_Type = calibration::ACB_Another;
        s.ACB_Script_Order = row.order;
        for (size_t i = 0; i < 6; ++i)
            s.ACB_Steps[i] = {2000, 2000, row.compare_us};
    } else {
        s.ACB_SCR_Type = calibration::ACB_Script_Table()[size_t(row.script)].Script_Name;
        calibration::ACB_Copy_Script(row.script);
    }

    // Every reply of the run, right after the run's tick: a gas sample beginning is a comparison
    // to come.
    const int counting = int(monitoring::Reply_Turn::ACB_Tick) + 1;
    bool sampling_gas = false;
    comm::add_reply_participant(counting, [&] {
        ++res.replies;
        const calibration::ACB_Run_State& r = calibration::acb_run();
        const bool now = r.ACB_Petrol_Mode == 0 && r.ACB_Sample_Hold == 0 && calibration::ACB_Start_Down();
        if (now && !sampling_gas)
            ++res.comparisons;
        sampling_gas = now;
        res.stages = std::max(res.stages, int(r.ACB_Stage));
    });

    const auto t0 = std::chrono::steady_clock::now();
    calibration::ACB_Set_Start_Button(true);
    calibration::Button_ACB_StartStopClick(true);
    res.gauge_max = calibration::acb_gauge().Maximum;
    bool raised = false;
    res.ended = Wait_Until(
        [&] {
            if (row.operator_speed && !raised && Prompt().find("2000 - 3000") != std::string::npos) {
                lp.list->Change_Engine([](Fake_Engine& e) { e.Set_Speed({{40, 2800}, {1, 800}}); });
                raised = true;
            }
            return calibration::state().ACB_Run_Flag == 0;
        },
        180000);
    res.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    res.prompt = Prompt();

    // The map the run settled on: before the finish reshaped the idle region, or, after a failure
    // (the finish then writes nothing), the last one.
    std::vector<Fake_Map> seen;
    {
        std::lock_guard<std::mutex> lock(m);
        seen = maps;
    }
    const bool failed = res.prompt.rfind("Autocalibration failed", 0) == 0;
    const Fake_Map& settled = failed || seen.size() < 2 ? seen.back() : seen[seen.size() - 2];
    const int p = calibration::acb_run().ACB_Petrol_Average;
    res.true_gas = Fake_Engine::True_Gas(engine, p);
    res.deviation_us = Fake_Engine::Map_Gas_Exact(settled, p) - res.true_gas;

    comm::remove_reply_participant(counting);
    lp.End();
    return res;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    program::Program program;
    const std::string filter = argc > 1 ? argv[1] : "";

    const std::vector<Relation_Point> steep = {{0, 1000}, {25000, 76000}};
    const std::vector<Relation_Point> flat = {{0, 200}, {25000, 7700}};
    const std::vector<Row> rows = {
        // the end-to-end table
        {"lean 20%, own order 1234", Line_Map(800, 0.96), -1, "1234", 60},
        {"rich 20%, own order 1234", Line_Map(1200, 1.44), -1, "1234", 60},
        {"right, own order 1234", Line_Map(1000, 1.2), -1, "1234", 60},
        {"lean 20%, own order 12+34", Line_Map(800, 0.96), -1, "12+34", 60},
        {"offset +500, Only OFFSET", Line_Map(1500, 1.2), 1, "", 0},
        {"lean 20%, Progressive", Line_Map(800, 0.96), 0, "", 0},
        {"lean 20%, High R.P.M.", Line_Map(800, 0.96), 3, "", 0, {{0, 1000}, {25000, 31000}}, true},
        {"out of reach (3 us/us), own 1234", Line_Map(1000, 1.2), -1, "1234", 60, steep},
        {"out of reach (0.3 us/us), own 1234", Line_Map(1000, 1.2), -1, "1234", 60, flat},
        // a few more
        {"lean 40%, own order 1234", Line_Map(600, 0.72), -1, "1234", 60},
        {"rich 40%, own order 1234", Line_Map(1400, 1.68), -1, "1234", 60},
        {"lean 20%, own order 1+2+3+4", Line_Map(800, 0.96), -1, "1+2+3+4", 60},
        {"lean 20%, Fast calibration", Line_Map(800, 0.96), 2, "", 0},
        {"rich 20%, Progressive", Line_Map(1200, 1.44), 0, "", 0},
        {"offset +500, Fast calibration", Line_Map(1500, 1.2), 2, "", 0},
        {"offset -500, Only OFFSET", Line_Map(500, 1.2), 1, "", 0},
        {"right, High R.P.M.", Line_Map(1000, 1.2), 3, "", 0, {{0, 1000}, {25000, 31000}}, true},
    };

    std::printf("%-36s %8s %6s %7s %6s %6s %7s %10s %7s  %s\n", "row", "replies", "gauge", "ratio", "stages", "corr",
                "dev us", "dev %", "time s", "prompt");
    for (const Row& row : rows) {
        if (!filter.empty() && std::string(row.name).find(filter) == std::string::npos)
            continue;
        const Result r = Run(row);
        const double ratio = r.gauge_max > 0 ? double(r.replies) / r.gauge_max : 0.0;
        std::printf("%-36s %8d %6d %7.2f %6d %6d %7.0f %9.1f%% %7.1f  %s%s\n", row.name, r.replies, r.gauge_max, ratio,
                    r.stages, r.comparisons - r.stages, r.deviation_us,
                    r.true_gas > 0 ? 100.0 * r.deviation_us / r.true_gas : 0.0, r.seconds, r.prompt.c_str(),
                    r.ended ? "" : " (did not end)");
        std::fflush(stdout);
    }
    return 0;
}
