// Firmware files: the verify pass over a HEX folder of 100 images of 64 KiB each (plain
// full-length records, and a mix of plain, short and scrambled ones), beside a baseline that only
// reads the same bytes; the update check's quick scan and the loader's whole list over that folder.
#include "program/Program.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "model/Firmware_Image.h"
#include "platform/File_System.h"
#include "support/Hex_Files.h"
#include "support/Temp_Folder.h"
#include "tools/firmware/Firmware_List.h"
#include "tools/firmware/Firmware_Services.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

// Owns the 200 files on disk and keeps their paths. Each set is one image text written 100 times
// under different names, so the files of a set cost the same to parse. The HEX subfolders let
// "plain" or "mixed" serve as a program start folder.
struct Folder {
    Temp_Folder dir;
    std::vector<std::string> plain, mixed;
    Folder()
    {
        const std::string full = hex_files::Full_Flash_Image('T', "Celvaro4", "4.30").Bytes_Text();
        const std::string mix = hex_files::Mixed_Flash_Image('T', "Celvaro4", "4.31").Bytes_Text();
        for (int i = 0; i < 100; ++i) {
            plain.push_back(dir.Write("plain/HEX/p" + std::to_string(i) + ".hex", full));
            mixed.push_back(dir.Write("mixed/HEX/m" + std::to_string(i) + ".hex", mix));
        }
    }
};

Folder& Files()
{
    // Built on the first call and shared by the benchmarks after that, so the images are generated
    // and written once per process.
    static Folder f;
    return f;
}

void Verify_All(benchmark::State& state, const std::vector<std::string>& files)
{
    firmware::Image_Info info;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& path : files) {
            if (!firmware::Verify_Firmware_Image(path, info))
                state.SkipWithError("a file failed the verify pass");
            // Counts the 64 KiB of image data per file, not the longer HEX text, so the reported
            // throughput is in firmware bytes.
            bytes += 65536;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_Verify_100_Plain(benchmark::State& state) { Verify_All(state, Files().plain); }
void BM_Verify_100_Mixed(benchmark::State& state) { Verify_All(state, Files().mixed); }

// Reads the mixed set, so its figure belongs beside BM_Verify_100_Mixed; the difference is the
// cost of checking the records.
void BM_Baseline_Read_100(benchmark::State& state)
{
    std::string bytes;
    for (auto _ : state)
        for (const std::string& path : Files().mixed)
            benchmark::DoNotOptimize(platform::Read_File(path, bytes));
}

void BM_Quick_Scan_100_Mixed(benchmark::State& state)
{
    // The paths are already known here, so finding the files in the folder is not part of this
    // figure.
    firmware::Image_Info info;
    for (auto _ : state)
        for (const std::string& path : Files().mixed)
            firmware::Scan_Firmware_Info(path, info);
}

void BM_Update_Check_100_Mixed(benchmark::State& state)
{
    shell::state().Start_Folder = Files().dir.Path("mixed");
    // Below the 4.31 of the mixed images, so the folder holds newer firmware than the connected
    // version.
    comm::state().Firmware_Version = 420;
    for (auto _ : state)
        firmware::Check_Firmware_Update();
}

void BM_Loader_List_100_Mixed(benchmark::State& state)
{
    shell::state().Start_Folder = Files().dir.Path("mixed");
    // Asked for after Start_Folder is set, because the call takes no argument and has to find the
    // folder from the program's state.
    const std::string folder = firmware::HEX_Folder();
    firmware::List_Filter filter;
    filter.Loader_Filter_Mode = 1;
    // The same device letter the images were generated with; the count check below relies on the
    // filter letting all 100 through.
    filter.Loader_Device_Letter = 'T';
    filter.Filter_Cylinders = 4;
    for (auto _ : state) {
        firmware::File_List_Builder list;
        // The folder listing is inside the timed loop, and a new builder is used each time, so
        // every iteration pays for the whole list. The builder takes its files step by step, hence
        // the inner loop until it is finished.
        list.Start(folder, firmware::List_HEX_Files(folder), 0);
        while (!list.Finished())
            list.Add_Next_List_File(filter);
        if (list.Lines().size() != 100)
            state.SkipWithError("not every file listed");
    }
}

} // namespace

BENCHMARK(BM_Verify_100_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verify_100_Mixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_Read_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quick_Scan_100_Mixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update_Check_100_Mixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loader_List_100_Mixed)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The update check's one-shot timer needs an application object.
    QCoreApplication app(argc, argv);
    // Declared after the application object, so it is also destroyed before it.
    program::Program program;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
