#include "tools/Firmware_Services.h"

namespace firmware {

namespace {
State& Storage()
{
    static State s;
    return s;
}
} // namespace

State& state() { return Storage(); }
void reset_state() { Storage() = State{}; }

void Open_Loader() {}

} // namespace firmware
