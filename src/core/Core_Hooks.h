#pragma once
// What the core asks of higher layers. src/program/Wiring.cpp binds these once at start-up; an
// empty hook is skipped.
#include <functional>

namespace shell {

struct Core_Hooks {
    // The controller is linked now: the message buttons open the loader only then.
    std::function<bool()> Link_Up;
    // Opens the firmware loader window.
    std::function<void()> Open_Loader;
    // The program closes after the controller's next reply.
    std::function<void()> Close_After_Reply;
};

// Names every hook of the struct with whether it is bound.
template <typename Visit>
void for_each_hook(const Core_Hooks& h, Visit&& visit)
{
    visit("Link_Up", bool(h.Link_Up));
    visit("Open_Loader", bool(h.Open_Loader));
    visit("Close_After_Reply", bool(h.Close_After_Reply));
}
// A hook added to the struct and not to the visitor fails here.
static_assert(sizeof(Core_Hooks) == 3 * sizeof(std::function<void()>), "for_each_hook names every Core_Hooks field");


Core_Hooks& hooks();

} // namespace shell
