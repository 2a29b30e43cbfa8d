#include "link/Link_Hooks.h"
#include "core/Program_Global.h"
#include "link/Reply_Participants.h"

namespace comm {

Link_Hooks& hooks() { return shell::Program_Global<Link_Hooks>(); }
void reset_hooks()
{
    shell::Program_Global<Link_Hooks>() = Link_Hooks{};
    // The per-reply work goes with the hooks: a link reset on its own runs no page work.
    reset_reply_participants();
}

} // namespace comm
