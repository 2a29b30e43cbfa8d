// The prescaler search and the sensitivity sweep as state machines: reply ticks called one by one,
// the writes recorded in order, the engine's speed given by the test.
#include "tools/Tools_Events.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "model/Calibration_Run_State.h"
#include "core/Settings_Class.h"
#include "model/Configuration_State.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace calibration;

namespace {

using Events = std::vector<std::string>;

// The wizard with its writes recorded and a speed that depends on what was set.
class Scaler_Rig : public ::testing::Test, public RPM_Scaler_Port {
public:
    // The rig is the wizard's own port, so each thing the wizard reads or sets passes through the
    // overrides below and can be steered or recorded by a test.
    RPM_Scaler_Wizard w{*this};
    Events events;
    std::string prescaler = "1:5";
    int32_t sensitiv = 250;
    int refused = 0;
    // Called anew for each Live_RPM, so a test's function can answer from the prescaler and
    // threshold in force at that moment.
    std::function<int32_t()> engine = [] { return 750; };

    int32_t Live_RPM() override { return engine(); }
    std::string Set_Prescaler(const std::string& t) override
    {
        // The value is stored as well as recorded, so a speed function such as Behind reacts to
        // the setting just tried.
        prescaler = t;
        events.push_back("P " + t);
        return t;
    }
    std::string Set_Sensitivity(int32_t v) override
    {
        sensitiv = v;
        events.push_back("S " + std::to_string(v));
        return std::to_string(v);
    }
    void Request(uint8_t code) override { events.push_back("R " + std::to_string(code)); }
    std::string Prescaler() override { return prescaler; }
    int32_t Sensitiv() override { return sensitiv; }
    bool Sweep_Running() override { return state().RPM_Sweep_Flag != 0; }
    void Refuse(const std::string& key) override { events.push_back("! " + key), ++refused; }

    // Runs before each test and is called again by hand for each case of a loop, so a case starts
    // with fresh calibration state and a fresh wizard. The engine function is not reset: a case
    // keeps the previous one unless it assigns its own.
    void SetUp() override
    {
        calibration::reset_state();
        w = RPM_Scaler_Wizard{*this};
        events.clear();
        refused = 0;
        prescaler = "1:5";
        sensitiv = 250;
        // Waits in ticks, kept small so the totals can be worked out by hand. The first one gives
        // the check on the third tick: one tick to start, then a wait of 2.
        state().T4000 = 2;
        state().T10000 = 3;
    }
    // Ticks until the search ends (at most `limit`); the ticks it took.
    int Run(int limit = 2000)
    {
        // The limit turns a search that never ends into a failed comparison instead of a hang.
        int n = 0;
        while (w.Running() && n < limit)
            w.RPM_Scaler_Tick(), ++n;
        return n;
    }
    // The speed idling at 750 rpm behind a true 1:3 prescaler.
    static int32_t Behind(const std::string& p, int true_n)
    {
        // The last character is the divider, for one digit from 1 up; text of another length
        // counts as 1. The division is whole: true 1:3 read at "1:5" gives 750 x 3 / 5 = 450, at
        // "1:2" 1125.
        const int n = p.size() == 3 ? p[2] - '0' : 1;
        return 750 * true_n / n;
    }
};

TEST_F(Scaler_Rig, Short_Search_Tries_The_Prescaler_In_Use_Then_1_1_Upwards)
{
    struct Case {
        const char* name;
        // Takes the rig so that the speed follows the prescaler as the search changes it.
        std::function<int32_t(Scaler_Rig&)> speed;
        Events writes;
        const char* result;
        uint32_t end_color;
        int ticks;
    };
    const Case cases[] = {
        // Already 750 at idle: accepted at the first check, nothing set. 1 + 2 + 2 ticks.
        {"in_use", [](Scaler_Rig&) { return 750; }, {"R 7"}, "Label_RPM_Comment_Set_Good_S", RPM_Color_Good, 5},
        // True 1:3 behind "1:5": 450, then 2250, 1125, 750 at "1:3".
        {"true_1_3", [](Scaler_Rig& r) { return Behind(r.prescaler, 3); }, {"R 7", "P 1:1", "P 1:2", "P 1:3"},
         "Label_RPM_Comment_Set_Good_S", RPM_Color_Good, 1 + 2 + 3 * 4 + 2},
        // Never idle-like: every prescaler, then the factory one.
        {"none", [](Scaler_Rig&) { return 3000; },
         {"R 7", "P 1:1", "P 1:2", "P 1:3", "P 1:4", "P 1:5", "P 1:6", "P 1:7", "P 1:5"},
         "Label_RPM_Comment_Set_Bad_S", RPM_Color_Warning, 1 + 2 + 7 * 4 + 2 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        events.clear();
        prescaler = "1:5";
        // Holds a reference to the loop's case, so it must be replaced before the wizard ticks in
        // a later case.
        engine = [&] { return c.speed(*this); };
        // A second argument of false is enough for the short search; the tests below get it with
        // true as the first argument too. The full search comes from false, true.
        w.Activate(false, false);
        EXPECT_FALSE(w.Full_Mode);
        EXPECT_EQ(w.View.Comment_Key, "Label_RPM_Comment_Set_PreStart_S");
        ASSERT_TRUE(w.Start());
        EXPECT_EQ(w.View.Button_Key, "Button_RPM_Stop");
        EXPECT_EQ(w.View.Panel_Color[Panel_RPM], RPM_Color_Warning);
        // The exact count checks the waits as well as the order: true_1_3 takes 1 + 2 + 12 + 2 =
        // 17 ticks, none takes 1 + 2 + 28 + 4 = 35.
        EXPECT_EQ(Run(), c.ticks);
        EXPECT_EQ(events, c.writes);
        EXPECT_EQ(w.View.Comment_Key, c.result);
        for (int p : {Panel_RPM, Panel_Scaler, Panel_Comments})
            EXPECT_EQ(w.View.Panel_Color[size_t(p)], c.end_color) << p;
        EXPECT_EQ(w.View.Panel_Color[Panel_Sensitiv], RPM_Color_Btn_Face) << "not searched";
        EXPECT_FALSE(w.View.Wait_Shown);
        EXPECT_FALSE(w.View.Button_Down);
        EXPECT_TRUE(w.View.Button_Enabled);
        EXPECT_EQ(w.View.Button_Key, "Button_RPM_Start");
    }
}

TEST_F(Scaler_Rig, Idle_Check_Colours_And_The_Restore_Holds_The_Button)
{
    // 590 is plausible but not idle: yellow; 480 is not even plausible: red; the prescaler panel
    // shows yellow for a refused reading either way.
    struct Case { int32_t rpm; uint32_t rpm_panel; };
    // 500 still counts as plausible, while 7001 shows that the plausible range has an upper end as
    // well.
    for (const Case& c : {Case{590, RPM_Color_Check}, Case{480, RPM_Color_Warning}, Case{7001, RPM_Color_Warning},
                          Case{500, RPM_Color_Check}}) {
        SCOPED_TRACE(c.rpm);
        SetUp();
        engine = [&] { return c.rpm; };
        w.Activate(false, true);
        ASSERT_TRUE(w.Start());
        // One tick to start and two of waiting: the check falls on the third.
        for (int i = 0; i < 3; ++i)
            w.RPM_Scaler_Tick();
        EXPECT_EQ(w.View.RPM_Data, std::to_string(c.rpm));
        EXPECT_EQ(w.View.Comment_Key, "Label_RPM_Comment_Set_Check");
        EXPECT_EQ(w.View.Panel_Color[Panel_RPM], c.rpm_panel);
        EXPECT_EQ(w.View.Panel_Color[Panel_Comments], c.rpm_panel);
        EXPECT_EQ(w.View.Panel_Color[Panel_Scaler], RPM_Color_Check);
        EXPECT_EQ(w.View.Count, 0) << "the count reached 0, then the check set the next wait";
        // The check has already loaded the next wait, T4000 = 2, although the view still shows the
        // old count.
        EXPECT_EQ(state().RPM_Tick_Count, 2);
    }
    // Short search to its failure: during the restore the button stays down and disabled.
    SetUp();
    // Must come before the next tick: the function left from the loop refers to a case that no
    // longer exists.
    engine = [] { return 3000; };
    w.Activate(true, true);
    ASSERT_TRUE(w.Start());
    // Leaves the loop on entering step 10, when the factory prescaler is written but the search
    // still counts as running; ticking on would finish it and release the button.
    while (w.Running() && w.Step != 10)
        w.RPM_Scaler_Tick();
    EXPECT_EQ(events.back(), "P 1:5");
    EXPECT_TRUE(w.View.Button_Down);
    EXPECT_FALSE(w.View.Button_Enabled);
}

TEST_F(Scaler_Rig, Full_Search_Needs_Three_Steady_Readings_Per_Row)
{
    struct Case {
        const char* name;
        std::vector<int32_t> readings;  // at 2.50, 2.30 and 2.70 V
        Events writes_from_start;
    };
    // Steadiness is not judged from neighbouring readings alone: in "drifts" 820 is just 60 from
    // 760, the same gap that was accepted between 700 and 760, and is refused for its 120 from the
    // first reading.
    const Case cases[] = {
        {"steady", {700, 760, 720}, {"R 7", "S 230", "S 270", "S 250"}},
        // 820 is 120 from 700: the next row starts at 0.06 V with "1:1".
        {"drifts", {700, 760, 820}, {"R 7", "S 230", "S 270", "S 6", "P 1:1"}},
        // Already off at 2.30 V.
        {"off_early", {700, 810, 720}, {"R 7", "S 230", "S 6", "P 1:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Answers by threshold, not by call, so it does not matter how often the wizard reads. At
        // 2.50 V the first reading comes before any threshold is written; at any value not listed,
        // such as row 2's 0.06 V, 3000 is never accepted.
        engine = [&]() -> int32_t {
            if (sensitiv == 250) return c.readings[0];
            if (sensitiv == 230) return c.readings[1];
            if (sensitiv == 270) return c.readings[2];
            return 3000;
        };
        w.Activate(false, true);
        ASSERT_TRUE(w.Full_Mode);
        EXPECT_EQ(w.View.Comment_Key, "Label_RPM_Comment_Set_PreStart");
        ASSERT_TRUE(w.Start());
        std::vector<std::array<uint32_t, 2>> colors;  // prescaler and speed panels after each check
        // Stops once the expected number of writes is in, which leaves the two refused cases in
        // the middle of row 2.
        while (w.Running() && events.size() < c.writes_from_start.size()) {
            // Read before the tick, because the tick moves the step on. Leaving step 3 marks a
            // finished check; a tick that stays in step 3 is still waiting.
            const uint8_t step = w.Step;
            w.RPM_Scaler_Tick();
            if (step == 3 && w.Step != 3)
                colors.push_back({w.View.Panel_Color[Panel_Scaler], w.View.Panel_Color[Panel_RPM]});
        }
        EXPECT_EQ(events, c.writes_from_start);
        if (std::string(c.name) == "steady") {
            ASSERT_EQ(colors.size(), 3u);
            EXPECT_EQ(colors[0], (std::array<uint32_t, 2>{RPM_Color_Steady_1, RPM_Color_Steady_1}));
            EXPECT_EQ(colors[1], (std::array<uint32_t, 2>{RPM_Color_Steady_2, RPM_Color_Steady_2}));
            EXPECT_EQ(colors[2], (std::array<uint32_t, 2>{RPM_Color_Good, RPM_Color_Good}));
            // The third good reading is not yet the end: the remaining ticks must finish the
            // search without another write.
            Run();
            EXPECT_EQ(w.View.Comment_Key, "Label_RPM_Comment_Set_Good");
            EXPECT_EQ(w.View.Panel_Color[Panel_Sensitiv], RPM_Color_Good);
            EXPECT_EQ(events.size(), 4u) << "nothing after the row's first threshold again";
        }
    }
}

TEST_F(Scaler_Rig, Full_Search_Without_A_Working_Setting_Restores_The_Factory_Values)
{
    engine = [] { return 0; };
    w.Activate(false, true);
    ASSERT_TRUE(w.Start());
    Run();
    // Row 1 from the settings in use and "1:1".."1:7"; rows 2..4 each from their first threshold.
    Events expected{"R 7"};
    // The prescaler in use, "1:5", is checked first without a write, then comes round again in
    // this series.
    for (int n = 1; n <= 7; ++n)
        expected.push_back("P 1:" + std::to_string(n));
    // Rows 2 to 4 write a threshold before their prescalers; row 1 does not, as 2.50 V is already
    // set. In all 1 + 7 + 3 x 8 + 2 = 34 events.
    for (int32_t first : {6, 600, 1600}) {
        expected.push_back("S " + std::to_string(first));
        for (int n = 1; n <= 7; ++n)
            expected.push_back("P 1:" + std::to_string(n));
    }
    // The restore writes the threshold first and the prescaler second.
    expected.push_back("S 250");
    expected.push_back("P 1:5");
    EXPECT_EQ(events, expected);
    EXPECT_EQ(w.View.Comment_Key, "Label_RPM_Comment_Set_Bad");
    for (uint32_t c : w.View.Panel_Color)
        EXPECT_EQ(c, RPM_Color_Warning);
}

TEST_F(Scaler_Rig, Stop_Restores_After_The_Wait_And_Close_Leaves_The_Trial)
{
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        SetUp();
        events.clear();
        // Would succeed at "1:3", so the stop has to come before that prescaler is tried.
        engine = [this] { return Behind(prescaler, 3); };
        w.Activate(!full, true);
        ASSERT_TRUE(w.Start());
        // The third event is "P 1:2", with a reading of 1125 that cannot be accepted, so the
        // search is still under way in both modes.
        while (events.size() < 3)
            w.RPM_Scaler_Tick();
        w.Stop();
        // The button comes up at once, while the search itself runs on until the restore is done.
        EXPECT_FALSE(w.View.Button_Down);
        const size_t before = events.size();
        Run();
        const Events tail(events.begin() + long(before), events.end());
        // The short search never moved the threshold, so it puts back the prescaler alone.
        EXPECT_EQ(tail, full ? Events({"S 250", "P 1:5"}) : Events({"P 1:5"}));
        EXPECT_EQ(w.View.Comment_Key, "Label_RPM_Comment_Set_Stopped");
        EXPECT_EQ(w.View.Panel_Color[Panel_RPM], RPM_Color_Warning);
    }
    // Closing mid-run stops at once and writes nothing more.
    SetUp();
    events.clear();
    w.Activate(false, true);
    ASSERT_TRUE(w.Start());
    // Past the first check, made on the third tick, so the search is under way. The speed function
    // is still the loop's; it refers only to the rig and stays valid.
    for (int i = 0; i < 6; ++i)
        w.RPM_Scaler_Tick();
    const Events at_close = events;
    w.Close();
    EXPECT_FALSE(w.Running());
    // Far more ticks than the waits of 2 and 3, so a restore still pending would show up in the
    // events.
    for (int i = 0; i < 50; ++i)
        w.RPM_Scaler_Tick();
    EXPECT_EQ(events, at_close);
}

TEST_F(Scaler_Rig, Does_Not_Start_While_The_Sweep_Runs)
{
    // The two searches exclude each other through these flags in the shared calibration state; the
    // port's Sweep_Running reads this one.
    state().RPM_Sweep_Flag = 1;
    w.Activate(false, true);
    EXPECT_FALSE(w.Start());
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(events, Events({"! Error_RPM_Sweep_Running"}));
    EXPECT_FALSE(w.Running());
    EXPECT_FALSE(w.View.Button_Down);
    for (int i = 0; i < 10; ++i)
        w.RPM_Scaler_Tick();
    // The refusal is still the only event: ticks do nothing to a wizard that has not started.
    EXPECT_EQ(events.size(), 1u);
}

// The sweep with its writes recorded; each wait at its floor (5, 5 and 3 replies).
class Sweep_Rig : public ::testing::Test, public RPM_Sweep_Port {
protected:
    RPM_Sweep s{*this};
    Events events;
    int32_t sensitiv = 250;
    bool autofilter = false;
    bool link_up = true;
    // The position and step of the configuration page's threshold control, which the sweep reads
    // through Cfg_UpDown and moves through Set_Sensitiv.
    int32_t cfg_position = 250, cfg_increment = 50;
    QMetaObject::Connection controls;

    bool Link_Up() override { return link_up; }
    void Set_AutoFilter(bool on) override { autofilter = on, events.push_back(on ? "F on" : "F off"); }
    void Set_Sensitiv(int32_t p, int32_t inc) override
    {
        sensitiv = p;
        cfg_position = p;
        cfg_increment = inc;
    }
    std::pair<int32_t, int32_t> Cfg_UpDown() override { return std::pair<int32_t, int32_t>(cfg_position, cfg_increment); }
    // The threshold in force is recorded with each write, so "R 20 30" is request 20 made while
    // the threshold was 0.30 V.
    void Transmit_Now(uint8_t l) override { events.push_back("L " + std::to_string(l) + " " + std::to_string(sensitiv)); }
    void Request(uint8_t code) override { events.push_back("R " + std::to_string(code) + " " + std::to_string(sensitiv)); }
    bool AutoFilter() override { return autofilter; }
    int32_t Sensitiv() override { return sensitiv; }
    bool Scaler_Running() override { return state().RPM_Scaler_Flag != 0; }
    void Refuse(const std::string& key) override { events.push_back("! " + key); }

    void SetUp() override
    {
        calibration::reset_state();
        shell::Reset_Settings();
        // The two settings add up to a reply period of 2500 ms, from which the sweep's waits in
        // replies are worked out.
        shell::Settings().Reply_Delay = 500;
        shell::Settings().Delay_Compensation = 2000;
        state().Form_RPM_Open = 1;
        // The sweep controls of both windows, as the sensitivity window is told.
        controls = QObject::connect(&tools::tools_events(), &tools::Tools_Events::Sweep_Controls_Enabled,
                                    [this](bool on) { events.push_back(on ? "C on" : "C off"); });
    }
    void TearDown() override
    {
        // The sender outlives this fixture, and a connection left behind would call into a
        // destroyed object.
        QObject::disconnect(controls);
        shell::Reset_Settings();
    }
    int Run(int limit = 5000)
    {
        int n = 0;
        while (s.Running() && n < limit)
            s.RPM_Sweep_Tick(), ++n;
        return n;
    }
};

TEST_F(Sweep_Rig, A_Whole_Sweep_Writes_73_Thresholds_In_Order_Then_Restores)
{
    ASSERT_TRUE(s.Start());
    // Three waits of 5, two more of 5 for the restore, and 3 replies for each of the 72 steps
    // between 73 levels: 15 + 10 + 216 = 241.
    EXPECT_EQ(s.Gauge_Max, 3 * 5 + 2 * 5 + 72 * 3);
    EXPECT_EQ(sensitiv, 1) << "0.01 V at the start";
    EXPECT_TRUE(s.Start_Down);
    // The first tick does not move the gauge; each later one moves it by one.
    EXPECT_EQ(Run(), 1 + 241);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.Gauge_Progress, s.Gauge_Max);

    Events expected{"F on", "L 92 1", "R 7 1", "C off"};
    // Three ranges with growing steps: 10 levels by 0.01 V, 29 by 0.10 V and 34 by 0.50 V, 73 in
    // all.
    for (int32_t x = 1; x <= 10; ++x)
        expected.push_back("R 20 " + std::to_string(x));
    for (int32_t x = 20; x <= 300; x += 10)
        expected.push_back("R 20 " + std::to_string(x));
    for (int32_t x = 350; x <= 2000; x += 50)
        expected.push_back("R 20 " + std::to_string(x));
    // The threshold goes back first, then the filter. "F off" is the state found at the start, not
    // a fixed value.
    expected.insert(expected.end(), {"L 128 250", "F off", "L 92 250", "C on"});
    EXPECT_EQ(events.size(), 4u + 73u + 4u);
    EXPECT_EQ(events, expected);
    EXPECT_EQ(sensitiv, 250);
    EXPECT_FALSE(autofilter);
    EXPECT_TRUE(s.Start_Enabled);
    EXPECT_FALSE(s.Start_Down);
}

TEST_F(Sweep_Rig, Stop_While_Rising_Restores_With_Letters_128_And_92)
{
    autofilter = true;
    // Both must be changed before Start, which saves the values the restore will write.
    sensitiv = cfg_position = 730;
    ASSERT_TRUE(s.Start());
    // Start (1), the three waits (15: 0.01 and 0.02 V written), then ten more levels (30).
    for (int i = 0; i < 1 + 15 + 30; ++i)
        s.RPM_Sweep_Tick();
    // Two levels fall within the waits; the ten after them are 0.03 to 0.10 V and then 0.20 and
    // 0.30 V.
    ASSERT_EQ(events.back(), "R 20 30");
    s.Stop();
    EXPECT_FALSE(s.Start_Down);
    const size_t before = events.size();
    // The current change time runs out first.
    s.RPM_Sweep_Tick();
    s.RPM_Sweep_Tick();
    EXPECT_EQ(events.size(), before);
    // The third tick completes the change time of 3, and only then is the saved threshold written.
    s.RPM_Sweep_Tick();
    EXPECT_EQ(Events(events.begin() + long(before), events.end()), Events({"L 128 730"}));
    EXPECT_EQ(s.Gauge_Max, 5 + 5) << "the gauge counts the restore only";
    EXPECT_EQ(s.Gauge_Progress, 0);
    // Start stays disabled until the restore ends, so a new sweep cannot save a half-restored
    // setting.
    EXPECT_FALSE(s.Start_Enabled);
    Run();
    // The filter was on before the sweep, so here it ends on, unlike in the whole sweep above.
    EXPECT_EQ(Events(events.begin() + long(before), events.end()), Events({"L 128 730", "F on", "L 92 730", "C on"}));
    EXPECT_EQ(sensitiv, 730);
}

TEST_F(Sweep_Rig, A_Lost_Link_Pauses_The_Count_And_The_Gauge)
{
    ASSERT_TRUE(s.Start());
    for (int i = 0; i < 4; ++i)
        s.RPM_Sweep_Tick();
    const int32_t count = state().RPM_Tick_Count, progress = s.Gauge_Progress;
    link_up = false;
    // Enough ticks to run out several waits if they were counted.
    for (int i = 0; i < 100; ++i)
        s.RPM_Sweep_Tick();
    EXPECT_EQ(state().RPM_Tick_Count, count);
    EXPECT_EQ(s.Gauge_Progress, progress);
    EXPECT_TRUE(s.Running());
    link_up = true;
    // Exactly the rest of the 242 ticks: the hundred without a link used up nothing and skipped
    // nothing.
    EXPECT_EQ(Run(), 242 - 4);
    EXPECT_EQ(events.back(), "C on");
}

TEST_F(Sweep_Rig, One_Search_At_A_Time_And_The_Speed_Kept_Per_Level)
{
    state().RPM_Scaler_Flag = 1;
    EXPECT_FALSE(s.Start());
    EXPECT_EQ(events, Events({"! Error_RPM_Scaler_Running"}));
    EXPECT_FALSE(s.Running());
    EXPECT_FALSE(s.Start_Down);
    state().RPM_Scaler_Flag = 0;

    // The live pass keeps the speed only while the window is open and its start button down.
    int drawn = 0, beyond = 0;
    std::vector<int32_t> shown;
    tools::Tools_Events& e = tools::tools_events();
    // These functions refer to local variables, so they must be disconnected before the test
    // returns.
    const QMetaObject::Connection view[] = {
        QObject::connect(&e, &tools::Tools_Events::Speed_Kept, [&] { ++drawn; }),
        QObject::connect(&e, &tools::Tools_Events::Speed_Level_Beyond, [&] { ++beyond; }),
        QObject::connect(&e, &tools::Tools_Events::Speed_Shown, [&](int32_t rpm) { shown.push_back(rpm); }),
    };
    // The live steps look at the program's shared sweep, not at the fixture's own, so the button
    // is set on this one.
    RPM_Sweep& g = rpm_sweep();
    struct Step { bool open; bool down; int32_t cfg; int32_t rpm; int32_t level; int shown; int drawn; int beyond; };
    // Level 34 for 2.50 V is the 10 fine levels plus (250 - 20) / 10 + 1 = 24. The later rows
    // leave the level at 5, since none of them keeps a speed.
    const Step steps[] = {
        {true, true, 250, 812, 34, 1, 1, 0},
        {true, true, 5, 640, 5, 2, 2, 0},
        {true, true, 2400, 900, 5, 3, 2, 1},   // 24 V: shown, not kept
        {true, false, 300, 700, 5, 4, 2, 1},   // button up: only shown
        {false, true, 300, 700, 5, 4, 2, 1},   // window closed: nothing
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.cfg);
        state().Form_RPM_Open = st.open;
        g.Start_Down = st.down;
        configuration::state().Configuration.RPM_Sensitiv = st.cfg;
        RPM_Live_Speed_Step(st.rpm);
        RPM_Live_Current_Step(st.rpm);
        EXPECT_EQ(state().RPM_Level_Count, st.level);
        EXPECT_EQ(drawn, st.drawn);
        EXPECT_EQ(beyond, st.beyond);
        // Step 10 and step 24 both show it while kept; step 24 alone otherwise.
        (void)st.shown;
    }
    EXPECT_EQ(state().RPM_Per_Level[33], 812);
    EXPECT_EQ(state().RPM_Per_Level[4], 640);
    // Index 38 is level 39, 3.00 V: its two rows had the button up or the window closed, so
    // nothing was kept.
    EXPECT_EQ(state().RPM_Per_Level[38], 0);
    // Both live steps show the speed while the button is down, even for the 900 that is not kept.
    // With the button up it is shown once, with the window closed not at all.
    EXPECT_EQ(shown, (std::vector<int32_t>{812, 812, 640, 640, 900, 900, 700}));
    for (const QMetaObject::Connection& c : view)
        QObject::disconnect(c);
    // The shared sweep lives on after this test, so its button must not stay down for the next
    // one.
    g.Start_Down = false;
}

} // namespace
