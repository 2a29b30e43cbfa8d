#include "link/TComPort.h"

#include "link/Link_State.h"
#include "platform/Serial_Reader.h"
#include "core/Show_Message.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sys/eventfd.h>
#include <unistd.h>

namespace comm {

namespace {

constexpr std::uint32_t Error_Color = 255;

std::string Win_Error_Text(const char* text, int code)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s (win error code: %d)", text, code);
    return buf;
}

// What the fitter is told when another program holds the port.
std::string Port_In_Use_Text(const std::string& port)
{
    return "Port " + port + " is in use by another program";
}

}  // namespace

TComPort::TComPort(QObject* parent) : QObject(parent) {}

TComPort::~TComPort()
{
    // The listener may already be gone.
    Listener_ = nullptr;
    try {
        Close_Port();
    } catch (...) {
    }
    Stop_Thread();
}

void TComPort::Fault(int error)
{
    Last_Error_ = error;
    state().Port_Fault_Flag = 1;
}

std::uint64_t TComPort::Dropped_Bytes() const { return Reader_ ? Reader_->Dropped_Bytes() : 0; }

std::chrono::steady_clock::time_point TComPort::Last_Arrival() const
{
    return Reader_ ? Reader_->Last_Arrival() : std::chrono::steady_clock::time_point{};
}

std::uint64_t TComPort::Device_Reads() const { return Reader_ ? Reader_->Read_Count() : 0; }

void TComPort::Pass_Line_Timing()
{
    if (!Reader_)
        return;
    // A character on the line: start bit, data bits, parity bit, stop bits.
    // (One and a half stop bits are counted as two: the byte time is rounded up.)
    const int stop = Line_.stop_bits == platform::One_And_Half_Stop_Bits ? 2 : Line_.stop_bits;
    const int bits = 1 + Line_.data_bits + (Line_.parity == 'N' ? 0 : 1) + stop;
    const long long baud = std::max(Line_.baud, 1);
    Reader_->Set_Byte_Time(std::chrono::microseconds(bits * 1000000LL / baud));
    Reader_->Set_Gap(std::max(Timeouts_.ReadInterval, 0));
}

void TComPort::Open_Port()
{
    if (Connected_)
        return;
    int error = 0;
    if (!Device_.Open(platform::Serial_Port_Path(Port_), &error)) {
        Fault(error);
        // The link only shows "Disconnect": the fitter is told why, once, not at every reopen.
        if (error == EBUSY && Busy_Reported_.insert(Port_).second)
            shell::Show_Message(shell::Kind_Text, Port_In_Use_Text(Port_), Error_Color);
    } else {
        Busy_Reported_.erase(Port_);
    }
    Connected_ = true;
    std::string error_text;
    if (!Setup_Port(&error_text)) {
        Device_.Close();
        Connected_ = false;
        shell::Show_Message(shell::Kind_Text, error_text, Error_Color);
        return;
    }
    if (Device_.Is_Open()) {
        // No thread on a device that failed to open: it would have nothing to wait for.
        ++Generation_;
        const unsigned generation = Generation_;
        Event_Pending_.store(false);
        Wake_Fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (Wake_Fd_ >= 0) {
            Wake_Notifier_ = new QSocketNotifier(Wake_Fd_, QSocketNotifier::Read, this);
            const int fd = Wake_Fd_;
            connect(Wake_Notifier_, &QSocketNotifier::activated, this, [this, fd, generation] {
                std::uint64_t n = 0;
                [[maybe_unused]] ssize_t r = ::read(fd, &n, sizeof n);
                ++Hand_Overs_;
                Raise_Port_Events(generation);
            });
            Reader_ = std::make_unique<platform::Serial_Reader>(
                Device_.Fd(), static_cast<std::size_t>(std::max(Input_Size_, 1024)), [this, fd] {
                    // One wake-up at a time; the receive event takes everything that waits.
                    if (!Event_Pending_.exchange(true)) {
                        const std::uint64_t one = 1;
                        [[maybe_unused]] ssize_t w = ::write(fd, &one, sizeof one);
                    }
                });
            Pass_Line_Timing();
            // A reply before any frame went out is gathered to the count its reader will want too.
            if (Listener_)
                Reader_->Set_Wanted(static_cast<std::size_t>(std::max(Listener_->Port_Rx_Wanted(), 0)));
        } else {
            Fault(errno);
        }
    }
    if (Listener_)
        Listener_->Port_After_Open();
    // After a failed opening the flag is set already; the opening's error stays the one reported.
    if (Connected_ && Device_.Is_Open())
        Modem_Signals();
}

void TComPort::Close_Port()
{
    if (!Connected_)
        return;
    if (!Device_.Is_Open())
        Fault(EBADF);  // nothing to abort on a device that never opened
    Stop_Thread();
    if (Device_.Is_Open()) {
        int error = 0;
        Device_.Purge(true, true, &error);
    }
    Device_.Close();
    Connected_ = false;
    if (Listener_)
        Listener_->Port_After_Close();
}

void TComPort::Stop_Thread()
{
    // Queued receive events of this opening must not reach the next one.
    ++Generation_;
    Rx_Under_Way_ = false;
    if (Reader_) {
        Reader_->Stop();
        Reader_.reset();
    }
    if (Wake_Notifier_) {
        // This may run inside the notifier's own event: it goes once that event is over.
        Wake_Notifier_->setEnabled(false);
        Wake_Notifier_->deleteLater();
        Wake_Notifier_ = nullptr;
    }
    if (Wake_Fd_ >= 0) {
        ::close(Wake_Fd_);
        Wake_Fd_ = -1;
    }
    Event_Pending_.store(false);
}

void TComPort::Set_Port_Name(const std::string& name)
{
    if (name == Port_)
        return;
    Port_ = name;
    if (Connected_) {
        Close_Port();
        Open_Port();
    }
}

bool TComPort::Setup_Port(std::string* error_text)
{
    // Buffer sizes: the driver keeps its own; a missing device is the only refusal. The opening's
    // own error stays the one reported.
    if (!Device_.Is_Open())
        state().Port_Fault_Flag = 1;
    if (!Apply_Line_Settings(error_text))
        return false;
    return true;
}

bool TComPort::Apply_Line_Settings(std::string* error_text)
{
    if (!Connected_ || Update_Count_ > 0 || state().Port_Fault_Flag || !Device_.Is_Open())
        return true;
    int error = 0;
    ++Line_Setting_Applies_;
    if (!Device_.Apply_Line_Settings(Line_, &error)) {
        Last_Error_ = error;
        *error_text = Win_Error_Text("SetCommState function failed", error);
        // The driver took nothing of a refused set (a rate it cannot make): the component goes back
        // to the settings in force rather than report the refused ones as its own, and puts them on
        // the line again, since a port reopened inside an update bracket has had none yet.
        Line_ = In_Force_;
        int ignored = 0;
        Device_.Apply_Line_Settings(Line_, &ignored);
        Pass_Line_Timing();
        return false;
    }
    In_Force_ = Line_;
    if (!Device_.Set_Modem_Lines(false, false, &error)) {
        Last_Error_ = error;
        *error_text = Win_Error_Text("SetCommState function failed", error);
        return false;
    }
    return true;
}

void TComPort::Apply_Line_Settings_Now()
{
    Pass_Line_Timing();
    std::string error_text;
    if (!Apply_Line_Settings(&error_text))
        shell::Show_Message(shell::Kind_Text, error_text, Error_Color);
}

void TComPort::Begin_Update() { ++Update_Count_; }

void TComPort::End_Update()
{
    if (Update_Count_ > 0 && --Update_Count_ == 0)
        Apply_Line_Settings_Now();
}

void TComPort::Set_Baud_Rate(int baud)
{
    if (baud == Line_.baud)
        return;
    Line_.baud = baud;
    Apply_Line_Settings_Now();
}

void TComPort::Set_Data_Bits(int bits)
{
    if (bits == Line_.data_bits)
        return;
    Line_.data_bits = bits;
    Apply_Line_Settings_Now();
}

void TComPort::Set_Stop_Bits(int bits)
{
    if (bits == Line_.stop_bits)
        return;
    Line_.stop_bits = bits;
    Apply_Line_Settings_Now();
}

void TComPort::Set_Parity(char parity)
{
    if (parity == Line_.parity)
        return;
    Line_.parity = parity;
    Apply_Line_Settings_Now();
}

TComPort::TFlowControl TComPort::Flow_Control() const
{
    if (Line_.cts_flow && !Line_.xon_xoff_in && !Line_.xon_xoff_out)
        return TFlowControl::fcHardware;
    if (!Line_.cts_flow && Line_.xon_xoff_in && Line_.xon_xoff_out)
        return TFlowControl::fcSoftware;
    if (!Line_.cts_flow && !Line_.xon_xoff_in && !Line_.xon_xoff_out)
        return TFlowControl::fcNone;
    return TFlowControl::fcCustom;
}

void TComPort::Set_Flow_Control(TFlowControl flow)
{
    if (flow == TFlowControl::fcCustom || flow == Flow_Control())
        return;
    Line_.cts_flow = flow == TFlowControl::fcHardware;
    Line_.xon_xoff_in = Line_.xon_xoff_out = flow == TFlowControl::fcSoftware;
    Apply_Line_Settings_Now();
}

void TComPort::Set_Timeouts(const TComTimeouts& timeouts)
{
    Timeouts_ = timeouts;
    Pass_Line_Timing();
}

void TComPort::Set_Input_Size(int size)
{
    Input_Size_ = size > 0 && (size % 2) ? size - 1 : size;
}

void TComPort::Set_Output_Size(int size)
{
    Output_Size_ = size > 0 && (size % 2) ? size - 1 : size;
}

int TComPort::Write_Port(const std::uint8_t* buffer, int count)
{
    if (state().Port_Fault_Flag || count <= 0)
        return 0;
    if (!Device_.Is_Open() || (Reader_ && Reader_->Hung_Up())) {
        Fault(Reader_ ? Reader_->Error() : EBADF);
        return 0;
    }
    // The reply to this frame is gathered up to the count its reader will want.
    if (Reader_ && Listener_)
        Reader_->Set_Wanted(static_cast<std::size_t>(std::max(Listener_->Port_Rx_Wanted(), 0)));
    int error = 0;
    const int limit = Timeouts_.WriteTotalConstant + Timeouts_.WriteTotalMultiplier * count;
    const long n = Device_.Write(buffer, static_cast<std::size_t>(count), std::max(limit, 1), &error);
    if (n < 0) {
        Fault(error);
        return 0;
    }
    return static_cast<int>(n);
}

int TComPort::Read_Port(std::uint8_t* buffer, int count)
{
    if (state().Port_Fault_Flag || count <= 0)
        return 0;
    if (!Reader_) {
        Fault(EBADF);
        return 0;
    }
    // The read interval ends a read after the last byte; the total bound keeps a slow dribble
    // from holding the caller longer than a full frame at the line's speed would.
    const int gap = std::max(Timeouts_.ReadInterval, 0);
    const int bound = gap + 2 * count + 50;
    int total = Timeouts_.ReadTotalConstant + Timeouts_.ReadTotalMultiplier * count;
    if (total <= 0 || total > bound)
        total = bound;
    // Inside the receive event the wanted bytes or a pause have already come: take what is
    // there. A late byte must not start a new wait on the user-interface thread.
    if (!In_Rx_Event_)
        Reader_->Wait_For(static_cast<std::size_t>(count), gap, total);
    const int n = static_cast<int>(Reader_->Take(buffer, static_cast<std::size_t>(count)));
    if (Reader_->Hung_Up() && n < count)
        Fault(Reader_->Error());
    return n;
}

void TComPort::Clear_Port_Buffer(bool input, bool output)
{
    if (state().Port_Fault_Flag)
        return;
    if (!Device_.Is_Open()) {
        Fault(EBADF);
        return;
    }
    int error = 0;
    if (!Device_.Purge(input, output, &error)) {
        Fault(error);
        return;
    }
    if (input && Reader_) {
        Reader_->Clear();
        Rx_Under_Way_ = false;
    }
}

int TComPort::Input_Count()
{
    if (!Reader_) {
        Fault(EBADF);
        return 0;
    }
    if (Reader_->Hung_Up())
        Fault(Reader_->Error());
    return static_cast<int>(Reader_->Available());
}

unsigned TComPort::Modem_Signals()
{
    unsigned signals = 0;
    int error = 0;
    if (!Device_.Is_Open()) {
        Fault(EBADF);
        return 0;
    }
    if (!Device_.Modem_Signals(&signals, &error))
        Fault(error);
    return signals;
}

bool TComPort::Deliver_Waiting_Events()
{
    if (!Connected_ || !Reader_)
        return false;
    // A reply's first bytes wake nobody: a timer that fires while it comes in hears of it here.
    if (!Event_Pending_.load() && !Reader_->Take_Reply_Begun())
        return false;
    // The counter stays set; its notifier finds nothing new then.
    return Raise_Port_Events(Generation_);
}

bool TComPort::Receiving()
{
    // A reply whose first bytes are in is heard of before the answer, as if it had woken this thread.
    if (Connected_ && Reader_ && Reader_->Take_Reply_Begun())
        Raise_Port_Events(Generation_);
    return Rx_Under_Way_;
}

bool TComPort::Raise_Port_Events(unsigned generation)
{
    if (generation != Generation_ || !Connected_ || !Reader_)
        return false;
    Event_Pending_.store(false);
    // Whatever runs now hears that the reply waiting began.
    Reader_->Take_Reply_Begun();
    try {
        if (Reader_->Hung_Up())
            Fault(Reader_->Error());
        return Call_Rx_Char();
    } catch (...) {
        qWarning("receive handler failed");
    }
    return false;
}

bool TComPort::Call_Rx_Char()
{
    const int count = Input_Count();
    if (count <= 0)
        return false;
    const int wanted = Listener_ ? std::max(Listener_->Port_Rx_Wanted(), 0) : 0;
    Reader_->Set_Wanted(static_cast<std::size_t>(wanted));
    if (wanted > count && Timeouts_.ReadInterval > 0 && !Reader_->Hung_Up()) {
        using namespace std::chrono;
        const auto since = duration_cast<milliseconds>(steady_clock::now() - Reader_->Last_Arrival()).count();
        if (since < Timeouts_.ReadInterval) {
            // Begun, not over: the event thread gathers the rest and wakes this thread at its end.
            if (Rx_Under_Way_)
                return false;
            Rx_Under_Way_ = true;
            if (Listener_)
                Listener_->Port_Rx_Begin();
            return true;
        }
    }
    const bool heard_begun = Rx_Under_Way_;
    Rx_Under_Way_ = false;
    if (!Listener_)
        return false;
    // A reply that came in parts is heard to begin before it is read, though only its end woke
    // this thread.
    if (!heard_begun && Reader_->Came_In_Parts()) {
        const unsigned generation = Generation_;
        Listener_->Port_Rx_Begin();
        if (generation != Generation_ || !Reader_ || !Listener_)
            return true;
    }
    // The handler may close this port (and open it again); the flag belongs to the call.
    struct Mark {
        bool& flag;
        bool old;
        explicit Mark(bool& f) : flag(f), old(f) { flag = true; }
        ~Mark() { flag = old; }
    } mark(In_Rx_Event_);
    Listener_->Port_Rx_Char(count);
    return true;
}

}  // namespace comm
