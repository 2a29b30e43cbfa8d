// Both controller protocols on the real link and port component against the paced fake controller
// (9600 baud) on a pseudo-terminal: a configuration read, a whole-configuration write, and live
// polling. Each is reported as a ratio to the protocol floor: the sum over its frames of the
// reply delay plus the request and reply bytes at 960 bytes/s. A ratio of 1.00 means the program
// adds nothing to what the line and the controller's pacing take.
#include "Link_Bench_Rig.h"
#include "Qt_Bench_Main.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace bench;

void BM_Block_Config_Read(benchmark::State& st)
{
    Run_Job(st, Proto::Block, [] { comm::state().Request_Code = 3; });
}
void BM_Block_Config_Write(benchmark::State& st)
{
    Run_Job(st, Proto::Block, [] { comm::Start_Write_Run(2, 32); });
}
void BM_Block_Map_Write(benchmark::State& st)
{
    Run_Job(st, Proto::Block, [] { comm::Start_Write_Run(4, 24); });
}
void BM_List_Config_Read(benchmark::State& st)
{
    Run_Job(st, Proto::List, [] { comm::state().Request_Code = 3; });
}
void BM_List_Config_Write(benchmark::State& st)
{
    Run_Job(st, Proto::List, [] {
        comm::block_state().CFG_Write_Kind = 2;
        comm::state().Request_Code = 2;
    });
}
// With the setting Save_Load_Data the configuration write carries the map and factors too.
void BM_List_Config_Map_Factor_Write(benchmark::State& st)
{
    Run_Job(st, Proto::List, [] {
        shell::Settings().Save_Load_Data = 1;
        comm::block_state().CFG_Write_Kind = 2;
        comm::state().Request_Code = 2;
    });
}

// Live polling: replies per second over a stretch of polls, against the floor's rate.
void Live_Rate(benchmark::State& st, Proto p, const std::string& version = {})
{
    Rig rig(p, version);
    if (!rig.ok) {
        st.SkipWithError("the link did not reach live polling");
        return;
    }
    constexpr int Polls = 40;
    double actual = 0, floor = 0;
    int replies = 0;
    for (auto _ : st) {
        // From the end of one finished poll to the end of the Polls-th after it; a request seen
        // after the last one means its reply is done.
        const size_t first = rig.fake->Exchange_Count();
        Wait_Until([&] { return rig.fake->Exchange_Count() >= first + Polls + 2; }, 20000);
        const auto ex = rig.fake->Exchanges();
        if (ex.size() < first + Polls + 2) {
            st.SkipWithError("polling stopped");
            return;
        }
        double f = 0;
        for (size_t i = first + 1; i <= first + Polls; ++i)
            f += Reply_Delay_Ms + 1000.0 * double(ex[i].Request.size() + ex[i].Reply.size()) / Line_Bytes_Per_S;
        const double a = std::chrono::duration<double, std::milli>(ex[first + Polls].Reply_Done - ex[first].Reply_Done).count();
        st.SetIterationTime(a / 1000.0);
        actual += a;
        floor += f;
        replies += Polls;
    }
    st.counters["replies_per_s"] = actual > 0 ? 1000.0 * replies / actual : 0;
    st.counters["floor_replies_per_s"] = floor > 0 ? 1000.0 * replies / floor : 0;
    Report(st, actual, floor, Polls);
}
void BM_Block_Live_Polling(benchmark::State& st) { Live_Rate(st, Proto::Block); }
void BM_List_Live_Polling(benchmark::State& st) { Live_Rate(st, Proto::List); }
// Live polling of each firmware version with the live block it announces.
void BM_Live_Polling_Of(benchmark::State& st, Proto p, const char* version) { Live_Rate(st, p, version); }

BENCHMARK(BM_Block_Config_Read)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Block_Config_Write)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Block_Map_Write)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Block_Live_Polling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_List_Config_Read)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_List_Config_Write)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_List_Config_Map_Factor_Write)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_List_Live_Polling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
#define LIVE_OF(name, proto, version)                                                                          \
    BENCHMARK_CAPTURE(BM_Live_Polling_Of, name, proto, version)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
LIVE_OF(older_1_79, Proto::Block, "1.79");
LIVE_OF(older_2_05, Proto::Block, "2.05");
LIVE_OF(older_2_10, Proto::Block, "2.10");
LIVE_OF(older_2_30, Proto::Block, "2.30");
LIVE_OF(older_4_10, Proto::Block, "4.10");
LIVE_OF(newer_1_55, Proto::List, "1.55");
LIVE_OF(newer_1_56, Proto::List, "1.56");
LIVE_OF(newer_1_58, Proto::List, "1.58");
LIVE_OF(newer_1_59, Proto::List, "1.59");
LIVE_OF(newer_1_99, Proto::List, "1.99");
LIVE_OF(newer_3_50, Proto::List, "3.50");
LIVE_OF(newer_4_50, Proto::List, "4.50");
LIVE_OF(newer_4_56, Proto::List, "4.56");
LIVE_OF(newer_6_56, Proto::List, "6.56");

} // namespace

// The model's page and link work runs through the hooks, as in the program.
int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv, [] { program::Wire_Program(); }); }
