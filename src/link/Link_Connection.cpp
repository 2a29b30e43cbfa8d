#include "link/Link_Connection.h"

#include "link/Identification.h"
#include "link/Link.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/List_Status.h"
#include "core/Message_Kind.h"
#include "core/Show_Message.h"

#include <span>

namespace comm {

namespace {

std::span<const uint8_t> Reply()
{
    const State& s = state();
    return {s.Receive_Buf, s.Rx_Expected_Length};
}

} // namespace

void Install_Link_Protocols(Link& link)
{
    // The connect program of the newer generation sends the identify request either generation
    // answers; its replies reach the sequencer of their header.
    Install_List_Protocol(link);
    link.Protocols_Installed = true;
}

void Remove_Link_Protocols()
{
    // The report's state goes with the link; the page's timer stays handed.
    Short_Pulse_Class& p = Short_Pulse();
    p.Stop_Timer();
    p.Max_Short_Pulse = 0;
    p.Short_Pulse_Text.clear();
    Remove_List_Protocol();
}

void Active_Link_Established()
{
    if (Link* link = Link::Active())
        link->Link_Established();
}

void Active_Start_Connect_Program()
{
    if (Link* link = Link::Active())
        link->Start_Connect_Program();
}

void Decode_Reply_Identification() { Decode_Identification(Reply()); }

void Parse_Reply_Identification() { Parse_Identification(Reply()); }

void Show_Red_Key_Message(const std::string& key)
{
    shell::Show_Message(shell::Kind_Text_Key, key, 255);
}

void Check_Short_Pulse_On_Link(int32_t petrol_time)
{
    const Link* link = Link::Active();
    if (link && link->Protocols_Installed)
        Short_Pulse().Check_Short_Pulse(petrol_time);
}

} // namespace comm
