#pragma once
// The calibration chart: its geometry and unit conversions, what the background and the plot show
// (scale texts, grid lines, selection frame, layers with their sounds, pair lines, trace marks), and
// the painting of both into off-screen images that are put together and shown once per redraw.
#include "tools/Places.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/Calibration_Map.h"
#include "model/Code_Words.h"

namespace calibration {

// The plot area inside the chart image: 30-pixel strips left and right, 20 above and below.
inline constexpr int CLB_Plot_Left = 30;
inline constexpr int CLB_Plot_Top = 20;
// CLB_Trace_Slots and CLB_Layer_Cells come with the map.

// Pixel positions from map units and back, in the plot area (integer, truncated toward zero). An
// axis end of 0 gives position 0 rather than a division by zero.
struct Chart_Frame {
    int32_t Plot_Width = 0;
    int32_t Plot_Height = 0;
    int32_t Petrol_Max = 0;
    int32_t Gas_Max = 0;

    int32_t Petrol_To_X(int32_t v) const;
    int32_t Gas_To_Y(int32_t v) const;
    int32_t X_To_Petrol(int32_t x) const;
    int32_t Y_To_Gas(int32_t y) const;
    // p in hundredths of a bar; the plot height spans 0 to 2.00 bar.
    int32_t Pressure_To_Y(int32_t p) const;
};

// Everything the plot's drawing reads but the operating point (and the trace, drawn in full):
// a plot drawn from the same needs only the point put on again.
struct Plot_Key {
    int32_t Width = 0, Height = 0;
    int32_t Petrol_Max = 0, Gas_Max = 0;
    bool Skin_On = false, Colors_ON = false, Grid_On = false, Factor_View = false, Calc_Shown = false;
    bool Cap_Map_Save = false, Cap_Point_Select = false, Map_View = false, Top_Layer0 = false;
    bool Idling_Ticked = false;
    int32_t Factor_Step = 0, Selected_Point = 0, Knick_Point = 0, Firmware_Version = 0, Table_Block_Length = 0;
    int32_t Pressure_1_Bar = 0;
    double Pressure_Factor = 0;
    std::array<int32_t, 9> Factors{}, Calc_Points{};
    int32_t Point_Count = 0, Idle_Point = 0;
    std::array<int32_t, 9> Petrol_Points{}, Gas_Points{};
    std::array<int32_t, CLB_Layer_Cells> Gas_Layer{}, Petrol_Layer{}, Gas_Shown{}, Petrol_Shown{};
    std::array<uint32_t, 16> Colors{};
    bool operator==(const Plot_Key&) const = default;
};

// What the chart keeps between redraws.
struct Chart_State {
    int32_t CLB_Image_Width = 0;
    int32_t CLB_Image_Height = 0;
    int32_t CLB_Plot_Width = 0;
    int32_t CLB_Plot_Height = 0;
    // Plot height over the gas axis end, plot width over the petrol axis end, and their inverses;
    // the pressure scale is plot height over 2.00 bar.
    double Scale_Gas = 0;
    double Scale_Petrol = 0;
    double Scale_Gas_Inv = 0;
    double Scale_Petrol_Inv = 0;
    double Scale_Pressure = 0;

    // The trace marks: the highest operating point above 10 ms petrol time, the leftmost one.
    int32_t CLB_Trace_Max_X = 0;
    int32_t CLB_Trace_Max_Y = 0;
    int32_t CLB_Trace_Min_X = 0;
    int32_t CLB_Trace_Min_Y = 0;
    std::string CLB_Trace_RPM_Text;

    // The page's switches as the drawing reads them: Button_CLB_Trace, UpDown_TRC_Inject,
    // Button_CLB_Mapa, RadioButton_MAP_TopLayer0, CheckBox_CLB_Idling.
    bool Trace_Down = false;
    int32_t Trace_Inject = 1;
    bool Map_View = false;
    bool Top_Layer0 = true;
    bool Idling_Ticked = false;

    // The last drawings: the whole background, the plot, and the two put together.
    QImage Background;
    // The geometry and axis ends the background's scale texts were drawn for.
    Chart_Frame Background_Frame;
    QImage Plot;
    QImage Composed;
    // The plot without the operating point and the key it was drawn for; while the plot is that
    // with the point put on, Plot_Point is where the two may differ.
    QImage Plot_Base;
    Plot_Key Base_Key;
    bool Plot_From_Base = false;
    QRect Plot_Point;
    QRgb Plot_Point_Color = 0;
    // Redraws of the plot without the point, and whether the last one is opaque everywhere.
    int64_t Base_Serial = 0;
    bool Base_Opaque = false;
    // What the composed chart was put together from: the background, the plot without the point
    // of that serial (0: a plot drawn in full), and the point's area in the plot.
    qint64 Composed_Background = 0;
    int64_t Composed_Base_Serial = 0;
    QRect Composed_Point;
    // The plot it was put together from and the composed chart itself (cache keys): while neither
    // nor the background has changed since, the chart shown stays.
    qint64 Composed_Plot = 0;
    qint64 Composed_Key = 0;
    // The composed chart shown before the last, the same for it: once the page has let it go it
    // is drawn over rather than the last one copied.
    QImage Spare;
    qint64 Spare_Background = 0;
    int64_t Spare_Base_Serial = 0;
    QRect Spare_Point;
    // The chart shown last against the one shown before it (their cache keys), where only the
    // point moved: the two areas hold every pixel that differs. No keys when the drawing cannot say.
    qint64 Changed_From = 0;
    qint64 Changed_To = 0;
    // Asked to draw while its place was out of sight: drawn in full as the place shows.
    bool Stale = false;
    std::array<QRect, 2> Changed_Areas;
    // Redraws since start-up (for the tests and the bench).
    int64_t Redraws = 0;
};

Chart_State& chart_state();
void reset_chart_state();

// The chart's place on the page (Image_CLB), as the page hands it: the chart is drawn at the size
// the place gives as its "drawn_size" property, the one it was designed with; no size while the
// place is not handed, or gone. The chart goes out as tools::tools_events().Chart_Drawn.
inline constexpr const char* Chart_Drawn_Size_Property = "drawn_size";
tools::Place& chart_place();

// The service texts of the two pair lines, looked up once per language.
struct Pair_Text_Cache {
    std::string Language[2];
    std::string Text[2];
};

// The frame of the current geometry and map axes.
Chart_Frame Current_Frame();
int32_t CLB_Petrol_To_X(int32_t v);
int32_t CLB_Gas_To_Y(int32_t v);
int32_t CLB_X_To_Petrol(int32_t x);
int32_t CLB_Y_To_Gas(int32_t y);
int32_t CLB_Pressure_To_Y(int32_t p);

// The image size and the plot area 60 pixels narrower and 40 lower; no point selected.
void CLB_Set_Image_Size(int32_t width, int32_t height);
// Records the size of Image_CLB (its place) as above: the chart's step of the map's start-up.
void CLB_Init_Chart();
// The four scales from the plot size and the map's axis ends; each only when its divisor is positive.
void CLB_Scale();

// ---- what the drawings show, as plain data ----

struct Scale_Text {
    int32_t Pos = 0;  // x for the petrol scale, y for the vertical ones (image pixels)
    std::string Text;
};
// 0, 5, 10 ... whole milliseconds up to the petrol axis end, under the plot.
std::vector<Scale_Text> Petrol_Scale_Texts(const Chart_Frame& f);
// Every 5 ms below the gas axis end, one-character texts with a leading blank.
std::vector<Scale_Text> Gas_Scale_Texts(const Chart_Frame& f);
// The factor view's: every step below the axis end, the factor with two decimals.
std::vector<Scale_Text> Factor_Scale_Texts(const Chart_Frame& f, int32_t step);
// The map view's pressures at the heights of the vertical scale (every `step` below the axis
// end): k × (200 × step div axis end) / 100 bar.
std::vector<Scale_Text> Pressure_Scale_Texts(const Chart_Frame& f, int32_t step = 5000);

struct Grid_Lines {
    std::vector<int32_t> X;  // every 1000 µs of petrol time from 1000, below the axis end
    std::vector<int32_t> Y;  // every step of the vertical axis (5000 µs of gas time), below its end
};
Grid_Lines Chart_Grid_Lines(const Chart_Frame& f, int32_t step = 5000);

// Crossing firmware lets an inner point pass its neighbours: above 2.04, or 1.55 to 1.99.
bool Crossing_Firmware(int32_t firmware_version);
// The frame around the selected point's room, in plot pixels; empty when nothing is selected or
// the selection is not a point of the map.
QRect Selection_Frame(const CLB_Map& map, const Chart_Frame& f, int32_t selected, int32_t firmware_version);
// The same with the points at these heights (the factor view's factors).
QRect Selection_Frame(const CLB_Map& map, const std::array<int32_t, 9>& heights, const Chart_Frame& f, int32_t selected,
                      int32_t firmware_version);

// The trace slot of a petrol time: one per 10 µs from 10 µs; -1 for a time outside the buffer.
int32_t CLB_Trace_Slot(int32_t petrol_time);
// Step 17 of the live pass: while the trace is on, the chosen injector's gas time into the slot of
// its petrol time.
void CLB_Trace_Step(std::span<const int32_t> petrol_times, std::span<const int32_t> gas_times);

// One layer cell against its shown copy: the sound event it raises (new_event for a cell that was
// empty, corrected_event for one that changed, 0 for none), the copy following the cell. An empty
// cell empties the copy silently.
int Layer_Cell_Event(int32_t cell, int32_t& shown, int new_event, int corrected_event);

// A layer cell's manifold pressure in hundredths of a bar: that of code (i + 1) × (length div 2).
int32_t Layer_Cell_Pressure(int i, int32_t table_length, const comm::Pressure_Scale& scale);

struct Pair_Line {
    int32_t Cell = 0;  // 1-based
    int32_t Y = 0;
    int32_t X1 = 0;  // gas end, shortened by 3 pixels toward the other end
    int32_t X2 = 0;  // petrol end, likewise
    bool Needs_Correction = false;
};
struct Pair_Lines {
    std::vector<Pair_Line> Lines;
    int32_t Counted = 0;  // pairs needing correction, cell 1 not counted
};
Pair_Lines Chart_Pair_Lines(const CLB_Map& map, const Chart_Frame& f, int32_t table_length,
                            const comm::Pressure_Scale& scale);

// K of the Max R.P.M. text by the Configuration page's injection-mode controls.
int64_t Max_RPM_K(bool no_sequent, bool petrol_pass, bool sequent);
// Steps 1 and 2 of the trace marks for the operating point (x, y).
void Trace_Marks_Step(Chart_State& s, int32_t x, int32_t y, int32_t live_petrol, int32_t live_gas, bool work_gas,
                      int64_t k);
// "Min petrol = m ms" of the leftmost x.
std::string Min_Petrol_Text(const Chart_Frame& f, int32_t min_x);

// ---- the drawing ----

// Everything the drawing reads besides the map and the chart state.
struct Chart_View {
    bool Colors_ON = false;
    bool Skin_On = false;
    bool Grid_On = true;
    bool Sound_ON = false;
    bool Service_View = false;
    bool Auto_Corr_MAP = false;
    bool Cap_Map_Save = false;
    bool Cap_Point_Select = false;
    bool Work_Gas = false;
    int32_t Firmware_Version = 0;
    int32_t Table_Block_Length = 32;
    int32_t Selected_Point = -1;
    int32_t Knick_Point = 0;
    int32_t Live_Petrol_Time = 0;
    int32_t Live_Gas_Time = 0;
    int32_t Live_Press_Coll = 0;
    int64_t Max_RPM_K = 30000000;
    comm::Pressure_Scale Pressure;
    // Diagram, map, gas point, petrol point, factor, vacuum (8-bit texts).
    std::array<std::string, 6> Texts;
    // The factor view: points at their factors, the vertical scale in factor steps.
    bool Factor_View = false;
    int32_t Factor_Step = 2000;
    std::array<int32_t, 9> Factors{};
    // Map control's calculated curve, drawn beside the map while shown (its factors in the factor
    // view).
    bool Calc_Shown = false;
    std::array<int32_t, 9> Calc_Points{};
};
// The view as the program stands now.
Chart_View Current_Chart_View();

// Background of the whole image: fill, bottom strip, title, scale texts, side strips.
void Paint_Background(QImage& image, const Chart_Frame& f, const Chart_View& v, Chart_State& s);
// The plot area; returns the sound events the layers raised, in order (Sound_ON decides).
std::vector<int> Paint_Plot(QImage& plot, CLB_Map& map, const Chart_Frame& f, const Chart_View& v, Chart_State& s);
// The background with the plot at (30, 20).
void Compose_Chart(Chart_State& s);

// The areas of the chart `to` holding every pixel where it differs from `from`, when both are
// the last two charts shown and the drawing knows them; empty areas when none differ. False when
// only a comparison can tell.
bool Chart_Changed_Areas(const QImage& from, const QImage& to, std::array<QRect, 2>& areas);

// Redraw the background, or the plot, of the current map and show the chart. While the chart's
// place is out of sight nothing is drawn (the layers' sounds are still raised); the chart is
// drawn as the place shows (CLB_Chart_Shown).
void CLB_Draw_Grid();
void CLB_Draw_Chart();
void CLB_Chart_Shown();

// The trace switched on or off: on, its marks start again and the slots are emptied.
void CLB_Trace_Switched(bool down);
// Every trace slot emptied.
void CLB_Trace_Clear();

} // namespace calibration
