// The one registration of the program's hooks: every set of hooks by the type its source names,
// every single hook by its accessor, and the types whose function fields are an object's own
// callbacks. The wiring test compares this with the sources, so a set left out here fails it.
// One line per set, so that edits of different sets merge line by line.
#include "program/Wiring.h"

#include "core/Clock.h"
#include "core/Color_Slots.h"
#include "core/File_Chooser.h"
#include "core/Font_Settings.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "core/UI_Events.h"
#include "link/Block_Sequencer.h"
#include "link/Identification.h"
#include "link/Link_Services.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "link/Value_Codecs.h"
#include "model/CFG_Limits.h"
#include "model/Configuration_Services.h"
#include "model/Parameter_Table.h"
#include "model/RPM_Depend_Map.h"
#include "platform/Shell_Open.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/calibration/CLB_Map_Control.h"
#include "tools/calibration/CLB_Page_Handlers.h"
#include "tools/link/Device_Password.h"
#include "tools/monitoring/Live_Pass.h"
#include "tools/firmware/Loader_Protocol.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Oscilloscope.h"
#include "tools/link/Port_Search.h"
#include "tools/configuration/SL_Model_View.h"
#include "tools/monitoring/Sound_Events.h"
#include "tools/monitoring/Work_Mode_Display.h"
#include "windows/shell/Font_Apply.h"
#include "program/Hot_Keys.h"
#include "windows/link/Port_Setup_Dialog.h"
#include "windows/shell/TForm_Color.h"
#include "windows/shell/TForm_Font.h"
#include "windows/monitoring/TForm_History.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/configuration/TForm_Inject_Detect.h"
#include "windows/firmware/TForm_Loader.h"
#include "windows/monitoring/TForm_OG_Drive.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/calibration/TForm_RPM.h"
#include "windows/calibration/TForm_RPM_Scaler.h"
#include "windows/link/TForm_Sim.h"
#include "windows/shell/TabSheet_About.h"

#define FIELD(h, name) f(#name, bool((h).name))

namespace program {

namespace {

// A set whose header names its fields.
template <typename Get>
Hook_Set Set(const char* type, Get get)
{
    return {type, [get](const Hook_Field_Visit& f) { for_each_hook(get(), f); }};
}

// A single hook: one field without a name of its own.
template <typename Get>
Hook_Set Single(const char* accessor, Get get)
{
    return {accessor, [get](const Hook_Field_Visit& f) { f("", bool(get())); }};
}

std::vector<Hook_Set> Make_Hook_Sets()
{
    return {
        // Seam: the model asks the link above it for the controller it talks to.
        Set("configuration::Table_Hooks", []() -> auto& { return configuration::Parameter_Table_Hooks(); }),
        // Seam: a test's car identity.
        Set("configuration::Transfer_Hooks", []() -> auto& { return configuration::transfer_hooks(); }),
        // Seam: a test acts between the two reads of a found file.
        {"configuration::Car_Record_State", [](const Hook_Field_Visit& f) {
             FIELD(configuration::page_state().Car_Record, Before_Full_Load);
         }},

        // Seam: the search opens a port through the link; tests open their pseudo-terminals.
        {"comm::Port_Search", [](const Hook_Field_Visit& f) { FIELD(comm::port_search(), Open); }},

        // Seam: the desktop's opener of documents.
        Single("platform::Shell_Open_Handler()", []() -> auto& { return platform::Shell_Open_Handler(); }),
        // Seam: the clock.
        Single("shell::Clock()", []() -> auto& { return shell::Clock(); }),
        // Seam: the file dialog.
        Single("shell::File_Chooser_Handler()", []() -> auto& { return shell::File_Chooser_Handler(); }),
        // Seam: the yes/no box.
        Single("shell::Ask_Yes_No_Handler()", []() -> auto& { return shell::Ask_Yes_No_Handler(); }),
        // Seam: the yes/no/cancel box.
        Single("shell::Ask_Yes_No_Cancel_Handler()", []() -> auto& { return shell::Ask_Yes_No_Cancel_Handler(); }),
        // Seam: the warning box.
        Single("shell::Warning_Handler()", []() -> auto& { return shell::Warning_Handler(); }),
        // Seam: the font dialog.
        Single("shell::Font_Dialog_Handler()", []() -> auto& { return shell::Font_Dialog_Handler(); }),
        // Seam: the colour dialog.
        Single("shell::TForm_Color::Color_Dialog()", []() -> auto& { return shell::TForm_Color::Color_Dialog(); }),
        // Seam: the password question's box.
        Single("comm::PSW_Confirm_Handler()", []() -> auto& { return comm::PSW_Confirm_Handler(); }),
        // Seam: the port settings dialog.
        Single("comm::port_setup_runner()", []() -> auto& { return comm::port_setup_runner(); }),
        // Seam: map control's boxes.
        Single("calibration::MC_Prompt_Handler()", []() -> auto& { return calibration::MC_Prompt_Handler(); }),
        // Seam: tests and the bench follow the live pass.
        Single("monitoring::Live_Pass_Probe()", []() -> auto& { return monitoring::Live_Pass_Probe(); }),
    };
}

} // namespace

const std::vector<Hook_Set>& Hook_Sets()
{
    static const std::vector<Hook_Set> sets = Make_Hook_Sets();
    return sets;
}

const std::vector<Own_Callbacks>& Object_Callbacks()
{
    static const std::vector<Own_Callbacks> owned = {
        {"calibration::{anonymous}::Arrows", "the RPM window's arrow buttons, each given its click when the window makes it"},
        {"comm::Port_Setup_View", "what one call of the port settings dialog is handed"},
        {"comm::Reply_Participant", "one turn of the work after every reply, added by the unit that does it"},
        {"configuration::{anonymous}::Focus_Out_Filter", "a record field's leaving, given by the page that watches it"},
        {"monitoring::OSC_Recorder", "the recorder's append, which tests give failures"},
        {"platform::Serial_Reader", "the reader's wake-up, given when it is made"},
        {"program::Hook_Set", "this registration's own walk over a set"},
        {"shell::{anonymous}::Click_Label", "a label's click, given by the page that makes it"},
    };
    return owned;
}

const std::vector<Test_Seam>& Test_Seams()
{
    static const std::vector<Test_Seam> seams = {
        {"shell::Clock()", "unbound: the system clock"},
        {"configuration::Car_Record_State.Before_Full_Load", "a test removes the found file between its two reads"},
        {"configuration::Transfer_Hooks.Random", "unbound: the page's own generator draws the car identity"},
        {"comm::PSW_Confirm_Handler()", "bound at program entry to the placed box; unbound, the question goes to Ask_Yes_No"},
        {"monitoring::Live_Pass_Probe()", "tests and the bench follow the live pass with it"},
    };
    return seams;
}

const std::vector<Waiting_Hook>& Waiting_Hooks()
{
    static const std::vector<Waiting_Hook> waiting = {
    };
    return waiting;
}

void Visit_Hooks(const std::function<void(const std::string& hook, bool bound)>& visit)
{
    for (const Hook_Set& set : Hook_Sets())
        set.Visit([&](const char* field, bool bound) {
            visit(*field ? set.Name + "." + field : set.Name, bound);
        });
}

} // namespace program
