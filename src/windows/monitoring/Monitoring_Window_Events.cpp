#include "windows/monitoring/Monitoring_Window_Events.h"

#include "windows/Windows_Layer_State.h"

namespace monitoring {

Monitoring_Window_Events& monitoring_window_events() { return windows::windows_layer().Monitoring_Events; }

} // namespace monitoring
