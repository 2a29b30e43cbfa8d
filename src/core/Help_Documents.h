#pragma once
// Help documents and installation diagrams. One PDF per page of the main window (and per sub-page
// of the AutoCalibration page) in the Help folder, named by the page and the language; one JPEG per
// controller program in the Language folder. Both are opened through the desktop.
#include <string>

namespace shell {

// The first three characters of a language's name ("Eng" for "English"). Language names are file
// names here, so a UTF-8 name gives three whole characters; any other bytes give the first three.
std::string Language_Letters(const std::string& language);

// "F" + (page + 1) + "_" + the language's letters + ".pdf"; with a sub-page (0 or more)
// "-" + (sub_page + 1) follows the page's number: page 4, sub-page 1 in English gives "F5-2_Eng.pdf".
std::string Help_Document_Name(int page, int sub_page, const std::string& language);

// The document of the page (and sub-page, -1 for none) in Help_Folder in the current language,
// found without regard to case; the plain name in that folder when no file matches.
std::string Help_Document_Path(int page, int sub_page = -1);

// Opens that document through platform::Shell_Open, whether it exists or not: a missing document
// is the desktop's concern, and the program shows nothing.
void Open_Help_Document(int page, int sub_page = -1);

// True when a controller's program name can be part of a file name: not empty, and without a path
// separator or a control byte (the name comes from the controller or a car file).
bool Names_A_File(const std::string& program_name);

// The installation diagram of a controller program in folder, found without regard to case:
// "<program>_<language's letters>.jpg", else "<program>_Eng.jpg". Empty when neither exists, or
// when the program's name cannot name a file.
std::string Find_Diagram_Picture(const std::string& folder, const std::string& program_name,
                                 const std::string& language);

} // namespace shell
