/*
 * Answers a text key with its 8-bit text, or an empty string for an unknown key, and turns such
 * bytes into a QString through platform::To_Unicode for display.
 */
#include "shell/Translate.h"

#include "platform/Code_Page.h"

namespace shell {

std::string Translate(const std::string& key) { return key == "Panel_ConnectStatus_Not_Connect" ? "Not connected" : std::string(); }
std::string Translate_Once(const std::string& key) { return Translate(key); }
bool Load_Language_File() { return false; }
void Release_Language_File() {}
QString Ui_Text(const std::string& key) { return Decode_Text(Translate(key)); }
QString Decode_Text(const std::string& bytes) { return platform::To_Unicode(bytes, 0); }

} // namespace shell
