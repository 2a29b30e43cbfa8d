#pragma once
// The Block_Protocol on the link: accepted 0x35 replies go to Reply_Sequencer, and the requests it
// builds are put into Request_Buf and queued on the link (the sequencer's transport,
// Link_Block_Transport, calls these); each acts on the active link and does nothing without one.
#include <functional>
#include <string>

namespace comm {

struct Block_Request;

// The accepted 0x35 reply in Receive_Buf to the sequencer.
void Block_Reply_Received();
// Puts the request into the request buffer and queues it on the active link.
void Queue_Block_Request(const Block_Request& r);
// Timer_Sending and Timer_Connect off; Timer_Connect on again (the watchdog counts 5 s from this
// reply).
void Block_Timers_Off();
void Block_Connect_On();
// Runs a job after the reply's step has ended, so that a question box does not open inside it.
void Post_After_Step(std::function<void()> job);
// Car files come from Windows installations: the name is matched without regard to case.
bool Car_File_Exists(const std::string& path);

} // namespace comm
