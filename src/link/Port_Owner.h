#pragma once
// Who holds the port in place of the link's own protocols: the firmware loader while it runs. It
// registers itself at its start and leaves at its end; while one is registered the link hands it
// the boot loader's replies and time-outs, and the watchdog and a reopened port restart nothing.

namespace comm {

class Port_Owner {
public:
    // An accepted reply with the boot loader's header (0xF1); it reads Receive_Buf.
    virtual void Reply() = 0;
    // A frame other than the poll (0x81) had no reply in time.
    virtual void Time_Out() = 0;
    // The port opened again: back to the boot loader's polls instead of the connect program.
    virtual void Port_Reopened() = 0;
    // The link quality ran out: the owner waits for its boot loader.
    virtual void Quality_Ran_Out() = 0;
    // The watchdog fired: the owner polls its boot loader on.
    virtual void Watchdog() = 0;

protected:
    ~Port_Owner() = default;
};

// Null: the link's protocols have the port.
void Set_Port_Owner(Port_Owner* owner);
Port_Owner* Current_Port_Owner();

} // namespace comm
