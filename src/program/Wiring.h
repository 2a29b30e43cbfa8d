#pragma once
// The one place where the program is wired (src/program/wiring/, a file per subsystem): every hook
// by which a lower layer reaches a higher one is bound there, once, in the order the program starts.
#include <functional>
#include <string>
#include <vector>

namespace shell { class OstrelMSG_Class; }

namespace program {

// Binds every hook. Main_Block_Start calls it before the windows are made; the bound functions
// find their windows when they run, so a hook called before its window exists does nothing.
void Wire_Program();

// The link layer's hooks alone: the protocols on a link without the page logic above them, as the
// protocol tests and the benchmark run them. Wire_Program binds these too.
void Wire_Link();

// The status panel of a status-message list the main window has just made.
void Wire_Status_List(shell::OstrelMSG_Class& list);

// A hook left unbound on purpose, with the feature it waits for.
struct Waiting_Hook {
    std::string hook;
    std::string waits_for;
};
const std::vector<Waiting_Hook>& Waiting_Hooks();

// One registered set of hooks: the type as its source names it ("comm::Block_Hooks"), or the
// accessor of a single hook ("shell::File_Chooser_Handler()"), and a walk over its fields (a single
// hook is one field without a name).
using Hook_Field_Visit = std::function<void(const char* field, bool bound)>;
struct Hook_Set {
    std::string Name;
    std::function<void(const Hook_Field_Visit&)> Visit;
};
const std::vector<Hook_Set>& Hook_Sets();

// A type whose function fields are no hooks of the program: callbacks the object's owner gives it.
struct Own_Callbacks {
    std::string Type;
    std::string Why;
};
const std::vector<Own_Callbacks>& Object_Callbacks();

// A hook the program leaves unbound (or binds only by default), where a test puts its stand-in.
struct Test_Seam {
    std::string Hook;
    std::string Why;
};
const std::vector<Test_Seam>& Test_Seams();

// Every registered hook as "Type.Field" (a single hook by its accessor), with whether it is bound now.
void Visit_Hooks(const std::function<void(const std::string& hook, bool bound)>& visit);

} // namespace program
