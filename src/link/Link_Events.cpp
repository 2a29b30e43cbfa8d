#include "link/Link_Events.h"
#include "link/Link_Layer_State.h"

namespace comm {

// Made and dropped with the layer's state: a renewed program has no listener of the one before.
Link_Events& link_events() { return link_layer().Events; }

} // namespace comm
