#include "link/Link_Hooks.h"
#include "link/Port_Owner.h"
#include "link/Reply_Participants.h"

namespace comm {

Link_Hooks& hooks()
{
    static Link_Hooks h;
    return h;
}
void reset_hooks()
{
    hooks() = Link_Hooks{};
    // The per-reply work and the port's owner go with the hooks: a link reset on its own runs no
    // page work and hands no reply to a loader.
    reset_reply_participants();
    Set_Port_Owner(nullptr);
}

} // namespace comm
