#pragma once
// Binds both protocols and identification to the link: accepted replies go to their sequencer,
// the sequencers queue their frames through the link and restart its watchdog, and an identified
// controller brings the link up. The main window's link is bound at its first use; tests bind
// their own link.
namespace comm {

class Link;

void Install_Link_Protocols(Link& link);
void Remove_Link_Protocols();

} // namespace comm
