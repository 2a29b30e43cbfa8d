#pragma once
// SIGTERM and SIGINT (a desktop logout or shutdown, Ctrl+C in a terminal) end the program as the
// main window's close does: settings saved, port closed.
namespace shell {

// Call once the application exists. The signal handler only writes a byte to a pipe; the event
// loop reads it and closes the main window through its normal path.
void Install_Stop_Signals();

} // namespace shell
