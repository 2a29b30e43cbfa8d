/*
 * Keeps the run state in the model layer; a reset restores its defaults.
 */
#include "model/Calibration_Run_State.h"
#include "model/Model_Layer_State.h"

namespace calibration {

State& state() { return configuration::model_layer().Calibration_Run; }
void reset_state() { state() = State{}; }

} // namespace calibration
