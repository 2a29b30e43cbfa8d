#include "core/Shell_Events.h"

namespace shell {

Shell_Events& shell_events()
{
    static Shell_Events events;
    return events;
}

} // namespace shell
