#pragma once
// Opening a document or picture with the program the desktop associates with it. The result is not
// examined: a file that cannot be opened is the desktop's concern, and the program shows nothing.
#include <functional>
#include <string>

namespace platform {

using Shell_Opener = std::function<void(const std::string& path)>;

// The opener in force. By default it hands the file to QDesktopServices::openUrl; tests put their
// own in to record what would be opened.
Shell_Opener& Shell_Open_Handler();

// Opens path through the opener in force (nothing happens when it is empty).
void Shell_Open(const std::string& path);

} // namespace platform
