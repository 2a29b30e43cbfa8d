// The Calibration page's map read (Receive) and map write (Transmit) in both controller protocols,
// on the real link and port component against the paced fake controller on a pseudo-terminal.
// Each is reported as a ratio to the protocol floor: the sum over its frames of the reply delay
// plus the request and reply bytes at 960 bytes/s; 1.00 means the program adds nothing to what
// the line and the controller's pacing take.
#include "Link_Bench_Rig.h"
#include "Qt_Bench_Main.h"
#include "tools/calibration/CLB_Page_Handlers.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench;

// Without Save_Load_Data (as the rig leaves it) Receive asks for the map alone.
void Map_Read(benchmark::State& st, Proto p) { Run_Job(st, p, [] { calibration::Button_CLB_ReceivClick(); }); }
void Map_Write(benchmark::State& st, Proto p) { Run_Job(st, p, [] { calibration::CLB_Transmit_Map(); }); }

void BM_Block_Map_Read(benchmark::State& st) { Map_Read(st, Proto::Block); }
void BM_Block_Map_Write(benchmark::State& st) { Map_Write(st, Proto::Block); }
void BM_List_Map_Read(benchmark::State& st) { Map_Read(st, Proto::List); }
void BM_List_Map_Write(benchmark::State& st) { Map_Write(st, Proto::List); }

BENCHMARK(BM_Block_Map_Read)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Block_Map_Write)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_List_Map_Read)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_List_Map_Write)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The page and link work runs through the hooks, as in the program.
int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv, [] { program::Wire_Program(); }); }
