#include "link/Link_Connection.h"

#include "link/Block_Link.h"
#include "link/Block_Sequencer.h"
#include "link/Identification.h"
#include "link/Link.h"
#include "link/Link_Hooks.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/List_Status.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"

#include <QTimer>
#include "tools/Firmware_Services.h"
#include "core/Show_Message.h"

#include <span>

namespace comm {

namespace {

template <typename H, typename F>
void Fill(H& hook, F fn)
{
    // What another part of the program plugged in already stays.
    if (!hook)
        hook = fn;
}

std::span<const uint8_t> Reply()
{
    const State& s = state();
    return {s.Receive_Buf, s.Rx_Expected_Length};
}

void Red_Key_Message(const std::string& key)
{
    if (hooks().Show_Message)
        hooks().Show_Message(shell::Kind_Text_Key, key, 255);
    else
        shell::Show_Message(shell::Kind_Text_Key, key, 255);
}

// Every live frame's petrol times go through the short-pulse check; the warning leaves the status
// list after 10 s without a short pulse. The timer lives with the link until the General page has
// its own.
void Bind_Short_Pulse_Report(Link& link)
{
    auto* timer = link.findChild<QTimer*>("Timer_Short_Pulse");
    if (!timer) {
        timer = new QTimer(&link);
        timer->setObjectName("Timer_Short_Pulse");
        timer->setInterval(10000);
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            timer->stop();
            shell::Remove_Status_Message(Short_Pulse().Short_Pulse_Text);
        });
    }
    Short_Pulse_Class& p = Short_Pulse();
    p.Petrol_Filter_ON = [] { return configuration::state().Configuration.Petrol_Filter_ON != 0; };
    p.Petrol_Filter = [] { return configuration::state().Configuration.Petrol_Filter; };
    p.Sound_ON = [] { return shell::Settings().Sound_ON != 0; };
    p.Timer_Running = [timer] { return timer->isActive(); };
    p.Timer_Start = [timer] { timer->start(); };
    p.Timer_Stop = [timer] { timer->stop(); };
    p.Add_Status_Message = [](int slot, const std::string& text) { shell::Add_Status_Message(slot, text); };
    p.Remove_Status_Message = [](const std::string& text) { shell::Remove_Status_Message(text); };
    p.Translate_Once = [](const std::string& key) { return shell::Translate_Once(key); };
    Fill(live_pass_settings().Hooks.Short_Pulse_Check, [](int32_t t) { Short_Pulse().Check_Short_Pulse(t); });
}

} // namespace

void Install_Link_Protocols(Link& link)
{
    Link* l = &link;
    Link_Hooks& h = hooks();
    // The older generation's sequencer, as it runs on any link; then what the whole program adds.
    Install_Block_Protocol(link);
    Block_Hooks& b = block_state().Hooks;
    b.Decode_Identification = [] { Decode_Identification(Reply()); };
    b.Link_Established = [l] { l->Link_Established(); };
    b.Start_Connect_Program = [l] { l->Start_Connect_Program(); };
    Fill(b.Show_Error_Key, [](const std::string& key) { Red_Key_Message(key); });

    // The connect program of the newer generation sends the identify request either generation
    // answers; its replies reach the sequencer of their header.
    Install_List_Protocol(link);
    Fill(h.Link_Quality_Stop, [] {
        if (List_Protocol_Class* lp = Active_List_Protocol())
            lp->Quality.Link_Quality_Stop();
    });
    Fill(h.Loader_Active, [] { return firmware::state().Loader_Active_Flag != 0; });
    List_Hooks& lh = list_state().Hooks;
    lh.Link_Established = [l] { l->Link_Established(); };
    lh.Identification_Decoded = [] { Parse_Identification(Reply()); };
    Bind_Short_Pulse_Report(link);
    link.Protocols_Installed = true;
}

void Remove_Link_Protocols()
{
    // The report's timer goes with the link.
    Short_Pulse() = Short_Pulse_Class{};
    live_pass_settings().Hooks.Short_Pulse_Check = nullptr;
    Remove_List_Protocol();
    Remove_Block_Protocol();
    Link_Hooks& h = hooks();
    h.Link_Quality_Stop = nullptr;
    h.Loader_Active = nullptr;
    Block_Hooks& b = block_state().Hooks;
    b.Decode_Identification = nullptr;
    b.Link_Established = nullptr;
    b.Start_Connect_Program = nullptr;
    List_Hooks& lh = list_state().Hooks;
    lh.Link_Established = nullptr;
    lh.Identification_Decoded = nullptr;
}

} // namespace comm
