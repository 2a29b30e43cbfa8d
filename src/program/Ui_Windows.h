#pragma once
#include <string>
// The program's windows, one instance each, reached through each window's own Instance() once
// created.

namespace shell {

// Creates the windows in their fixed order; the main window first, so its creation handler runs
// before any other window exists. Windows built on first use are left for their Instance().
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
