#pragma once
#include <string>
// The program's windows: the one set of them (program/Window_Set.h) made and released, and the
// message loop that runs them.

namespace shell {

// Makes the program's window set (a set made before is released first), and releases it.
void Create_All_Windows();
void Destroy_All_Windows();
// Class names of the 22 windows, in creation order.
const char* const* Window_Order();
int Window_Count();
// The window of that class name is not made at start but when first reached.
bool Built_On_First_Use(const char* name);

// The entry up to the message loop: the first argument kept, the first title, the windows, the
// error window when the argument asks for it, then the start-up after creation.
void Main_Block_Start(const std::string& first_argument);

// The message loop of the started program: shows the main window and runs until the main window
// closes, whatever other window is open; then the main window's shutdown and the windows' release.
// Returns the loop's exit code.
int Run_Message_Loop();
// The main window's close has asked the running message loop to end.
bool Program_Ending();

} // namespace shell
