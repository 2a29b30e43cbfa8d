// The sound keys of the settings file: read at their place in the loader, written before the font
// keys, keys of events without a file deleted, the lambda time kept to its editor's range, and the
// pressure thresholds that a first start leaves at 0.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/Sound_Events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

class Sound_Settings : public ::testing::Test {
protected:
    Temp_Folder dir;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::State& s = shell::state();
        s.Start_Folder = dir.Root();
        s.Exe_Base_Name = "Drovan";
        s.Settings_File_Name = "Drovan.ini";
        s.Language_Folder = dir.Path("Language");
        s.Skin_Folder = dir.Path("Skins");
    }
    void TearDown() override { program::Reset_Program_State(); }

    void Start(const std::string& settings_text)
    {
        dir.Write("Drovan.ini", settings_text);
        shell::Create_Settings();
    }
    static void Save_All()
    {
        shell::Begin_Settings_Save();
        shell::Save_Settings();
        shell::End_Settings_Save();
    }
    std::string Saved(const std::string& key) const
    {
        shell::Param_File_Class f;
        if (!f.Load(dir.Path("Drovan.ini")) || !f.Find(key))
            return "<missing>";
        return f.Param_Value;
    }
    // Keys of the saved file in their order.
    std::vector<std::string> Saved_Keys() const
    {
        std::vector<std::string> keys;
        std::string text = dir.Read("Drovan.ini");
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(at, end - at);
            keys.push_back(line.substr(0, line.find(' ')));
            at = end + 1;
        }
        return keys;
    }
    static Sound_Event_Entry& Event(int n) { return Sound_Event_Table()[size_t(n)]; }
};

TEST_F(Sound_Settings, Keys_Load_By_Their_Rules_And_Save_Back)
{
    Start("Sound_ON False {}\r\n"
          "Sound_0 /cars/Welcome.wav {}\r\n"
          "Sound_AP_0 3 {}\r\n"
          "Sound_3 (no sound) {}\r\n"
          "Sound_AP_3 17 {}\r\n"
          "Sound_5  {}\r\n"
          "Sound_8 C:\\Drovan\\Sound\\Low_DiffPress.wav {}\r\n"
          "Sound_AP_8 55 {}\r\n"
          "Sound_9 High.wav {}\r\n"
          "Sound_AP_9 2x0 {}\r\n"
          "Sound_14 Rich.wav {}\r\n"
          "Sound_AP_14 0 {}\r\n"
          "Sound_15 Lean.wav {}\r\n"
          "Sound_AP_15 101 {}\r\n"
          "Sound_10 Vap.wav {}\r\n"
          "Sound_AP_10 -50 {}\r\n");
    EXPECT_EQ(shell::Settings().Sound_ON, 0);
    EXPECT_EQ(Event(0).Path, "/cars/Welcome.wav");
    EXPECT_EQ(Event(0).Param, 3);
    // The no-sound choice, an empty value and a missing key all switch the event off.
    EXPECT_EQ(Event(3).Path, "");
    EXPECT_EQ(Event(3).Param, 17);
    EXPECT_EQ(Event(5).Path, "");
    EXPECT_EQ(Event(11).Path, "");
    // A Windows path keeps its text.
    EXPECT_EQ(Event(8).Path, "C:\\Drovan\\Sound\\Low_DiffPress.wav");
    EXPECT_EQ(Event(8).Param, 55);
    // Junk keeps the value before (0: no configuration yet); the lambda time stays in 1..100.
    EXPECT_EQ(Event(9).Param, 0);
    EXPECT_EQ(Event(14).Param, 10);
    EXPECT_EQ(Event(15).Param, 10);
    EXPECT_EQ(Event(10).Param, -50);

    Save_All();
    EXPECT_EQ(Saved("Sound_ON"), "False");
    EXPECT_EQ(Saved("Sound_0"), "/cars/Welcome.wav");
    EXPECT_EQ(Saved("Sound_AP_0"), "3");
    EXPECT_EQ(Saved("Sound_8"), "C:\\Drovan\\Sound\\Low_DiffPress.wav");
    EXPECT_EQ(Saved("Sound_AP_8"), "55");
    EXPECT_EQ(Saved("Sound_AP_14"), "10");
    for (const char* gone : {"Sound_3", "Sound_AP_3", "Sound_5", "Sound_AP_5", "Sound_11", "Sound_AP_11"})
        EXPECT_EQ(Saved(gone), "<missing>") << gone;

    // Read back, the table is the same.
    const auto table = Sound_Event_Table();
    program::Reset_Program_State();
    SetUp();
    shell::Create_Settings();
    for (int n = 0; n < Sound_Event_Count; ++n) {
        EXPECT_EQ(Event(n).Path, table[size_t(n)].Path) << n;
        if (!table[size_t(n)].Path.empty()) {
            EXPECT_EQ(Event(n).Param, table[size_t(n)].Param) << n;
        }
    }
    EXPECT_EQ(shell::Settings().Sound_ON, 0);
}

TEST_F(Sound_Settings, Without_A_File_The_Defaults_Stand_And_Are_Written)
{
    shell::Create_Settings();
    EXPECT_EQ(Event(13).Path, dir.Root() + "/Sound/Short_Petrol_Pulse.wav");
    EXPECT_EQ(Event(7).Path, "");
    EXPECT_EQ(shell::Settings().Sound_ON, 1);
    Save_All();
    EXPECT_EQ(Saved("Sound_ON"), "True");
    EXPECT_EQ(Saved("Sound_13"), dir.Root() + "/Sound/Short_Petrol_Pulse.wav");
    EXPECT_EQ(Saved("Sound_AP_10"), "400");
    EXPECT_EQ(Saved("Sound_7"), "<missing>");
    EXPECT_EQ(Saved("Sound_AP_7"), "<missing>");
    // The sound keys come after the last main key and before the font keys (keys are written in
    // capitals).
    const std::vector<std::string> keys = Saved_Keys();
    auto at = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    EXPECT_LT(at("CLB_DIAGRAM"), at("SOUND_ON"));
    EXPECT_LT(at("SOUND_ON"), at("SOUND_0"));
    EXPECT_LT(at("SOUND_AP_22"), at("TOOLS_BAR"));
}

} // namespace
