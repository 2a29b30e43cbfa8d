#include "link/Link.h"
#include "platform/Win_Color.h"

#include "link/Comm_Request.h"
#include "link/Identification.h"
#include "link/Link_Connection.h"
#include "link/Link_Events.h"
#include "link/Link_Protocols.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Reply_Participants.h"
#include "link/List_Link.h"
#include "link/Port_Owner.h"
#include "core/Settings_Class.h"
#include "core/Show_Message.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace comm {

namespace {

Link* Active_Link = nullptr;

template <typename F>
void Guarded(F&& f)
{
    // A handler's failure must not leave a Qt slot.
    try {
        f();
    } catch (...) {
        qWarning("link handler failed");
    }
}

// The installed protocols' call; a link without protocols skips it.
void Call(void (Link_Protocols::*call)())
{
    if (Link_Protocols* p = Installed_Link_Protocols())
        (p->*call)();
}

using platform::cl::Red;

// An accepted reply goes to the handler of its protocol.
void Dispatch_Reply(uint8_t header)
{
    if (header == List_Protocol)
        Call(&Link_Protocols::Run_Comm_Program);
    else if (header == Block_Protocol)
        Call(&Link_Protocols::Reply_Sequencer);
    else if (header == Loader_Protocol) {
        if (Port_Owner* owner = Current_Port_Owner())
            owner->Reply();
    }
}

bool Service_Texts_On()
{
    const shell::Settings_Class& s = shell::Settings();
    return s.Service_View || s.TxRx_Error_Logging;
}

} // namespace

std::string Hex_Dump(const uint8_t* bytes, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(static_cast<size_t>(std::max(count, 0)) * 3);
    for (int i = 0; i < count; ++i) {
        out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

std::string Watchdog_Message_Key(uint8_t header, uint8_t command)
{
    if (header == List_Protocol) {
        if (command == '"')
            return "Error_CFG_Transmitt";
        if (command == '$' || command == '%' || command == '+' || command == ',')
            return "Error_CFG_Receiv";
        if (command >= '1' && command <= '4')
            return "Error_Data_Transmitt";
    } else if (header == Block_Protocol) {
        if (command == '"' || (command >= 'A' && command <= '_'))
            return "Error_CFG_Transmitt";
        if (command == '$' || command == '+' || command == ',')
            return "Error_CFG_Receiv";
        if (command == '%')
            return "Error_CLB_Receiv";
        if (command >= 'a' && command <= 0x7F)
            return "Error_CLB_Transmitt";
    }
    return {};
}

Link::Link(QObject* parent) : QObject(parent)
{
    Active_Link = this;
    // The reply delay and time-out are protocol times: no early or late coarse firing.
    Timer_Sending.setTimerType(Qt::PreciseTimer);
    Timer_Sending.setInterval(100);
    Timer_Connect.setInterval(Connect_Watchdog_Ms);
    Timer_Check_Tx.setInterval(Check_Tx_Ms);
    connect(&Timer_Sending, &QTimer::timeout, this, [this] { Guarded([this] { Timer_SendingTimer(); }); });
    connect(&Timer_Connect, &QTimer::timeout, this, [this] { Guarded([this] { Timer_ConnectTimer(); }); });
    connect(&Timer_Check_Tx, &QTimer::timeout, this, [this] { Guarded([this] { Timer_Check_TxTimer(); }); });
    ComPort.Set_Port_Name(shell::Settings().Port_Name);
    ComPort.Set_Listener(this);
}

void Link::Port_After_Open() { ComPortAfterOpen(); }
void Link::Port_After_Close() { ComPortAfterClose(); }
void Link::Port_Rx_Begin() { Guarded([this] { ComPortRxBegin(); }); }
void Link::Port_Rx_Char(int count) { Guarded([this, count] { ComPortRxChar(count); }); }

int Link::Port_Rx_Wanted()
{
    const State& s = state();
    return s.Port_Open_Flag ? int(s.Rx_Expected_Length) : 0;
}

Link::~Link()
{
    Timer_Sending.stop();
    Timer_Connect.stop();
    Timer_Check_Tx.stop();
    ComPort.Set_Listener(nullptr);
    ComPort.Close_Port();
    if (Protocols_Installed)
        Remove_Link_Protocols();
    if (Active_Link == this)
        Active_Link = nullptr;
}

Link* Link::Active() { return Active_Link; }

void Link::Timer_On(QTimer& timer)
{
    if (!timer.isActive())
        timer.start();
}

void Link::Set_Interval(QTimer& timer, int ms)
{
    // As a changed interval restarts a running timer, an unchanged one leaves it running on.
    if (timer.interval() != ms)
        timer.setInterval(ms);
}

void Link::Log(int kind, int computed_sum, int received_sum, int expected, int received)
{
    if (shell::Settings().TxRx_Error_Logging)
        Log_TxRx_Error(kind, computed_sum, received_sum, expected, received);
}

void Link::Message(const std::string& key)
{
    shell::Show_Message(shell::Kind_Text_Key, key, Red);
}

void Link::Queue_Tx_Frame()
{
    State& s = state();
    s.Comm_Step_End = 1;
    Timer_Sending.stop();
    // Every queued frame gets its sum, also one queued while a request code waits.
    const int length = s.Request_Length;
    if (length >= 2)
        s.Request_Buf[length - 1] = Frame_Sum(s.Request_Buf, length - 1);
    Set_Interval(Timer_Sending, Reply_Delay_Now());
    Timer_Sending.start();
    s.Force_Send_Flag = 1;
}

int Link::Reply_Delay_Now() const
{
    using namespace std::chrono;
    const int delay = std::max(1, int(shell::Settings().Reply_Delay));
    if (!In_Reply_ || Reply_End_ == steady_clock::time_point{})
        return delay;
    // The delay is the line's rest after the reply: the hand-over from the port's thread and the
    // reply's handling (the live pass) have taken part of it already. Whole milliseconds spent are
    // taken off, so the line still rests at least the delay.
    const auto spent = duration_cast<milliseconds>(steady_clock::now() - Reply_End_).count();
    return std::max(1, delay - int(std::clamp<long long>(spent, 0, delay)));
}

void Link::Queue_Read_Command(uint8_t command)
{
    State& s = state();
    s.Request_Buf[0] = s.Sending_Buf[0];
    s.Request_Buf[1] = command;
    s.Request_Buf[2] = command;
    s.Request_Buf[3] = command;
    Queue_Tx_Frame();
}

void Link::Send_Identify()
{
    State& s = state();
    if (s.Port_Search_Flag) {
        if (s.Identify_Tries < 2)
            ++s.Identify_Tries;
        else
            Q_EMIT link_events().Try_Next_Port();
    }
    uint8_t& header = s.Request_Buf[0];
    header = header == List_Protocol ? Block_Protocol : (header == Block_Protocol ? List_Protocol : Block_Protocol);
    s.Request_Buf[1] = '!';
    s.Request_Buf[2] = '!';
    s.Request_Buf[3] = '!';
    s.Request_Length = 5;
    s.Rx_Expected_Length = header == Block_Protocol ? 43 : 4;
    Queue_Tx_Frame();
}

void Link::Send_Request()
{
    State& s = state();
    s.Force_Send_Flag = 0;
    std::memcpy(s.Sending_Buf, s.Request_Buf, s.Request_Length);
    if (!s.Port_Open_Flag) {
        if (Port_In_Registry())
            Reopen_Stored_Port();
        return;
    }
    Q_EMIT link_events().Frame_Sent();
    if (Service_Texts_On()) {
        s.Edit_Tx_byte = std::to_string(s.Request_Length);
        s.Edit_Tx_buf = Hex_Dump(s.Sending_Buf, s.Request_Length);
        Q_EMIT link_events().Service_View_Changed(0);
    }
    if (ComPort.Connected()) {
        ComPort.Write_Port(s.Sending_Buf, s.Request_Length);
        if (s.Port_Fault_Flag) {
            Port_Lost_Restart();
        } else {
            ++Frames_Sent;
            Set_Interval(Timer_Sending, Reply_Time_Out_Ms);
            Timer_On(Timer_Sending);
        }
    }
}

void Link::Timer_SendingTimer()
{
    State& s = state();
    // A reply whose first byte came in before this tick has stopped the clock: it is read whole.
    if (ComPort.Deliver_Waiting_Events() && s.Port_Open_Flag)
        return;
    if (s.Port_Fault_Flag && !Timer_Connect.isActive()) {
        if (Port_In_Registry())
            Reopen_Stored_Port();
        return;
    }
    if (s.Request_Buf[1] == '!') {
        Send_Identify();
        Send_Request();
        return;
    }
    Timer_Sending.stop();
    if (s.Request_Buf[0] == Block_Protocol || s.Force_Send_Flag) {
        Send_Request();
        return;
    }
    // A reply time-out.
    Log(Log_Reply_Time_Out, 0, 0, 0, 0);
    switch (s.Sending_Buf[0]) {
    case List_Protocol: {
        const uint8_t command = s.Sending_Buf[1];
        if (Active_List_Protocol() && ((command >= '1' && command <= '4') || command == Depend_Chunk_Read)) {
            List_Timeout_Reentry(command);
        } else if (command == '1') {
            s.Program_Counter -= 1;
            Call(&Link_Protocols::Run_Comm_Program);
        } else if (command >= '2' && command <= '4') {
            // The announce frame goes again with the frame it announces.
            s.Program_Counter -= 2;
            Call(&Link_Protocols::Run_Comm_Program);
        } else {
            Send_Request();
        }
        break;
    }
    case Loader_Protocol:
        if (Port_Owner* owner = Current_Port_Owner(); owner && s.Sending_Buf[1] != 0x81)
            owner->Time_Out();
        else
            Send_Request();
        break;
    default:
        break;
    }
    Log(Log_After_Time_Out, 0, 0, 0, 0);
}

void Link::ComPortRxBegin()
{
    // The reply has begun: the time-out ends here, and the reply is read once it is whole or the
    // line has fallen silent for the read interval.
    if (state().Port_Open_Flag)
        Timer_Sending.stop();
}

void Link::ComPortRxChar(int)
{
    State& s = state();
    if (!s.Port_Open_Flag)
        return;
    Timer_Sending.stop();
    const int expected = s.Rx_Expected_Length;
    if (expected < 3) {
        // No request waits for a reply: whatever came is not one.
        ComPort.Clear_Port_Buffer(true, false);
        if (s.Port_Fault_Flag) {
            Port_Lost_Restart();
            return;
        }
        Timer_On(Timer_Sending);
        return;
    }
    uint8_t* rx = s.Receive_Buf;
    const int n = ComPort.Read_Port(rx, expected);
    // A frame queued while this reply is handled rests the line the delay from its last byte.
    struct Reply_Mark {
        bool& flag;
        bool old;
        explicit Reply_Mark(bool& f) : flag(f), old(f) { flag = true; }
        ~Reply_Mark() { flag = old; }
    } reply_mark(In_Reply_);
    Reply_End_ = ComPort.Last_Arrival();
    if (s.Port_Fault_Flag) {
        Port_Lost_Restart();
        return;
    }
    if (Service_Texts_On()) {
        s.Edit_Rx_byte = std::to_string(n);
        s.Edit_Rx_buf = Hex_Dump(rx, n);
    }
    const int last = n > 0 ? rx[n - 1] : 0;
    const Reply_Check check = Accept_Reply({rx, size_t(std::max(n, 0))}, {s.Sending_Buf, 2}, expected);
    const bool answered =
        check.Verdict == Reply_Verdict::Accepted || check.Verdict == Reply_Verdict::Foreign_Header;
    if (answered) {
        ++Accepted_Replies;
        Q_EMIT link_events().Reply_Accepted();
        if (shell::Settings().Service_View)
            Q_EMIT link_events().Service_View_Changed(1);
    }
    if (check.Verdict == Reply_Verdict::Accepted) {
        // A port that answers is not tried out: the connect program's further identify steps on it
        // must not move the port search on.
        if (s.Port_Search_Flag)
            s.Identify_Tries = 0;
        Call(&Link_Protocols::Link_Quality_Reset);
        Dispatch_Reply(rx[0]);
    } else {
        // A foreign header is dropped; a mismatch or a wrong length waits for the time-out rules.
        Log(int(check.Verdict), check.Sum, last, expected, n);
    }
    if (check.Verdict != Reply_Verdict::Wrong_Length) {
        if (!check.Sum_Matches && shell::Settings().Service_View) {
            s.Edit_Rx_Error_byte = std::to_string(n);
            s.Edit_Rx_Error_buf = Hex_Dump(rx, n);
        }
        // A reply of the right length is done with; a short one leaves the buffers as they are.
        ComPort.Clear_Port_Buffer(true, true);
        if (s.Port_Fault_Flag) {
            Port_Lost_Restart();
            return;
        }
    }
    if (Service_Texts_On())
        Q_EMIT link_events().Service_View_Changed(-1);
    if (s.Close_After_Reply_Flag)
        Q_EMIT link_events().Close_Main_Window();
    Timer_On(Timer_Sending);
    Refresh_After_Reply();
}

void Link::Refresh_After_Reply() { run_reply_participants(); }

void Link::Timer_Check_TxTimer()
{
    // While a reply comes in, its end switches the clock on again.
    if (!ComPort.Receiving())
        Timer_On(Timer_Sending);
    Timer_On(Timer_Connect);
}

void Link::Timer_ConnectTimer()
{
    State& s = state();
    if (shell::Settings().Service_View)
        Q_EMIT link_events().Service_View_Changed(2);
    Timer_Sending.stop();
    s.Request_Code = 0;
    Log(Log_After_Time_Out, 0, 0, 0, 0);
    if (s.Link_Up_Flag) {
        // The link is torn down and identification starts again; the new-car wizard stays open and
        // goes one step back below, instead of closing as at a lost port.
        s.Watchdog_Restart_Flag = 1;
        ComPortAfterOpen();
        s.Watchdog_Restart_Flag = 0;
    } else if (Port_Owner* owner = Current_Port_Owner()) {
        // A boot loader silent this long may come back holding part of an image: it is not given up.
        owner->Watchdog();
    } else {
        Start_Connect_Program();
        Send_Identify();
    }
    if (!s.Watchdog_Report_Latch) {
        s.Watchdog_Report_Latch = 1;
        // The interrupted transfer is named by the last frame sent.
        const std::string key = Watchdog_Message_Key(s.Sending_Buf[0], s.Sending_Buf[1]);
        if (!key.empty()) {
            Message(key);
            s.Watchdog_Report_Latch = 0;
        }
        Q_EMIT link_events().Watchdog_Report();
    }
    Log(Log_Watchdog_Done, 0, 0, 0, 0);
}

void Link::Link_Established()
{
    State& s = state();
    Timer_On(Timer_Check_Tx);
    Set_Link_Up(true);
    Timer_On(Timer_Connect);
    // A watchdog firing without a message while the link was down must not silence the reports
    // of this link's failed transfers.
    s.Watchdog_Report_Latch = 0;
    Q_EMIT link_events().Controller_Linked(true);
    List_Link_Quality_Stop();
    Q_EMIT link_events().Enable_Link_Controls(true);
    Q_EMIT link_events().Link_Established();
}

void Link::Link_Lost()
{
    State& s = state();
    Set_Link_Up(false);
    Timer_Connect.stop();
    Q_EMIT link_events().Controller_Linked(false);
    List_Link_Quality_Stop();
    Q_EMIT link_events().Enable_Link_Controls(false);
    s.Initial_Read_Flag = 0;
    s.Request_Code = 0;
    // Letters still waiting have no controller to go to.
    s.Pending_Param_Letters.Clear();
    // Without a controller the injector-count editor offers every count again.
    Q_EMIT link_events().Set_Cylinder_Limit(8);
    Q_EMIT link_events().Link_Lost();
}

void Link::ComPortAfterOpen()
{
    if (!ComPort.Connected()) {
        ComPortAfterClose();
        return;
    }
    Link_Lost();
    state().Port_Open_Flag = 1;
    Q_EMIT link_events().Port_Opened();
    Q_EMIT link_events().Clear_Status_Messages();
    Start_Connect_Program();
}

void Link::ComPortAfterClose()
{
    Port_Closed_State();
}

void Link::Port_Closed_State()
{
    Link_Lost();
    Q_EMIT link_events().Port_Closed();
    state().Port_Open_Flag = 0;
    Timer_Check_Tx.stop();
    Timer_Connect.stop();
    Timer_On(Timer_Sending);
}

void Link::Port_Lost_Restart()
{
    // The port went in the middle of a transfer (the adapter pulled): the fitter learns which
    // transfer was left unfinished, as when the line falls silent and the watchdog fires.
    const State& s = state();
    if (s.Link_Up_Flag) {
        const std::string key = Watchdog_Message_Key(s.Sending_Buf[0], s.Sending_Buf[1]);
        if (!key.empty())
            Message(key);
    }
    Port_Closed_State();
    if (!state().Port_Search_Flag)
        Start_Connect_Program();
    List_Link_Quality_Stop();
    Q_EMIT link_events().Port_Search_Continue();
}

void Link::Start_Connect_Program()
{
    // While the loader owns the port, a port opened again goes back to the boot loader's polls.
    if (Port_Owner* owner = Current_Port_Owner()) {
        owner->Port_Reopened();
        return;
    }
    if (Link_Protocols* p = Installed_Link_Protocols()) {
        p->Start_Connect_Program();
        return;
    }
    Send_Identify();
}

void Link::Reopen_Stored_Port()
{
    ComPort.Set_Port_Name(shell::Settings().Port_Name);
    ComPort.Close_Port();
    state().Port_Fault_Flag = 0;
    ComPort.Open_Port();
}

} // namespace comm
