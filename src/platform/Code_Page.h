#pragma once
// 8-bit texts of files and the controller, decoded for display by the language's character set.
#include <QString>
#include <string>

namespace platform {

// Character-set numbers of language files (0 and 1 mean Western) to iconv code-page names.
const char* Code_Page_Name(int charset);

// Bytes in the given character set to Unicode. Bytes the code page does not define show as U+FFFD.
QString To_Unicode(const std::string& bytes, int charset = 0);

// Unicode back to the character set; characters it cannot hold become "?".
std::string From_Unicode(const QString& text, int charset = 0);

// The first character of the text that the character set cannot carry, that is whose bytes do
// not decode back to it; 0 when every character comes back as typed.
char32_t First_Unencodable(const QString& text, int charset = 0);

} // namespace platform
