/*
 * Defines the pointer to the core state and the checked access through it.
 */
#include "core/Core_Layer_State.h"

namespace shell {

Core_Layer_State* Core_Layer_State::Current = nullptr;

Core_Layer_State& core_layer() { return shell::Layer_State_Mark<Core_Layer_State>::In_Place(Core_Layer_State::Current, "core"); }

} // namespace shell
