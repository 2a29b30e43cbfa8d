#pragma once
// The program's link: both protocols on one port. Install_Link_Protocols makes what belongs to one
// link (the List_Protocol's interpreter); the hooks that join the protocols,
// identification and the rest of the program to the link are bound once by the program
// (src/program/wiring/) to the functions below, which act on the active link
// (Link::Active()) and do nothing without one.
#include <cstdint>
#include <string>

namespace comm {

class Link;

void Install_Link_Protocols(Link& link);
void Remove_Link_Protocols();

// An identified controller brings the link up; the connect program of the protocol in use.
void Active_Link_Established();
void Active_Start_Connect_Program();
// The identify reply in Receive_Buf: the older generation's "!" and the newer one's "0".
void Decode_Reply_Identification();
void Parse_Reply_Identification();
// A red message of a text key.
void Show_Red_Key_Message(const std::string& key);

// The live pass's petrol times, while a link carries them.
void Check_Short_Pulse_On_Link(int32_t petrol_time);

} // namespace comm
