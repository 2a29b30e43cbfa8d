#include "link/Link_State.h"

namespace comm {

namespace {
State& Storage()
{
    static State s;
    return s;
}
} // namespace

State& state() { return Storage(); }
void reset_state() { Storage() = State{}; }

} // namespace comm
