#include "tools/Firmware_Services.h"

#include "core/Not_Built.h"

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

void Open_Loader() { shell::Log_Not_Built("Open_Loader"); }

} // namespace firmware
