/*
 * Colours the main window's controls from a fixed table that names each control, the property to
 * paint, a colour slot and the condition for it. Apply_Color_Scheme_To walks the rows in order,
 * tests each against the link state and hands the matching ones to Paint, which updates the
 * control and its own style sheet. After the table come the controls that let a skin show through,
 * the controls coloured elsewhere, and the redraw of the calibration picture and the colour
 * window. The conditions are read only during a call, so a change of port, link or work mode shows
 * after the next one.
 */
#include "windows/shell/Color_Scheme.h"

#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "platform/Win_Color.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/Calibration_Services.h"
#include "windows/shell/TForm_Color.h"
#include "windows/shell/Shell_Window_Events.h"
#include "windows/widgets/Own_Sheet.h"

#include <QApplication>
#include <QHash>
#include <QProgressBar>
#include <QWidget>

#include <array>
#include <optional>

namespace shell {

namespace {

using P = Scheme_Property;
using W = Scheme_When;
constexpr P Font = P::Font;
constexpr P Back = P::Background;
constexpr P Bar = P::Bar;

// Rows apply from top to bottom, so for the same control and property the last matching row wins.
// Conditions for one control are therefore kept exclusive: with the port open and no link,
// Label_ConnectStatus gets slots 48 and 49 and neither 36 nor 37. A control with no matching row
// keeps its earlier colour. Slots are shared between pages: slot 3 colours the lambda controls on
// all four, so a new colour there reaches each of them. Names must equal the widgets' object
// names; a name that is not found is passed over silently.
constexpr Scheme_Row Rows[] = {
    // The General page.
    {"Label_GEN_RPM", Font, 0, W::Always},
    {"Panel_GEN_RPM", Font, 0, W::Always},
    {"Label_GEN_Voltage", Font, 1, W::Always},
    {"Label_GEN_Power", Font, 2, W::Always},
    {"Panel_GEN_Power", Font, 2, W::Always},
    {"Label_GEN_Lambda", Font, 3, W::Always},
    {"Panel_GEN_Lambda", Font, 3, W::Always},
    {"Label_GEN_Pressure", Font, 4, W::Always},
    {"Label_GEN_PressVap", Font, 5, W::Always},
    {"Panel_GEN_PressVap", Font, 5, W::Always},
    {"Label_GEN_PressColl", Font, 6, W::Always},
    {"Panel_GEN_PressColl", Font, 6, W::Always},
    {"Label_GEN_PressDiff", Font, 7, W::Always},
    {"Panel_GEN_PressDiff", Font, 7, W::Always},
    {"Label_GEN_Temp", Font, 8, W::Always},
    {"Label_GEN_Temp_SL", Font, 8, W::Always},
    {"Label_GEN_TempVap", Font, 9, W::Always},
    {"Panel_GEN_TempVap", Font, 9, W::Always},
    {"Label_GEN_TempVap_SL", Font, 9, W::Always},
    {"Panel_GEN_TempVap_SL", Font, 9, W::Always},
    {"Label_GEN_TempGas", Font, 10, W::Always},
    {"Panel_GEN_TempGas", Font, 10, W::Always},
    {"Label_GEN_TempInside", Font, 11, W::Always},
    {"Panel_GEN_TempInside", Font, 11, W::Always},
    {"Label_GEN_GAS", Font, 22, W::Always},
    {"Label_GEN_PETROL", Font, 20, W::Always},
    {"Panel_GEN_Gas_Injectors", Back, 12, W::Always},
    {"Panel_GEN_Petrol_Injectors", Back, 14, W::Always},
    // The status bar by the port and the link.
    {"Panel_ProtokolStatus", Back, 32, W::Port_Open},
    {"Label_PortStatus", Back, 32, W::Port_Open},
    {"Label_PortStatus", Font, 33, W::Port_Open},
    {"Label_ConnectStatus", Back, 36, W::Port_Open_Linked},
    {"Label_ConnectStatus", Font, 37, W::Port_Open_Linked},
    {"Label_ConnectStatus", Back, 48, W::Port_Open_Not_Linked},
    {"Label_ConnectStatus", Font, 49, W::Port_Open_Not_Linked},
    {"Panel_ConnectStatus_PerCent", Back, 48, W::Port_Open_Not_Linked},
    {"Panel_ConnectStatus_PerCent", Font, 49, W::Port_Open_Not_Linked},
    {"Panel_ProtokolStatus", Back, 34, W::Port_Closed},
    {"Label_PortStatus", Back, 34, W::Port_Closed},
    {"Label_PortStatus", Font, 35, W::Port_Closed},
    {"Label_ConnectStatus", Back, 48, W::Port_Closed},
    {"Label_ConnectStatus", Font, 49, W::Port_Closed},
    {"Panel_ConnectStatus_PerCent", Back, 48, W::Port_Closed},
    {"Panel_ConnectStatus_PerCent", Font, 49, W::Port_Closed},
    // The gas buttons.
    {"Button_Gas_Fors1", Font, 50, W::Always},
    {"Button_Gas_Fors2", Font, 50, W::Always},
    {"Button_Gas_Fors3", Font, 50, W::Always},
    {"Button_Gas_Fors4", Font, 50, W::Always},
    {"Button_Gas_Fors5", Font, 50, W::Always},
    {"Button_Gas_Fors6", Font, 50, W::Always},
    {"Button_Gas_Fors7", Font, 50, W::Always},
    {"Button_Gas_Fors8", Font, 50, W::Always},
    {"Button_Gas_Fors_All", Font, 50, W::Always},
    // The work mode; any other work state leaves the label.
    {"Label_WorkMode", Back, 14, W::Work_Petrol},
    {"Label_WorkMode", Font, 15, W::Work_Petrol},
    {"Label_WorkMode", Back, 16, W::Work_Automat},
    {"Label_WorkMode", Font, 17, W::Work_Automat},
    {"Label_WorkMode", Back, 12, W::Work_Gas},
    {"Label_WorkMode", Font, 13, W::Work_Gas},
    // The Calibration page.
    {"Label_CLB_Lambda", Font, 3, W::Always},
    {"Panel_CLB_Lambda", Font, 3, W::Always},
    {"Label_CLB_Temp", Font, 8, W::Always},
    {"Label_CLB_TempVap", Font, 9, W::Always},
    {"Panel_CLB_TempVap", Font, 9, W::Always},
    {"Label_CLB_TempGas", Font, 10, W::Always},
    {"Panel_CLB_TempGas", Font, 10, W::Always},
    {"Label_CLB_Pressure", Font, 4, W::Always},
    {"Label_CLB_PressColl", Font, 6, W::Always},
    {"Panel_CLB_PressColl", Font, 6, W::Always},
    {"Label_CLB_PressDiff", Font, 7, W::Always},
    {"Panel_CLB_PressDiff", Font, 7, W::Always},
    {"Label_CLB_Petrol", Font, 20, W::Always},
    {"Panel_CLB_Petrol", Font, 20, W::Always},
    {"Label_CLB_Gas", Font, 22, W::Always},
    {"Panel_CLB_Gas", Font, 22, W::Always},
    {"Label_CLB_RPM", Font, 0, W::Always},
    {"Panel_CLB_RPM", Font, 0, W::Always},
    {"Label_CLB_Diagram", Font, 77, W::Always},
    // The Oscilloscope page, in the colours its traces are drawn in.
    {"Label_OSC_Scale_mls", Font, 21, W::Oscilloscope},
    {"GroupBox_OSC_Injection", Font, 21, W::Oscilloscope},
    {"Label_OSC_Scale_RPM", Font, 0, W::Oscilloscope},
    {"GroupBox_OSC_RPM", Font, 0, W::Oscilloscope},
    {"Label_OSC_RPM", Font, 0, W::Oscilloscope},
    {"Edit_OSC_RPM", Font, 0, W::Oscilloscope},
    {"Label_OSC_Scale_Bar", Font, 4, W::Oscilloscope},
    {"GroupBox_OSC_Pressure", Font, 4, W::Oscilloscope},
    {"Label_OSC_Scale_Degree", Font, 8, W::Oscilloscope},
    {"GroupBox_OSC_Temperature", Font, 8, W::Oscilloscope},
    {"Label_OSC_Differential", Font, 7, W::Oscilloscope},
    {"Edit_OSC_Differential", Font, 7, W::Oscilloscope},
    {"Label_OSC_Collector", Font, 6, W::Oscilloscope},
    {"Edit_OSC_Collector", Font, 6, W::Oscilloscope},
    {"GroupBox_OSC_Voltage", Font, 1, W::Oscilloscope},
    {"Label_OSC_Liambda", Font, 3, W::Oscilloscope},
    {"Edit_OSC_Liambda", Font, 3, W::Oscilloscope},
    {"Label_OSC_Gas", Font, 22, W::Oscilloscope},
    {"Edit_OSC_Gas", Font, 22, W::Oscilloscope},
    {"Label_OSC_Petrol", Font, 20, W::Oscilloscope},
    {"Edit_OSC_Petrol", Font, 20, W::Oscilloscope},
    {"Label_OSC_TempGas", Font, 10, W::Oscilloscope},
    {"Edit_OSC_TempGas", Font, 10, W::Oscilloscope},
    {"Label_OSC_TempVap", Font, 9, W::Oscilloscope},
    {"Edit_OSC_TempVap", Font, 9, W::Oscilloscope},
    // The AutoCalibration page.
    {"Label_ACB_Pet_Pet", Font, 20, W::Always},
    {"Panel_ACB_Pet_Pet", Font, 20, W::Always},
    {"Label_ACB_Pet_Gas", Font, 21, W::Always},
    {"Panel_ACB_Pet_Gas", Font, 21, W::Always},
    {"Label_ACB_Gas", Font, 22, W::Always},
    {"Panel_ACB_Gas", Font, 22, W::Always},
    {"Label_ACB_SCR_Type_Name", Font, 95, W::Always},
    {"Label_ACB_SCR_Order_Name", Font, 95, W::Always},
    {"Label_ACB_SCR_Type", Font, 96, W::Always},
    {"Label_ACB_SCR_Order", Font, 96, W::Always},
    {"Label_ACB_SCR", Font, 96, W::Always},
    {"Label_ACB_Lambda", Font, 3, W::Always},
    {"Panel_ACB_Lambda", Font, 3, W::Always},
    {"Label_ACB_RPM", Font, 0, W::Always},
    {"Panel_ACB_RPM", Font, 0, W::Always},
    {"Label_ACB_Process", Font, 97, W::Always},
    {"Gauge_ACB_Process", Bar, 97, W::Always},
    {"Label_ACB_Test_Petrol", Font, 20, W::Always},
    {"Label_ACB_Test_Gas", Font, 21, W::Always},
    {"Label_ACB_Test_Inject_Factor", Font, 98, W::Always},
};

// Labels drawn over the skin while it gives the colours; the oscilloscope's picture always is.
constexpr const char* Skin_Transparent[] = {"Label_PortStatus",  "Label_ConnectStatus", "Panel_ConnectStatus_PerCent",
                                            "Label_WorkMode",    "Label_ErrorStatus",   "Label_ACB_Prompt",
                                            "Image_CLB"};

// Tells whether a row counts for the link state as it is now. The switch has no default, so a
// compiler can warn when a new condition lacks a case.
bool Applies(Scheme_When when, const comm::State& link)
{
    const bool open = link.Port_Open_Flag != 0;
    switch (when) {
    case W::Always:
    // Oscilloscope rows match at any time; their tag matters later, when Apply_Color_Scheme_To
    // turns the colours on around them.
    case W::Oscilloscope: return true;
    case W::Port_Open: return open;
    case W::Port_Open_Linked: return open && link.Link_Up_Flag;
    case W::Port_Open_Not_Linked: return open && !link.Link_Up_Flag;
    case W::Port_Closed: return !open;
    // The work mode rows look at the work state alone and do not ask whether the port is open.
    case W::Work_Petrol: return link.Work_State == comm::Work_Petrol;
    case W::Work_Automat: return link.Work_State == comm::Work_Automat;
    case W::Work_Gas: return link.Work_State == comm::Work_Gas;
    }
    // Reached only by a value that has no case above; such a row paints nothing.
    return false;
}

// Text colour goes entirely through the widgets helper. For a background or a bar the colour is
// put both in the palette and in a dynamic property, and the control's own sheet is written last.
void Paint(QWidget* w, Scheme_Property property, uint32_t value)
{
    if (property == P::Font) {
        widgets::Paint_Text_Color(w, value);
        return;
    }
    const QColor color = platform::Win_Color(value);
    QPalette p = w->palette();
    if (property == P::Background) {
        // Labels and panels fill with Window while line edits fill with Base, so setting both
        // makes a background row work for either kind.
        p.setColor(QPalette::Window, color);
        p.setColor(QPalette::Base, color);
        // A child widget does not normally fill its own background, and the Window colour would
        // then stay unseen.
        w->setAutoFillBackground(true);
        w->setProperty(widgets::Sheet_Back_Property, color);
    } else {
        // Highlight is the palette role a progress bar's filled part is commonly drawn in;
        // Gauge_ACB_Process is the only row in the table that comes here.
        p.setColor(QPalette::Highlight, color);
        w->setProperty(widgets::Sheet_Bar_Property, color);
    }
    w->setPalette(p);
    // This follows setProperty, so that the sheet is written with the new colour already stored on
    // the control.
    widgets::Write_Own_Sheet(w);
}

// The oscilloscope's rows are painted with colours on, whatever the setting; it is back after them
// on every path.
class Colors_On_For_Oscilloscope {
public:
    // saved_ takes the user's setting before it is overwritten. With Colors_ON at 0, it reads 1
    // while the object lives and 0 again afterwards.
    Colors_On_For_Oscilloscope() : saved_(Settings().Colors_ON) { Settings().Colors_ON = 1; }
    ~Colors_On_For_Oscilloscope() { Settings().Colors_ON = saved_; }
    // A copy would put the setting back a second time, at the end of its own life, so copying is
    // ruled out.
    Colors_On_For_Oscilloscope(const Colors_On_For_Oscilloscope&) = delete;
    Colors_On_For_Oscilloscope& operator=(const Colors_On_For_Oscilloscope&) = delete;

private:
    uint8_t saved_;
};

} // namespace

// The span points at the constant table itself, so it stays valid for the whole run and costs no
// copy.
std::span<const Scheme_Row> Color_Scheme_Rows() { return Rows; }

// Either pointer may be null: without a main window only the mark colours are refreshed, and
// without a colour window only its refresh is left out. It touches widgets, so it belongs on the
// GUI thread.
void Apply_Color_Scheme_To(QWidget* main_window, TForm_Color* colors)
{
    // Comes before the null test so that the mark colours are brought up to date even when there
    // is no window to paint.
    Cache_Mark_Colors();
    if (!main_window)
        return;

    // The controls by name, looked up once for the whole table.
    QHash<QString, QWidget*> controls;
    // The search goes through all levels below the main window, and unnamed widgets are left out.
    // If two share a name, the first one found is kept and the table never reaches the other.
    for (QWidget* w : main_window->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !controls.contains(w->objectName()))
            controls.insert(w->objectName(), w);
    // An unknown name gives a null pointer, which each use below tests before touching the widget.
    auto find = [&](const char* name) { return controls.value(QLatin1String(name), nullptr); };

    const comm::State& link = comm::view();
    for (const Scheme_Row& row : Rows) {
        if (!Applies(row.When, link))
            continue;
        QWidget* w = find(row.Control);
        if (!w)
            continue;
        if (row.When == W::Oscilloscope) {
            // The object must cover the Scheme_Color call as well as Paint, so both run with the
            // setting on. It ends with this branch, so the next ordinary row sees the user's own
            // setting again.
            Colors_On_For_Oscilloscope on;
            Paint(w, row.Property, Scheme_Color(row.Slot));
        } else {
            Paint(w, row.Property, Scheme_Color(row.Slot));
        }
    }

    // One answer is taken for the whole list, so all these controls are either filled or
    // see-through together.
    const bool transparent = Use_Skin_Colors();
    for (const char* name : Skin_Transparent)
        if (QWidget* w = find(name)) {
            w->setAutoFillBackground(!transparent);
            // The second argument says whether the sheet keeps its background. With skin colours
            // in use it is false and the skin shows through; without them it is true and the
            // control's own fill returns.
            widgets::Write_Own_Sheet(w, !transparent);
            // Dropping a sheet's background gives the control back the fill Qt had taken.
            if (transparent)
                w->setAutoFillBackground(false);
        }
    // This one stays unfilled with or without a skin, so it is kept apart from the list above.
    if (QWidget* w = find("Image_OSC"))
        w->setAutoFillBackground(false);
    // Controls coloured outside the table (the injector rows, the port search window) keep their
    // colour as a property: their own sheets follow a skin put on or taken off since.
    // Most controls have no property of their own: they are passed over without a name lookup.
    for (QWidget* w : QApplication::allWidgets())
        if (!w->dynamicPropertyNames().isEmpty() && w->property(widgets::Sheet_Text_Property).isValid())
            widgets::Write_Own_Sheet(w);

    // Sent after the table and the sheets are done, so whoever answers it finds the controls
    // already in their new colours.
    Q_EMIT shell_window_events().Option_Labels_Color_Asked();
    calibration::CLB_Draw_Grid();
    calibration::CLB_Draw_Chart();
    // Comes last, when the scheme has been applied everywhere else.
    if (colors)
        colors->Refresh_Color_Window();
}

} // namespace shell
