#include "core/Core_Hooks.h"

namespace shell {

Core_Hooks& hooks()
{
    static Core_Hooks h;
    return h;
}

} // namespace shell
