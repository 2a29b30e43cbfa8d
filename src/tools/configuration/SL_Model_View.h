#pragma once
// The main window's view of the SL model: that controller has no manifold or reducer pressure
// sensors, so its temperature panels replace the pressure panels and every editor that only
// concerns pressure is switched off; other controllers get the normal view back. The view is a
// plain list of changes worked out from the model flag and the firmware version; the Configuration
// page's part is applied here to its control states, the other pages' part by the window side.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace configuration {

enum class SL_Page : uint8_t { General, Configuration, Calibration, Oscilloscope };
enum class SL_Change : uint8_t {
    Visible,    // shown (On) or hidden
    Enabled,    // usable (On) or not
    Uncheck,    // a check box cleared, its handler run
    Button_Up,  // a toggle button released, its view following
};

struct SL_View_Item {
    SL_Page Page;
    const char* Control;
    SL_Change Change;
    bool On = false;
};

struct SL_View {
    std::vector<SL_View_Item> Items;  // in the order they are applied
    // Not the SL model: the preheating temperature reads as the gas temperature again.
    bool Gas_Temperature_Caption = false;
};

// The view for a controller: `sl` is SL_Model_Flag, `firmware` the Firmware_Version that decides
// whether the SL firmware has the preheating editors (1.56 to 1.99).
SL_View SL_Model_View(bool sl, int32_t firmware);

// The switch run after every identification (before the feature enablers, after them on the SL
// model): the current flag and version, the Configuration page's states, then the other pages.
void Apply_SL_Model_View();
// On the SL model only: the preheating follows the switch-over temperature unless the firmware has
// its own preheating temperature, the caption and hint name the vaporizer, the editor shows it.
void Show_SL_Preheating();

// The window side follows through Tools_Events (SL_View_Applied, SL_Preheating_Texts).

} // namespace configuration
