/*
 * Keeps oscilloscope samples as pixel positions and paints them. The geometry gives the time base
 * its width and the channel scales their height; Update_Scale_Labels takes the lambda scale from
 * the "Rich" row, Recreate_Traces fixes each channel's scale in its trace, and Store_Sample turns
 * values into y positions with these. Stored points are not rescaled, so after a change of
 * geometry or scale keys the labels come first, then the traces, then the samples again. The paint
 * functions only read the scope, and draw the sets named by the plan with the channels switched on
 * in the view flags.
 */
#include "tools/monitoring/OSC_Class.h"

#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"
#include "platform/Win_Color.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>

namespace monitoring {

namespace {

// Non-negative num / den rounded to a whole number, halves up; den > 0.
int64_t Round_Div(int64_t num, int64_t den) { return (2 * num + den) / (2 * den); }

std::string Whole(int64_t num, int64_t den) { return std::to_string(Round_Div(num, den)); }

// Rounds once, in tenths, so a carry reaches the whole part: 199 / 100 becomes 20 tenths and reads
// "2.0".
std::string One_Decimal(int64_t num, int64_t den)
{
    const int64_t tenths = Round_Div(num * 10, den);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// A full scale of zero or less gives scale 0, a flat trace instead of a division by zero.
double Per(int H, int64_t full) { return full > 0 ? H / static_cast<double>(full) : 0.0; }

} // namespace

OSC_Geometry OSC_Geometry_For(int image_width, int image_height)
{
    OSC_Geometry g;
    g.Image_Width = image_width;
    g.W = std::max(0, image_width - 125);
    // Without the test a height of 0 would give -33 / 15 = -2 rows. A height of 295 gives 17 rows,
    // so H is 255 and the picture height is cut to 288.
    g.Rows = image_height >= 33 ? (image_height - 33) / OSC_Row_Pixels : 0;
    g.H = g.Rows * OSC_Row_Pixels;
    g.Image_Height = g.H + 33;
    return g;
}

OSC_Timebase OSC_Timebase_For(int W, int step_grid)
{
    OSC_Timebase t;
    t.Step_Grid = std::clamp(step_grid, 1, static_cast<int>(OSC_Grid_Steps.size()));
    t.Step_Ms = OSC_Grid_Steps[static_cast<size_t>(t.Step_Grid - 1)];
    // Ten divisions at one sample per 100 ms make Step_Ms / 10 intervals. The longest step, 10000,
    // gives 1000, the last index the point arrays have, so a longer step would need a larger
    // OSC_Point_Count.
    t.Capacity = t.Step_Ms / 10;
    t.Pixels_Per_Point = W * 10.0 / t.Step_Ms;
    for (int k = 1; k <= 9; ++k)
        t.Grid_X[static_cast<size_t>(k - 1)] = shell::Trunc_To_Int(W / 10.0 * k);
    return t;
}

void Limit_OSC_Settings(shell::Settings_Class& s)
{
    // The lower limits also keep the full scales above zero, which the channel scales divide by.
    s.OSC_Max_mls = std::clamp(s.OSC_Max_mls, 1, 32);
    s.OSC_Max_RPM = std::clamp(s.OSC_Max_RPM, 500, 8000);
    s.OSC_Max_Deg = std::clamp(s.OSC_Max_Deg, 1, 1540);
    s.OSC_Max_Bar = std::clamp(s.OSC_Max_Bar, 1, 255);
    s.OSC_Step_Grid = std::clamp(s.OSC_Step_Grid, 1, 7);
}

OSC_Scale_Labels Make_OSC_Scale_Labels(const OSC_Geometry& g, const OSC_Scale_Keys& k, const std::string& lean,
                                       const std::string& rich)
{
    OSC_Scale_Labels out;
    const int64_t rows = g.Rows;
    if (rows < 1)
        return out;
    // Degrees per row are (Max_Deg + 550) / (rows x 10); a row i reaches 0 degrees when
    // i x (Max_Deg + 550) >= 550 x rows, compared in whole numbers.
    const int64_t span = int64_t(k.Max_Deg) + OSC_Temp_Offset;
    // With 17 rows and Max_Deg 1000, span is 1550 and zero 9350: row 6 (9300) is still below 0
    // degrees and takes "Rich", and row 7 (10850) is the first with a temperature, 1500 / 170
    // rounded to 9.
    const int64_t zero = int64_t(OSC_Temp_Offset) * rows;
    for (int64_t i = 0; i <= rows; ++i) {
        OSC_Row_Label r;
        r.Line_Y = g.Bottom() - static_cast<int>(OSC_Row_Pixels * i);
        r.Mls = Whole(i * k.Max_mls, rows);
        r.RPM = Whole(i * k.Max_RPM, rows);
        r.Bar = One_Decimal(i * k.Max_Bar, rows * 100);
        if (i * span >= zero) {
            r.Degree = Whole(i * span - zero, rows * 10);
        } else if (i == 0) {
            r.Degree = lean;
            out.Lean_Row = 0;
        } else if ((i + 1) * span >= zero) {
            r.Degree = rich;
            out.Rich_Row = static_cast<int>(i);
        }
        out.Rows.push_back(std::move(r));
    }
    return out;
}

int32_t OSC_Lambda_Value(int32_t live_lambda, const std::string& lambda_type, int32_t lambda_divisor)
{
    if (lambda_type == "0,8 - 1,6 V")
        return (live_lambda - 80) * 2 * lambda_divisor;
    return live_lambda * lambda_divisor;
}

OSC_Draw_Plan OSC_Plan(bool start_down, bool set_1_in_use, bool file_2_loaded)
{
    OSC_Draw_Plan plan;
    if (start_down) {
        plan.Set_1 = true;
    } else {
        plan.Set_1 = set_1_in_use;
        plan.Set_2 = file_2_loaded;
        // The pen tells the sets apart when both are drawn; a second set on its own gets the solid
        // line.
        plan.Set_2_Dash_Dot = set_1_in_use && file_2_loaded;
    }
    return plan;
}

// ---- OSC_Scope ----

OSC_Scope::OSC_Scope()
{
    // The geometry comes first because the grid step needs its width: 767 gives W 642, and step 4
    // then gives 6.42 pixels per point. Lambda_Scale stays 0 until the labels are made.
    Set_Geometry(767, 295);
    Set_Grid_Step(4);
    Recreate_Traces();
}

void OSC_Scope::Set_Geometry(int image_width, int image_height)
{
    Geometry = OSC_Geometry_For(image_width, image_height);
    Timebase = OSC_Timebase_For(Geometry.W, Timebase.Step_Grid);
}

void OSC_Scope::Set_Grid_Step(int step_grid) { Timebase = OSC_Timebase_For(Geometry.W, step_grid); }

// Call it after the geometry or the keys change and before storing samples. With "Rich" on row 6
// the lambda scale becomes 15 x 6 / 500 = 0.18 pixels per unit.
void OSC_Scope::Update_Scale_Labels(const std::string& lean, const std::string& rich)
{
    Labels = Make_OSC_Scale_Labels(Geometry, Keys, lean, rich);
    // The lambda band's top row: 500 drawn units reach it.
    if (Labels.Rich_Row >= 0)
        Lambda_Scale = OSC_Row_Pixels * Labels.Rich_Row / 500.0;
}

double OSC_Scope::Channel_Scale(int channel) const
{
    const int H = Geometry.H;
    switch (channel) {
    case OSC_Channel_RPM: return Per(H, Keys.Max_RPM);
    case OSC_Channel_Gas:
    // The key is in whole units and the samples in hundredths, so a Max_mls of 32 puts the value
    // 3200 at the top of the area.
    case OSC_Channel_Petrol: return Per(H, int64_t(Keys.Max_mls) * 100);
    case OSC_Channel_TempVap:
    case OSC_Channel_TempGas: return Per(H, int64_t(Keys.Max_Deg) + OSC_Temp_Offset);
    case OSC_Channel_PressDiff:
    case OSC_Channel_PressColl: return Per(H, Keys.Max_Bar);
    default: return Lambda_Scale;
    }
}

void OSC_Scope::Recreate_Traces()
{
    for (int set = 1; set <= 2; ++set)
        for (int c = 0; c < OSC_Channel_Count; ++c)
            Traces[static_cast<size_t>((set - 1) * OSC_Channel_Count + c)] = std::make_unique<OSC_Class>(Channel_Scale(c));
    // X keeps its old values, but painting stops at Point_Index, so they are not drawn.
    Point_Index = -1;
}

void OSC_Scope::Store_Sample(int set, int index, const OSC_Values& v)
{
    // A point outside the arrays is dropped silently. Point_Index is left alone here, so a caller
    // filling a set must move it for the points to be drawn.
    if (index < 0 || index >= OSC_Point_Count)
        return;
    for (int c = 0; c < OSC_Channel_Count; ++c) {
        const bool temperature = c == OSC_Channel_TempVap || c == OSC_Channel_TempGas;
        const double value = double(v[static_cast<size_t>(c)]) + (temperature ? OSC_Temp_Offset : 0);
        // Every set is drawn in the first set's scales; lambda in the strip's lambda scale.
        const double scale = c == OSC_Channel_Lambda ? Lambda_Scale : Trace(1, c).Scale;
        // y counts down from the top: with H 255 and Max_RPM 8000, a speed of 4000 gives 127.5,
        // cut to 127, so y is 128. Values above full scale are not limited and give a negative y.
        Trace(set, c).Points[static_cast<size_t>(index)] = Geometry.H - shell::Trunc_To_Int(value * scale);
    }
    X[static_cast<size_t>(index)] = shell::Trunc_To_Int(index * Timebase.Pixels_Per_Point);
}

void OSC_Scope::Append_OSC_Sample(const OSC_Values& v)
{
    const int capacity = Timebase.Capacity;
    ++Point_Index;
    // With capacity 100, points 0 to 100 fill first; the next sample drops point 0, moves the
    // others down one index and takes index 100.
    if (Point_Index > capacity) {
        for (int c = 0; c < OSC_Channel_Count; ++c) {
            auto& pts = Trace(1, c).Points;
            std::copy(pts.begin() + 1, pts.begin() + capacity + 1, pts.begin());
        }
        // Read before the loop, which overwrites X[1]; subtracting it puts the new first point at
        // x 0.
        const int32_t base = X[1];
        for (int k = 0; k < capacity; ++k)
            X[static_cast<size_t>(k)] = X[static_cast<size_t>(k + 1)] - base;
        Point_Index = capacity;
    }
    Store_Sample(1, Point_Index, v);
}

void OSC_Scope::Store_View_Flags(const std::array<bool, OSC_Channel_Count>& boxes, bool both)
{
    // With no slot active (after Clear) the boxes edit the first set, the one the next live view
    // or file takes, so that what the boxes show is what is drawn.
    if (OSC_Active_Slot == 2) {
        View_2 = boxes;
        if (both)
            View_1 = View_2;
    } else {
        View_1 = boxes;
        if (both)
            View_2 = View_1;
    }
}

// ---- painting ----

namespace {

QFont Strip_Font(const QPainter& p)
{
    QFont f = p.font();
    f.setBold(true);
    return f;
}

void Text_At(QPainter& p, int x, int y, const std::string& text, uint32_t color)
{
    if (text.empty())
        return;
    p.setPen(platform::Win_Color(color));
    // (x, y) is the text's top left, as on a canvas.
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), QString::fromStdString(text));
}

} // namespace

void Paint_OSC_Scales(QPainter& p, const OSC_Scope& scope, const OSC_Paint_Style& style)
{
    Paint_OSC_Scales(p, scope.Geometry, scope.Labels, style);
}

void Paint_OSC_Scales(QPainter& p, const OSC_Geometry& g, const OSC_Scale_Labels& labels, const OSC_Paint_Style& style)
{
    p.save();
    p.fillRect(0, 0, g.Image_Width, g.Image_Height, platform::Win_Color(style.Background));
    p.setFont(Strip_Font(p));
    const int bottom = g.Bottom(), right = g.Right();
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    // Three sides: down the left, along the bottom and up the right, leaving the top open for the
    // headings.
    const QPoint frame[] = {{20, 20}, {20, bottom + 10}, {right + 25, bottom + 10}, {right + 25, 20}};
    p.drawPolyline(frame, 4);

    Text_At(p, 1, 1, style.Text_mls, style.Color_Pet_Gas);
    Text_At(p, 24, 1, style.Text_RPM, style.Color_RPM);
    Text_At(p, right + 2, 1, style.Text_Bar, style.Color_Pressure);
    Text_At(p, right + 25, 1, style.Text_Degree, style.Color_Temperature);

    for (const OSC_Row_Label& r : labels.Rows) {
        // Set again for each row, because Text_At leaves the pen in the colour of the last text.
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        p.drawLine(17, r.Line_Y, 23, r.Line_Y);
        p.drawLine(right + 22, r.Line_Y, right + 28, r.Line_Y);
        const int y = r.Line_Y - 6;
        Text_At(p, 1, y, r.Mls, style.Color_Pet_Gas);
        Text_At(p, 24, y, r.RPM, style.Color_RPM);
        Text_At(p, right + 2, y, r.Bar, style.Color_Pressure);
        Text_At(p, right + 29, y, r.Degree, style.Color_Temperature);
    }
    p.restore();
}

void Paint_OSC_Grid(QPainter& p, const OSC_Scope& scope, const OSC_Paint_Style& style)
{
    const OSC_Geometry& g = scope.Geometry;
    const int W = g.W, H = g.H;
    // One pixel higher than H, since the bottom grid line and zero values lie at y = H. Filled
    // even with the grid off, to clear the old traces.
    p.fillRect(0, 0, W, H + 1, platform::Win_Color(style.Background));
    if (!scope.View_Grid)
        return;
    p.save();
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    for (int i = 0; i <= g.Rows; ++i)
        p.drawLine(0, H - OSC_Row_Pixels * i, W - 1, H - OSC_Row_Pixels * i);
    p.drawLine(0, 0, 0, H);
    for (int x : scope.Timebase.Grid_X)
        p.drawLine(x, 0, x, H);
    p.drawLine(W - 1, 0, W - 1, H);
    p.restore();
}

void Paint_OSC_Lines(QPainter& p, const OSC_Scope& scope, const OSC_Paint_Style& style, const OSC_Draw_Plan& plan,
                     int from, int to)
{
    from = std::max(from, 0);
    // The default `to` lies past the last array index; this limit keeps the reads below inside the
    // stored points.
    to = std::min(to, scope.Point_Index);
    if (to - from < 1)
        return;
    p.save();
    QPolygon line(to - from + 1);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto draw_set = [&](int set, bool dash_dot) {
        const auto& view = scope.View(set);
        for (int c = 0; c < OSC_Channel_Count; ++c) {
            if (!view[static_cast<size_t>(c)])
                continue;
            const OSC_Class& t = scope.Trace(set, c);
            for (int k = from; k <= to; ++k)
                line.setPoint(k - from, scope.X[static_cast<size_t>(k)], t.Points[static_cast<size_t>(k)]);
            const QColor color = platform::Win_Color(style.Channel_Colors[static_cast<size_t>(c)]);
            if (dash_dot) {
                p.setPen(QPen(color, 1, Qt::DashDotLine));
                p.drawPolyline(line);
            } else {
                // Two pixels wide as two one-pixel lines a pixel apart: a wide pen's stroker costs
                // some ten times as much for a thousand short segments, and looks the same.
                p.setPen(QPen(color, 1, Qt::SolidLine));
                p.drawPolyline(line);
                // The shift does not carry over to the next trace, since each one sets all points
                // of the shared polygon again.
                line.translate(0, 1);
                p.drawPolyline(line);
            }
        }
    };
    if (plan.Set_1)
        draw_set(1, false);
    if (plan.Set_2)
        draw_set(2, plan.Set_2_Dash_Dot);
    p.restore();
}

void Paint_OSC_Traces(QPainter& p, const OSC_Scope& scope, const OSC_Paint_Style& style, const OSC_Draw_Plan& plan)
{
    if (scope.Geometry.W <= 0)
        return;
    p.save();
    // Keeps values beyond full scale from being drawn over the scale strip. Paint_OSC_Lines sets
    // no clip itself, so a caller using it directly has to provide one.
    p.setClipRect(0, 0, scope.Geometry.W, scope.Geometry.H + 1);
    Paint_OSC_Grid(p, scope, style);
    Paint_OSC_Lines(p, scope, style, plan);
    p.restore();
}

} // namespace monitoring
