// The oscilloscope's traces without a window: geometry, time base and scale strip from the picture's
// size and the scale keys; the live append and its left shift; the lambda rule; which sets are
// drawn. Expected values are worked out by hand in the comments.
#include "core/Settings_Class.h"
#include "tools/monitoring/OSC_Class.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace monitoring;

namespace {

struct Row_Expect {
    int row;
    const char *mls, *rpm, *bar, *degree;
};

// Picture size, grid step and keys to everything the strip and the x table are made of.
TEST(Oscilloscope_Geometry, Sizes_Steps_And_Keys_Give_The_Area_Time_Base_And_Labels)
{
    const struct Case {
        const char* name;
        int w, h, step;
        OSC_Scale_Keys keys;
        int W, rows, H, image_h, capacity;
        double ppp;
        std::array<int, 9> grid;
        int lean, rich;
        double lambda_scale;  // -1: the strip sets none
        std::vector<Row_Expect> rows_expected;
    } cases[] = {
        // 767 x 295: W 642, (295 - 33) div 15 = 17 rows, H 255, image 17 x 15 + 33 = 288. 1000 ms:
        // capacity 100, 6.42 px a point; grid at trunc(64.2 k). Degrees per row 1550 / 170 = 9.12:
        // row 6 reaches 54.7 (< 55) and row 7 63.8, so rows 0..6 are the lambda band ("Rich" on 6,
        // scale 90 / 500) and row 7 reads 63.8 - 55 = 8.8 -> "9". Row 1: 32/17 = 1.88 -> "2",
        // 8000/17 = 470.6 -> "471", 200/1700 = 0.118 -> "0.1". Row 17: 32, 8000, "2.0", 155 - 55.
        {"767x295 defaults", 767, 295, 4, {32, 8000, 1000, 200}, 642, 17, 255, 288, 100, 6.42,
         {64, 128, 192, 256, 321, 385, 449, 513, 577}, 0, 6, 90.0 / 500,
         {{0, "0", "0", "0.0", "Lean"}, {1, "2", "471", "0.1", ""}, {5, "9", "2353", "0.6", ""},
          {6, "11", "2824", "0.7", "Rich"}, {7, "13", "3294", "0.8", "9"}, {17, "32", "8000", "2.0", "100"}}},
        // The same picture at 100 ms: capacity 10, 64.2 px a point.
        {"767x295 100 ms", 767, 295, 1, {32, 8000, 1000, 200}, 642, 17, 255, 288, 10, 64.2,
         {64, 128, 192, 256, 321, 385, 449, 513, 577}, 0, 6, 90.0 / 500,
         {{6, "11", "2824", "0.7", "Rich"}}},
        // 425 x 80: W 300, (80 - 33) div 15 = 3 rows, H 45, image 78. 10000 ms: capacity 1000,
        // 300 x 10 / 10000 = 0.3 px a point, grid every 30. Top temperature 154.0: 2090 / 30 =
        // 69.7 degrees a row, so row 1 is already 14.7 -> "15" (row 2 84.3): no room for "Rich" (the lambda
        // scale stays). mls 1: 0.33 -> "0", 0.67 -> "1"; bar 255: 0.85 -> "0.9", 1.7, 2.55 -> "2.6".
        {"3 rows, hottest scale", 425, 80, 7, {1, 500, 1540, 255}, 300, 3, 45, 78, 1000, 0.3,
         {30, 60, 90, 120, 150, 180, 210, 240, 270}, 0, -1, -1,
         {{0, "0", "0", "0.0", "Lean"}, {1, "0", "167", "0.9", "15"}, {2, "1", "333", "1.7", "84"},
          {3, "1", "500", "2.6", "154"}}},
        // One division per 200 ms on a 1125-wide picture: W 1000, 20 points 50 px apart. 40 rows
        // (633 - 33 = 600): 1 degree scale: 551 / 400 = 1.3775 a row, row 40 is 0.1 -> "0";
        // everything below is the band, "Rich" on row 39 (40 x 1.3775 = 55.1): scale 585 / 500.
        {"40 rows, coldest scale", 1125, 633, 2, {16, 8000, 1, 100}, 1000, 40, 600, 633, 20, 50.0,
         {100, 200, 300, 400, 500, 600, 700, 800, 900}, 0, 39, 585.0 / 500,
         {{39, "16", "7800", "1.0", "Rich"}, {40, "16", "8000", "1.0", "0"}}},
        // Too small for one row: no rows, no labels; a width below 125 leaves no area. A step
        // beyond the table takes its last entry, below it the first.
        {"no room", 100, 47, 9, {32, 8000, 1000, 200}, 0, 0, 0, 33, 1000, 0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, -1, -1, {}},
        {"step 0", 767, 295, 0, {32, 8000, 1000, 200}, 642, 17, 255, 288, 10, 64.2,
         {64, 128, 192, 256, 321, 385, 449, 513, 577}, 0, 6, 90.0 / 500, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OSC_Scope scope;
        scope.Lambda_Scale = -1;  // marks "not set by the strip"
        scope.Keys = c.keys;
        scope.Set_Geometry(c.w, c.h);
        scope.Set_Grid_Step(c.step);
        scope.Update_Scale_Labels("Lean", "Rich");
        EXPECT_EQ(scope.Geometry.W, c.W);
        EXPECT_EQ(scope.Geometry.Rows, c.rows);
        EXPECT_EQ(scope.Geometry.H, c.H);
        EXPECT_EQ(scope.Geometry.Image_Height, c.image_h);
        EXPECT_EQ(scope.Timebase.Capacity, c.capacity);
        EXPECT_DOUBLE_EQ(scope.Timebase.Pixels_Per_Point, c.ppp);
        EXPECT_EQ(scope.Timebase.Grid_X, c.grid);
        EXPECT_EQ(scope.Labels.Lean_Row, c.lean);
        EXPECT_EQ(scope.Labels.Rich_Row, c.rich);
        EXPECT_DOUBLE_EQ(scope.Lambda_Scale, c.lambda_scale);
        ASSERT_EQ(scope.Labels.Rows.size(), c.rows ? size_t(c.rows + 1) : 0u);
        for (const Row_Expect& r : c.rows_expected) {
            SCOPED_TRACE(r.row);
            const OSC_Row_Label& l = scope.Labels.Rows[size_t(r.row)];
            EXPECT_EQ(l.Line_Y, c.H + 20 - 15 * r.row);
            EXPECT_EQ(l.Mls, r.mls);
            EXPECT_EQ(l.RPM, r.rpm);
            EXPECT_EQ(l.Bar, r.bar);
            EXPECT_EQ(l.Degree, r.degree);
        }
    }
}

// Every trace scale and a full-scale value of each channel reaches the top; -55.0 degrees and 0
// sit on the bottom; lambda 500 (drawn units) reaches the "Rich" row line (row 6: y 255 - 90).
TEST(Oscilloscope_Traces, Full_Scales_Reach_The_Top_And_Lambda_500_The_Rich_Row)
{
    OSC_Scope scope;
    scope.Keys = {20, 6000, 450, 150};
    scope.Set_Geometry(767, 295);
    scope.Set_Grid_Step(4);
    scope.Update_Scale_Labels("Lean", "Rich");
    // 1000 / 170 = 5.88 degrees a row: row 9 (52.9) is the band's top.
    ASSERT_EQ(scope.Labels.Rich_Row, 9);
    scope.Recreate_Traces();
    ASSERT_EQ(scope.Point_Index, -1);
    EXPECT_DOUBLE_EQ(scope.Trace(1, OSC_Channel_RPM).Scale, 255.0 / 6000);
    EXPECT_DOUBLE_EQ(scope.Trace(2, OSC_Channel_Gas).Scale, 255.0 / 2000);
    EXPECT_DOUBLE_EQ(scope.Trace(1, OSC_Channel_TempGas).Scale, 255.0 / 1000);
    EXPECT_DOUBLE_EQ(scope.Trace(2, OSC_Channel_PressColl).Scale, 255.0 / 150);

    scope.Store_Sample(1, 0, {6000, 2000, 2000, 450, 450, 150, 150, 500});
    scope.Store_Sample(2, 0, {0, 0, 0, -550, -550, 0, 0, 0});
    for (int c = 0; c < OSC_Channel_Count; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(scope.Trace(1, c).Points[0], c == OSC_Channel_Lambda ? 255 - 135 : 0);
        EXPECT_EQ(scope.Trace(2, c).Points[0], 255);
    }
    // Beyond full scale the point leaves the area (the drawing clips it): 7000 x 0.0425 = 297.5.
    scope.Store_Sample(1, 1, {7000, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(scope.Trace(1, OSC_Channel_RPM).Points[1], 255 - 297);
    EXPECT_EQ(scope.X[1], 6);  // trunc(6.42)
}

// At 100 ms a view holds 11 points 64.2 px apart; the 12th sample moves every first-set trace
// left by one point and the x table with it, re-based to start at 0. Speeds 800 k: y = 255 -
// trunc(25.5 k) (255 / 8000 px per rpm).
TEST(Oscilloscope_Traces, The_12th_Sample_At_100_ms_Shifts_Every_Trace_By_One_Point)
{
    OSC_Scope scope;
    scope.Set_Geometry(767, 295);
    scope.Set_Grid_Step(1);
    scope.Update_Scale_Labels("Lean", "Rich");
    scope.Recreate_Traces();
    scope.Store_Sample(2, 0, {1, 1, 1, 1, 1, 1, 1, 1});
    const int set2_before = scope.Trace(2, OSC_Channel_RPM).Points[0];
    auto sample = [](int k) { return OSC_Values{800 * k, 100 * k, 0, 0, 0, 0, 0, 0}; };
    for (int k = 0; k < 11; ++k)
        scope.Append_OSC_Sample(sample(k));
    ASSERT_EQ(scope.Point_Index, 10);
    const std::array<int, 11> x_first = {0, 64, 128, 192, 256, 321, 385, 449, 513, 577, 642};
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(scope.X[size_t(k)], x_first[size_t(k)]) << k;
    EXPECT_EQ(scope.Trace(1, OSC_Channel_RPM).Points[0], 255);
    EXPECT_EQ(scope.Trace(1, OSC_Channel_RPM).Points[10], 0);

    scope.Append_OSC_Sample(sample(11));
    EXPECT_EQ(scope.Point_Index, 10);
    // Speeds 800..8800: 230, 204, 179, 153, 128, 102, 77, 51, 26, 0, -25.
    const std::array<int, 11> rpm_y = {230, 204, 179, 153, 128, 102, 77, 51, 26, 0, -25};
    // Gas 1..11 ms over 32 ms: 255 - trunc(7.96875 k).
    const std::array<int, 11> gas_y = {248, 240, 232, 224, 216, 208, 200, 192, 184, 176, 168};
    // x: the old entries 1..10 less 64, then trunc(10 x 64.2) for the new point.
    const std::array<int, 11> x_after = {0, 64, 128, 192, 257, 321, 385, 449, 513, 578, 642};
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(scope.Trace(1, OSC_Channel_RPM).Points[size_t(k)], rpm_y[size_t(k)]);
        EXPECT_EQ(scope.Trace(1, OSC_Channel_Gas).Points[size_t(k)], gas_y[size_t(k)]);
        EXPECT_EQ(scope.X[size_t(k)], x_after[size_t(k)]);
    }
    // The second set is not the live one.
    EXPECT_EQ(scope.Trace(2, OSC_Channel_RPM).Points[0], set2_before);
}

TEST(Oscilloscope_Traces, Lambda_Is_Drawn_By_The_Sensor_Type)
{
    const struct {
        const char* type;
        int32_t divisor, live, drawn;
    } cases[] = {
        {"0,8 - 1,6 V", 3, 80, 0},      // the 0.8 V origin
        {"0,8 - 1,6 V", 3, 130, 300},   // (130 - 80) x 2 x 3
        {"0,8 - 1,6 V", 3, 50, -180},   // below the origin: under the area
        {"0 - 1 V", 5, 100, 500},       // 1.00 V reaches the "Rich" row
        {"0 - 5 V +", 1, 250, 250},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OSC_Lambda_Value(c.live, c.type, c.divisor), c.drawn) << c.type << " " << c.live;
}

TEST(Oscilloscope_Traces, Sets_And_Pens_By_Start_And_Slots)
{
    const struct {
        bool start, set1, file2;
        bool d1, d2, dash;
    } cases[] = {
        {true, true, true, true, false, false},    // live: the first set only
        {true, false, false, true, false, false},
        {false, true, true, true, true, true},      // two files: the second dash-dot
        {false, true, false, true, false, false},
        {false, false, true, false, true, false},   // file 2 alone: solid
        {false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const OSC_Draw_Plan p = OSC_Plan(c.start, c.set1, c.file2);
        EXPECT_EQ(p.Set_1, c.d1);
        EXPECT_EQ(p.Set_2, c.d2);
        EXPECT_EQ(p.Set_2_Dash_Dot, c.dash);
    }
}

// Drawing an empty, a one-point and a full view never reaches outside the trace area, and a trace
// appears in its channel's colour.
TEST(Oscilloscope_Traces, Traces_Paint_Inside_The_Area_In_Their_Colours)
{
    OSC_Scope scope;
    scope.Set_Geometry(767, 295);
    scope.Set_Grid_Step(1);
    scope.Update_Scale_Labels("Lean", "Rich");
    scope.Recreate_Traces();
    scope.View_1 = {true, false, false, false, false, false, false, false};
    scope.View_Grid = false;
    OSC_Paint_Style style;
    style.Channel_Colors[OSC_Channel_RPM] = 0x0000FF;  // red
    QImage img(700, 300, QImage::Format_RGB32);
    auto paint = [&] {
        img.fill(Qt::black);
        QPainter p(&img);
        Paint_OSC_Traces(p, scope, style, OSC_Plan(true, true, false));
    };
    auto red_pixels = [&] {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == qRgb(255, 0, 0);
        return n;
    };
    scope.Append_OSC_Sample({4000, 0, 0, 0, 0, 0, 0, 0});
    paint();
    EXPECT_EQ(red_pixels(), 0);  // one point draws nothing
    for (int k = 0; k < 30; ++k)
        scope.Append_OSC_Sample({k % 2 ? 9000 : 4000, 0, 0, 0, 0, 0, 0, 0});
    paint();
    EXPECT_GT(red_pixels(), 100);
    // Outside W x (H + 1) the picture is untouched.
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (x >= 642 || y > 255) {
                ASSERT_EQ(img.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
            }
        }
    }
}

} // namespace
