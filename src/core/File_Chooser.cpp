/*
 * Routes file dialogs through one replaceable function.
 */
#include "core/File_Chooser.h"

namespace shell {

File_Chooser& File_Chooser_Handler()
{
    static File_Chooser chooser = [](const File_Choice&) { return std::string(); };
    return chooser;
}

std::string Choose_File(const File_Choice& choice)
{
    File_Chooser& chooser = File_Chooser_Handler();
    // Calling an empty std::function throws, so a cleared handler counts as a cancel.
    return chooser ? chooser(choice) : std::string();
}

} // namespace shell
