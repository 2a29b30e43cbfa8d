// Oscilloscope recordings: recording throughput beside a plain write of the same bytes, and one
// track-bar move on a recording of a million samples beside reading the same 1001 records raw.
//
// The recorder opens, appends, syncs and closes the file once per block of 100 samples, so a block
// that was reported written is on the disk; the two baselines write the same blocks without the
// sync, into one open file and with an open and close per block.
#include "core/Show_Message.h"
#include "model/OSC_File.h"
#include "platform/Record_File.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/OSC_Recorder.h"
#include "tools/monitoring/OSC_Replay.h"

#include "core/File_Chooser.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "model/Configuration_State.h"
#include "tools/monitoring/Oscilloscope.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "Qt_Bench_Main.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace monitoring;

constexpr int Samples_Per_Run = 20000;  // 200 blocks
constexpr int64_t Big_File_Samples = 1000000;
constexpr int View_Points = 1001;       // a view at the 10 s grid step

OSC_Sample Sample(int i) { return Make_OSC_Sample(800 + i % 5000, i % 3000, i % 2500, i % 1200 - 300, 250, 95, 44, 35); }

std::vector<uint8_t> Block_Bytes(int first)
{
    std::vector<uint8_t> b(size_t(OSC_Block_Samples) * OSC_Sample_Bytes);
    for (int i = 0; i < OSC_Block_Samples; ++i) Encode_OSC_Sample(Sample(first + i), b.data() + size_t(i) * OSC_Sample_Bytes);
    return b;
}

void BM_Recorder(benchmark::State& st)
{
    Temp_Folder dir;
    OSC_Recorder rec;
    for (auto _ : st) {
        std::filesystem::remove(dir.Path("r.osc"));
        rec.Start(dir.Path("r.osc"));
        for (int i = 0; i < Samples_Per_Run; ++i) rec.Add(Sample(i));
        rec.Flush();
    }
    if (platform::Record_File_Length(dir.Path("r.osc")) != int64_t(Samples_Per_Run) * OSC_Sample_Bytes)
        st.SkipWithError("the file does not hold every sample");
    shell::reset_message_state();
    st.SetItemsProcessed(int64_t(st.iterations()) * Samples_Per_Run);
}
BENCHMARK(BM_Recorder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same blocks into one file kept open.
void BM_Plain_Write_Open_Once(benchmark::State& st)
{
    Temp_Folder dir;
    for (auto _ : st) {
        const int fd = ::open(dir.Path("p.osc").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        for (int b = 0; b < Samples_Per_Run / OSC_Block_Samples; ++b) {
            const std::vector<uint8_t> bytes = Block_Bytes(b * OSC_Block_Samples);
            if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) st.SkipWithError("write failed");
        }
        ::close(fd);
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * Samples_Per_Run);
}
BENCHMARK(BM_Plain_Write_Open_Once)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same blocks, the file opened and closed for each, as the recorder does, without the sync.
void BM_Plain_Write_Open_Per_Block(benchmark::State& st)
{
    Temp_Folder dir;
    for (auto _ : st) {
        std::filesystem::remove(dir.Path("q.osc"));
        for (int b = 0; b < Samples_Per_Run / OSC_Block_Samples; ++b) {
            const std::vector<uint8_t> bytes = Block_Bytes(b * OSC_Block_Samples);
            const int fd = ::open(dir.Path("q.osc").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
            if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) st.SkipWithError("write failed");
            ::close(fd);
        }
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * Samples_Per_Run);
}
BENCHMARK(BM_Plain_Write_Open_Per_Block)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Big_File {
    Temp_Folder dir;
    std::string path;
    Big_File()
    {
        path = dir.Path("big.osc");
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        for (int64_t b = 0; b < Big_File_Samples / OSC_Block_Samples; ++b) {
            const std::vector<uint8_t> bytes = Block_Bytes(int(b * OSC_Block_Samples % 100000));
            if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) break;
        }
        ::close(fd);
    }
};

Big_File& Big()
{
    static Big_File f;
    return f;
}

// Positions a fitter drags the track bar to, the same for both benches.
std::vector<int64_t> Positions()
{
    std::mt19937 gen(4121);
    std::uniform_int_distribution<int64_t> pick(0, Big_File_Samples - View_Points - 1);
    std::vector<int64_t> p(1024);
    for (int64_t& x : p) x = pick(gen);
    return p;
}

// One move with two files loaded: both read at their positions into the two sets.
void BM_Track_Bar_Move_Read(benchmark::State& st)
{
    Big_File& f = Big();
    const std::vector<int64_t> pos = Positions();
    size_t k = 0;
    int points = 0;
    for (auto _ : st) {
        const int64_t p = pos[k++ % pos.size()];
        const OSC_Replay_View v = Read_OSC_Replay({true, f.path, p}, {true, f.path, p / 2}, 1, View_Points - 1);
        const auto texts = OSC_Edit_Texts(*v.Shown);
        points = v.Points();
        benchmark::DoNotOptimize(texts);
    }
    if (points != View_Points) st.SkipWithError("a view of 1001 points was expected");
}
BENCHMARK(BM_Track_Bar_Move_Read)->Unit(benchmark::kMicrosecond);

// The same move on the page offscreen: the handler (both files read, the edits filled, sixteen
// traces stored) and the picture painted into a pixmap at once, all eight channels of both sets
// shown.
void BM_Track_Bar_Move_Page(benchmark::State& st)
{
    Big_File& f = Big();
    shell::reset_state();
    shell::Reset_Settings();
    Reset_OSC_Scope();
    configuration::state().Configuration.Lambda_Divisor = 5;
    Temp_Folder home;
    shell::state().Start_Folder = home.Root();
    shell::state().Settings_File_Name = "Drovan.ini";
    shell::Settings_Class& s = shell::Settings();
    s.OSC_Step_Grid = 7;  // 10 s a division: 1001 points
    s.OSC_View_RPM = s.OSC_View_Gas = s.OSC_View_Petrol = s.OSC_View_DegVap = s.OSC_View_DegGas = 1;
    s.OSC_View_PressDiff = s.OSC_View_PressColl = s.OSC_View_Liamb = 1;
    TabSheet_Oscilloscope page;
    page.resize(775, 465);
    page.Init_Oscilloscope();
    page.show();
    shell::File_Chooser_Handler() = [&f](const shell::File_Choice&) { return f.path; };
    page.Button_OSC_FromFile->click();
    page.Edit_OSC_FileName_2Click();
    page.Button_OSC_FromFile->click();
    page.CheckBox_OSC_File_Both->setChecked(true);
    const std::vector<int64_t> pos = Positions();
    size_t k = 0;
    const int paints_before = page.Image_OSC->Paints;
    for (auto _ : st) {
        const int64_t p = pos[k++ % pos.size()];
        page.TrackBar_OSC_1->setValue(int(p));
        benchmark::DoNotOptimize(page.Image_OSC->grab());
    }
    if (osc_scope().Point_Index != View_Points - 1) st.SkipWithError("a view of 1001 points was expected");
    if (page.Image_OSC->Paints - paints_before < int(st.iterations())) st.SkipWithError("not every move was painted");
    shell::File_Chooser_Handler() = nullptr;
}
BENCHMARK(BM_Track_Bar_Move_Page)->Unit(benchmark::kMicrosecond);

// The same 1001 records of each file read raw.
void BM_Raw_Read_1001_Records(benchmark::State& st)
{
    Big_File& f = Big();
    const std::vector<int64_t> pos = Positions();
    std::vector<uint8_t> buf(size_t(View_Points + 1) * OSC_Sample_Bytes);
    size_t k = 0;
    for (auto _ : st) {
        const int64_t p = pos[k++ % pos.size()];
        int64_t n = platform::Read_Records_At(f.path, p * OSC_Sample_Bytes, buf.data(), buf.size());
        n += platform::Read_Records_At(f.path, p / 2 * OSC_Sample_Bytes, buf.data(), size_t(View_Points) * OSC_Sample_Bytes);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Raw_Read_1001_Records)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
