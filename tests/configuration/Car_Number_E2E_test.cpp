// The car number the controller holds, read over the real port component from the fake controller
// on a pseudo-terminal in both protocols, names the car file and brings its record; and the clients
// window's Load while linked runs between two frames of the running conversation.
#include "Cfg_Link_Rig.h"

#include "program/Served_Windows.h"
#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/configuration/DTB_Clients.h"
#include "model/Car_Config_File.h"
#include "windows/configuration/TForm_DTB.h"
#include "link/Comm_Request.h"

#include <QDir>
#include <QTreeWidget>

using namespace configuration;
using namespace test_support;

namespace {

std::string Line(const std::string& key, const std::string& value)
{
    return key + std::string(key.size() < 29 ? 29 - key.size() : 1, ' ') + value + " {}\r\n";
}

// The older generation (2.30) polled by the page's sequencer.
class Car_Number_Block_E2E : public Cfg_Link_Rig {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        Use_Test_Folder(60);
        Use_Car_File("OLD1.cfg");
        shell::state().Active_Page = 1;
        folder.Write("Config/AB123.cfg", Line("User_Name", "Ivan") + Line("Car_Model", "Lada") + Line("GP_Time", "25"));

        ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(Fake_Identity{.Version = "2.30"}, [](Fake_Block& b) {
            b.Car_Number = {'A', 'B', '1', '2', '3', 0xFF, 0xFF, 0xFF};
        }));
        Bind_Block_Link();
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
        ASSERT_NO_FATAL_FAILURE(Start_Block_Polling(true));
    }
};

TEST_F(Car_Number_Block_E2E, Read_Number_Brings_Its_Record)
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

TEST_F(Car_Number_Block_E2E, Clients_Window_Load_Runs_Between_Frames)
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
class Car_Number_List_E2E : public Cfg_Link_Rig {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        comm::Read_Codes() = comm::Read_Code_Memory();
        Use_Test_Folder(10);
        Use_Car_File("OLD1.cfg");
        // The fake of the newer generation holds the car KA123.
        folder.Write("Config/KA123.cfg", Line("User_Name", "Olga") + Line("User_Phone", "12345"));

        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(List_Identity("4.50")));
        page = std::make_unique<TabSheet_Configuration>();
        program::Served().Configuration = page.get();
        Bind_List_Link();
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
    }
};

TEST_F(Car_Number_List_E2E, Connect_Reads_The_Number_And_Its_Record)
{
    ASSERT_TRUE(Wait_Until([&] { return shell::Settings().CFG_File_Name == "KA123.cfg"; }, 8000));
    EXPECT_EQ(Cfg().Car_File_Base, "KA123");
    EXPECT_EQ(Cfg().User_Name, "Olga");
    EXPECT_EQ(Cfg().User_Phone, "12345");
    ASSERT_TRUE(Wait_Until([&] { return Ctl("Edit_User_Name").Text == "Olga"; }, 3000));
    EXPECT_EQ(Ctl("Edit_Car_Num").Text, "KA123");
}

} // namespace
