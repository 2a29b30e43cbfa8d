// The Configuration page's commands end to end: the page, the link and the real port component
// against the fake controller (Block_Protocol) on a pseudo-terminal at 9600-baud pace.
#include "Cfg_Link_Rig.h"

#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Transfer.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Services.h"
#include "link/Value_Codecs.h"
#include "core/Show_Message.h"

#include <QDir>

#include <atomic>
#include <map>
#include <memory>
#include <optional>

using namespace configuration;
using namespace test_support;

namespace {

class Cfg_Page_E2E : public Cfg_Link_Rig {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        Use_Test_Folder(60);
        Use_Car_File("AB123.cfg");
        state().Car_File_Named_Flag = 1;

        ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(Fake_Identity{.Version = Version_Text()}));
        Bind_Block_Link();
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
        // An identified controller of the older generation; the conversation polls live data.
        ASSERT_NO_FATAL_FAILURE(Start_Block_Polling(false));
    }

    virtual const char* Version_Text() const { return "2.30"; }
};

TEST_F(Cfg_Page_E2E, Receive_Shows_The_Controllers_Values)
{
    ASSERT_TRUE(Receive());
    // The fake holds an ignition period of 25000 for the switching speed: 1200 rpm.
    EXPECT_EQ(Cfg().PG_RPM, 1200);
    EXPECT_EQ(Ctl("Edit_CFG_PG_RPM").Text, "1200");
    EXPECT_EQ(Ctl("UpDown_CFG_PG_RPM").Position, 1200);
    EXPECT_EQ(Ctl("Edit_CFG_PG_RPM").Color, Mark_Color::Not_Default);
}

TEST_F(Cfg_Page_E2E, Immediate_Write_Sends_One_Frame_With_The_Last_Value)
{
    ASSERT_TRUE(Receive());
    shell::Settings().Transmit_Now = 1;
    fake->Clear_Exchanges();
    Click_UpDown("PG_RPM", true);
    Click_UpDown("PG_RPM", true);
    EXPECT_EQ(Pending_Letters(), Letters_Of(67));
    // Nothing goes out while the debounce runs: the conversation goes on polling. The second
    // request the fake takes was chosen after the clicks.
    EXPECT_TRUE(comm::Timer_Transmit_Now().isActive());
    EXPECT_EQ(comm::Timer_Transmit_Now().interval(), 700);
    ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= 2; }, 3000));
    EXPECT_TRUE(comm::Timer_Transmit_Now().isActive());
    EXPECT_EQ(Requests_Of('C'), 0u);
    comm::Timer_Transmit_NowTimer();
    ASSERT_TRUE(Wait_Until([&] { return Requests_Of('C') == 1; }, 3000));
    // One write only: the two requests after it are polls again.
    const size_t written = fake->Exchange_Count();
    ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= written + 2; }, 3000));
    EXPECT_EQ(Requests_Of('C'), 1u);
    // 1400 rpm: an ignition period of 30000000 / 1400 = 21428 (0x53B4).
    EXPECT_EQ(Fake_Letter('C'), (std::array<uint8_t, 2>{0x53, 0xB4}));
    comm::Timer_Transmit_SaveTimer();
    EXPECT_TRUE(Ctl("UpDown_CFG_GP_Time").Enabled);
}

TEST_F(Cfg_Page_E2E, Transmit_Puts_The_Whole_Page_Into_The_Controller)
{
    ASSERT_TRUE(Receive());
    // The read took the controller's own number; the fitter types the car's.
    ASSERT_TRUE(Edit_Car_NumChange("AB123"));
    Set_Position("UpDown_CFG_PG_RPM", 2000);
    Apply_Param_Editor("PG_RPM");
    Set_Position("UpDown_CFG_GP_Time", 15);
    Apply_Param_Editor("GP_Time");
    const int writes_before = fake->With_Lock([&] { return block->Config_Writes; });
    Button_CFG_TransmittClick();
    // A car number that the controller does not hold yet goes first.
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Write_Car_Number);
    ASSERT_TRUE(Wait_Until([&] { return comm::state().CFG_Write_Chain_Flag == 0 && Last_Command() == '#'; }, 15000));
    EXPECT_GT(fake->With_Lock([&] { return block->Config_Writes; }), writes_before);
    EXPECT_EQ(fake->With_Lock([&] { return block->Car_Number; })[0], 'A');

    // Read back: the controller holds what the page showed.
    Cfg().PG_RPM = 700;
    Cfg().GP_Time = 40;
    ASSERT_TRUE(Receive());
    EXPECT_EQ(Cfg().PG_RPM, 2000);
    EXPECT_EQ(Cfg().GP_Time, 15);
}

// Several of the controller's codes read as one value; a configuration read and written straight
// back leaves the controller holding exactly what it held.
TEST_F(Cfg_Page_E2E, Values_Left_Alone_Go_Back_As_The_Codes_They_Came_As)
{
    // Write order, p1 first. Each code reads as a value that codes afresh as another:
    const std::map<uint8_t, std::array<uint8_t, 2>> put = {
        {'A', {0x02, 0xC1}},  // code 705: 30.5 degrees reads 30, which codes as 700
        {'[', {0x03, 0x8B}},  // code 907: 50.7 degrees reads 50
        {'C', {0x75, 0x00}},  // period 29952 reads 1001 rpm, which codes as 29970
        {'G', {0x7D, 0x01}},  // 32001 reads 32 (32000)
        {'N', {3, 0x77}},     // influence 0.02 over its support: p2 comes from p1 and the support
        {'Q', {3, 0x66}},     // lambda influence 0.02 codes as 2
        {'R', {0, 0x80}},     // a time of 0 goes as 128 from 2.05
    };
    // The fake's own table, a tenth of a degree a code.
    Use_Linear_Temperature_Table(1);
    fake->With_Lock([&] {
        for (const auto& [l, p] : put)
            block->Set_Letter(l, p[0], p[1]);
    });
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(Edit_Car_NumChange("AB123"));
    const int writes_before = fake->With_Lock([&] { return block->Config_Writes; });
    Button_CFG_TransmittClick();
    ASSERT_TRUE(Wait_Until([&] { return comm::state().CFG_Write_Chain_Flag == 0 && Last_Command() == '#'; }, 15000));
    ASSERT_GT(fake->With_Lock([&] { return block->Config_Writes; }), writes_before);
    for (const auto& [l, p] : put)
        EXPECT_EQ(Fake_Letter(l), p) << "letter " << char(l);
}

// A car file loaded over values that read as the controller's own codes: the file's values go out
// coded afresh, so that every controller given the same file holds the same bytes.
TEST_F(Cfg_Page_E2E, Values_Loaded_From_A_Car_File_Go_Out_Coded_Afresh)
{
    Use_Linear_Temperature_Table(1);
    fake->With_Lock([&] {
        block->Set_Letter('A', 0x02, 0xC1);  // code 705: 30.5 degrees reads 30, which codes as 700
        block->Set_Letter('C', 0x75, 0x00);  // period 29952 reads 1001 rpm, which codes as 29970
    });
    ASSERT_TRUE(Receive());
    ASSERT_EQ(Cfg().PG_Temper, 30);
    ASSERT_EQ(Cfg().PG_RPM, 1001);
    ASSERT_TRUE(Edit_Car_NumChange("AB123"));
    Button_CFG_SaveClick();
    const std::string path = folder.Root() + "/Config/AB123.cfg";
    ASSERT_TRUE(Wait_Until([&] { return QFile::exists(QString::fromStdString(path)); }, 3000));
    Button_CFG_LoadClick();
    ASSERT_EQ(comm::state().Request_Code, Comm_Request_Load_CFG_File);
    ASSERT_TRUE(Wait_Until([&] { return comm::state().Request_Code == 0 && Last_Command() == '#'; }, 3000));
    ASSERT_EQ(Cfg().PG_Temper, 30);
    ASSERT_EQ(Cfg().PG_RPM, 1001);

    const int writes_before = fake->With_Lock([&] { return block->Config_Writes; });
    Button_CFG_TransmittClick();
    ASSERT_TRUE(Wait_Until([&] { return comm::state().CFG_Write_Chain_Flag == 0 && Last_Command() == '#'; }, 15000));
    ASSERT_GT(fake->With_Lock([&] { return block->Config_Writes; }), writes_before);
    EXPECT_EQ(Fake_Letter('A'), (std::array<uint8_t, 2>{0x02, 0xBC}));
    EXPECT_EQ(Fake_Letter('C'), (std::array<uint8_t, 2>{0x75, 0x12}));
}

TEST_F(Cfg_Page_E2E, Save_And_Load_Through_The_Page_While_Linked)
{
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(Edit_Car_NumChange("AB123"));
    Set_Position("UpDown_CFG_GP_Time", 25);
    Apply_Param_Editor("GP_Time");
    const Configuration_Class saved = Cfg();
    Button_CFG_SaveClick();
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Save_CFG_File);
    const std::string path = folder.Root() + "/Config/AB123.cfg";
    ASSERT_TRUE(Wait_Until([&] { return QFile::exists(QString::fromStdString(path)); }, 3000));

    Set_Position("UpDown_CFG_GP_Time", 40);
    Apply_Param_Editor("GP_Time");
    Button_CFG_LoadClick();
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Load_CFG_File);
    ASSERT_TRUE(Wait_Until([&] { return Cfg().GP_Time == 25; }, 3000));
    EXPECT_EQ(Ctl("Edit_CFG_GP_Time").Text, "2.5");
    EXPECT_EQ(Cfg().PG_RPM, saved.PG_RPM);
}

TEST_F(Cfg_Page_E2E, Transmit_Without_A_Link_Does_Nothing)
{
    ASSERT_TRUE(Receive());
    comm::state().Link_Up_Flag = 0;
    const Configuration_Class before = Cfg();
    fake->Clear_Exchanges();
    Button_CFG_TransmittClick();
    Button_CFG_ReceivClick();
    EXPECT_EQ(comm::state().Request_Code, 0);
    // The conversation goes on polling; the second request the fake takes was chosen after the
    // clicks.
    ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= 2; }, 3000));
    EXPECT_EQ(Requests_Of('A'), 0u);
    EXPECT_EQ(Requests_Of('$'), 0u);
    EXPECT_TRUE(Cfg() == before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.Root() + "/Config/AB123.cfg")));
}

TEST_F(Cfg_Page_E2E, Line_Lost_Mid_Transfer_Leaves_Model_And_Files_Alone)
{
    ASSERT_TRUE(Receive());
    Set_Position("UpDown_CFG_GP_Time", 30);
    Apply_Param_Editor("GP_Time");
    const Configuration_Class before = Cfg();
    Button_CFG_TransmittClick();
    ASSERT_TRUE(Wait_Until([&] { return Requests_Of('A') >= 1; }, 5000));
    shell::reset_message_state();
    fake->Go_Silent(true);
    // The link's watchdog gives up on the write and says so.
    EXPECT_TRUE(Wait_Until([] { return shell::message_state().Message_Text == "Error_CFG_Transmitt"; }, 9000));
    EXPECT_TRUE(Cfg().GP_Time == before.GP_Time && Cfg().PG_RPM == before.PG_RPM);
    // No car file is written by a write that did not end.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.Root() + "/Config/AB123.cfg")));
}

// The adapter is pulled while the page writes the whole configuration: the line goes at the tenth
// write frame. The link goes down on the port fault, before any watchdog, and still tells the
// fitter the controller was left half-written, not only that it is disconnected.
TEST_F(Cfg_Page_E2E, Port_Lost_Mid_Transfer_Says_The_Configuration_Was_Not_Transmitted)
{
    ASSERT_TRUE(Receive());
    auto writes = std::make_shared<std::atomic<int>>(0);
    fake->Register(0x35, Fake_Protocol{nullptr, [this, writes](const Bytes& r) -> std::optional<Bytes> {
                       if (r[1] >= 'A' && r[1] <= '_' && ++*writes == 10)
                           fake->Inject({Fault_Kind::Close_After, 0, 0});
                       return block->Answer(r);
                   }});
    shell::reset_message_state();
    Button_CFG_TransmittClick();
    ASSERT_TRUE(Wait_Until([&] { return comm::state().Port_Fault_Flag != 0 && comm::state().Link_Up_Flag == 0; }, 8000));
    EXPECT_EQ(writes->load(), 10);
    EXPECT_EQ(comm::state().Sending_Buf[1], 'J');
    // The watchdog is off once the port is lost: the message comes with the loss or never.
    EXPECT_FALSE(link->Timer_Connect.isActive());
    EXPECT_TRUE(Wait_Until([] { return shell::message_state().Message_Text == "Error_CFG_Transmitt"; }, 1000));
    EXPECT_EQ(shell::message_state().Message_Color, 255u);
}

// A controller older than 2.10 sends values its editors cannot hold: the range check repairs
// them, the fitter is told, and the repaired configuration goes back to the controller.
class Cfg_Page_E2E_Old : public Cfg_Page_E2E {
protected:
    const char* Version_Text() const override { return "2.05"; }
};

TEST_F(Cfg_Page_E2E_Old, Out_Of_Range_Values_Are_Repaired_Shown_And_Written_Back)
{
    shell::reset_message_state();
    fake->With_Lock([&] {
        block->Set_Letter('E', 99, block->Letter('E')[1]);  // 9.9 s gas-to-petrol time: above 5.0
    });
    ASSERT_TRUE(Receive());
    EXPECT_EQ(Cfg().GP_Time, 10);
    EXPECT_EQ(Ctl("Edit_CFG_GP_Time").Text, "1");
    EXPECT_EQ(shell::message_state().Message_Kind, 4);
    EXPECT_NE(shell::message_state().Message_Text.find("out of range"), std::string::npos);
    // The next live reply starts the write-back of the repaired configuration.
    ASSERT_TRUE(Wait_Until([&] { return Fake_Letter('E')[0] == 10; }, 8000));
    ASSERT_TRUE(Wait_Until([&] { return comm::state().CFG_Write_Chain_Flag == 0 && Last_Command() == '#'; }, 15000));
    EXPECT_EQ(state().CFG_Errors_Flag, 0);

    // A configuration within every limit is taken as it is, without a message.
    shell::reset_message_state();
    ASSERT_TRUE(Receive());
    EXPECT_EQ(Cfg().GP_Time, 10);
    EXPECT_EQ(shell::message_state().Message_Kind, 0);
}

} // namespace
