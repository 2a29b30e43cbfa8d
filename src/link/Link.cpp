#include "link/Link.h"

#include "link/Comm_Request.h"
#include "link/Link_Hooks.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "shell/Settings_Class.h"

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

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

bool Service_Texts_On()
{
    const shell::Settings_Class& s = shell::Settings();
    return s.Service_View || s.TxRx_Error_Logging;
}

} // namespace

uint8_t Frame_Sum(const uint8_t* bytes, int count)
{
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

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
    ComPort.OnAfterOpen = [this] { ComPortAfterOpen(); };
    ComPort.OnAfterClose = [this] { ComPortAfterClose(); };
    ComPort.OnRxChar = [this](int count) { Guarded([this, count] { ComPortRxChar(count); }); };
    ComPort.Rx_Wanted = [] {
        const State& s = state();
        return s.Port_Open_Flag ? int(s.Rx_Expected_Length) : 0;
    };
}

Link::~Link()
{
    Timer_Sending.stop();
    Timer_Connect.stop();
    Timer_Check_Tx.stop();
    ComPort.OnAfterOpen = nullptr;
    ComPort.OnAfterClose = nullptr;
    ComPort.OnRxChar = nullptr;
    ComPort.Close_Port();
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

void Link::Queue_Tx_Frame()
{
    State& s = state();
    s.Comm_Step_End = 1;
    Timer_Sending.stop();
    // Every queued frame gets its sum, also one queued while a request code waits.
    const int length = s.Request_Length;
    if (length >= 2)
        s.Request_Buf[length - 1] = Frame_Sum(s.Request_Buf, length - 1);
    Set_Interval(Timer_Sending, std::max(1, int(shell::Settings().Reply_Delay)));
    Timer_Sending.start();
    s.Force_Send_Flag = 1;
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
            Call(hooks().Try_Next_Port);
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
    if (hooks().Flash_Protokol_Status)
        hooks().Flash_Protokol_Status(30);
    if (Service_Texts_On()) {
        s.Edit_Tx_byte = std::to_string(s.Request_Length);
        s.Edit_Tx_buf = Hex_Dump(s.Sending_Buf, s.Request_Length);
        if (hooks().Service_View_Changed)
            hooks().Service_View_Changed(0);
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
    Log(10, 0, 0, 0, 0);
    switch (s.Sending_Buf[0]) {
    case List_Protocol: {
        const uint8_t command = s.Sending_Buf[1];
        if (command == '1') {
            s.Program_Counter -= 1;
            Call(hooks().Run_Comm_Program);
        } else if (command >= '2' && command <= '4') {
            // The announce frame goes again with the frame it announces.
            s.Program_Counter -= 2;
            Call(hooks().Run_Comm_Program);
        } else {
            Send_Request();
        }
        break;
    }
    case Loader_Protocol:
        if (s.Sending_Buf[1] == 0x81 || !hooks().Loader_Time_Out)
            Send_Request();
        else
            hooks().Loader_Time_Out();
        break;
    default:
        break;
    }
    Log(11, 0, 0, 0, 0);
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
    if (s.Port_Fault_Flag) {
        Port_Lost_Restart();
        return;
    }
    if (Service_Texts_On()) {
        s.Edit_Rx_byte = std::to_string(n);
        s.Edit_Rx_buf = Hex_Dump(rx, n);
    }
    const int last = n > 0 ? rx[n - 1] : 0;
    if (n == expected) {
        const uint8_t sum = Frame_Sum(rx, n - 1);
        const bool accepted = rx[0] == s.Sending_Buf[0] && rx[1] == s.Sending_Buf[1] && rx[n - 1] == sum;
        if (accepted) {
            ++Accepted_Replies;
            if (hooks().Flash_Protokol_Status)
                hooks().Flash_Protokol_Status(31);
            if (shell::Settings().Service_View && hooks().Service_View_Changed)
                hooks().Service_View_Changed(1);
            const uint8_t header = rx[0];
            if (header == Block_Protocol || header == List_Protocol || header == Loader_Protocol) {
                Call(hooks().Link_Quality_Reset);
                if (header == List_Protocol)
                    Call(hooks().Run_Comm_Program);
                else if (header == Block_Protocol)
                    Call(hooks().Reply_Sequencer);
                else
                    Call(hooks().Loader_Reply);
            } else {
                Log(1, sum, last, expected, n);
            }
        } else {
            Log(2, sum, last, expected, n);
        }
        if (rx[n - 1] != sum && shell::Settings().Service_View) {
            s.Edit_Rx_Error_byte = std::to_string(n);
            s.Edit_Rx_Error_buf = Hex_Dump(rx, n);
        }
        ComPort.Clear_Port_Buffer(true, true);
        if (s.Port_Fault_Flag) {
            Port_Lost_Restart();
            return;
        }
    } else {
        Log(3, n > 1 ? Frame_Sum(rx, n - 1) : 0, last, expected, n);
    }
    if (Service_Texts_On() && hooks().Service_View_Changed)
        hooks().Service_View_Changed(-1);
    if (s.Close_After_Reply_Flag)
        Call(hooks().Close_Main_Window);
    Timer_On(Timer_Sending);
    Refresh_After_Reply();
}

void Link::Refresh_After_Reply()
{
    const Link_Hooks& h = hooks();
    Call(h.Lambda_Trends);
    Call(h.OSC_Sample);
    Call(h.ACB_Tick);
    Call(h.RPM_Sweep_Tick);
    Call(h.RPM_Scaler_Tick);
    Call(h.Inject_Detect_Tick);
    Call(h.Depend_Operating_Point);
    Call(h.Jets_Bar);
}

void Link::Timer_Check_TxTimer()
{
    Timer_On(Timer_Sending);
    Timer_On(Timer_Connect);
}

void Link::Timer_ConnectTimer()
{
    if (hooks().Timer_ConnectTimer) {
        hooks().Timer_ConnectTimer();
        return;
    }
    // Until the watchdog is filled in: identify again.
    Timer_Sending.stop();
    state().Request_Code = 0;
    Start_Connect_Program();
}

void Link::ComPortAfterOpen()
{
    if (hooks().ComPortAfterOpen) {
        hooks().ComPortAfterOpen();
        return;
    }
    if (!ComPort.Connected()) {
        ComPortAfterClose();
        return;
    }
    Call(hooks().Link_Lost);
    state().Port_Open_Flag = 1;
    Start_Connect_Program();
}

void Link::ComPortAfterClose()
{
    if (hooks().ComPortAfterClose) {
        hooks().ComPortAfterClose();
        return;
    }
    Port_Closed_State();
}

void Link::Port_Closed_State()
{
    Call(hooks().Link_Lost);
    state().Port_Open_Flag = 0;
    Timer_Check_Tx.stop();
    Timer_Connect.stop();
    Timer_On(Timer_Sending);
}

void Link::Port_Lost_Restart()
{
    if (hooks().Port_Lost_Restart) {
        hooks().Port_Lost_Restart();
        return;
    }
    Port_Closed_State();
    if (!state().Port_Search_Flag)
        Start_Connect_Program();
}

void Link::Start_Connect_Program()
{
    if (hooks().Start_Connect_Program) {
        hooks().Start_Connect_Program();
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
