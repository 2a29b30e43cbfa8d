// The port component on a real pseudo-terminal: open, settings, receive hand-over, faults.
#include "link/Link_State.h"
#include "link/TComPort.h"
#include "platform/Serial_Device.h"
#include "support/Port_Functions.h"
#include "support/Fake_Controller.h"
#include "support/Pty_Pair.h"
#include "support/Qt_Wait.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

using test_support::Pty_Pair;
using test_support::Wait_Until;

namespace {

// Bytes written to the master side of a pseudo-terminal come out at the slave, so the port takes
// them for line input. The assertion also fails on a short write; being in a helper, it ends the
// helper and not the calling test.
void Write_Master(const Pty_Pair& pty, const std::vector<uint8_t>& bytes)
{
    ASSERT_EQ(::write(pty.Master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// The threads of this process.
size_t Thread_Count()
{
    // Linux keeps one entry per thread under /proc/self/task, so the count includes the test's own
    // thread and whatever Qt has started. It is useful for comparing two moments, not as an
    // absolute number.
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Records what the port reports. The handlers set in Attach capture this object's address, so it
// must stay in place and must not be copied or moved while the port may still call them.
struct Port_Events {
    int opened = 0;
    int closed = 0;
    std::vector<int> rx_counts;
    bool rx_off_gui_thread = false;

    test_support::Port_Functions fn;

    void Attach(comm::TComPort& port)
    {
        port.Set_Listener(&fn);
        fn.After_Open = [this] { ++opened; };
        fn.After_Close = [this] { ++closed; };
        // The handler notes the count but does not read, so the bytes stay in the port's queue
        // until the test itself calls Read_Port. The thread flag is never lowered, so one call on
        // a wrong thread is enough to show.
        fn.Rx_Char = [this](int count) {
            rx_counts.push_back(count);
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                rx_off_gui_thread = true;
        };
    }
};

class Serial_Port : public ::testing::Test {
protected:
    // Port_Fault_Flag lives in state shared by the whole process; without the reset a fault from
    // one test would still be standing in the next.
    void SetUp() override { comm::reset_state(); }
};

} // namespace

TEST(Serial_Port_Path, Names_Map_To_Devices)
{
    // COM numbers count from 1 and ttyS numbers from 0, so COM10 becomes ttyS9, and upper or lower
    // case does not matter. COM0 would give ttyS-1, so it is treated like any other bare name and
    // gets /dev/ in front. A full path stays as it is.
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"}, {"COM10", "/dev/ttyS9"}, {"com3", "/dev/ttyS2"},
        {"/dev/pts/7", "/dev/pts/7"}, {"ttyUSB0", "/dev/ttyUSB0"}, {"COM0", "/dev/COM0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::Serial_Port_Path(c.name), c.path);
    }
}

// Here a failed open still counts as connected: the open event comes and the fault flag is what
// tells the difference. Code that needs a working line must therefore look at the flag and not at
// Connected() alone.
TEST_F(Serial_Port, A_Device_That_Does_Not_Open_Leaves_The_Port_Connected_And_Faulted)
{
    comm::TComPort port;
    Port_Events ev;
    ev.Attach(port);
    port.Set_Port_Name("/nonexistent/ttyX");
    port.Open_Port();
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(ev.opened, 1);
    EXPECT_EQ(comm::state().Port_Fault_Flag, 1);

    // Every transfer does nothing and leaves the caller's buffer alone.
    uint8_t buf[4] = {1, 2, 3, 4};
    EXPECT_EQ(port.Read_Port(buf, 4), 0);
    EXPECT_EQ(port.Write_Port(buf, 4), 0);
    port.Clear_Port_Buffer(true, true);
    EXPECT_EQ(port.Input_Count(), 0);
    EXPECT_EQ(buf[0], 1);

    port.Open_Port();  // already connected: nothing
    EXPECT_EQ(ev.opened, 1);
    // Lowered by hand so that the check after closing proves that Close_Port raised it again,
    // rather than seeing the flag left from opening.
    comm::state().Port_Fault_Flag = 0;
    port.Close_Port();
    EXPECT_EQ(ev.closed, 1);
    EXPECT_EQ(comm::state().Port_Fault_Flag, 1) << "closing a port that never opened faults again";
    port.Close_Port();
    EXPECT_EQ(ev.closed, 1);
}

// /dev/null exists and can be opened, but terminal calls on it fail with ENOTTY. Unlike the
// missing device above, this leaves the port unconnected and sends no open event.
TEST_F(Serial_Port, A_Path_That_Is_No_Terminal_Is_Refused_Without_Opening)
{
    comm::TComPort port;
    Port_Events ev;
    ev.Attach(port);
    port.Set_Port_Name("/dev/null");
    port.Open_Port();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(ev.opened, 0);
    EXPECT_EQ(port.Last_Error(), ENOTTY);
}

TEST_F(Serial_Port, Opens_A_Terminal_Raw_At_9600_8_N1_Without_Flow_Control)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    // Spoil the line first: the port must set every part of it.
    termios cooked{};
    // On Linux both ends of a pseudo-terminal share one set of terminal settings. What is spoiled
    // through the master is what the port finds at the slave, and what the port sets can be read
    // back here.
    ASSERT_EQ(::tcgetattr(pty.Master(), &cooked), 0);
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_iflag |= IXON | ICRNL;
    cooked.c_cflag |= CRTSCTS | PARENB | CSTOPB | HUPCL;
    ::cfsetospeed(&cooked, B1200);
    ASSERT_EQ(::tcsetattr(pty.Master(), TCSANOW, &cooked), 0);

    comm::TComPort port;
    port.Set_Port_Name(pty.Slave_Path());
    port.Open_Port();
    ASSERT_TRUE(port.Connected());
    EXPECT_EQ(comm::state().Port_Fault_Flag, 0) << "a line without modem lines is no fault";

    termios t{};
    ASSERT_EQ(::tcgetattr(pty.Master(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
    // CSIZE is a mask of several bits, so the masked value is compared with CS8 as a whole;
    // testing for a single bit would not tell the character sizes apart.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS | HUPCL), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
}

TEST_F(Serial_Port, Port_Name_Changes_Reopen_Only_A_Connected_Port)
{
    Pty_Pair a, b;
    comm::TComPort port;
    Port_Events ev;
    ev.Attach(port);
    port.Set_Port_Name(a.Slave_Path());
    EXPECT_EQ(ev.opened + ev.closed, 0) << "a closed port only stores the name";
    port.Open_Port();
    // The same name again must not disturb an open line: the counts stay at one open and no close.
    // The different name below costs one close and one more open.
    port.Set_Port_Name(a.Slave_Path());
    EXPECT_EQ(ev.opened, 1);
    EXPECT_EQ(ev.closed, 0);
    port.Set_Port_Name(b.Slave_Path());
    EXPECT_EQ(ev.closed, 1);
    EXPECT_EQ(ev.opened, 2);
    EXPECT_EQ(port.Port(), b.Slave_Path());
}

TEST_F(Serial_Port, Receive_Event_Runs_On_The_Gui_Thread_Once_The_Wanted_Bytes_Or_A_Pause_Came)
{
    Pty_Pair pty;
    comm::TComPort port;
    Port_Events ev;
    ev.Attach(port);
    // Five bytes make a complete frame for this test. Fewer are handed over once the line pauses,
    // five or more without waiting for a pause.
    ev.fn.Rx_Wanted = [] { return 5; };
    port.Set_Port_Name(pty.Slave_Path());
    port.Open_Port();

    // After the read interval the part that came is handed over.
    Write_Master(pty, {1, 2, 3});
    ASSERT_TRUE(Wait_Until([&] { return !ev.rx_counts.empty(); }, 3000));
    EXPECT_EQ(ev.rx_counts[0], 3);
    uint8_t buf[8];
    // Five are asked for but three are there: the read returns what is queued instead of waiting
    // for the rest.
    EXPECT_EQ(port.Read_Port(buf, 5), 3);

    // With a read interval longer than the test, a frame still coming in is held back and the
    // complete frame is handed over as soon as it is there.
    comm::TComPort::TComTimeouts slow = port.Timeouts();
    slow.ReadInterval = 600000;
    port.Set_Timeouts(slow);
    ev.rx_counts.clear();
    Write_Master(pty, {1, 2, 3});
    // Waiting until the three bytes are queued gives the next check its meaning. Otherwise the
    // list could be empty just because nothing had arrived yet.
    ASSERT_TRUE(Wait_Until([&] { return port.Input_Count() == 3; }, 3000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ev.rx_counts.empty()) << "a frame still coming in is not handed over";
    Write_Master(pty, {4, 5, 6});
    ASSERT_TRUE(Wait_Until([&] { return !ev.rx_counts.empty(); }, 3000));
    // Six bytes were written, and the event may come when the fifth is in or after the sixth, so
    // both 5 and 6 are right.
    EXPECT_GE(ev.rx_counts[0], 5);
    EXPECT_FALSE(ev.rx_off_gui_thread);
    EXPECT_EQ(port.Read_Port(buf, 5), 5);
    EXPECT_EQ(buf[4], 5);
    // The handler took nothing, so reading five of the six leaves one. It is waited for because
    // the sixth byte may reach the queue later than the event.
    ASSERT_TRUE(Wait_Until([&] { return port.Input_Count() == 1; }, 3000));
    port.Clear_Port_Buffer(true, true);
    EXPECT_EQ(port.Input_Count(), 0);
}

// A reply coming in at the line's pace wakes the GUI thread once, when it is whole, and is heard to
// begin before it is read; the event thread gathers the bytes between and reads the device a few
// times, not per byte.
TEST_F(Serial_Port, A_Paced_Reply_Wakes_The_Gui_Thread_Once_When_It_Is_Whole)
{
    // At 9600 baud with ten bits to a byte, 95 bytes take about 99 ms, long enough for a port that
    // woke the GUI thread early to be caught.
    test_support::Fake_Controller line;  // sends at 9600 baud
    ASSERT_TRUE(line.Ok());
    line.Start();
    comm::TComPort port;
    test_support::Port_Functions fn;
    port.Set_Listener(&fn);
    int begins = 0;
    std::vector<int> counts;
    std::vector<uint8_t> got(95);
    fn.Rx_Wanted = [] { return 95; };
    fn.Rx_Begin = [&] {
        ++begins;
        // No count may have been recorded yet, which proves that the begin event comes ahead of
        // the receive event.
        EXPECT_TRUE(counts.empty());
    };
    fn.Rx_Char = [&](int count) {
        counts.push_back(count);
        EXPECT_EQ(port.Read_Port(got.data(), 95), 95);
    };
    port.Set_Port_Name(line.Port_Path());
    port.Open_Port();
    std::vector<uint8_t> reply(95);
    // Steps of 3 modulo 256 do not repeat within 95 bytes, so a lost, doubled or swapped byte
    // makes the comparison with the reply fail.
    for (size_t i = 0; i < reply.size(); ++i)
        reply[i] = static_cast<uint8_t>(i * 3 + 1);
    line.Send_Raw(reply, test_support::Fake_Controller::Byte_Time);
    ASSERT_TRUE(Wait_Until([&] { return !counts.empty(); }, 5000));
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(counts, std::vector<int>{95});
    EXPECT_EQ(got, reply);
    EXPECT_EQ(port.Hand_Overs(), 1u) << "the GUI thread was woken before the reply was whole";
    EXPECT_LE(port.Device_Reads(), 12u) << "the event thread woke for every byte";
    EXPECT_FALSE(port.Receiving());
}

// A reply under way wakes nobody; whoever asks the port hears of it then, once, and its end still
// comes as the receive event.
TEST_F(Serial_Port, A_Reply_Under_Way_Is_Heard_Of_When_The_Gui_Thread_Asks)
{
    Pty_Pair pty;
    comm::TComPort port;
    Port_Events ev;
    ev.Attach(port);
    int begins = 0;
    ev.fn.Rx_Begin = [&] { ++begins; };
    ev.fn.Rx_Wanted = [] { return 5; };
    comm::TComPort::TComTimeouts slow = port.Timeouts();
    // The long interval rules out a hand-over by pause, so the two bytes below stay a reply under
    // way for as long as the test needs.
    slow.ReadInterval = 600000;
    port.Set_Timeouts(slow);
    port.Set_Port_Name(pty.Slave_Path());
    port.Open_Port();
    Write_Master(pty, {1, 2});
    ASSERT_TRUE(Wait_Until([&] { return port.Input_Count() == 2; }, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(port.Hand_Overs(), 0u);
    EXPECT_EQ(begins, 0);
    EXPECT_TRUE(port.Deliver_Waiting_Events()) << "a timer's look finds the reply begun";
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(port.Receiving());
    EXPECT_FALSE(port.Deliver_Waiting_Events()) << "nothing new since";
    EXPECT_EQ(begins, 1);
    Write_Master(pty, {3, 4, 5});
    ASSERT_TRUE(Wait_Until([&] { return !ev.rx_counts.empty(); }, 3000));
    // The count covers the whole reply, the 2 bytes queued earlier and the 3 new ones, not just
    // what came last.
    EXPECT_EQ(ev.rx_counts, std::vector<int>{5});
    EXPECT_EQ(begins, 1) << "a reply heard to begin is not heard to begin again at its end";
    EXPECT_FALSE(port.Receiving());
}

// The handler closes the very port that is calling it. A close that waited for the running event
// to end would hang here, and the test would never get past its first wait.
TEST_F(Serial_Port, Closing_And_Reopening_Inside_The_Receive_Handler_Neither_Locks_Nor_Replays)
{
    Pty_Pair pty;
    comm::TComPort port;
    test_support::Port_Functions fn;
    port.Set_Listener(&fn);
    int events = 0;
    std::vector<int> counts;
    port.Set_Port_Name(pty.Slave_Path());
    fn.Rx_Char = [&](int count) {
        ++events;
        // The five bytes are left unread on purpose of the check below: if closing kept them, the
        // next event would report 6 instead of 1.
        counts.push_back(count);
        port.Close_Port();
        port.Open_Port();
    };
    port.Open_Port();
    Write_Master(pty, {0x35, 0x21, 0x21, 0x21, 0x98});
    ASSERT_TRUE(Wait_Until([&] { return events > 0; }, 3000));
    EXPECT_TRUE(port.Connected());

    // The next event is the new byte alone: the bytes of the closed opening never come again.
    Write_Master(pty, {7});
    EXPECT_TRUE(Wait_Until([&] { return events >= 2; }, 3000)) << "the reopened port receives";
    EXPECT_EQ(counts, (std::vector<int>{5, 1})) << "bytes of the closed opening must not reach the new one";
}

TEST_F(Serial_Port, A_Hang_Up_Sets_The_Fault_Flag_And_The_Event_Thread_Goes_Quiet)
{
    Pty_Pair pty;
    comm::TComPort port;
    port.Set_Port_Name(pty.Slave_Path());
    port.Open_Port();
    ASSERT_EQ(comm::state().Port_Fault_Flag, 0);
    // Counted while the port is open, so the event thread is included. A lower count after the
    // hang-up then shows that a thread has ended, not merely gone idle.
    const size_t threads_open = Thread_Count();
    // Closing the master is a hang-up for the slave side, much like pulling out a USB adapter.
    pty.Close_Master();
    ASSERT_TRUE(Wait_Until([] { return comm::state().Port_Fault_Flag != 0; }, 3000));
    EXPECT_TRUE(Wait_Until([&] { return Thread_Count() < threads_open; }, 3000))
        << "a hung-up line must not keep the event thread running";
    uint8_t buf[4];
    EXPECT_EQ(port.Read_Port(buf, 4), 0);
    port.Close_Port();
    EXPECT_FALSE(port.Connected());
}

TEST_F(Serial_Port, A_Flood_From_The_Line_Is_Bounded_And_Leaves_The_Gui_Thread_Free)
{
    Pty_Pair pty;
    comm::TComPort port;
    test_support::Port_Functions fn;
    port.Set_Listener(&fn);
    int handled = 0;
    fn.Rx_Wanted = [] { return 43; };
    // Each event takes at most one frame of 43 bytes, far less than the flood brings, so the queue
    // stays under pressure.
    fn.Rx_Char = [&](int) {
        uint8_t buf[43];
        port.Read_Port(buf, 43);
        ++handled;
    };
    port.Set_Port_Name(pty.Slave_Path());
    port.Open_Port();

    // A GUI timer keeps count while the line floods.
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        std::vector<uint8_t> junk(4096);
        for (size_t i = 0; i < junk.size(); ++i)
            junk[i] = static_cast<uint8_t>(i * 31 + 7);
        while (!stop)
            if (::write(pty.Master(), junk.data(), junk.size()) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // While the flood goes on, frames are handled and the GUI thread's own timer keeps firing.
    const bool gui_free = Wait_Until([&] { return handled > 0 && ticks > 20; }, 30000);
    // Sampled while the flood is still running, since that is when an unbounded queue would show.
    const size_t queued = static_cast<size_t>(port.Input_Count());
    stop = true;
    // The flood thread uses pty and stop by reference, so it must end before they go out of scope.
    // Destroying a std::thread that was not joined would also end the whole program.
    flood.join();
    EXPECT_TRUE(gui_free) << "the GUI thread was held";
    EXPECT_LE(queued, 4096u) << "the input queue is bounded";
    EXPECT_LE(port.Input_Count(), 4096) << "the input queue is bounded";
}
