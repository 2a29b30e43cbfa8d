/*
 * Holds the fixed table behind the indicator windows and the functions that turn a slot number
 * into texts, colours, settings and sizes. Most lookups go through Indicator_Slot_Row, and a slot
 * outside the table gives an empty or zero result. Live values are formatted by a separate switch,
 * which has to stay in step with the table. The settings functions build their keys with
 * Indicator_Key and work on the loaded parameter lists. Keep_On_Desktop and Fit_Font_Size are
 * plain calculations that touch neither table nor settings.
 */
#include "tools/monitoring/Indicator_Slots.h"

#include "core/Color_Slots.h"
#include "core/Param_File.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "link/Live_Data.h"

#include <algorithm>
#include <cstdlib>
#include <array>

namespace monitoring {

namespace {

// Red is the low byte and blue the high one, so Maroon is 0x000080 and Navy 0x800000.
constexpr uint32_t Olive = 0x008080, Green = 0x008000, Maroon = 0x000080, Teal = 0x808000,
                   Navy = 0x800000, Purple = 0x800080;
constexpr int Color_RPM = 0;
// The literal is split before the C because C is also a hex digit: joined, the escape would run on
// and take it in.
constexpr const char* Degrees = ",  \xB0" "C";  // comma, two blanks, degree sign (8-bit), C
constexpr const char* Comma = ",  ";

// Rows must stay in slot order without gaps, since Indicator_Slot_Row finds a row by position and
// does not compare the Slot field.
const std::array<Indicator_Slot, Indicator_Slot_Count> Slots{{
    {1, "Label_GEN_RPM", "Dim_RPM_Short", "", nullptr, Color_RPM, 0, "Edit_OSC_RPM", 19},
    {2, "Label_GEN_PETROL", "Dim_MS_Short", "", nullptr, -1, Olive, "Edit_OSC_Petrol", 5},
    {3, "Label_GEN_GAS", "Dim_MS_Short", "", nullptr, -1, Green, "Edit_OSC_Gas", 27},
    {4, "Label_GEN_Temp", "Label_GEN_TempVap", Degrees, nullptr, -1, Maroon, "Edit_OSC_TempVap", 23},
    {5, "Label_GEN_Temp", "Label_GEN_TempGas", Degrees, nullptr, -1, Maroon, "Edit_OSC_TempGas", 22},
    {6, "Label_GEN_Temp", "Label_GEN_TempInside", Degrees, nullptr, -1, Maroon, nullptr, 0},
    {7, "Label_GEN_Pressure", "Label_GEN_PressureVap", Comma, "Dim_Bar_Long", -1, Teal, nullptr, 0},
    {8, "Label_GEN_Pressure", "Label_GEN_PressureCollector", Comma, "Dim_Bar_Long", -1, Teal,
     "Edit_OSC_Collector", 26},
    {9, "Label_GEN_Pressure", "Label_GEN_PressureDifferent", Comma, "Dim_Bar_Long", -1, Teal,
     "Edit_OSC_Differential", 21},
    {10, "Label_GEN_Power", "Label_GEN_Voltage", Comma, "Dim_Volt_Long", -1, Navy, nullptr, 24},
    {11, "Label_GEN_Liambda", "Label_GEN_Liambda", Comma, "Dim_Volt_Long", -1, Purple, "Edit_OSC_Liambda", 10},
}};

} // namespace

const Indicator_Slot* Indicator_Slot_Row(int slot)
{
    if (slot < 1 || slot > Indicator_Slot_Count)
        return nullptr;
    return &Slots[size_t(slot - 1)];
}

std::string Indicator_Caption(int slot)
{
    const Indicator_Slot* row = Indicator_Slot_Row(slot);
    return row ? shell::Translate_Once(row->Caption_Key) : std::string();
}

std::string Indicator_Unit_Line(int slot)
{
    const Indicator_Slot* row = Indicator_Slot_Row(slot);
    if (!row)
        return {};
    // Joiner is appended unconditionally, so a row without one needs "" and not nullptr; only the
    // tail key may be null. Slot 7 gives its translated pressure name, a comma with two blanks,
    // then the translated bar unit.
    std::string line = shell::Translate_Once(row->Unit_Key) + row->Joiner;
    if (row->Unit_Tail_Key)
        line += shell::Translate_Once(row->Unit_Tail_Key);
    return line;
}

uint32_t Indicator_Color(int slot)
{
    const Indicator_Slot* row = Indicator_Slot_Row(slot);
    if (!row)
        return 0;
    // 0 is a real scheme slot, the one slot 1 uses, so the test is >= 0 and only a negative number
    // selects the fixed colour.
    return row->Color_Slot >= 0 ? shell::Scheme_Color(row->Color_Slot) : row->Color;
}

std::string Indicator_Live_Text(int slot, const comm::Live_Values& v)
{
    // The number of decimals depends on the unit each live value is counted in, so a new table row
    // also needs its own case here; without one its window would stay blank.
    switch (slot) {
    case 1: return std::to_string(v.Live_RPM);
    case 2: return shell::Thousandths_To_Str(v.Live_Petrol_Time);
    case 3: return shell::Thousandths_To_Str(v.Live_Gas_Time);
    case 4: return shell::Tenths_To_Str(v.Live_Temp_Vap);
    case 5: return shell::Tenths_To_Str(v.Live_Temp_Gas);
    case 6: return shell::Tenths_To_Str(v.Live_Temp_Inside);
    case 7: return shell::Hundredths_To_Str4(v.Live_Press_Vap);
    case 8: return shell::Hundredths_To_Str4(v.Live_Press_Coll);
    case 9: return shell::Hundredths_To_Str4(v.Live_Press_Diff);
    case 10: return shell::Hundredths_To_Str(v.Live_Power);
    case 11: return shell::Hundredths_To_Str3(v.Live_Lambda);
    default: return {};
    }
}

bool Indicator_Follows_Replay(int slot)
{
    const Indicator_Slot* row = Indicator_Slot_Row(slot);
    return row && row->Replay_Box;
}

int Indicator_Help_Type(int slot, int minicfg_type)
{
    const Indicator_Slot* row = Indicator_Slot_Row(slot);
    if (!row)
        return 0;
    // Window 1 alternates between the two RPM help pages.
    if (slot == 1)
        return minicfg_type == 19 ? 20 : 19;
    return row->Help_Type;
}

std::string Indicator_Value_Text(int slot, bool replaying, const std::string& replay_text,
                                 const comm::Live_Values& live)
{
    // Slots 6, 7 and 10 have no replay box, so they go on showing the live value while a file is
    // replayed.
    if (replaying && Indicator_Follows_Replay(slot))
        return replay_text;
    return Indicator_Live_Text(slot, live);
}

std::string Indicator_Key(const char* prefix, int slot) { return std::string(prefix) + std::to_string(slot); }

// Saving always marks the slot as open. No "False" is written here: a slot stops being open when
// Delete_Indicator_Keys removes its flag with the rest.
void Save_Indicator_Keys(int slot, const Indicator_Place& p)
{
    shell::Param_Set(Indicator_Key(Key_ICO_Flag, slot), "True", "");
    shell::Param_Set(Indicator_Key(Key_ICO_Top, slot), std::to_string(p.Top), "");
    shell::Param_Set(Indicator_Key(Key_ICO_Left, slot), std::to_string(p.Left), "");
    shell::Param_Set(Indicator_Key(Key_ICO_Width, slot), std::to_string(p.Width), "");
    shell::Param_Set(Indicator_Key(Key_ICO_Height, slot), std::to_string(p.Height), "");
    shell::Param_Set(Indicator_Key(Key_ICO_Size_Dig, slot), std::to_string(p.Size_Dig), "");
    shell::Param_Set(Indicator_Key(Key_ICO_Size_Dim, slot), std::to_string(p.Size_Dim), "");
}

namespace {
// The read reports success by its result but leaves the number in the shared Param_Int, so it must
// be picked up at once, before another read replaces it.
std::optional<int> Read_Int(const char* prefix, int slot)
{
    if (!shell::Param_Read_Int(Indicator_Key(prefix, slot)))
        return std::nullopt;
    return int(shell::Param_File().Param_Int);
}
// An unusable font size is dropped, not clamped as a window size is, so the caller can tell it
// from a stored one. A missing value passes through as missing.
std::optional<int> Font_Size(std::optional<int> v)
{
    if (v && (*v < Indicator_Min_Font || *v > Indicator_Max_Font))
        return std::nullopt;
    return v;
}
} // namespace

Indicator_Stored Read_Indicator_Keys(int slot)
{
    Indicator_Stored s;
    // Param_Bool is looked at only after the read succeeded; otherwise it could still hold the
    // answer for another key.
    s.Open = shell::Param_Read_Bool(Indicator_Key(Key_ICO_Flag, slot)) && shell::Param_File().Param_Bool;
    if (!s.Open)
        return s;
    // The position is passed on as stored, negative values included, because a desktop may begin
    // left of or above 0. Bounding it is left to Keep_On_Desktop.
    s.Top = Read_Int(Key_ICO_Top, slot);
    s.Left = Read_Int(Key_ICO_Left, slot);
    s.Width = Read_Int(Key_ICO_Width, slot);
    s.Height = Read_Int(Key_ICO_Height, slot);
    // A stored width of 20 becomes 150 and one of 20000 becomes 8192; a missing width stays
    // missing.
    if (s.Width)
        s.Width = std::clamp(*s.Width, Indicator_Min_Width, Indicator_Max_Extent);
    if (s.Height)
        s.Height = std::clamp(*s.Height, Indicator_Min_Height, Indicator_Max_Extent);
    s.Size_Dig = Font_Size(Read_Int(Key_ICO_Size_Dig, slot));
    s.Size_Dim = Font_Size(Read_Int(Key_ICO_Size_Dim, slot));
    return s;
}

void Delete_Indicator_Keys(int slot)
{
    for (const char* prefix : {Key_ICO_Flag, Key_ICO_Left, Key_ICO_Top, Key_ICO_Width, Key_ICO_Height,
                               Key_ICO_Size_Dig, Key_ICO_Size_Dim})
        shell::Param_Delete(Indicator_Key(prefix, slot));
}

Indicator_Rect Keep_On_Desktop(Indicator_Rect w, Indicator_Rect d)
{
    // Keep at least this much of the window's top edge inside the desktop, so it can be dragged.
    constexpr int Grip = 40;
    // On a desktop 1920 wide starting at 0, a window 300 wide may lie from -260 to 1880, which
    // leaves 40 pixels in view at either side. The max(0, ...) terms keep min_x <= d.X <= max_x
    // even for a window or desktop narrower than Grip, as std::clamp needs its bounds in order.
    const int min_x = d.X - std::max(0, w.Width - Grip);
    const int max_x = d.X + std::max(0, d.Width - Grip);
    const int max_y = d.Y + std::max(0, d.Height - Grip);
    w.X = std::clamp(w.X, std::min(min_x, max_x), max_x);
    // Unlike the left edge, the top may not pass the desktop's own top, since the window is
    // dragged by its upper edge.
    w.Y = std::clamp(w.Y, d.Y, std::max(d.Y, max_y));
    return w;
}

// Fits the panel's tighter direction first, growing or shrinking from the start size, then shrinks
// again if the text is too large the other way. Each search result is reduced by offset and
// clamped, so the answer stays within the font bounds even when no size fits.
int Fit_Font_Size(int start, int W, int H, int offset, const Measure_At& measure)
{
    auto clamp = [](int s) { return std::clamp(s, Indicator_Min_Font, Indicator_Max_Font); };
    auto tw = [&](int s) { return measure(s).Width; };
    auto th = [&](int s) { return measure(s).Height; };
    // The first size from s on, one point at a time in the direction given, at which `done`
    // holds; the bound when none does. A text's extent grows with its size, so once `done` holds
    // it holds further on: leaping in doubling steps and halving back finds the same size with
    // about 2 log2 of the distance in measurements instead of one per point (a window grown to
    // full screen walks some 250 sizes).
    auto first = [](int s, int direction, const auto& done) {
        const int bound = direction > 0 ? Indicator_Max_Font : Indicator_Min_Font;
        if (s == bound || done(s))
            return s;
        int before = s, at = s;  // done(before) is false
        // Growing from 40 when 57 is the first size that fits the condition: 41, 43, 47 and 55
        // fail and 71 passes, so the answer lies between 55 and 71.
        for (int leap = 1;; leap *= 2) {
            at = direction > 0 ? std::min(before + leap, bound) : std::max(before - leap, bound);
            if (done(at))
                break;
            if (at == bound)
                return bound;
            before = at;
        }
        // `done` holds at `at` and fails at `before` throughout, in either direction, so the loop
        // ends with the two adjacent and `at` the first size that passes. From 55 and 71 it tries
        // 63, 59, 57 and 56, and returns 57.
        while (std::abs(at - before) > 1) {
            const int middle = (at + before) / 2;
            (done(middle) ? at : before) = middle;
        }
        return at;
    };
    // Grow until the text passes the limit by the margin; shrink until it is inside by it.
    auto grow_w = [&](int s) { return first(s, 1, [&](int t) { return tw(t) - 10 >= W; }); };
    // For a panel 200 wide, growing stops at the first text width of 210 or more and shrinking at
    // the first of 190 or less.
    auto shrink_w = [&](int s) { return first(s, -1, [&](int t) { return W - 10 >= tw(t); }); };
    auto grow_h = [&](int s) { return first(s, 1, [&](int t) { return th(t) - 2 >= H; }); };
    auto shrink_h = [&](int s) { return first(s, -1, [&](int t) { return H - 2 >= th(t); }); };

    int s = clamp(start);
    // A square panel takes the other branch and is fitted by height first.
    if (H > W) {
        s = clamp((tw(s) < W ? grow_w(s) : shrink_w(s)) - offset);
        if (th(s) > H)
            s = clamp(shrink_h(s) - offset);
    } else {
        s = clamp((th(s) < H ? grow_h(s) : shrink_h(s)) - offset);
        if (tw(s) > W)
            s = clamp(shrink_w(s) - offset);
    }
    return s;
}

} // namespace monitoring
