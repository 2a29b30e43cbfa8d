// The firmware subsystem: the loader, shown by request 22's program, by Open_Loader on the older
// protocol and by the About page; it disables the main window while it owns the port and is told
// when the link quality runs out.
#include "program/wiring/Wire_Subsystems.h"
#include "program/Window_Set.h"

#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "tools/Tools_Events.h"
#include "tools/firmware/Firmware_Services.h"
#include "windows/firmware/TForm_Loader.h"
#include "windows/shell/Shell_Window_Events.h"
#include "windows/widgets/Window_Placement.h"

namespace program {

namespace {

// The loader shows the link quality while it is shown and holds the main window disabled.
firmware::TForm_Loader* Loader_Showing_Quality()
{
    firmware::TForm_Loader* loader = Set_Window(&Window_Set::Loader);
    const shell::TForm_OstrelGAS* w = Main_Window();
    return loader && loader->Loader_Shown_Flag && (!w || !w->isEnabled()) ? loader : nullptr;
}

} // namespace

void Wire_Firmware()
{
    Connect(shell::shell_events(), &shell::Shell_Events::Loader_Asked, [] { firmware::Open_Loader(); });
    const auto show = [] {
        if (firmware::TForm_Loader* loader = Set_Window(&Window_Set::Loader))
            loader->show();
    };
    Connect(tools::tools_events(), &tools::Tools_Events::Loader_Form_Asked, show);
    On_Link_Event(&comm::Link_Events::Loader_Asked, show);
    // After the main window's own.
    On_Link_Event(&comm::Link_Events::Show_Link_Quality, [](int32_t quality, int back_slot, int) {
        if (firmware::TForm_Loader* loader = Loader_Showing_Quality())
            loader->Show_Link_Quality(quality, back_slot);
    });
    On_Link_Event(&comm::Link_Events::Link_Quality_Stopped, [] {
        if (firmware::TForm_Loader* loader = Loader_Showing_Quality())
            loader->Link_Quality_Stopped();
    });
    // The About page's loader button without a controller.
    Connect(shell::shell_window_events(), &shell::Shell_Window_Events::Loader_Window_Asked, [] {
        if (Window_Set* set = Windows(); set && set->Loader)
            set->Loader->show();
    });
}

} // namespace program
