// The transmission error log: entries in the file, their lines by kind, the window.
#include "link/Link.h"
#include "core/Clock.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "program/Wiring.h"
#include "windows/link/TForm_OG_Error.h"
#include "link/TxRx_Error_Log.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Gives every test a log file in a temporary folder, a clock that stands still, and a request with
// its reply already in the buffers. The buffers matter because the log takes its dumps from the
// shared state and not from arguments.
class Error_Log_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        comm::reset_state();
        comm::reset_link_bindings();
        program::Wire_Program();
        shell::Reset_Settings();
        shell::state().Start_Folder = folder.path().toStdString();
        comm::Error_Log().Reset();
        // The clock function captures the fixture, so TearDown has to take it out again; left in
        // place it would read a destroyed object in the next test.
        shell::Clock() = [this] { return now; };
        comm::State& s = comm::state();
        // The last byte is the sum of the others: 35 + 21 + 21 + 21 = 98 hex.
        const uint8_t request[] = {0x35, 0x21, 0x21, 0x21, 0x98};
        std::memcpy(s.Request_Buf, request, 5);
        std::memcpy(s.Sending_Buf, request, 5);
        s.Request_Length = 5;
        const uint8_t reply[] = {0x35, 0x21, 0x24, 0x3E, 0x24, 0x20, 0x00, 0x01, 0x02, 0x00, 0x03, 0x04};
        std::memcpy(s.Receive_Buf, reply, sizeof reply);
    }
    void TearDown() override
    {
        // An entry logged without a window of the test's own builds the program's.
        delete comm::TForm_OG_Error::Built();
        comm::Error_Log().Reset();
        shell::Clock() = nullptr;
        shell::state().Start_Folder.clear();
    }

    // Returns an empty string when the file cannot be opened, so a missing log shows up as a
    // failed comparison. The file is read without text mode, which keeps the \r\n line ends as
    // they were written.
    std::string File()
    {
        QFile f(QString::fromStdString(comm::Error_Log().File_Path()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().toStdString();
    }
    // Built with the system's locale at run time, so the expected text holds on machines with
    // other date formats.
    std::string Stamp() const
    {
        const QLocale l = QLocale::system();
        return (l.toString(now.date(), QLocale::ShortFormat) + " " + l.toString(now.time(), QLocale::LongFormat))
            .toStdString();
    }

    QTemporaryDir folder;
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
};

} // namespace

TEST_F(Error_Log_Test, A_Short_Reply_Entry_Holds_The_Lengths_And_Both_Dumps)
{
    // The arguments are the error kind, the calculated sum, the received sum, the expected length
    // and the received length. For kind 3 the two sums do not appear in the entry.
    comm::Error_Log().Log_TxRx_Error(3, 0x12, 0x04, 43, 12);
    // The Data lines break off after five bytes with dots, while the last two lines give the full
    // dumps. The request has exactly five bytes and so gets no dots.
    const std::string expected = Stamp() + "\r\n" +
                                 "The quantity of byte is not equal Rx & Tx\r\n"
                                 "Expected byte = 43 d <> Receive byte = 12 d\r\n"
                                 "Tx quantity : 5; Data :  35 21 21 21 98\r\n"
                                 "Rx quantity : 12; Data :  35 21 24 3E 24...\r\n"
                                 "Tx = 5 -  35 21 21 21 98\r\n"
                                 "Rx = 12 -  35 21 24 3E 24 20 00 01 02 00 03 04\r\n"
                                 "\r\n";
    EXPECT_EQ(File(), expected);
    EXPECT_TRUE(comm::Error_Log().Error_Window_Shown);
}

TEST_F(Error_Log_Test, A_Refused_Reply_Names_The_Header_First_Then_The_Command_Then_The_Sum)
{
    // The first difference found decides. In the first row both bytes and the sum are wrong, yet
    // the header is named; in the second the command comes before the sum. The texts count bytes
    // from 1, so [1] is Receive_Buf[0].
    const struct {
        uint8_t rx0, rx1;
        const char* first;
        const char* second;
    } cases[] = {
        {0x17, 0x22, "Not equally Rx & Tx buffers [1]", "Rx buf [1] = 17 h <> Tx buf [1] = 35 h"},
        {0x35, 0x22, "Not equally Rx & Tx buffers [2]", "Rx buf [2] = 22 h <> Tx buf [2] = 21 h"},
        {0x35, 0x21, "Not equally KS", "Calc KS = 9E h <> Receive KS = 7E h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Starting each row with no file keeps an entry of an earlier row from satisfying the
        // search.
        QFile::remove(QString::fromStdString(comm::Error_Log().File_Path()));
        comm::state().Receive_Buf[0] = c.rx0;
        comm::state().Receive_Buf[1] = c.rx1;
        comm::Error_Log().Log_TxRx_Error(2, 0x9E, 0x7E, 5, 5);
        const std::string text = File();
        EXPECT_NE(text.find(Stamp() + "\r\n" + c.first + "\r\n" + c.second + "\r\n"), std::string::npos) << text;
    }
}

TEST_F(Error_Log_Test, Recording_With_Save_Down_Stamps_Only_A_New_File)
{
    comm::TxRx_Error_Log& log = comm::Error_Log();
    log.View.Edit_Tx_byte = "5";
    log.View.Edit_Tx_buf = " 35 23 23 23 9E";
    log.Button_OgErr_SaveClick(true);
    // The timer's handler is called directly, so the test does not wait for real time. The two
    // calls give two dumps under a single stamp, and letting Save up adds nothing.
    log.Timer_OgErr_SaveTimer();
    log.Timer_OgErr_SaveTimer();
    log.Button_OgErr_SaveClick(false);
    EXPECT_EQ(File(), Stamp() + "\r\nTx = 5 -  35 23 23 23 9E\r\n\r\nTx = 5 -  35 23 23 23 9E\r\n\r\n");

    // With Save up, a write with nothing waiting and no dumps is a stamp and an empty line.
    QFile::remove(QString::fromStdString(log.File_Path()));
    // Edit_Tx_byte still holds "5", but without the bytes themselves no Tx line is written.
    log.View.Edit_Tx_buf.clear();
    log.Write_TxRx_Log();
    EXPECT_EQ(File(), Stamp() + "\r\n\r\n");
}

TEST_F(Error_Log_Test, A_Link_Clock_Change_Is_An_Entry_Of_Its_Own_Before_The_One_Being_Made)
{
    // With no request length the first entry has no dumps either, so just the stamp and the empty
    // line are left to compare.
    comm::state().Request_Length = 0;
    comm::Link link;
    comm::TxRx_Error_Log& log = comm::Error_Log();
    log.Log_TxRx_Error(12, 0, 0, 0, 0);
    EXPECT_EQ(File(), Stamp() + "\r\n\r\n") << "the first check reports no change; kind 12 has no lines";

    // The first entry noted the timer as it stood then. Starting it makes the next check find a
    // difference, which is logged ahead of the entry that caused the check.
    link.Timer_Sending.start();
    comm::state().Request_Length = 5;
    log.Log_TxRx_Error(3, 0x12, 0x04, 43, 12);
    const std::string text = File();
    const size_t change = text.find("Changes of a condition of the SENDING timer\r\n"
                                    "Sending Timer = True;  Intrval = 100\r\n"
                                    "Data are not transmission Tx\r\n");
    const size_t own = text.find("The quantity of byte is not equal Rx & Tx\r\nExpected byte = 43 d");
    // Both texts must be found before their places are compared: npos is the largest value, so a
    // missing second text would otherwise pass as coming later.
    ASSERT_NE(change, std::string::npos) << text;
    ASSERT_NE(own, std::string::npos) << text;
    EXPECT_LT(change, own);
    EXPECT_EQ(text.find("Changes", own), std::string::npos) << "the entry keeps its own lines";
    link.Timer_Sending.stop();
}

TEST_F(Error_Log_Test, A_Log_File_That_Cannot_Be_Written_Is_No_Failure)
{
    // The folder does not exist and logging does not create it, so the file cannot be made; the
    // call must still return without an exception.
    shell::state().Start_Folder = folder.path().toStdString() + "/missing/folder";
    EXPECT_NO_THROW(comm::Error_Log().Log_TxRx_Error(2, 1, 2, 5, 5));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(comm::Error_Log().File_Path())));
}

TEST_F(Error_Log_Test, A_Log_File_That_Cannot_Be_Written_Is_Said_Once_With_The_Systems_Reason)
{
    const std::string root = folder.path().toStdString();
    struct Case {
        std::string start_folder;
        std::string reason;
    } cases[] = {
        {root + "/folder_in_the_way", "Is a directory"},
        {root + "/missing", "No such file or directory"},
    };
    // A folder with the log file's own name makes opening fail for another reason than a missing
    // path, so the two cases prove that the system's reason is passed on.
    QDir(folder.path()).mkpath("folder_in_the_way/OG_TxRx.err");
    for (const Case& c : cases) {
        shell::state().Start_Folder = c.start_folder;
        // Makes the log forget that it has already reported a failure; without this the second
        // case would stay silent.
        comm::Error_Log().Reset();
        shell::Clock() = [this] { return now; };
        shell::reset_message_state();
        comm::Error_Log().Log_TxRx_Error(2, 1, 2, 5, 5);
        const shell::Message_State& m = shell::message_state();
        EXPECT_EQ(m.Message_Text,
                  "The transmission error log was not saved: " + c.start_folder + "/OG_TxRx.err: " + c.reason);
        EXPECT_EQ(m.Message_Color, 0x0000FFu);
        // The next entries go to the window only: nothing more is said.
        shell::reset_message_state();
        comm::Error_Log().Log_TxRx_Error(3, 0x12, 0x04, 43, 12);
        EXPECT_TRUE(shell::message_state().Message_Text.empty()) << c.start_folder;
    }
    // Once the file can be written again, the entries go in.
    QDir(folder.path()).mkpath("missing");
    // Start_Folder still points to the folder of the last case, which now exists. No Reset is
    // needed: writing is tried again with every entry, and recovery is not announced.
    comm::Error_Log().Log_TxRx_Error(3, 0x12, 0x04, 43, 12);
    EXPECT_NE(File().find("Expected byte = 43 d <> Receive byte = 12 d"), std::string::npos);
    EXPECT_TRUE(shell::message_state().Message_Text.empty());
}

TEST_F(Error_Log_Test, The_Window_Opens_At_The_First_Entry_And_Clear_Empties_Only_The_View)
{
    comm::TForm_OG_Error window;
    comm::TxRx_Error_Log& log = comm::Error_Log();
    // Kind 0 brings the window up but adds no lines, so opening can be checked apart from the
    // text.
    log.Log_TxRx_Error(0, 0, 0, 0, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Memo_OgErr_Msg->toPlainText().isEmpty());
    log.Log_TxRx_Error(3, 0x12, 0x04, 43, 12);
    EXPECT_TRUE(window.Memo_OgErr_Msg->toPlainText().contains("Expected byte = 43 d <> Receive byte = 12 d"));
    EXPECT_EQ(window.Edit_Rx_byte->text(), "12");

    // Kept so that the comparison after the click shows that Clear left the file's contents alone.
    const std::string before = File();
    window.Button_OgErr_Clear->click();
    EXPECT_TRUE(window.Memo_OgErr_Msg->toPlainText().isEmpty());
    // Clear also lowers the flag that the first entry raised, although the window is still open at
    // this point.
    EXPECT_FALSE(log.Error_Window_Shown);
    EXPECT_EQ(File(), before);
    window.close();
    // Closing the window must leave no timer running behind it.
    EXPECT_FALSE(log.Timer_OgErr_Apply.isActive());
}
