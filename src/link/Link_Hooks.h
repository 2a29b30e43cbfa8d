#pragma once
// Where the rest of the program plugs into the link: the reply handlers by header and the connect
// program; window updates are signals of comm::Link_Events. The program binds them all at
// start-up (src/program/Wiring.cpp); an empty one is skipped, which is how the link runs on its own
// in tests.
#include <cstdint>
#include <functional>
#include <string>

namespace comm {

struct Link_Hooks {
    // Accepted replies by header: 0x17, 0x35 (0xF1 goes to the port owner). Each reads Receive_Buf.
    std::function<void()> Run_Comm_Program;
    std::function<void()> Reply_Sequencer;
    std::function<void()> Link_Quality_Reset;

    // The connect program of the protocol in use; empty: an identify request.
    std::function<void()> Start_Connect_Program;
};

Link_Hooks& hooks();
void reset_hooks();

// Names every hook of the struct with whether it is bound.
template <typename Visit>
void for_each_hook(const Link_Hooks& h, Visit&& visit)
{
    visit("Run_Comm_Program", bool(h.Run_Comm_Program));
    visit("Reply_Sequencer", bool(h.Reply_Sequencer));
    visit("Link_Quality_Reset", bool(h.Link_Quality_Reset));
    visit("Start_Connect_Program", bool(h.Start_Connect_Program));
}
// A hook added to the struct and not to the visitor fails here.
static_assert(sizeof(Link_Hooks) == 4 * sizeof(std::function<void()>), "for_each_hook names every Link_Hooks field");

} // namespace comm
