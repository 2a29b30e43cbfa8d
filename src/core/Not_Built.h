#pragma once
// Operations that a later feature fills in are stubs until then; each says so once, so a run shows
// what it skipped without a warning per call.
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace shell {

// The names already warned of, kept in the core's state: a renewed program warns again.
struct Not_Built_Log {
    std::mutex Lock;
    std::set<std::string, std::less<>> Logged;
};

// Warns "<name>: not built yet" the first time it is called with that name.
void Log_Not_Built(std::string_view name);

} // namespace shell
