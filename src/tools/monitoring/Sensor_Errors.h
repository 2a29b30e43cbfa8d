#pragma once
// The controller's sensor errors (live bytes 36 and 37) as the Errors page's lines: when the page
// must be rewritten, and what it then shows.
#include <array>
#include <cstdint>
#include <vector>

namespace monitoring {

using Sensor_Error_Bytes = std::array<uint8_t, 2>;  // bytes 36 and 37

// What decides whether the shown errors are rewritten at a reply.
struct Sensor_Error_Check {
    Sensor_Error_Bytes Now{};    // this reply's bytes
    Sensor_Error_Bytes Shown{};  // the bytes last shown
    bool Refresh = false;        // the first read after linking, or the page asked for it
    bool SL_Model = false;       // the SL controller has no gas temperature or pressure sensors
    bool GP_Link = false;        // the controller checks its gas injectors' link
};
// True when the page is rewritten: asked for, or a bit that counts changed.
bool Sensor_Errors_Changed(const Sensor_Error_Check& c);

// One line of the page.
struct Sensor_Error_Line {
    const char* Key;
    int Sound_Event;  // 0: none
};
struct Sensor_Error_View {
    Sensor_Error_Bytes Stored{};  // the bytes kept, with the SL controller's missing sensors cleared
    std::vector<Sensor_Error_Line> Lines;
    bool All_Clear = false;  // the all-clear line is written and the error sounds re-armed
};
// The lines in their order. Bit 7 of byte 36 has no line of its own; it holds back the all-clear
// line unless the controller has the lambda corrector.
Sensor_Error_View Sensor_Error_Lines(Sensor_Error_Bytes stored, bool sl_model, bool gp_link, bool cap_lambda_corrector);

// The sound events whose latches the all-clear line clears.
inline constexpr int Sensor_Sound_First = 16;
inline constexpr int Sensor_Sound_Last = 21;

} // namespace monitoring
