// The Configuration page's commands without a controller: what each starts for the link, the car
// number written first, the car identity stamp and the file commands' refusals.
#include "Cfg_Test_Fixture.h"
#include "core/Clock.h"
#include "core/File_Chooser.h"

#include "tools/calibration/Calibration_Services.h"
#include "tools/configuration/CFG_Transfer.h"
#include "model/Configuration_Services.h"
#include "link/Block_Sequencer.h"
#include "link/Link_Events.h"
#include "core/Param_File.h"
#include "core/Show_Message.h"
#include "support/Temp_Folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace configuration;

namespace {

// Fixture for the page's commands: on top of the base model it adds a scratch folder, a fixed
// clock and silent dialogs. The table-driven cases call SetUp() again for each row, so it has to
// be repeatable, while TearDown() runs once at the end of the case.
class Cfg_Transfer : public Cfg_Test {
protected:
    void SetUp() override
    {
        // The base resets the program state and rebuilds the model, so it goes first and the
        // settings below are laid over the result.
        Cfg_Test::SetUp();
        // No dialogs unless a case asks for them.
        shell::Settings().Show_Dialogs = 0;
        shell::state().Start_Folder = folder.Root();
        shell::state().Settings_File_Name = "Drovan.ini";
        shell::Settings().CFG_File_Path = folder.Root() + "/Config";
        QDir().mkpath(QString::fromStdString(shell::Settings().CFG_File_Path));
        // Minute 7 and second 30 are fixed because the car identity is computed from them; a
        // running clock would make the expected numbers unpredictable.
        shell::Clock() = [] { return QDateTime(QDate(2026, 3, 14), QTime(10, 7, 30)); };
    }
    void TearDown() override
    {
        comm::reset_block_state();
        // A case's Random hook may hold a reference to a local of that case, so it must not
        // outlive it.
        transfer_hooks() = {};
        shell::Clock() = nullptr;
        shell::File_Chooser_Handler() = chooser_before;
        Cfg_Test::TearDown();
    }
    Temp_Folder folder;
    // Taken when the fixture is constructed, before SetUp(), so repeated SetUp() calls cannot
    // replace it with a handler the case installed.
    const shell::File_Chooser chooser_before = shell::File_Chooser_Handler();
};

// The number to send is the file name without its extension, compared with Car_File_Base.
// "AB123.cfg" against "XY9" differs, so the number is written first; against "AB123" the
// configuration is written directly.
TEST_F(Cfg_Transfer, Transmit_Starts_The_Write_With_The_Car_Number_Where_Needed)
{
    const struct {
        const char* what;
        int32_t firmware;
        uint8_t header;
        const char* file;
        const char* base;
        uint8_t request;
        // Expected maximum after the click: 32 for the configuration alone and 8 more when the car
        // number goes first, hence 40. Under header 0x17 the starting maximum of 7 is kept and
        // only the 8 is added, giving 15.
        int32_t gauge_max;
        bool stamped;
    } cases[] = {
        {"2.10: no car number, no identity", 210, 0x35, "AB123.cfg", "XY9", Comm_Request_Write_Config, 32, false},
        {"2.20, another number in the controller", 220, 0x35, "AB123.cfg", "XY9", Comm_Request_Write_Car_Number, 40, true},
        {"2.20, the same number", 220, 0x35, "AB123.cfg", "AB123", Comm_Request_Write_Config, 32, true},
        {"SL model 1.60", 160, 0x35, "AB123.cfg", "XY9", Comm_Request_Write_Car_Number, 40, true},
        {"List_Protocol leaves the gauge alone", 450, 0x17, "AB123.cfg", "XY9", Comm_Request_Write_Car_Number, 7 + 8, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The row before has changed Car_File_Base, Date_Save and the request, so the model is
        // rebuilt for this one.
        SetUp();
        comm::state().Link_Up_Flag = 1;
        comm::state().Firmware_Version = t.firmware;
        comm::state().Sending_Buf[0] = t.header;
        shell::Settings().CFG_File_Name = t.file;
        state().Car_File_Named_Flag = 1;
        Cfg().Car_File_Base = t.base;
        Cfg().Date_Save = "old";
        transfer_hooks().Random = [] { return 3; };
        Ctl("Gauge_Transmit").Max = 7;
        // Hidden beforehand, so that a visible gauge afterwards can only come from the click; with
        // header 0x17 it stays hidden.
        Ctl("Gauge_Transmit").Visible = false;
        Button_CFG_TransmittClick();
        EXPECT_EQ(comm::state().Request_Code, t.request);
        EXPECT_EQ(Ctl("Gauge_Transmit").Max, t.gauge_max);
        EXPECT_EQ(comm::state().CFG_Write_Chain_Flag, 1);
        EXPECT_EQ(Ctl("Gauge_Transmit").Visible, t.header != 0x17);
        if (t.stamped) {
            // The draw of 3 times second 30 gives 90, which is neither 0 nor FFFFh, so one draw is
            // enough.
            EXPECT_EQ(Cfg().Car_ID, 3 * 30);
            EXPECT_NE(Cfg().Date_Save, "old");
        } else {
            EXPECT_EQ(Cfg().Car_ID, 0xFFFF);
            EXPECT_EQ(Cfg().Date_Save, "old");
        }
        if (t.request == Comm_Request_Write_Car_Number) {
            EXPECT_EQ(Cfg().Car_File_Base, "AB123");
            // The number now stands in the controller's record: a second transmit sends none.
            Button_CFG_TransmittClick();
            EXPECT_EQ(comm::state().Request_Code, Comm_Request_Write_Config);
        }
    }
}

TEST_F(Cfg_Transfer, Car_Identity_Stamp)
{
    const struct {
        const char* what;
        bool named;
        int32_t firmware;
        // Successive results of the random hook; once they run out, the last one repeats.
        std::vector<int32_t> draws;
        QTime time;
        int32_t expected;
    } cases[] = {
        {"a draw of 0 takes minute x second", true, 230, {0}, QTime(10, 7, 30), 7 * 30},
        {"draw x second, 16 bits", true, 230, {40000}, QTime(10, 7, 30), (40000 * 30) & 0xFFFF},
        {"no car file named", false, 230, {5}, QTime(10, 7, 30), 0xFFFF},
        {"firmware without identity", true, 215, {5}, QTime(10, 7, 30), 0xFFFF},
        // A product of 0 or FFFFh would read as "no identity": the stamp is drawn again.
        {"second 0", true, 230, {5, 9}, QTime(10, 7, 0), 5},
        {"product FFFFh", true, 230, {0xFFFF / 5, 4}, QTime(10, 7, 5), 20},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        SetUp();
        state().Car_File_Named_Flag = t.named;
        comm::state().Firmware_Version = t.firmware;
        const QTime time = t.time;
        // The time is captured by copy because the clock stays installed after this pass of the
        // loop ends.
        shell::Clock() = [time] { return QDateTime(QDate(2026, 3, 14), time); };
        size_t next = 0;
        const std::vector<int32_t> draws = t.draws;
        // The counter is captured by reference and lives only for this pass, so the hook may be
        // called only until the next row replaces it or TearDown() clears it.
        transfer_hooks().Random = [&next, draws] { return draws[std::min(next++, draws.size() - 1)]; };
        Stamp_Car_ID();
        // Worked values: 40000 x 30 = 1200000, whose low 16 bits are 20352. A draw of 13107 at
        // second 5 gives 65535, which is refused, and the next draw gives 4 x 5 = 20.
        EXPECT_EQ(Cfg().Car_ID, t.expected);
        EXPECT_NE(Cfg().Car_ID, 0);
    }
}

TEST_F(Cfg_Transfer, Status_Panel_Comes_Back_After_The_Write)
{
    comm::state().Link_Up_Flag = 1;
    comm::state().Firmware_Version = 230;
    comm::state().Sending_Buf[0] = 0x35;
    Ctl("Panel_ErrorStatus").Visible = true;
    Button_CFG_TransmittClick();
    EXPECT_FALSE(Ctl("Panel_ErrorStatus").Visible);
    EXPECT_TRUE(Ctl("Gauge_Transmit").Visible);
    // Emitted by hand in place of a finished transfer. No event loop runs before the checks, so
    // the panels must be switched back during the emit itself.
    Q_EMIT comm::link_events().Write_Run_Complete();
    EXPECT_TRUE(Ctl("Panel_ErrorStatus").Visible);
    EXPECT_FALSE(Ctl("Gauge_Transmit").Visible);
}

TEST_F(Cfg_Transfer, Commands_Without_A_Link_Or_A_File)
{
    // Receive and transmit need the link.
    Button_CFG_ReceivClick();
    Button_CFG_TransmittClick();
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_EQ(comm::state().CFG_Write_Chain_Flag, 0);

    // No file chosen and no dialogs: the message, nothing loaded or saved.
    shell::Settings().Show_Dialogs = 0;
    // Fails the test if either command opens a dialog.
    shell::File_Chooser_Handler() = [](const shell::File_Choice&) {
        ADD_FAILURE() << "a dialog with Show_Dialogs off";
        return std::string();
    };
    shell::Settings().CFG_File_Name = "Default";
    // Differs from the factory value of 10, so a load or a reset to defaults would show.
    Cfg().GP_Time = 33;
    for (void (*command)() : {&Button_CFG_LoadClick, &Button_CFG_SaveClick}) {
        // Cleared before each command, so the message checked below is its own and not left from
        // the one before.
        shell::reset_message_state();
        command();
        EXPECT_EQ(shell::message_state().Message_Kind, shell::Kind_Text_Key);
        EXPECT_EQ(shell::message_state().Message_Text, "Error_CFG_file_not_select");
        EXPECT_EQ(Cfg().GP_Time, 33);
    }
    EXPECT_TRUE(QDir(QString::fromStdString(shell::Settings().CFG_File_Path)).isEmpty());

    // The save dialog cancelled: no file and no dated copy.
    shell::Settings().Show_Dialogs = 1;
    shell::Settings().CFG_File_Name = "AB123.cfg";
    shell::File_Chooser_Handler() = [](const shell::File_Choice&) { return std::string(); };
    Button_CFG_SaveClick();
    EXPECT_TRUE(QDir(QString::fromStdString(shell::Settings().CFG_File_Path)).isEmpty());

    // Without a link the chosen file is written at once, and loads back.
    shell::File_Chooser_Handler() = [](const shell::File_Choice& c) { return c.Folder + "/CD456.cfg"; };
    Button_CFG_SaveClick();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(shell::Settings().CFG_File_Path + "/CD456.cfg")));
    EXPECT_EQ(shell::Settings().CFG_File_Name, "CD456.cfg");
    // With Save_Dir the choice is in the settings file at once.
    EXPECT_TRUE(shell::Param_File_Has_Key(shell::Settings_File_Path(), "CFG_File_Name"));
    // Changed after saving, so the 33 expected below can only have come from the file.
    Cfg().GP_Time = 12;
    Button_CFG_LoadClick();
    EXPECT_EQ(Cfg().GP_Time, 33);
    // The editor shows tenths: 33 reads as 3.3.
    EXPECT_EQ(Ctl("Edit_CFG_GP_Time").Text, "3.3");
}

} // namespace

namespace {

TEST_F(Cfg_Transfer, Defaults_Are_Shown_And_Nothing_Is_Sent)
{
    // Link up and Transmit_Now on are set so that the empty queue below says something: the
    // defaults must not be sent even when edits could go out at once.
    comm::state().Link_Up_Flag = 1;
    shell::Settings().Transmit_Now = 1;
    calibration::state().CLB_Selected_Point = 3;
    Cfg().GP_Time = 40;
    Cfg().PG_Temper = 60;
    Button_CFG_DefaultClick();
    EXPECT_EQ(Cfg().GP_Time, 10);
    EXPECT_EQ(Cfg().PG_Temper, 30);
    EXPECT_EQ(Ctl("Edit_CFG_GP_Time").Text, "1");
    EXPECT_EQ(comm::state().Request_Code, 0);
    // Letter 0 makes an empty list, so no letter may be waiting.
    EXPECT_EQ(Pending_Letters(), Letters_Of(0));
    EXPECT_EQ(calibration::state().CLB_Selected_Point, -1);
}

} // namespace
