#pragma once
// A fresh program for tests: every subsystem's state as at start, and the hooks bound again.

namespace program {

// Resets the shell (state, settings, translation, message request, status list), the
// configuration, the link (state, both protocols, live data, temperature table, error log),
// calibration and firmware, forgets every hook, then binds them all (Wire_Program). Windows are
// not touched: a test makes the ones it needs afterwards.
void Reset_Program_State();

} // namespace program
