#include "windows/shell/Shell_Window_Events.h"
#include "windows/Windows_Layer_State.h"

namespace shell {

// Made and dropped with the layer's state: a renewed program has no listener of the one before.
Shell_Window_Events& shell_window_events() { return windows::windows_layer().Shell_Window_Events; }

} // namespace shell
