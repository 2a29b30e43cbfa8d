#pragma once
// The serial port component. A failing device call never throws: it sets Port_Fault_Flag,
// and while that flag is set reads, writes, purges and line or time-out settings do nothing.
// One event thread per open port receives the bytes and gathers each reply; it wakes the thread
// that owns this object (the user-interface thread) through an event counter that thread watches,
// once per reply (when it is over), and never waits for it. That a reply has begun is heard when
// this thread asks (a timer's Deliver_Waiting_Events, Receiving) or, at the latest, at its end.

#include "platform/Serial_Device.h"

#include <QObject>
#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace platform { class Serial_Reader; }

namespace comm {

// Who hears the port's events: the link that owns the port (a test's listener in the port's tests).
class Port_Listener {
public:
    virtual void Port_After_Open() = 0;
    virtual void Port_After_Close() = 0;
    // A reply has begun: its first bytes are in and the rest is being gathered. Heard when the
    // owner's thread asks the port, or just before the reply is read.
    virtual void Port_Rx_Begin() = 0;
    // The reply is over: the wanted bytes are in, or the line has been silent for the read
    // interval since the last byte (or it hung up). The handler's read finds its bytes at once.
    virtual void Port_Rx_Char(int count) = 0;
    // How many bytes the receive handler is about to read: a reply is whole at that count.
    virtual int Port_Rx_Wanted() = 0;

protected:
    ~Port_Listener() = default;
};

class TComPort : public QObject {
    Q_OBJECT
public:
    struct TComTimeouts {
        int ReadInterval = 300;
        int ReadTotalMultiplier = 0;
        int ReadTotalConstant = 0;
        int WriteTotalMultiplier = 100;
        int WriteTotalConstant = 1000;
    };
    enum class TFlowControl { fcHardware, fcSoftware, fcNone, fcCustom };

    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    void Open_Port();
    void Close_Port();
    void Set_Port_Name(const std::string& name);
    const std::string& Port() const { return Port_; }
    bool Connected() const { return Connected_; }

    int Write_Port(const std::uint8_t* buffer, int count);
    int Read_Port(std::uint8_t* buffer, int count);
    void Clear_Port_Buffer(bool input, bool output);
    int Input_Count();
    unsigned Modem_Signals();

    // Line settings; each change is passed to the open device at once (unless an update
    // bracket is open).
    void Begin_Update();
    void End_Update();
    void Set_Baud_Rate(int baud);
    void Set_Data_Bits(int bits);
    void Set_Stop_Bits(int bits);
    void Set_Parity(char parity);
    void Set_Flow_Control(TFlowControl flow);
    void Set_Timeouts(const TComTimeouts& timeouts);
    void Set_Input_Size(int size);
    void Set_Output_Size(int size);
    int Baud_Rate() const { return Line_.baud; }
    int Data_Bits() const { return Line_.data_bits; }
    int Stop_Bits() const { return Line_.stop_bits; }
    char Parity() const { return Line_.parity; }
    TFlowControl Flow_Control() const;
    const TComTimeouts& Timeouts() const { return Timeouts_; }
    int Input_Size() const { return Input_Size_; }
    int Output_Size() const { return Output_Size_; }
    // Times the line settings went to the open device (each change outside an update bracket, each
    // bracket's end, each open).
    int Line_Setting_Applies() const { return Line_Setting_Applies_; }

    // The port's events go to one listener; none: nothing hears them and no reply is read.
    void Set_Listener(Port_Listener* listener) { Listener_ = listener; }
    Port_Listener* Listener() const { return Listener_; }

    // When the event thread took the last bytes from the device (the port's open time before any).
    std::chrono::steady_clock::time_point Last_Arrival() const;
    // Between OnRxBegin and OnRxChar: a reply is coming in. A reply begun and not heard of yet is
    // heard of now.
    bool Receiving();
    // Runs now the receive events due that this thread has not taken yet (a reply begun, or one
    // the event thread signalled over), so a timer that fires after a reply began sees it begun;
    // true when a handler ran.
    bool Deliver_Waiting_Events();
    // Times the event thread woke this thread; times it took bytes from the device.
    std::uint64_t Hand_Overs() const { return Hand_Overs_; }
    std::uint64_t Device_Reads() const;

    // errno of the last failed device call, for diagnostics.
    int Last_Error() const { return Last_Error_; }
    // Received bytes thrown away because the input queue was full.
    std::uint64_t Dropped_Bytes() const;

private:
    void Fault(int error);
    bool Setup_Port(std::string* error_text);
    bool Apply_Line_Settings(std::string* error_text);
    void Apply_Line_Settings_Now();
    bool Raise_Port_Events(unsigned generation);
    bool Call_Rx_Char();
    void Stop_Thread();
    void Pass_Line_Timing();

    std::string Port_ = "COM1";
    platform::Serial_Line_Settings Line_;
    // The settings the driver last took: a refused set goes back to them.
    platform::Serial_Line_Settings In_Force_;
    int Line_Setting_Applies_ = 0;
    TComTimeouts Timeouts_;
    int Input_Size_ = 1024;
    int Output_Size_ = 1024;
    int Update_Count_ = 0;
    bool Connected_ = false;
    int Last_Error_ = 0;

    platform::Serial_Device Device_;
    std::unique_ptr<platform::Serial_Reader> Reader_;
    // The event thread's wake-ups: a counter it writes and the user-interface thread watches.
    int Wake_Fd_ = -1;
    QSocketNotifier* Wake_Notifier_ = nullptr;
    unsigned Generation_ = 0;
    std::atomic<bool> Event_Pending_{false};
    bool In_Rx_Event_ = false;
    bool Rx_Under_Way_ = false;
    Port_Listener* Listener_ = nullptr;
    std::uint64_t Hand_Overs_ = 0;
    // Ports found held by another program and reported so; one opened again is taken out.
    std::set<std::string> Busy_Reported_;
};

}  // namespace comm
