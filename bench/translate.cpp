// Text look-up speed: a caption refresh asks for every key once; single texts read the language
// file each time. The linear scan beside the indexed look-up is the baseline.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "support/Temp_Folder.h"
#include "texts/Text_Table.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Gathers the keys of both tables in table order, the first table first; a key found twice would
// stay twice.
std::vector<std::string> All_Keys()
{
    std::vector<std::string> keys;
    for (texts::Text_Table table : {texts::English_Text, texts::English_Text_2})
        for (const auto& pair : table)
            keys.emplace_back(pair.Key);
    return keys;
}

// A language file holding every key, as a complete translation would.
struct Language_Fixture {
    Temp_Folder folder;
    Language_Fixture()
    {
        std::string bytes = "Demo language\r\n";
        for (const std::string& key : All_Keys())
            bytes += key + "\t\xc2\xe5\xf0\xf1\xe8\xff " + key + "\r\n";
        // The file's base name and the Language setting below are both Demo; change them together.
        folder.Write("Language/Demo.lng", bytes);
        shell::state().Language_Folder = folder.Path("Language");
        shell::Settings().Language = "Demo";
        shell::translation_state().Language_Charset = 204;
    }
    ~Language_Fixture()
    {
        // This body runs before the folder member is destroyed, so the settings stop pointing at
        // the folder before it goes.
        shell::Settings().Language = "English";
        shell::state().Language_Folder.clear();
    }
};

void BM_English_All_Keys_Indexed(benchmark::State& state)
{
    shell::Settings().Language = "English";
    const std::vector<std::string> keys = All_Keys();
    for (auto _ : state)
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(shell::English_Text(key));
    // Counting one item per key gives a rate per look-up, comparable with the linear scan.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_English_All_Keys_Indexed);

void BM_English_All_Keys_Linear_Baseline(benchmark::State& state)
{
    // The keys are copied before the loop, so gathering them is not timed.
    const std::vector<std::string> keys = All_Keys();
    for (auto _ : state)
        for (const std::string& key : keys) {
            std::string text;
            for (texts::Text_Table table : {texts::English_Text, texts::English_Text_2})
                for (const auto& pair : table)
                    if (pair.Key == key) {
                        text = pair.Text;
                        // Leaves both loops at the first match. With 1000 distinct keys a round
                        // makes 1 + 2 + ... + 1000 = 500500 comparisons, which is the cost the
                        // index is measured against.
                        goto found;
                    }
        found:
            benchmark::DoNotOptimize(text);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_English_All_Keys_Linear_Baseline);

void BM_Caption_Refresh_With_Language_File(benchmark::State& state)
{
    Language_Fixture fixture;
    const std::vector<std::string> keys = All_Keys();
    for (auto _ : state) {
        // One load serves all the keys of a round, and its cost, like that of the release, is in
        // the timing and spread over the items.
        shell::Load_Language_File();
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(shell::Decode_Text(shell::Translate(key)));
        shell::Release_Language_File();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_Caption_Refresh_With_Language_File)->Unit(benchmark::kMillisecond);

void BM_Translate_Once(benchmark::State& state)
{
    Language_Fixture fixture;
    // No load or release surrounds this call, unlike the refresh above, so the figure is for a
    // text fetched alone.
    for (auto _ : state)
        benchmark::DoNotOptimize(shell::Translate_Once("Error_Save_Data"));
}
BENCHMARK(BM_Translate_Once)->Unit(benchmark::kMicrosecond);

} // namespace

// The program's state for the whole run.
const program::Program The_Program;

// The_Program has static storage, so it is destroyed only after main returns, when the benchmarks
// and their fixtures are done.
BENCHMARK_MAIN();
