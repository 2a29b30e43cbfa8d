#include "link/Link_Hooks.h"
#include "link/Port_Owner.h"
#include "core/Program_Global.h"

namespace comm {

Link_Hooks& hooks() { return shell::Program_Global<Link_Hooks>(); }
void reset_hooks()
{
    shell::Program_Global<Link_Hooks>() = Link_Hooks{};
    Set_Port_Owner(nullptr);
}

} // namespace comm
