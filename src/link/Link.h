#pragma once
// The spine of the link: frames are built in Request_Buf, queued, written after the reply
// delay, and the reply read by ComPortRxChar is accepted and handed to its protocol's handler.
// The main window owns one instance; tests drive one directly.
#include "link/Reply_Acceptance.h"
#include "link/TComPort.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <string>

namespace comm {

inline constexpr int Reply_Time_Out_Ms = 500;
inline constexpr int Connect_Watchdog_Ms = 5000;
inline constexpr int Check_Tx_Ms = 500;

// Kinds of the error-log entries the link writes besides those of rejected replies (Reply_Verdict).
enum Link_Log_Kind : int {
    Log_Reply_Time_Out = 10,  // no reply in time to a List or loader frame
    Log_After_Time_Out = 11,  // the time-out rules have run; also when the watchdog fires
    Log_Watchdog_Done = 12,   // the watchdog has run
};

// A blank and two upper-case hexadecimal digits per byte.
std::string Hex_Dump(const uint8_t* bytes, int count);
// The text key the watchdog reports for the last frame sent (header, command); empty when a
// missing reply to that frame is no failed transfer (identify, live data).
std::string Watchdog_Message_Key(uint8_t header, uint8_t command);

// The link hears its port's events itself (Port_Listener).
class Link : public QObject, public Port_Listener {
    Q_OBJECT
public:
    explicit Link(QObject* parent = nullptr);
    ~Link() override;

    // The instance the program's services act on (the last one made).
    static Link* Active();

    TComPort ComPort;
    QTimer Timer_Sending;
    QTimer Timer_Connect;
    QTimer Timer_Check_Tx;

    void Queue_Tx_Frame();
    void Queue_Read_Command(uint8_t command);
    void Send_Identify();
    void Send_Request();
    void Refresh_After_Reply();

    // Handlers.
    void Timer_SendingTimer();
    void ComPortRxBegin();
    void ComPortRxChar(int count);
    void Timer_Check_TxTimer();
    void Timer_ConnectTimer();
    void ComPortAfterOpen();
    void ComPortAfterClose();

    // The port's events.
    void Port_After_Open() override;
    void Port_After_Close() override;
    void Port_Rx_Begin() override;
    void Port_Rx_Char(int count) override;
    int Port_Rx_Wanted() override;

    // The controller is identified / lost: flags, clocks, status display, then the window side.
    void Link_Established();
    void Link_Lost();

    // Recovery steps; each runs its hook when one is set, else the step here.
    void Port_Closed_State();
    void Port_Lost_Restart();
    void Start_Connect_Program();
    // Sets the port name to the stored Port_Name, closes, clears Port_Fault_Flag and opens.
    void Reopen_Stored_Port();

    // Both protocols are bound to this link (Install_Link_Protocols).
    bool Protocols_Installed = false;

    // Counters for diagnostics and measurements.
    uint64_t Accepted_Replies = 0;
    uint64_t Frames_Sent = 0;

private:
    // The reply delay of a frame queued now: counted from the last byte of the reply being handled.
    int Reply_Delay_Now() const;
    void Timer_On(QTimer& timer);
    void Set_Interval(QTimer& timer, int ms);
    void Log(int kind, int computed_sum, int received_sum, int expected, int received);
    void Message(const std::string& key);

    // While a reply is handled: when its last byte was taken from the device.
    bool In_Reply_ = false;
    std::chrono::steady_clock::time_point Reply_End_{};
};

} // namespace comm
