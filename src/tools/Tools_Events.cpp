#include "tools/Tools_Events.h"
#include "tools/Tools_Layer_State.h"

namespace tools {

// Made and dropped with the layer's state: a renewed program has no listener of the one before.
Tools_Events& tools_events() { return tools_layer().Events; }

} // namespace tools
