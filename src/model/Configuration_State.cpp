#include "model/Configuration_State.h"

namespace configuration {

namespace {
State& instance()
{
    static State s;
    return s;
}
} // namespace

State& state() { return instance(); }

void reset_state() { instance() = State{}; }

} // namespace configuration
