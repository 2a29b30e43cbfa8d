#include "model/Calibration_Run_State.h"
#include "core/Program_Global.h"

namespace calibration {

State& state() { return shell::Program_Global<State>(); }
void reset_state() { shell::Program_Global<State>() = State{}; }

} // namespace calibration
