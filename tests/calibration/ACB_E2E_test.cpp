// Auto-calibration end to end: the whole program offscreen, linked through the real port component
// over a pseudo-terminal to the newer-generation fake controller (firmware 4.50, four cylinders),
// whose simulated engine settles its petrol time by the fuel the cylinders on gas get from the map
// the controller holds. Start runs each row to its end; what counts is what the controller then
// holds: its map against the engine's true relation, its influences and supports, and the texts.
//
// Every row's engine needs 3000 us of petrol a cylinder at idle, and its true relation is
// gas = 1000 + 1.2 petrol unless the row says otherwise. Maps on the 8-point grid (0, 2, 4, 6, 9,
// 12, 16, 20, 25 ms): right on that line, lean by 20 % (every gas time x 0.8: 800 + 0.96 p), rich
// by 20 % (x 1.2: 1200 + 1.44 p), offset by 500 us (1500 + 1.2 p). With every cylinder on gas the
// petrol computer settles where map(G) = true(P), P = 3000; so a comparison within its range R
// leaves |map(P) - true(P)| = |map(P) - map(G)| <= 1.2 R, and a little for the microsecond steps.
// Every wait is brought to its 3-reply minimum (Delay_Compensation 10 s). Start and Stop are the
// page's own button, clicked; whatever ends a run, Start and the tabs the run held come back.
#include "core/Settings_Class.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "program/TForm_OstrelGAS.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "tools/calibration/ACB_Script.h"
#include "tools/calibration/ACB_Steps.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <mutex>
#include <string>
#include <vector>

using namespace test_support;

namespace {

Fake_Map Map_Of(const std::array<int, 9>& gas)
{
    static const int grid[9] = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
    Fake_Map m{};
    for (size_t i = 0; i < 9; ++i)
        m[i] = {128, uint16_t(gas[i]), uint16_t(grid[i])};
    return m;
}

const Fake_Map Right = Map_Of({1000, 3400, 5800, 8200, 11800, 15400, 20200, 25000, 31000});
const Fake_Map Lean = Map_Of({800, 2720, 4640, 6560, 9440, 12320, 16160, 20000, 24800});
const Fake_Map Rich = Map_Of({1200, 4080, 6960, 9840, 14160, 18480, 24240, 30000, 37200});
const Fake_Map Offset = Map_Of({1500, 3900, 6300, 8700, 12300, 15900, 20700, 25500, 31500});

bool Same(const Fake_Map& a, const Fake_Map& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Gas != b[i].Gas || a[i].Petrol != b[i].Petrol)
            return false;
    return true;
}

std::string Map_Points_Text(const Fake_Map& m)
{
    std::string s;
    for (const auto& p : m)
        s += "(" + std::to_string(p.Petrol & 0x7FFF) + (p.Petrol & 0x8000 ? "*" : "") + ", " + std::to_string(p.Gas) + ") ";
    return s;
}

// The influence letters of this controller's configuration (second generation: pressure, the
// differential pressure's, the gas temperature's and the fifth) and its supports.
const uint8_t Influence_Letters[] = {138, 139, 140, 141, 142, 143, 144, 145, 147, 148, 150, 151, 153};

const char* const Completed = "Autocalibration successfully completed.";
const char* const Stopped = "Autocalibration stopped.";

class ACB_E2E : public Live_Program_Rig {
protected:
    std::mutex maps_mutex;
    std::vector<Fake_Map> maps;  // every map the fake held, in turn
    std::vector<Bytes> influences;  // every set of influence bytes the fake held, in turn
    std::map<uint8_t, std::array<uint8_t, 2>> start_config;

    void Start_Engine(const Fake_Map& map, const Simulated_Engine& engine = {})
    {
        Fake_Identity id = List_Identity();
        id.Live_Length = uint8_t(Fake_Live_Length(450));
        ASSERT_NO_FATAL_FAILURE(Start_Fake(id, [&](Fake_List& l) {
            l.Set_Map(map);
            std::array<uint8_t, 8> unit;
            unit.fill(128);
            l.Set_Factors(unit);
            // A gas-temperature support of 40.0 degrees (code 800 in the test table): the fake's
            // own start value reads as -31 degrees, under which no temperature influence fits.
            l.Set_Letter(149, 0x03, 0x20);
            l.Start_Simulation(engine);
        }));
        ASSERT_NO_FATAL_FAILURE(Link_Program());
        start_config = list->Config();
        maps = {list->Map()};
        influences = {Influence_Bytes(start_config)};
        list->On_Request = [this](const Bytes&) { Note_Map(); };
        shell::Settings_Class& s = shell::Settings();
        s.Delay_Compensation = 10000;
        s.ACB_Default_CLB = 0;
        s.ACB_Animate = 0;
        s.ACB_Lambda = 1;
    }
    // The first byte of each influence letter: the influence (the second carries its support).
    static Bytes Influence_Bytes(const std::map<uint8_t, std::array<uint8_t, 2>>& config)
    {
        Bytes b;
        for (uint8_t l : Influence_Letters)
            b.push_back(config.at(l)[0]);
        return b;
    }
    void Note_Map()
    {
        const Fake_Map m = list->Map();
        const Bytes infl = Influence_Bytes(list->Config());
        std::lock_guard<std::mutex> lock(maps_mutex);
        if (!Same(m, maps.back()))
            maps.push_back(m);
        if (infl != influences.back())
            influences.push_back(infl);
    }
    std::vector<Bytes> Influences()
    {
        std::lock_guard<std::mutex> lock(maps_mutex);
        return influences;
    }
    std::vector<Fake_Map> Maps()
    {
        std::lock_guard<std::mutex> lock(maps_mutex);
        return maps;
    }

    // The user's own script: this order, every step 2 s pause and 2 s sample, this compare range.
    static void Use_Another(const std::string& order, int compare_us)
    {
        shell::Settings_Class& s = shell::Settings();
        s.ACB_SCR_Type = calibration::ACB_Another;
        s.ACB_Script_Order = order;
        for (size_t i = 0; i < 6; ++i)
            s.ACB_Steps[i] = {2000, 2000, compare_us};
    }
    // A built-in script, as the script list copies it for four cylinders.
    static void Use_Script(int item)
    {
        shell::Settings().ACB_SCR_Type = calibration::ACB_Script_Table()[size_t(item)].Script_Name;
        ASSERT_TRUE(calibration::ACB_Copy_Script(item));
    }

    // The page's Start button, clicked down or up.
    static QPushButton* Start_Button()
    {
        return test_support::Main_Window()->findChild<QPushButton*>(QStringLiteral("Button_ACB_StartStop"));
    }
    static void Press_Start_Stop(bool down)
    {
        QPushButton* start = Start_Button();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->isEnabled());
        ASSERT_NE(start->isChecked(), down);
        QTest::mouseClick(start, Qt::LeftButton);
    }
    // What a run holds: the mode and step-by-step buttons, the script button, the sub-page tabs,
    // and the Configuration and Calibration pages' controls.
    static std::vector<QWidget*> Held_By_A_Run()
    {
        const shell::TForm_OstrelGAS* w = test_support::Main_Window();
        std::vector<QWidget*> held;
        for (const char* name : {"Button_WorkMode", "Button_Input", "Button_ACB_Script", "PageControl_ACB",
                                 "TabSheet_Configuration", "TabSheet_Calibration"}) {
            QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(name));
            EXPECT_NE(c, nullptr) << name;
            if (c)
                held.push_back(c);
        }
        return held;
    }
    // Start down, captioned Stop, the rest held.
    static void Expect_Page_Held()
    {
        EXPECT_TRUE(Start_Button()->isChecked());
        EXPECT_EQ(Start_Button()->text(), "Stop");
        for (QWidget* c : Held_By_A_Run())
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    }
    // Start up, captioned Start, usable, and the rest given back.
    static void Expect_Page_Given_Back()
    {
        EXPECT_FALSE(Start_Button()->isChecked());
        EXPECT_TRUE(Start_Button()->isEnabled());
        EXPECT_EQ(Start_Button()->text(), "Start");
        for (QWidget* c : Held_By_A_Run())
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    }
    static bool Running() { return calibration::state().ACB_Run_Flag != 0; }
    static bool Wait_Run_End(int ms = 60000) { return Wait_Until([] { return !Running(); }, ms); }
    // As above, noting whether the tabs came back while the run still held them.
    static bool Wait_Run_End_Held(bool& freed_early, int ms = 60000)
    {
        return Wait_Until(
            [&] {
                const auto* tabs = test_support::Main_Window()->TabSheet_AutoCalibration->PageControl_ACB;
                if (Running() && tabs->isEnabled())
                    freed_early = true;
                return !Running();
            },
            ms);
    }
    static std::string Prompt()
    {
        return test_support::Main_Window()->TabSheet_AutoCalibration->Label_ACB_Prompt->text().toStdString();
    }

    // The influences went to 0 in one configuration write and came back in another; the byte of
    // an influence is its magnitude x 1.28 with the sign in bit 7, and 5 for none.
    void Expect_Influences_Zeroed_And_Back()
    {
        const std::vector<Bytes> seen = Influences();
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[1], Bytes(std::size(Influence_Letters), 5));  // 5: no influence
        EXPECT_EQ(seen[2], seen[0]);
    }
    // The supports from 31 samples of the idle engine's sensors: vaporizer code 350 and collector
    // code 94 read as 153 and 41 hundredths of a bar (code x 100 / 228.1266), so the difference
    // is 112; gas temperature code 700 is 30.0 degrees; supply code 690 is 13.80 V.
    static void Expect_Idle_Supports()
    {
        const auto& c = configuration::state().Configuration;
        EXPECT_EQ(c.Supp_DiffPress, 112);  // 31 x 112 div 31
        EXPECT_EQ(c.Supp_CollPress, 41);
        EXPECT_EQ(c.Supp_TempGas, 30);     // (31 x 300 div 31 + 5) div 10
    }
};

// ---- the row table ----

struct Row {
    const char* name;
    const Fake_Map* start;
    int script;            // built-in item 0..3, or -1 for the user's own order
    const char* order;     // the user's order
    int compare_us;        // the user's compare range, and the last stage's range of a built-in one
    const char* prompt;
    bool operator_speed = false;  // the fitter raises the speed when asked and lets it fall again
};

const Row Rows[] = {
    {"Lean_Fast_One_Stage", &Lean, -1, "1234", 60, Completed},
    {"Rich_Fast_One_Stage", &Rich, -1, "1234", 60, Completed},
    {"Right_Fast_One_Stage", &Right, -1, "1234", 60, Completed},
    {"Lean_Fast_Two_Stages", &Lean, -1, "12+34", 60, Completed},
    {"Offset_Only_Offset", &Offset, 1, "", 50, Completed},
    {"Lean_Progressive", &Lean, 0, "", 150, Completed},
    {"Lean_High_RPM", &Lean, 3, "", 100, Completed, true},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class ACB_E2E_Rows : public ACB_E2E, public ::testing::WithParamInterface<Row> {};

// The run ends with its text; the map the run settled on (the one before the finish reshaped the
// idle region) gives at the sampled petrol time the true relation's gas time within what the last
// range allows; the finish flags point 2 as the idle point and leaves the points above the idle
// region as they were; the influences are back and the supports are the idle engine's.
TEST_P(ACB_E2E_Rows, Map_Meets_The_True_Relation)
{
    const Row& row = GetParam();
    // The petrol computer needs 500 us more a 1000 rpm: 4000 us at 2800 rpm, where the fitter
    // holds the speed in the High R.P.M. row; the petrol sample is the one taken at idle.
    Simulated_Engine engine;
    engine.Need_Per_1000_Rpm_Us = 500;
    ASSERT_NO_FATAL_FAILURE(Start_Engine(*row.start, engine));
    if (row.script < 0)
        Use_Another(row.order, row.compare_us);
    else
        ASSERT_NO_FATAL_FAILURE(Use_Script(row.script));

    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(true));
    ASSERT_TRUE(Running());
    Expect_Page_Held();
    if (row.operator_speed) {
        // "Set R.P.M. 2000 - 3000 r.p.m.": the engine goes to 2800 rpm for 40 replies (longer than
        // the six seconds the run keeps it there), then idles.
        ASSERT_TRUE(Wait_Until([] { return Prompt().find("2000 - 3000") != std::string::npos; }, 30000)) << Prompt();
        list->Change_Engine([](Fake_Engine& e) { e.Set_Speed({{40, 2800}, {1, 800}}); });
        ASSERT_TRUE(Wait_Until([] { return Prompt().find("Set R.P.M. of idling") != std::string::npos; }, 30000))
            << Prompt();
    }
    ASSERT_TRUE(Wait_Run_End()) << "prompt: " << Prompt();
    ASSERT_TRUE(Wait_Polling());

    EXPECT_EQ(Prompt(), row.prompt);
    EXPECT_FALSE(calibration::ACB_Start_Down());
    Expect_Page_Given_Back();
    const std::vector<Fake_Map> seen = Maps();
    ASSERT_GE(seen.size(), 2u);
    const Fake_Map& settled = seen[seen.size() - 2];
    const Fake_Map& final_map = seen.back();
    const int p = calibration::acb_run().ACB_Petrol_Average;
    EXPECT_NEAR(p, 3000, 1);
    const double off = Fake_Engine::Map_Gas_Exact(settled, p) - (1000 + 1.2 * p);
    EXPECT_LE(std::abs(off), 1.2 * row.compare_us + 3) << Map_Points_Text(settled);
    EXPECT_EQ(Fake_Engine::Flagged_Idle_Point(final_map), 2) << Map_Points_Text(final_map);
    for (size_t i : {size_t(0), size_t(5), size_t(6), size_t(7), size_t(8)})
        EXPECT_EQ(final_map[i].Gas, settled[i].Gas) << "point " << i;
    Expect_Influences_Zeroed_And_Back();
    Expect_Idle_Supports();
}

INSTANTIATE_TEST_SUITE_P(Table, ACB_E2E_Rows, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

// The older generation (Block_Protocol, firmware 2.30): six points on the 5-point grid (0, 2, 5,
// 10, 15, 20 ms) and no point selection, so the finish only moves point 1 onto the curve at the
// idle time: the map the controller ends with meets the true relation itself. Lean by 20 %:
// 800 + 0.96 p. The first-generation influences come back as they were.
TEST_F(ACB_E2E, Older_Generation_Ends_With_The_Map_On_The_True_Relation)
{
    Fake_Map lean{};
    const int grid[6] = {0, 2000, 5000, 10000, 15000, 20000};
    const int gas[6] = {800, 2720, 5600, 10400, 15200, 20000};
    for (size_t i = 0; i < 6; ++i)
        lean[i] = {128, uint16_t(gas[i]), uint16_t(grid[i])};
    Fake_Identity id = Block_Identity();
    id.Live_Length = uint8_t(Fake_Live_Length(230));
    ASSERT_NO_FATAL_FAILURE(Start_Fake(id, {}, [&](Fake_Block& b) {
        b.Map = lean;
        b.Factors.fill(128);
        b.Start_Simulation({});
    }));
    ASSERT_NO_FATAL_FAILURE(Link_Program());
    const std::array<std::array<uint8_t, 2>, 5> influences_before = fake->With_Lock([&] {
        return std::array<std::array<uint8_t, 2>, 5>{block->Letter('L'), block->Letter('M'), block->Letter('N'),
                                                     block->Letter('Q'), block->Letter('^')};
    });
    shell::Settings_Class& s = shell::Settings();
    s.Delay_Compensation = 10000;
    s.ACB_Default_CLB = 0;
    s.ACB_Animate = 0;
    Use_Another("1234", 60);
    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(true));
    ASSERT_TRUE(Wait_Run_End()) << "prompt: " << Prompt();
    EXPECT_EQ(Prompt(), Completed);
    const Fake_Map final_map = Controller_Map();
    const int p = calibration::acb_run().ACB_Petrol_Average;
    EXPECT_NEAR(p, 3000, 1);
    EXPECT_LE(std::abs(Fake_Engine::Map_Gas_Exact(final_map, p) - (1000 + 1.2 * p)), 1.2 * 60 + 3) << Map_Points_Text(final_map);
    EXPECT_EQ(Fake_Engine::Flagged_Idle_Point(final_map), 0);
    // written twice at least: cleared, and back with the supports
    EXPECT_GE(fake->With_Lock([&] { return block->Config_Writes; }), 2);
    const std::array<std::array<uint8_t, 2>, 5> influences_after = fake->With_Lock([&] {
        return std::array<std::array<uint8_t, 2>, 5>{block->Letter('L'), block->Letter('M'), block->Letter('N'),
                                                     block->Letter('Q'), block->Letter('^')};
    });
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(influences_after[i][0], influences_before[i][0]) << "influence " << i;
}

// The older generation, where two things can leave a run standing. A live request between the
// frames of a write cuts the write short, so its end never comes: here the fitter forces cylinder 1
// to gas on the General page while the run writes its first map or clears the influences. And the
// link going silent until the watchdog: the controller's identification on its return comes before
// the run is stopped. Either way the run stops by itself, the controller ends with the start map
// and the influences it had (a cut influence write left some of them zeroed), and the tabs come
// back only when the stop program has ended.
enum class Older_Cut { Map_Write, Influence_Write, Link_Silent };
struct Older_Case {
    const char* name;
    Older_Cut cut;
};
void PrintTo(const Older_Case& c, std::ostream* os) { *os << c.name; }

const Older_Case Older_Cases[] = {
    {"Map_Write_Cut_By_Gas_Forcing", Older_Cut::Map_Write},
    {"Influence_Write_Cut_By_Gas_Forcing", Older_Cut::Influence_Write},
    {"Link_Silent_Until_The_Watchdog", Older_Cut::Link_Silent},
};

class ACB_E2E_Older : public ACB_E2E, public ::testing::WithParamInterface<Older_Case> {};

TEST_P(ACB_E2E_Older, Run_Stops_By_Itself_And_Leaves_The_Start_Map)
{
    const Older_Case& c = GetParam();
    // Lean by 20 % on the 5-point grid (0, 2, 5, 10, 15, 20 ms): 800 + 0.96 p.
    Fake_Map lean{};
    const int grid[6] = {0, 2000, 5000, 10000, 15000, 20000};
    const int gas[6] = {800, 2720, 5600, 10400, 15200, 20000};
    for (size_t i = 0; i < 6; ++i)
        lean[i] = {128, uint16_t(gas[i]), uint16_t(grid[i])};
    Fake_Identity id = Block_Identity();
    id.Live_Length = uint8_t(Fake_Live_Length(230));
    ASSERT_NO_FATAL_FAILURE(Start_Fake(id, {}, [&](Fake_Block& b) {
        b.Map = lean;
        b.Factors.fill(128);
        b.Start_Simulation({});
    }));
    ASSERT_NO_FATAL_FAILURE(Link_Program());
    // The first generation's five influences: letters L, M, N, Q and ^, first byte.
    const auto held_influences = [&] {
        return fake->With_Lock([&] {
            return std::array<uint8_t, 5>{block->Letter('L')[0], block->Letter('M')[0], block->Letter('N')[0],
                                          block->Letter('Q')[0], block->Letter('^')[0]};
        });
    };
    const std::array<uint8_t, 5> before = held_influences();
    shell::Settings_Class& s = shell::Settings();
    s.Delay_Compensation = 10000;
    s.ACB_Default_CLB = 0;
    s.ACB_Animate = 0;
    Use_Another("1234", 60);
    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(true));
    Expect_Page_Held();
    const auto writing = [](int cell) {
        return [cell] { return calibration::acb_run().M.ACB_PC == cell && calibration::acb_run().M.ACB_Wait_Ticks < 0; };
    };
    if (c.cut == Older_Cut::Link_Silent) {
        ASSERT_TRUE(Wait_Until([] { return calibration::acb_run().M.ACB_PC >= 8; }, 30000)) << "no petrol sample";
        fake->Go_Silent(true);
        ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 0; }, 10000));
        fake->Go_Silent(false);
    } else {
        ASSERT_TRUE(Wait_Until(writing(c.cut == Older_Cut::Map_Write ? 1 : 2), 20000));
        ASSERT_EQ(comm::state().CFG_Write_Chain_Flag, 1) << "the write is under way";
        auto* gas_1 = test_support::Main_Window()->findChild<QPushButton*>(QStringLiteral("Button_Gas_Fors1"));
        ASSERT_NE(gas_1, nullptr);
        ASSERT_TRUE(gas_1->isEnabled());
        QTest::mouseClick(gas_1, Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([] { return comm::state().CFG_Write_Chain_Flag == 0; }, 10000));
        EXPECT_TRUE(Running());
    }
    bool freed_early = false;
    ASSERT_TRUE(Wait_Run_End_Held(freed_early)) << "prompt: " << Prompt();
    EXPECT_FALSE(freed_early) << "the tabs came back while the stop program ran";
    EXPECT_EQ(Prompt(), Stopped);
    const Fake_Map held = Controller_Map();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(held[i].Gas, lean[i].Gas) << "point " << i;
        EXPECT_EQ(held[i].Petrol & 0x7FFF, lean[i].Petrol) << "point " << i;
    }
    EXPECT_EQ(held_influences(), before);
    ASSERT_TRUE(Wait_Polling());
    Expect_Page_Given_Back();
}

INSTANTIATE_TEST_SUITE_P(Table, ACB_E2E_Older, ::testing::ValuesIn(Older_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A true relation the map cannot reach: one that wants far more gas than the gas axis allows
// (3 us of gas a microsecond of petrol) is shifted up five times and then given up, with the
// advice of a larger jet; one that wants less than a map with point 0 at 0 gives (200 + 0.3 p,
// 7700 us at the top) is shifted down until point 0 would go below 0, with the advice of a
// smaller one. The influences still come back and the supports are still sampled.
struct Reach_Case {
    const char* name;
    std::vector<Relation_Point> relation;
    const char* prompt;
};
void PrintTo(const Reach_Case& c, std::ostream* os) { *os << c.name; }

const Reach_Case Reach_Cases[] = {
    {"Too_Little_Gas", {{0, 1000}, {25000, 76000}}, "Autocalibration failed. Increase jet diameter and repeat autocalibration."},
    {"Too_Much_Gas", {{0, 200}, {25000, 7700}}, "Autocalibration failed. Decrease jet diameter and repeat autocalibration."},
};

class ACB_E2E_Out_Of_Reach : public ACB_E2E, public ::testing::WithParamInterface<Reach_Case> {};

TEST_P(ACB_E2E_Out_Of_Reach, Fails_With_The_Jet_Advice)
{
    Simulated_Engine engine;
    engine.True_Gas = GetParam().relation;
    ASSERT_NO_FATAL_FAILURE(Start_Engine(Right, engine));
    Use_Another("1234", 60);
    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(true));
    ASSERT_TRUE(Wait_Run_End()) << "prompt: " << Prompt();
    EXPECT_EQ(Prompt(), GetParam().prompt);
    EXPECT_GE(Maps().size(), 3u);  // corrections were tried
    Expect_Influences_Zeroed_And_Back();
    Expect_Idle_Supports();
}

INSTANTIATE_TEST_SUITE_P(Table, ACB_E2E_Out_Of_Reach, ::testing::ValuesIn(Reach_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopping: before the influences were cleared (the first map write still under way), after a
// correction was written, by the engine stopping (its running bit and pulses gone), and by the link going silent
// until the watchdog gives up and coming back: in every case the run ends, the controller holds
// the start map and the influences it had, and Start is up again.
enum class How { Stop_Before_Influences, Stop_After_Correction, Engine_Stop, Link_Silent, Silent_In_Write };
struct Stop_Case {
    const char* name;
    How how;
    const char* prompt;
    size_t influence_states;  // 1: never touched; 3: zeroed and back; 0: some, part-written
};
void PrintTo(const Stop_Case& c, std::ostream* os) { *os << c.name; }

const Stop_Case Stop_Cases[] = {
    {"Stop_During_The_First_Map_Write", How::Stop_Before_Influences, Stopped, 1},
    {"Stop_After_A_Correction", How::Stop_After_Correction, Stopped, 3},
    // The engine's running bit drops with its pulses: the live pass puts Start up as Stop does.
    {"Engine_Stop", How::Engine_Stop, Stopped, 3},
    {"Link_Silent_Until_The_Watchdog", How::Link_Silent, Stopped, 3},
    {"Link_Silent_In_The_Influence_Write", How::Silent_In_Write, Stopped, 0},
};

class ACB_E2E_Stops : public ACB_E2E, public ::testing::WithParamInterface<Stop_Case> {};

TEST_P(ACB_E2E_Stops, Leave_The_Start_Map_And_Influences)
{
    const Stop_Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start_Engine(Lean));
    Use_Another("1234", 60);
    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(true));
    Expect_Page_Held();
    const auto writing = [](int cell) {
        return [cell] { return calibration::acb_run().M.ACB_PC == cell && calibration::acb_run().M.ACB_Wait_Ticks < 0; };
    };
    if (c.how == How::Stop_Before_Influences) {
        // Action 21 has run and its map write waits for its end.
        ASSERT_TRUE(Wait_Until(writing(1), 10000));
        ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(false));
    } else if (c.how == How::Silent_In_Write) {
        // Action 22's configuration write is under way: the replies stop in the middle of it.
        ASSERT_TRUE(Wait_Until(writing(2), 20000));
        fake->Go_Silent(true);
        ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 0; }, 10000));
        fake->Go_Silent(false);
    } else {
        ASSERT_TRUE(Wait_Until([&] { return Maps().size() >= 2; }, 30000)) << "no correction written";
        if (c.how == How::Stop_After_Correction) {
            ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(false));
        } else if (c.how == How::Engine_Stop) {
            list->Change_Engine([](Fake_Engine& e) { e.Set_Rpm(0); });
        } else {
            fake->Go_Silent(true);
            ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 0; }, 10000));
            fake->Go_Silent(false);
        }
    }
    ASSERT_TRUE(Wait_Run_End()) << "prompt: " << Prompt();
    EXPECT_EQ(Prompt(), c.prompt);
    EXPECT_TRUE(Same(list->Map(), Lean)) << Map_Points_Text(list->Map());
    if (c.influence_states) {
        EXPECT_EQ(Influences().size(), c.influence_states);
    }
    EXPECT_EQ(Influences().back(), Influences().front());
    EXPECT_FALSE(calibration::ACB_Start_Down());
    if (c.how == How::Engine_Stop) {
        // Start waits for the engine to run again.
        EXPECT_FALSE(Start_Button()->isEnabled());
        list->Change_Engine([](Fake_Engine& e) { e.Set_Rpm(800); });
        ASSERT_TRUE(Wait_Until([] { return Start_Button()->isEnabled(); }, 10000));
    }
    Expect_Page_Given_Back();
}

INSTANTIATE_TEST_SUITE_P(Table, ACB_E2E_Stops, ::testing::ValuesIn(Stop_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The script button is held from Start to the end of the run. Showing the page again (the run's
// view timer brings it back so after each map it sends) gives back Start, the run's Stop, and
// nothing else: during the run, and during the stop program after Stop. The end gives it back.
TEST_F(ACB_E2E, Script_Button_Is_Held_Until_The_Run_Ends)
{
    ASSERT_NO_FATAL_FAILURE(Start_Engine(Lean));
    Use_Another("1234", 60);
    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(true));
    QTabWidget* pages = test_support::Main_Window()->PageControl_OstrelGAS;
    const auto show_page_again = [pages] {
        pages->setCurrentIndex(2);
        pages->setCurrentIndex(4);
    };
    show_page_again();
    Expect_Page_Held();
    // Into the petrol sample, after the influences were cleared.
    ASSERT_TRUE(Wait_Until([] { return calibration::acb_run().M.ACB_PC >= 8; }, 30000)) << Prompt();
    show_page_again();
    Expect_Page_Held();
    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(false));
    ASSERT_TRUE(Running());
    show_page_again();
    auto* script = test_support::Main_Window()->findChild<QPushButton*>(QStringLiteral("Button_ACB_Script"));
    ASSERT_NE(script, nullptr);
    EXPECT_FALSE(script->isEnabled()) << "the stop program still runs";
    EXPECT_TRUE(Start_Button()->isEnabled());
    ASSERT_TRUE(Wait_Run_End()) << "prompt: " << Prompt();
    EXPECT_EQ(Prompt(), Stopped);
    ASSERT_TRUE(Wait_Polling());
    Expect_Page_Given_Back();
}

// The engine stops mid-run on the older generation (firmware 2.30): the stop program samples the
// supports from an engine that no longer runs, which measures none, so the controller keeps the
// supports it held: "K" 15 and 4 (a differential pressure of 1.5 bar, set so before the link,
// unlike the 1.0 the idle sensors give, and the fake's manifold 0.4 bar, which its "]" holds too)
// and "O" 40 degrees with the map period 100, the fake's own. The influences still come back.
TEST_F(ACB_E2E, An_Engine_Stop_Leaves_The_Controllers_Supports)
{
    Fake_Map lean{};
    const int grid[6] = {0, 2000, 5000, 10000, 15000, 20000};
    const int gas[6] = {800, 2720, 5600, 10400, 15200, 20000};
    for (size_t i = 0; i < 6; ++i)
        lean[i] = {128, uint16_t(gas[i]), uint16_t(grid[i])};
    Fake_Identity id = Block_Identity();
    id.Live_Length = uint8_t(Fake_Live_Length(230));
    ASSERT_NO_FATAL_FAILURE(Start_Fake(id, {}, [&](Fake_Block& b) {
        b.Map = lean;
        b.Factors.fill(128);
        b.Set_Letter('K', 15, 4);
        b.Start_Simulation({});
    }));
    ASSERT_NO_FATAL_FAILURE(Link_Program());
    const auto letter = [&](char l) { return fake->With_Lock([&] { return block->Letter(uint8_t(l)); }); };
    const std::array<uint8_t, 2> influence_l = letter('L');
    shell::Settings_Class& s = shell::Settings();
    s.Delay_Compensation = 10000;
    s.ACB_Default_CLB = 0;
    s.ACB_Animate = 0;
    Use_Another("1234", 60);
    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(true));
    // Into the petrol sample, the influences cleared in the controller.
    ASSERT_TRUE(Wait_Until([] { return calibration::acb_run().M.ACB_PC >= 8; }, 30000)) << Prompt();
    ASSERT_EQ(letter('L')[0], 5) << "no influence";
    fake->With_Lock([&] { block->Engine.Set_Rpm(0); });
    ASSERT_TRUE(Wait_Run_End()) << "prompt: " << Prompt();
    EXPECT_EQ(letter('K'), (std::array<uint8_t, 2>{15, 4}));
    EXPECT_EQ(letter('O'), (std::array<uint8_t, 2>{40, 100}));
    EXPECT_EQ(letter('L'), influence_l);
}

// Bad link input. Replies missing through the gas sample (the controller drops four answers, the
// program asks again) only make the run longer: it ends as the row without them. The line closed
// mid-run (the adapter pulled) takes the link down; nothing crashes, the run can no longer finish
// and the controller keeps a whole map, the last one it took.
TEST_F(ACB_E2E, Replies_Missing_Through_A_Sample_Lengthen_The_Run)
{
    ASSERT_NO_FATAL_FAILURE(Start_Engine(Lean));
    Use_Another("1234", 60);
    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(true));
    ASSERT_TRUE(Wait_Until(
        [] {
            const calibration::ACB_Run_State& r = calibration::acb_run();
            return r.ACB_Petrol_Mode == 0 && r.ACB_Sample_Hold == 0;
        },
        30000));
    fake->Inject({Fault_Kind::Drop}, 4);
    ASSERT_TRUE(Wait_Run_End()) << "prompt: " << Prompt();
    EXPECT_EQ(Prompt(), Completed);
    const std::vector<Fake_Map> seen = Maps();
    ASSERT_GE(seen.size(), 2u);
    const int p = calibration::acb_run().ACB_Petrol_Average;
    EXPECT_LE(std::abs(Fake_Engine::Map_Gas_Exact(seen[seen.size() - 2], p) - (1000 + 1.2 * p)), 1.2 * 60 + 3);
    Expect_Influences_Zeroed_And_Back();
}

TEST_F(ACB_E2E, Line_Closed_Mid_Run_Takes_The_Link_Down_And_Leaves_A_Whole_Map)
{
    ASSERT_NO_FATAL_FAILURE(Start_Engine(Lean));
    Use_Another("1234", 60);
    ASSERT_NO_FATAL_FAILURE(Press_Start_Stop(true));
    ASSERT_TRUE(Wait_Until([&] { return Maps().size() >= 2; }, 30000)) << "no correction written";
    fake->Close_Line();
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 0; }, 10000));
    const std::vector<Fake_Map> seen = Maps();
    EXPECT_TRUE(Same(list->Map(), seen.back()));
    EXPECT_NE(test_support::Main_Window(), nullptr);
}

} // namespace
