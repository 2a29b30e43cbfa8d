#include "link/Link_Hooks.h"
#include "link/Port_Owner.h"
#include "core/Program_Global.h"
#include "link/Reply_Participants.h"

namespace comm {

Link_Hooks& hooks() { return shell::Program_Global<Link_Hooks>(); }
void reset_hooks()
{
    shell::Program_Global<Link_Hooks>() = Link_Hooks{};
    // The per-reply work and the port's owner go with the hooks: a link reset on its own runs no
    // page work and hands no reply to a loader.
    reset_reply_participants();
    Set_Port_Owner(nullptr);
}

} // namespace comm
