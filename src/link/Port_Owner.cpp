#include "link/Port_Owner.h"

#include "link/Link_Layer_State.h"

namespace comm {

// A window may let the port go after the link's state is gone.
void Set_Port_Owner(Port_Owner* owner)
{
    if (Link_Layer_State* l = link_layer_if_made())
        l->Owner = owner;
}
Port_Owner* Current_Port_Owner()
{
    const Link_Layer_State* l = link_layer_if_made();
    return l ? l->Owner : nullptr;
}

} // namespace comm
