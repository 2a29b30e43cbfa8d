/*
 * Holds the pointer to the one live tools state and hands it out.
 */
#include "tools/Tools_Layer_State.h"

namespace tools {

Tools_Layer_State* Tools_Layer_State::Current = nullptr;

Tools_Layer_State& tools_layer() { return shell::Layer_State_Mark<Tools_Layer_State>::In_Place(Tools_Layer_State::Current, "tools"); }

} // namespace tools
