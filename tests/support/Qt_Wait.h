#pragma once
// Waiting in tests while the Qt event loop runs, so queued receive events and timers fire.
#include <chrono>
#include <functional>

namespace test_support {

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool Wait_Until(const std::function<bool()>& condition, int timeout_ms);
// Runs the event loop for the given time.
void Pump_Events(int ms);

} // namespace test_support
