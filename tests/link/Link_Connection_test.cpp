// Connection, identification from cold, the watchdog and reconnection, end to end: the link bound to
// both protocols, the real port component, and the fake controller on a pseudo-terminal.
#include "core/Shell_Events.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "tools/shell/Link_Status_Look.h"
#include "link/Block_Sequencer.h"
#include "link/Firmware_Features.h"
#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Events.h"
#include "link/Link_Protocols.h"
#include "core/Show_Message.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/OstrelMSG_Class.h"
#include "support/Fake_Block.h"
#include "support/Fake_List.h"
#include "support/Qt_Wait.h"
#include "support/Temperature_Table.h"

#include <QTemporaryDir>

#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace test_support;

namespace {

TEST(Watchdog_Message, Names_The_Transfer_By_The_Last_Frame_Sent)
{
    struct Row {
        uint8_t header;
        uint8_t command;
        const char* key;
    };
    const Row rows[] = {
        {0x17, '"', "Error_CFG_Transmitt"}, {0x17, '$', "Error_CFG_Receiv"},  {0x17, '%', "Error_CFG_Receiv"},
        {0x17, '+', "Error_CFG_Receiv"},    {0x17, ',', "Error_CFG_Receiv"},  {0x17, '1', "Error_Data_Transmitt"},
        {0x17, '4', "Error_Data_Transmitt"}, {0x17, '5', ""},                  {0x17, '!', ""},
        {0x17, '#', ""},                    {0x17, 'A', ""},                  {0x35, '"', "Error_CFG_Transmitt"},
        {0x35, 'A', "Error_CFG_Transmitt"}, {0x35, 'M', "Error_CFG_Transmitt"}, {0x35, '_', "Error_CFG_Transmitt"},
        {0x35, '$', "Error_CFG_Receiv"},    {0x35, '+', "Error_CFG_Receiv"},  {0x35, ',', "Error_CFG_Receiv"},
        {0x35, '%', "Error_CLB_Receiv"},    {0x35, 'a', "Error_CLB_Transmitt"}, {0x35, 'c', "Error_CLB_Transmitt"},
        {0x35, 0x7F, "Error_CLB_Transmitt"}, {0x35, 0x80, ""},                 {0x35, '!', ""},
        {0x35, '#', ""},                    {0x35, '@', ""},                  {0x35, '`', ""},
        {0xF1, 0x86, ""},                   {0x00, '$', ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(comm::Watchdog_Message_Key(r.header, r.command), r.key)
            << "header " << int(r.header) << " command " << int(r.command);
}

Fake_Identity Block_Identity(const char* version)
{
    Fake_Identity id;
    id.Generation = Fake_Generation::Block;
    id.Name = "Kelvor";
    id.Version = version;
    return id;
}

// The lengths a controller of this version announces.
Fake_Identity Connection_List_Identity(const char* version)
{
    return Fake_List::Identity_Of(version);
}

// One controller on one pseudo-terminal, with the protocol of its generation.
struct Controller {
    explicit Controller(const Fake_Identity& id) : fake(id)
    {
        if (id.Generation == Fake_Generation::Block) {
            block = std::make_unique<Fake_Block>(id);
            Fake_Protocol inner = block->Protocol(fake);
            fake.Register(0x35, Fake_Protocol{inner.Request_Length, [this, inner](const Bytes& request) {
                                                  if (request.size() > 1 && request[1] == mute_command.load())
                                                      return std::optional<Bytes>();
                                                  return inner.Answer(request);
                                              }});
        } else {
            list = std::make_unique<Fake_List>(id);
            fake.Register(0x17, list->Protocol());
        }
        fake.Start();
    }
    // The controller's thread runs the protocols: it stops before they go.
    ~Controller() { fake.Stop(); }
    // Requests with this command go unanswered.
    std::atomic<uint8_t> mute_command{0};
    Fake_Controller fake;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_List> list;
};

class Link_Connection : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        configuration::Fill_RPM_Sources();
        configuration::Fill_Inject_Types();
        configuration::Fill_Lambda_Types();
        configuration::Create_Level_Sensor_Boxes(8);
        shell::state().Start_Folder = folder.path().toStdString();
        shell::Settings().Reply_Delay = 20;
        shell::Settings().CFG_File_Name = "";
        // Temperature code i stands for i - 40 degrees.
        Use_Linear_Temperature_Table();

        receiver = std::make_unique<QObject>();
        QObject::connect(&shell::shell_events(), &shell::Shell_Events::Message_Requested, receiver.get(), [this] {
            const shell::Message_State& m = shell::message_state();
            // The fake's configuration holds values beyond the page's editors; each read says so.
            if (m.Message_Text.rfind("The controller holds values outside their limits:", 0) == 0)
                return;
            messages.push_back(std::to_string(m.Message_Kind) + " " + m.Message_Text);
        });
        comm::Link_Events& e = comm::link_events();
        QObject::connect(&e, &comm::Link_Events::Frame_Sent, receiver.get(), [] {
            if (comm::state().Sending_Buf[1] == '!')
                sent_identify_headers().push_back(comm::state().Sending_Buf[0]);
        });
        // The controller label as the status bar shows it.
        QObject::connect(&e, &comm::Link_Events::Controller_Linked, receiver.get(), [this](bool linked) {
            const shell::Status_Look look = shell::Connect_Look(linked);
            connect_status = look.Text + "/" + std::to_string(look.Back_Slot);
        });
        QObject::connect(&e, &comm::Link_Events::Watchdog_Report, receiver.get(), [this] { ++reports; });
        sent_identify_headers().clear();
        link = std::make_unique<comm::Link>();
    }

    void TearDown() override
    {
        link.reset();
        receiver.reset();
        controller.reset();
        comm::reset_link_bindings();
        shell::reset_message_state();
        comm::reset_list_state();
        comm::reset_block_state();
        comm::reset_temperature_source();
    }

    static std::vector<uint8_t>& sent_identify_headers()
    {
        static std::vector<uint8_t> h;
        return h;
    }

    // The start-up connection: the stored port, listed by the system, opened through the services
    // the main window calls.
    void Connect_Stored_Port(const std::string& port)
    {
        shell::Settings().Port_Name = port;
        ASSERT_TRUE(comm::Port_In_Registry());
        comm::Set_Port_Name(shell::Settings().Port_Name);
        ASSERT_TRUE(comm::Open_Port());
    }

    bool Linked(int ms) { return Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, ms); }

    QTemporaryDir folder;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<QObject> receiver;
    std::unique_ptr<comm::Link> link;
    std::vector<std::string> messages;
    std::string connect_status;
    int reports = 0;
};

// From a cold start the identify header alternates 0x17, 0x35, ... until one generation answers;
// the identity, the version and the feature set follow the answer, and an impossible identity
// links with the oldest feature set.
TEST_F(Link_Connection, Either_Generation_Is_Identified_From_Cold)
{
    struct Row {
        Fake_Identity id;
        int32_t version;
        const char* shown_name;
        comm::Feature_Set_Kind set;
        bool low_byte_first;
    };
    Fake_Identity garbled = Block_Identity("9x.Q");
    garbled.Name = std::string("\x01\x07\xFF\x7F") + "Kelvor";
    garbled.Date = std::string("\x00\x00\x1B", 3) + "xx";
    const Row rows[] = {
        {Block_Identity("2.10"), 210, "Klv 4", comm::Feature_Set_Kind::Basic, false},
        {Block_Identity("3.00"), 230, "Klv 4", comm::Feature_Set_Kind::Basic, false},
        {Connection_List_Identity("2.58"), 258, "Clv 4", comm::Feature_Set_Kind::By_Version, false},
        {Connection_List_Identity("4.50"), 450, "Clv 4", comm::Feature_Set_Kind::By_Version, true},
        {garbled, 0, "Unknow", comm::Feature_Set_Kind::Basic, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id.Version);
        TearDown();
        SetUp();
        controller = std::make_unique<Controller>(r.id);
        ASSERT_TRUE(controller->fake.Ok());
        Connect_Stored_Port(controller->fake.Port_Path());
        ASSERT_TRUE(Linked(6000));
        const auto& headers = sent_identify_headers();
        ASSERT_FALSE(headers.empty());
        EXPECT_EQ(headers.front(), 0x17) << "the first identify frame on the wire";
        for (size_t i = 1; i < headers.size(); ++i)
            EXPECT_NE(headers[i], headers[i - 1]) << "identify headers alternate";
        EXPECT_EQ(headers.back(), r.id.Generation == Fake_Generation::Block ? 0x35 : 0x17);
        const comm::State& s = comm::state();
        EXPECT_EQ(s.Firmware_Version, r.version);
        EXPECT_EQ(configuration::state().Configuration.Program_Name, r.shown_name);
        EXPECT_EQ(s.Applied_Feature_Set, r.set);
        EXPECT_EQ(comm::Has_Feature(comm::Feature::Low_Byte_First), r.low_byte_first);
        for (char c : configuration::state().Configuration.Program_Date)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20);
        EXPECT_EQ(connect_status, std::string(r.shown_name) + "/36");
        EXPECT_TRUE(link->Timer_Connect.isActive());
        EXPECT_TRUE(link->Timer_Check_Tx.isActive());
        EXPECT_TRUE(messages.empty());
    }
}

// A controller that stops answering: the watchdog names the interrupted transfer, clears the
// pending request, tears the link down, and the link comes back when the controller answers.
// A firing without a message (live polling) does not silence the next link's reports.
TEST_F(Link_Connection, Watchdog_Reports_The_Interrupted_Transfer_And_The_Link_Comes_Back)
{
    controller = std::make_unique<Controller>(Block_Identity("2.30"));
    Fake_Controller& fake = controller->fake;
    Connect_Stored_Port(fake.Port_Path());
    ASSERT_TRUE(Linked(6000));
    EXPECT_TRUE(shell::state().Link_Up) << "the core's copy follows the link";
    // The whole controller is read after identification; then live data is polled.
    ASSERT_TRUE(Wait_Until([&] { return controller->fake.With_Lock([&] { return controller->block->Live_Replies; }) > 3; },
                           8000));

    // Live polling goes silent: no message, the link goes down and identification starts again.
    // The watchdog fires once a live request has gone unanswered.
    fake.Go_Silent(true);
    size_t before = fake.Exchange_Count();
    ASSERT_TRUE(Wait_Until([&] { return fake.Exchange_Count() > before; }, 3000));
    link->Timer_ConnectTimer();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(comm::state().Link_Up_Flag, 0);
    EXPECT_FALSE(shell::state().Link_Up);
    EXPECT_EQ(connect_status.substr(connect_status.find('/')), "/48");
    // Identifying goes on unanswered: the watchdog stays quiet.
    before = fake.Exchange_Count();
    ASSERT_TRUE(Wait_Until(
        [&] {
            const auto ex = fake.Exchanges();
            return ex.size() > before && ex.back().Request.size() > 1 && ex.back().Request[1] == '!';
        },
        3000));
    link->Timer_ConnectTimer();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(reports, 1);
    fake.Go_Silent(false);
    ASSERT_TRUE(Linked(6000));

    // A configuration read that gets no answer; the same frame goes out again meanwhile.
    ASSERT_TRUE(Wait_Until([&] { return controller->fake.With_Lock([&] { return controller->block->Live_Replies; }) > 3; },
                           8000));
    controller->mute_command = '$';
    comm::state().Request_Code = 3;
    ASSERT_TRUE(Wait_Until([] { return comm::state().Sending_Buf[1] == '$'; }, 3000));
    comm::state().Request_Code = 14;  // a request still waiting when the watchdog fires
    before = fake.Exchange_Count();
    EXPECT_TRUE(Wait_Until([&] { return fake.Exchange_Count() >= before + 1; }, 3000));
    EXPECT_EQ(comm::state().Sending_Buf[1], '$');
    link->Timer_ConnectTimer();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "7 Error_CFG_Receiv");
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_EQ(comm::state().Link_Up_Flag, 0);
    controller->mute_command = 0;
    ASSERT_TRUE(Linked(6000));
    EXPECT_EQ(comm::state().Firmware_Version, 230);
}

// The line hangs up (the device behind the stored path is gone) and a new device appears behind
// the same path: the link notices, waits while the system does not list the port, then reopens it
// and identifies the controller again.
TEST_F(Link_Connection, A_Port_That_Disappears_And_Reappears_Is_Reopened)
{
    const std::string path = folder.path().toStdString() + "/ttyKIT";
    auto point_at = [&](const std::string& target) {
        const std::string tmp = path + ".new";
        ::unlink(tmp.c_str());
        ASSERT_EQ(::symlink(target.c_str(), tmp.c_str()), 0);
        ASSERT_EQ(std::rename(tmp.c_str(), path.c_str()), 0);
    };
    controller = std::make_unique<Controller>(Block_Identity("2.30"));
    point_at(controller->fake.Port_Path());
    Connect_Stored_Port(path);
    ASSERT_TRUE(Linked(6000));

    controller.reset();
    ASSERT_TRUE(Wait_Until([] { return comm::state().Port_Open_Flag == 0 && comm::state().Link_Up_Flag == 0; }, 3000));
    EXPECT_EQ(comm::state().Request_Code, 0);
    // The send clock keeps trying; while the system does not list the port, it stays closed.
    EXPECT_TRUE(link->Timer_Sending.isActive());
    link->Timer_SendingTimer();
    link->Timer_SendingTimer();
    EXPECT_EQ(comm::state().Port_Open_Flag, 0) << "a port the system does not list stays closed";

    controller = std::make_unique<Controller>(Connection_List_Identity("4.50"));
    point_at(controller->fake.Port_Path());
    ASSERT_TRUE(Linked(8000));
    EXPECT_EQ(comm::state().Port_Open_Flag, 1);
    EXPECT_EQ(comm::state().Port_Fault_Flag, 0);
    EXPECT_EQ(comm::state().Firmware_Version, 450);
}

} // namespace
