// Map control as logic: the pure calculation from the recorded layer pairs to corrections and the
// calculated curve, the message boxes' place, and the run with its questions answered by the test.
// Every expected curve is worked out by hand (slopes and means written out in the comments).
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Map_Control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calibration;

namespace {

using Points = CLB_Point_Values;

const Points Grid_5 = {0, 2000, 5000, 10000, 15000, 20000};

struct Calc_Row {
    const char* name;
    Points petrol;
    Points gas;
    std::vector<int32_t> gas_layer;     // 10 µs
    std::vector<int32_t> petrol_layer;  // 10 µs
    int idle = 0;
    int32_t limit = 32000;
    MC_Outcome outcome = MC_Outcome::Curve;
    Points curve{};
};

const Points M5 = {1500, 3500, 7000, 12500, 18000, 23500};

const Calc_Row Calc_Rows[] = {
    // 15.00 against 14.00 ms differ by exactly 1 ms: in order.
    {"exactly 1 ms apart is in order", Grid_5, M5, {1500}, {1400}, 0, 32000, MC_Outcome::No_Calc},
    // 15.01 against 14.00 lies past point 4 (15 ms): pulled to 15.00, 1 ms apart, nothing left.
    {"pulled to the segment end, nothing left", Grid_5, M5, {1501}, {1400}, 0, 32000, MC_Outcome::No_Pair},
    // With point 4 at 16 ms, 15.01 lies inside 10..16: +1010 on points 3 and 4.
    // C = 1500 3500 7000 13510 19010 | slopes 1, 3500/3000, 6510/5000, 5500/6000, 4490/4000,
    // mean of the five 1.1015667; top = 19010 + trunc(4000 × 1.1015667) = 23416.
    {"1501 against 1400 corrected, tail on the mean slope",
     {0, 2000, 5000, 10000, 16000, 20000}, M5, {1501}, {1400}, 0, 32000, MC_Outcome::Curve,
     {1500, 3500, 7000, 13510, 19010, 23416}},
    // 16 ms on gas, 12 ms on petrol: segment 10..15, g pulled to 15 ms, still 3 ms off: +3000.
    // C = 1500 3500 7000 15500 21000 | slopes 1, 1.1666667, 1.7, 1.1, 0.5, mean 1.0933333;
    // top = 21000 + trunc(5000 × 1.0933333) = 26466.
    {"pulled to the segment end and still corrected", Grid_5, M5, {1600}, {1200}, 0, 32000, MC_Outcome::Curve,
     {1500, 3500, 7000, 15500, 21000, 26466}},
    // Idle point 2: the first pair's +1500 on points 1 and 2 is not applied; +2000 on 3 and 4.
    // C = 1500 3500 7000 14500 20000 | slopes 3..5: 1.5, 1.1, 0.74, mean 1.1133333;
    // top = 20000 + trunc(5000 × 1.1133333) = 25566.
    {"idle point 2 keeps points 0 to 2", Grid_5, {1500, 3500, 7000, 12500, 18000, 23700}, {450, 1400}, {300, 1200}, 2,
     32000, MC_Outcome::Curve, {1500, 3500, 7000, 14500, 20000, 25566}},
    // Limit 20 ms: point 4 at 18000 + 2500 is cut to 20000; the tail would reach 25466 and is bent
    // to end at the limit (slope 0).
    {"the limit cuts a point and bends the tail", Grid_5, M5, {1450}, {1200}, 0, 20000, MC_Outcome::Curve,
     {1500, 3500, 7000, 15000, 20000, 20000}},
    // A pair 1.4 ms short on points 1 and 2: point 1 would fall to 1400, below point 0's 1500, and
    // takes point 0's time. C = 1500 1500 5600 12500 18000 | slopes 0, 4100/3000, 1.38, 1.1, 1.1,
    // mean 0.9893333; top = 18000 + trunc(5000 × 0.9893333) = 22946.
    {"below point 0 takes point 0's time", Grid_5, {1500, 2800, 7000, 12500, 18000, 23500}, {210}, {350}, 0, 32000,
     MC_Outcome::Curve, {1500, 1500, 5600, 12500, 18000, 22946}},
    // A low map: the tail from point 4 would end near 10.5 ms and is bent to end at 12000.
    {"the tail's top lifted to 12 ms", Grid_5, {1000, 2000, 3500, 6000, 8000, 9000}, {420}, {300}, 0, 32000,
     MC_Outcome::Curve, {1000, 3200, 4700, 6000, 8000, 12000}},
    // Points 4 and 5 at the same petrol time: the tail has no slope to bend and stays.
    {"equal petrol times leave the tail", {0, 2000, 5000, 10000, 15000, 15000}, M5, {1400}, {1200}, 0, 32000,
     MC_Outcome::Curve, {1500, 3500, 7000, 14500, 20000, 23500}},
    {"layers empty", Grid_5, M5, {0, 0, 0}, {0, 0, 0}, 0, 32000, MC_Outcome::No_Pair},
    {"only one layer of a cell", Grid_5, M5, {1200, 0}, {0, 900}, 0, 32000, MC_Outcome::No_Pair},
    {"all in order", Grid_5, M5, {1200, 900, 1550}, {1150, 950, 1500}, 0, 32000, MC_Outcome::No_Calc},
    // A petrol time not above point 0's belongs to no segment.
    {"below point 0", {1000, 2000, 5000, 10000, 15000, 20000}, M5, {200}, {50}, 0, 32000, MC_Outcome::No_Pair},
    // Inject_Range 0: the corrected points are cut to the limit 0; the tail's projected top
    // (trunc(5000 × 1.6533) = 8266) is above the limit, and below 12 ms as well, so the second
    // bend wins: slope 12000 / 5000 from point 4.
    {"limit 0", Grid_5, M5, {1450}, {1200}, 0, 0, MC_Outcome::Curve, {1500, 3500, 7000, 0, 0, 12000}},
    // Damaged layers: three cells recorded 20000 s on petrol past the map's top. Each pair is pulled to
    // 15 ms and adds 15000 - 20000000000 to points 4 and 5; the sums and their average do not fit
    // 32 bits. Averaged, both points fall below point 0 and take its 1500; the tail ends there (L = 5).
    {"petrol times far past the map", Grid_5, M5, {1200, 1200, 1200}, {2000000000, 2000000000, 2000000000}, 0, 32000,
     MC_Outcome::Curve, {1500, 3500, 7000, 12500, 1500, 1500}},
};

MC_Input Input_Of(const Calc_Row& r)
{
    MC_Input in;
    in.Point_Count = 5;
    in.Petrol = r.petrol;
    in.Gas = r.gas;
    in.Gas_Layer = r.gas_layer;
    in.Petrol_Layer = r.petrol_layer;
    in.Cells = int(r.gas_layer.size());
    in.Idle_Point = r.idle;
    in.Limit = r.limit;
    return in;
}

} // namespace

TEST(Map_Control_Calc, Curves_From_Recorded_Pairs)
{
    for (const Calc_Row& r : Calc_Rows) {
        SCOPED_TRACE(r.name);
        const MC_Result got = MC_Calculate(Input_Of(r));
        EXPECT_EQ(int(got.Outcome), int(r.outcome));
        if (r.outcome == MC_Outcome::Curve) {
            EXPECT_EQ(got.Curve, r.curve);
        }
    }
}

// The collected corrections themselves: two pairs in the same segment add up and count twice, and
// stage 1 leaves the average on the points it moved.
TEST(Map_Control_Calc, Corrections_Summed_Counted_And_Averaged)
{
    const std::vector<int32_t> gas = {1400, 1300, 0};
    const std::vector<int32_t> petrol = {1200, 1100, 1000};
    MC_Input in;
    in.Petrol = Grid_5;
    in.Gas = M5;
    in.Gas_Layer = gas;
    in.Petrol_Layer = petrol;
    in.Cells = 3;
    const MC_Result r = MC_Calculate(in);
    ASSERT_EQ(int(r.Outcome), int(MC_Outcome::Curve));
    // Both pairs lie in 10..15 ms: 2000 and 2000 on points 3 and 4, averaged to 2000.
    EXPECT_EQ(r.Count, (std::array<uint8_t, 9>{0, 0, 0, 2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(r.Delta, (std::array<int64_t, 9>{0, 0, 0, 2000, 2000, 0, 0, 0, 0}));
    EXPECT_EQ(r.Curve[3], 14500);
    EXPECT_EQ(r.Curve[4], 20000);
    EXPECT_DOUBLE_EQ(r.Slopes[0], 1.0);
    EXPECT_DOUBLE_EQ(r.Slopes[3], 1.5);
    // Cells beyond the count are not read.
    in.Cells = 0;
    EXPECT_EQ(int(MC_Calculate(in).Outcome), int(MC_Outcome::No_Pair));
}

TEST(Map_Control_Calc, Dialog_Position)
{
    struct Row {
        size_t length;
        bool full_screen;
        MC_Point at;
    };
    const MC_Page_Geometry g{640, 70, 772, 100, 50};
    // Ten characters: 95 pixels centred over 132: 640 + 18; 35 below the label's top.
    // Sixty: 395 pixels, 640 + trunc(-263 / 2) = 509.
    for (const Row& r : {Row{10, false, {758, 155}}, Row{10, true, {658, 105}}, Row{60, false, {609, 155}}}) {
        SCOPED_TRACE(r.length);
        EXPECT_EQ(MC_Dialog_Position(g, r.length, r.full_screen), r.at);
    }
}

namespace {

struct Asked {
    MC_Box box;
    std::string text;
    // Where the program's box for the text stands over the page.
    MC_Point at;
    // What the curve held when the box came up.
    Points calc;
};

class Map_Control_Run : public ::testing::Test {
protected:
    std::vector<Asked> asked;
    std::vector<bool> answers;
    MC_Prompt saved = MC_Prompt_Handler();
    // The page's labels and the window, where the program's box stands over them.
    const MC_Page_Geometry Page_Geometry{640, 70, 772, 100, 50};
    int ticks = 0;
    // The page's side, heard while the test lives.
    QObject page;
    void SetUp() override
    {
        reset_map_state();
        reset_state();
        reset_mc_state();
        comm::reset_state();
        configuration::reset_state();
        shell::Reset_Settings();
        reset_chart_state();
        configuration::state().Configuration.Inject_Range = 32;
        MC_Prompt_Handler() = [this](MC_Box box, const std::string& text) {
            asked.push_back({box, text, MC_Box_Position(Page_Geometry, text), mc_state().CLB_Calc_Gas_Points});
            const bool yes = asked.size() <= answers.size() && answers[asked.size() - 1];
            return yes;
        };
        // SetUp runs again per row: one connection.
        QObject::disconnect(&tools::tools_events(), nullptr, &page, nullptr);
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::MC_Method_Boxes_Ticked, &page, [this] { ++ticks; });
        CLB_Map& m = map_state().Map;
        m.CLB_Point_Count = 5;
        m.CLB_Petrol_Points = Grid_5;
        m.CLB_Gas_Points = M5;
        m.CLB_Gas_Points[7] = 4444;
        m.CLB_MAP_Gas_Layer[0] = 1600;
        m.CLB_MAP_Petrol_Layer[0] = 1200;
    }
    void TearDown() override
    {
        MC_Prompt_Handler() = saved;
    }
};

const Points Curve_1600_1200 = {1500, 3500, 7000, 15500, 21000, 26466, 0, 0, 0};

} // namespace

TEST_F(Map_Control_Run, Answers_Decide_What_Changes)
{
    struct Row {
        std::vector<bool> answers;
        size_t boxes;
        bool taken;
    };
    for (const Row& r : {Row{{false}, 1, false}, Row{{true, false}, 2, false}, Row{{true, true}, 2, true}}) {
        SCOPED_TRACE(::testing::PrintToString(r.answers));
        SetUp();
        asked.clear();
        answers = r.answers;
        ticks = 0;
        CLB_Map_Control();
        EXPECT_EQ(ticks, 1);
        ASSERT_EQ(asked.size(), r.boxes);
        EXPECT_EQ(asked[0].box, MC_Box::Question);
        EXPECT_EQ(asked[0].text, "Run a preliminary correction of the diagram ?");
        // "Run a preliminary ..." has 45 characters: 305 pixels, 640 + trunc(-173 / 2) + 100.
        EXPECT_EQ(asked[0].at, (MC_Point{654, 155}));
        if (r.boxes > 1) {
            EXPECT_EQ(asked[1].text, "Send change of the diagram and to erase gas points of a map");
            // The curve shows while the second question waits.
            EXPECT_EQ(asked[1].calc, Curve_1600_1200);
        }
        const CLB_Map& m = map_state().Map;
        Points expect = M5;
        expect[7] = 4444;
        if (r.taken)
            expect = Curve_1600_1200;
        EXPECT_EQ(m.CLB_Gas_Points, expect);
        EXPECT_EQ(comm::state().Request_Code, r.taken ? comm::Comm_Request_Map_Control : 0);
        // The curve is forgotten either way.
        EXPECT_FALSE(MC_Curve_Shown());
    }
}

TEST_F(Map_Control_Run, Warnings_End_The_Run)
{
    struct Row {
        int32_t gas, petrol;
        const char* text;
    };
    for (const Row& r : {Row{0, 0, "Insufficient data for correction of the transitive characteristic"},
                         Row{1501, 1400, "Insufficient data for correction of the transitive characteristic"},
                         Row{1550, 1500, "The MAPs data do not require correction of the transitive characteristic"}}) {
        SCOPED_TRACE(r.text);
        SetUp();
        asked.clear();
        answers = {true, true};
        map_state().Map.CLB_MAP_Gas_Layer[0] = r.gas;
        map_state().Map.CLB_MAP_Petrol_Layer[0] = r.petrol;
        CLB_Map_Control();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].box, MC_Box::Warning);
        EXPECT_EQ(asked[0].text, r.text);
        EXPECT_EQ(map_state().Map.CLB_Gas_Points[3], 12500);
        EXPECT_EQ(comm::state().Request_Code, 0);
    }
}

// The Idling box decides the protected points: ticked, idle point 4 leaves the pair's points 3 and
// 4 alone and the run ends with the unchanged curve offered.
TEST_F(Map_Control_Run, Idling_Ticked_Protects_Up_To_The_Idle_Point)
{
    answers = {true, true};
    map_state().Map.CLB_Idle_Point = 4;
    chart_state().Idling_Ticked = true;
    CLB_Map_Control();
    ASSERT_EQ(asked.size(), 2u);
    // L = 4 = first - 1: no tail; nothing moves.
    EXPECT_EQ(map_state().Map.CLB_Gas_Points[3], 12500);
    EXPECT_EQ(map_state().Map.CLB_Gas_Points[4], 18000);
    EXPECT_EQ(map_state().Map.CLB_Gas_Points[5], 23500);
}
