#include "link/Link_Events.h"

namespace comm {

Link_Events& link_events()
{
    static Link_Events events;
    return events;
}

} // namespace comm
