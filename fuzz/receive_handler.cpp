// Raw bytes into the receive handler: the program's link and port component on a pseudo-terminal,
// with the controller side written from the input. The first byte picks the generation that
// answers identification; then each chunk of the input is what the line delivers after a frame:
// control byte bit 1 set: nothing (the reply time-out); else bit 0 clear: the chunk as data bytes
// of a reply with the right header, command, length and sum; bit 0 set: the chunk as raw bytes.
// What is left on the line stays there for the next frame, as on a real line.
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "link/Link_Layer_State.h"
#include "Link_Rig.h"

#include <chrono>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

struct Pty {
    int master = -1;
    int slave = -1;  // held open so the line never hangs up between inputs
    std::string path;

    Pty()
    {
        char name[128] = {};
        termios raw{};
        ::cfmakeraw(&raw);
        ::cfsetispeed(&raw, B9600);
        ::cfsetospeed(&raw, B9600);
        if (::openpty(&master, &slave, name, &raw, nullptr) != 0)
            std::abort();
        ::tcsetattr(slave, TCSANOW, &raw);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        path = name;
    }

    // Takes what the program wrote.
    void Drain()
    {
        uint8_t buf[512];
        while (::read(master, buf, sizeof buf) > 0) {
        }
    }

    void Write(const uint8_t* data, size_t n)
    {
        while (n > 0) {
            const ssize_t w = ::write(master, data, n);
            if (w <= 0)
                return;
            data += w;
            n -= size_t(w);
        }
    }
};

// Waits until the port component holds at least n bytes (the line is local: this is quick).
int Wait_Input(comm::TComPort& port, int n)
{
    int count = port.Input_Count();
    for (int i = 0; i < 500 && count < n; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        count = port.Input_Count();
    }
    return count;
}

} // namespace

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
comm::Link_Layer_State Link_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Pty pty;
    fuzz::Input in(data, size);
    const uint8_t header = in.Byte() & 1 ? comm::List_Protocol : comm::Block_Protocol;

    comm::Link& link = fuzz::Fresh_Link();
    comm::State& s = comm::state();
    shell::Settings().Port_Name = pty.path;
    if (!link.ComPort.Connected()) {
        link.ComPort.Set_Port_Name(pty.path);
        link.ComPort.Open_Port();
        if (!link.ComPort.Connected())
            std::abort();
    }
    // What the last input left on the line goes.
    pty.Drain();
    link.ComPort.Clear_Port_Buffer(true, true);
    s.Port_Open_Flag = 1;
    if (comm::Link_Protocols* p = comm::Installed_Link_Protocols())
        p->Start_Connect_Program();

    for (int event = 0; event < 200 && !in.Empty(); ++event) {
        const uint8_t control = in.Byte();
        const std::vector<uint8_t> chunk = in.Chunk();
        // The reply delay has passed: the queued frame goes out.
        if (s.Force_Send_Flag)
            link.Timer_SendingTimer();
        pty.Drain();
        if (s.Port_Fault_Flag)
            break;

        std::vector<uint8_t> line;
        const int expected = s.Rx_Expected_Length;
        // This controller does not answer the other generation's identify request.
        if ((control & 2) || (!(control & 1) && s.Sending_Buf[1] == '!' && s.Sending_Buf[0] != header)) {
            // The line stays silent: the reply time-out.
            link.Timer_SendingTimer();
            QCoreApplication::sendPostedEvents();
            continue;
        }
        if (control & 1) {
            line = chunk;
        } else {
            line.assign(size_t(std::max(expected, 3)), 0);
            line[0] = s.Sending_Buf[0];
            line[1] = s.Sending_Buf[1];
            std::copy_n(chunk.begin(), std::min(chunk.size(), line.size() - 3), line.begin() + 2);
            line.back() = comm::Frame_Sum(line.data(), int(line.size()) - 1);
        }
        // A reply cut short would wait out the read interval; the line brings at least the wanted
        // count (zeros after a short chunk), and more stays for the next frame.
        if (line.size() < size_t(std::max(expected, 1)))
            line.resize(size_t(std::max(expected, 1)), 0);
        pty.Write(line.data(), line.size());
        Wait_Input(link.ComPort, int(line.size()));
        // The port component's event, as the user-interface thread takes it.
        const uint64_t accepted = link.Accepted_Replies;
        for (int i = 0; i < 500 && !link.ComPort.Deliver_Waiting_Events(); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        // A reply not taken leaves the request to its time-out.
        if (link.Accepted_Replies == accepted)
            link.Timer_SendingTimer();
        QCoreApplication::sendPostedEvents();
        if (s.Port_Fault_Flag)
            break;
    }
    static const bool trace = std::getenv("DROVAN_FUZZ_TRACE") != nullptr;
    if (trace)
        std::fprintf(stderr, "frames sent %llu, replies accepted %llu, link %s\n",
                     (unsigned long long)link.Frames_Sent, (unsigned long long)link.Accepted_Replies,
                     s.Link_Up_Flag ? "up" : "down");
    link.Timer_Sending.stop();
    link.Timer_Connect.stop();
    return 0;
}
