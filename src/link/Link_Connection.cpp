#include "link/Link_Connection.h"

#include "link/Identification.h"
#include "link/Link.h"
#include "link/Link_Hooks.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/List_Status.h"
#include "core/Message_Kind.h"

#include <QTimer>

#include <span>

namespace comm {

namespace {

std::span<const uint8_t> Reply()
{
    const State& s = state();
    return {s.Receive_Buf, s.Rx_Expected_Length};
}

QTimer* Short_Pulse_Timer()
{
    Link* link = Link::Active();
    return link ? link->findChild<QTimer*>("Timer_Short_Pulse") : nullptr;
}

} // namespace

void Install_Link_Protocols(Link& link)
{
    // The connect program of the newer generation sends the identify request either generation
    // answers; its replies reach the sequencer of their header.
    Install_List_Protocol(link);
    // Every live frame's petrol times go through the short-pulse check; the warning leaves the
    // status list after 10 s without a short pulse. The timer lives with the link until the
    // General page has its own.
    if (!link.findChild<QTimer*>("Timer_Short_Pulse")) {
        auto* timer = new QTimer(&link);
        timer->setObjectName("Timer_Short_Pulse");
        timer->setInterval(10000);
        QObject::connect(timer, &QTimer::timeout, &link, [&link] { Timer_Short_PulseTimer(link); });
    }
    link.Protocols_Installed = true;
}

void Timer_Short_PulseTimer(Link& link)
{
    if (auto* timer = link.findChild<QTimer*>("Timer_Short_Pulse"))
        timer->stop();
    if (Short_Pulse().Remove_Status_Message)
        Short_Pulse().Remove_Status_Message(Short_Pulse().Short_Pulse_Text);
}

void Remove_Link_Protocols()
{
    // The report's state goes with the link; its bindings stay.
    Short_Pulse().Max_Short_Pulse = 0;
    Short_Pulse().Short_Pulse_Text.clear();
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
    if (hooks().Show_Message)
        hooks().Show_Message(shell::Kind_Text_Key, key, 255);
}

bool Short_Pulse_Timer_Running()
{
    QTimer* timer = Short_Pulse_Timer();
    return timer && timer->isActive();
}

void Start_Short_Pulse_Timer()
{
    if (QTimer* timer = Short_Pulse_Timer())
        timer->start();
}

void Stop_Short_Pulse_Timer()
{
    if (QTimer* timer = Short_Pulse_Timer())
        timer->stop();
}

void Check_Short_Pulse_On_Link(int32_t petrol_time)
{
    if (Short_Pulse_Timer())
        Short_Pulse().Check_Short_Pulse(petrol_time);
}

} // namespace comm
