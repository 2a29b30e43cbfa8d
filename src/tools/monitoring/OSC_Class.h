#pragma once
// The oscilloscope's traces and what they are drawn in: the geometry of the picture, the time base
// of the grid, the scale strip's labels, two sets of eight traces and the live append.
//
// Plain logic without widgets: the page holds one OSC_Scope and paints it; tests drive it directly.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QColor;

namespace shell { class Settings_Class; }

namespace monitoring {

inline constexpr int OSC_Channel_Count = 8;
inline constexpr int OSC_Point_Count = 1001;  // points 0..1000 of a view at most
inline constexpr int OSC_Area_Left = 55;
inline constexpr int OSC_Area_Top = 20;
inline constexpr int OSC_Row_Pixels = 15;
// Temperatures are drawn from -55.0 degrees up.
inline constexpr int32_t OSC_Temp_Offset = 550;

// Channels in trace order (the file's order differs: lambda comes before collector pressure).
enum OSC_Channel : int {
    OSC_Channel_RPM,
    OSC_Channel_Gas,
    OSC_Channel_Petrol,
    OSC_Channel_TempVap,
    OSC_Channel_TempGas,
    OSC_Channel_PressDiff,
    OSC_Channel_PressColl,
    OSC_Channel_Lambda,
};

// Colour slots of the channels' traces, in channel order.
inline constexpr std::array<int, OSC_Channel_Count> OSC_Channel_Slots = {0, 22, 20, 9, 10, 7, 6, 3};

// One trace: pixels per unit of its channel and the y of each point inside the trace area (0 at
// the top).
class OSC_Class {
public:
    explicit OSC_Class(double scale = 0) : Scale(scale) {}
    double Scale = 0;
    std::array<int32_t, OSC_Point_Count> Points{};
};

// The picture (Image_OSC) and its trace area.
struct OSC_Geometry {
    int Image_Width = 0;
    int Image_Height = 0;  // as set at start-up: Rows x 15 + 33
    int W = 0;             // trace area width
    int Rows = 0;          // rows of 15 pixels
    int H = 0;             // trace area height, Rows x 15
    int Bottom() const { return H + OSC_Area_Top; }
    int Right() const { return W + OSC_Area_Left; }
};
// A picture too small for one row has none; the width never goes below 0.
OSC_Geometry OSC_Geometry_For(int image_width, int image_height);

// Milliseconds per grid division of OSC_Step_Grid 1..7.
inline constexpr std::array<int, 7> OSC_Grid_Steps = {100, 200, 500, 1000, 2000, 5000, 10000};

struct OSC_Timebase {
    int Step_Grid = 4;
    int Step_Ms = 1000;
    int Capacity = 100;            // index of the last point of a view
    double Pixels_Per_Point = 0;   // W x 10 / step
    std::array<int, 9> Grid_X{};   // vertical grid lines inside the area
};
// One live sample per 100 ms; ten divisions span the width. The step is limited to 1..7.
OSC_Timebase OSC_Timebase_For(int W, int step_grid);

// The scale keys in force.
struct OSC_Scale_Keys {
    int32_t Max_mls = 32;
    int32_t Max_RPM = 8000;
    int32_t Max_Deg = 1000;
    int32_t Max_Bar = 200;
};

// The OSC_* integer keys limited to their editors' ranges (a hand-edited file may hold anything).
void Limit_OSC_Settings(shell::Settings_Class& s);

// The labels of one row line of the scale strip (empty where the strip shows nothing).
struct OSC_Row_Label {
    int Line_Y = 0;  // the row line in picture coordinates; texts stand 6 pixels higher
    std::string Mls, RPM, Bar, Degree;
};
struct OSC_Scale_Labels {
    std::vector<OSC_Row_Label> Rows;  // row lines 0..Rows from the bottom
    int Lean_Row = -1;
    int Rich_Row = -1;                // the top of the lambda band; -1 when the band has no room
};
// Row i: i x scale / rows for the injection time, speed and pressure; the temperature once the
// row reaches 0 degrees; below that the lambda band, "Lean" at the bottom and "Rich" on its top row.
OSC_Scale_Labels Make_OSC_Scale_Labels(const OSC_Geometry& g, const OSC_Scale_Keys& k, const std::string& lean,
                                       const std::string& rich);

// The lambda value drawn for a live lambda: the 0.8-1.6 V sensor is stretched about its 0.8 V
// origin.
int32_t OSC_Lambda_Value(int32_t live_lambda, const std::string& lambda_type, int32_t lambda_divisor);

// One sample in channel order; temperatures as measured, lambda in drawn units.
using OSC_Values = std::array<int32_t, OSC_Channel_Count>;

// What Draw_Oscilloscope draws: which sets and in which pen.
struct OSC_Draw_Plan {
    bool Set_1 = false;
    bool Set_2 = false;
    bool Set_2_Dash_Dot = false;
};
OSC_Draw_Plan OSC_Plan(bool start_down, bool set_1_in_use, bool file_2_loaded);

// Both trace sets, the x table and the page state the traces depend on.
class OSC_Scope {
public:
    OSC_Scope();

    OSC_Geometry Geometry;
    OSC_Timebase Timebase;
    OSC_Scale_Keys Keys;
    OSC_Scale_Labels Labels;
    double Lambda_Scale = 0;  // set from the "Rich" row; kept when the strip has none
    // Set 1 is traces 0..7, set 2 traces 8..15.
    std::array<std::unique_ptr<OSC_Class>, 2 * OSC_Channel_Count> Traces;
    std::array<int32_t, OSC_Point_Count> X{};
    int32_t Point_Index = -1;  // newest point, -1 = empty

    // View flags per set, in channel order; the first set's are the OSC_View_* keys.
    std::array<bool, OSC_Channel_Count> View_1{};
    std::array<bool, OSC_Channel_Count> View_2{};
    bool View_Grid = true;

    int OSC_Active_Slot = 1;  // 0 none, 1, 2: the set the channel boxes edit
    bool OSC_Set_1_In_Use = false;
    bool OSC_File_2_Loaded = false;
    bool OSC_Ready = false;
    bool OSC_Boxes_Updating = false;

    OSC_Class& Trace(int set, int channel) { return *Traces[static_cast<size_t>((set - 1) * OSC_Channel_Count + channel)]; }
    const OSC_Class& Trace(int set, int channel) const
    {
        return *Traces[static_cast<size_t>((set - 1) * OSC_Channel_Count + channel)];
    }
    std::array<bool, OSC_Channel_Count>& View(int set) { return set == 2 ? View_2 : View_1; }
    const std::array<bool, OSC_Channel_Count>& View(int set) const { return set == 2 ? View_2 : View_1; }

    void Set_Geometry(int image_width, int image_height);
    void Set_Grid_Step(int step_grid);
    // The labels and the lambda scale for the geometry and keys in force.
    void Update_Scale_Labels(const std::string& lean, const std::string& rich);
    // The sixteen traces released and made again with the scales in force; the view is empty.
    void Recreate_Traces();
    // The scale of a channel (the lambda scale for lambda).
    double Channel_Scale(int channel) const;
    // Stores a sample at a point of a set, and x of that point.
    void Store_Sample(int set, int index, const OSC_Values& v);
    // The next live sample into the first set; past the capacity every trace moves one point left.
    void Append_OSC_Sample(const OSC_Values& v);
    // Second-set flags := first-set flags.
    void Copy_OSC_View_Flags() { View_2 = View_1; }
    // The boxes' states into the active slot's flags; with "Both" the other set follows.
    void Store_View_Flags(const std::array<bool, OSC_Channel_Count>& boxes, bool both);
};

// Colours (Windows values) and texts the painting needs. Texts, the labels' "Lean" and "Rich"
// among them, are UTF-8.
struct OSC_Paint_Style {
    uint32_t Background = 0xFFFFFF;
    std::array<uint32_t, OSC_Channel_Count> Channel_Colors{};
    uint32_t Color_Pet_Gas = 0;     // slot 21: injection-time scale
    uint32_t Color_RPM = 0;         // slot 0
    uint32_t Color_Pressure = 0;    // slot 4
    uint32_t Color_Temperature = 0; // slot 8
    std::string Text_mls, Text_RPM, Text_Bar, Text_Degree;  // UTF-8, as displayed
};

// The whole picture's scale strip: frame, headings, ticks and row labels (the trace area is left
// to the traces). Draws at the painter's origin, the picture's top left.
void Paint_OSC_Scales(QPainter& p, const OSC_Scope& scope, const OSC_Paint_Style& style);
// The same for a geometry and labels kept apart from the scope.
void Paint_OSC_Scales(QPainter& p, const OSC_Geometry& g, const OSC_Scale_Labels& labels, const OSC_Paint_Style& style);
// The trace area (W x (H + 1)) at the painter's origin: background, grid, traces.
void Paint_OSC_Traces(QPainter& p, const OSC_Scope& scope, const OSC_Paint_Style& style, const OSC_Draw_Plan& plan);
// The two layers of the above: the background and grid, and the traces alone from point `from` to
// point `to` (clamped to the newest). A part of the traces drawn with a clip well inside the points
// drawn gives the pixels the whole traces give there.
void Paint_OSC_Grid(QPainter& p, const OSC_Scope& scope, const OSC_Paint_Style& style);
void Paint_OSC_Lines(QPainter& p, const OSC_Scope& scope, const OSC_Paint_Style& style, const OSC_Draw_Plan& plan,
                     int from = 0, int to = OSC_Point_Count);

} // namespace monitoring
