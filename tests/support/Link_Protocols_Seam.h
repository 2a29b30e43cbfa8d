#pragma once
// A seam for the protocols a link hands its replies to: each call runs what the test gives it,
// or nothing. Installed in place of the program's protocols while it lives; the ones it replaced
// come back when it goes.
#include "link/Link_Protocols.h"

#include <functional>

namespace test_support {

class Link_Protocols_Seam final : public comm::Link_Protocols {
public:
    Link_Protocols_Seam() : Replaced(comm::Installed_Link_Protocols()) { comm::Use_Link_Protocols(this); }
    ~Link_Protocols_Seam() override
    {
        if (comm::Installed_Link_Protocols() == this)
            comm::Use_Link_Protocols(Replaced);
    }
    Link_Protocols_Seam(const Link_Protocols_Seam&) = delete;
    Link_Protocols_Seam& operator=(const Link_Protocols_Seam&) = delete;

    std::function<void()> On_Run_Comm_Program;
    std::function<void()> On_Reply_Sequencer;
    std::function<void()> On_Link_Quality_Reset;
    std::function<void()> On_Start_Connect_Program;

    // The protocols it stands in front of (nullptr: none).
    comm::Link_Protocols* const Replaced;

    void Run_Comm_Program() override { Run(On_Run_Comm_Program); }
    void Reply_Sequencer() override { Run(On_Reply_Sequencer); }
    void Link_Quality_Reset() override { Run(On_Link_Quality_Reset); }
    void Start_Connect_Program() override { Run(On_Start_Connect_Program); }

private:
    static void Run(const std::function<void()>& f)
    {
        if (f)
            f();
    }
};

} // namespace test_support
