#pragma once
// The one place where the program is wired: every hook by which a lower layer reaches a higher one
// is bound here, once, in the order the program starts.
#include <string>
#include <vector>

namespace program {

// Binds every hook. Main_Block_Start calls it before the windows are made; the bound functions
// find their windows when they run, so a hook called before its window exists does nothing.
void Wire_Program();

// A hook left unbound on purpose, with the feature it waits for.
struct Waiting_Hook {
    std::string hook;
    std::string waits_for;
};
const std::vector<Waiting_Hook>& Waiting_Hooks();

} // namespace program
