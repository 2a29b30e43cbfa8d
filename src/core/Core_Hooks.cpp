/*
 * Hands out the hooks held in the core layer's state.
 */
#include "core/Core_Hooks.h"
#include "core/Core_Layer_State.h"

namespace shell {

Core_Hooks& hooks() { return core_layer().Hooks; }

} // namespace shell
