#pragma once
// The colour scheme on the main window: one table of (control, property, slot) rows walked by one
// routine. A control that does not exist (yet) is passed over.
#include <cstdint>
#include <span>

class QColor;
class QWidget;

namespace shell {

class TForm_Color;

enum class Scheme_Property : uint8_t { Font, Background, Bar };

// When a row applies: always, by the port and link state, or by the work state. The oscilloscope's
// rows always take the ON colours.
enum class Scheme_When : uint8_t {
    Always,
    Port_Open,
    Port_Open_Linked,
    Port_Open_Not_Linked,
    Port_Closed,
    Work_Petrol,
    Work_Automat,
    Work_Gas,
    Oscilloscope,
};

struct Scheme_Row {
    const char* Control;
    Scheme_Property Property;
    int Slot;
    Scheme_When When;
};

// The rows in the order they are painted: the General page, the status bar, the gas buttons and the
// work mode; the Calibration page; the Oscilloscope page; the AutoCalibration page.
std::span<const Scheme_Row> Color_Scheme_Rows();

// Repaints the main window from the scheme: the mark colours, the table, transparency under the
// skin's colours, the Configuration page's labels, the calibration chart and the colour window
// (when there is one).
void Apply_Color_Scheme_To(QWidget* main_window, TForm_Color* colors);

} // namespace shell
