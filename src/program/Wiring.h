#pragma once
// The one place where the program is wired: every hook by which a lower layer reaches a higher one
// is bound here, once, in the order the program starts.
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

// Every hook of the program as "Struct.Field", with whether it is bound now.
void Visit_Hooks(const std::function<void(const std::string& hook, bool bound)>& visit);

// Called with the name of each place of the live pass's per-reply work as the pass reaches it
// (unbound: nothing is called); tests and the bench follow the pass's order and cost with it.
std::function<void(const char* place)>& Live_Pass_Probe();

} // namespace program
