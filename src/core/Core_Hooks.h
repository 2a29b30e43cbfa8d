#pragma once
// What the core asks of higher layers. src/program/wiring/ binds these once at start-up; an
// empty hook is skipped. What the core tells them goes through Shell_Events.
#include <functional>

namespace shell {

struct Core_Hooks {
    // The controller is linked now: the message buttons open the loader only then.
    std::function<bool()> Link_Up;
};

// Names every hook of the struct with whether it is bound.
template <typename Visit>
void for_each_hook(const Core_Hooks& h, Visit&& visit)
{
    visit("Link_Up", bool(h.Link_Up));
}
// A hook added to the struct and not to the visitor fails here.
static_assert(sizeof(Core_Hooks) == 1 * sizeof(std::function<void()>), "for_each_hook names every Core_Hooks field");


Core_Hooks& hooks();

} // namespace shell
