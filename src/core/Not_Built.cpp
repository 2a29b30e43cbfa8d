#include "core/Not_Built.h"

#include <QtGlobal>

#include <mutex>
#include <set>
#include <string>

namespace shell {

void Log_Not_Built(std::string_view name)
{
    static std::mutex lock;
    static std::set<std::string, std::less<>> logged;
    std::lock_guard guard(lock);
    if (logged.contains(name))
        return;
    logged.emplace(name);
    qWarning("%.*s: not built yet", static_cast<int>(name.size()), name.data());
}

} // namespace shell
