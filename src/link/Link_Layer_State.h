#pragma once
// The link layer's state in one object, made after the model's and dropped before it. One exists
// at a time.
#include "core/Layer_State_Mark.h"
#include "link/Link_Events.h"
#include "link/Link_State.h"
#include "link/Reply_Participants.h"
#include "link/TxRx_Error_Log.h"

#include <memory>
#include <vector>

namespace comm {

class Link_Protocols;
class Port_Owner;

class Link_Layer_State {
public:
    Link_Layer_State() = default;
    Link_Layer_State(const Link_Layer_State&) = delete;
    Link_Layer_State& operator=(const Link_Layer_State&) = delete;

private:
    static Link_Layer_State* Current;
    friend Link_Layer_State& link_layer();
    friend Link_Layer_State* link_layer_if_made();
    shell::Layer_State_Mark<Link_Layer_State> Mark{Current, this, "link"};

public:
    // First, so that it is made before and dropped after every member that tells it something.
    Link_Events Events;
    State Link;
    // The per-reply work, in its order.
    std::vector<Reply_Participant> Reply_Participants;
    // Where accepted replies go (link/Link_Protocols.h) and who owns the port (link/Port_Owner.h).
    Link_Protocols* Protocols = nullptr;
    Port_Owner* Owner = nullptr;
    // Made at its first use, so a program made before the application has no timers yet.
    std::unique_ptr<TxRx_Error_Log> Error_Log;
    std::unique_ptr<QTimer> Timer_Transmit_Now;
};

// The one in place; stops the program when there is none.
Link_Layer_State& link_layer();
// The one in place, or nullptr before start-up and after the end.
Link_Layer_State* link_layer_if_made();

} // namespace comm
