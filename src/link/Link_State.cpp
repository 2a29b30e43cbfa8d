#include "link/Link_State.h"
#include "core/Program_Global.h"

namespace comm {

State& state() { return shell::Program_Global<State>(); }
void reset_state() { shell::Program_Global<State>() = State{}; }

} // namespace comm
