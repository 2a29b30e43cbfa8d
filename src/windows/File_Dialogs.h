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

} // namespace shell
