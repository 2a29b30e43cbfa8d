// Frames end to end: the link and the real port component against the fake controller on a
// pseudo-terminal at 9600-baud pace.
#include "link/Comm_Request.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "support/Link_Protocols_Seam.h"
#include "link/Port_Owner.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Reply_Participants.h"
#include "link/TxRx_Error_Log.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Fake_Controller.h"
#include "support/Qt_Wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace test_support;
using std::chrono::milliseconds;

namespace {

// Entries of the transmission error log file by kind, told by their first line of text. A
// change of a link clock makes a kind-10 entry of its own; those are not time-outs.
int Logged(int kind)
{
    QFile file(QString::fromStdString(comm::Error_Log().File_Path()));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QStringList entries = QString::fromLatin1(file.readAll()).split("\r\n\r\n", Qt::SkipEmptyParts);
    const char* mark = kind == 1    ? "First transmitt command dont exist"
                       : kind == 2  ? "Not equally"
                       : kind == 3  ? "The quantity of byte is not equal Rx & Tx"
                       : kind == 10 ? "Data are not transmission Tx"
                                    : "Repeated data transmission Tx";
    int n = 0;
    for (const QString& e : entries)
        if (e.contains(QLatin1String(mark)) && !e.contains(QLatin1String("Changes of a condition")))
            ++n;
    return n;
}

void Clear_Log()
{
    QFile::remove(QString::fromStdString(comm::Error_Log().File_Path()));
}

class Link_E2E : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }

    void Start(Fake_Identity id)
    {
        comm::reset_state();
        comm::reset_link_bindings();
        shell::reset_state();
        shell::Reset_Settings();
        shell::state().Start_Folder = folder.path().toStdString();
        comm::Error_Log().Reset();
        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        fake->Answer_All_Headers(true);
        fake->Register(comm::Loader_Protocol, Echo_Protocol(comm::Loader_Protocol));
        fake->Start();
        shell::Settings().Port_Name = fake->Port_Path();
        shell::Settings().Reply_Delay = 60;
        shell::Settings().TxRx_Error_Logging = 1;

        test_support::Link_Protocols_Seam& h = protocols.emplace();
        h.On_Reply_Sequencer = [this] { Took(comm::Block_Protocol); };
        h.On_Run_Comm_Program = [this] { Took(comm::List_Protocol); };
        // The boot loader's replies go to the port's owner.
        owner.test = this;
        comm::Set_Port_Owner(&owner);
        h.On_Link_Quality_Reset = [this] { ++quality_resets; };
        // Three participants in the per-reply work, added out of their order.
        for (int order : {30, 10, 20})
            comm::add_reply_participant(order, [this, order] { page_work.push_back(order); });
        // The tests queue their own frames.
        h.On_Start_Connect_Program = [] {};
        link = std::make_unique<comm::Link>();
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
        ASSERT_EQ(comm::state().Port_Fault_Flag, 0);
        // The port's receive events, seen on their way to the link.
        spy.next = link->ComPort.Listener();
        spy.test = this;
        link->ComPort.Set_Listener(&spy);
    }

    void TearDown() override
    {
        link.reset();
        fake.reset();
        comm::reset_link_bindings();
        comm::Error_Log().Reset();
        shell::state().Start_Folder.clear();
    }

    Fake_Protocol Echo_Protocol(uint8_t header)
    {
        return Fake_Protocol{nullptr, [header](const Bytes& request) {
                                 Bytes reply(request.begin(), request.end() - 1);
                                 reply[0] = header;
                                 return std::optional<Bytes>(Close_Frame(reply));
                             }};
    }

    void Took(uint8_t header)
    {
        dispatched.push_back(header);
        const comm::State& s = comm::state();
        last_reply.assign(s.Receive_Buf, s.Receive_Buf + s.Rx_Expected_Length);
    }

    // Builds a frame (the sum is added by the link) and queues it.
    void Queue(const Bytes& head, int expected)
    {
        comm::State& s = comm::state();
        std::memcpy(s.Request_Buf, head.data(), head.size());
        s.Request_Length = static_cast<uint8_t>(head.size() + 1);
        s.Rx_Expected_Length = static_cast<uint8_t>(expected);
        link->Queue_Tx_Frame();
    }

    bool Wait_Requests(size_t n, int ms = 2000)
    {
        return Wait_Until([&] { return fake->Exchange_Count() >= n; }, ms);
    }

    // Waits until the fake has sent all n unasked bytes and the link has had a receive event
    // since the last of them went.
    bool Wait_Raw_Received(size_t n, int ms)
    {
        return Wait_Until([&] { return fake->Raw_Sent() == n && last_receive > fake->Raw_Sent_At(); }, ms);
    }

    // Stands in for the loader: its replies are taken like the protocols', its time-outs counted.
    struct Owner final : comm::Port_Owner {
        Link_E2E* test = nullptr;
        int* time_outs = nullptr;
        void Reply() override { test->Took(comm::Loader_Protocol); }
        void Time_Out() override
        {
            if (time_outs)
                ++*time_outs;
        }
        void Port_Reopened() override {}
        void Quality_Ran_Out() override {}
        void Watchdog() override {}
    };

    // Passes the port's events on to the link, noting when a reply was handed over.
    struct Receive_Spy final : comm::Port_Listener {
        comm::Port_Listener* next = nullptr;
        Link_E2E* test = nullptr;
        void Port_After_Open() override { next->Port_After_Open(); }
        void Port_After_Close() override { next->Port_After_Close(); }
        void Port_Rx_Begin() override { next->Port_Rx_Begin(); }
        void Port_Rx_Char(int count) override
        {
            test->last_receive = Fake_Clock::now();
            next->Port_Rx_Char(count);
        }
        int Port_Rx_Wanted() override { return next->Port_Rx_Wanted(); }
    };

    QTemporaryDir folder;
    Owner owner;
    std::optional<Link_Protocols_Seam> protocols;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<comm::Link> link;
    std::vector<uint8_t> dispatched;
    Bytes last_reply;
    int quality_resets = 0;
    std::vector<int> page_work;  // the orders of the per-reply work, as it ran
    Fake_Clock::time_point last_receive{};
    Receive_Spy spy;
};

} // namespace

TEST(Fake_Controller_Frames, Identify_Replies_Match_Hand_Checked_Frames)
{
    const Bytes block = {0x35, 0x21, 0x24, 0x3E, 0x24, 0x20, 0x00, 0x01, 0x02, 0x00, 0x03, 0x04, 0x4B, 0x65, 0x6C,
                         0x76, 0x6F, 0x72, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x31, 0x32,
                         0x2E, 0x30, 0x35, 0x2E, 0x32, 0x30, 0x30, 0x39, 0x32, 0x2E, 0x33, 0x30, 0x6B};
    EXPECT_EQ(Fake_Block_Identify_Reply({}), block);
    EXPECT_EQ(Fake_List_Identify_Reply({}), (Bytes{0x17, 0x21, 0x2A, 0x62}));
    EXPECT_EQ(Fake_List_Identification_Frame({}).size(), 45u);
}

TEST_F(Link_E2E, A_Request_Waits_The_Reply_Delay_And_A_Good_Reply_Goes_To_Its_Protocol)
{
    const uint8_t headers[] = {comm::Block_Protocol, comm::List_Protocol, comm::Loader_Protocol};
    for (uint8_t header : headers) {
        SCOPED_TRACE(int(header));
        dispatched.clear();
        fake->Clear_Exchanges();
        const uint64_t sent = link->Frames_Sent;
        Queue({header, '#', 0x10, 0x20}, 5);
        // The frame waits for the send clock, set to the reply delay.
        EXPECT_EQ(link->Frames_Sent, sent) << "sent before the reply delay ran out";
        EXPECT_TRUE(link->Timer_Sending.isActive());
        EXPECT_EQ(link->Timer_Sending.interval(), 60);
        ASSERT_TRUE(Wait_Until([&] { return !dispatched.empty(); }, 2000));
        EXPECT_EQ(link->Frames_Sent, sent + 1);
        const Fake_Exchange ex = fake->Exchanges().at(0);
        EXPECT_EQ(ex.Request, (Bytes{header, '#', 0x10, 0x20, uint8_t(header + '#' + 0x30)}));
        EXPECT_EQ(dispatched, Bytes{header});
        EXPECT_EQ(last_reply, ex.Reply);
        EXPECT_EQ(comm::Frame_Sum(comm::state().Sending_Buf, 4), comm::state().Sending_Buf[4]);
    }
    EXPECT_EQ(quality_resets, 3);
    // Each reply read runs the per-reply work once, in its order.
    EXPECT_EQ(page_work, (std::vector<int>{10, 20, 30, 10, 20, 30, 10, 20, 30}));
    EXPECT_EQ(Logged(2) + Logged(3), 0);
}

// The program's start-up may run again (a test's fresh start): a participant added once more at
// its order takes its old place instead of running twice; a reset of the link's hooks drops all.
TEST(Reply_Participants, One_Participant_Per_Order_And_None_After_A_Hook_Reset)
{
    comm::reset_link_bindings();
    std::vector<char> ran;
    comm::add_reply_participant(20, [&] { ran.push_back('b'); });
    comm::add_reply_participant(10, [&] { ran.push_back('a'); });
    comm::add_reply_participant(20, [&] { ran.push_back('B'); });
    comm::run_reply_participants();
    EXPECT_EQ(ran, (std::vector<char>{'a', 'B'}));
    comm::reset_link_bindings();
    ran.clear();
    comm::run_reply_participants();
    EXPECT_TRUE(ran.empty());
}

TEST_F(Link_E2E, A_Three_Byte_Write_Reply_Is_Accepted_By_Its_Echo_Alone)
{
    fake->Set_Reply_Length('A', 3);
    Queue({0x35, 'A', 0x01, 0xF4}, 3);
    ASSERT_TRUE(Wait_Until([&] { return !dispatched.empty(); }, 2000));
    EXPECT_EQ(last_reply, (Bytes{0x35, 'A', 0x76}));
}

TEST_F(Link_E2E, Bad_Replies_Are_Refused_Logged_And_Answered_By_The_Resend_Rule)
{
    struct Bad {
        const char* name;
        std::function<void(Fake_Controller&)> arrange;
        int kind;
        int entries;  // a longer reply may leave a tail that is read as a short one
    };
    const Bad table[] = {
        {"wrong header echo", [](Fake_Controller& f) { f.Inject({Fault_Kind::Corrupt, 0x01, 0}); }, 2, 1},
        {"wrong command echo", [](Fake_Controller& f) { f.Inject({Fault_Kind::Corrupt, 0x04, 1}); }, 2, 1},
        {"bad sum", [](Fake_Controller& f) { f.Inject({Fault_Kind::Corrupt, 0x80, -1}); }, 2, 1},
        {"short", [](Fake_Controller& f) { f.Inject({Fault_Kind::Truncate, 1}); }, 3, 1},
        {"long", [](Fake_Controller& f) { f.Set_Reply_Length('X', 7); }, 2, 2},
        {"foreign header", [](Fake_Controller& f) { f.Inject({Fault_Kind::Foreign_Header, 0x42}); }, 2, 1},
        {"garbage before", [](Fake_Controller& f) { f.Inject({Fault_Kind::Garbage_Before, 3}); }, 2, 2},
    };
    for (uint8_t header : {comm::Block_Protocol, comm::List_Protocol}) {
        for (const Bad& bad : table) {
            SCOPED_TRACE(std::string(bad.name) + (header == comm::Block_Protocol ? " block" : " list"));
            Clear_Log();
            dispatched.clear();
            fake->Clear_Exchanges();
            bad.arrange(*fake);
            Queue({header, 'X', 0x01, 0x02}, 5);
            ASSERT_TRUE(Wait_Until([&] { return Logged(bad.kind) > 0; }, 2000));
            EXPECT_TRUE(dispatched.empty());
            // The frame goes again when the reply time-out runs out.
            EXPECT_TRUE(link->Timer_Sending.isActive());
            EXPECT_EQ(link->Timer_Sending.interval(), comm::Reply_Time_Out_Ms);
            // The same frame goes again and its good answer is taken.
            fake->Set_Reply_Length('X', 5);
            ASSERT_TRUE(Wait_Until([&] { return !dispatched.empty(); }, 2000));
            const auto ex = fake->Exchanges();
            ASSERT_EQ(ex.size(), 2u);
            EXPECT_EQ(ex[0].Request, ex[1].Request);
            const int entries = Logged(2) + Logged(3) + Logged(1);
            EXPECT_GE(entries, 1);
            EXPECT_LE(entries, bad.entries);
            // Only a List frame is a time-out worth logging; a Block frame simply goes again.
            EXPECT_EQ(Logged(10), header == comm::List_Protocol ? 1 : 0);
            EXPECT_EQ(Logged(11), header == comm::List_Protocol ? 1 : 0);
            EXPECT_FALSE(page_work.empty());
            page_work.clear();
        }
    }
}

TEST_F(Link_E2E, A_Reply_To_A_Header_No_Handler_Serves_Is_Logged_And_Dropped)
{
    fake->Register(0x42, Echo_Protocol(0x42));
    Queue({0x42, 'X', 0x01, 0x02}, 5);
    ASSERT_TRUE(Wait_Until([&] { return Logged(1) > 0; }, 2000));
    // The send clock's ticks: no time-out sends a frame of another header again.
    link->Timer_SendingTimer();
    link->Timer_SendingTimer();
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(link->Frames_Sent, 1u) << "a frame of another header is not sent again";
    EXPECT_EQ(fake->Exchange_Count(), 1u);
}

TEST_F(Link_E2E, A_Missing_Reply_Is_Followed_By_The_Time_Out_Rule_Of_Its_Protocol)
{
    struct Case {
        uint8_t header;
        uint8_t command;
        bool resent;          // the link sends the same frame again by itself
        int program_step;     // Program_Counter change, for the List program steps
        bool loader_hook;
    };
    const Case cases[] = {
        {comm::Block_Protocol, 'X', true, 0, false},  {comm::List_Protocol, 'X', true, 0, false},
        {comm::List_Protocol, '1', false, -1, false}, {comm::List_Protocol, '3', false, -2, false},
        {comm::Loader_Protocol, 0x81, true, 0, false}, {comm::Loader_Protocol, 0x86, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.header) + " " + std::to_string(c.command));
        fake->Clear_Exchanges();
        int programs = 0;
        int loader_time_outs = 0;
        protocols->On_Run_Comm_Program = [&] { ++programs; };
        owner.time_outs = &loader_time_outs;
        comm::state().Program_Counter = 10;
        fake->Go_Silent(true);
        Queue({c.header, c.command, 0x00, 0x00}, 5);
        ASSERT_TRUE(Wait_Requests(1));
        // Sent: the send clock now waits the reply time-out.
        EXPECT_TRUE(link->Timer_Sending.isActive());
        EXPECT_EQ(link->Timer_Sending.interval(), comm::Reply_Time_Out_Ms);
        if (c.resent) {
            ASSERT_TRUE(Wait_Requests(2, 3000));
            const auto ex = fake->Exchanges();
            EXPECT_EQ(ex[0].Request, ex[1].Request);
        } else {
            ASSERT_TRUE(Wait_Until([&] { return programs + loader_time_outs > 0; }, 3000));
            EXPECT_EQ(comm::state().Program_Counter, 10 + c.program_step);
            EXPECT_EQ(loader_time_outs, c.loader_hook ? 1 : 0);
        }
        link->Timer_Sending.stop();
        fake->Go_Silent(false);
        owner.time_outs = nullptr;
    }
}

TEST_F(Link_E2E, Identify_Requests_Alternate_Headers_Until_One_Is_Answered)
{
    fake->Go_Silent(true);
    link->Send_Identify();
    // The first request waits the reply delay, each next one the reply time-out.
    EXPECT_TRUE(link->Timer_Sending.isActive());
    EXPECT_EQ(link->Timer_Sending.interval(), 60);
    ASSERT_TRUE(Wait_Requests(1, 2500));
    EXPECT_EQ(link->Timer_Sending.interval(), comm::Reply_Time_Out_Ms);
    ASSERT_TRUE(Wait_Requests(3, 5000));
    auto ex = fake->Exchanges();
    EXPECT_EQ(ex[0].Request[0], comm::List_Protocol) << "from a zeroed buffer the first frame is a List one";
    EXPECT_EQ(ex[1].Request[0], comm::Block_Protocol);
    EXPECT_EQ(ex[2].Request[0], comm::List_Protocol);
    for (const auto& e : ex)
        EXPECT_EQ(e.Request, (Bytes{e.Request[0], '!', '!', '!', uint8_t(e.Request[0] + 0x63)}));

    // A Block controller answers only its own header: the 43-byte identification is taken.
    fake->Answer_All_Headers(false);
    fake->Go_Silent(false);
    ASSERT_TRUE(Wait_Until([&] { return !dispatched.empty(); }, 2500));
    EXPECT_EQ(dispatched, Bytes{comm::Block_Protocol});
    EXPECT_EQ(last_reply, Fake_Block_Identify_Reply({}));
}

TEST_F(Link_E2E, A_List_Controller_Answers_The_Identify_Request_With_Its_Length)
{
    Fake_Identity id;
    id.Generation = Fake_Generation::List;
    fake->Set_Identity(id);
    fake->Answer_All_Headers(false);
    link->Send_Identify();
    ASSERT_TRUE(Wait_Until([&] { return !dispatched.empty(); }, 2500));
    EXPECT_EQ(dispatched, Bytes{comm::List_Protocol});
    EXPECT_EQ(last_reply, (Bytes{0x17, 0x21, 0x2A, 0x62}));
}

TEST_F(Link_E2E, The_Port_Vanishing_Mid_Frame_Sets_The_Fault_Flag_Without_Harm)
{
    fake->Inject({Fault_Kind::Close_After, 0, 2});
    Queue({comm::Block_Protocol, '!', '!', '!'}, 43);
    ASSERT_TRUE(Wait_Until([] { return comm::state().Port_Fault_Flag != 0; }, 2000));
    // The link's clocks go on ticking over the dead line: no reply, no write, no crash.
    for (int tick = 0; tick < 3; ++tick) {
        link->Timer_SendingTimer();
        link->Timer_Check_TxTimer();
    }
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(link->Frames_Sent, 1u);
    EXPECT_EQ(comm::state().Port_Fault_Flag, 1);
}

TEST_F(Link_E2E, Nothing_The_Line_Sends_Overruns_Blocks_Or_Gets_Accepted)
{
    // A GUI timer that keeps count: it goes on firing while noise comes in.
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);

    // A flood of noise while a reply is awaited, then noise dribbling below the read interval.
    fake->Go_Silent(true);
    Queue({comm::Block_Protocol, '!', '!', '!'}, 43);
    Bytes noise(20000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 131 + 17);
    fake->Send_Raw(noise);
    EXPECT_TRUE(Wait_Until([&] { return ticks > 20 && Logged(2) + Logged(3) > 0; }, 10000))
        << "the GUI thread was held";
    fake->Send_Raw(Bytes(12, 0x35), milliseconds(250));
    ASSERT_TRUE(Wait_Raw_Received(noise.size() + 12, 10000));
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(comm::state().Port_Fault_Flag, 0);
    EXPECT_GT(Logged(2) + Logged(3), 0);
}

TEST_F(Link_E2E, Stray_Bytes_With_No_Request_Outstanding_Are_Dropped)
{
    comm::state().Rx_Expected_Length = 0;
    fake->Send_Raw(Bytes{0x35, 0x21, 0x00});
    ASSERT_TRUE(Wait_Raw_Received(3, 3000));
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(page_work.empty());
    EXPECT_EQ(link->ComPort.Input_Count(), 0);
}

TEST(Link_Port, A_Device_That_Does_Not_Exist_Is_No_Crash_And_No_Reopen_Loop)
{
    comm::reset_state();
    comm::reset_link_bindings();
    shell::Reset_Settings();
    shell::Settings().Port_Name = "/nonexistent/ttyQ9";
    comm::Link link;
    link.ComPort.Set_Port_Name(shell::Settings().Port_Name);
    link.ComPort.Open_Port();
    EXPECT_TRUE(link.ComPort.Connected());
    EXPECT_EQ(comm::state().Port_Fault_Flag, 1);
    EXPECT_FALSE(comm::Port_In_Registry());
    // Nothing can be written, and a port the system does not list is not reopened by the send
    // clock's ticks.
    link.Timer_SendingTimer();
    link.Timer_SendingTimer();
    EXPECT_EQ(link.Frames_Sent, 0u);
    EXPECT_EQ(comm::state().Port_Fault_Flag, 1);
}
