#include "link/Port_Owner.h"

namespace comm {

namespace {
Port_Owner* Owner = nullptr;
}

void Set_Port_Owner(Port_Owner* owner) { Owner = owner; }
Port_Owner* Current_Port_Owner() { return Owner; }

} // namespace comm
