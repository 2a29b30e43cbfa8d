#pragma once
// The colour scheme: 104 named colour slots, each with the user's colour (ON) and a quiet grey-scale
// one (OFF), and the rules that choose between them under the colour and skin settings.
//
// Colours are Windows values: 00BBGGRR for RGB, FF0000nn for system colour nn.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace shell {

inline constexpr int Color_Slot_Count = 104;

// What a slot gives while skins are on and colours are off: its OFF value (fills and backgrounds
// that must stay visible on any skin) or the skin's text colour.
enum class Skinned_Off : uint8_t { Skin_Text, Keep_Off };

struct Color_Slot_Info {
    const char* Key;  // settings keys Key + "_ON" / "_OFF", and the caption's text key
    uint32_t On;      // default ON colour
    uint32_t Off;     // default OFF colour
    Skinned_Off Skinned;
};

// The slots in slot order; pairs (a background and its text) are adjacent, the background first.
std::span<const Color_Slot_Info, Color_Slot_Count> Color_Slots();

// The scheme's state for the run.
struct Color_State {
    std::array<uint32_t, Color_Slot_Count> Color_Palette_ON{};
    std::array<uint32_t, Color_Slot_Count> Color_Palette_OFF{};
    // The text colour the current skin gives its labels; black until a skin is applied.
    uint32_t Skin_Text_Color = 0;
    // Slots 52, 53 and 54 as the scheme was last applied: values that differ from their default,
    // editors without a default, the selected label. The program starts with colours on.
    uint32_t MSG_NotDefault_Color = 0xB0B0FF;
    uint32_t MSG_WithoutDef_Color = 0x95FF95;
    uint32_t MSG_Selected_Color = 0x00C6FF;
    // The slot the colour window shows; none until start-up has connected.
    int32_t Selected_Color_Slot = -1;
    uint8_t Color_Window_Open_Flag = 0;
};

Color_State& color_state();
void reset_color_state();
// The colours as the program starts with them.
Color_State Fresh_Color_State();

// The colour of a slot now: ON with colours on; OFF with colours and skins off; with skins on and
// colours off, OFF for the slots that keep it and the skin's text colour for the others.
uint32_t Scheme_Color(int slot);
// The colour of run-time texts that have no slot.
uint32_t Scheme_Text_Color();
// The neutral background of editors and grid cells that are not marked (the system window colour).
uint32_t Default_Edit_Color();
// The skin gives the colours: labels are drawn transparent over it.
bool Use_Skin_Colors();
// Both palettes back to the slots' defaults.
void Color_Defaults();
// The slot colours from the loaded settings file; a missing or unreadable key keeps its slot.
void Load_Colors();
// The slot colours into the settings file being saved, without remarks.
void Save_Colors();
// MSG_NotDefault_Color, MSG_WithoutDef_Color and MSG_Selected_Color from their slots now.
void Cache_Mark_Colors();

} // namespace shell
