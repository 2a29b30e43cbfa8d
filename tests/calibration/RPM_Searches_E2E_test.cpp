// The prescaler search and the sensitivity sweep end to end: the program wired as it starts, the
// real port component, and the fake controller on a pseudo-terminal reading an engine-speed signal
// through its true prescaler and its threshold's amplitude window. Every wait is at its floor of
// five replies (a reply period of 2000 ms by the settings, while the fake answers at once), and
// the 700 ms debounce of immediate writes is run by calling its handler after each reply.
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "tools/monitoring/Reply_Turns.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/link/Param_Controls.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "windows/calibration/TForm_RPM.h"
#include "windows/calibration/TForm_RPM_Scaler.h"
#include "tools/configuration/CFG_Handlers.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace test_support;
using calibration::rpm_scaler;
using calibration::rpm_sweep;

namespace {

// Writes of three letters as the fake received them, p1 and p2: single writes [17][L][p1][p2][sum]
// and triplets [17]["2".."4"]{[L][p1][p2]}[sum].
struct Write_Log {
    std::mutex m;
    std::vector<std::array<uint8_t, 2>> w128, w69, w92;
    void Letter(uint8_t l, uint8_t p1, uint8_t p2)
    {
        if (l == 128) w128.push_back({p1, p2});
        if (l == 69) w69.push_back({p1, p2});
        if (l == 92) w92.push_back({p1, p2});
    }
    void Take(const Bytes& r)
    {
        if (r.size() < 5)
            return;
        std::lock_guard<std::mutex> lock(m);
        if (r[1] >= '2' && r[1] <= '4') {
            for (size_t i = 2; i + 3 < r.size(); i += 3)
                Letter(r[i], r[i + 1], r[i + 2]);
        } else if (r.size() == 5) {
            Letter(r[1], r[2], r[3]);
        }
    }
    template <typename F> auto With(F&& f)
    {
        std::lock_guard<std::mutex> lock(m);
        return f();
    }
};

int Code(const std::array<uint8_t, 2>& w) { return (w[0] & 0x03) << 8 | w[1]; }

// Threshold 2.50 V as the controller holds it: the smallest 10-bit code c with c x 2500 / 1023 at
// least 250 is 103 (0x67): 102 gives 249.3. Read back, 103 is 2.51 V (251.7 hundredths).
constexpr uint8_t Code_250 = 0x67;

class RPM_E2E : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;
    Write_Log log;

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override
    {
        if (list)
            list->On_Request = nullptr;
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }

    // Linked to a List_Protocol controller holding prescaler "1:<prescaler>" and 2.50 V, its
    // speed from the signal, polling live data.
    void Start(const Speed_Signal& signal, int prescaler = 5, const std::string& version = "4.50")
    {
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity(version), [&](Fake_List& l) {
            l.Set_Letter(69, l.Letter(69)[0], uint8_t(prescaler));
            l.Set_Letter(128, 0x00, Code_250);
            l.Use_Speed_Signal(signal);
        }));
        list->On_Request = [this](const Bytes& r) { log.Take(r); };
        shell::Create_All_Windows();
        shell::Settings().Reply_Delay = 20;
        shell::Settings().Delay_Compensation = 1980;
        calibration::RPM_Tick_Setup(4000);
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until([prescaler] {
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return comm::state().Link_Up_Flag && lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop &&
                   comm::state().Request_Code == 0 &&
                   configuration::state().Configuration.RPM_Source == "1:" + std::to_string(prescaler);
        }, 10000)) << "no live polling";
        // The searches' immediate writes leave at the next reply instead of 700 ms later.
        // In turns of their own right after the sweep's and the search's.
        for (monitoring::Reply_Turn turn : {monitoring::Reply_Turn::RPM_Sweep_Tick, monitoring::Reply_Turn::RPM_Scaler_Tick}) {
            comm::add_reply_participant(int(turn) + 1, [] {
                if (comm::Timer_Transmit_Now().isActive()) {
                    comm::Timer_Transmit_Now().stop();
                    comm::Timer_Transmit_NowTimer();
                }
            });
        }
    }
    // The window's activation and its start button.
    // The Configuration page's scaler button, then the window's start button.
    static void Start_Search(bool rpm_virtual)
    {
        configuration::Ctl("CheckBox_CFG_RPM_Virtual").Checked = rpm_virtual;
        configuration::Button_CFG_RPM_ScalerClick();
        ASSERT_TRUE(test_support::RPM_Scaler_Window()->isVisible());
        test_support::RPM_Scaler_Window()->Button_RPM_StartStop->click();
        ASSERT_TRUE(rpm_scaler().Running());
    }
    // The page's RPM button down, then the window's start button.
    static void Start_Sweep()
    {
        configuration::Ctl("Button_CFG_RPM_set").Checked = true;
        configuration::Button_CFG_RPM_setClick();
        ASSERT_TRUE(test_support::RPM_Window()->isVisible());
        ASSERT_EQ(calibration::state().Form_RPM_Open, 1);
        test_support::RPM_Window()->Button_RPM_StartStop->click();
        ASSERT_TRUE(rpm_sweep().Running());
    }
    static bool Ended(int ms) { return Wait_Until([] { return !rpm_scaler().Running(); }, ms); }
};

TEST_F(RPM_E2E, Prescaler_Search_Ends_On_The_Controllers_Reading)
{
    struct Case {
        const char* name;
        const char* version;  // 2.58 has no threshold setting, 4.50 has
        Speed_Signal signal;
        bool rpm_virtual;
        int prescaler;       // p2 of letter 69 at the end
        int code;            // the threshold's code at the end
        int row;
        const char* result;
        size_t threshold_writes;
    };
    const Case cases[] = {
        // Prescaler only: 450 at "1:5", then 2250, 1125 and 750 at "1:3". The threshold 2.50 V
        // lies inside the window and is never written.
        {"short_true_1_3", "2.58", {750, 3, 200, 300, 2}, false, 3, Code_250, 0, "Label_RPM_Comment_Set_Good_S", 0},
        {"virtual_runs_short", "4.50", {750, 3, 200, 300, 2}, true, 3, Code_250, 0, "Label_RPM_Comment_Set_Good_S", 0},
        // Full: row 1 (2.50, ...) is above the window; row 2 at 0.06, 0.05, 0.07 V (all code 3,
        // 7.33 hundredths) reads 750 at "1:3"; the row's first threshold is written again.
        {"full_row_2", "4.50", {750, 3, 5, 8, 2}, false, 3, 3, 2, "Label_RPM_Comment_Set_Good", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        log.w128.clear(), log.w69.clear();
        ASSERT_NO_FATAL_FAILURE(Start(c.signal, 5, c.version));
        ASSERT_NO_FATAL_FAILURE(Start_Search(c.rpm_virtual));
        EXPECT_EQ(rpm_scaler().Full_Mode, c.threshold_writes > 0);
        ASSERT_TRUE(Ended(60000));
        EXPECT_EQ(rpm_scaler().View.Comment_Key, c.result);
        EXPECT_EQ(rpm_scaler().Row, c.row);
        EXPECT_EQ(rpm_scaler().View.Panel_Color[calibration::Panel_Comments], calibration::RPM_Color_Good);
        EXPECT_EQ(configuration::state().Configuration.RPM_Source, "1:" + std::to_string(c.prescaler));
        ASSERT_TRUE(Wait_Until([&] { return list->Letter(69)[1] == c.prescaler && Code(list->Letter(128)) == c.code; }, 5000))
            << "the controller holds 1:" << int(list->Letter(69)[1]) << " and code " << Code(list->Letter(128));
        EXPECT_EQ(log.With([&] { return log.w128.size(); }), c.threshold_writes);
        // Its reading settles on the idle speed.
        EXPECT_NEAR(comm::live_decoder().Values.Live_RPM, 750, 6);
        TearDown();
    }
}

TEST_F(RPM_E2E, Prescaler_Search_Without_A_Reading_Or_Stopped_Writes_The_Factory_Settings)
{
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "no_reading");
        SetUp();
        log.w128.clear(), log.w69.clear();
        // Without a reading every threshold is above a window at 0.01..0.02 V; stopped, the run
        // would have succeeded on row 2.
        ASSERT_NO_FATAL_FAILURE(Start(stop ? Speed_Signal{750, 3, 5, 8, 2} : Speed_Signal{750, 3, 1, 2, 2}, 2));
        ASSERT_NO_FATAL_FAILURE(Start_Search(false));
        ASSERT_TRUE(rpm_scaler().Full_Mode);
        if (stop) {
            ASSERT_TRUE(Wait_Until([] { return rpm_scaler().Candidate >= 2; }, 20000));
            test_support::RPM_Scaler_Window()->Button_RPM_StartStop->click();
            ASSERT_EQ(rpm_scaler().Step, 7);
        }
        ASSERT_TRUE(Ended(90000));
        EXPECT_EQ(rpm_scaler().View.Comment_Key, stop ? "Label_RPM_Comment_Set_Stopped" : "Label_RPM_Comment_Set_Bad");
        EXPECT_EQ(rpm_scaler().View.Panel_Color[calibration::Panel_RPM], calibration::RPM_Color_Warning);
        // 2.50 V and "1:5" written last, in that order.
        ASSERT_TRUE(Wait_Until([&] { return list->Letter(69)[1] == 5; }, 5000));
        EXPECT_EQ(Code(list->Letter(128)), Code_250);
        const auto last128 = log.With([&] { return log.w128.back(); });
        EXPECT_EQ(last128[1], Code_250);
        EXPECT_EQ(last128[0], 0x80) << "written while the start button is held down";
        if (!stop) {
            EXPECT_EQ(log.With([&] { return log.w128.size(); }), 3u + 1u) << "rows 2..4, then the factory value";
        }
        EXPECT_EQ(configuration::state().Configuration.RPM_Sensitiv, 250);
        EXPECT_EQ(configuration::state().Configuration.RPM_Source, "1:5");
        TearDown();
    }
}

// The threshold values of the sweep, in hundredths of a volt.
std::vector<int> Sweep_Values_RPM_Searches_E2E()
{
    std::vector<int> v;
    for (int x = 1; x <= 10; ++x) v.push_back(x);
    for (int x = 20; x <= 300; x += 10) v.push_back(x);
    for (int x = 350; x <= 2000; x += 50) v.push_back(x);
    return v;
}

TEST_F(RPM_E2E, A_Sweep_Writes_Every_Level_Keeps_The_Speeds_And_Finishes_After_A_Lost_Link)
{
    // Inside 0.05..0.08 V the controller reads 750; the levels 0.05, 0.06 and 0.07 V go as code 3
    // (7.33 hundredths), 0.08 V as code 4 (9.78), above the window.
    ASSERT_NO_FATAL_FAILURE(Start({750, 5, 5, 8, 1}));
    const std::array<uint8_t, 2> filter_before = list->Letter(92);
    calibration::RPM_Sweep& s = rpm_sweep();
    ASSERT_NO_FATAL_FAILURE(Start_Sweep());
    // A change time of 10000 ms: five replies per level.
    s.UpDown_RPM_TimerClick(10000);
    EXPECT_EQ(calibration::state().Tchange, 5);
    EXPECT_EQ(s.Gauge_Max, 3 * 5 + 2 * 5 + 72 * 5);

    // Up to the restore of the threshold.
    ASSERT_TRUE(Wait_Until([&] { return log.With([&] { return log.w128.size(); }) >= 74; }, 90000));
    ASSERT_EQ(s.Sweep_State, 5);
    // The link goes: the sweep waits.
    fake->Inject(Fault{Fault_Kind::Drop}, 100000);
    // A request taken from now on goes unanswered: once one is in, no reply is on the line.
    const size_t dropped_from = fake->Exchange_Count();
    ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() > dropped_from; }, 5000));
    test_support::Main_Window()->Link_Engine->Timer_ConnectTimer();
    ASSERT_EQ(comm::state().Link_Up_Flag, 0);
    const int32_t progress = s.Gauge_Progress, count = calibration::state().RPM_Tick_Count;
    // Until the program asks to identify the controller again.
    const size_t lost_at = fake->Exchange_Count();
    ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() > lost_at; }, 5000));
    ASSERT_EQ(fake->Exchanges().back().Request[1], '!');
    EXPECT_TRUE(s.Running());
    EXPECT_EQ(s.Gauge_Progress, progress);
    EXPECT_EQ(calibration::state().RPM_Tick_Count, count);
    // Back: it finishes with the automatic filter as it was.
    fake->Clear_Faults();
    ASSERT_TRUE(Wait_Until([&] { return !s.Running(); }, 30000));
    ASSERT_TRUE(Wait_Until([&] { return list->Letter(92) == filter_before; }, 5000));

    const std::vector<int> values = Sweep_Values_RPM_Searches_E2E();
    const auto w128 = log.With([&] { return log.w128; });
    ASSERT_EQ(w128.size(), 74u);
    for (size_t i = 0; i < values.size(); ++i) {
        const int v = values[i], code = Code(w128[i]);
        // The smallest code whose volts reach the value; bit 7 while the start button is down.
        EXPECT_TRUE(code * 2500 >= v * 1023 && (code - 1) * 2500 < v * 1023) << v << " as " << code;
        EXPECT_EQ(w128[i][0] & 0x80, 0x80) << v;
    }
    // Worked out by hand: 0.01 V is code 1, 2.50 V code 103, 20 V code 819 (818 gives 1999.0).
    EXPECT_EQ(w128[0], (std::array<uint8_t, 2>{0x80, 0x01}));
    EXPECT_EQ(w128[33], (std::array<uint8_t, 2>{0x80, 0x67}));
    EXPECT_EQ(w128[72], (std::array<uint8_t, 2>{0x83, 0x33}));
    EXPECT_EQ(w128[73], (std::array<uint8_t, 2>{0x00, 0x67})) << "the saved 2.51 V, the button up";
    const auto w92 = log.With([&] { return log.w92; });
    ASSERT_GE(w92.size(), 2u);
    EXPECT_EQ(w92.front()[1] & 0x02, 0x02) << "the automatic filter on for the sweep";
    EXPECT_EQ(w92.back()[1] & 0x02, filter_before[1] & 0x02);

    // The speeds per level: doubled and jittery below the window, 750 inside, none above.
    const uint16_t* per = calibration::state().RPM_Per_Level;
    for (int level = 1; level <= 4; ++level)
        EXPECT_GT(per[level - 1], 1100) << level;
    for (int level = 5; level <= 7; ++level)
        EXPECT_NEAR(per[level - 1], 750, 6) << level;
    for (int level = 8; level <= 73; ++level)
        EXPECT_EQ(per[level - 1], 0) << level;
    // Both ways of choosing select the window's levels.
    for (bool max_point : {true, false}) {
        const calibration::RPM_Range_Result r = calibration::RPM_Analyse_Range(per, 1, 73, 5, max_point, '.');
        EXPECT_EQ(r.From, 5) << max_point;
        EXPECT_EQ(r.To, 7) << max_point;
        EXPECT_EQ(r.Middle, 6) << max_point;
    }
    EXPECT_EQ(configuration::state().Configuration.RPM_Sensitiv, 251) << "the saved value";
    // The open window shows every live reply's speed, the start button up or down.
    ASSERT_TRUE(Wait_Until([] { return test_support::RPM_Window()->Edit_RPM_Current->text() == QString::number(comm::live_decoder().Values.Live_RPM); }, 3000));
    EXPECT_FALSE(test_support::RPM_Window()->Button_RPM_StartStop->isChecked());
    EXPECT_EQ(test_support::RPM_Window()->Button_RPM_StartStop->text(), "Start");
}

TEST_F(RPM_E2E, A_Sweep_Stopped_While_Rising_Restores_With_Letters_128_And_92)
{
    ASSERT_NO_FATAL_FAILURE(Start({750, 5, 5, 8, 1}));
    const std::array<uint8_t, 2> filter_before = list->Letter(92);
    calibration::RPM_Sweep& s = rpm_sweep();
    ASSERT_NO_FATAL_FAILURE(Start_Sweep());
    ASSERT_TRUE(Wait_Until([&] { return log.With([&] { return log.w128.size(); }) >= 12; }, 30000));
    test_support::RPM_Window()->Button_RPM_StartStop->click();  // released: stop
    const size_t at_stop = log.With([&] { return log.w128.size(); });
    ASSERT_TRUE(Wait_Until([&] { return !s.Running(); }, 30000));
    ASSERT_TRUE(Wait_Until([&] { return list->Letter(92) == filter_before; }, 5000));
    const auto w128 = log.With([&] { return log.w128; });
    // At most the level already asked for, then the saved value.
    EXPECT_LE(w128.size(), at_stop + 2);
    EXPECT_EQ(w128.back(), (std::array<uint8_t, 2>{0x00, Code_250}));
    EXPECT_EQ(Code(list->Letter(128)), Code_250);
    const auto w92 = log.With([&] { return log.w92; });
    ASSERT_GE(w92.size(), 2u);
    EXPECT_EQ(w92.back()[1] & 0x02, filter_before[1] & 0x02);
    EXPECT_EQ(s.Gauge_Progress, s.Gauge_Max);
}

} // namespace

namespace {

// A controller holding 24 V (code 983: 983 x 2500 / 1023 = 2402.2), past the editors' 20 V and past
// the 73 levels: a speed at that threshold is not kept (the window says so), and a sweep stopped at
// once writes the 24 V back as it found them.
TEST_F(RPM_E2E, A_Threshold_Beyond_20_V_From_The_Controller)
{
    ASSERT_NO_FATAL_FAILURE(Start({750, 5, 5, 8, 1}));
    list->Set_Letter(128, 0x03, 0xD7);
    const int reads = list->Frames('$');
    comm::state().Request_Code = 3;  // read the configuration again
    ASSERT_TRUE(Wait_Until([&] { return list->Frames('$') > reads && comm::state().Request_Code == 0; }, 10000));
    ASSERT_TRUE(Wait_Until([] { return configuration::state().Configuration.RPM_Sensitiv == 2402; }, 3000));

    calibration::RPM_Sweep& s = rpm_sweep();
    ASSERT_NO_FATAL_FAILURE(Start_Sweep());
    EXPECT_EQ(s.Saved_Sensitiv, 2402);
    // A live pass at 24 V while the start button is down: shown, not kept.
    configuration::state().Configuration.RPM_Sensitiv = 2402;
    const int32_t count = calibration::state().RPM_Level_Count;
    calibration::RPM_Live_Speed_Step(812);
    EXPECT_EQ(calibration::state().RPM_Level_Count, count);
    for (uint16_t v : calibration::state().RPM_Per_Level)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(test_support::RPM_Window()->Label_RPM_Prompt->text().toStdString(), "Thresholds above 20 V are not recorded");
    const size_t before = log.With([&] { return log.w128.size(); });
    test_support::RPM_Window()->Button_RPM_StartStop->click();  // released: stop
    ASSERT_TRUE(Wait_Until([&] { return !s.Running(); }, 30000));
    EXPECT_EQ(configuration::state().Configuration.RPM_Sensitiv, 2402);
    const auto w128 = log.With([&] { return log.w128; });
    ASSERT_GT(w128.size(), before);
    EXPECT_EQ(w128.back(), (std::array<uint8_t, 2>{0x03, 0xD7}));
}

} // namespace
