/*
 * Keeps the two colour palettes and answers which colour a slot has under the present settings.
 * The constant table Slots gives the keys, the defaults and the behaviour under a skin; the
 * colours in use live in the core layer's state, where the defaults, the settings file or a reset
 * can change them. Scheme_Color chooses afresh on each call, so a changed setting shows at the
 * next call. The three mark colours are copies instead and stay as they were until
 * Cache_Mark_Colors runs again.
 */
#include "core/Color_Slots.h"
#include "core/Core_Layer_State.h"
#include "core/Shell_Events.h"

#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"

#include <string>

namespace shell {

namespace {

constexpr Skinned_Off Skin_Text = Skinned_Off::Skin_Text;
constexpr Skinned_Off Keep_Off = Skinned_Off::Keep_Off;

// The place in the table is the slot number, and Cache_Mark_Colors uses 52, 53 and 54 directly, so
// a row inserted before them would shift what it reads. Color_Slot_Count must match the rows: a
// missing row would leave a null Key, from which Load_Colors would build a string. Colours have
// blue first: 0x0080FF in slot 10 is blue 0, green 128 and red 255, an orange. 0xFF00000F is
// system colour 15.
constexpr std::array<Color_Slot_Info, Color_Slot_Count> Slots = {{
    {"Color_RPM", 0xFF0000, 0x000000, Skin_Text}, // 0
    {"Color_Voltage", 0x800000, 0x000000, Skin_Text}, // 1
    {"Color_Power", 0x800000, 0x000000, Skin_Text}, // 2
    {"Color_Lambda", 0x800080, 0x000000, Skin_Text}, // 3
    {"Color_Pressure", 0x808000, 0x000000, Skin_Text}, // 4
    {"Color_PressVap", 0x808000, 0x000000, Skin_Text}, // 5
    {"Color_PressColl", 0x805900, 0x000000, Skin_Text}, // 6
    {"Color_PressDiff", 0x3A5900, 0x000000, Skin_Text}, // 7
    {"Color_Temperature", 0x000080, 0x000000, Skin_Text}, // 8
    {"Color_TempVap", 0x0036A6, 0x000000, Skin_Text}, // 9
    {"Color_TempGas", 0x0080FF, 0x000000, Skin_Text}, // 10
    {"Color_TempInside", 0x000080, 0x000000, Skin_Text}, // 11
    {"Color_Gas_Background", 0x00FF00, 0x808080, Keep_Off}, // 12
    {"Color_Gas_Text", 0x000000, 0x000000, Skin_Text}, // 13
    {"Color_Pet_Background", 0x00FFFF, 0xC0C0C0, Keep_Off}, // 14
    {"Color_Pet_Text", 0x000000, 0x000000, Skin_Text}, // 15
    {"Color_Auto_Background", 0xFFFF00, 0xFF00000F, Skin_Text}, // 16
    {"Color_Auto_Text", 0x000000, 0x000000, Skin_Text}, // 17
    {"Color_Press_Background", 0x808000, 0xFF00000F, Keep_Off}, // 18
    {"Color_Press_Text", 0xFFFFFF, 0x000000, Skin_Text}, // 19
    {"Color_Pet_Pet", 0x008080, 0x000000, Skin_Text}, // 20
    {"Color_Pet_Gas", 0x016789, 0xC0C0C0, Skin_Text}, // 21
    {"Color_Gas_Gas", 0x008000, 0x808080, Skin_Text}, // 22
    {"Color_Pet_ProgressBar", 0x008080, 0x000000, Skin_Text}, // 23
    {"Color_Gas_ProgressBar", 0x008000, 0x808080, Skin_Text}, // 24
    {"Color_Gas_PreHeating", 0x9BFF9B, 0xC0C0C0, Skin_Text}, // 25
    {"Color_Jet_Good", 0x00FF00, 0xFFFFFF, Keep_Off}, // 26
    {"Color_Jet_Medium", 0x00FFFF, 0xC0C0C0, Keep_Off}, // 27
    {"Color_Jet_Bad", 0x0000FF, 0x808080, Keep_Off}, // 28
    {"Color_Jet_Indicator", 0xFF0000, 0x000000, Keep_Off}, // 29
    {"Color_Port_Transmit", 0xFF0000, 0xFFFFFF, Skin_Text}, // 30
    {"Color_Port_Receive", 0x00FF00, 0x000000, Skin_Text}, // 31
    {"Color_Port_Open_BG", 0x00FF00, 0xC0C0C0, Skin_Text}, // 32
    {"Color_Port_Open_TXT", 0xFF0000, 0x000000, Skin_Text}, // 33
    {"Color_Port_Close_BG", 0x0000FF, 0x000000, Skin_Text}, // 34
    {"Color_Port_Close_TXT", 0xFFFFFF, 0xFFFFFF, Skin_Text}, // 35
    {"Color_Connect_BG", 0x00FF00, 0xC0C0C0, Skin_Text}, // 36
    {"Color_Connect_TXT", 0xFF0000, 0x000000, Skin_Text}, // 37
    {"Color_Connect_Level1_BG", 0x00FFB9, 0xAAAAAA, Skin_Text}, // 38
    {"Color_Connect_Level1_TXT", 0xFF0000, 0x000000, Skin_Text}, // 39
    {"Color_Connect_Level2_BG", 0x01FEDE, 0x9B9B9B, Skin_Text}, // 40
    {"Color_Connect_Level2_TXT", 0xFF0000, 0x000000, Skin_Text}, // 41
    {"Color_Connect_Level3_BG", 0x00C6FF, 0x858585, Skin_Text}, // 42
    {"Color_Connect_Level3_TXT", 0xFF0000, 0x000000, Skin_Text}, // 43
    {"Color_Connect_Level4_BG", 0x00ACFF, 0x626262, Skin_Text}, // 44
    {"Color_Connect_Level4_TXT", 0xFFFFFF, 0xFFFFFF, Skin_Text}, // 45
    {"Color_Connect_Level5_BG", 0x0080FF, 0x414141, Skin_Text}, // 46
    {"Color_Connect_Level5_TXT", 0xFFFFFF, 0xFFFFFF, Skin_Text}, // 47
    {"Color_DisConnect_BG", 0x0000FF, 0x000000, Skin_Text}, // 48
    {"Color_DisConnect_TXT", 0xFFFFFF, 0xFFFFFF, Skin_Text}, // 49
    {"Color_Gas_Buttons", 0x008000, 0x000000, Skin_Text}, // 50
    {"Color_StepByStep_Button", 0x800000, 0x000000, Skin_Text}, // 51
    {"Color_MSG_NotDefault_CFG", 0xB0B0FF, 0xC0C0C0, Keep_Off}, // 52
    {"Color_MSG_WithoutDef_CFG", 0x95FF95, 0xFF00000F, Keep_Off}, // 53
    {"Color_MSG_Selected_CFG", 0x00C6FF, 0x808080, Keep_Off}, // 54
    {"Color_MSG_Error_BG", 0x0000FF, 0x808080, Skin_Text}, // 55
    {"Color_MSG_Error_TXT", 0xFFFFFF, 0xFFFFFF, Skin_Text}, // 56
    {"Color_MSG_Complete_BG", 0x00FF00, 0xC0C0C0, Skin_Text}, // 57
    {"Color_MSG_Complete_TXT", 0xFF0000, 0x000000, Skin_Text}, // 58
    {"Color_MSG_Info_BG", 0x8080FF, 0xC0C0C0, Skin_Text}, // 59
    {"Color_MSG_Info_TXT", 0xFF0000, 0x000000, Skin_Text}, // 60
    {"Color_MSG_Transmit_BG", 0xFFFF00, 0xC0C0C0, Skin_Text}, // 61
    {"Color_MSG_Transmit_TXT", 0x000000, 0x000000, Skin_Text}, // 62
    {"Color_MSG_Service_BG", 0xFF00FF, 0xC0C0C0, Skin_Text}, // 63
    {"Color_MSG_Service_TXT", 0x000000, 0x000000, Skin_Text}, // 64
    {"Color_CLB_Background", 0xC0DCC0, 0xFF00000F, Keep_Off}, // 65
    {"Color_CLB_Diagram_Line", 0x8000FF, 0x808080, Keep_Off}, // 66
    {"Color_CLB_Diagram_Point", 0x0000FF, 0x808080, Keep_Off}, // 67
    {"Color_CLB_Diagram_OutL", 0x000000, 0x000000, Keep_Off}, // 68
    {"Color_CLB_Diagram_Mark", 0xFF0000, 0xFFFFFF, Keep_Off}, // 69
    {"Color_CLB_Diagram_Fix", 0x000000, 0x000000, Keep_Off}, // 70
    {"Color_CLB_Diagram_Idle", 0x008080, 0xC0C0C0, Keep_Off}, // 71
    {"Color_CLB_Diagram_Gas", 0x008000, 0x808080, Keep_Off}, // 72
    {"Color_CLB_Diagram_Press", 0x808000, 0x808080, Keep_Off}, // 73
    {"Color_CLB_Diagram_OutC", 0xFFFFFF, 0xFFFFFF, Keep_Off}, // 74
    {"Color_CLB_Diagram_Calc", 0xFF00FF, 0xC0C0C0, Keep_Off}, // 75
    {"Color_CLB_Diagram_Grid", 0x000000, 0x000000, Skin_Text}, // 76
    {"Color_CLB_Alternative", 0x0000FF, 0x000000, Skin_Text}, // 77
    {"Color_CLB_Diagram_LineA", 0xFF00FF, 0x808080, Keep_Off}, // 78
    {"Color_CLB_Diagram_PointA", 0x03DFF8, 0x808080, Keep_Off}, // 79
    {"Color_CLB_Diagram_CalcA", 0x0000FF, 0xC0C0C0, Keep_Off}, // 80
    {"Color_CLB_Factor_BG", 0xBDFC69, 0xFF00000F, Keep_Off}, // 81
    {"Color_CLB_Factor_TXT", 0x000000, 0x000000, Skin_Text}, // 82
    {"Color_CLB_Map_Point_Line", 0xFF0000, 0xFFFFFF, Keep_Off}, // 83
    {"Color_CLB_Map_Point_Gas", 0x00FF00, 0x808080, Keep_Off}, // 84
    {"Color_CLB_Map_Point_Pet", 0x00FFFF, 0xC0C0C0, Keep_Off}, // 85
    {"Color_CLB_Min_Petrol_BG", 0xFFFFFF, 0xFF00000F, Keep_Off}, // 86
    {"Color_CLB_Min_Petrol_TXT", 0x008080, 0x000000, Skin_Text}, // 87
    {"Color_CLB_Max_RPM_BG", 0xFFFFFF, 0xFF00000F, Keep_Off}, // 88
    {"Color_CLB_Max_RPM_TXT", 0xFF0000, 0x000000, Skin_Text}, // 89
    {"Color_MapRPM_Factor", 0x0000FF, 0xFF00000F, Skin_Text}, // 90
    {"Color_MapRPM_Gas_Tail", 0xD7FFD7, 0xFF00000F, Skin_Text}, // 91
    {"Color_MapRPM_Pet_Tail", 0xCCFFFF, 0xFF00000F, Skin_Text}, // 92
    {"Color_MapRPM_Cell_Corr", 0xF0CAA6, 0x808080, Keep_Off}, // 93
    {"Color_MapRPM_Select_Cell", 0x000000, 0xFF00000F, Skin_Text}, // 94
    {"Color_ACB_SCR_Name", 0x008000, 0x000000, Skin_Text}, // 95
    {"Color_ACB_SCR_Type", 0xFF0000, 0x000000, Skin_Text}, // 96
    {"Color_ACB_Process", 0x0000FF, 0x000000, Skin_Text}, // 97
    {"Color_ADJ_Factors", 0xBF1DE2, 0x808080, Skin_Text}, // 98
    {"Color_ADJ_Marked", 0x00FFFF, 0xC0C0C0, Keep_Off}, // 99
    {"Color_CFG_Level_Led_Gas", 0x00FF00, 0x808080, Keep_Off}, // 100
    {"Color_CFG_Level_Led_Pet", 0x00FFFF, 0xC0C0C0, Keep_Off}, // 101
    {"Color_CFG_Level_Reserve", 0x0000FF, 0x000000, Keep_Off}, // 102
    {"Color_CFG_Level_Led_Off", 0xC0C0C0, 0xFFFFFF, Skin_Text}, // 103
}};

// Needs only the constexpr table, so it can run while static objects are still being constructed.
// Members other than the palettes keep the initial values given in Color_State.
Color_State Fresh_State()
{
    Color_State s;
    for (int i = 0; i < Color_Slot_Count; ++i) {
        s.Color_Palette_ON[size_t(i)] = Slots[size_t(i)].On;
        s.Color_Palette_OFF[size_t(i)] = Slots[size_t(i)].Off;
    }
    return s;
}

// The state belongs to the core layer, which must exist before the first call.
Color_State& Stored_State() { return core_layer().Colors; }

// One colour key: a text that is not a colour keeps the slot, so the rest of the file still loads.
void Read_Color(const std::string& key, uint32_t& color)
{
    // Param_Find leaves the text it found in the shared Param_File, so the value has to be used
    // before another key is looked up.
    if (Param_Find(key))
        Text_To_Color(Param_File().Param_Value, color);
}

} // namespace

std::span<const Color_Slot_Info, Color_Slot_Count> Color_Slots() { return Slots; }

Color_State& color_state() { return Stored_State(); }

Color_State Fresh_Color_State() { return Fresh_State(); }

// Replaces the whole state, so the skin's text colour, the mark colours and the selected slot go
// back too; Color_Defaults touches the palettes only.
void reset_color_state() { Stored_State() = Fresh_State(); }


uint32_t Scheme_Color(int slot)
{
    const Settings_Class& s = Settings();
    const Color_State& c = color_state();
    // The slot must be 0 to 103. Selected_Color_Slot starts at -1, so it cannot be passed here
    // before a slot is selected.
    const size_t i = static_cast<size_t>(slot);
    // Colours on wins over any skin. With colours off, slot 12 gives its OFF value whatever the
    // skin, while slot 13 gives its OFF value without a skin and Skin_Text_Color with one.
    if (s.Colors_ON)
        return c.Color_Palette_ON[i];
    if (!s.Skin_On || Slots[i].Skinned == Keep_Off)
        return c.Color_Palette_OFF[i];
    return c.Skin_Text_Color;
}

uint32_t Scheme_Text_Color()
{
    const Settings_Class& s = Settings();
    // The exact opposite of the condition in Use_Skin_Colors: the user's font colour holds unless
    // a skin is on with colours off.
    return !s.Skin_On || s.Colors_ON ? s.Font_Color : color_state().Skin_Text_Color;
}

// Not an RGB value: the high byte FF marks a system colour, here number 5, so code that splits
// colours into red, green and blue has to resolve it first.
uint32_t Default_Edit_Color() { return 0xFF000005; }

bool Use_Skin_Colors()
{
    const Settings_Class& s = Settings();
    return s.Skin_On && !s.Colors_ON;
}

// Leaves the cached mark colours alone; Cache_Mark_Colors has to follow if they are to match.
void Color_Defaults()
{
    Color_State& c = color_state();
    for (size_t i = 0; i < Slots.size(); ++i) {
        c.Color_Palette_ON[i] = Slots[i].On;
        c.Color_Palette_OFF[i] = Slots[i].Off;
    }
}

void Load_Colors()
{
    Color_State& c = color_state();
    // An absent key keeps the colour the slot has now, which need not be its default. For a load
    // without traces of earlier colours, Color_Defaults has to run first.
    for (size_t i = 0; i < Slots.size(); ++i) {
        const std::string key = Slots[i].Key;
        Read_Color(key + "_ON", c.Color_Palette_ON[i]);
        Read_Color(key + "_OFF", c.Color_Palette_OFF[i]);
    }
}

void Save_Colors()
{
    const Color_State& c = color_state();
    // Writes all 208 keys, two per slot, even where a colour is still the default, so a later
    // change of a default in the table does not reach files already saved. The keys must be built
    // as in Load_Colors.
    for (size_t i = 0; i < Slots.size(); ++i) {
        const std::string key = Slots[i].Key;
        Param_Set(key + "_ON", Color_To_Text(c.Color_Palette_ON[i]), "");
        Param_Set(key + "_OFF", Color_To_Text(c.Color_Palette_OFF[i]), "");
    }
}

void Cache_Mark_Colors()
{
    Color_State& c = color_state();
    // These three slots are marked Keep_Off in the table, so a skin does not affect them; only a
    // change of the palettes or of Colors_ON makes a new copy necessary.
    c.MSG_NotDefault_Color = Scheme_Color(52);
    c.MSG_WithoutDef_Color = Scheme_Color(53);
    c.MSG_Selected_Color = Scheme_Color(54);
}

void Apply_Color_Scheme()
{
    // The signal carries no colours, so receivers must ask for them, and palettes and settings
    // have to be final before this call.
    Q_EMIT shell_events().Color_Scheme_Changed();
}

} // namespace shell
