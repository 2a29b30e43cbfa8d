// The calibration chart: conversions, scale texts and grid, selection frame, trace slots and marks,
// layer sounds and pair lines as plain logic; one offscreen paint per view; and the page's map and
// trace switches through the real page.
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "link/Block_Sequencer.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "program/Program_State.h"
#include "program/Served_Windows.h"
#include "tools/calibration/CLB_Draw.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/Calibration_Live_Places.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "tools/monitoring/Live_Pass.h"
#include "tools/monitoring/Sound_Events.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace calibration;

namespace {

// An image of 560 x 400: the plot is 500 x 360.
constexpr Chart_Frame Frame_8{500, 360, 25000, 32000};
constexpr Chart_Frame Frame_5{500, 360, 20000, 32000};

// The 5-point default grid with the 2.0 ms injector's default gas times.
CLB_Map Map_5()
{
    CLB_Map m;
    m.CLB_Point_Count = 5;
    m.CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
    m.CLB_Gas_Points = {2000, 4300, 7750, 13500, 19250, 25000, 0, 0, 0};
    m.CLB_Petrol_Max = 20000;
    m.CLB_Gas_Max = 32000;
    return m;
}

std::vector<std::string> Texts(const std::vector<Scale_Text>& t)
{
    std::vector<std::string> out;
    for (const Scale_Text& s : t)
        out.push_back(s.Text);
    return out;
}

std::vector<int32_t> Positions(const std::vector<Scale_Text>& t)
{
    std::vector<int32_t> out;
    for (const Scale_Text& s : t)
        out.push_back(s.Pos);
    return out;
}

QColor Slot(int slot) { return platform::Win_Color(shell::Scheme_Color(slot)); }

class Chart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's hooks as at start-up: a suite run before this one may have reset the
        // link's state and with it the live pass's page work.
        program::Reset_Program_State();
        shell::Color_Defaults();
        shell::Settings().Colors_ON = 1;
        reset_chart_state();
        reset_map_state();
        calibration::reset_state();
        comm::live_decoder().Values = {};
        Clear_Link();
        comm::block_state().Map_Button_Down = 0;
    }
    void TearDown() override
    {
        Clear_Link();
        comm::block_state().Map_Button_Down = 0;
        reset_chart_state();
        reset_map_state();
    }

    // The link's fields the page reads and writes, as without a controller.
    static void Clear_Link()
    {
        comm::State& l = comm::state();
        l.Link_Up_Flag = 0;
        l.Initial_Read_Flag = 0;
        l.Request_Code = 0;
        l.Work_State = comm::Work_Automat;
        l.Cap_Map_Save = 0;
        l.Cap_Point_Select = 0;
        l.SL_Model_Flag = 0;
    }
};

} // namespace

TEST(Chart_Logic, Conversions_Truncate_Toward_Zero_And_Survive_A_Zero_Axis)
{
    struct Row {
        const char* what;
        int32_t got;
        int32_t want;
    } rows[] = {
        {"12345 us across", Frame_8.Petrol_To_X(12345), 246},    // 246.9
        {"8801 us up", Frame_8.Gas_To_Y(8801), 261},             // 360 - 99.01
        {"x 246 back", Frame_8.X_To_Petrol(246), 12300},
        {"y 261 back", Frame_8.Y_To_Gas(261), 8800},
        {"axis end across", Frame_8.Petrol_To_X(25000), 500},
        {"gas axis end up", Frame_8.Gas_To_Y(32000), 0},
        {"1.00 bar", Frame_8.Pressure_To_Y(100), 180},
        {"0.55 bar", Frame_8.Pressure_To_Y(55), 261},            // 360 - 99
        {"left of the plot", Frame_8.Petrol_To_X(-1010), -20},   // -20.2 toward zero
        {"below the plot", Frame_8.Y_To_Gas(370), -888},         // -888.9 toward zero
        {"no petrol axis", Chart_Frame{500, 360, 0, 32000}.Petrol_To_X(5000), 0},
        {"no plot", Chart_Frame{0, 0, 25000, 32000}.X_To_Petrol(40), 0},
        {"far beyond", Frame_8.Petrol_To_X(2000000000), 40000000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want) << r.what;
}

TEST(Chart_Logic, Scale_Texts_By_Axis)
{
    EXPECT_EQ(Texts(Petrol_Scale_Texts(Frame_5)), (std::vector<std::string>{"0", "5", "10", "15", "20"}));
    // One digit 26 pixels right of the line's x, more digits 22.
    EXPECT_EQ(Positions(Petrol_Scale_Texts(Frame_5)), (std::vector<int32_t>{26, 151, 272, 397, 522}));
    EXPECT_EQ(Texts(Petrol_Scale_Texts(Frame_8)), (std::vector<std::string>{"0", "5", "10", "15", "20", "25"}));
    EXPECT_EQ(Positions(Petrol_Scale_Texts(Frame_8)), (std::vector<int32_t>{26, 126, 222, 322, 422, 522}));

    EXPECT_EQ(Texts(Gas_Scale_Texts(Frame_8)), (std::vector<std::string>{" 5", "10", "15", "20", "25", "30"}));
    EXPECT_EQ(Positions(Gas_Scale_Texts(Frame_8)), (std::vector<int32_t>{316, 260, 204, 147, 91, 35}));
    // 1000000 div 32000 = 31 hundredths per line.
    EXPECT_EQ(Texts(Pressure_Scale_Texts(Frame_8)), (std::vector<std::string>{"0.31", "0.62", "0.93", "1.24", "1.55", "1.86"}));
    // A 25000 µs gas axis: 40 hundredths per line, four lines below the end.
    EXPECT_EQ(Texts(Pressure_Scale_Texts({500, 360, 25000, 25000})), (std::vector<std::string>{"0.40", "0.80", "1.20", "1.60"}));
}

TEST(Chart_Logic, Grid_Lines_Below_The_Axis_Ends)
{
    const Grid_Lines g8 = Chart_Grid_Lines(Frame_8);
    ASSERT_EQ(g8.X.size(), 24u);  // 1000 .. 24000
    EXPECT_EQ(g8.X.front(), 20);
    EXPECT_EQ(g8.X.back(), 480);
    EXPECT_EQ(g8.Y, (std::vector<int32_t>{304, 248, 192, 135, 79, 23}));
    EXPECT_EQ(Chart_Grid_Lines(Frame_5).X.size(), 19u);
    EXPECT_TRUE(Chart_Grid_Lines(Chart_Frame{500, 360, 1000, 5000}).X.empty());
    EXPECT_TRUE(Chart_Grid_Lines(Chart_Frame{500, 360, 1000, 5000}).Y.empty());
}

TEST(Chart_Logic, Selection_Frame_Follows_Crossing_Firmware)
{
    struct Row {
        int32_t fw;
        bool crossing;
    } fws[] = {{0, false}, {154, false}, {155, true}, {199, true}, {200, false}, {204, false}, {205, true}, {450, true}};
    for (const Row& r : fws)
        EXPECT_EQ(Crossing_Firmware(r.fw), r.crossing) << r.fw;

    CLB_Map m = Map_5();
    // Point 2 above the top point: only the crossing frame of point 0 reaches it.
    m.CLB_Gas_Points[2] = 30000;
    struct Frame_Row {
        int32_t selected;
        int32_t fw;
        QRect want;
    } rows[] = {
        // An inner point: the band between its neighbours, or the rectangle they span.
        {3, 205, QRect(QPoint(125, 0), QPoint(375, 360))},
        {3, 204, QRect(QPoint(125, 23), QPoint(375, 144))},
        // Point 0 and the top point: from x(0) to x(top) over every point, or the two corners.
        {0, 160, QRect(QPoint(0, 23), QPoint(500, 338))},
        {0, 150, QRect(QPoint(0, 79), QPoint(500, 338))},
        {5, 205, QRect(QPoint(0, 23), QPoint(500, 338))},
        {-1, 205, QRect()},
        {6, 205, QRect()},
        {9, 150, QRect()},
    };
    for (const Frame_Row& r : rows)
        EXPECT_EQ(Selection_Frame(m, Frame_5, r.selected, r.fw), r.want) << r.selected << " at " << r.fw;
}

TEST(Chart_Logic, Trace_Slot_Rule_And_Step)
{
    struct Row {
        int32_t petrol;
        int32_t slot;
    } rows[] = {{4567, 455}, {9, -1}, {10, 0}, {19, 0}, {20, 1}, {25009, 2499}, {25010, -1}, {0, -1}, {-50, -1}, {65535, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(CLB_Trace_Slot(r.petrol), r.slot) << r.petrol;

    reset_map_state();
    reset_chart_state();
    const std::array<int32_t, 8> petrol{3000, 4567, 25010, 0, 0, 0, 0, 0};
    const std::array<int32_t, 8> gas{3500, 5100, 9999, 0, 0, 0, 0, 0};
    auto& buffer = map_state().CLB_Trace_Buffer;
    CLB_Trace_Step(petrol, gas);  // trace off
    EXPECT_EQ(buffer[455], 0);
    chart_state().Trace_Down = true;
    chart_state().Trace_Inject = 2;
    CLB_Trace_Step(petrol, gas);
    EXPECT_EQ(buffer[455], 5100);
    EXPECT_EQ(buffer[299], 0);  // only the chosen injector
    chart_state().Trace_Inject = 3;  // a petrol time past the buffer is dropped
    CLB_Trace_Step(petrol, gas);
    EXPECT_EQ(std::count_if(buffer.begin(), buffer.end(), [](int32_t v) { return v != 0; }), 1);
    chart_state().Trace_Inject = 9;
    CLB_Trace_Step(petrol, gas);
    chart_state().Trace_Inject = 0;
    CLB_Trace_Step(petrol, gas);
    EXPECT_EQ(std::count_if(buffer.begin(), buffer.end(), [](int32_t v) { return v != 0; }), 1);
    reset_map_state();
    reset_chart_state();
}

TEST(Chart_Logic, Trace_Maximum_Only_Above_10_ms_And_Minimum_By_Work_State)
{
    Chart_State s;
    s.CLB_Plot_Height = 360;
    s.CLB_Trace_Max_Y = 400;
    s.CLB_Trace_Min_X = 500;
    s.CLB_Trace_Min_Y = 360;
    const int64_t k = Max_RPM_K(false, false, true);
    ASSERT_EQ(k, 120000000);
    // Exactly 10 ms petrol time: no maximum yet, but the leftmost point moves.
    Trace_Marks_Step(s, 200, 100, 10000, 12000, true, k);
    EXPECT_TRUE(s.CLB_Trace_RPM_Text.empty());
    EXPECT_EQ(s.CLB_Trace_Max_Y, 400);
    EXPECT_EQ(s.CLB_Trace_Min_X, 200);
    EXPECT_EQ(s.CLB_Trace_Min_Y, 360);  // on gas the point's height stays
    Trace_Marks_Step(s, 210, 90, 10001, 12000, false, k);
    EXPECT_EQ(s.CLB_Trace_RPM_Text, "Max R.P.M. = 10000");
    EXPECT_EQ(s.CLB_Trace_Max_X, 210);
    EXPECT_EQ(s.CLB_Trace_Max_Y, 90);
    EXPECT_EQ(s.CLB_Trace_Min_X, 200);
    // Lower on the chart, or without a gas time: the maximum stays.
    Trace_Marks_Step(s, 300, 95, 15000, 9000, false, k);
    Trace_Marks_Step(s, 300, 10, 15000, 0, false, k);
    EXPECT_EQ(s.CLB_Trace_Max_Y, 90);
    // Further left off gas: the minimum sits on the text line.
    Trace_Marks_Step(s, 150, 200, 5000, 5000, false, k);
    EXPECT_EQ(s.CLB_Trace_Min_X, 150);
    EXPECT_EQ(s.CLB_Trace_Min_Y, 343);
    // No petrol time: nothing moves.
    Trace_Marks_Step(s, 100, 5, 0, 5000, false, k);
    EXPECT_EQ(s.CLB_Trace_Min_X, 150);

    struct K_Row {
        bool no_sequent, petrol_pass, sequent;
        int64_t k;
    } ks[] = {{true, true, false, 60000000}, {true, false, false, 300000000}, {false, false, true, 120000000},
              {false, true, false, 30000000}, {false, false, false, 30000000}};
    for (const K_Row& r : ks)
        EXPECT_EQ(Max_RPM_K(r.no_sequent, r.petrol_pass, r.sequent), r.k);

    EXPECT_EQ(Min_Petrol_Text(Frame_8, 91), "Min petrol = 4.5 ms");  // 4550 µs
    EXPECT_EQ(Min_Petrol_Text(Frame_8, 500), "Min petrol = 25.0 ms");
}

TEST(Chart_Logic, Layer_Cells_Sound_New_Then_Corrected_And_Not_On_Return_To_Zero)
{
    struct Row {
        int32_t cell;
        int event;
        int32_t shown_after;
    } gas_rows[] = {{0, 0, 0}, {150, 1, 150}, {150, 0, 150}, {180, 3, 180}, {0, 0, 0}, {0, 0, 0}, {90, 1, 90}};
    int32_t shown = 0;
    for (const Row& r : gas_rows) {
        EXPECT_EQ(Layer_Cell_Event(r.cell, shown, 1, 3), r.event) << r.cell;
        EXPECT_EQ(shown, r.shown_after);
    }
    shown = 0;
    EXPECT_EQ(Layer_Cell_Event(70, shown, 2, 4), 2);
    EXPECT_EQ(Layer_Cell_Event(71, shown, 2, 4), 4);
}

TEST(Chart_Logic, Pair_Lines_First_Pair_Thick_But_Not_Counted)
{
    CLB_Map m;
    m.CLB_Point_Count = 8;
    m.CLB_Petrol_Points = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
    //                 cell 1: 6.0/4.0 ms    2: 7.0/5.5 ms   3: below point 2   4: 0.5 ms apart  5: no petrol
    m.CLB_MAP_Gas_Layer = {600, 700, 300, 800, 900, 0};
    m.CLB_MAP_Petrol_Layer = {400, 550, 100, 750, 0, 500};
    const Pair_Lines p = Chart_Pair_Lines(m, Frame_8, 6, {});
    ASSERT_EQ(p.Lines.size(), 4u);
    EXPECT_EQ(p.Counted, 1);
    const bool correction[] = {true, true, false, false};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p.Lines[i].Cell, int32_t(i + 1));
        EXPECT_EQ(p.Lines[i].Needs_Correction, correction[i]) << i;
    }
    // 6000 µs at x 120 and 4000 µs at x 80, each end 3 pixels in.
    EXPECT_EQ(p.Lines[0].X1, 117);
    EXPECT_EQ(p.Lines[0].X2, 83);
    // 1 ms apart exactly is not enough.
    m.CLB_MAP_Gas_Layer = {600, 700};
    m.CLB_MAP_Petrol_Layer = {400, 600};
    EXPECT_EQ(Chart_Pair_Lines(m, Frame_8, 2, {}).Counted, 0);
    // A table length from identification past the map's 32 cells reads no further.
    m.CLB_MAP_Gas_Layer.fill(700);
    m.CLB_MAP_Petrol_Layer.fill(400);
    EXPECT_EQ(Chart_Pair_Lines(m, Frame_8, 255, {}).Lines.size(), 32u);
    EXPECT_EQ(Chart_Pair_Lines(m, Frame_8, 40, {}).Counted, 31);
}

// ---- painting ----

TEST_F(Chart, Times_View_Paints_Line_Points_Selection_And_Grid)
{
    CLB_Map m = Map_5();
    QImage plot(500, 360, QImage::Format_ARGB32_Premultiplied);
    Chart_View v;
    v.Colors_ON = true;
    v.Grid_On = true;
    v.Selected_Point = 2;
    v.Firmware_Version = 205;
    Chart_State& s = chart_state();
    EXPECT_TRUE(Paint_Plot(plot, m, Frame_5, v, s).empty());
    // Point 3 (250, 209) in its point colour, point 2 (125, 264) under its selection mark.
    EXPECT_EQ(plot.pixelColor(250 + 3, 209), Slot(67));
    EXPECT_EQ(plot.pixelColor(125 + 9, 273), Slot(69));
    // The selection band's edge at x(1) = 50, the ground between.
    EXPECT_EQ(plot.pixelColor(50, 100), Slot(69));
    EXPECT_EQ(plot.pixelColor(410, 330), Slot(65));
    // The operating point at the origin, circled white.
    EXPECT_EQ(plot.pixelColor(7, 360 - 1), QColor(Qt::white));

    QImage image(560, 400, QImage::Format_ARGB32_Premultiplied);
    Paint_Background(image, Frame_5, v, s);
    // Bottom strip in the petrol ground, side strips in the gas ground.
    EXPECT_EQ(image.pixelColor(300, 398), Slot(14));
    EXPECT_EQ(image.pixelColor(2, 25), Slot(12));
    EXPECT_EQ(image.pixelColor(557, 25), Slot(12));
}

TEST_F(Chart, Map_View_Paints_Layers_And_Raises_Their_Sounds_Once)
{
    CLB_Map m = Map_5();
    m.CLB_MAP_Gas_Layer = {0, 600, 700};
    m.CLB_MAP_Petrol_Layer = {0, 400, 0};
    Chart_State& s = chart_state();
    s.Map_View = true;
    s.Top_Layer0 = true;
    Chart_View v;
    v.Colors_ON = true;
    v.Sound_ON = true;
    v.Table_Block_Length = 32;
    v.Cap_Map_Save = true;
    v.Pressure = {1000, 1.0};
    QImage plot(500, 360, QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Paint_Plot(plot, m, Frame_5, v, s), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(m.CLB_MAP_Gas_Shown[1], 600);
    EXPECT_EQ(m.CLB_MAP_Petrol_Shown[1], 400);
    // The gas cell at 7.0 ms in the gas layer's colour.
    const int32_t y = Frame_5.Pressure_To_Y(Layer_Cell_Pressure(2, 32, v.Pressure));
    ASSERT_GT(y, 0);
    ASSERT_LT(y, 360);
    EXPECT_EQ(plot.pixelColor(Frame_5.Petrol_To_X(7000) + 2, y), Slot(84));
    // Drawn again unchanged: silent. A corrected cell, then the cell emptied.
    EXPECT_TRUE(Paint_Plot(plot, m, Frame_5, v, s).empty());
    m.CLB_MAP_Gas_Layer[2] = 720;
    EXPECT_EQ(Paint_Plot(plot, m, Frame_5, v, s), (std::vector<int>{3}));
    m.CLB_MAP_Gas_Layer[2] = 0;
    EXPECT_TRUE(Paint_Plot(plot, m, Frame_5, v, s).empty());
    EXPECT_EQ(m.CLB_MAP_Gas_Shown[2], 0);
    // Without sounds the copies still follow.
    v.Sound_ON = false;
    m.CLB_MAP_Gas_Layer[2] = 650;
    EXPECT_TRUE(Paint_Plot(plot, m, Frame_5, v, s).empty());
    EXPECT_EQ(m.CLB_MAP_Gas_Shown[2], 650);
}

TEST_F(Chart, Trace_View_Paints_Slots_And_Marks)
{
    CLB_Map m = Map_5();
    Chart_State& s = chart_state();
    CLB_Set_Image_Size(560, 400);
    CLB_Trace_Switched(true);
    EXPECT_EQ(s.CLB_Trace_Max_Y, 400);
    EXPECT_EQ(s.CLB_Trace_Min_X, 500);
    map_state().CLB_Trace_Buffer[799] = 9000;    // 8.0 ms petrol
    map_state().CLB_Trace_Buffer[1199] = 12000;  // 12.0 ms petrol
    Chart_View v;
    v.Colors_ON = true;
    v.Live_Petrol_Time = 12000;
    v.Live_Gas_Time = 15000;
    v.Max_RPM_K = 120000000;
    QImage plot(500, 360, QImage::Format_ARGB32_Premultiplied);
    Paint_Plot(plot, m, Frame_5, v, s);
    EXPECT_EQ(plot.pixelColor(300 + 2, Frame_5.Gas_To_Y(12000)), QColor(0, 128, 0));
    // The leftmost trace point carries the minimum's mark.
    EXPECT_EQ(plot.pixelColor(200 + 3, Frame_5.Gas_To_Y(9000)), Slot(87));
    // The trace point is the leftmost, the operating point the highest above 10 ms.
    EXPECT_EQ(s.CLB_Trace_Min_X, 200);
    EXPECT_EQ(s.CLB_Trace_RPM_Text, "Max R.P.M. = 8000");
    EXPECT_EQ(s.CLB_Trace_Max_X, 300);
    // Switching on again starts over.
    CLB_Trace_Switched(true);
    EXPECT_TRUE(s.CLB_Trace_RPM_Text.empty());
    EXPECT_EQ(map_state().CLB_Trace_Buffer[799], 0);
}

TEST_F(Chart, Redraw_Composes_Background_And_Plot_Into_The_Page_Chart)
{
    TabSheet_Calibration page;
    program::Served().Calibration = &page;
    page.resize(780, 470);
    page.show();
    map_state().Map = Map_5();
    CLB_Init_Chart();
    EXPECT_EQ(chart_state().CLB_Image_Width, 500);
    EXPECT_EQ(chart_state().CLB_Plot_Height, 360);
    CLB_Draw_Grid();
    const int64_t before = chart_state().Redraws;
    CLB_Draw_Chart();
    EXPECT_EQ(chart_state().Redraws, before + 1);
    const QImage& shown = page.Image_CLB->Picture();
    ASSERT_EQ(shown.size(), QSize(500, 400));
    // The plot's frame at (30, 20) over the background.
    EXPECT_EQ(shown.pixelColor(30, 100), Slot(68));
    EXPECT_EQ(page.Image_CLB->Pixel_At(30, 100), Slot(68));
    EXPECT_EQ(page.Image_CLB->Pixel_At(-1, 100), QColor(Qt::transparent));
}

// Out of sight the chart is not drawn: its pictures wait until the page shows. What a drawing does
// besides goes on: the layers' new cells are taken as news and queue their sounds, and the page,
// once shown, has the chart a drawing in sight gives.
TEST_F(Chart, Out_Of_Sight_The_Chart_Waits_For_Its_Page_And_The_Layers_Still_Sound)
{
    TabSheet_Calibration page;
    program::Served().Calibration = &page;
    page.resize(780, 470);
    map_state().Map = Map_5();
    CLB_Init_Chart();
    monitoring::Reset_Sounds();
    shell::Settings().Sound_ON = 1;
    monitoring::Sound_Event_Table()[1].Path = "Gas.wav";
    monitoring::Sound_Event_Table()[2].Path = "Petrol.wav";
    comm::state().Table_Block_Length = 32;
    chart_state().Map_View = true;
    CLB_Map& m = map_state().Map;
    m.CLB_MAP_Gas_Layer[1] = 600;
    m.CLB_MAP_Petrol_Layer[1] = 400;

    CLB_Draw_Grid();
    CLB_Draw_Chart();
    const Chart_State& s = chart_state();
    EXPECT_TRUE(s.Background.isNull());
    EXPECT_TRUE(s.Plot_Base.isNull());
    EXPECT_TRUE(s.Composed.isNull());
    EXPECT_TRUE(page.Image_CLB->Picture().isNull());
    EXPECT_EQ(m.CLB_MAP_Gas_Shown[1], 600);
    EXPECT_EQ(m.CLB_MAP_Petrol_Shown[1], 400);
    EXPECT_EQ(monitoring::Sound_Queue_Text(), " 1 2");

    page.show();
    const QImage shown = page.Image_CLB->Picture();
    ASSERT_EQ(shown.size(), QSize(500, 400));
    // The plot's frame at (30, 20) over the background, and the same chart a drawing in sight gives.
    EXPECT_EQ(shown.pixelColor(30, 100), Slot(68));
    CLB_Draw_Grid();
    CLB_Draw_Chart();
    EXPECT_EQ(page.Image_CLB->Picture(), shown);

    // A cell corrected while the page is hidden: the chart shown last stays until the page shows.
    page.hide();
    m.CLB_MAP_Gas_Layer[1] = 800;
    CLB_Draw_Chart();
    EXPECT_EQ(page.Image_CLB->Picture(), shown);
    EXPECT_EQ(m.CLB_MAP_Gas_Shown[1], 800);
    page.show();
    EXPECT_NE(page.Image_CLB->Picture(), shown);
    monitoring::Reset_Sounds();
}

// A redraw puts the operating point on the plot it kept from the last one when nothing else the
// plot shows has changed: whatever changed between two redraws, the page shows what a whole drawing
// shows, its place shows every pixel of it (the place repaints only where the chart changed), and
// the layers' cells are taken as news as a whole drawing takes them.
TEST_F(Chart, Redraws_Show_What_A_Whole_Drawing_Shows)
{
    TabSheet_Calibration page;
    program::Served().Calibration = &page;
    page.resize(780, 470);
    map_state().Map = Map_5();
    CLB_Init_Chart();
    CLB_Draw_Grid();
    comm::Live_Values& live = comm::live_decoder().Values;
    shell::Settings_Class& settings = shell::Settings();
    const auto restore = qScopeGuard([&settings] {
        settings.Skin_On = 0;
        settings.Colors_ON = 1;
        settings.CLB_View_Grid = 1;
        shell::Color_Defaults();
    });
    Chart_State& s = chart_state();
    CLB_Map& m = map_state().Map;
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"first drawing", [] {}},
        {"point moves", [&] { live.Live_Petrol_Time = 6000, live.Live_Gas_Time = 9000; }},
        {"point moves a little", [&] { live.Live_Petrol_Time = 6100, live.Live_Gas_Time = 9050; }},
        {"nothing changes", [] {}},
        {"point in the plot's corner", [&] { live.Live_Petrol_Time = 0, live.Live_Gas_Time = 0; }},
        {"point off the plot", [&] { live.Live_Petrol_Time = 30000, live.Live_Gas_Time = 40000; }},
        {"point half over the plot's top right corner", [&] {
             live.Live_Petrol_Time = 19900, live.Live_Gas_Time = 31900;
         }},
        {"point back on the plot", [&] { live.Live_Petrol_Time = 6000, live.Live_Gas_Time = 9000; }},
        {"point's colour, the point still", [] { shell::color_state().Color_Palette_ON[72] = 0x00FF80; }},
        {"map point moves under the point", [&] {
             live.Live_Petrol_Time = 10000, live.Live_Gas_Time = 13500;
             m.CLB_Gas_Points[3] = 14000;
         }},
        {"point selected", [] { calibration::state().CLB_Selected_Point = 2; }},
        {"grid off", [&] { settings.CLB_View_Grid = 0; }},
        {"line colour", [] { shell::color_state().Color_Palette_ON[66] = 0x123456; }},
        {"map view with a layer cell", [&] {
             s.Map_View = true;
             m.CLB_MAP_Gas_Layer[2] = 700;
             live.Live_Press_Coll = 80;
         }},
        {"layer cell corrected", [&] { m.CLB_MAP_Gas_Layer[2] = 720; }},
        {"point moves on the map", [&] { live.Live_Press_Coll = 95, live.Live_Petrol_Time = 7000; }},
        {"skin without colours", [&] { settings.Skin_On = 1, settings.Colors_ON = 0; }},
        {"point moves over the skin", [&] { live.Live_Petrol_Time = 7100; }},
    };
    for (const auto& step : steps) {
        step.change();
        const CLB_Map map = m;
        Chart_State whole = s;
        // The copy holds none of the redraw's pictures: the redraw may draw over one the page let go.
        whole.Composed = whole.Spare = whole.Plot = whole.Plot_Base = QImage();
        CLB_Draw_Chart();
        CLB_Map whole_map = map;
        QImage plot(whole.CLB_Plot_Width, whole.CLB_Plot_Height, QImage::Format_ARGB32_Premultiplied);
        Paint_Plot(plot, whole_map, Current_Frame(), Current_Chart_View(), whole);
        whole.Background = s.Background;
        whole.Plot = plot;
        Compose_Chart(whole);
        EXPECT_TRUE(page.Image_CLB->Picture() == whole.Composed) << step.what;
        EXPECT_EQ(m.CLB_MAP_Gas_Shown, whole_map.CLB_MAP_Gas_Shown) << step.what;
        // The place is as large as the chart: it shows the chart over the window's colour.
        QImage place(page.Image_CLB->size(), QImage::Format_RGB32);
        place.fill(page.Image_CLB->palette().color(QPalette::Window));
        QPainter(&place).drawImage(0, 0, whole.Composed);
        EXPECT_TRUE(page.Image_CLB->grab().toImage().convertToFormat(QImage::Format_RGB32) == place) << step.what;
    }
}

// The "Top layer" buttons: the one the work mode selects is captioned with that mode, and the
// layer of a button's caption is the one drawn over the other where both have a point.
TEST_F(Chart, Top_Layer_Buttons_Draw_The_Layer_Their_Caption_Names_On_Top)
{
    TabSheet_Calibration page;
    program::Served().Calibration = &page;
    comm::State& link = comm::state();
    for (auto [work, caption] : {std::pair{comm::Work_Gas, "Gas"}, std::pair{comm::Work_Petrol, "Petrol"}}) {
        link.Work_State = work;
        page.Button_CLB_Mapa->click();
        QRadioButton* on = page.RadioButton_MAP_TopLayer0->isChecked() ? page.RadioButton_MAP_TopLayer0
                                                                        : page.RadioButton_MAP_TopLayer1;
        EXPECT_EQ(on->text().toStdString(), caption);
        page.Button_CLB_Mapa->click();
    }

    CLB_Map m = Map_5();
    m.CLB_MAP_Gas_Layer = {0, 0, 700};
    m.CLB_MAP_Petrol_Layer = {0, 0, 700};
    Chart_View v;
    v.Colors_ON = true;
    v.Table_Block_Length = 32;
    v.Pressure = {1000, 1.0};
    const int32_t y = Frame_5.Pressure_To_Y(Layer_Cell_Pressure(2, 32, v.Pressure));
    const int32_t x = Frame_5.Petrol_To_X(7000) + 2;
    for (QRadioButton* button : {page.RadioButton_MAP_TopLayer0, page.RadioButton_MAP_TopLayer1}) {
        const bool gas = button->text() == "Gas";
        ASSERT_TRUE(gas || button->text() == "Petrol") << button->text().toStdString();
        button->click();
        Chart_State& s = chart_state();
        s.Map_View = true;
        QImage plot(500, 360, QImage::Format_ARGB32_Premultiplied);
        Paint_Plot(plot, m, Frame_5, v, s);
        EXPECT_EQ(plot.pixelColor(x, y), Slot(gas ? 84 : 85)) << button->text().toStdString();
    }
}

TEST_F(Chart, Map_Switch_Sets_Panels_Top_Layer_And_Asks_For_Layers_Only_While_Linked)
{
    TabSheet_Calibration page;
    program::Served().Calibration = &page;
    comm::State& link = comm::state();
    struct Row {
        bool linked;
        uint8_t work;
        bool cap_map_save;
        bool top1;
        uint8_t request;
    } rows[] = {
        {true, comm::Work_Gas, true, true, comm::Comm_Request_Read_Map_Tables},
        {true, comm::Work_Petrol, false, false, comm::Comm_Request_Read_Map_Tables},
        {false, comm::Work_Gas, true, true, 0},
    };
    for (const Row& r : rows) {
        link.Link_Up_Flag = r.linked;
        link.Work_State = r.work;
        link.Cap_Map_Save = r.cap_map_save;
        link.Request_Code = 0;
        page.Button_CLB_Mapa->click();
        EXPECT_TRUE(chart_state().Map_View);
        EXPECT_EQ(comm::block_state().Map_Button_Down, 1);
        EXPECT_EQ(link.Initial_Read_Flag, 1);
        EXPECT_EQ(link.Request_Code, r.request);
        EXPECT_FALSE(page.Panel_Map->isHidden());
        EXPECT_TRUE(page.Panel_CLB_TempGas_Panel->isHidden());
        EXPECT_EQ(page.RadioButton_MAP_TopLayer1->isChecked(), r.top1);
        EXPECT_EQ(chart_state().Top_Layer0, !r.top1);
        EXPECT_EQ(page.Button_CLB_Map_Ctrl->isEnabled(), r.cap_map_save);
        page.Button_CLB_Mapa->click();
        EXPECT_FALSE(chart_state().Map_View);
        EXPECT_EQ(link.Initial_Read_Flag, 0);
        EXPECT_TRUE(page.Panel_Map->isHidden());
        EXPECT_FALSE(page.Panel_CLB_TempGas_Panel->isHidden());
        EXPECT_FALSE(page.Button_CLB_Map_Ctrl->isEnabled());
    }
}

TEST_F(Chart, Trace_Switch_Shares_The_Place_With_Map_And_Gas_Temperature)
{
    TabSheet_Calibration page;
    program::Served().Calibration = &page;
    configuration::state().Configuration.Inject_Num = 6;
    map_state().CLB_Trace_Buffer[10] = 5000;
    page.Button_CLB_Trace->click();
    EXPECT_TRUE(chart_state().Trace_Down);
    EXPECT_FALSE(page.Panel_Trace->isHidden());
    EXPECT_TRUE(page.Panel_CLB_TempGas_Panel->isHidden());
    EXPECT_EQ(page.UpDown_TRC_Inject->maximum(), 6);
    EXPECT_EQ(page.UpDown_TRC_Inject->value(), 1);
    EXPECT_EQ(map_state().CLB_Trace_Buffer[10], 0);
    map_state().CLB_Trace_Buffer[10] = 5000;
    page.Button_TRC_Clear->click();
    EXPECT_EQ(map_state().CLB_Trace_Buffer[10], 0);
    // The map view over the trace, and back to the trace.
    page.Button_CLB_Mapa->click();
    EXPECT_TRUE(page.Panel_Trace->isHidden());
    page.Button_CLB_Mapa->click();
    EXPECT_FALSE(page.Panel_Trace->isHidden());
    EXPECT_TRUE(page.Panel_CLB_TempGas_Panel->isHidden());
    page.Button_CLB_Trace->click();
    EXPECT_FALSE(chart_state().Trace_Down);
    EXPECT_TRUE(page.Panel_Trace->isHidden());
    EXPECT_FALSE(page.Panel_CLB_TempGas_Panel->isHidden());
    configuration::reset_state();
}

TEST_F(Chart, Live_Pass_Steps_Fill_The_Trace_And_Show_The_Page)
{
    TabSheet_Calibration page;
    program::Served().Calibration = &page;
    page.resize(780, 470);
    page.show();
    // The page stands alone: it takes the place the wiring gives the main window's page.
    const std::vector<QMetaObject::Connection> places = calibration::Take_Live_Places(
        [p = QPointer<TabSheet_Calibration>(&page)] { return p.data(); }, {}, {});
    const auto drop = qScopeGuard([&places] {
        for (const QMetaObject::Connection& c : places)
            QObject::disconnect(c);
    });
    map_state().Map = Map_5();
    CLB_Init_Chart();
    page.Button_CLB_Trace->click();
    page.UpDown_TRC_Inject->setMaximum(4);
    page.UpDown_TRC_Inject->setValue(2);
    comm::Live_Values& v = comm::live_decoder().Values;
    v.Live_Petrol_Times = {3000, 4567, 0, 0, 0, 0, 0, 0};
    v.Live_Gas_Times = {3500, 5100, 0, 0, 0, 0, 0, 0};
    v.Live_RPM = 2450;
    v.Live_Gas_Time = 8120;
    v.Live_Petrol_Time = 6350;
    v.Live_Press_Coll = 62;
    monitoring::Live_Pass_Step(comm::Live_Step::Calibration_Trace, comm::live_values());
    EXPECT_EQ(map_state().CLB_Trace_Buffer[455], 5100);
    EXPECT_EQ(map_state().CLB_Trace_Buffer[299], 0);
    const int64_t before = chart_state().Redraws;
    monitoring::Live_Pass_Step(comm::Live_Step::Displays, comm::live_values());
    EXPECT_EQ(chart_state().Redraws, before + 1);
    EXPECT_EQ(page.Panel_CLB_RPM->text(), "2450");
    EXPECT_EQ(page.Panel_CLB_Gas->text(), "8.12");
    EXPECT_EQ(page.Panel_CLB_Petrol->text(), "6.35");
    EXPECT_EQ(page.Panel_CLB_PressColl->text(), "0.62");
    // The trace point at 4.56 ms, the leftmost, shows with its mark in the picture on the page.
    const QImage& shown = page.Image_CLB->Picture();
    const Chart_Frame f = Current_Frame();
    EXPECT_EQ(shown.pixelColor(CLB_Plot_Left + f.Petrol_To_X(4560) + 3, CLB_Plot_Top + f.Gas_To_Y(5100)), Slot(87));
}
