#pragma once
// A serial device on POSIX termios: open, line settings, non-blocking transfers,
// purge and status. Every call reports failure through its result and errno value;
// nothing here throws.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// "COMn" names /dev/ttyS(n-1); a name starting with "/" is a device path used as it is;
// any other name is looked up in /dev.
std::string Serial_Port_Path(const std::string& name);

// One and a half stop bits: a UART makes them for 5-bit characters only; with more data bits the
// setting is refused.
inline constexpr int One_And_Half_Stop_Bits = 15;

struct Serial_Line_Settings {
    int baud = 9600;
    int data_bits = 8;     // 5..8
    char parity = 'N';     // N, O, E, M, S
    bool parity_check = false;
    int stop_bits = 1;     // 1, 2 or One_And_Half_Stop_Bits
    bool cts_flow = false;
    bool xon_xoff_out = false;
    bool xon_xoff_in = false;
    std::uint8_t xon_char = 17;
    std::uint8_t xoff_char = 19;
};

// Modem lines as a bit set; a device without modem lines (a pseudo-terminal) reports none.
enum : unsigned {
    Modem_CTS = 1,
    Modem_DSR = 2,
    Modem_Ring = 4,
    Modem_RLSD = 8,
};

class Serial_Device {
public:
    Serial_Device() = default;
    ~Serial_Device();
    Serial_Device(const Serial_Device&) = delete;
    Serial_Device& operator=(const Serial_Device&) = delete;

    // Opens the device for reading and writing, exclusive, non-blocking, not as the
    // controlling terminal; clears DTR, RTS and hang-up on close at once. Another program
    // holding the device (root included) makes it fail with EBUSY.
    bool Open(const std::string& path, int* error);
    void Close();
    bool Is_Open() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    bool Apply_Line_Settings(const Serial_Line_Settings& settings, int* error);
    // DTR and RTS on or off; a device without modem lines succeeds.
    bool Set_Modem_Lines(bool dtr, bool rts, int* error);
    // Reads the modem lines; a device without them gives 0 and succeeds.
    bool Modem_Signals(unsigned* signals, int* error);

    // Writes all bytes, waiting for room at most timeout_ms; returns bytes written,
    // or -1 on failure (error set; ETIMEDOUT when the time ran out).
    long Write(const std::uint8_t* data, std::size_t count, int timeout_ms, int* error);
    // Reads what the driver holds, up to max bytes, without waiting. Returns the count
    // (0 when nothing waits) or -1 on failure; a hang-up gives -1 and sets *hang_up.
    long Read_Available(std::uint8_t* data, std::size_t max, bool* hang_up, int* error);
    bool Purge(bool input, bool output, int* error);
    // Bytes waiting in the driver's input queue, or -1.
    long Driver_Input_Count(int* error);

private:
    int fd_ = -1;
};

// True for errno values that mean the line is gone (unplugged adapter, closed pty master).
bool Is_Hang_Up_Error(int error);

}  // namespace platform
