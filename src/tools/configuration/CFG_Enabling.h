#pragma once
// Which Configuration-page editors can be used, by option and by controller feature, and the
// displays that go with them: polarity pictures, the injector count and its consequences, the
// injector pictures, the yellow-wire function, the service time and the blow-off timing.
// Everything works on the page's control states and the model, so it runs without a window; the
// page draws the pictures and mirrors the states.
//
// The feature set-up of the link (through Param_Controls) and the page's handlers call these same
// routines; no other code decides these controls' enabled state.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace configuration {

// ---- Enabling by option and by feature (on = enable) ----

void Enable_Real_RPM_Editors(bool on);
void Enable_Inject_Corr_Editors(bool on);
void Enable_Preheating_Editors(bool on);
// Unchecks the switch-over box when off; then its editors follow the box.
void Enable_GP_RPM_Group(bool on);
void Enable_GP_RPM_Editors(bool on);
void Enable_Petrol_Idle_Editor(bool on);
void Enable_Cut_Off_Time_Editor(bool on);
// Unchecks the filter box when off; then its editors follow the box.
void Enable_Petrol_Filter_Controls(bool on);
void Enable_Petrol_Filter_Editors(bool on);
void Enable_Petrol_Pass_Controls(bool on);
void Enable_Enrichment_Petrol_Controls(bool on);
void Enable_Service_Time_Controls(bool on);
void Enable_GP_Pressure_High_Editor(bool on);
void Enable_Blow_Off_Editors(bool on);
// The manual RPM filter (off while the automatic filter is chosen) and the methane variator
// (offered with methane only).
void Enable_RPM_Filter_Editor(bool on);
void Enable_CNG_Variator_Controls(bool on);
// The vaporizer temperature editor, and the temperature panels of the General and Calibration
// pages (visible when on and not the SL model).
void Enable_Vaporizer_Temp(bool on);
// Everything that depends on the engine sensors; the SL model keeps its pressure editors off.
void Enable_Influence_Editors(bool on);

// The model's derivations of the injector type reach the page through these.
void Enable_Inject_Auto(bool on);
void Enable_Inject_Timing_Editors(bool on);
void Enable_Inject_Num_Editor(bool on);
// After Apply_Inject_Type: the timing editors show the type's timing (free_type: "ANOTHER").
void Show_Inject_Timing(bool free_type);

// ---- Polarity pictures ----

// A picture to draw: lines through points with a pen, on the button-face colour.
struct Picture_Lines {
    uint32_t Pen = 0;   // Windows colour value 00BBGGRR
    int Pen_Width = 3;
    std::vector<std::vector<std::pair<int, int>>> Lines;
};
// The pulse picture's width on the page; the pulse ends at its right edge.
inline constexpr int Polarity_Image_Width = 80;
// The pulse picture for a width, and the small signs.
Picture_Lines Polarity_Pulse_Lines(bool positive, int width);
Picture_Lines Plus_Sign_Lines(uint32_t color);
Picture_Lines Minus_Sign_Lines(uint32_t color);

void Draw_Polarity_Plus();
void Draw_Polarity_Minus();
void Draw_Plus_Sign(uint32_t color);
void Draw_Minus_Sign(uint32_t color);

// ---- Injector count ----

// What the gas-forcing buttons 5..8 do for a count: change them, or leave them as they are.
enum class Button_Change : uint8_t { Disable, Enable, Keep };
struct Gas_Fors_5_8 {
    Button_Change Button_5 = Button_Change::Keep;
    Button_Change Button_6 = Button_Change::Keep;
    Button_Change Button_7_8 = Button_Change::Keep;
};
Gas_Fors_5_8 Gas_Fors_5_8_For(int inject_num, bool mono, bool link_up, bool normal_pressure);

// Makes the script order, the gas-forcing buttons and the injector panels follow Inject_Num.
void Apply_Inject_Num();

// ---- Injector pictures ----

// "Injectors/<type>.jpg" for the selected entry of the injector list (-1: none).
std::string Injector_Picture_File(int index);
// Loads the selected entry's picture in place of the timing editors, or hides it.
void Show_Injector_Picture(int index);
void Show_Injector_Image(bool on);

// ---- Yellow wire ----

// The mode's text key ("YW_Petrol_Valve_OFF" ...), empty for a mode that is not 1, 2 or 4.
const char* Yellow_Wire_Mode_Key(int mode);
void Fill_Yellow_Wire_Modes();
void Show_Yellow_Wire_Mode();
// The combo box's choice (its text among the filled items) into the model: item i is byte i + 1
// of Yellow_Wire_Modes.
void Apply_Yellow_Wire_Mode();
std::string Get_Yellow_Wire_Hint();
void Show_Yellow_Wire_Timing(bool visible);

// ---- Service time ----

inline constexpr int32_t ST_Mileage_Max = 32000;
void Show_Service_Time();
void Show_Service_Mileage();
void Check_Service_Block_Message();

// ---- Emergency gas start counter ----

// The counter the last identification reported into its edit (on), or the edit emptied.
void Show_Gas_Accident_Current(bool on);

// ---- Blow-off ----

void Apply_Blow_Off_Pressures();
// The period's step, minimum and position from the pulse and the injector count, without storing.
void Limit_Blow_Off_Period();
void Apply_Blow_Off_Timing();

// The service-time group, the counter's edit and button as control states (part of
// Build_CFG_Controls).
void Build_Enabling_Controls();

// ---- Window side ----

// What the routines ask of windows; the page and the main window bind them, tests replace them.

} // namespace configuration
