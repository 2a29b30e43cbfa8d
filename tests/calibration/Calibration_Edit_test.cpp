// Calibration point editing as logic: the reshape about an anchor, the top point along the edges,
// commit and undo, snapping and the position texts, the hit test with the protected idle point, and
// the digit and arrow keys with the knee point. Expected maps are worked out by hand.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "tools/calibration/Calibration_Services.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace calibration;

namespace {

using Points = std::array<int32_t, 9>;

// Stands in for the Calibration page: what the logic asked it to show.
struct Recording_View : CLB_Edit_View {
    bool page = true;
    std::vector<std::string> calls;
    std::string x, y, point_petrol, point_gas;
    int shown_point = -1;
    bool On_Page() const override { return page; }
    void Set_Cursor(CLB_Cursor) override {}
    void Show_Hint(const std::string&) override {}
    void Show_Position(const std::string& xs, const std::string& ys, bool to_point_edits) override
    {
        x = xs;
        y = ys;
        if (to_point_edits) {
            point_petrol = xs;
            point_gas = ys;
        }
    }
    void Show_Point(int index, const std::string& petrol, const std::string& gas) override
    {
        shown_point = index;
        point_petrol = petrol;
        point_gas = gas;
    }
    void Show_No_Point() override { shown_point = -1; }
    void Focus_Position() override { calls.push_back("Focus_Position"); }
    void Focus_Page() override { calls.push_back("Focus_Page"); }
};

class Calibration_Edit : public ::testing::Test {
protected:
    Recording_View view;
    CLB_Edit_View* saved_view = clb_edit_view();
    void SetUp() override
    {
        reset_map_state();
        reset_state();
        reset_clb_edit();
        comm::reset_state();
        shell::reset_state();
        shell::Reset_Settings();
        reset_chart_state();
        // A 600 x 400 chart: a plot of 540 x 360 pixels.
        CLB_Set_Image_Size(600, 400);
        clb_edit_view() = &view;
    }
    void TearDown() override
    {
        clb_edit_view() = saved_view;
        reset_chart_state();
    }
    CLB_Map& M() { return map_state().Map; }
    // Five points on the 0, 2, 5, 10, 15, 20 ms grid; the unused slots hold marks that must stay.
    void Five(const Points& gas)
    {
        M().CLB_Point_Count = 5;
        M().CLB_Petrol_Max = 20000;
        M().CLB_Gas_Max = 32000;
        M().CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000, 777, 777, 777};
        M().CLB_Gas_Points = gas;
        M().CLB_Gas_Backup = gas;
        M().CLB_Top_At_Max = true;
    }
    // Nine points on the 0, 2, 4, 6, 9, 12, 16, 20 ms grid, the top point at 22 ms on the top edge.
    void Eight_On_Top_Edge()
    {
        M().CLB_Point_Count = 8;
        M().CLB_Petrol_Max = 25000;
        M().CLB_Gas_Max = 32000;
        M().CLB_Petrol_Points = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 22000};
        M().CLB_Gas_Points = {2000, 4000, 6500, 9000, 12500, 16000, 21000, 26000, 32000};
        M().CLB_Gas_Backup = M().CLB_Gas_Points;
        M().CLB_Top_At_Max = false;
    }
};

TEST_F(Calibration_Edit, Snaps_To_The_Middle_Of_The_Hundred_And_Shows_Milliseconds)
{
    const struct {
        int32_t v, snapped;
    } snaps[] = {{1201, 1250}, {1299, 1250}, {1200, 1200}, {1250, 1250}, {12345, 12350},
                 {8801, 8850}, {0, 0},       {1, 50},      {99, 50},     {32000, 32000}};
    for (const auto& s : snaps)
        EXPECT_EQ(CLB_Snap(s.v), s.snapped) << s.v;

    // Tens of microseconds as milliseconds, up to two decimals and no trailing zeros.
    const struct {
        int32_t us;
        const char* text;
    } texts[] = {{12345, "12.34"}, {12350, "12.35"}, {5000, "5"},   {1200, "1.2"},
                 {1250, "1.25"},   {9, "0"},         {25000, "25"}, {32000, "32"}};
    for (const auto& t : texts)
        EXPECT_EQ(CLB_Position_Text(t.us), t.text) << t.us;
}

TEST_F(Calibration_Edit, Reshape_Keeps_Distances_To_The_Anchor_In_Proportion)
{
    const Points base = {2000, 6000, 9000, 14000, 20000, 26000, 777, 777, 777};
    const struct {
        const char* what;
        Points gas;
        int32_t n;
        int anchor, moved, from, to;
        Points expected;
    } rows[] = {
        // ratio 6/7 below the anchor: 3000 x 6/7 = 2571.4.
        {"below the anchor", base, 3000, 2, 0, 0, 1, {3000, 6429, 9000, 14000, 20000, 26000, 777, 777, 777}},
        // ratio 1/2: 3001 / 2 = 1500.5 rounds away from zero to 1501.
        {"a half rounds away from zero",
         {2000, 5999, 9000, 14000, 20000, 26000, 777, 777, 777},
         5500, 2, 0, 0, 1,
         {5500, 7499, 9000, 14000, 20000, 26000, 777, 777, 777}},
        // above the anchor, ratio 23/17: -5000 x 23/17 = -6764.7, -11000 x 23/17 = -14882.4.
        {"above the anchor", base, 32000, 2, 5, 3, 5, {2000, 6000, 9000, 15765, 23882, 32000, 777, 777, 777}},
        // ratio 26/24 to 0: 20000 x 26/24 = 21666.7.
        {"down to zero", base, 0, 5, 0, 0, 1, {0, 4333, 9000, 14000, 20000, 26000, 777, 777, 777}},
        // ratio 5/3 from point 0 upward: the top point would reach 42000 and stays at the axis end.
        {"kept within the axis",
         base, 32000, 0, 4, 1, 5,
         {2000, 8667, 13667, 22000, 32000, 32000, 777, 777, 777}},
        {"to below from does nothing", base, 3000, 2, 0, 1, 0, base},
        {"anchor and moved of equal gas", {2000, 6000, 9000, 9000, 20000, 26000, 777, 777, 777}, 5000, 2, 3, 0, 5,
         {2000, 6000, 9000, 9000, 20000, 26000, 777, 777, 777}},
        {"anchor below the map", base, 3000, -1, 0, 0, 0, base},
        {"anchor past the top point", base, 3000, 6, 0, 0, 5, base},
        // Up to the top point and no further: above the anchor -5000 x 6/7 = -4285.7.
        {"range past the top point", base, 3000, 2, 0, 0, 12, {3000, 6429, 9000, 13286, 18429, 23571, 777, 777, 777}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Five(r.gas);
        CLB_Reshape_Neighbours(r.n, r.anchor, r.moved, r.from, r.to);
        EXPECT_EQ(M().CLB_Gas_Points, r.expected);
    }
}

TEST_F(Calibration_Edit, Commit_Accepts_Valid_Points_And_Undoes_Others)
{
    const Points before = {2000, 6000, 9000, 14000, 20000, 26000, 0, 0, 0};
    const struct {
        const char* what;
        int index;
        int32_t gas;
        bool kept;
    } rows[] = {
        {"the top point reaches the axis end", 5, 32000, true},
        {"the top point past it", 5, 32001, false},
        {"an inner point at the axis end", 3, 32000, false},
        {"point 0 at 0", 0, 0, true},
        {"a negative point", 1, -1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Five(before);
        M().CLB_Gas_Points[size_t(r.index)] = r.gas;
        M().CLB_Petrol_Points[size_t(r.index)] += 100;
        Points edited = before;
        edited[size_t(r.index)] = r.gas;
        CLB_Commit_Gas_Points();
        EXPECT_EQ(M().CLB_Gas_Points, r.kept ? edited : before);
        EXPECT_EQ(M().CLB_Gas_Backup, r.kept ? edited : before);
        EXPECT_EQ(M().CLB_Petrol_Points[size_t(r.index)] % 1000, 100) << "petrol changes stay";
    }
}

// The top point of nine slides along the top edge, turns the corner onto the right edge lowered by
// the overshoot, and goes back to the corner on the next step.
TEST_F(Calibration_Edit, Top_Point_Moves_Along_The_Edges)
{
    Eight_On_Top_Edge();
    // Along the top edge to 18 ms: every petrol time scales by 18/22 about point 0, truncated.
    EXPECT_TRUE(CLB_Stretch_Top(18000, 0, 8, 1, 8));
    EXPECT_EQ(M().CLB_Petrol_Points, (Points{0, 1636, 3272, 4909, 7363, 9818, 13090, 16363, 18000}));
    EXPECT_EQ(M().CLB_Gas_Points, (Points{2000, 4000, 6500, 9000, 12500, 16000, 21000, 26000, 32000}));
    EXPECT_EQ(clb_edit().Cursor, CLB_Cursor::Split_Horizontal);
    EXPECT_FALSE(M().CLB_Top_At_Max);

    // Below 10 ms nothing moves.
    EXPECT_FALSE(CLB_Stretch_Top(9999, 0, 8, 1, 8));
    EXPECT_EQ(M().CLB_Petrol_Points[8], 18000);

    // 1 ms beyond the right edge from 22 ms: petrol x 25/22, then the gas about point 0 x 29/30
    // so that the top point stands at 31 ms.
    Eight_On_Top_Edge();
    EXPECT_TRUE(CLB_Stretch_Top(26000, 0, 8, 1, 8));
    EXPECT_TRUE(M().CLB_Top_At_Max);
    EXPECT_EQ(M().CLB_Petrol_Points, (Points{0, 2272, 4545, 6818, 10227, 13636, 18181, 22727, 25000}));
    const Points lowered = {2000, 3933, 6350, 8767, 12150, 15533, 20367, 25200, 31000};
    EXPECT_EQ(M().CLB_Gas_Points, lowered);
    EXPECT_EQ(M().CLB_Gas_Backup, lowered) << "committed";

    // The next step takes it back to the corner: x 30/29 restores the gas times.
    EXPECT_TRUE(CLB_Stretch_Top(26000, 0, 8, 1, 8));
    EXPECT_FALSE(M().CLB_Top_At_Max);
    EXPECT_EQ(clb_edit().Cursor, CLB_Cursor::Split_Vertical);
    EXPECT_EQ(M().CLB_Gas_Points, (Points{2000, 4000, 6500, 9000, 12500, 16000, 21000, 26000, 32000}));
    EXPECT_EQ(M().CLB_Petrol_Points[8], 25000);

    // Below the top edge the top point first rises to it: ratio 30/24 about point 0.
    Eight_On_Top_Edge();
    M().CLB_Gas_Points[8] = 26000;
    M().CLB_Gas_Points[7] = 20000;
    M().CLB_Gas_Backup = M().CLB_Gas_Points;
    EXPECT_TRUE(CLB_Stretch_Top(15000, 0, 8, 1, 8));
    EXPECT_EQ(M().CLB_Gas_Points, (Points{2000, 4500, 7625, 10750, 15125, 19500, 25750, 24500, 32000}));
    EXPECT_EQ(M().CLB_Petrol_Points[8], 22000);
}

TEST_F(Calibration_Edit, Top_Point_Without_A_Ratio_Stays_As_It_Is)
{
    // The anchor is the top point itself, or shares its petrol or gas time.
    Eight_On_Top_Edge();
    const CLB_Map before = M();
    EXPECT_FALSE(CLB_Stretch_Top(26000, 8, 8, 9, 8));
    EXPECT_FALSE(CLB_Stretch_Top(15000, 8, 8, 9, 8));
    M().CLB_Petrol_Points[7] = 22000;
    EXPECT_FALSE(CLB_Stretch_Top(18000, 7, 8, 8, 8));
    M().CLB_Petrol_Points[7] = 20000;
    M().CLB_Top_At_Max = true;
    M().CLB_Gas_Points[7] = 32000;
    EXPECT_FALSE(CLB_Stretch_Top(26000, 7, 8, 8, 8));
    EXPECT_TRUE(M().CLB_Top_At_Max);
    M().CLB_Gas_Points[7] = 26000;
    M().CLB_Top_At_Max = false;
    EXPECT_EQ(M().CLB_Petrol_Points, before.CLB_Petrol_Points);
    EXPECT_EQ(M().CLB_Gas_Points, before.CLB_Gas_Points);
    EXPECT_FALSE(CLB_Stretch_Top(26000, -1, 8, 0, 8));
    EXPECT_FALSE(CLB_Stretch_Top(26000, 0, 9, 1, 9));
    EXPECT_EQ(M().CLB_Petrol_Points, before.CLB_Petrol_Points);
}

// 6 pixels of a 540 x 360 plot: 222 µs of petrol (20 ms axis) and 533 µs of gas (32 ms axis).
TEST_F(Calibration_Edit, Hit_Test_Finds_The_Point_Within_Six_Pixels_Unless_It_Is_Protected)
{
    const Points gas = {2000, 6000, 9000, 14000, 20000, 26000, 0, 0, 0};
    const struct {
        const char* what;
        int32_t a, b;
        bool idling;
        int idle;
        bool point_select;
        int selected;
        int shown;
    } rows[] = {
        {"on point 3", 10000, 14000, false, 0, false, 3, 3},
        {"at the corner of its box", 10222, 14533, false, 0, false, 3, 3},
        {"a microsecond outside it", 10223, 14000, false, 0, false, -1, -1},
        {"below it", 10000, 13466, false, 0, false, -1, -1},
        {"the idle point while Idling is ticked", 5000, 9000, true, 2, false, -1, 2},
        {"the idle point while Idling is unticked", 5000, 9000, false, 2, false, 2, 2},
        {"the point below the idle point with point selection", 2000, 6000, true, 2, true, -1, 1},
        {"the point below the idle point without it", 2000, 6000, true, 2, false, 1, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Five(gas);
        chart_state().Idling_Ticked = r.idling;
        M().CLB_Idle_Point = r.idle;
        comm::state().Cap_Point_Select = r.point_select;
        CLB_Hit_Test(r.a, r.b);
        EXPECT_EQ(state().CLB_Selected_Point, r.selected);
        EXPECT_EQ(view.shown_point, r.shown);
    }
    // Found points show their times in milliseconds, the hint names them, the pointer tells the role.
    Five(gas);
    chart_state().Idling_Ticked = false;
    CLB_Hit_Test(2000, 6000);
    EXPECT_EQ(view.point_petrol, "2.00");
    EXPECT_EQ(view.point_gas, "6.00");
    EXPECT_EQ(clb_edit().Hint, "1 point");
    EXPECT_EQ(clb_edit().Cursor, CLB_Cursor::Size_All);
    CLB_Hit_Test(0, 2000);
    EXPECT_EQ(clb_edit().Cursor, CLB_Cursor::Size_Vertical);
    CLB_Hit_Test(20000, 26000);
    EXPECT_EQ(clb_edit().Cursor, CLB_Cursor::Split_Vertical);
    M().CLB_Top_At_Max = false;
    CLB_Hit_Test(20000, 26000);
    EXPECT_EQ(clb_edit().Cursor, CLB_Cursor::Split_Horizontal);
    CLB_Hit_Test(12000, 3000);
    EXPECT_EQ(clb_edit().Cursor, CLB_Cursor::Default);
    EXPECT_EQ(clb_edit().Hint, "");
}

// The rules of each point under a drag, in map units; the chart test drives the same through the
// widget's mouse.
TEST_F(Calibration_Edit, Drag_Applies_The_Rule_Of_The_Selected_Point)
{
    const Points gas = {2000, 5000, 7000, 12000, 20000, 26000, 0, 0, 0};
    struct Row {
        const char* what;
        int32_t firmware;
        int point;
        int32_t a, b;
        bool idling;
        int idle, knick;
        bool point_select;
        Points petrol, gas;
    };
    const Points P5 = {0, 2000, 5000, 10000, 15000, 20000, 777, 777, 777};
    const Points shifted = {3000, 6000, 8000, 13000, 21000, 27000, 0, 0, 0};
    const Points crossed = {2000, 5000, 7000, 21000, 20000, 26000, 0, 0, 0};
    const Row rows[] = {
        {"an inner point snapped", 0, 3, 12345, 8801, false, 0, 0, false,
         {0, 2000, 5000, 12350, 15000, 20000, 777, 777, 777}, {2000, 5000, 7000, 8850, 20000, 26000, 0, 0, 0}},
        {"past its neighbour's petrol", 0, 3, 15000, 14000, false, 0, 0, false, P5, gas},
        {"above its neighbour's gas, firmware 1.54", 154, 3, 10000, 21000, false, 0, 0, false, P5, gas},
        {"above its neighbour's gas, firmware 2.00", 200, 3, 10000, 21000, false, 0, 0, false, P5, gas},
        {"above its neighbour's gas, firmware 2.04", 204, 3, 10000, 21000, false, 0, 0, false, P5, gas},
        {"above its neighbour's gas, firmware 1.55", 155, 3, 10000, 21000, false, 0, 0, false, P5, crossed},
        {"above its neighbour's gas, firmware 1.99", 199, 3, 10000, 21000, false, 0, 0, false, P5, crossed},
        {"above its neighbour's gas, firmware 2.05", 205, 3, 10000, 21000, false, 0, 0, false, P5, crossed},
        // The top point on the right edge: point 0 up by 1000 shifts the whole curve.
        {"point 0 shifts the curve", 0, 0, 0, 3000, false, 0, 0, false, P5, shifted},
        // With the knee at point 2 point 0 reshapes below it: ratio 4/5 about 7000.
        {"point 0 below the knee", 0, 0, 0, 3000, false, 0, 2, false, P5, {3000, 5400, 7000, 12000, 20000, 26000, 0, 0, 0}},
        // Idling ticked with idle point 2 and point selection: the anchor is point 1 (ratio 2/3).
        {"point 0 below the idle point", 0, 0, 0, 3000, true, 2, 0, true, P5,
         {3000, 5000, 7000, 12000, 20000, 26000, 0, 0, 0}},
        // An idle point 0 under point selection is no anchor: the whole curve shifts.
        {"idle point 0 under point selection", 0, 0, 0, 3000, true, 0, 0, true, P5, shifted},
        // A map reply that flagged the top point: point 0's reshape runs up to it (ratio 23/24).
        {"idle point flagged on the top point", 0, 0, 0, 3000, true, 5, 0, false, P5,
         {3000, 5875, 7792, 12583, 20250, 26000, 0, 0, 0}},
        {"an idle point past the map is none", 0, 0, 0, 3000, true, 9, 0, false, P5, shifted},
        // The top point slides down the right edge; its anchor is the knee at point 3 (ratio 5/7).
        {"the top point down the right edge", 0, 5, 20000, 22000, false, 0, 3, false, P5,
         {2000, 5000, 7000, 12000, 17714, 22000, 0, 0, 0}},
        // Without Idling and knee the anchor is point 0 even with an idle point set (ratio 1/2).
        {"the top point about point 0", 0, 5, 20000, 14000, false, 3, 0, false, P5,
         {2000, 3500, 4500, 7000, 11000, 14000, 0, 0, 0}},
        {"the top point anchored on itself", 0, 5, 20000, 14000, true, 5, 0, false, P5, gas},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Five(gas);
        comm::state().Firmware_Version = r.firmware;
        comm::state().Cap_Point_Select = r.point_select;
        chart_state().Idling_Ticked = r.idling;
        M().CLB_Idle_Point = r.idle;
        state().CLB_Knick_Point = r.knick;
        state().CLB_Selected_Point = r.point;
        state().CLB_Drag_Flag = 1;
        CLB_Move_Point(r.a, r.b);
        EXPECT_EQ(M().CLB_Petrol_Points, r.petrol);
        EXPECT_EQ(M().CLB_Gas_Points, r.gas);
        EXPECT_EQ(state().CLB_Selected_Point, r.point) << "a drag keeps its point";
    }
    // The position edits show where the pointer is, the point edits where the point went.
    Five(gas);
    state().CLB_Selected_Point = 3;
    state().CLB_Drag_Flag = 1;
    CLB_Move_Point(12345, 8801);
    EXPECT_EQ(view.x, "12.35");
    EXPECT_EQ(view.point_petrol, "12.35");
    EXPECT_EQ(view.point_gas, "8.85");
}

TEST_F(Calibration_Edit, Digits_Select_And_Arrows_Nudge_The_Key_Selected_Point)
{
    const Points gas = {2000, 5000, 7000, 12000, 20000, 26000, 0, 0, 0};
    Five(gas);
    view.page = false;
    CLB_Select_Key('2');
    EXPECT_EQ(state().CLB_Selected_Point, -1) << "off the Calibration page";
    view.page = true;

    CLB_Select_Key('2');
    EXPECT_EQ(state().CLB_Selected_Point, 2);
    EXPECT_EQ(state().CLB_Key_Select_Flag, 1);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"Focus_Position"}));
    CLB_Select_Key('2');
    EXPECT_EQ(state().CLB_Selected_Point, -1) << "the same digit again deselects";
    EXPECT_EQ(state().CLB_Key_Select_Flag, 0);
    EXPECT_EQ(view.calls.back(), "Focus_Page");
    CLB_Select_Key('6');
    EXPECT_EQ(state().CLB_Selected_Point, -1) << "past the top point";

    // Arrows move the chosen point by 50 µs; without a digit's choice they do nothing.
    CLB_Move_Key(38);
    EXPECT_EQ(M().CLB_Gas_Points, gas);
    CLB_Select_Key('3');
    const struct {
        int key;
        int32_t petrol, gas;
    } steps[] = {{38, 10000, 12050}, {37, 9950, 12050}, {40, 9950, 12000}, {39, 10000, 12000}};
    for (const auto& s : steps) {
        CLB_Move_Key(s.key);
        EXPECT_EQ(M().CLB_Petrol_Points[3], s.petrol) << s.key;
        EXPECT_EQ(M().CLB_Gas_Points[3], s.gas) << s.key;
        EXPECT_EQ(state().CLB_Selected_Point, 3);
    }

    // On the top edge Up slides the top point left: petrol x 21950/22000 about point 0, truncated.
    Eight_On_Top_Edge();
    CLB_Select_Key('8');
    CLB_Move_Key(38);
    EXPECT_EQ(M().CLB_Petrol_Points, (Points{0, 1995, 3990, 5986, 8979, 11972, 15963, 19954, 21950}));
    EXPECT_EQ(M().CLB_Gas_Points[8], 32000);
}

TEST_F(Calibration_Edit, Keys_P_And_O_With_A_Digit_Set_And_Remove_The_Knee_Point)
{
    Five({2000, 5000, 7000, 12000, 20000, 26000, 0, 0, 0});
    auto hold_p = [] {
        state().CLB_Knick_Assign_Flag = 1;
        state().CLB_Knick_Flag = 1;
        state().CLB_Drag_Flag = 0;
    };
    auto hold_o = [] {
        state().CLB_Knick_Assign_Flag = 1;
        state().CLB_Drag_Flag = 1;
        state().CLB_Knick_Flag = 0;
    };
    const struct {
        const char* what;
        int knick_before;
        bool o;
        int key;
        int knick, active;
    } rows[] = {
        {"P and 3 set it", 0, false, '3', 3, 1},
        {"P and 2 move it", 3, false, '2', 2, 1},
        {"P and 0: point 0 is never one", 0, false, '0', 0, 1},
        {"P and 5: nor is the top point", 0, false, '5', 0, 1},
        {"O and its digit remove it", 3, true, '3', 0, 0},
        {"O and another digit keep it", 3, true, '2', 3, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        state().CLB_Knick_Point = r.knick_before;
        state().CLB_Knick_Active = r.knick_before != 0;
        r.o ? hold_o() : hold_p();
        CLB_Select_Key(r.key);
        EXPECT_EQ(state().CLB_Knick_Point, r.knick);
        EXPECT_EQ(state().CLB_Knick_Active, r.active);
        EXPECT_EQ(state().CLB_Selected_Point, -1);
        EXPECT_EQ(state().CLB_Key_Select_Flag, 0);
        EXPECT_EQ(state().CLB_Drag_Flag + state().CLB_Knick_Flag + state().CLB_Knick_Assign_Flag, 0);
    }

    // Ticking Idling gives an idle point of 0 the first point, the second with point selection.
    const struct {
        int before;
        bool point_select;
        int after;
    } idles[] = {{0, false, 1}, {0, true, 2}, {3, false, 3}, {3, true, 3}};
    for (const auto& i : idles) {
        M().CLB_Idle_Point = i.before;
        comm::state().Cap_Point_Select = i.point_select;
        CheckBox_CLB_IdlingClick();
        EXPECT_EQ(M().CLB_Idle_Point, i.after);
    }
}

} // namespace
