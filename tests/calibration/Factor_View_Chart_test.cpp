// The factor view through the real chart of the Calibration page, offscreen: the box and its label
// switch it, drags and keys edit factors by the rules of each point in steps of 50, and the drawing
// uses the factor view's axis, texts and colours. The chart is 500 x 400 pixels, the plot 440 x 360
// from (30, 20): on the 20 ms axis a pixel is 45.45 µs of petrol; on the factor axis of 25000 one
// is 69.44 factor units. Expected maps are worked out by hand.
#include "calibration/Chart_Page_Rig.h"
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/CLB_Factors.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Factor_View.h"
#include "tools/calibration/CLB_Map_Control.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace calibration;

namespace {

using namespace chart_rig;

// Five points on the 0, 2, 5, 10, 15, 20 ms grid with the factors 1.20 (borrowed by point 0),
// 1.20, 1.10, 1.15, 1.20 and 1.25 (highest 12500: axis 25000, step 2000). Their pixels:
// x 30, 74, 140, 250, 360, 470 and y 208, 208, 222, 215, 208, 200.
const Points P5_Factor_View_Chart = {0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
const Points G5_Factor_View_Chart = {1500, 2400, 5500, 11500, 18000, 25000, 0, 0, 0};

// Digits and arrows go to the factor view's keys.
class Factor_Chart : public Chart_Page_Rig {
protected:
    Factor_Chart()
    {
        Digit_Key = CLB_Factor_Select_Key;
        Arrow_Key = CLB_Factor_Move_Key;
    }
    void Load(bool factor_view)
    {
        Set_Map(5, 20000, P5_Factor_View_Chart, G5_Factor_View_Chart, true);
        shell::Settings().CLB_Diagram = factor_view;
        page->CheckBox_CLB_Diagram->setChecked(factor_view);
        CLB_Init_Chart();
        CLB_Draw_Grid();
        CLB_Draw_Chart();
    }
};

} // namespace

TEST_F(Factor_Chart, Drags_And_Keys_Edit_Factors_By_The_Rules_Of_Each_Point)
{
    struct Row {
        const char* what;
        int32_t firmware;
        std::vector<Step> steps;
        Points petrol, gas;
    };
    const Row rows[] = {
        // Point 3 grabbed at (10000, 1.15); the pointer at 10545 µs and 1.2152 moves it by whole
        // steps of 50: 10500 µs and 1.2150, gas 1.2150 × 10500 = 12757 µs. Crossing firmware
        // lets the factor pass point 4's 1.20.
        {"an inner point in steps of 50", 450, {Move(250, 215), Press(250, 215), Move(262, 205), Release(262, 205)},
         {0, 2000, 5000, 10500, 15000, 20000, 0, 0, 0}, {1500, 2400, 5500, 12757, 18000, 25000, 0, 0, 0}},
        // Without crossing (1.54), 1.2150 lies above point 4's 1.20: nothing moves.
        {"an inner point held between its neighbours", 154,
         {Move(250, 215), Press(250, 215), Move(262, 205), Release(262, 205)}, P5_Factor_View_Chart, G5_Factor_View_Chart},
        // Point 0 to 1.3850 (pointer 1.3888): every factor + 0.1850; point 0's gas (petrol 0)
        // stays 1500: 2000 × 1.3850 = 2770, 5000 × 1.2850 = 6425, 10000 × 1.3350, 15000 × 1.3850,
        // 20000 × 1.4350.
        {"point 0 shifts the factors and keeps its gas", 154,
         {Move(30, 208), Press(30, 208), Move(30, 180), Release(30, 180)}, P5_Factor_View_Chart,
         {1500, 2770, 6425, 13350, 20775, 28700, 0, 0, 0}},
        // The top point to 1.5250 (pointer 1.5277) about point 0 (1.20): ratio 3250 / 500 = 6.5 of
        // each factor's distance: point 2 5500 → 0.55 × 5000 = 2750, point 3 0.8750 × 10000.
        {"the top point reshapes about point 0", 154,
         {Move(470, 200), Press(470, 200), Move(470, 160), Release(470, 160)}, P5_Factor_View_Chart,
         {1500, 2400, 2750, 8750, 18000, 30500, 0, 0, 0}},
        // To 2.40: ratio 24; point 2 would go to -1.20 and keeps 1.10, point 3 reaches 0; the top
        // point's 20000 × 2.40 = 48000 µs is cut to 32000.
        {"a reshape that would leave the axis", 154,
         {Move(470, 200), Press(470, 200), Move(470, 34), Release(470, 34)}, P5_Factor_View_Chart,
         {1500, 2400, 5500, 0, 18000, 32000, 0, 0, 0}},
        // Digit 3, then up: + 0.01 (1.16, 11600 µs); then right: + 50 µs (11600 × 1.0050 = 11658).
        {"digit and arrows", 154, {Digit('3'), Arrow(38), Arrow(39)}, {0, 2000, 5000, 10050, 15000, 20000, 0, 0, 0},
         {1500, 2400, 5500, 11658, 18000, 25000, 0, 0, 0}},
        // The same digit again lets the point go: the arrow then does nothing.
        {"digit twice lets go", 154, {Digit('3'), Digit('3'), Arrow(38)}, P5_Factor_View_Chart, G5_Factor_View_Chart},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        reset_state();
        reset_factor_state();
        comm::state().Firmware_Version = r.firmware;
        Load(true);
        Run(r.steps);
        const CLB_Map& m = map_state().Map;
        EXPECT_EQ(m.CLB_Petrol_Points, r.petrol);
        EXPECT_EQ(m.CLB_Gas_Points, r.gas);
        Let_Go();
    }
}

TEST_F(Factor_Chart, Hover_Shows_Factors_And_The_Box_Switches_The_View)
{
    Load(true);
    EXPECT_EQ(map_state().Map.CLB_Gas_Max, 25000);
    EXPECT_EQ(factor_state().CLB_Factor_Step, 2000);
    auto base = [](QLineEdit* e) { return e->palette().color(QPalette::Base); };
    Move_To(250, 215);
    EXPECT_EQ(state().CLB_Factor_Selected, 3);
    // The chart's selection frame follows the factor view's selection.
    EXPECT_EQ(state().CLB_Selected_Point, 3);
    EXPECT_EQ(page->Edit_CLB_Petrol->text(), "10.00");
    EXPECT_EQ(page->Edit_CLB_Gas->text(), "1.15");
    EXPECT_EQ(base(page->Edit_CLB_Gas), QColor(0, 255, 0));
    EXPECT_EQ(base(page->Edit_CLB_Petrol), QColor(255, 255, 0));
    EXPECT_EQ(page->Label_CLB_Point_Num->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // 10000 µs and 1.1458 as the position edits show them.
    EXPECT_EQ(page->Edit_x_pos->text(), "10.00");
    EXPECT_EQ(page->Edit_y_pos->text(), "1.14");
    EXPECT_EQ(page->Image_CLB->cursor().shape(), Qt::SizeAllCursor);
    Move_To(470, 200);
    EXPECT_EQ(page->Image_CLB->cursor().shape(), Qt::SplitVCursor);

    // The label and the box switch the view and write the setting; the map is not touched.
    Move_To(200, 120);
    QTest::mouseClick(page->Label_CLB_Diagram, Qt::LeftButton);
    EXPECT_EQ(shell::Settings().CLB_Diagram, 0);
    EXPECT_FALSE(page->CheckBox_CLB_Diagram->isChecked());
    EXPECT_EQ(map_state().Map.CLB_Gas_Max, 32000);
    page->CheckBox_CLB_Diagram->click();
    EXPECT_EQ(shell::Settings().CLB_Diagram, 1);
    EXPECT_EQ(map_state().Map.CLB_Gas_Max, 25000);
    EXPECT_EQ(map_state().Map.CLB_Gas_Points, G5_Factor_View_Chart);
}

// The top point dragged to 2.40 (pointer 2.4027, in steps of 50 from 1.25): 20000 × 2.40 = 48000 µs
// is cut to 32000, whose factor is 32000 × 10000 / 20000 = 1.60, where the chart draws the point.
// Both edits that show the factor show 1.60, during the drag and after it; switched to the times,
// the edits show the point's 32 ms (and 20 ms), and back in the factor view its 1.60 again.
TEST_F(Factor_Chart, A_Cut_Drag_Shows_The_Cut_Value_In_Both_Views)
{
    Load(true);
    Run({Move(470, 200), Press(470, 200), Move(470, 34)});
    ASSERT_EQ(map_state().Map.CLB_Gas_Points[5], 32000);
    ASSERT_EQ(factor_state().CLB_Factor_Points[5], 16000);
    EXPECT_EQ(page->Edit_y_pos->text(), "1.60");
    EXPECT_EQ(page->Edit_CLB_Gas->text(), "1.60");
    EXPECT_EQ(page->Edit_CLB_Petrol->text(), "20.00");
    Run({Release(470, 34)});
    EXPECT_EQ(page->Edit_y_pos->text(), "1.60");
    EXPECT_EQ(page->Edit_CLB_Gas->text(), "1.60");

    page->CheckBox_CLB_Diagram->click();
    ASSERT_EQ(shell::Settings().CLB_Diagram, 0);
    EXPECT_EQ(page->Edit_CLB_Gas->text(), "32");
    EXPECT_EQ(page->Edit_CLB_Petrol->text(), "20");
    EXPECT_EQ(page->Edit_y_pos->text(), "32");
    page->CheckBox_CLB_Diagram->click();
    ASSERT_EQ(shell::Settings().CLB_Diagram, 1);
    EXPECT_EQ(page->Edit_CLB_Gas->text(), "1.60");
    EXPECT_EQ(page->Edit_y_pos->text(), "1.60");
}

namespace {

int Count_Colour(const QImage& image, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

} // namespace

// What the factor view draws differently: the A line colour instead of the map line's, the
// calculated curve in its A colour, the operating point only with a petrol time, and the factor
// scale texts with two decimals.
TEST_F(Factor_Chart, Draws_In_Its_Own_Colours_And_Scale)
{
    // Defaults (Windows 00BBGGRR): line 0x8000FF, line A 0xFF00FF, curve 0xFF00FF / A 0x0000FF,
    // operating point 0x008000.
    const QRgb line = qRgb(0xFF, 0x00, 0x80), line_a = qRgb(0xFF, 0x00, 0xFF), calc_a = qRgb(0xFF, 0x00, 0x00);
    const QRgb operating = qRgb(0x00, 0x80, 0x00);
    comm::Live_Values& live = comm::live_decoder().Values;
    live.Live_Petrol_Time = 10000;
    live.Live_Gas_Time = 11000;
    Load(false);
    EXPECT_GT(Count_Colour(chart_state().Plot, line), 100);
    EXPECT_EQ(Count_Colour(chart_state().Plot, line_a), 0);

    Load(true);
    EXPECT_EQ(Count_Colour(chart_state().Plot, line), 0);
    EXPECT_GT(Count_Colour(chart_state().Plot, line_a), 100);
    EXPECT_GT(Count_Colour(chart_state().Plot, operating), 0);
    live.Live_Petrol_Time = 0;
    CLB_Draw_Chart();
    EXPECT_EQ(Count_Colour(chart_state().Plot, operating), 0);

    EXPECT_EQ(Count_Colour(chart_state().Plot, calc_a), 0);
    mc_state().CLB_Calc_Gas_Points = {1500, 3000, 6000, 12000, 19000, 26000, 0, 0, 0};
    CLB_Draw_Chart();
    EXPECT_GT(Count_Colour(chart_state().Plot, calc_a), 100);

    const Chart_Frame f{440, 360, 20000, 25000};
    const std::vector<Scale_Text> texts = Factor_Scale_Texts(f, 2000);
    ASSERT_EQ(texts.size(), 12u);
    // 0.20 at y 360 - trunc(28.8) + 12; 2.40 at 360 - trunc(345.6) + 12.
    EXPECT_EQ(texts.front().Text, "0.20");
    EXPECT_EQ(texts.front().Pos, 344);
    EXPECT_EQ(texts.back().Text, "2.40");
    EXPECT_EQ(texts.back().Pos, 27);
    // The map view's pressures at the factor lines: 200 × 2000 div 25000 = 16 hundredths a line.
    const std::vector<Scale_Text> press = Pressure_Scale_Texts(f, 2000);
    ASSERT_EQ(press.size(), 12u);
    EXPECT_EQ(press[0].Text, "0.16");
    EXPECT_EQ(press[11].Text, "1.92");
    EXPECT_EQ(Chart_Grid_Lines(f, 2000).Y.size(), 12u);
}

// The knee point in the factor view: a short right click on point 3 sets it, and the top point's
// drag then reshapes about it. To 1.5250 about point 3 (1.15): ratio 3750 / 1000 = 3.75 of the
// factors' distances above it: point 4 1.15 - round(-500 × 3.75) = 1.3375 (15000 × 1.3375 = 20062);
// points 0 to 3 stay.
TEST_F(Factor_Chart, The_Knee_Point_Anchors_The_Top_Point)
{
    comm::state().Firmware_Version = 154;
    Load(true);
    CLB_Chart* chart = page->Image_CLB;
    Move_To(250, 215);
    QTest::mousePress(chart, Qt::RightButton, {}, {250, 215});
    QTest::mouseRelease(chart, Qt::RightButton, {}, {250, 215});
    EXPECT_EQ(state().CLB_Knick_Point, 3);
    EXPECT_EQ(state().CLB_Factor_Selected, -1);
    // The click's timer runs out; every press times itself from now on, so the drag is a hold.
    chart->Timer_KnikPointTimer();
    Move_To(470, 200);
    QTest::mousePress(chart, Qt::LeftButton, {}, {470, 200});
    chart->Timer_KnikPoint.stop();
    chart->Timer_KnikPointTimer();
    held = Qt::LeftButton;
    Move_To(470, 160);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, {470, 160});
    held = {};
    EXPECT_EQ(map_state().Map.CLB_Gas_Points, (Points{1500, 2400, 5500, 11500, 20062, 30500, 0, 0, 0}));
}
