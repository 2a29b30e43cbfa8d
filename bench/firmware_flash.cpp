// A firmware upload on the real link and port component against the paced fake boot loader
// (9600 baud) on a pseudo-terminal, at the default reply delay: 64 KiB of data in full-length
// plain records, and a mixed image of plain, short and scrambled records. Each is reported as a
// ratio to the protocol floor: the sum over its frames of the reply delay plus the request and
// reply bytes at 960 bytes/s. The full images take minutes; DROVAN_FLASH_RECORDS=n sends only the
// first n records of each (the figure then scales with the record count).
#include "program/Program.h"
#include "Bare_Upload.h"
#include "Bench_Common.h"
#include "support/Fake_Boot_Loader.h"
#include "support/Hex_Files.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

using namespace test_support;

constexpr int Reply_Delay_Ms = 60;  // the setting's default
constexpr double Line_Bytes_Per_S = 960.0;

// The image cut after its first n records (all of them for n <= 0).
std::string Cut(const hex_files::Hex_Image& img, int n)
{
    const std::string all = img.Bytes_Text();
    const auto& recs = img.Records();
    if (n <= 0 || size_t(n) >= recs.size())
        return all;
    return all.substr(0, recs[size_t(n)].Start);
}

void Flash(benchmark::State& state, const hex_files::Hex_Image& img)
{
    const char* env = std::getenv("DROVAN_FLASH_RECORDS");
    const int records = env ? std::atoi(env) : 0;
    for (auto _ : state) {
        bench::Bare_Upload up(img.Device_Letter(), Reply_Delay_Ms);
        if (!up.Connect()) {
            state.SkipWithError("no boot loader");
            return;
        }
        up.Load(Cut(img, records));
        const double cpu0 = bench::Thread_Cpu();
        const auto t0 = std::chrono::steady_clock::now();
        up.Start();
        if (!up.Wait_Done(60 * 60 * 1000)) {
            state.SkipWithError("upload did not complete");
            return;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = bench::Thread_Cpu() - cpu0;
        // The floor: every frame up to the last data acknowledgement (the first is the poll whose
        // answer starts the upload).
        double floor_s = 0;
        size_t frames = 0, data = 0;
        for (const Fake_Exchange& e : up.Fake.Exchanges()) {
            if (data == up.Boot.Data_Frames())
                break;
            floor_s += Reply_Delay_Ms / 1000.0 + double(e.Request.size() + e.Reply.size()) / Line_Bytes_Per_S;
            ++frames;
            if (e.Request.size() > 1 && e.Request[1] == 0x86)
                ++data;
        }
        state.SetIterationTime(wall);
        state.counters["records"] = double(up.Boot.Upload().size());
        state.counters["frames"] = double(frames);
        state.counters["wall_s"] = wall;
        state.counters["floor_s"] = floor_s;
        state.counters["ratio"] = wall / floor_s;
        state.counters["ui_cpu_s"] = cpu;
    }
}

void Full_Plain(benchmark::State& state)
{
    static const auto img = hex_files::Full_Flash_Image('E', "Celvaro4", "4.60");
    Flash(state, img);
}
void Mixed(benchmark::State& state)
{
    static const auto img = hex_files::Mixed_Flash_Image('E', "Celvaro4", "4.60");
    Flash(state, img);
}

BENCHMARK(Full_Plain)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Mixed)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    program::Program program;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
