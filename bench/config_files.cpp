// Car files: one full file loaded and saved, and every file of a folder of 10 000 (five times in
// one process) and of 50 000 loaded, each beside a baseline that only moves the same bytes (read,
// or read and atomic write).
#include "program/Program.h"
#include "model/Car_Config_File.h"
#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/DTB_Clients.h"
#include "windows/configuration/TForm_DTB.h"
#include "program/Wiring.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "link/Link_State.h"
#include "platform/File_System.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Temp_Folder.h"
#include "Bench_Common.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

using namespace configuration;

// A car file as a workshop has it: every configuration key, the car record, the calibration
// map with both pressure layers and the injector factors.
std::string Full_Car_File(int car)
{
    std::string text;
    for (const Param_Desc& row : Parameter_Table()) {
        std::string key = Param_Cfg_Key(row);
        if (key.empty())
            continue;
        std::string value = row.field.is_flag() ? "True" : row.field.is_text() ? "Text " + std::to_string(car)
                                                                                 : std::to_string(row.def + car % 7);
        if (row.rule == Key_Rule::List_Name || row.rule == Key_Rule::Level_Name)
            value = row.def_text;
        // Values a workshop's files hold: within the editors' limits, so no load refuses one.
        if (row.has_limits && !row.field.is_text())
            value = std::to_string(std::clamp(row.def + car % 7, row.min, row.max));
        text += shell::Pad_Key(key) + value + " {Remark of " + key + "}\r\n";
    }
    for (int i = 1; i <= 36; ++i) {
        text += shell::Pad_Key("Petrol_Point_" + std::to_string(i)) + std::to_string(i * 500) + " {}\r\n";
        text += shell::Pad_Key("Gas_Point_" + std::to_string(i)) + std::to_string(i * 420) + " {}\r\n";
        text += shell::Pad_Key("MAP_Gas_" + std::to_string(i)) + std::to_string(i * 3) + " {}\r\n";
        text += shell::Pad_Key("MAP_Petrol_" + std::to_string(i)) + std::to_string(i * 4) + " {}\r\n";
    }
    for (int i = 1; i <= 8; ++i)
        text += shell::Pad_Key("ACB_Inject_Factor" + std::to_string(i)) + "1.00 {}\r\n";
    return text;
}

struct Fixture {
    Temp_Folder dir;
    Fixture()
    {
        // The model's page and link work runs through the hooks, as in the program.
        program::Wire_Program();
        shell::reset_state();
        shell::Reset_Settings();
        comm::reset_state();
        reset_state();
        shell::state().Start_Folder = dir.Root();
        shell::Settings().CFG_File_Path = dir.Path("Config");
        std::filesystem::create_directories(dir.Path("Config"));
        // The settings file beside it, as the program keeps it.
        shell::state().Settings_File_Name = "Drovan.ini";
        const std::string ini = shell::Settings_File_Path();
        shell::Param_Open(ini);
        shell::Save_Settings();
        shell::Param_Save(ini);
        Init_Configuration();
        state().Car_File_Named_Flag = 1;
    }
};

void BM_Car_File_Load_Save(benchmark::State& st)
{
    Fixture f;
    const std::string path = f.dir.Write("Config/AB123.cfg", Full_Car_File(1));
    shell::Settings().CFG_File_Name = "AB123.cfg";
    state().CFG_Load_Path = path;
    for (auto _ : st) {
        if (!Load_Car_Config_File() || !Save_Car_Config_File())
            st.SkipWithError("load or save failed");
    }
    st.counters["bytes"] = static_cast<double>(Full_Car_File(1).size());
}
BENCHMARK(BM_Car_File_Load_Save)->Unit(benchmark::kMicrosecond);

void BM_Baseline_Read_Write(benchmark::State& st)
{
    Temp_Folder dir;
    const std::string path = dir.Write("AB123.cfg", Full_Car_File(1));
    std::string bytes;
    for (auto _ : st) {
        if (!platform::Read_File(path, bytes) || !platform::Atomic_Write_File(path, bytes))
            st.SkipWithError("io failed");
    }
}
BENCHMARK(BM_Baseline_Read_Write)->Unit(benchmark::kMicrosecond);

constexpr int Folder_Files = 10000;
constexpr int Large_Folder_Files = 50000;

// A folder of car files beside the fixture's configuration folder ("Config" holds the 10 000 the
// searches and the clients list walk).
void Fill_Folder(const Fixture& f, const std::string& folder, int files)
{
    for (int i = 0; i < files; ++i)
        f.dir.Write(folder + "/C" + std::to_string(i) + ".cfg", Full_Car_File(i));
}

Fixture& Folder()
{
    static std::unique_ptr<Fixture> f;
    if (!f) {
        f = std::make_unique<Fixture>();
        Fill_Folder(*f, "Config", Folder_Files);
    }
    return *f;
}

// Made only when a bench asks for it: 50 000 files of 14 KB.
const std::string& Large_Folder()
{
    static std::string path;
    if (path.empty()) {
        Fixture& f = Folder();
        Fill_Folder(f, "Large", Large_Folder_Files);
        path = f.dir.Path("Large");
    }
    return path;
}

// Wall and CPU seconds of one pass.
struct Pass_Time {
    double Wall = 0;
    double Cpu = 0;
};

template <class F> Pass_Time Time_Pass(F pass)
{
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = bench::Thread_Cpu();
    pass();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), bench::Thread_Cpu() - cpu};
}

// Every file of the folder loaded as the program loads a car file; the count of those loaded.
int Load_Every_File(const std::string& folder)
{
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        state().CFG_Load_Path = entry.path().string();
        loaded += Load_Car_Config_File();
    }
    return loaded;
}

// The same files' bytes read, in the same order: the floor of a full load.
size_t Read_Every_File(const std::string& folder)
{
    std::string bytes;
    size_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        platform::Read_File(entry.path().string(), bytes);
        total += bytes.size();
    }
    return total;
}

// One repetition: the bytes read, then the full load of the same files, each timed; the load's
// wall time is the benchmark's time, the ratios to the reading beside it are its counters.
Pass_Time Load_Beside_Read(benchmark::State& st, const std::string& folder, int files)
{
    Pass_Time read, load;
    for (auto _ : st) {
        read = Time_Pass([&] { benchmark::DoNotOptimize(Read_Every_File(folder)); });
        int loaded = 0;
        load = Time_Pass([&] { loaded = Load_Every_File(folder); });
        st.SetIterationTime(load.Wall);
        if (loaded != files)
            st.SkipWithError("not every file loaded");
    }
    st.counters["read_ms"] = read.Wall * 1e3;
    st.counters["x_read"] = load.Wall / read.Wall;
    st.counters["cpu_x_read"] = load.Cpu / std::max(read.Cpu, 1e-9);
    return load;
}

// The last full load of the 10 000 files, for the larger folder's growth.
Pass_Time Last_Load_10000;

// Loaded again and again in one process: every repetition is reported and should cost the same.
void BM_Load_Folder_10000(benchmark::State& st)
{
    Fixture& f = Folder();
    Last_Load_10000 = Load_Beside_Read(st, f.dir.Path("Config"), Folder_Files);
}
BENCHMARK(BM_Load_Folder_10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();

// Five times the files: the time should grow five times, not more.
void BM_Load_Folder_50000(benchmark::State& st)
{
    const std::string& folder = Large_Folder();
    const Pass_Time load = Load_Beside_Read(st, folder, Large_Folder_Files);
    if (Last_Load_10000.Wall > 0) {
        st.counters["x_10000"] = load.Wall / Last_Load_10000.Wall;
        st.counters["cpu_x_10000"] = load.Cpu / std::max(Last_Load_10000.Cpu, 1e-9);
    }
}
BENCHMARK(BM_Load_Folder_50000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_Baseline_Read_Folder_10000(benchmark::State& st)
{
    Fixture& f = Folder();
    for (auto _ : st)
        benchmark::DoNotOptimize(Read_Every_File(f.dir.Path("Config")));
}
BENCHMARK(BM_Baseline_Read_Folder_10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The client search walks the same folder per keystroke, reading only the keys it compares.
void BM_Search_No_Match_10000(benchmark::State& st)
{
    Folder();
    Button_CFG_User_FindClick(true);
    Edit_CFG_User_FindChange("no such car");
    for (auto _ : st) {
        if (Find_First_Car_File())
            st.SkipWithError("a text that no file holds matched");
    }
    Button_CFG_User_FindClick(false);
}

void BM_Search_Match_In_Last_File_10000(benchmark::State& st)
{
    Folder();
    Button_CFG_User_FindClick(true);
    Edit_CFG_User_FindChange("text 9999");
    for (auto _ : st) {
        if (!Find_First_Car_File() || shell::Settings().CFG_File_Name != "C9999.cfg")
            st.SkipWithError("the last file was not found");
    }
    Button_CFG_User_FindClick(false);
}

// "Text 1" starts the texts of 1111 cars; each Again goes on to the next of them.
void BM_Search_Again_100_Matches(benchmark::State& st)
{
    Folder();
    Button_CFG_User_FindClick(true);
    Edit_CFG_User_FindChange("TEXT 1");
    for (auto _ : st) {
        for (int i = 0; i < 100; ++i)
            Button_CFG_User_Find_AgainClick();
    }
    Button_CFG_User_FindClick(false);
}

// The clients window's list as its activation builds it: the columns' keys of every file.
void BM_Clients_List_10000(benchmark::State& st)
{
    Fixture& f = Folder();
    for (auto _ : st) {
        DTB_Read_Rows(f.dir.Path("Config"));
        if (dtb_state().Rows.size() != Folder_Files)
            st.SkipWithError("not every file listed");
    }
}

// The whole activation: the list read and its 10 000 rows put into the window's report view.
void BM_Clients_Window_Activation_10000(benchmark::State& st)
{
    Folder();
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
    TForm_DTB window;
    for (auto _ : st) {
        window.FormActivate();
        if (window.ListView_DTB->topLevelItemCount() != Folder_Files)
            st.SkipWithError("not every file listed");
    }
}

BENCHMARK(BM_Search_No_Match_10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Search_Match_In_Last_File_10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Search_Again_100_Matches)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Clients_List_10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Clients_Window_Activation_10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The program's state for the whole run.
const program::Program The_Program;

BENCHMARK_MAIN();
