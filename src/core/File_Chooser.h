#pragma once
// Save and open dialogs go through one injectable chooser, so tests answer them without a modal
// dialog. The program's entry installs a (non-native) file dialog; without it nothing is chosen.
#include <functional>
#include <string>

namespace shell {

struct File_Choice {
    bool Save = false;              // a save dialog, else an open dialog
    std::string Folder;             // where the dialog opens
    std::string File_Name;          // the name it offers
    std::string Filter;             // "oscilloscope files (*.osc)"
    std::string Default_Suffix;     // added to a typed name without one ("osc")
    bool Confirm_Overwrite = true;  // a save dialog asks before it names an existing file
    bool Existing_Only = true;      // an open dialog takes only a file that is there
};

// The chosen file with its folder; empty when the dialog was cancelled.
using File_Chooser = std::function<std::string(const File_Choice& choice)>;
File_Chooser& File_Chooser_Handler();
std::string Choose_File(const File_Choice& choice);

} // namespace shell
