#pragma once
// The eleven floating indicator windows as data: what each slot shows, how its value is written,
// where its replay text comes from, and the seven settings keys of an open slot.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace comm { struct Live_Values; }

namespace monitoring {

inline constexpr int Indicator_Slot_Count = 11;

// Smallest window the user may size a slot's window to.
inline constexpr int Indicator_Min_Width = 150;
inline constexpr int Indicator_Min_Height = 100;
// Largest stored window size taken from a settings file; a larger one is a damaged file, not a
// screen.
inline constexpr int Indicator_Max_Extent = 8192;
// Font sizes the fitting and the settings keep to, so that no panel size makes fitting run away.
inline constexpr int Indicator_Min_Font = 1;
inline constexpr int Indicator_Max_Font = 400;
// Font sizes of a newly made window.
inline constexpr int Indicator_Dig_Font = 40;
inline constexpr int Indicator_Dim_Font = 10;

struct Indicator_Slot {
    int Slot;                       // 1..11
    const char* Caption_Key;        // window title, a text key
    const char* Unit_Key;           // first part of the unit line, a text key
    const char* Joiner;             // literal text after it ("" when none)
    const char* Unit_Tail_Key;      // text key after the joiner (nullptr when none)
    int Color_Slot;                 // colour slot for Scheme_Color, or -1 for the fixed colour
    uint32_t Color;                 // fixed colour, Windows 00BBGGRR
    const char* Replay_Box;         // the oscilloscope value box read during a replay; nullptr: always live
    int Help_Type;                  // right click: configuration help type, 0 for none
};

// The slot's row; nullptr outside 1..11.
const Indicator_Slot* Indicator_Slot_Row(int slot);

// Window title and unit line, translated.
std::string Indicator_Caption(int slot);
std::string Indicator_Unit_Line(int slot);
// Font colour of both panels, Windows 00BBGGRR (the scheme's for slot 1).
uint32_t Indicator_Color(int slot);
// The live value in the slot's format; empty outside 1..11.
std::string Indicator_Live_Text(int slot, const comm::Live_Values& live);
// Slots that follow the oscilloscope's replay (and then show "OSC").
bool Indicator_Follows_Replay(int slot);
// Help type of a right click; slot 1 depends on the help type shown last.
int Indicator_Help_Type(int slot, int minicfg_type);
// The text a slot shows now: the replay box text while a file is replayed (for the slots that follow
// it), else the live value.
std::string Indicator_Value_Text(int slot, bool replaying, const std::string& replay_text,
                                 const comm::Live_Values& live);

// Settings keys: prefix + slot number.
std::string Indicator_Key(const char* prefix, int slot);
inline constexpr const char* Key_ICO_Flag = "Form_ICO_Flag_";
inline constexpr const char* Key_ICO_Top = "Form_ICO_Top_";
inline constexpr const char* Key_ICO_Left = "Form_ICO_Left_";
inline constexpr const char* Key_ICO_Width = "Form_ICO_Width_";
inline constexpr const char* Key_ICO_Height = "Form_ICO_Height_";
inline constexpr const char* Key_ICO_Size_Dig = "Form_ICO_Size_Dig_";
inline constexpr const char* Key_ICO_Size_Dim = "Form_ICO_Size_Dim_";

// An open window's place, size and fonts as stored.
struct Indicator_Place {
    int Top = 0, Left = 0, Width = 0, Height = 0;
    int Size_Dig = Indicator_Dig_Font, Size_Dim = Indicator_Dim_Font;
};
// The seven keys of an open slot, in their order, into the loaded settings lists.
void Save_Indicator_Keys(int slot, const Indicator_Place& place);

// What the loaded settings lists say of a slot: each field set only when its key read as a whole
// number and its value is usable (sizes clamped to the minimum and Indicator_Max_Extent, font
// sizes outside 1..Indicator_Max_Font ignored).
struct Indicator_Stored {
    bool Open = false;  // flag key present and "True" in any letter case
    std::optional<int> Top, Left, Width, Height, Size_Dig, Size_Dim;
};
Indicator_Stored Read_Indicator_Keys(int slot);
// The seven keys deleted from the loaded lists (flag, left, top, width, height, fonts).
void Delete_Indicator_Keys(int slot);

// A window's top-left kept where some part of its title bar is reachable on the given desktop area
// (x, y, width, height); places far off every screen come back onto it.
struct Indicator_Rect { int X = 0, Y = 0, Width = 0, Height = 0; };
Indicator_Rect Keep_On_Desktop(Indicator_Rect window, Indicator_Rect desktop);

// The fitting of one text into a panel, with the sizes kept within the font bounds. measure(size)
// gives the text's width and height at that point size. Offset is taken off the found size
// (5 for the value, 3 for the unit line).
struct Text_Extent { int Width = 0, Height = 0; };
using Measure_At = std::function<Text_Extent(int point_size)>;
int Fit_Font_Size(int start_size, int panel_width, int panel_height, int offset, const Measure_At& measure);

} // namespace monitoring
