#include "link/Block_Link.h"

#include <QTimer>

#include <span>
#include <string>

#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"

#include "link/Block_Sequencer.h"
#include "link/Identification.h"
#include "link/Link.h"
#include "link/Link_Hooks.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "platform/File_System.h"
#include "core/Translate.h"

namespace comm {

namespace {

template <typename F, typename G>
void Fill(F& hook, G fn)
{
    if (!hook) hook = fn;
}

} // namespace

void Install_Block_Protocol(Link& link)
{
    Link* l = &link;
    Block_Hooks& b = block_state().Hooks;
    b.Queue = [l](const Block_Request& r) {
        State& s = state();
        Put_Block_Request(s.Request_Buf, Block_Header, r);
        s.Request_Length = 5;
        // Reply lengths come from the identification, which bounds them to a byte.
        s.Rx_Expected_Length = uint8_t(r.Reply_Length);
        l->Queue_Tx_Frame();
    };
    b.Timers_Off = [l] {
        l->Timer_Sending.stop();
        l->Timer_Connect.stop();
    };
    // Off and on again: the watchdog counts 5 s from this reply.
    b.Connect_On = [l] { l->Timer_Connect.start(); };
    b.Timer_Sending_On = [l] {
        if (!l->Timer_Sending.isActive()) l->Timer_Sending.start();
    };
    Fill(b.Decode_Identification, [] {
        const State& s = state();
        Decode_Identification(std::span<const uint8_t>(s.Receive_Buf, s.Rx_Expected_Length));
    });
    Fill(b.Decode_Live_Data, [] { Run_Live_Data_Pass(); });
    Fill(b.Start_Connect_Program, [l] { l->Start_Connect_Program(); });
    Fill(b.Post, [l](std::function<void()> job) { QTimer::singleShot(0, l, std::move(job)); });
    // Car files come from Windows installations: the name is matched without regard to case.
    Fill(b.File_Exists, [](const std::string& path) {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return platform::File_Exists(path);
        return platform::File_Exists(platform::Find_File_No_Case(path.substr(0, slash), path.substr(slash + 1)));
    });
    Fill(b.Ask_CFG_OverWrite, [] { configuration::Ask_CFG_OverWrite(); });
    hooks().Reply_Sequencer = [] {
        const State& s = state();
        Reply_Sequencer(s.Receive_Buf, s.Rx_Expected_Length);
    };
}

void Remove_Block_Protocol()
{
    hooks().Reply_Sequencer = nullptr;
    Block_Hooks& b = block_state().Hooks;
    b.Queue = nullptr;
    b.Timers_Off = nullptr;
    b.Connect_On = nullptr;
    b.Timer_Sending_On = nullptr;
}

} // namespace comm
