#pragma once
// The program's own pictures for its data folders: one per Configuration option group in
// "Config_PNG" and one per injector type in "Injectors", drawn in the program's blues. The start
// command writes them into the start folder; pictures a workshop put there itself are kept.
#include <QImage>

#include <string>
#include <vector>

namespace configuration {

// The option group's picture (groups 1..18), as it is written; null for another number.
QImage Option_Group_Picture(int group);
// The injector type's picture, captioned with its name.
QImage Injector_Type_Picture(const std::string& type_name);

// Writes every picture missing from start_folder's "Config_PNG" and "Injectors" (folders made as
// needed); returns the files written, or the failures prefixed "not written: ".
std::vector<std::string> Write_Program_Pictures(const std::string& start_folder);

} // namespace configuration
