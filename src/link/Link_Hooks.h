#pragma once
// Where the rest of the program plugs into the link: the reply handlers by header, the
// per-reply page work and recovery steps; window updates are signals of comm::Link_Events. The
// program binds them all at start-up (src/program/Wiring.cpp); an empty one is skipped, which is
// how the link runs on its own in tests.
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

    // Per-reply page work, run in this order after every reply read; each checks its own
    // condition (trend sensor on, recording running, flag set, panel visible).
    std::function<void()> Lambda_Trends;
    std::function<void()> OSC_Sample;
    std::function<void()> ACB_Tick;
    std::function<void()> RPM_Sweep_Tick;
    std::function<void()> RPM_Scaler_Tick;
    std::function<void()> Inject_Detect_Tick;
    std::function<void()> Depend_Operating_Point;
    std::function<void()> Jets_Bar;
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
    visit("Lambda_Trends", bool(h.Lambda_Trends));
    visit("OSC_Sample", bool(h.OSC_Sample));
    visit("ACB_Tick", bool(h.ACB_Tick));
    visit("RPM_Sweep_Tick", bool(h.RPM_Sweep_Tick));
    visit("RPM_Scaler_Tick", bool(h.RPM_Scaler_Tick));
    visit("Inject_Detect_Tick", bool(h.Inject_Detect_Tick));
    visit("Depend_Operating_Point", bool(h.Depend_Operating_Point));
    visit("Jets_Bar", bool(h.Jets_Bar));
}
// A hook added to the struct and not to the visitor fails here.
static_assert(sizeof(Link_Hooks) == 12 * sizeof(std::function<void()>), "for_each_hook names every Link_Hooks field");

} // namespace comm
