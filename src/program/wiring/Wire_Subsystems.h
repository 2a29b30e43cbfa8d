#pragma once
// The wiring's own tools, shared by the subsystems' wiring files: every connection is recorded so
// that wiring again drops the old ones, and a receiver that needs a window finds it when it runs.
#include "link/Link_Events.h"
#include "program/Served_Windows.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Window_Set.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QObject>
#include <utility>
#include <vector>

namespace program {

std::vector<QMetaObject::Connection>& Wired_Connections();

template <typename Events, typename Signal, typename F>
void Connect(Events& events, Signal signal, F&& receiver)
{
    Wired_Connections().push_back(QObject::connect(&events, signal, std::forward<F>(receiver)));
}

// Connections made elsewhere for the wiring: dropped with its own.
inline void Keep_Connections(const std::vector<QMetaObject::Connection>& connections)
{
    Wired_Connections().insert(Wired_Connections().end(), connections.begin(), connections.end());
}

template <typename Signal, typename F>
void On_Link_Event(Signal signal, F&& f)
{
    Connect(comm::link_events(), signal, std::forward<F>(f));
}

// A receiver that calls a member of a served window, while one is served, e.g.
// Served_Does(&Served_Windows::MSG, &shell::TForm_MSG::Request_Show).
template <typename W, typename... Args>
auto Served_Does(QPointer<W> Served_Windows::*window, void (W::*member)(Args...))
{
    return [window, member](Args... args) {
        if (W* w = Served().*window)
            (w->*member)(args...);
    };
}

// The main window and the pages, when they exist.
template <typename F>
void On_Main_Window(F&& f)
{
    if (shell::TForm_OstrelGAS* w = Main_Window())
        f(*w);
}

// Whether the main window exists and shows that page.
inline bool Main_Page_Shown(shell::Main_Page page)
{
    const shell::TForm_OstrelGAS* w = Main_Window();
    return w && w->PageControl_OstrelGAS->currentIndex() == page;
}

// A page of the main window, e.g. Main_Page(&shell::TForm_OstrelGAS::TabSheet_Errors), when both exist.
template <typename Page>
Page* Main_Page(Page* shell::TForm_OstrelGAS::*page)
{
    const shell::TForm_OstrelGAS* w = Main_Window();
    return w ? w->*page : nullptr;
}

template <typename F>
void On_Settings_Page(F&& f)
{
    if (shell::TabSheet_Settings* p = Main_Page(&shell::TForm_OstrelGAS::TabSheet_Settings))
        f(*p);
}

template <typename F>
void On_General_Page(F&& f)
{
    if (monitoring::TabSheet_General* p = Main_Page(&shell::TForm_OstrelGAS::TabSheet_General))
        f(*p);
}

// Each subsystem's wiring. Where two subsystems answer one signal, Qt calls them in the order
// they were connected; Wire_Program calls these in the order that keeps it, and the parts that
// must come after another subsystem's are wired on their own.
void Wire_Configuration();
void Wire_Comm();
void Wire_Calibration();
void Wire_Monitoring();
void Wire_Shell();
void Wire_Firmware();
// The new-car wizard hears the watchdog's report after the main window.
void Wire_Configuration_After_Shell();
// The script list and the lambda panels follow the pages of the monitoring subsystem.
void Wire_Calibration_After_Monitoring();
// The preheating texts follow the script list at a language change.
void Wire_Configuration_After_Calibration();

} // namespace program
