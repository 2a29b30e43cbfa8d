#pragma once
// The loader's exchange as the port's owner without its window: boot-loader replies and time-outs
// go to the exchange, and a port that opens goes into its polls.
#include "tools/firmware/Loader_Protocol.h"
#include "link/Port_Owner.h"

namespace test_support {

struct Loader_Exchange_Owner final : comm::Port_Owner {
    void Reply() override { firmware::loader().Loader_Reply(); }
    void Time_Out() override { firmware::loader().Loader_Time_Out(); }
    void Port_Reopened() override { firmware::loader().Send_Loader_Poll(); }
    void Quality_Ran_Out() override {}
    void Watchdog() override {}
};

} // namespace test_support
