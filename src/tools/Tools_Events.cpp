#include "tools/Tools_Events.h"

namespace tools {

Tools_Events& tools_events()
{
    static Tools_Events events;
    return events;
}

} // namespace tools
