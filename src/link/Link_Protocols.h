#pragma once
// What the link hands its accepted replies and its connect program to. The program installs both
// generations' protocols at start-up (src/program/wiring/); a link test installs its own seam,
// or none: then a 0x17 or 0x35 reply goes nowhere and the connect program is an identify request.
namespace comm {

class Link_Protocols {
public:
    virtual ~Link_Protocols() = default;
    // Accepted replies by header: 0x17, 0x35 (0xF1 goes to the port owner). Each reads Receive_Buf.
    virtual void Run_Comm_Program() = 0;
    virtual void Reply_Sequencer() = 0;
    virtual void Link_Quality_Reset() = 0;
    // The connect program of the protocol in use.
    virtual void Start_Connect_Program() = 0;
};

// Both generations: each reply to its sequencer; the newer one's connect program and link quality
// serve both.
Link_Protocols& Program_Link_Protocols();

// The protocols every link hands its replies to (nullptr: none); kept in the link layer's state.
void Use_Link_Protocols(Link_Protocols* protocols);
Link_Protocols* Installed_Link_Protocols();

// The link on its own: no protocols, no per-reply work, no owner of the port.
void reset_link_bindings();

} // namespace comm
