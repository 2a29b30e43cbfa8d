// The car number the controller holds, read over the real port component from the fake controller
// on a pseudo-terminal in both protocols, names the car file and brings its record; and the clients
// window's Load while linked runs between two frames of the running conversation.
#include "Cfg_Test_Fixture.h"

#include "tools/CFG_Car_Record.h"
#include "tools/CFG_Show.h"
#include "tools/CFG_Transfer.h"
#include "tools/DTB_Clients.h"
#include "model/Car_Config_File.h"
#include "windows/TForm_DTB.h"
#include "windows/TabSheet_Configuration.h"
#include "link/Block_Sequencer.h"
#include "link/Comm_Request.h"
#include "link/Identification.h"
#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Hooks.h"
#include "link/List_Link.h"
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"

#include <QDir>
#include <QTreeWidget>

#include <memory>

using namespace configuration;
using namespace test_support;

namespace {

std::string Line(const std::string& key, const std::string& value)
{
    return key + std::string(key.size() < 29 ? 29 - key.size() : 1, ' ') + value + " {}\r\n";
}

// The older generation (2.30) polled by the page's sequencer.
class Car_Number_Block_E2E : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        shell::state().Start_Folder = folder.Root();
        QDir().mkpath(QString::fromStdString(folder.Path("Config")));
        shell::Settings().CFG_File_Path = folder.Path("Config");
        shell::Settings().CFG_File_Name = "OLD1.cfg";
        shell::Settings().Reply_Delay = 60;
        shell::Settings().Show_Dialogs = 0;
        shell::state().Active_Page = 1;
        Use_Linear_Temperature_Table();
        folder.Write("Config/AB123.cfg", Line("User_Name", "Ivan") + Line("Car_Model", "Lada") + Line("GP_Time", "25"));

        Fake_Identity id;
        id.Version = "2.30";
        block = std::make_unique<Fake_Block>(id);
        block->Car_Number = {'A', 'B', '1', '2', '3', 0xFF, 0xFF, 0xFF};
        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        fake->Register(0x35, block->Protocol());
        fake->Start();

        comm::Link_Hooks& h = comm::hooks();
        h.Start_Connect_Program = [] {};
        h.Reply_Sequencer = [] {
            const comm::State& s = comm::state();
            comm::Reply_Sequencer(s.Receive_Buf, s.Rx_Expected_Length);
        };
        link = std::make_unique<comm::Link>();
        comm::Block_Hooks& b = comm::block_state().Hooks;
        b.Queue = [this](const comm::Block_Request& r) {
            comm::State& s = comm::state();
            comm::Put_Block_Request(s.Request_Buf, 0x35, r);
            s.Request_Length = 5;
            s.Rx_Expected_Length = static_cast<uint8_t>(r.Reply_Length);
            link->Queue_Tx_Frame();
        };
        b.Timers_Off = [this] { link->Timer_Connect.stop(); };
        b.Connect_On = [this] { link->Timer_Connect.start(); };
        b.Decode_Live_Data = nullptr;

        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
        Cfg().Program_Name = id.Name;
        Cfg().Program_Version = id.Version;
        comm::state().Firmware_Version = block->Version();
        comm::Apply_Capabilities();
        comm::state().Link_Up_Flag = 1;
        comm::state().Sending_Buf[0] = 0x35;
        link->Timer_Connect.start();
        Show_CFG();
        comm::Request_Live_Data();
        ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= 2; }, 3000));
    }

    void TearDown() override
    {
        link.reset();
        fake.reset();
        comm::reset_hooks();
        comm::reset_block_state();
        comm::reset_temperature_source();
        Cfg_Test::TearDown();
    }

    size_t Requests_Of(uint8_t command)
    {
        size_t n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 1 && e.Request[1] == command;
        return n;
    }

    Temp_Folder folder;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<comm::Link> link;
};

TEST_F(Car_Number_Block_E2E, ReadNumberBringsItsRecord)
{
    Button_CFG_ReceivClick();
    ASSERT_TRUE(Wait_Until([&] { return Requests_Of(',') > 0 && shell::Settings().CFG_File_Name == "AB123.cfg"; }, 5000));
    EXPECT_EQ(Cfg().Car_File_Base, "AB123");
    EXPECT_EQ(Cfg().User_Name, "Ivan");
    EXPECT_EQ(Ctl("Edit_Car_Num").Text, "AB123");
    EXPECT_EQ(Ctl("Edit_User_Name").Text, "Ivan");
    EXPECT_EQ(Car_Label_Color_Of("Label_Car_File"), 0x008000u);

    // A controller without a number: no car.
    fake->With_Lock([&] { block->Car_Number.fill(0xFF); });
    const size_t reads = Requests_Of(',');
    Button_CFG_ReceivClick();
    ASSERT_TRUE(Wait_Until([&] { return Requests_Of(',') > reads && shell::Settings().CFG_File_Name.empty(); }, 5000));
    EXPECT_EQ(Cfg().Car_File_Base, "");
    EXPECT_EQ(state().Car_File_Named_Flag, 0);
}

TEST_F(Car_Number_Block_E2E, ClientsWindowLoadRunsBetweenFrames)
{
    TForm_DTB dtb;
    dtb.show();
    dtb.FormActivate();
    ASSERT_EQ(dtb.ListView_DTB->topLevelItemCount(), 1);
    dtb.ListView_DTB->setCurrentItem(dtb.ListView_DTB->topLevelItem(0));
    dtb.Button_DTB_LoadClick();
    // Not yet: the load waits for the next reply of the running conversation.
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Load_CFG_File);
    EXPECT_NE(Cfg().GP_Time, 25);
    EXPECT_EQ(shell::Settings().CFG_File_Name, "AB123.cfg");
    ASSERT_TRUE(Wait_Until([&] { return Cfg().GP_Time == 25 && comm::state().Request_Code == 0; }, 3000));
    EXPECT_EQ(Cfg().User_Name, "Ivan");
    // The link goes on polling.
    const size_t loaded = fake->Exchange_Count();
    ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= loaded + 2; }, 3000));
    EXPECT_FALSE(dtb.isVisible());
}

// The newer generation: the connect program reads the number before the configuration.
class Car_Number_List_E2E : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        comm::Read_Codes() = comm::Read_Code_Memory();
        shell::state().Start_Folder = folder.Root();
        QDir().mkpath(QString::fromStdString(folder.Path("Config")));
        shell::Settings().CFG_File_Path = folder.Path("Config");
        shell::Settings().CFG_File_Name = "OLD1.cfg";
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Show_Dialogs = 0;
        Use_Linear_Temperature_Table();
        // The fake of the newer generation holds the car KA123.
        folder.Write("Config/KA123.cfg", Line("User_Name", "Olga") + Line("User_Phone", "12345"));

        Fake_Identity id;
        id.Generation = Fake_Generation::List;
        id.Name = "Celvaro4";
        id.Version = "4.50";
        id.Config_Length = 128;
        id.Map_Length = 36;
        id.Injector_Length = 4;
        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        list = std::make_unique<Fake_List>(id);
        fake->Register(0x17, list->Protocol());
        fake->Start();

        page = std::make_unique<TabSheet_Configuration>();
        link = std::make_unique<comm::Link>();
        comm::Install_Link_Protocols(*link);
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
    }

    void TearDown() override
    {
        link.reset();
        page.reset();
        fake.reset();
        comm::reset_hooks();
        comm::reset_list_state();
        comm::reset_block_state();
        comm::reset_temperature_source();
        Cfg_Test::TearDown();
    }

    Temp_Folder folder;
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<TabSheet_Configuration> page;
    std::unique_ptr<comm::Link> link;
};

TEST_F(Car_Number_List_E2E, ConnectReadsTheNumberAndItsRecord)
{
    ASSERT_TRUE(Wait_Until([&] { return shell::Settings().CFG_File_Name == "KA123.cfg"; }, 8000));
    EXPECT_EQ(Cfg().Car_File_Base, "KA123");
    EXPECT_EQ(Cfg().User_Name, "Olga");
    EXPECT_EQ(Cfg().User_Phone, "12345");
    ASSERT_TRUE(Wait_Until([&] { return Ctl("Edit_User_Name").Text == "Olga"; }, 3000));
    EXPECT_EQ(Ctl("Edit_Car_Num").Text, "KA123");
}

} // namespace
