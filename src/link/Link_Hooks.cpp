#include "link/Link_Hooks.h"

namespace comm {

namespace {
Link_Hooks& Storage()
{
    static Link_Hooks h;
    return h;
}
} // namespace

Link_Hooks& hooks() { return Storage(); }
void reset_hooks() { Storage() = Link_Hooks{}; }

} // namespace comm
