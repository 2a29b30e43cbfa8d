#include "core/Shell_Events.h"
#include "core/Core_Layer_State.h"

namespace shell {

// Made and dropped with the layer's state: a renewed program has no listener of the one before.
Shell_Events& shell_events() { return core_layer().Events; }

} // namespace shell
