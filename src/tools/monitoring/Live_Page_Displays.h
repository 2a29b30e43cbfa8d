#pragma once
// What a live reply writes into the pages: the rules as plain functions of the values, so tests
// drive them without a window, and the Configuration page's level display applied to its controls.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/Live_Data.h"

namespace monitoring {

// ---- General page ----

// The gas rows show pre-heating for 4, 5, 6 and 8 cylinders exactly when the controller is in
// automat, gives no mean gas time and still opens a gas injector of a used cylinder; other
// counts keep what was shown.
bool Preheating_For(int32_t inject_num, uint8_t work_state, int32_t live_gas_time,
                    const std::array<int32_t, 8>& gas_times, bool kept);

struct Panel_Text {
    const char* Panel;
    std::string Text;
};
// The value panels' texts; the lambda panel only while the car has a lambda sensor.
std::vector<Panel_Text> General_Panel_Texts(const comm::Live_Values& v, bool lambda_sensor);

// ---- Injector buttons ----

// Whether single gas button k (0-based) serves a cylinder of an n-cylinder engine: 1-4 always,
// 5 from 5 cylinders, 6 from 6, 7 and 8 only with 8.
bool Gas_Button_In_Use(int k, int32_t n);

// Each single gas button put down (true) or up (false), or left alone (empty).
using Gas_Button_Moves = std::array<std::optional<bool>, 8>;
// In gas work state: buttons 1-4 by their injectors, 5, 6, 7 and 8 only for cylinders in use.
Gas_Button_Moves Gas_Buttons_In_Gas(const std::array<bool, 8>& injector_on, int32_t inject_num);
// In the injector-set mode: all eight by their injectors.
Gas_Button_Moves Gas_Buttons_In_Inject_Set(const std::array<bool, 8>& injector_on);

// Status byte A's injector-set bit puts the button down; it never puts it up.
bool Inject_Set_Asked(uint8_t status_a, bool button_down);

// ---- Errors page: the processor clock ----

struct Clock_Texts {
    std::string CPU_MHz;
    bool Quartz_Error = false;
};
// Status byte A bit 7: the processor runs on its 8 MHz fallback; otherwise the generation's clock.
Clock_Texts Clock_Texts_For(uint8_t status_a, int32_t firmware_version);

// ---- Configuration page: the level display ----

struct Level_Display_In {
    bool Software = false;        // the level type box names the software sensor
    uint32_t Counter = 0;         // the software sensor's counter as the reply carries it
    int32_t Level_Code = 0;       // the reply's 10-bit level code
    uint8_t Work_State = 0;
    uint8_t Level_Mode = 0;
    uint32_t Level_Etalon = 0;    // the configuration's reference; its low 16 bits count
};

struct Level_Display {
    std::optional<std::string> Current_Text;  // the counter in reference units (software only)
    uint32_t Count = 0;               // the counter the LEDs and marker use (software only)
    bool Counter_LEDs = false;        // the LEDs follow the counter (software, gas, work mode)
    std::array<bool, 7> Lit{};        // 0 red (reserve), 1..5 green, 6 yellow
    int32_t Marker_Scale = 1023;
    int32_t Live_Level_Code = 0;      // what the marker and the indicators read afterwards
    std::string Voltage_Text;         // the sensor voltage of the 10-bit code
    bool Image_Shown = false;
    bool Threshold_LEDs = false;      // the LEDs follow the thresholds (other types, in gas)
};
Level_Display Level_Display_For(const Level_Display_In& in);

// The Configuration page's live part: the level display, the pressures and the engine speed.
void Show_Configuration_Live_Values(const comm::Live_Values& v);

} // namespace monitoring
