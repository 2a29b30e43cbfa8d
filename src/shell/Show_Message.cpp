/*
 * Accepts a message request and returns without using its arguments.
 */
#include "shell/Show_Message.h"

namespace shell {

void Show_Message(int, const std::string&, uint32_t) {}

} // namespace shell
