/*
 * Keeps the loader's state in one program-wide object; asking for the loader only writes a log
 * entry.
 */
#include "tools/Firmware_Services.h"
#include "core/Program_Global.h"

#include "core/Not_Built.h"

namespace firmware {

State& state() { return shell::Program_Global<State>(); }
void reset_state() { shell::Program_Global<State>() = State{}; }

void Open_Loader() { shell::Log_Not_Built("Open_Loader"); }

} // namespace firmware
