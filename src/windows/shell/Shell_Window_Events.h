#pragma once
// What the shell's windows and pages ask of the other subsystems' windows: each listener is
// connected by its own subsystem's wiring and runs at once, where the ask is made. An ask that
// hands back a control leaves it null when no window answers.
#include "tools/shell/Font_Tables.h"

#include <QObject>

#include <cstdint>

class QLineEdit;
class QWidget;

namespace shell {

// The Configuration page's service boxes that show the link's watchdog and sending.
enum class Service_Field : uint8_t { Watchdog, Sending, Watchdog_Indicator, Sending_Indicator };

class Shell_Window_Events : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The Configuration page's option list as a skin comes and goes, its labels as the colours change.
    void Option_Buttons_Free_Asked();
    void Option_List_Layout_Asked();
    void Option_Labels_Color_Asked();
    // A control of the Configuration page on that main window (any page, without one), also
    // while the help pop-up holds it.
    void Configuration_Control_Asked(const QWidget* main_window, const char* name, QWidget*& control);
    // A service box of the Configuration page when it is in that window.
    void Service_Box_Asked(const QWidget* window, Service_Field field, QLineEdit*& control);

    // The injector rows the font settings size: the General page's count and labels, and the
    // injector adjustment's parts.
    void General_Row_Count_Asked(int& count);
    void General_Row_Control_Asked(int row, Font_Row_Part part, QWidget*& control);
    void Adjustment_Row_Control_Asked(int row, Font_Row_Part part, QWidget*& control);

    // The Settings page's simulator box: the simulator window closed or shown, then, once the
    // map is sent, made afresh from its sliders and placed by the main window.
    void Simulator_Close_Asked();
    void Simulator_Show_Asked();
    void Simulator_Reset_Asked(const QWidget* main_window);
    // A new language: the oscilloscope's picture drawn again; the auto-calibration prompt in
    // that window, unless a run shows its own.
    void Oscilloscope_Redraw_Asked();
    // Settings put back to their defaults: the Oscilloscope page shows its part and draws its scales.
    void OSC_Settings_Asked();
    void Sensor_Errors_Redraw_Asked();
    void ACB_Prompt_Translate_Asked(const QWidget* window);
    // The auto-calibration page's sub-page when the page is in that window; -1 without it.
    void ACB_Sub_Page_Asked(const QWidget* window, int& sub_page);
    // The sound, loader and history windows opened from the Settings and About pages.
    void Sound_Window_Asked();
    void Loader_Window_Asked();
    void History_Window_Asked();
    // The font window's margin changed: the open indicator windows laid out again.
    void Indicators_Relayout_Asked();
};

Shell_Window_Events& shell_window_events();

} // namespace shell
