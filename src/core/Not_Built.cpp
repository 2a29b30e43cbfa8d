/*
 * Logs one warning per name.
 */
#include "core/Not_Built.h"
#include "core/Core_Layer_State.h"

#include <QtGlobal>

namespace shell {

void Log_Not_Built(std::string_view name)
{
    Not_Built_Log& log = core_layer().Not_Built;
    // Held over both check and insert, so two threads cannot both warn of one name.
    std::lock_guard guard(log.Lock);
    if (log.Logged.contains(name))
        return;
    log.Logged.emplace(name);
    qWarning("%.*s: not built yet", static_cast<int>(name.size()), name.data());
}

} // namespace shell
