// The boot-loader exchange on the real link and port, against the fake boot loader over a
// pseudo-terminal: polls, the upload record by record with its frames and gauge, and the time-out
// rules with the restart from the file's start. No window: its side is a few recorders here.
#include "tools/firmware/Firmware_Services.h"
#include "tools/firmware/Loader_Protocol.h"
#include "link/Comm_Request.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "support/Fake_Boot_Loader.h"
#include "support/Loader_Owner.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace test_support;
using firmware::loader;

namespace {

// Device "E": the letter, one full plain record at 01 00 (36 bytes in the file), one short record
// of three data bytes (5 bytes) and one full scrambled record (68 bytes): 110 bytes.
Bytes Plain_Data()
{
    Bytes d(32);
    std::iota(d.begin(), d.end(), uint8_t(0));
    return d;
}
Bytes Stored_Scrambled()
{
    Bytes d(66);
    std::iota(d.begin(), d.end(), uint8_t(0x80));
    return d;
}
std::string Example_File()
{
    Bytes f = {'E', 0x60, 0x01, 0x00};
    const Bytes plain = Plain_Data();
    f.insert(f.end(), plain.begin(), plain.end());
    f.push_back(0xF1);  // 01 + 00 + (0 + 1 + ... + 31) = 497 = 0x1F1
    for (uint8_t b : {0xF3, 0xAA, 0xBB, 0xCC, 0x31})  // AA + BB + CC = 0x231
        f.push_back(b);
    f.push_back(0xE0);
    f.push_back(0x5A);  // key
    const Bytes stored = Stored_Scrambled();
    f.insert(f.end(), stored.begin(), stored.end());
    return std::string(f.begin(), f.end());
}

Bytes Frame(Bytes bytes) { return Close_Frame(bytes); }

class Loader_Exchange : public ::testing::Test {
protected:
    Temp_Folder dir;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_Boot_Loader> boot;
    std::unique_ptr<comm::Link> link;
    std::vector<int64_t> gauge;
    std::vector<std::string> stopped;
    int completed = 0;
    int closed = 0;
    int connected = 0;
    // 0, 62, 21, 0, ...: the kind byte's low bits at both ends of their range.
    struct Kind_Bits : firmware::Loader_Kind_Bits_Seam {
        int n = 0;
        int Next() override
        {
            static const int bits[] = {0, 62, 21};
            return bits[n++ % 3];
        }
    } kind_bits;
    Loader_Exchange_Owner owner;

    void SetUp() override
    {
        comm::reset_state();
        comm::reset_link_bindings();
        shell::reset_state();
        shell::Reset_Settings();
        shell::Settings().Reply_Delay = 10;
        firmware::reset_state();
    }
    void TearDown() override
    {
        link.reset();
        if (fake)
            fake->Stop();
        comm::reset_link_bindings();
        firmware::reset_state();
    }

    void Start(uint8_t version = 5, char letter = 'E')
    {
        fake = std::make_unique<Fake_Controller>();
        ASSERT_TRUE(fake->Ok());
        boot = std::make_unique<Fake_Boot_Loader>(version, letter);
        fake->Register(0xF1, boot->Protocol());
        fake->Start();

        // The loader owns the port: it opens into the loader's polls.
        comm::Set_Port_Owner(&owner);
        // The window side, let go by the reset of the firmware state.
        firmware::Loader_Protocol* ex = &loader();
        QObject::connect(ex, &firmware::Loader_Protocol::Connected_State, [this] {
            ++connected;
            firmware::state().Loader_Connected_Flag = 1;
        });
        QObject::connect(ex, &firmware::Loader_Protocol::Close_Loader, [this] { ++closed; });
        QObject::connect(ex, &firmware::Loader_Protocol::Upload_Completed, [this] { ++completed; });
        QObject::connect(ex, &firmware::Loader_Protocol::Upload_Stopped,
                         [this](const std::string& key) { stopped.push_back(key); });
        QObject::connect(ex, &firmware::Loader_Protocol::Gauge_Changed,
                         [this] { gauge.push_back(loader().Gauge_Progress); });
        kind_bits.n = 0;
        ex->Kind_Bits_Seam = &kind_bits;

        link = std::make_unique<comm::Link>();
        shell::Settings().Port_Name = fake->Port_Path();
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
        ASSERT_TRUE(Wait_Until([&] { return boot->Polls() >= 2 && connected == 1; }, 5000)) << "no poll answered";
    }

    // Load's last steps: the file opened at its first record, the upload asked for.
    void Ask_Upload(const std::string& bytes)
    {
        loader().Firmware_Path = dir.Write("HEX/x.hex", bytes);
        ASSERT_TRUE(loader().Open_Firmware_File());
        comm::state().Request_Code = comm::Comm_Request_Loader_Start;
    }

    // The loader frames the fake took, from the first announce to the last data frame: P poll,
    // A announce, D data; lower case when the fake gave no answer.
    std::string Commands()
    {
        std::string s;
        for (const Fake_Exchange& e : fake->Exchanges()) {
            if (e.Request.size() < 2 || e.Request[0] != 0xF1)
                continue;
            char c = e.Request[1] == 0x81 ? 'P' : e.Request[1] == 0x83 ? 'A' : e.Request[1] == 0x86 ? 'D' : '?';
            s += e.Reply.empty() ? char(c + 32) : c;
        }
        const size_t a = s.find_first_of("Aa");
        const size_t d = s.find_last_of("Dd");
        return a == std::string::npos || d == std::string::npos ? std::string() : s.substr(a, d - a + 1);
    }
    std::vector<Bytes> Requests(uint8_t command)
    {
        std::vector<Bytes> out;
        for (const Fake_Exchange& e : fake->Exchanges())
            if (e.Request.size() >= 2 && e.Request[0] == 0xF1 && e.Request[1] == command)
                out.push_back(e.Request);
        return out;
    }
};

TEST_F(Loader_Exchange, Polls_Until_The_Boot_Loader_Answers_Then_Reads_Its_Version_And_Letter)
{
    ASSERT_NO_FATAL_FAILURE(Start(3, 'T'));
    for (const Bytes& poll : Requests(0x81))
        EXPECT_EQ(poll, (Bytes{0xF1, 0x81, 0x81, 0x81, 0x74}));
    EXPECT_EQ(loader().Loader_Version, 3);
    EXPECT_EQ(loader().Loader_Version_Text, "0.03");
    EXPECT_EQ(firmware::state().Loader_Device_Letter, 'T');
    // Polling goes on while connected and idle; the connected state ran once.
    const int polls = boot->Polls();
    ASSERT_TRUE(Wait_Until([&] { return boot->Polls() >= polls + 3; }, 5000));
    EXPECT_EQ(connected, 1);
}

TEST_F(Loader_Exchange, Version_Text_Drops_Trailing_Zeros)
{
    struct Row { int32_t version; const char* text; };
    for (const Row& r : {Row{0, "0"}, Row{1, "0.01"}, Row{3, "0.03"}, Row{10, "0.1"}, Row{25, "0.25"},
                         Row{100, "1"}, Row{230, "2.3"}, Row{255, "2.55"}})
        EXPECT_EQ(firmware::Loader_Protocol::Version_Text(r.version), r.text) << r.version;
}

// The three record kinds: frames and lengths as sent, the gauge in file bytes, the fake's copy.
TEST_F(Loader_Exchange, Sends_Each_Record_Kind_With_Its_Announce_And_Counts_File_Bytes)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Ask_Upload(Example_File()));
    EXPECT_EQ(loader().Gauge_Max, 110);
    ASSERT_TRUE(Wait_Until([&] { return completed == 1; }, 10000));

    EXPECT_EQ(Commands(), "ADADAD");
    const Bytes plain = Plain_Data(), stored = Stored_Scrambled();
    Bytes d1 = {0xF1, 0x86, 0x01, 0x00};
    d1.insert(d1.end(), plain.begin(), plain.end());
    Bytes d3 = {0xF1, 0x86};
    d3.insert(d3.end(), stored.begin(), stored.end());
    d3.push_back(0x5A);
    const std::vector<Bytes> announces = Requests(0x83), data = Requests(0x86);
    ASSERT_EQ(announces.size(), 3u);
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(announces[0], Frame({0xF1, 0x83, 0x40, 37}));
    EXPECT_EQ(announces[1], Frame({0xF1, 0x83, 0x80 | 62, 6}));
    EXPECT_EQ(announces[2], Frame({0xF1, 0x83, 0xC0 | 21, 70}));
    EXPECT_EQ(data[0], Frame(d1));
    EXPECT_EQ(data[1], Frame({0xF1, 0x86, 0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(data[2], Frame(d3));
    EXPECT_EQ(data[0].size(), 37u);
    EXPECT_EQ(data[1].size(), 6u);
    EXPECT_EQ(data[2].size(), 70u);

    // 1 for the letter, +1 per announce, + the record's further file bytes per data frame.
    EXPECT_EQ(gauge, (std::vector<int64_t>{1, 2, 37, 38, 42, 43, 110}));
    EXPECT_EQ(boot->Uploads_Begun(), 1);
    EXPECT_EQ(boot->Upload().size(), 3u);
    EXPECT_TRUE(boot->Errors().empty()) << boot->Errors().front();
    EXPECT_FALSE(loader().Firmware_File_Open);
    EXPECT_EQ(loader().Loader_Restart_Flag, 0);
    // Idle polling again afterwards.
    const int polls = boot->Polls();
    ASSERT_TRUE(Wait_Until([&] { return boot->Polls() >= polls + 2; }, 5000));
    EXPECT_TRUE(stopped.empty());
}

// The time-out rules: the first lost reply polls and starts again from the file's start; a lost
// reply after that repeats the announce, or takes the record off the gauge and announces it again.
TEST_F(Loader_Exchange, Lost_Replies_Restart_From_The_File_Start_Then_Repeat_The_Record)
{
    struct Drop { uint8_t command; int skip; };
    struct Row {
        const char* name;
        std::vector<Drop> drops;
        const char* commands;
        std::vector<int64_t> gauge;
    };
    const std::vector<Row> rows = {
        {"data of record 2 lost once", {{0x86, 1}}, "ADAdPADADAD", {1, 2, 37, 38, 42, 1, 2, 37, 38, 42, 43, 110}},
        {"data of record 2 lost, then again after the restart", {{0x86, 1}, {0x86, 3}}, "ADAdPADAdADAD",
         {1, 2, 37, 38, 42, 1, 2, 37, 38, 42, 37, 38, 42, 43, 110}},
        {"announce of record 2 lost once", {{0x83, 1}}, "ADaPADADAD", {1, 2, 37, 38, 1, 2, 37, 38, 42, 43, 110}},
        {"announce of record 2 lost, then again after the restart", {{0x83, 1}, {0x83, 3}}, "ADaPADaADAD",
         {1, 2, 37, 38, 1, 2, 37, 38, 42, 43, 110}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        gauge.clear();
        completed = 0;
        connected = 0;
        ASSERT_NO_FATAL_FAILURE(Start());
        for (const Drop& d : row.drops)
            boot->Drop(d.command, d.skip);
        ASSERT_NO_FATAL_FAILURE(Ask_Upload(Example_File()));
        ASSERT_TRUE(Wait_Until([&] { return completed == 1; }, 20000)) << Commands();
        EXPECT_EQ(Commands(), row.commands);
        EXPECT_EQ(gauge, row.gauge);
        // The fake holds the file's three records exactly once.
        const auto up = boot->Upload();
        ASSERT_EQ(up.size(), 3u);
        EXPECT_EQ(up[1].Data, (Bytes{0xAA, 0xBB, 0xCC}));
        EXPECT_EQ(boot->Uploads_Begun(), 2);
        EXPECT_TRUE(boot->Errors().empty());
        // A repeated announce is the same frame, its random bits included.
        const std::vector<Bytes> a = Requests(0x83);
        if (std::string(row.commands) == "ADaPADaADAD") {
            ASSERT_EQ(a.size(), 6u);
            EXPECT_EQ(a[3], a[4]);
        }
    }
}

// Faults the program stops on: nothing of a broken file or for another device goes out, and the
// boot loader is polled on.
TEST_F(Loader_Exchange, A_Short_Record_Or_Another_Device_Stops_Before_Anything_More_Is_Sent)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // A short record, then a plain full record cut after its address.
    std::string cut = {'E', char(0xF1), char(0x07), char(0x07), char(0x60), char(0x01), char(0x00)};
    ASSERT_NO_FATAL_FAILURE(Ask_Upload(cut));
    ASSERT_TRUE(Wait_Until([&] { return !stopped.empty(); }, 5000));
    EXPECT_EQ(stopped, std::vector<std::string>{"Error_Loader_File_Read"});
    EXPECT_EQ(Commands(), "AD");
    EXPECT_FALSE(loader().Firmware_File_Open);
    const int polls = boot->Polls();
    ASSERT_TRUE(Wait_Until([&] { return boot->Polls() >= polls + 2; }, 5000));
    EXPECT_EQ(completed, 0);

    // A restart meets another boot loader after a power cycle.
    stopped.clear();
    fake->Clear_Exchanges();
    boot->Drop(0x86, 1);
    ASSERT_NO_FATAL_FAILURE(Ask_Upload(Example_File()));
    // The poll of the restart goes unanswered until the other boot loader is there.
    ASSERT_TRUE(Wait_Until([&] { return boot->Data_Frames() >= 1; }, 5000));
    boot->Drop(0x81, 0, 1000);
    ASSERT_TRUE(Wait_Until([&] { return loader().Loader_Restart_Flag == 1; }, 5000));
    boot->Clear_Drops();
    boot->Power_On(5, 'T');
    ASSERT_TRUE(Wait_Until([&] { return !stopped.empty(); }, 20000));
    EXPECT_EQ(stopped, std::vector<std::string>{"Error_Loader_Restart_Device"});
    // Each stop is told in words the window can show.
    for (const char* key : {"Error_Loader_File_Read", "Error_Loader_Restart_Device"})
        EXPECT_FALSE(shell::Translate_Once(key).empty()) << key;
    EXPECT_EQ(Commands(), "ADAd");
    EXPECT_EQ(firmware::state().Loader_Device_Letter, 'T');
    EXPECT_EQ(completed, 0);

    // A file for another device than the boot loader's is not even opened (one replaced after
    // Load checked it).
    loader().Firmware_Path = dir.Write("HEX/x.hex", Example_File());
    EXPECT_FALSE(loader().Open_Firmware_File());
    EXPECT_FALSE(loader().Firmware_File_Open);
}

TEST_F(Loader_Exchange, Quit_Closes_At_The_Next_Reply_And_Sends_Nothing_More)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    comm::state().Request_Code = comm::Comm_Request_Loader_Quit;
    ASSERT_TRUE(Wait_Until([&] { return closed == 1; }, 5000));
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_EQ(Commands(), "");
}

} // namespace
