/*
 * Routes the link's protocol calls to the list and block handlers through one object without state
 * of its own; the layer state keeps the pointer to it, so installing or resetting needs that state
 * in place.
 */
#include "link/Link_Protocols.h"

#include "link/Block_Link.h"
#include "link/Link_Layer_State.h"
#include "link/List_Link.h"
#include "link/Port_Owner.h"
#include "link/Reply_Participants.h"

namespace comm {

namespace {

class Both_Protocols final : public Link_Protocols {
public:
    void Run_Comm_Program() override { List_Reply_Received(); }
    void Reply_Sequencer() override { Block_Reply_Received(); }
    void Link_Quality_Reset() override { List_Link_Quality_Reset(); }
    void Start_Connect_Program() override { List_Start_Connect_Program(); }
};

} // namespace

Link_Protocols& Program_Link_Protocols()
{
    static Both_Protocols protocols;
    return protocols;
}

void Use_Link_Protocols(Link_Protocols* protocols) { link_layer().Protocols = protocols; }

Link_Protocols* Installed_Link_Protocols()
{
    // Null when no state is made and also when nothing is installed, so callers must check.
    const Link_Layer_State* l = link_layer_if_made();
    return l ? l->Protocols : nullptr;
}

void reset_link_bindings()
{
    Use_Link_Protocols(nullptr);
    reset_reply_participants();
    Set_Port_Owner(nullptr);
}

} // namespace comm
