#pragma once
// Operations that a later feature fills in are stubs until then; each says so once, so a run shows
// what it skipped without a warning per call.
#include <string_view>

namespace shell {

// Warns "<name>: not built yet" the first time it is called with that name.
void Log_Not_Built(std::string_view name);

} // namespace shell
