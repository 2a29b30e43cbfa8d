// The event sounds: thresholds with their re-arm margin, the queue's 10 s slots and the link's
// hold-back, the language sub-folder of the Sound folder, the lambda mixture tracker, defaults.
// The recording player stands in for the speakers; every timer's handler is called directly.
#include "configuration/Cfg_Test_Fixture.h"

#include "link/Live_Data.h"
#include "platform/Wave_Player.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Sound_Events.h"
#include "tools/Tools_Events.h"

#include <string>
#include <vector>

using namespace monitoring;

namespace {

class Sounds : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        platform::Set_Wave_Player(&Player);
        shell::state().Start_Folder = Folder.Root();
        for (int n = 0; n < Sound_Event_Count; ++n)
            Sound_Event_Table()[n].Path = Folder.Root() + "/Sound/Event_" + std::to_string(n) + ".wav";
        // A case that sets up again listens once.
        QObject::disconnect(&tools::tools_events(), nullptr, &Context, nullptr);
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Sound_Queue_Changed, &Context,
                         [this](const std::string& text) { Queue_Line = text; });
    }
    void TearDown() override
    {
        Reset_Sounds();
        platform::Set_Wave_Player(nullptr);
        Cfg_Test::TearDown();
    }
    static comm::Live_Values& Live() { return comm::live_decoder().Values; }
    static std::vector<int> Queue() { return {Sound_Queue().begin(), Sound_Queue().end()}; }
    std::string Event_File(int n) const { return Folder.Root() + "/Sound/Event_" + std::to_string(n) + ".wav"; }

    Temp_Folder Folder;
    platform::Recording_Wave_Player Player;
    std::string Queue_Line = "unset";
    QObject Context;  // the queue line's connection ends with the test
};

// One reply: the work state and the value the event looks at, then whether it was queued and
// whether it is latched afterwards.
struct Reply {
    uint8_t Work_State;
    int32_t Value;
    bool Queued;
    bool Latched;
};
struct Threshold_Case {
    const char* Name;
    int Event;
    int32_t Param;
    std::vector<Reply> Replies;
};

constexpr uint8_t Gas = comm::Work_Gas;
constexpr uint8_t Petrol = comm::Work_Petrol;

TEST_F(Sounds, Threshold_Events_Sound_Once_And_Rearm_Past_The_Margin)
{
    const std::vector<Threshold_Case> cases = {
        // 70 hundredths of a bar: sounds at 0.65, re-arms only above 0.805 (1.15 x 70), then 0.70 sounds.
        {"low pressure", 8, 70,
         {{Gas, 65, true, true}, {Gas, 65, false, true}, {Gas, 70, false, true}, {Gas, 80, false, true},
          {Gas, 81, false, false}, {Gas, 70, true, true}}},
        // 200: sounds at 2.01, re-arms below 1.739 (200 / 1.15 = 173.9: 173 is below, 174 is not).
        {"high pressure", 9, 200,
         {{Gas, 200, false, false}, {Gas, 201, true, true}, {Gas, 174, false, true},
          {Gas, 173, false, false}, {Gas, 201, true, true}}},
        // On petrol neither sounds nor re-arms.
        {"low pressure on petrol", 8, 70,
         {{Petrol, 65, false, false}, {Gas, 65, true, true}, {Petrol, 90, false, true},
          {Gas, 90, false, false}}},
        {"high pressure on petrol", 9, 200,
         {{Petrol, 250, false, false}, {Gas, 250, true, true}, {Petrol, 100, false, true},
          {Gas, 100, false, false}}},
        // Tenths of a degree, in any work state: 40.0 re-arms above 46.0, 10.0 above 11.5 (the
        // margin itself is left out: 1.15 has no exact binary value).
        {"vaporizer cold", 10, 400,
         {{Petrol, 399, true, true}, {Petrol, 459, false, true}, {Petrol, 461, false, false},
          {Petrol, 400, false, false}, {Petrol, 300, true, true}}},
        {"gas cold", 11, 100,
         {{Gas, 99, true, true}, {Gas, 114, false, true}, {Gas, 116, false, false}, {Gas, 99, true, true}}},
    };
    for (const Threshold_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset_Sounds();
        Sound_Event_Table()[c.Event].Path = Event_File(c.Event);
        Sound_Event_Table()[c.Event].Param = c.Param;
        for (size_t i = 0; i < c.Replies.size(); ++i) {
            SCOPED_TRACE("reply " + std::to_string(i));
            const Reply& r = c.Replies[i];
            comm::state().Work_State = r.Work_State;
            Live().Live_Press_Diff = r.Value;
            Live().Live_Temp_Vap = r.Value;
            Live().Live_Temp_Gas = r.Value;
            Sound_Event(c.Event);
            EXPECT_EQ(Queue(), r.Queued ? std::vector<int>{c.Event} : std::vector<int>{});
            EXPECT_EQ(Sound_Event_Table()[c.Event].Latch, r.Latched ? 1 : 0);
            Sound_Queue().clear();
        }
    }
}

TEST_F(Sounds, Events_Without_Latch_Queue_Once_While_Waiting_And_Again_After_Playing)
{
    comm::state().Link_Up_Flag = 1;
    for (int i = 0; i < 3; ++i)
        Sound_Event(16);
    EXPECT_EQ(Queue(), std::vector<int>{16});
    EXPECT_EQ(Player.Played, std::vector<std::string>{Event_File(16)});
    EXPECT_TRUE(Timer_Sound_Running());
    Timer_Sound_Handler();
    EXPECT_EQ(Queue(), std::vector<int>{});
    EXPECT_FALSE(Timer_Sound_Running());
    EXPECT_EQ(Queue_Line, "");
    Sound_Event(16);
    EXPECT_EQ(Player.Played, (std::vector<std::string>{Event_File(16), Event_File(16)}));

    // 12 sounds, is re-armed by the next call, sounds at the one after; an event without a file
    // and the welcome never queue.
    Reset_Sounds();
    Sound_Event_Table()[12].Path = Event_File(12);
    std::vector<int> queued;
    for (int i = 0; i < 4; ++i) {
        Sound_Event(12);
        queued.push_back(int(Sound_Queue().size()));
        Sound_Queue().clear();
    }
    EXPECT_EQ(queued, (std::vector<int>{1, 0, 1, 0}));
    Sound_Event(0);
    Sound_Event(17);
    EXPECT_EQ(Queue(), std::vector<int>{});
}

TEST_F(Sounds, Queue_Waits_For_The_Link_And_Gives_Each_Sound_Its_Slot)
{
    comm::state().Link_Up_Flag = 0;
    Sound_Event(16);
    Sound_Event(20);
    EXPECT_EQ(Queue_Line, " 16 20");
    EXPECT_TRUE(Player.Played.empty());

    // The link comes up: the first 10 s hold everything back.
    comm::state().Link_Up_Flag = 1;
    Hold_Sound_Access(true);
    Sound_Event(6);
    EXPECT_EQ(Queue_Line, " 16 20 6");
    EXPECT_TRUE(Player.Played.empty());

    Hold_Sound_Access(false);
    Sound_Access_Ends();
    EXPECT_EQ(Player.Played, std::vector<std::string>{Event_File(16)});
    EXPECT_TRUE(Timer_Sound_Running());
    // A sound raised during a slot waits for its own.
    Sound_Event(21);
    EXPECT_EQ(Player.Played.size(), 1u);
    const std::vector<std::string> order = {Event_File(16), Event_File(20), Event_File(6), Event_File(21)};
    const std::vector<std::string> lines = {" 20 6 21", " 6 21", " 21", ""};
    for (size_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        Timer_Sound_Handler();
        EXPECT_EQ(Queue_Line, lines[i - 1]);
        EXPECT_EQ(Player.Played, std::vector<std::string>(order.begin(), order.begin() + std::min<size_t>(i + 1, 4)));
    }
    EXPECT_FALSE(Timer_Sound_Running());

    // With Sound_ON off the end of the hold-back starts nothing.
    shell::Settings().Sound_ON = 0;
    comm::state().Link_Up_Flag = 0;
    Queue_Sound(5);
    Sound_Access_Ends();
    EXPECT_FALSE(Timer_Sound_Running());
    EXPECT_EQ(Player.Played.size(), 4u);
}

TEST_F(Sounds, Files_Play_From_The_Language_Sub_Folder_Of_The_Sound_Folder)
{
    const std::string root = Folder.Root();
    Folder.Write("Sound/Low_TempGas.wav", "RIFF");
    Folder.Write("Sound/Russian/Low_TempGas.wav", "RIFF");
    Folder.Write("Sound/deutsch/low_tempgas.wav", "RIFF");
    struct Case {
        const char* Language;
        std::string Path;
        std::string Played;
    };
    const std::vector<Case> cases = {
        {"English", root + "/Sound/Low_TempGas.wav", root + "/Sound/Low_TempGas.wav"},
        {"Russian", root + "/Sound/Low_TempGas.wav", root + "/Sound/Russian/Low_TempGas.wav"},
        // The folder compared after normalising.
        {"Russian", root + "/Sound/../Sound/./Low_TempGas.wav", root + "/Sound/Russian/Low_TempGas.wav"},
        // No sub-folder for the language: the file itself.
        {"Polish", root + "/Sound/Low_TempGas.wav", root + "/Sound/Low_TempGas.wav"},
        // Outside the Sound folder: unchanged, even a missing file.
        {"Russian", root + "/Other/Low_TempGas.wav", root + "/Other/Low_TempGas.wav"},
        // Folder and file names from Windows found without regard to case.
        {"Deutsch", root + "/Sound/Low_TempGas.wav", root + "/Sound/deutsch/low_tempgas.wav"},
        // A path stored on Windows names the file of that name in the Sound folder.
        {"English", "C:\\Drovan\\Sound\\Low_TempGas.wav", root + "/Sound/Low_TempGas.wav"},
        {"Russian", "D:\\Cars\\Low_TempGas.wav", root + "/Sound/Russian/Low_TempGas.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language + std::string(" ") + c.Path);
        shell::Settings().Language = c.Language;
        Sound_Event_Table()[11].Path = c.Path;
        Player.Played.clear();
        Play_Sound_File(11);
        EXPECT_EQ(Player.Played, std::vector<std::string>{c.Played});
        EXPECT_EQ(Sound_Event_Table()[11].Path, c.Path);
    }
    // An event without a file plays nothing.
    Sound_Event_Table()[11].Path.clear();
    Player.Played.clear();
    Play_Sound_File(11);
    EXPECT_TRUE(Player.Played.empty());
}

TEST_F(Sounds, Lambda_Tracker_Limits_By_Type_And_One_Sound_Per_State)
{
    struct Case {
        const char* Type;
        int32_t Limit;
    };
    const Case cases[] = {{"0 - 1 V", 40}, {"0 - 5 V +", 250}, {"0,8 - 1,6 V", 120}, {"unknown", 120}};
    Cfg().Liambda_Sensor = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        Reset_Sounds();
        Sound_Event_Table()[14] = {Event_File(14), 7, 0};
        Sound_Event_Table()[15] = {Event_File(15), 7, 0};
        Cfg().Liambda_Type = c.Type;
        Live().Live_Lambda = c.Limit;
        Track_Lambda_Mixture();
        EXPECT_FALSE(Lambda_Rich_Flag());
        EXPECT_FALSE(Timer_Sound_Lambda_Running());
        Live().Live_Lambda = c.Limit + 1;
        Track_Lambda_Mixture();
        EXPECT_TRUE(Lambda_Rich_Flag());
        EXPECT_TRUE(Timer_Sound_Lambda_Running());
        EXPECT_EQ(Timer_Sound_Lambda_Interval(), 7000);
        Live().Live_Lambda = c.Limit;
        Track_Lambda_Mixture();
        EXPECT_TRUE(Lambda_Rich_Flag());
        Live().Live_Lambda = c.Limit - 1;
        Track_Lambda_Mixture();
        EXPECT_FALSE(Lambda_Rich_Flag());
    }

    // Rich for the time: one rich sound however often the timer fires; lean then sounds once.
    Reset_Sounds();
    Sound_Event_Table()[14] = {Event_File(14), 10, 0};
    Sound_Event_Table()[15] = {Event_File(15), 10, 0};
    Cfg().Liambda_Type = "0 - 1 V";
    Live().Live_Lambda = 80;
    Track_Lambda_Mixture();
    std::vector<int> raised;
    auto fire = [&] {
        Timer_Sound_Lambda_Handler();
        for (uint8_t n : Sound_Queue())
            raised.push_back(n);
        Sound_Queue().clear();
    };
    fire();
    fire();
    Live().Live_Lambda = 10;
    Track_Lambda_Mixture();
    fire();
    fire();
    EXPECT_EQ(raised, (std::vector<int>{14, 15}));

    // Sound_ON off or no lambda sensor: the timer raises nothing.
    Live().Live_Lambda = 80;
    Track_Lambda_Mixture();
    shell::Settings().Sound_ON = 0;
    fire();
    shell::Settings().Sound_ON = 1;
    Cfg().Liambda_Sensor = 0;
    fire();
    EXPECT_EQ(raised, (std::vector<int>{14, 15}));
}

TEST_F(Sounds, Live_Checks_Raise_Pressure_And_Temperature_Events_In_Order_While_Sound_On)
{
    auto& t = Sound_Event_Table();
    t[8].Param = 70;
    t[9].Param = 200;
    t[10].Param = 400;
    t[11].Param = 100;
    comm::state().Work_State = Gas;
    Live().Live_Press_Diff = 50;
    Live().Live_Temp_Vap = 300;
    Live().Live_Temp_Gas = 50;
    comm::state().Link_Up_Flag = true;
    shell::Settings().Sound_ON = 0;
    Live_Sound_Checks();
    EXPECT_EQ(Queue(), std::vector<int>{});
    shell::Settings().Sound_ON = 1;
    Live_Sound_Checks();
    EXPECT_EQ(Queue(), (std::vector<int>{8, 10, 11}));
}

TEST_F(Sounds, Live_Checks_Raise_Nothing_From_A_Frame_No_Controller_Sent)
{
    auto& t = Sound_Event_Table();
    t[10].Param = 400;
    t[11].Param = 100;
    shell::Settings().Sound_ON = 1;
    // The start-up pass: no link, no simulator, all-zero temperatures.
    comm::state().Link_Up_Flag = false;
    comm::live_pass_settings().Sim_Checked = false;
    Live().Live_Temp_Vap = 0;
    Live().Live_Temp_Gas = 0;
    Live_Sound_Checks();
    EXPECT_EQ(Queue(), std::vector<int>{});
    EXPECT_EQ(t[10].Latch, 0);
    // The simulator's frames stand for an engine and do raise them.
    comm::live_pass_settings().Sim_Checked = true;
    Live_Sound_Checks();
    comm::live_pass_settings().Sim_Checked = false;
    EXPECT_EQ(Queue(), (std::vector<int>{10, 11}));
}

TEST_F(Sounds, Defaults_And_Pressure_Thresholds_Left_At_Zero)
{
    configuration::state().Configuration_Exists = 0;
    shell::Settings().Sound_ON = 0;
    Sound_Event_Table()[3].Latch = 1;
    Sound_Defaults();
    const auto& t = Sound_Event_Table();
    EXPECT_EQ(t[0].Path, Folder.Root() + "/Sound/Welcome.wav");
    EXPECT_EQ(t[11].Path, Folder.Root() + "/Sound/Low_TempGas.wav");
    EXPECT_EQ(t[22].Path, Folder.Root() + "/Sound/Blow_Off_Gas.wav");
    EXPECT_EQ(t[7].Path, "");
    EXPECT_EQ(t[3].Latch, 0);
    EXPECT_EQ(shell::Settings().Sound_ON, 1);
    // Before the configuration exists the pressure thresholds are left alone.
    EXPECT_EQ(t[8].Param, 0);
    EXPECT_EQ(t[9].Param, 0);
    EXPECT_EQ((std::vector<int32_t>{t[10].Param, t[11].Param, t[14].Param, t[15].Param}),
              (std::vector<int32_t>{400, 100, 10, 10}));

    struct Case {
        bool Exists;
        uint8_t LPG;
        int32_t Low_Before, High_Before, Low_After, High_After;
    };
    const Case cases[] = {
        {false, 1, 0, 0, 0, 0},     {true, 1, 0, 0, 70, 200},   {true, 0, 0, 0, 100, 300},
        {true, 1, 55, 0, 55, 200},  {true, 0, 0, 250, 100, 250}, {true, 1, 80, 180, 80, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Low_Before) + "/" + std::to_string(c.High_Before));
        configuration::state().Configuration_Exists = c.Exists;
        Cfg().LPG_on = c.LPG;
        Sound_Event_Param(8) = c.Low_Before;
        Sound_Event_Param(9) = c.High_Before;
        Fill_Zero_Pressure_Thresholds();
        EXPECT_EQ(Sound_Event_Param(8), c.Low_After);
        EXPECT_EQ(Sound_Event_Param(9), c.High_After);
    }
    // The Default button with the configuration there sets them by the gas kind.
    Cfg().LPG_on = 0;
    Sound_Defaults();
    EXPECT_EQ(Sound_Event_Param(8), 100);
    EXPECT_EQ(Sound_Event_Param(9), 300);
}

TEST_F(Sounds, Welcome_Plays_At_Once_Without_The_Link)
{
    comm::state().Link_Up_Flag = 0;
    Play_Welcome_Sound();
    EXPECT_EQ(Player.Played, std::vector<std::string>{Event_File(0)});
    EXPECT_EQ(Sound_Event_Table()[0].Latch, 1);
    EXPECT_EQ(Queue(), std::vector<int>{});
    Player.Played.clear();
    Sound_Event_Table()[0] = {};
    Play_Welcome_Sound();
    EXPECT_TRUE(Player.Played.empty());
}

} // namespace
