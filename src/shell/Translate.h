#pragma once
// Texts by key in the current language, falling back to the built-in English texts.
#include <QString>
#include <string>

namespace shell {

// Text of a key with the language lists already loaded; an unknown key gives an empty text.
std::string Translate(const std::string& key);
// Loads the language file, looks the key up and releases the lists again.
std::string Translate_Once(const std::string& key);
bool Load_Language_File();
void Release_Language_File();

// The text of a key decoded for display in the current language's character set.
QString Ui_Text(const std::string& key);
// 8-bit text of the current language decoded for display.
QString Decode_Text(const std::string& bytes);

} // namespace shell
