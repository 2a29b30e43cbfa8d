/*
 * Both accessors read one static pointer, which the state's Mark member is given; only link_layer
 * insists on it.
 */
#include "link/Link_Layer_State.h"

namespace comm {

Link_Layer_State* Link_Layer_State::Current = nullptr;

Link_Layer_State& link_layer() { return shell::Layer_State_Mark<Link_Layer_State>::In_Place(Link_Layer_State::Current, "link"); }

Link_Layer_State* link_layer_if_made() { return Link_Layer_State::Current; }

} // namespace comm
