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

Core_Hooks& hooks();

} // namespace shell
