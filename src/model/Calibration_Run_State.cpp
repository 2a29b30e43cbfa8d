#include "model/Calibration_Run_State.h"

namespace calibration {

namespace {
State& Storage()
{
    static State s;
    return s;
}
} // namespace

State& state() { return Storage(); }
void reset_state() { Storage() = State{}; }

} // namespace calibration
