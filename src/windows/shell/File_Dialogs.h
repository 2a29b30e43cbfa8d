#pragma once
// The program's own save/open dialog and three-way question box, installed as the core's
// injectable chooser and prompt by the program's entry.
#include "core/File_Chooser.h"
#include "core/Shell_State.h"

#include <memory>
#include <string>

class QFileDialog;
class QWidget;

namespace shell {

// A non-native dialog set up for the choice (the same look on every desktop, and tests can
// reach its widgets).
std::unique_ptr<QFileDialog> Make_File_Dialog(const File_Choice& choice, QWidget* parent = nullptr);
// Runs it; the chosen file with its folder, empty when cancelled.
std::string Run_File_Dialog(const File_Choice& choice);

Yes_No_Cancel Run_Yes_No_Cancel_Box(const std::string& caption, const std::string& question);

// The plain yes/no question and the warning with OK. Their texts are the language's 8-bit texts,
// decoded by its code page; each box is a dialog of the window the fitter works in, so it opens
// above it.
bool Run_Yes_No_Box(const std::string& caption, const std::string& question);
// Shown at once outside the event loop (at close); inside it, after the handler that asked has
// returned.
void Run_Warning_Box(const std::string& text);

} // namespace shell
