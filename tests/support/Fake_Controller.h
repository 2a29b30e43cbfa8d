#pragma once
// The engine controller's stand-in for end-to-end link tests. It sits on the master side of a
// pseudo-terminal, answers frames at the pace of a 9600-baud line (about 1.04 ms per byte) and
// injects faults on demand. It builds its replies from its own tables and never uses the
// program's encoders, decoders or layouts, so a layout mistake in the program cannot cancel out.
//
// Extending it: register a protocol handler for a header byte (0x35 Block, 0x17 List,
// 0xF1 Loader). A handler says how long a request is and what the answer is; the controller
// does the framing checks, pacing and faults. Handlers run on the controller's thread and may
// keep their own state; Identity() is read under the controller's lock (use With_Lock).

#include "support/Pty_Pair.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

using Bytes = std::vector<uint8_t>;
using Fake_Clock = std::chrono::steady_clock;

// 8-bit sum of bytes [0, count), written here on its own so it shares nothing with the program.
uint8_t Fake_Sum(const uint8_t* bytes, size_t count);
// Appends the sum of all bytes so far.
Bytes& Close_Frame(Bytes& frame);

enum class Fake_Generation { Block, List };

struct Fake_Identity {
    Fake_Generation Generation = Fake_Generation::Block;
    std::string Name = "Kelvor";          // up to 15 characters, padded with blanks
    uint8_t Protocol_Version = ' ';       // the 16th character of the name field
    std::string Date = "12.05.2009";      // 10 characters
    std::string Version = "2.30";         // 4 characters
    uint32_t Work_Gas = 0x000102;         // minutes, sent as 3 bytes high first
    uint32_t Work_Petrol = 0x000304;
    uint8_t Live_Length = 36;
    uint8_t Config_Length = 62;
    uint8_t Map_Length = 36;
    uint8_t Injector_Length = 6;
    uint8_t Table_Length = 32;
    // Data length n of the List identification frame, announced in the reply to "!".
    uint8_t List_Id_Length = 42;
};

// The 30-character identification text: name (15) + protocol byte, date (10), version (4).
std::string Fake_Id_Text(const Fake_Identity& id);
// Identification replies as the controller builds them.
Bytes Fake_Block_Identify_Reply(const Fake_Identity& id);     // 43 bytes
Bytes Fake_List_Identify_Reply(const Fake_Identity& id);      // [0x17]["!"][n][sum]
Bytes Fake_List_Identification_Frame(const Fake_Identity& id);  // reply to "0", n + 3 bytes

enum class Fault_Kind {
    Drop,                // no answer
    Corrupt,             // byte at Index xor Value (Index -1: the last byte)
    Truncate,            // Value bytes fewer
    Extend,              // Value extra bytes (0x5A) after the frame
    Late,                // answer Value ms later than due
    Foreign_Header,      // header byte becomes Value, sum made right again
    Garbage_Before,      // Value bytes of noise before the frame
    Gap,                 // a pause of Value ms after byte Index
    Close_After,         // close the line after Index bytes of this answer
};

struct Fault {
    Fault_Kind Kind;
    int Value = 0;
    int Index = 0;
};

struct Fake_Protocol {
    // Length of the request starting with these bytes, or 0 while more bytes are needed.
    // Empty: 5 bytes. Runs under the controller's lock: it must not call With_Lock.
    std::function<size_t(const Bytes& head)> Request_Length;
    // The answer to a complete request whose sum was right; nullopt: no answer.
    std::function<std::optional<Bytes>(const Bytes& request)> Answer;
};

struct Fake_Exchange {
    Bytes Request;
    Fake_Clock::time_point Received;      // when the request's last byte came in
    Bytes Reply;                          // as sent, faults applied; empty when none
    Fake_Clock::time_point Reply_Started;
    Fake_Clock::time_point Reply_Done;
};

class Fake_Controller {
public:
    static constexpr std::chrono::microseconds Byte_Time{1042};  // 10 bits at 9600 baud

    explicit Fake_Controller(Fake_Identity identity = {});
    ~Fake_Controller();
    Fake_Controller(const Fake_Controller&) = delete;
    Fake_Controller& operator=(const Fake_Controller&) = delete;

    bool Ok() const { return pty_.Ok(); }
    const std::string& Port_Path() const { return slave_path_; }

    void Start();
    void Stop();
    // CPU its thread has used so far, in seconds (0 when it does not run): a bench of the program
    // in the same process takes it off the process's.
    double Thread_Cpu_Seconds();

    // Handlers; the basic ones for 0x35 and 0x17 answer identify and echo other frames.
    void Register(uint8_t header, Fake_Protocol protocol);
    // Headers answered: by default the generation's own; both for tests of the two.
    void Answer_All_Headers(bool on);

    // Length of the echo-style answer to a command (default: the request's length).
    void Set_Reply_Length(uint8_t command, size_t length);
    // Fixed answer to a command (sum included as given).
    void Set_Reply(uint8_t command, Bytes reply);

    // Faults for the next `count` answers, applied in the order given.
    void Inject(Fault fault, int count = 1);
    void Clear_Faults();
    void Go_Silent(bool on);
    // Time the controller takes to work out each answer before its first byte goes out (a slow
    // controller, or a USB or Bluetooth bridge in between).
    void Set_Processing_Delay(std::chrono::milliseconds delay);
    // Closes the line now.
    void Close_Line();
    // Sends bytes unasked (noise, floods): at once, or one every `spacing`.
    void Send_Raw(const Bytes& bytes, std::chrono::microseconds spacing = std::chrono::microseconds(0));

    Fake_Identity Identity();
    void Set_Identity(const Fake_Identity& id);

    std::vector<Fake_Exchange> Exchanges();
    size_t Exchange_Count();
    void Clear_Exchanges();
    // Bytes received that never formed a frame with a right sum.
    size_t Discarded_Bytes();
    // Unasked bytes (Send_Raw) written to the line so far, and when the last of them went: a
    // receive event after that time has seen them.
    size_t Raw_Sent();
    Fake_Clock::time_point Raw_Sent_At();

    template <typename F>
    auto With_Lock(F&& f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return f();
    }

private:
    struct Out_Byte {
        uint8_t Value;
        Fake_Clock::time_point Due;
        int Exchange;   // index into exchanges_, -1 when none
        bool Close_Here;
        bool Raw = false;
    };

    void Run();
    void Take_Input(Fake_Clock::time_point now);
    void Handle_Request(const Bytes& request, Fake_Clock::time_point now);
    void Queue_Reply(Bytes reply, Fake_Clock::time_point start, int exchange, std::vector<Fault> faults);
    std::optional<Bytes> Basic_Answer(uint8_t header, const Bytes& request);

    Pty_Pair pty_;
    std::string slave_path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    int wake_fd_ = -1;

    std::mutex mutex_;
    Fake_Identity identity_;
    std::map<uint8_t, Fake_Protocol> protocols_;
    bool all_headers_ = false;
    std::map<uint8_t, size_t> reply_lengths_;
    std::map<uint8_t, Bytes> fixed_replies_;
    std::deque<std::pair<Fault, int>> faults_;
    bool silent_ = false;
    std::chrono::milliseconds processing_delay_{0};
    bool close_now_ = false;
    std::deque<Out_Byte> out_;
    std::vector<Fake_Exchange> exchanges_;
    size_t discarded_ = 0;
    size_t raw_sent_ = 0;
    Fake_Clock::time_point raw_sent_at_{};

    Bytes pending_;
    Fake_Clock::time_point last_in_{};
};

// A reply the fake began within `timely` of the request began before the program's time-out, so
// the program must have read it whole and waited for it. On a busy machine the fake itself may
// begin a reply later than it meant to; such a reply may rightly be asked for again.
struct Late_Reply_Report {
    std::vector<size_t> early;  // requests sent before the timely reply to the one before was in
    std::vector<Bytes> asked;   // the requests, a repeat after a reply the fake began late left out
};
Late_Reply_Report Check_Late_Replies(const std::vector<Fake_Exchange>& ex, std::chrono::milliseconds timely);

} // namespace test_support
