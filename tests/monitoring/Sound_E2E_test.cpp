// Event sounds end to end: the program wired as it starts and linked to the fake controller over
// a pseudo-terminal; the engine on gas lets the differential pressure sink below its threshold,
// rise above the re-arm level and sink again, and keeps the lambda rich, then lean. A recording
// player takes the place of the speakers; the 10 s timers' handlers are called, not waited for.
#include "support/Live_Program_Rig.h"

#include "core/Shell_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "platform/Wave_Player.h"
#include "program/TForm_OstrelGAS.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Sound_Events.h"
#include "support/Live_Participant_Seam.h"
#include "support/Program_Windows.h"
#include "tools/monitoring/Live_Pass.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <optional>

using namespace test_support;

namespace {

// Differential pressures over a collector code of 269 (117.92 hundredths, read as 118): the
// vaporizer code v reads as v x 100 / 228.1266 rounded.
//   417: 182.79 -> 183, less 118 = 65     447: 195.94 -> 196, 78
//   429: 188.05 -> 188, 70                475: 208.22 -> 208, 90
//   538: 235.83 -> 236, 118: calm, between the two thresholds 70 and 200.
constexpr uint16_t Coll_Code = 269;
struct Diff_Code {
    uint16_t vap;
    int hundredths;
};
constexpr Diff_Code Calm{538, 118}, Low_65{417, 65}, Between_78{447, 78}, At_70{429, 70}, Above_90{475, 90};
// Lambda codes: 10 reads 4 hundredths of a volt, 1023 reads 500; whatever the sensor type, the
// rich limit (40, 120 or 250) lies between them.
constexpr uint16_t Lean_Code = 10, Rich_Code = 1023;
constexpr int Lambda_Seconds = 25;

Engine_State Gas_Engine(Diff_Code diff, uint16_t lambda)
{
    Engine_State s = Idle_Engine(1500, 4);
    s.Work = Work_Gas;
    s.Injectors_On = 0x0F;
    s.Petrol.fill(3000);  // no short pulse
    s.Gas.fill(3500);
    s.Temp_Vap = 1000;    // 60.0, above the vaporizer threshold of 40.0
    s.Temp_Gas = 800;     // 40.0, above the gas threshold of 10.0
    s.Press_Vap = diff.vap;
    s.Press_Coll = Coll_Code;
    s.Lambda = lambda;
    return s;
}

class Sound_E2E : public Live_Program_Rig {
protected:
    platform::Recording_Wave_Player player;
    // The differential pressure of every live pass's sound step, and at which of those passes an
    // event was raised (queued or played).
    std::vector<int> diffs;
    std::vector<size_t> raised_at;
    // The queue and the played sounds before the pages' sound step, then what it added.
    size_t queued = 0, played = 0;
    std::optional<test_support::Live_Participant_Seam> before, after;

    void TearDown() override
    {
        platform::Set_Wave_Player(nullptr);
        Live_Program_Rig::TearDown();
    }

    // Watches the sound step of the program's live pass without changing it.
    void Watch_Sound_Step()
    {
        before.emplace(monitoring::Live_Pass_Turn - 1, [this](comm::Live_Step step) {
            if (step != comm::Live_Step::Sounds)
                return;
            queued = monitoring::Sound_Queue().size();
            played = player.Played.size();
        });
        after.emplace(monitoring::Live_Pass_Turn + 1, [this](comm::Live_Step step) {
            if (step != comm::Live_Step::Sounds)
                return;
            diffs.push_back(comm::live_decoder().Values.Live_Press_Diff);
            if (monitoring::Sound_Queue().size() > queued || player.Played.size() > played)
                raised_at.push_back(diffs.size() - 1);
        });
    }
    // The runs of equal pressures seen, in order.
    std::vector<int> Runs() const
    {
        std::vector<int> r;
        for (int d : diffs)
            if (r.empty() || r.back() != d)
                r.push_back(d);
        return r;
    }
    // Index of the first pass of the k-th run (0-based) of equal pressures.
    size_t Run_Start(size_t k) const
    {
        size_t run = 0;
        for (size_t i = 1; i < diffs.size(); ++i)
            if (diffs[i] != diffs[i - 1] && ++run == k)
                return i;
        return k == 0 ? 0 : diffs.size();
    }
};

TEST_F(Sound_E2E, Pressure_And_Lambda_Sound_8_8_14_15_Each_In_Its_Slot)
{
    ASSERT_NO_FATAL_FAILURE(Start(Gas_Engine(Calm, Lean_Code)));
    // Wave files from a Windows installation: their names' letter case is not the table's.
    const std::string sound = shell::state().Start_Folder + "/Sound/";
    dir.Write("Sound/low_diffpress.WAV", "RIFF");
    dir.Write("Sound/Rich_Mixture.wav", "RIFF");
    dir.Write("Sound/LEAN_MIXTURE.wav", "RIFF");

    shell::TForm_OstrelGAS* main = test_support::Main_Window();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->Timer_Sound_Access.isActive()) << "the link's hold-back runs";
    EXPECT_EQ(main->Timer_Sound_Access.interval(), 10000);
    // The 10 s of the hold-back pass when the test says so.
    main->Timer_Sound_Access.start(3600 * 1000);

    // From here a fresh table: the defaults, threshold 70 for event 8 and 25 s of lasting mixture.
    // (The lambda timer of the start-up stops with the reset and runs again at the first change.)
    platform::Set_Wave_Player(&player);
    monitoring::Reset_Sounds();
    monitoring::Sound_Defaults();
    auto& table = monitoring::Sound_Event_Table();
    table[8].Param = 70;
    table[9].Param = 200;
    table[14].Param = table[15].Param = Lambda_Seconds;
    ASSERT_EQ(shell::Settings().Sound_ON, 1);
    configuration::state().Configuration.Liambda_Sensor = 1;
    Watch_Sound_Step();
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(comm::live_decoder().Values.Live_Press_Diff, Calm.hundredths);
    EXPECT_EQ(comm::live_decoder().Values.Live_Lambda, 4);
    EXPECT_EQ(comm::state().Work_State, comm::Work_Gas);
    EXPECT_TRUE(player.Played.empty());

    // 0.65 bar: event 8 is queued, and waits while the hold-back runs.
    Play(Gas_Engine(Low_65, Lean_Code));
    ASSERT_TRUE(Wait_Until([] { return monitoring::Sound_Queue_Text() == " 8"; }, 5000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_TRUE(player.Played.empty());
    EXPECT_EQ(monitoring::Sound_Queue_Text(), " 8") << "latched: raised once however long it stays low";
    main->Timer_Sound_AccessTimer();
    EXPECT_FALSE(main->Timer_Sound_Access.isActive());
    ASSERT_EQ(player.Played, std::vector<std::string>{sound + "low_diffpress.WAV"});
    EXPECT_TRUE(monitoring::Timer_Sound_Running());
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(player.Played.size(), 1u);
    // Its slot ends: the queue is empty and nothing else plays.
    monitoring::Timer_Sound_Handler();
    EXPECT_EQ(monitoring::Sound_Queue_Text(), "");
    EXPECT_FALSE(monitoring::Timer_Sound_Running());
    EXPECT_EQ(player.Played.size(), 1u);

    // 0.78 is not above 0.805, so 0.70 after it stays silent; 0.90 re-arms and 0.70 sounds again.
    // The lambda turns rich with that last 0.70.
    const size_t passes_before = diffs.size();
    Play({{Gas_Engine(Between_78, Lean_Code), 3},
          {Gas_Engine(At_70, Lean_Code), 3},
          {Gas_Engine(Above_90, Lean_Code), 3},
          {Gas_Engine(At_70, Rich_Code), 1}});
    ASSERT_TRUE(Wait_Until([&] { return player.Played.size() == 2 && monitoring::Lambda_Rich_Flag(); }, 10000))
        << player.Played.size() << " sounds";
    {
        const std::vector<int> runs = Runs();
        const std::vector<int> expected{Calm.hundredths, Low_65.hundredths,     Between_78.hundredths,
                                        At_70.hundredths, Above_90.hundredths, At_70.hundredths};
        EXPECT_EQ(runs, expected);
        ASSERT_EQ(raised_at.size(), 2u);
        EXPECT_EQ(raised_at[0], Run_Start(1)) << "at the first reply of 0.65";
        EXPECT_EQ(raised_at[1], Run_Start(5)) << "at the first reply of 0.70 after 0.90";
        EXPECT_GT(raised_at[1], passes_before);
    }
    EXPECT_EQ(player.Played.back(), sound + "low_diffpress.WAV");
    EXPECT_EQ(monitoring::Sound_Queue_Text(), " 8");
    // The rich mixture restarted the lambda timer with the time parameter.
    EXPECT_TRUE(monitoring::Timer_Sound_Lambda_Running());
    EXPECT_EQ(monitoring::Timer_Sound_Lambda_Interval(), Lambda_Seconds * 1000);

    // The mixture stayed rich for the time: event 14 waits behind 8's slot, once.
    monitoring::Timer_Sound_Lambda_Handler();
    monitoring::Timer_Sound_Lambda_Handler();
    EXPECT_EQ(monitoring::Sound_Queue_Text(), " 8 14");
    EXPECT_EQ(player.Played.size(), 2u);
    monitoring::Timer_Sound_Handler();
    EXPECT_EQ(monitoring::Sound_Queue_Text(), " 14");
    ASSERT_EQ(player.Played.size(), 3u);
    EXPECT_EQ(player.Played.back(), sound + "Rich_Mixture.wav");
    monitoring::Timer_Sound_Handler();
    EXPECT_EQ(monitoring::Sound_Queue_Text(), "");

    // Lean again: the timer restarts, and at its end event 15 plays at once in a free slot.
    Play(Gas_Engine(Calm, Lean_Code));
    ASSERT_TRUE(Wait_Until([] { return !monitoring::Lambda_Rich_Flag(); }, 5000));
    EXPECT_EQ(monitoring::Timer_Sound_Lambda_Interval(), Lambda_Seconds * 1000);
    EXPECT_EQ(player.Played.size(), 3u);
    monitoring::Timer_Sound_Lambda_Handler();
    monitoring::Timer_Sound_Lambda_Handler();
    EXPECT_EQ(monitoring::Sound_Queue_Text(), " 15");
    monitoring::Timer_Sound_Handler();
    EXPECT_EQ(monitoring::Sound_Queue_Text(), "");

    const std::vector<std::string> expected{sound + "low_diffpress.WAV", sound + "low_diffpress.WAV",
                                            sound + "Rich_Mixture.wav", sound + "LEAN_MIXTURE.wav"};
    EXPECT_EQ(player.Played, expected);
    EXPECT_EQ(player.Stops, 0);
}

} // namespace
