#pragma once
// The tables behind the user font and the value displays' sizes: which control takes which part of
// the user font, the base size and colour of each value display, the graphic-size list and the
// small fixed fonts of the status bar. Plain data; the windows walk them.
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

// Parts of the user font a control takes. Name and character set always go together.
enum Font_Part : uint8_t {
    Part_Name_Set = 1,
    Part_Size = 2,
    Part_Style = 4,
    Part_Color = 8,
    Part_All = Part_Name_Set | Part_Size | Part_Style | Part_Color,
};

// When a row of the user-font table applies.
enum class Tools_Bar_When : uint8_t { Always, Off, On };

struct User_Font_Row {
    const char* Name;  // null: the adjustment rows' reset buttons
    uint8_t Parts;
    Tools_Bar_When When = Tools_Bar_When::Always;
};

// The main window's controls and the parts of the user font each takes, in order.
std::span<const User_Font_Row> User_Font_Table();

// A colour the value display keeps as it is.
inline constexpr uint32_t Keep_Color = 0xFFFFFFFF;

struct Graph_Font_Row {
    const char* Name;
    int Points;
    uint32_t Color;   // 00BBGGRR, or Keep_Color
    bool Value_Label; // a value's label: its background becomes the button face
};

// The value displays' base sizes and colours, in order.
std::span<const Graph_Font_Row> Graph_Font_Table();
// The panels that frame a value, in order.
std::span<const char* const> Graph_Frame_Names();

// The controls whose size follows the graphic text size, in order. The status bar and the gas
// buttons lead the list only while the tools bar follows the graphic size.
std::vector<const char*> Graph_Size_List(bool tools_bar);

// The status bar's and gas buttons' small fixed fonts: size, bold, and a colour (or Keep_Color).
struct Fixed_Font_Row {
    const char* Name;
    int Points;
    uint32_t Color;
};
std::span<const Fixed_Font_Row> Tools_Bar_Off_Table();

// What the tables give a value display after the base sizes and the graphic text size: the base
// size, plus the offset for a control of the graphic-size list, never below 1 point. Empty for a
// control the tables do not size.
std::optional<int> Value_Display_Points(std::string_view name, int graph_text_size, bool tools_bar);

// A size brought below 1 point by the offset shows at 1 point.
int Shown_Points(int points);

// The per-cylinder text size: 4 cylinders 24, 5 22, 6 20, 8 18, any other 24.
int Cylinder_Font_Size(int cylinders);
// The same for the configuration's cylinder count.
int Cylinder_Font_Size();

// The two labels of each General-page row: 18, 16, 14 or 10 for 4, 5, 6 or 8 rows; empty for
// another count, which leaves them.
std::optional<int> GEN_Row_Label_Points(int rows);

// The parts of a row of the General page or of the adjustment rows that the font settings size.
enum class Font_Row_Part : uint8_t {
    ADJ_Number_1,      // the adjustment row's two number labels: 14
    ADJ_Number_2,
    ADJ_Petrol_Average, // its average and factor panels: Cylinder_Font_Size
    ADJ_Gas_Average,
    ADJ_Factor,
    ADJ_Reset,         // its reset button: 10, and the user font's name, style and colour
    GEN_Label_1,       // two labels of the General page's row: by the row count
    GEN_Label_2,
};

} // namespace shell
