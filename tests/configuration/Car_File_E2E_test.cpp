// Car files through the Configuration page's buttons, with the real port component against the
// fake controller (Block_Protocol, 2.30) on a pseudo-terminal: what the program receives and
// stores reads back, "Default" is no car, and a file that is not a car file is refused.
#include "Cfg_Link_Rig.h"

#include "model/Car_Config_File.h"
#include "model/Configuration_Services.h"
#include "model/Parameter_Table.h"
#include "link/Value_Codecs.h"
#include "core/Show_Message.h"
#include "core/File_Chooser.h"

#include <QDir>
#include <QFile>

#include <filesystem>

using namespace configuration;
using namespace test_support;

namespace {

std::string Differences_Car_File_E2E(const Configuration_Class& got, const Configuration_Class& want)
{
    std::string out;
    for (const Param_Desc& row : Parameter_Table()) {
        const bool same = row.field.is_text() ? row.field.Get_Text(got) == row.field.Get_Text(want)
                                              : row.field.Get_Int(got) == row.field.Get_Int(want);
        if (!same)
            out += std::string(" ") + row.name;
    }
    return out;
}

class Car_File_E2E : public Cfg_Link_Rig {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        Use_Test_Folder(60);
        Use_Car_File("AB123.cfg");

        // The controller holds the car of the current file; a read names the file after it.
        ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(Fake_Identity{.Version = "2.30"}, [](Fake_Block& b) {
            b.Car_Number = {'A', 'B', '1', '2', '3', 0xFF, 0xFF, 0xFF};
        }));
        Bind_Block_Link();
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
        // Identified as the controller's identification would: its name and version, its features.
        ASSERT_NO_FATAL_FAILURE(Start_Block_Polling(true));
    }

    // Two more replies of the conversation: whatever follows a reply has run.
    bool Two_More_Polls()
    {
        const size_t n = fake->Exchange_Count();
        return Wait_Until([&] { return fake->Exchange_Count() >= n + 2; }, 3000);
    }
    bool Exists(const std::string& name) { return QFile::exists(QString::fromStdString(folder.Path(name))); }
};

// What the program receives and stores reads back: the controller holds values at the ends of
// its page editors' ranges, or beyond them (a PG_Delay of 0, 0.3 s gas-to-petrol time), which the
// fitter is told of when they are read; saved and loaded back, the model is what was saved, and
// the next start loads the same file without a word.
TEST_F(Car_File_E2E, What_Was_Received_And_Saved_Loads_Back_And_Starts_Without_A_Message)
{
    struct Held {
        uint8_t delay, time, period_high, period_low;  // the controller's bytes
        int32_t PG_Delay, GP_Time, Inject_Period;      // as received
        const char* told;                              // what the read names beyond the editors
    };
    // 2.05 and later: a delay byte of 128 is a delay of 0.
    const Held beyond{128, 3, 0x00, 0x00, 0, 3, 0, "PG_Delay 0, GP_Time 3"};
    const Held ends{60, 50, 0x00, 0x00, 60, 50, 0, ""};
    for (const Held& h : {beyond, ends}) {
        SCOPED_TRACE(h.GP_Time);
        fake->With_Lock([&] {
            block->Set_Letter('\\', h.delay, block->Letter('\\')[1]);
            block->Set_Letter('E', h.time, block->Letter('E')[1]);
            block->Set_Letter('J', h.period_high, h.period_low);
            // Temperatures the editors show: code i stands for i - 40 degrees.
            block->Set_Letter('A', 0, 85);
            block->Set_Letter('[', 0, 100);
        });
        shell::reset_message_state();
        ASSERT_TRUE(Receive());
        ASSERT_EQ(Cfg().PG_Delay, h.PG_Delay);
        ASSERT_EQ(Cfg().GP_Time, h.GP_Time);
        ASSERT_EQ(Cfg().Inject_Period, h.Inject_Period);
        if (*h.told)
            EXPECT_EQ(shell::message_state().Message_Text,
                      std::string("The controller holds values outside their limits: ") + h.told);
        else
            EXPECT_EQ(shell::message_state().Message_Kind, 0) << shell::message_state().Message_Text;
        const Configuration_Class saved = Cfg();

        std::filesystem::remove(folder.Path("Config/AB123.cfg"));
        Button_CFG_SaveClick();
        ASSERT_TRUE(Wait_Until([&] { return Exists("Config/AB123.cfg"); }, 3000));
        ASSERT_TRUE(Two_More_Polls());

        Cfg().PG_Delay = 30;
        Cfg().GP_Time = 20;
        Cfg().Inject_Period = 100;
        shell::reset_message_state();
        state().Last_File_Error.clear();
        Button_CFG_LoadClick();
        ASSERT_TRUE(Wait_Until([&] { return Cfg().GP_Time == h.GP_Time || !state().Last_File_Error.empty(); }, 3000));
        ASSERT_TRUE(Two_More_Polls());
        EXPECT_EQ(Differences_Car_File_E2E(Cfg(), saved), "");
        EXPECT_EQ(state().Last_File_Error, "");
        EXPECT_EQ(shell::message_state().Message_Kind, 0) << shell::message_state().Message_Text;
    }

    // The next start: no link, the last car file loaded by the model's creation.
    link.reset();
    comm::state().Link_Up_Flag = 0;
    shell::reset_message_state();
    Init_Configuration();
    EXPECT_EQ(Cfg().PG_Delay, 60);
    EXPECT_EQ(Cfg().GP_Time, 50);
    EXPECT_EQ(Cfg().Inject_Period, 0);
    EXPECT_EQ(shell::message_state().Message_Kind, 0) << shell::message_state().Message_Text;
}

// "Default" is the factory configuration, no car: a write to the controller stores nothing under
// that name and sends the controller no car number.
// Without the temperature table every temperature reads as 0 whatever the controller holds: the
// fitter, told of the missing table already, is not told the controller holds them outside their
// limits; a value truly beyond its editor is still named.
TEST_F(Car_File_E2E, Read_Without_The_Temperature_Table_Names_No_Temperature)
{
    comm::reset_temperature_source();
    comm::temperature_source().File_Path = folder.Path("missing.dat");
    fake->With_Lock([&] {
        // A delay byte of 128 is a delay of 0, beyond its editor; the temperatures are in range.
        block->Set_Letter('\\', 128, block->Letter('\\')[1]);
        block->Set_Letter('E', 50, block->Letter('E')[1]);
        block->Set_Letter('A', 0, 85);
        block->Set_Letter('[', 0, 100);
    });
    shell::reset_message_state();
    ASSERT_TRUE(Receive());
    EXPECT_EQ(Cfg().PG_Temper, 0);
    EXPECT_EQ(shell::message_state().Message_Text, "The controller holds values outside their limits: PG_Delay 0");
}

TEST_F(Car_File_E2E, Default_Is_No_Car)
{
    // A controller without a car number; the read leaves no car, and the fitter chooses none.
    fake->With_Lock([&] { block->Car_Number.fill(0xFF); });
    ASSERT_TRUE(Receive());
    shell::Settings().CFG_File_Name = "Default";
    // The car number is written with "-" (index, character).
    const auto car_number = fake->With_Lock([&] { return block->Car_Number; });
    const size_t number_writes = Requests_Of('-');

    Button_CFG_TransmittClick();
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Write_Config);
    ASSERT_TRUE(Wait_Until([&] { return comm::state().CFG_Write_Chain_Flag == 0 && Last_Command() == '#'; }, 15000));
    ASSERT_TRUE(Two_More_Polls());

    EXPECT_EQ(fake->With_Lock([&] { return block->Car_Number; }), car_number);
    EXPECT_EQ(Requests_Of('-'), number_writes);
    EXPECT_EQ(Cfg().Car_ID, 0xFFFF);
    EXPECT_FALSE(Exists("Config/Default"));
    EXPECT_FALSE(Exists("Config/History/Default"));
}

// The Load button, not linked: a chosen file that is not a car file leaves the model, the car
// number and the current file as they were, and says why.
class Car_File_Page : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        shell::state().Start_Folder = folder.Root();
        shell::Settings().CFG_File_Path = folder.Root() + "/Config";
        shell::Settings().CFG_File_Name = "AB123.cfg";
        folder.Write("Config/AB123.cfg", "GP_Time 25\r\n");
        state().CFG_Load_Path = folder.Path("Config/AB123.cfg");
        Ctl("Edit_Car_Num").Text = "AB123";
    }
    void TearDown() override
    {
        shell::File_Chooser_Handler() = chooser_before;
        Cfg_Test::TearDown();
    }
    Temp_Folder folder;
    const shell::File_Chooser chooser_before = shell::File_Chooser_Handler();
};

TEST_F(Car_File_Page, Load_Refuses_A_File_That_Is_Not_A_Car_File)
{
    static const char jpeg_head[] = "\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01";
    const std::string picture(jpeg_head, sizeof jpeg_head - 1);
    folder.Write("Config/Photo.cfg", picture);
    Cfg().GP_Time = 40;
    const Configuration_Class before = Cfg();

    // Chosen in the open dialog.
    shell::Settings().Show_Dialogs = 1;
    shell::File_Chooser_Handler() = [&](const shell::File_Choice&) { return folder.Path("Config/Photo.cfg"); };
    Button_CFG_LoadClick();
    EXPECT_EQ(Differences_Car_File_E2E(Cfg(), before), "");
    EXPECT_EQ(shell::Settings().CFG_File_Name, "AB123.cfg");
    EXPECT_EQ(Ctl("Edit_Car_Num").Text, "AB123");
    EXPECT_EQ(state().CFG_Load_Path, folder.Path("Config/AB123.cfg"));
    EXPECT_EQ(shell::message_state().Message_Kind, 4);
    EXPECT_NE(shell::message_state().Message_Text.find("Photo.cfg\" configuration data in this file do not exist"),
              std::string::npos)
        << shell::message_state().Message_Text;
    EXPECT_EQ(folder.Read("Config/Photo.cfg"), picture);

    // The current file itself, without dialogs.
    shell::Settings().Show_Dialogs = 0;
    folder.Write("Config/AB123.cfg", "Just a note about the car\r\n");
    shell::reset_message_state();
    Button_CFG_LoadClick();
    EXPECT_EQ(Differences_Car_File_E2E(Cfg(), before), "");
    EXPECT_EQ(shell::message_state().Message_Kind, 4);

    // A car file loads as before.
    folder.Write("Config/AB123.cfg", "GP_Time 25\r\n");
    Button_CFG_LoadClick();
    EXPECT_EQ(Cfg().GP_Time, 25);
}

} // namespace
