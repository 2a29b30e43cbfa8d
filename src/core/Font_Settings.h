#pragma once
// What the user's font settings do beyond being read and written with the other settings: the
// flag that lets the user font's size, style and colour through, the value displays' sizes reached
// through hooks, and the font window's immediate write of the font.
#include <cstdint>
#include <functional>

namespace shell {

struct Font_State {
    // Apply_User_Font sets size, style and colour only while this is set. Clear at program start;
    // the language step sets it for the start-up and clears it for later language changes.
    uint8_t Apply_Font_Sizes_Flag = 0;
};

Font_State& font_state();
void reset_font_state();

// The value displays live in windows: these tell them through the core's events.
void Reset_Graph_Fonts();
void Apply_Graph_Text_Size();

// The language's font name and character set keys and the font keys, written into the settings
// file at once (the rest of the file as it is). False, with a message, when the file could not be
// written; the old file then stays.
bool Save_Font_Settings();

} // namespace shell
