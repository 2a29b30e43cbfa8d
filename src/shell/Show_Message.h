#pragma once
// Requests for the message dialog; the dialog shows the last request at its next 100 ms tick.
#include <cstdint>
#include <string>

namespace shell {

void Show_Message(int message_kind, const std::string& text, uint32_t text_color = 0);

} // namespace shell
