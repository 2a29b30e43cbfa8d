#pragma once
// The Block_Protocol on the link: accepted 0x35 replies go to Reply_Sequencer, and the requests it
// builds are put into Request_Buf and queued on the link. Identification, live data and the
// connect program run the program's own steps unless their owner has set a hook already.
namespace comm {

class Link;

void Install_Block_Protocol(Link& link);
void Remove_Block_Protocol();

} // namespace comm
