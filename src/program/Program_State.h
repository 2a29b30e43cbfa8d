#pragma once
// A fresh program for tests: every subsystem's state as at start, and the hooks bound again.

namespace program {

// Renews the program object (every layer's state made afresh in start-up order), clears what
// still lives outside it (status list, error log, indicator windows, skin), forgets every hook,
// then binds them all (Wire_Program). Windows are not touched: a test makes the ones it needs
// afterwards (a window made before keeps its connections to the old events, which no longer fire).
void Reset_Program_State();

} // namespace program
