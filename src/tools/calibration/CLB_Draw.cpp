#include "tools/calibration/CLB_Draw.h"

#include "core/Color_Slots.h"
#include "tools/Tools_Layer_State.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "link/Comm_Request.h"
#include "link/Firmware_Features.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "model/CLB_Factors.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/calibration/CLB_Factor_View.h"
#include "tools/calibration/CLB_Map_Control.h"
#include "tools/monitoring/Sound_Events.h"
#include "tools/Tools_Events.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

namespace calibration {

namespace {

// Colour slots of the chart.
enum Slot : int {
    Gas_Background = 12,
    Gas_Text = 13,
    Pet_Background = 14,
    Pet_Text = 15,
    Press_Background = 18,
    Press_Text = 19,
    CLB_Background = 65,
    Diagram_Line = 66,
    Diagram_Point = 67,
    Diagram_OutL = 68,
    Diagram_Mark = 69,
    Diagram_Fix = 70,
    Diagram_Idle = 71,
    Diagram_Gas = 72,
    Diagram_Press = 73,
    Diagram_Calc = 75,
    Diagram_Grid = 76,
    Diagram_LineA = 78,
    Diagram_PointA = 79,
    Diagram_CalcA = 80,
    Factor_BG = 81,
    Factor_TXT = 82,
    Map_Point_Line = 83,
    Map_Point_Gas = 84,
    Map_Point_Pet = 85,
    Min_Petrol_BG = 86,
    Min_Petrol_TXT = 87,
    Max_RPM_TXT = 89,
};

QColor Color(int slot) { return platform::Win_Color(shell::Scheme_Color(slot)); }

int32_t Mul_Div(int64_t a, int64_t b, int64_t c) { return c == 0 ? 0 : int32_t(a * b / c); }

QFont Chart_Font(int points)
{
    QFont f;
    f.setPointSize(points);
    f.setBold(true);
    return f;
}

// A circle of radius r about (x, y) drawn with a pen of width w.
void Circle(QPainter& p, const QColor& c, int w, int x, int y, int r)
{
    p.setPen(QPen(c, w));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(x, y), r, r);
}

void Line(QPainter& p, const QColor& c, int w, int x1, int y1, int x2, int y2)
{
    p.setPen(QPen(c, w));
    p.drawLine(x1, y1, x2, y2);
}

// Text with its top-left corner at (x, y), on a background when one is given.
void Text_At(QPainter& p, int x, int y, const QString& text, const QColor& color, const QColor* back = nullptr)
{
    const QFontMetrics m(p.font());
    if (back)
        p.fillRect(QRect(x, y, m.horizontalAdvance(text), m.height()), *back);
    p.setPen(color);
    p.drawText(x, y + m.ascent(), text);
}

QString Chart_Text(const Chart_View& v, int i, const char* fallback)
{
    const std::string& t = v.Texts[size_t(i)];
    return t.empty() ? QString::fromLatin1(fallback) : shell::Decode_Text(t);
}

// The service texts of the pair lines, looked up once per language.
const std::string& Pair_Text(const char* key)
{
    Pair_Text_Cache& cache = tools::tools_layer().Pair_Texts;
    std::string* language = cache.Language;
    std::string* text = cache.Text;
    const int i = std::string_view(key) == "Image_CLB_Pair_Auto" ? 0 : 1;
    const std::string& now = shell::Settings().Language;
    if (language[i] != now || text[i].empty()) {
        language[i] = now;
        text[i] = shell::Translate_For_File(key);
    }
    return text[i];
}

} // namespace

// ---- state ----

Chart_State& chart_state() { return tools::tools_layer().Chart; }
void reset_chart_state() { chart_state() = Chart_State{}; }
tools::Place& chart_place() { return tools::tools_layer().Chart_Place; }

// ---- conversions ----

int32_t Chart_Frame::Petrol_To_X(int32_t v) const { return Mul_Div(v, Plot_Width, Petrol_Max); }
int32_t Chart_Frame::Gas_To_Y(int32_t v) const { return Plot_Height - Mul_Div(v, Plot_Height, Gas_Max); }
int32_t Chart_Frame::X_To_Petrol(int32_t x) const { return Mul_Div(x, Petrol_Max, Plot_Width); }
int32_t Chart_Frame::Y_To_Gas(int32_t y) const { return Mul_Div(int64_t(Plot_Height) - y, Gas_Max, Plot_Height); }
int32_t Chart_Frame::Pressure_To_Y(int32_t p) const { return Plot_Height - Mul_Div(p, Plot_Height, 200); }

Chart_Frame Current_Frame()
{
    const Chart_State& s = chart_state();
    const CLB_Map& m = map_state().Map;
    return {s.CLB_Plot_Width, s.CLB_Plot_Height, m.CLB_Petrol_Max, m.CLB_Gas_Max};
}

int32_t CLB_Petrol_To_X(int32_t v) { return Current_Frame().Petrol_To_X(v); }
int32_t CLB_Gas_To_Y(int32_t v) { return Current_Frame().Gas_To_Y(v); }
int32_t CLB_X_To_Petrol(int32_t x) { return Current_Frame().X_To_Petrol(x); }
int32_t CLB_Y_To_Gas(int32_t y) { return Current_Frame().Y_To_Gas(y); }
int32_t CLB_Pressure_To_Y(int32_t p) { return Current_Frame().Pressure_To_Y(p); }

namespace {

void Record_Size(int32_t width, int32_t height)
{
    Chart_State& s = chart_state();
    s.CLB_Image_Width = std::max(0, width);
    s.CLB_Image_Height = std::max(0, height);
    s.CLB_Plot_Width = std::max(0, s.CLB_Image_Width - 60);
    s.CLB_Plot_Height = std::max(0, s.CLB_Image_Height - 40);
}

QSize Chart_Place_Size() { return tools::Place_Size(chart_place(), Chart_Drawn_Size_Property); }

} // namespace

void CLB_Set_Image_Size(int32_t width, int32_t height)
{
    Record_Size(width, height);
    state().CLB_Selected_Point = -1;
    state().CLB_Factor_Selected = -1;
}

void CLB_Init_Chart()
{
    const QSize size = Chart_Place_Size();
    CLB_Set_Image_Size(size.width(), size.height());
}

void CLB_Scale()
{
    Chart_State& s = chart_state();
    const CLB_Map& m = map_state().Map;
    if (m.CLB_Gas_Max > 0)
        s.Scale_Gas = double(s.CLB_Plot_Height) / m.CLB_Gas_Max;
    if (m.CLB_Petrol_Max > 0)
        s.Scale_Petrol = double(s.CLB_Plot_Width) / m.CLB_Petrol_Max;
    if (s.CLB_Plot_Height > 0)
        s.Scale_Gas_Inv = double(m.CLB_Gas_Max) / s.CLB_Plot_Height;
    if (s.CLB_Plot_Width > 0)
        s.Scale_Petrol_Inv = double(m.CLB_Petrol_Max) / s.CLB_Plot_Width;
}

// ---- scale texts and grid ----

std::vector<Scale_Text> Petrol_Scale_Texts(const Chart_Frame& f)
{
    std::vector<Scale_Text> texts;
    for (int32_t v = 0; f.Petrol_Max > 0 && v <= f.Petrol_Max; v += 5000) {
        const std::string t = std::to_string(v / 1000);
        texts.push_back({f.Petrol_To_X(v) + (t.size() == 1 ? 26 : 22), t});
    }
    return texts;
}

std::vector<Scale_Text> Gas_Scale_Texts(const Chart_Frame& f)
{
    std::vector<Scale_Text> texts;
    for (int32_t v = 5000; v < f.Gas_Max; v += 5000) {
        std::string t = std::to_string(v / 1000);
        if (t.size() == 1)
            t = " " + t;
        texts.push_back({f.Gas_To_Y(v) + 12, t});
    }
    return texts;
}

std::vector<Scale_Text> Factor_Scale_Texts(const Chart_Frame& f, int32_t step)
{
    std::vector<Scale_Text> texts;
    for (int32_t v = step; step > 0 && v < f.Gas_Max; v += step) {
        const int32_t hundredths = v / 100;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d.%02d", hundredths / 100, hundredths % 100);
        texts.push_back({f.Gas_To_Y(v) + 12, buf});
    }
    return texts;
}

std::vector<Scale_Text> Pressure_Scale_Texts(const Chart_Frame& f, int32_t step)
{
    std::vector<Scale_Text> texts;
    if (f.Gas_Max <= 0 || step <= 0)
        return texts;
    const int32_t d = int32_t(int64_t(200) * step / f.Gas_Max);
    int32_t k = 1;
    for (int32_t v = step; v < f.Gas_Max; v += step, ++k) {
        const int32_t hundredths = k * d;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d.%02d", hundredths / 100, hundredths % 100);
        texts.push_back({f.Gas_To_Y(v) + 12, buf});
    }
    return texts;
}

Grid_Lines Chart_Grid_Lines(const Chart_Frame& f, int32_t step)
{
    Grid_Lines g;
    for (int32_t v = 1000; v < f.Petrol_Max; v += 1000)
        g.X.push_back(f.Petrol_To_X(v));
    for (int32_t v = step; step > 0 && v < f.Gas_Max; v += step)
        g.Y.push_back(f.Gas_To_Y(v));
    return g;
}

// ---- selection frame ----

bool Crossing_Firmware(int32_t fw) { return comm::Has_Feature(comm::Feature::Crossing_Points, fw); }

QRect Selection_Frame(const CLB_Map& map, const Chart_Frame& f, int32_t sel, int32_t fw)
{
    return Selection_Frame(map, map.CLB_Gas_Points, f, sel, fw);
}

QRect Selection_Frame(const CLB_Map& map, const std::array<int32_t, 9>& heights, const Chart_Frame& f, int32_t sel,
                      int32_t fw)
{
    const int top = std::clamp(map.CLB_Point_Count, 0, 8);
    if (sel < 0 || sel > top || top < 1)
        return {};
    auto x = [&](int i) { return f.Petrol_To_X(map.CLB_Petrol_Points[size_t(i)]); };
    auto y = [&](int i) { return f.Gas_To_Y(heights[size_t(i)]); };
    auto spanned = [&](int a, int b) {
        return QRect(QPoint(std::min(x(a), x(b)), std::min(y(a), y(b))), QPoint(std::max(x(a), x(b)), std::max(y(a), y(b))));
    };
    const bool crossing = Crossing_Firmware(fw);
    if (sel > 0 && sel < top) {
        if (crossing)
            return QRect(QPoint(std::min(x(sel - 1), x(sel + 1)), 0), QPoint(std::max(x(sel - 1), x(sel + 1)), f.Plot_Height));
        return spanned(sel - 1, sel + 1);
    }
    if (crossing) {
        int lo = y(0), hi = y(0);
        for (int i = 1; i <= top; ++i) {
            lo = std::min(lo, y(i));
            hi = std::max(hi, y(i));
        }
        return QRect(QPoint(std::min(x(0), x(top)), lo), QPoint(std::max(x(0), x(top)), hi));
    }
    return spanned(0, top);
}

// ---- trace ----

int32_t CLB_Trace_Slot(int32_t petrol_time)
{
    const int32_t slot = petrol_time / 10 - 1;
    return slot >= 0 && slot < CLB_Trace_Slots ? slot : -1;
}

void CLB_Trace_Step(std::span<const int32_t> petrol_times, std::span<const int32_t> gas_times)
{
    const Chart_State& s = chart_state();
    const int32_t n = s.Trace_Inject;
    if (!s.Trace_Down || n < 1 || n > 8 || size_t(n) > petrol_times.size() || size_t(n) > gas_times.size())
        return;
    const int32_t slot = CLB_Trace_Slot(petrol_times[size_t(n - 1)]);
    if (slot >= 0)
        map_state().CLB_Trace_Buffer[size_t(slot)] = gas_times[size_t(n - 1)];
}

void CLB_Trace_Clear() { map_state().CLB_Trace_Buffer.fill(0); }

void CLB_Trace_Switched(bool down)
{
    Chart_State& s = chart_state();
    s.Trace_Down = down;
    if (!down)
        return;
    s.CLB_Trace_RPM_Text.clear();
    s.CLB_Trace_Max_Y = s.CLB_Image_Height;
    s.CLB_Trace_Max_X = 0;
    s.CLB_Trace_Min_X = s.CLB_Plot_Width;
    s.CLB_Trace_Min_Y = s.CLB_Plot_Height;
    CLB_Trace_Clear();
}

int64_t Max_RPM_K(bool no_sequent, bool petrol_pass, bool sequent)
{
    if (no_sequent && petrol_pass)
        return 60000000;
    // Ten times the sequential-injection K, as the product has always shown it.
    if (no_sequent)
        return 300000000;
    if (sequent)
        return 120000000;
    return 30000000;
}

void Trace_Marks_Step(Chart_State& s, int32_t x, int32_t y, int32_t live_petrol, int32_t live_gas, bool work_gas,
                      int64_t k)
{
    if (y < s.CLB_Trace_Max_Y && live_gas != 0 && live_petrol > 10000) {
        s.CLB_Trace_Max_Y = y;
        s.CLB_Trace_Max_X = x;
        s.CLB_Trace_RPM_Text = "Max R.P.M. = " + std::to_string(k / live_gas);
    }
    if (x < s.CLB_Trace_Min_X && live_petrol != 0) {
        s.CLB_Trace_Min_X = x;
        if (!work_gas)
            s.CLB_Trace_Min_Y = s.CLB_Plot_Height - 17;
    }
}

std::string Min_Petrol_Text(const Chart_Frame& f, int32_t min_x)
{
    const int32_t tenths = f.X_To_Petrol(min_x) / 100;
    const char* sign = tenths < 0 ? "-" : "";
    return "Min petrol = " + std::string(sign) + std::to_string(std::abs(tenths) / 10) + "." +
           std::to_string(std::abs(tenths) % 10) + " ms";
}

// ---- layers ----

int Layer_Cell_Event(int32_t cell, int32_t& shown, int new_event, int corrected_event)
{
    if (cell == 0) {
        shown = 0;
        return 0;
    }
    if (cell == shown)
        return 0;
    const int event = shown != 0 ? corrected_event : new_event;
    shown = cell;
    return event;
}

int32_t Layer_Cell_Pressure(int i, int32_t table_length, const comm::Pressure_Scale& scale)
{
    const int32_t code = (i + 1) * (table_length / 2);
    return comm::Pressure_From_Code(uint8_t((code >> 8) & 0xFF), uint8_t(code & 0xFF), scale);
}

namespace {

int32_t Layer_Count(const std::array<int32_t, CLB_Layer_Cells>& layer, int32_t table_length)
{
    return std::clamp<int32_t>(std::min<int32_t>(table_length, int32_t(layer.size())), 0, CLB_Layer_Cells);
}

// The sound events of a layer's changed cells appended; its shown copy takes the layer's cells.
void Take_Layer_Events(const std::array<int32_t, CLB_Layer_Cells>& layer, std::array<int32_t, CLB_Layer_Cells>& shown, bool gas,
                       const Chart_View& v, std::vector<int>& events)
{
    const int32_t count = Layer_Count(layer, v.Table_Block_Length);
    for (int32_t i = 0; i < count; ++i) {
        const int event = Layer_Cell_Event(layer[size_t(i)], shown[size_t(i)], gas ? 1 : 2, gas ? 3 : 4);
        if (event && v.Sound_ON)
            events.push_back(event);
    }
}

struct Map_Layer {
    const std::array<int32_t, CLB_Layer_Cells>* Cells;
    std::array<int32_t, CLB_Layer_Cells>* Shown;
    bool Gas;
};

// The two layers in the order the map view paints them, which is also the order of their sounds.
std::array<Map_Layer, 2> Layers_In_Order(CLB_Map& map, const Chart_State& s)
{
    const Map_Layer gas{&map.CLB_MAP_Gas_Layer, &map.CLB_MAP_Gas_Shown, true};
    const Map_Layer petrol{&map.CLB_MAP_Petrol_Layer, &map.CLB_MAP_Petrol_Shown, false};
    if (s.Top_Layer0)
        return {gas, petrol};
    return {petrol, gas};
}

// Both layers' sound events, in their order.
std::vector<int> Take_Map_Events(CLB_Map& map, const Chart_View& v, const Chart_State& s)
{
    std::vector<int> events;
    if (!s.Map_View)
        return events;
    for (const Map_Layer& l : Layers_In_Order(map, s))
        Take_Layer_Events(*l.Cells, *l.Shown, l.Gas, v, events);
    return events;
}

// One layer onto the plot.
void Paint_Layer(QPainter& p, const std::array<int32_t, CLB_Layer_Cells>& layer, bool gas, const Chart_Frame& f,
                 const Chart_View& v)
{
    const QColor point = Color(gas ? Map_Point_Gas : Map_Point_Pet);
    const int32_t count = Layer_Count(layer, v.Table_Block_Length);
    bool joined = false;
    QPoint last;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t cell = layer[size_t(i)];
        if (cell == 0)
            continue;
        const int32_t y = f.Pressure_To_Y(Layer_Cell_Pressure(i, v.Table_Block_Length, v.Pressure));
        const int32_t x = f.Petrol_To_X(cell * 10);
        if (i == 0)
            Circle(p, Color(Map_Point_Line), 2, x, y, 5);
        else
            Circle(p, Qt::black, 0, x, y, 5);
        if (v.Cap_Map_Save && i > 0) {
            if (joined)
                Line(p, point, 2, last.x(), last.y(), x, y);
            joined = true;
            last = QPoint(x, y);
        }
        Circle(p, point, 4, x, y, 2);
    }
}

} // namespace

Pair_Lines Chart_Pair_Lines(const CLB_Map& map, const Chart_Frame& f, int32_t table_length,
                            const comm::Pressure_Scale& scale)
{
    Pair_Lines out;
    const int32_t count = std::min(Layer_Count(map.CLB_MAP_Gas_Layer, table_length),
                                   Layer_Count(map.CLB_MAP_Petrol_Layer, table_length));
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t g = map.CLB_MAP_Gas_Layer[size_t(n - 1)];
        const int32_t pt = map.CLB_MAP_Petrol_Layer[size_t(n - 1)];
        if (g == 0 || pt == 0)
            continue;
        Pair_Line l;
        l.Cell = n;
        l.Y = f.Pressure_To_Y(Layer_Cell_Pressure(n - 1, table_length, scale));
        int32_t xg = f.Petrol_To_X(10 * g);
        int32_t xp = f.Petrol_To_X(10 * pt);
        // Each end 3 pixels shorter, toward the other.
        const int32_t dir = xp >= xg ? 1 : -1;
        l.X1 = xg + 3 * dir;
        l.X2 = xp - 3 * dir;
        l.Needs_Correction = 10 * g > map.CLB_Petrol_Points[2] && std::abs(g - pt) > 100;
        if (l.Needs_Correction && n > 1)
            ++out.Counted;
        out.Lines.push_back(l);
    }
    return out;
}

// ---- the program's view ----

Chart_View Current_Chart_View()
{
    Chart_View v;
    const shell::Settings_Class& st = shell::Settings();
    const comm::State& link = comm::view();
    const configuration::Configuration_Class& cfg = configuration::state().Configuration;
    const comm::Live_Values& live = comm::live_values();
    v.Colors_ON = st.Colors_ON;
    v.Skin_On = st.Skin_On;
    v.Grid_On = st.CLB_View_Grid;
    v.Sound_ON = st.Sound_ON;
    v.Service_View = st.Service_View;
    v.Auto_Corr_MAP = cfg.Auto_Corr_MAP;
    v.Cap_Map_Save = link.Cap_Map_Save;
    v.Cap_Point_Select = link.Cap_Point_Select;
    v.Work_Gas = link.Work_State == comm::Work_Gas;
    v.Firmware_Version = link.Firmware_Version;
    v.Table_Block_Length = link.Table_Block_Length;
    v.Selected_Point = state().CLB_Selected_Point;
    v.Knick_Point = state().CLB_Knick_Point;
    v.Live_Petrol_Time = live.Live_Petrol_Time;
    v.Live_Gas_Time = live.Live_Gas_Time;
    v.Live_Press_Coll = live.Live_Press_Coll;
    auto checked = [](const char* name) {
        return configuration::Has_Ctl(name) && configuration::Ctl(name).Checked;
    };
    v.Max_RPM_K = Max_RPM_K(checked("RadioButton_CFG_NoSequentInjection"), checked("CheckBox_CFG_Petrol_Pass_ON"),
                            checked("RadioButton_CFG_SequentInjection"));
    v.Pressure = {cfg.Pressure_1_Bar, link.Pressure_Factor};
    v.Texts = state().CLB_Chart_Texts;
    v.Factor_View = st.CLB_Diagram;
    v.Factor_Step = factor_state().CLB_Factor_Step;
    v.Factors = factor_state().CLB_Factor_Points;
    v.Calc_Shown = MC_Curve_Shown();
    v.Calc_Points = v.Factor_View ? factor_state().CLB_Calc_Factors : mc_state().CLB_Calc_Gas_Points;
    return v;
}

// ---- painting ----

void Paint_Background(QImage& image, const Chart_Frame& f, const Chart_View& v, Chart_State& s)
{
    const int w = image.width();
    const int h = image.height();
    const QColor back = Color(CLB_Background);
    QPainter p(&image);
    p.fillRect(0, 0, w, h, back);
    p.fillRect(0, f.Plot_Height + CLB_Plot_Top, w, h - f.Plot_Height - CLB_Plot_Top,
               v.Colors_ON ? Color(Pet_Background) : back);
    p.setFont(Chart_Font(10));
    const QFontMetrics m(p.font());

    // Title: view word, petrol word, " - ", axis word; coloured grounds only with colours on.
    auto ground = [&](int slot) { return v.Colors_ON ? Color(slot) : back; };
    const QColor text = platform::Win_Color(shell::Scheme_Text_Color());
    struct Part {
        QString Text;
        QColor Color;
        QColor Back;
    };
    std::vector<Part> parts;
    parts.push_back({(s.Map_View ? Chart_Text(v, 1, "Map") : Chart_Text(v, 0, "Diagram")) + " ", text, back});
    parts.push_back({Chart_Text(v, 3, "Petrol"), Color(Pet_Text), ground(Pet_Background)});
    parts.push_back({QStringLiteral(" - "), text, back});
    if (s.Map_View)
        parts.push_back({Chart_Text(v, 5, "Vacuum"), Color(Press_Text), ground(Press_Background)});
    else if (v.Factor_View)
        parts.push_back({Chart_Text(v, 4, "Factor"), text, ground(Factor_BG)});
    else
        parts.push_back({Chart_Text(v, 2, "Gas"), Color(Gas_Text), ground(Gas_Background)});
    int total = 0;
    for (const Part& part : parts)
        total += m.horizontalAdvance(part.Text);
    int x = (w - total) / 2 + (s.Map_View ? 0 : 10);
    for (const Part& part : parts) {
        Text_At(p, x, 3, part.Text, part.Color, &part.Back);
        x += m.horizontalAdvance(part.Text);
    }

    for (const Scale_Text& t : Petrol_Scale_Texts(f))
        Text_At(p, t.Pos, f.Plot_Height + 23, QString::fromStdString(t.Text), Color(Pet_Text));

    // Side strips with the gas (or, on the left in the map view, the pressure) texts.
    const QRect left(0, CLB_Plot_Top, CLB_Plot_Left, f.Plot_Height);
    const QRect right(f.Plot_Width + CLB_Plot_Left, CLB_Plot_Top, w - f.Plot_Width - CLB_Plot_Left, f.Plot_Height);
    // The factor view's strips: own ground and text colour, texts 1 pixel in.
    const QColor gas_ground = ground(v.Factor_View ? Factor_BG : Gas_Background);
    const QColor gas_text = Color(v.Factor_View ? Factor_TXT : Gas_Text);
    const int inset = v.Factor_View ? 1 : 7;
    const int32_t step = v.Factor_View ? v.Factor_Step : 5000;
    p.fillRect(right, gas_ground);
    const std::vector<Scale_Text> gas = v.Factor_View ? Factor_Scale_Texts(f, step) : Gas_Scale_Texts(f);
    for (const Scale_Text& t : gas)
        Text_At(p, right.x() + inset, t.Pos, QString::fromStdString(t.Text), gas_text);
    if (s.Map_View) {
        s.Scale_Pressure = f.Plot_Height / 200.0;
        p.fillRect(left, ground(Press_Background));
        for (const Scale_Text& t : Pressure_Scale_Texts(f, step))
            Text_At(p, 1, t.Pos, QString::fromStdString(t.Text), Color(Press_Text));
    } else {
        p.fillRect(left, gas_ground);
        for (const Scale_Text& t : gas)
            Text_At(p, inset, t.Pos, QString::fromStdString(t.Text), gas_text);
    }
}

namespace {

// The plot without the operating point and the trace marks; returns the layers' sound events.
std::vector<int> Paint_Plot_Base(QPainter& p, int w, int h, CLB_Map& map, const Chart_Frame& f, const Chart_View& v,
                                 Chart_State& s)
{
    std::vector<int> events;
    if (v.Skin_On && !v.Colors_ON) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(0, 0, w, h, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        p.fillRect(0, 0, w, h, Color(CLB_Background));
    }
    p.setPen(QPen(Color(Diagram_OutL), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);

    if (v.Grid_On) {
        QPen dotted(Color(Diagram_Grid), 0, Qt::DotLine);
        p.setPen(dotted);
        const Grid_Lines g = Chart_Grid_Lines(f, v.Factor_View ? v.Factor_Step : 5000);
        for (int32_t x : g.X)
            p.drawLine(x, 0, x, h);
        for (int32_t y : g.Y)
            p.drawLine(0, y, w, y);
    }

    // The heights of the points: gas times, or factors in the factor view.
    const std::array<int32_t, 9>& heights = v.Factor_View ? v.Factors : map.CLB_Gas_Points;
    const QRect frame = Selection_Frame(map, heights, f, v.Selected_Point, v.Firmware_Version);
    if (!frame.isNull()) {
        p.setPen(QPen(Color(Diagram_Mark), 2));
        p.drawRect(frame);
    }

    if (s.Trace_Down) {
        // One circle drawn once and stamped at every point: the same pixels, far fewer strokes.
        constexpr int c = 5;
        static const QImage stamp = [] {
            QImage img(2 * c + 1, 2 * c + 1, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter sp(&img);
            Circle(sp, QColor(0, 128, 0), 4, c, c, 2);
            return img;
        }();
        const auto& slots = map_state().CLB_Trace_Buffer;
        // Several slots share a pixel column: a circle where the last one stands adds nothing.
        QPoint last(INT32_MIN, INT32_MIN);
        for (int32_t i = 0; i < CLB_Trace_Slots; ++i) {
            const int32_t value = slots[size_t(i)];
            if (value == 0)
                continue;
            const int32_t x = f.Petrol_To_X(10 * i + 10);
            const int32_t y = f.Gas_To_Y(value);
            if (QPoint(x, y) != last)
                p.drawImage(x - c, y - c, stamp);
            last = QPoint(x, y);
            if (x <= s.CLB_Trace_Min_X && v.Live_Petrol_Time != 0) {
                s.CLB_Trace_Min_X = x;
                s.CLB_Trace_Min_Y = y;
            }
        }
    }

    // Map control's curve, then the map line, then its points with their marks.
    const int top = std::clamp(map.CLB_Point_Count, 0, 8);
    if (v.Calc_Shown) {
        const QColor calc = Color(v.Factor_View ? Diagram_CalcA : Diagram_Calc);
        QPoint last;
        for (int i = 0; i <= top; ++i) {
            const QPoint c(f.Petrol_To_X(map.CLB_Petrol_Points[size_t(i)]), f.Gas_To_Y(v.Calc_Points[size_t(i)]));
            if (i > 0)
                Line(p, calc, 2, last.x(), last.y(), c.x(), c.y());
            Circle(p, calc, 4, c.x(), c.y(), 3);
            last = c;
        }
    }
    std::array<QPoint, 9> pt;
    for (int i = 0; i <= top; ++i)
        pt[size_t(i)] = QPoint(f.Petrol_To_X(map.CLB_Petrol_Points[size_t(i)]), f.Gas_To_Y(heights[size_t(i)]));
    const QColor line = Color(v.Factor_View ? Diagram_LineA : Diagram_Line);
    for (int i = 1; i <= top; ++i)
        Line(p, line, 2, pt[size_t(i - 1)].x(), pt[size_t(i - 1)].y(), pt[size_t(i)].x(), pt[size_t(i)].y());
    const int q = v.Factor_View ? 2 : 3;
    const int mark = v.Factor_View ? 12 : 15;
    const int outline = v.Factor_View ? 6 : 7;
    const QColor point = Color(v.Factor_View ? Diagram_PointA : Diagram_Point);
    const int idle = map.CLB_Idle_Point;
    for (int i = 0; i <= top; ++i) {
        const QPoint c = pt[size_t(i)];
        if (i > 0 && i == v.Knick_Point)
            Circle(p, Color(Diagram_Fix), mark, c.x(), c.y(), q);
        if (i == v.Selected_Point)
            Circle(p, Color(Diagram_Mark), mark, c.x(), c.y(), q);
        if (i > 0 && s.Idling_Ticked && (i == idle || (v.Cap_Point_Select && i == idle - 1)))
            Circle(p, Color(Diagram_Idle), mark, c.x(), c.y(), q);
        Circle(p, Color(Diagram_OutL), 2, c.x(), c.y(), outline);
        Circle(p, point, 6, c.x(), c.y(), q);
    }

    if (s.Map_View) {
        events = Take_Map_Events(map, v, s);
        for (const Map_Layer& l : Layers_In_Order(map, s))
            Paint_Layer(p, *l.Cells, l.Gas, f, v);
        if (v.Cap_Map_Save) {
            const Pair_Lines pairs = Chart_Pair_Lines(map, f, v.Table_Block_Length, v.Pressure);
            for (const Pair_Line& l : pairs.Lines) {
                if (l.Needs_Correction)
                    Line(p, Color(Map_Point_Line), 2, l.X1, l.Y, l.X2, l.Y);
                else
                    Line(p, Qt::black, 0, l.X1, l.Y, l.X2, l.Y);
            }
            if (v.Service_View && (pairs.Counted > 0 || v.Auto_Corr_MAP)) {
                p.setFont(Chart_Font(14));
                const QColor c = Color(Map_Point_Line);
                const QString count = QStringLiteral(" : ") + QString::number(pairs.Counted);
                const QString gp = shell::Decode_Text(Pair_Text("Image_CLB_Pair_GP")) + count;
                if (pairs.Counted > 0 && v.Auto_Corr_MAP) {
                    Text_At(p, 5, 5, shell::Decode_Text(Pair_Text("Image_CLB_Pair_Auto")), c);
                    Text_At(p, 5, 25, gp, c);
                } else if (pairs.Counted > 0) {
                    Text_At(p, 5, 5, gp, c);
                } else {
                    Text_At(p, 5, 5, shell::Decode_Text(Pair_Text("Image_CLB_Pair_Auto")), c);
                }
            }
        }
    }

    return events;
}

struct Operating_Point {
    int32_t X = 0;
    int32_t Y = 0;
    bool Shown = true;
};

// The operating point; in the factor view it has no height without a petrol time.
Operating_Point Operating(const Chart_Frame& f, const Chart_View& v, const Chart_State& s)
{
    Operating_Point o;
    o.X = f.Petrol_To_X(v.Live_Petrol_Time);
    if (s.Map_View)
        o.Y = f.Pressure_To_Y(v.Live_Press_Coll);
    else if (v.Factor_View && v.Live_Petrol_Time != 0)
        o.Y = f.Gas_To_Y(int32_t(int64_t(v.Live_Gas_Time) * 10000 / v.Live_Petrol_Time));
    else if (v.Factor_View)
        o.Shown = false;
    else
        o.Y = f.Gas_To_Y(v.Live_Gas_Time);
    return o;
}

// The operating point's inner circle takes the colour of the map it stands on.
QColor Operating_Color(const Chart_State& s) { return Color(s.Map_View ? Diagram_Press : Diagram_Gas); }

// The operating point's two circles about (x, y): the inner one, then the outer one over it.
void Paint_Point_Circles(QPainter& p, const QColor& inner, const QColor& outer, int x, int y)
{
    Circle(p, inner, 6, x, y, 3);
    Circle(p, outer, 2, x, y, 7);
}

void Paint_Operating(QPainter& p, const Operating_Point& o, const Chart_State& s)
{
    if (o.Shown)
        Paint_Point_Circles(p, Operating_Color(s), Qt::white, o.X, o.Y);
}

// Every pixel the operating point's two circles can touch (the outer one reaches 8 pixels out).
QRect Operating_Area(const Operating_Point& o) { return QRect(o.X - 12, o.Y - 12, 25, 25); }

// The operating point's pixels about its centre, as the painter draws its two circles: which
// circle (1 the inner, 2 the outer) each pixel of the area takes last, 0 for none. Drawn once;
// the painter rasterises the same circles to the same pixels wherever their centre stands.
struct Point_Stamp {
    struct Pixel {
        int8_t X, Y;
        uint8_t Circle;
    };
    std::vector<Pixel> Pixels;
    bool Usable = false;
};

const Point_Stamp& Operating_Stamp()
{
    static const Point_Stamp stamp = [] {
        Point_Stamp st;
        constexpr int c = 12;
        const QRgb inner = 0xFFFF0000u, outer = 0xFF0000FFu;
        QImage img(2 * c + 1, 2 * c + 1, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, false);
            Paint_Point_Circles(p, QColor::fromRgba(inner), QColor::fromRgba(outer), c, c);
        }
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb px = img.pixel(x, y);
                if (px == 0)
                    continue;
                if (px != inner && px != outer)
                    return st;
                st.Pixels.push_back({int8_t(x - c), int8_t(y - c), uint8_t(px == inner ? 1 : 2)});
            }
        st.Usable = true;
        return st;
    }();
    return stamp;
}

// The operating point onto the plot: stamped where the plot and the colours allow, else painted.
void Put_Operating(QImage& plot, const Operating_Point& o, const Chart_State& s)
{
    if (!o.Shown)
        return;
    const QColor inner = Operating_Color(s);
    const Point_Stamp& stamp = Operating_Stamp();
    if (!stamp.Usable || inner.alpha() != 255 || plot.format() != QImage::Format_ARGB32_Premultiplied) {
        QPainter p(&plot);
        p.setRenderHint(QPainter::Antialiasing, false);
        Paint_Operating(p, o, s);
        return;
    }
    const quint32 colors[3] = {0, inner.rgba(), QColor(Qt::white).rgba()};
    const int w = plot.width(), h = plot.height();
    const qsizetype stride = plot.bytesPerLine() / 4;
    auto* bits = reinterpret_cast<quint32*>(plot.bits());
    for (const Point_Stamp::Pixel& px : stamp.Pixels) {
        const int x = o.X + px.X, y = o.Y + px.Y;
        if (x >= 0 && y >= 0 && x < w && y < h)
            bits[y * stride + x] = colors[px.Circle];
    }
}

} // namespace

std::vector<int> Paint_Plot(QImage& plot, CLB_Map& map, const Chart_Frame& f, const Chart_View& v, Chart_State& s)
{
    QPainter p(&plot);
    p.setRenderHint(QPainter::Antialiasing, false);
    const std::vector<int> events = Paint_Plot_Base(p, plot.width(), plot.height(), map, f, v, s);
    const Operating_Point o = Operating(f, v, s);
    Paint_Operating(p, o, s);
    const int32_t x = o.X;
    const int32_t y = o.Y;

    if (s.Trace_Down) {
        Trace_Marks_Step(s, x, y, v.Live_Petrol_Time, v.Live_Gas_Time, v.Work_Gas, v.Max_RPM_K);
        const QColor min_color = Color(Min_Petrol_TXT);
        const QColor min_back = Color(Min_Petrol_BG);
        if (s.CLB_Trace_Min_X != 0)
            Line(p, min_color, 2, s.CLB_Trace_Min_X, s.CLB_Trace_Min_Y, s.CLB_Trace_Min_X, f.Plot_Height);
        p.setFont(Chart_Font(10));
        if (!s.CLB_Trace_RPM_Text.empty()) {
            const QColor c = Color(Max_RPM_TXT);
            Line(p, c, 2, s.CLB_Trace_Max_X, s.CLB_Trace_Max_Y, s.CLB_Trace_Max_X, f.Plot_Height);
            Circle(p, c, 6, s.CLB_Trace_Max_X, s.CLB_Trace_Max_Y, 3);
            Text_At(p, s.CLB_Trace_Max_X - 125, s.CLB_Trace_Max_Y + 5, QString::fromStdString(s.CLB_Trace_RPM_Text), c,
                    &min_back);
        }
        if (s.CLB_Trace_Min_Y != f.Plot_Height - 17)
            Circle(p, min_color, 6, s.CLB_Trace_Min_X, s.CLB_Trace_Min_Y, 3);
        Text_At(p, s.CLB_Trace_Min_X + 2, f.Plot_Height - 17, QString::fromStdString(Min_Petrol_Text(f, s.CLB_Trace_Min_X)),
                min_color, &min_back);
    }
    return events;
}

void Compose_Chart(Chart_State& s)
{
    s.Composed = s.Background;
    if (s.Composed.isNull())
        return;
    QPainter p(&s.Composed);
    if (!s.Plot.isNull())
        p.drawImage(CLB_Plot_Left, CLB_Plot_Top, s.Plot);
}

namespace {

// The pixels of `from` in the area (its own coordinates) put over `to`'s, shifted by `at`; both
// images have 32-bit pixels and `to` holds the shifted area.
void Copy_Pixels(QImage& to, QPoint at, const QImage& from, const QRect& area)
{
    const QRect a = area & from.rect();
    if (a.isEmpty())
        return;
    const size_t bytes = size_t(a.width()) * 4;
    for (int y = a.top(); y <= a.bottom(); ++y)
        std::memcpy(to.scanLine(y + at.y()) + (a.left() + at.x()) * 4, from.constScanLine(y) + a.left() * 4, bytes);
}

// The plot's pixels in the area, over the composed chart's (an opaque plot covers the background).
void Copy_Plot_Area(Chart_State& s, const QRect& area)
{
    Copy_Pixels(s.Composed, QPoint(CLB_Plot_Left, CLB_Plot_Top), s.Plot, area);
}

// The chart put together again: where only the operating point moved on an opaque plot, only
// its old and new areas are copied.
void Compose_Now(Chart_State& s)
{
    if (!s.Composed.isNull() && s.Composed.cacheKey() == s.Composed_Key &&
        s.Background.cacheKey() == s.Composed_Background && s.Plot.cacheKey() == s.Composed_Plot) {
        s.Changed_From = s.Changed_To = s.Composed_Key;
        s.Changed_Areas = {};
        return;
    }
    const bool moved_only = s.Plot_From_Base && s.Base_Opaque && !s.Composed.isNull() && !s.Background.isNull() &&
                            s.Composed_Background == s.Background.cacheKey() &&
                            s.Composed_Base_Serial == s.Base_Serial && s.Composed.size() == s.Background.size() &&
                            s.Composed.format() == QImage::Format_ARGB32_Premultiplied &&
                            s.Plot.format() == QImage::Format_ARGB32_Premultiplied &&
                            CLB_Plot_Left + s.Plot.width() <= s.Composed.width() &&
                            CLB_Plot_Top + s.Plot.height() <= s.Composed.height();
    const qint64 last_shown = s.Composed.cacheKey();
    s.Changed_From = s.Changed_To = 0;
    if (moved_only) {
        const bool spare_fits = !s.Spare.isNull() && s.Spare.isDetached() && s.Spare.size() == s.Composed.size() &&
                                s.Spare.format() == s.Composed.format() &&
                                s.Spare_Background == s.Composed_Background &&
                                s.Spare_Base_Serial == s.Composed_Base_Serial;
        // The chart to draw over keeps the last one for the page; it differs from the plot where
        // its own point stood and where the new one stands.
        QRect stale = s.Composed_Point;
        if (spare_fits) {
            std::swap(s.Composed, s.Spare);
            stale = s.Spare_Point;
        } else {
            s.Spare = s.Composed;
        }
        s.Spare_Background = s.Composed_Background;
        s.Spare_Base_Serial = s.Composed_Base_Serial;
        s.Spare_Point = s.Composed_Point;
        Copy_Plot_Area(s, stale);
        Copy_Plot_Area(s, s.Plot_Point);
        // Against the last chart shown, only its point's area and the new one's differ.
        const QRect plot = QRect(QPoint(0, 0), s.Plot.size());
        const QPoint at(CLB_Plot_Left, CLB_Plot_Top);
        s.Changed_Areas = {(s.Composed_Point & plot).translated(at), (s.Plot_Point & plot).translated(at)};
        s.Changed_From = last_shown;
        s.Changed_To = s.Composed.cacheKey();
    } else {
        Compose_Chart(s);
        s.Composed_Background = s.Background.cacheKey();
        s.Composed_Base_Serial = s.Plot_From_Base ? s.Base_Serial : 0;
    }
    s.Composed_Point = s.Plot_Point;
    s.Composed_Plot = s.Plot.cacheKey();
    s.Composed_Key = s.Composed.cacheKey();
}

void Show(Chart_State& s)
{
    Compose_Now(s);
    ++s.Redraws;
    Q_EMIT tools::tools_events().Chart_Drawn(s.Composed);
    // The spare saves a picture's worth of copying at each reply while the page shows; while it
    // hides, the chart is drawn now and then, and the spare is let go (a whole picture) until the
    // next drawing makes one again.
    const QObject* place = chart_place();
    if (!place || !place->property("visible").toBool())
        s.Spare = QImage();
}

// A chart drawn before the map's start-up recorded its size takes the size of its place, and
// leaves the selection alone.
bool Ready(Chart_State& s)
{
    if (s.CLB_Image_Width <= 0 || s.CLB_Image_Height <= 0) {
        const QSize size = Chart_Place_Size();
        Record_Size(size.width(), size.height());
    }
    return s.CLB_Plot_Width > 0 && s.CLB_Plot_Height > 0;
}

bool Opaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] >> 24) != 0xFF)
                return false;
    }
    return true;
}

Plot_Key Key_Of(const CLB_Map& map, const Chart_Frame& f, const Chart_View& v, const Chart_State& s)
{
    Plot_Key k;
    k.Width = f.Plot_Width;
    k.Height = f.Plot_Height;
    k.Petrol_Max = f.Petrol_Max;
    k.Gas_Max = f.Gas_Max;
    k.Skin_On = v.Skin_On;
    k.Colors_ON = v.Colors_ON;
    k.Grid_On = v.Grid_On;
    k.Factor_View = v.Factor_View;
    k.Calc_Shown = v.Calc_Shown;
    k.Cap_Map_Save = v.Cap_Map_Save;
    k.Cap_Point_Select = v.Cap_Point_Select;
    k.Map_View = s.Map_View;
    k.Top_Layer0 = s.Top_Layer0;
    k.Idling_Ticked = s.Idling_Ticked;
    k.Factor_Step = v.Factor_Step;
    k.Selected_Point = v.Selected_Point;
    k.Knick_Point = v.Knick_Point;
    k.Firmware_Version = v.Firmware_Version;
    k.Table_Block_Length = v.Table_Block_Length;
    k.Pressure_1_Bar = v.Pressure.Pressure_1_Bar;
    k.Pressure_Factor = v.Pressure.Pressure_Factor;
    k.Factors = v.Factors;
    k.Calc_Points = v.Calc_Points;
    k.Point_Count = map.CLB_Point_Count;
    k.Idle_Point = map.CLB_Idle_Point;
    k.Petrol_Points = map.CLB_Petrol_Points;
    k.Gas_Points = map.CLB_Gas_Points;
    k.Gas_Layer = map.CLB_MAP_Gas_Layer;
    k.Petrol_Layer = map.CLB_MAP_Petrol_Layer;
    k.Gas_Shown = map.CLB_MAP_Gas_Shown;
    k.Petrol_Shown = map.CLB_MAP_Petrol_Shown;
    static constexpr int Slots[] = {CLB_Background, Diagram_OutL,  Diagram_Grid,   Diagram_Mark,  Diagram_Calc,
                                    Diagram_CalcA,  Diagram_Line,  Diagram_LineA,  Diagram_Point, Diagram_PointA,
                                    Diagram_Fix,    Diagram_Idle,  Map_Point_Line, Map_Point_Gas, Map_Point_Pet};
    static_assert(std::size(Slots) <= std::tuple_size_v<decltype(k.Colors)>);
    for (size_t i = 0; i < std::size(Slots); ++i)
        k.Colors[i] = shell::Scheme_Color(Slots[i]);
    return k;
}

// The plot with the operating point put on the kept plot without it, which is drawn again only
// when what it shows has changed. The trace and the pair texts are drawn in full every time.
std::vector<int> Paint_Plot_Kept(Chart_State& s, CLB_Map& map, const Chart_Frame& f, const Chart_View& v)
{
    std::vector<int> events;
    const QSize size(s.CLB_Plot_Width, s.CLB_Plot_Height);
    if (s.Trace_Down || (s.Map_View && v.Cap_Map_Save && v.Service_View)) {
        s.Plot_From_Base = false;
        return Paint_Plot(s.Plot, map, f, v, s);
    }
    if (s.Plot_Base.size() != size || !(Key_Of(map, f, v, s) == s.Base_Key)) {
        if (s.Plot_Base.size() != size)
            s.Plot_Base = QImage(size, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&s.Plot_Base);
        p.setRenderHint(QPainter::Antialiasing, false);
        events = Paint_Plot_Base(p, size.width(), size.height(), map, f, v, s);
        // The layers' shown copies as the drawing left them.
        s.Base_Key = Key_Of(map, f, v, s);
        s.Plot_From_Base = false;
        ++s.Base_Serial;
        s.Base_Opaque = !s.Plot_Base.hasAlphaChannel() || Opaque(s.Plot_Base);
    }
    const Operating_Point o = Operating(f, v, s);
    const QRect area = o.Shown ? Operating_Area(o) : QRect();
    const QRgb color = Operating_Color(s).rgba();
    const bool fits = s.Plot_From_Base && s.Plot.size() == size && s.Plot.format() == s.Plot_Base.format();
    // The point where the plot has it already, in the same colour: the plot stays as it is.
    if (fits && area == s.Plot_Point && color == s.Plot_Point_Color)
        return events;
    if (!fits)
        s.Plot = s.Plot_Base.copy();
    else
        Copy_Pixels(s.Plot, QPoint(0, 0), s.Plot_Base, s.Plot_Point);
    Put_Operating(s.Plot, o, s);
    s.Plot_From_Base = true;
    s.Plot_Point = area;
    s.Plot_Point_Color = color;
    return events;
}

bool Same_Frame(const Chart_Frame& a, const Chart_Frame& b)
{
    return a.Plot_Width == b.Plot_Width && a.Plot_Height == b.Plot_Height && a.Petrol_Max == b.Petrol_Max &&
           a.Gas_Max == b.Gas_Max;
}

void Paint_Background_Now(Chart_State& s)
{
    s.Background = QImage(s.CLB_Image_Width, s.CLB_Image_Height, QImage::Format_ARGB32_Premultiplied);
    s.Background_Frame = Current_Frame();
    Paint_Background(s.Background, s.Background_Frame, Current_Chart_View(), s);
}

} // namespace

bool Chart_Changed_Areas(const QImage& from, const QImage& to, std::array<QRect, 2>& areas)
{
    const Chart_State& s = chart_state();
    if (s.Changed_From == 0 || from.isNull() || to.isNull() || from.cacheKey() != s.Changed_From ||
        to.cacheKey() != s.Changed_To)
        return false;
    areas = s.Changed_Areas;
    return true;
}

namespace {

// The chart's place is there and hidden: its pictures (four of 0.6 to 0.8 MB) wait until it shows.
bool Place_Out_Of_Sight()
{
    const QObject* place = chart_place();
    return place && !place->property("visible").toBool();
}

} // namespace

void CLB_Draw_Grid()
{
    Chart_State& s = chart_state();
    if (!Ready(s))
        return;
    if (Place_Out_Of_Sight()) {
        s.Stale = true;
        return;
    }
    Paint_Background_Now(s);
    Show(s);
}

void CLB_Draw_Chart()
{
    Chart_State& s = chart_state();
    if (!Ready(s))
        return;
    if (shell::Settings().CLB_Diagram)
        CLB_Factor_Axis();
    if (Place_Out_Of_Sight()) {
        // What the drawing would have done besides its pictures: the scale the chart is read on,
        // and the sounds of the layers' changed cells.
        CLB_Scale();
        for (int e : Take_Map_Events(map_state().Map, Current_Chart_View(), s))
            monitoring::Sound_Event(e);
        s.Stale = true;
        return;
    }
    // The axis ends change under the chart (the grid a controller or a car file brings): the
    // scale texts follow them, or every time read off the chart would be read on the old scale.
    if (s.Background.isNull() || !Same_Frame(s.Background_Frame, Current_Frame())) {
        CLB_Scale();
        Paint_Background_Now(s);
    }
    if (s.Plot.size() != QSize(s.CLB_Plot_Width, s.CLB_Plot_Height))
        s.Plot = QImage(s.CLB_Plot_Width, s.CLB_Plot_Height, QImage::Format_ARGB32_Premultiplied);
    const Chart_View v = Current_Chart_View();
    const std::vector<int> events = Paint_Plot_Kept(s, map_state().Map, Current_Frame(), v);
    for (int e : events)
        monitoring::Sound_Event(e);
    Show(s);
}

void CLB_Chart_Shown()
{
    Chart_State& s = chart_state();
    if (!s.Stale || Place_Out_Of_Sight())
        return;
    s.Stale = false;
    // The background is drawn again too: the grid or the colours may have changed out of sight.
    s.Background = QImage();
    CLB_Draw_Chart();
}

} // namespace calibration
