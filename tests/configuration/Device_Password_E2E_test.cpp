// The device password end to end: the whole program offscreen, linked over a pseudo-terminal to
// the newer-generation fake controller (4.50, which has the password feature). The fake holds the
// 64-byte block; the connect program reads it, Set and Clear write it, Default writes it with the
// factory configuration. Expected blocks are written out byte by byte.
#include "support/Live_Program_Rig.h"
#include "core/Clock.h"
#include "support/Program_Windows.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "link/Link.h"
#include "platform/Code_Page.h"
#include "program/TForm_OstrelGAS.h"
#include "tools/link/Device_Password.h"
#include "windows/link/TForm_PSW.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using namespace test_support;
using shell::TForm_OstrelGAS;

namespace {

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }
Bytes FF(size_t n) { return Bytes(n, 0xFF); }
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class Device_Password_E2E : public Live_Program_Rig {
protected:
    std::vector<std::string> asked;
    bool answer = true;
    std::mutex m;
    std::vector<uint8_t> commands;  // every request's command byte, as the fake saw them

    void SetUp() override
    {
        Live_Program_Rig::SetUp();
        shell::Clock() = [] { return QDateTime::fromSecsSinceEpoch(1765627200); };  // 13.12.2025, noon
        shell::Ask_Yes_No_Handler() = [this](const std::string&, const std::string& q) {
            asked.push_back(q);
            return answer;
        };
    }
    void TearDown() override
    {
        if (list)
            list->On_Request = nullptr;
        shell::Ask_Yes_No_Handler() = nullptr;
        shell::Clock() = nullptr;
        Live_Program_Rig::TearDown();
    }
    void Link_Up()
    {
        ASSERT_NO_FATAL_FAILURE(Start(Idle_Engine(800, 4)));
        list->On_Request = [this](const Bytes& r) {
            std::lock_guard<std::mutex> lock(m);
            commands.push_back(r[1]);
        };
    }
    std::vector<uint8_t> Commands()
    {
        std::lock_guard<std::mutex> lock(m);
        return commands;
    }
    void Clear_Commands()
    {
        std::lock_guard<std::mutex> lock(m);
        commands.clear();
    }
    // The watchdog's handler with the link up: the link starts again from identification.
    void Reconnect()
    {
        const int reads = list->Frames('9');
        test_support::Main_Window()->Link_Engine->Timer_ConnectTimer();
        ASSERT_TRUE(Wait_Until(
            [&] {
                const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
                return list->Frames('9') > reads && comm::state().Link_Up_Flag == 1 && comm::state().Initial_Read_Flag == 0 &&
                       lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop;
            },
            10000))
            << "no second connection";
    }
    // A request code's program has run to its end and the loop polls again.
    void Wait_Written(int writes)
    {
        ASSERT_TRUE(Wait_Until([&] { return list->Password_Writes() >= writes && comm::state().Request_Code == 0; }, 10000));
        ASSERT_TRUE(Wait_Polling());
    }
    comm::TForm_PSW& W() { return *test_support::Reach_Password_Window(); }
    bool Pages_Enabled() { return test_support::Main_Window()->PageControl_OstrelGAS->isEnabled() && test_support::Main_Window()->Button_Input->isEnabled(); }
    std::string Passwords() { return dir.Read("Passwords.txt"); }
};

TEST_F(Device_Password_E2E, A_Password_Not_Remembered_Locks_The_Pages_Until_It_Is_Typed)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    // A controller with no password: access, no window.
    EXPECT_GE(list->Frames('9'), 1);
    EXPECT_FALSE(W().isVisible());
    EXPECT_TRUE(Pages_Enabled());
    // The main window shown once: the title may carry the owner.
    test_support::Main_Window()->show();
    // It holds "Key1" and an owner record; the next connection reads it.
    list->Set_Password_Block(Cat({B("Key1"), FF(4), B("01.02.2026/Ann//555///hi"), FF(32)}));
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(TForm_OstrelGAS::Configuration);
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ASSERT_TRUE(W().isVisible());
    EXPECT_TRUE(W().Panel_PSW_Check->isVisible());
    EXPECT_FALSE(Pages_Enabled());
    EXPECT_TRUE(W().Memo_PSW->toPlainText().contains("By setting : Ann"));

    // A wrong password: the red warning, nothing sent.
    Clear_Commands();
    QTest::keyClicks(W().Edit_PSW_Input, "key1");
    QTest::mouseClick(W().Button_PSW_Check, Qt::LeftButton);
    EXPECT_TRUE(W().Panel_PSW_Check->isVisible());
    EXPECT_TRUE(W().Label_PSW_Input->styleSheet().contains("#FF0000"));
    EXPECT_EQ(comm::state().Request_Code, 0);
    ASSERT_TRUE(Wait_Polling());
    for (uint8_t c : Commands())
        EXPECT_TRUE(c == '#' || c == '%' || c == 0x27 || c == 0x28) << "sent " << int(c);
    EXPECT_FALSE(Pages_Enabled());

    // The right one, remembered: a line in the file, the ok panel, closed by its timer, access.
    QTest::mouseClick(W().CheckBox_PSW_Save, Qt::LeftButton);
    QTest::keyClicks(W().Edit_PSW_Input, "Key1");
    QTest::keyClick(W().Edit_PSW_Input, Qt::Key_Return);
    EXPECT_TRUE(W().Panel_PSW_Ok->isVisible());
    EXPECT_EQ(Passwords().substr(0, 29), "Key1" + std::string(25, ' '));
    EXPECT_NE(Passwords().find("{01.02.2026/Ann//555///hi}\r\n"), std::string::npos);
    W().Timer_PSW_OKTimer();
    EXPECT_FALSE(W().isVisible());
    EXPECT_TRUE(Pages_Enabled());
    EXPECT_TRUE(test_support::Main_Window()->windowTitle().endsWith(QString(15, ' ') + "By setting - Ann"))
        << test_support::Main_Window()->windowTitle().toStdString();
    EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), TForm_OstrelGAS::Configuration);

    // The next connection: access without the window.
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    EXPECT_FALSE(W().isVisible());
    EXPECT_TRUE(Pages_Enabled());
}

TEST_F(Device_Password_E2E, Closing_Without_Access_Returns_To_The_General_Page)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    list->Set_Password_Block(Cat({B("Key1"), FF(60)}));
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(TForm_OstrelGAS::Calibration);
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ASSERT_TRUE(W().Panel_PSW_Check->isVisible());
    W().close();
    EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), TForm_OstrelGAS::General);
    EXPECT_FALSE(Pages_Enabled());
}

TEST_F(Device_Password_E2E, Set_Then_Clear_In_The_Same_Run)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    // Opened by the Configuration page's button: no password yet, the warning panel.
    test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_User_Password")->click();
    ASSERT_TRUE(W().isVisible());
    ASSERT_TRUE(W().Panel_PSW_Warning->isVisible());
    EXPECT_FALSE(W().CheckBox_PSW_Not_Show->isVisible());
    QTest::mouseClick(W().Button_PSW_Setting, Qt::LeftButton);
    QTest::keyClicks(W().Edit_PSW_pass1, "ab");
    QTest::keyClicks(W().Edit_PSW_pass2, "ab");
    QTest::keyClicks(W().Edit_PSW_Name, "Ann");
    QTest::keyClicks(W().Edit_PSW_Phone, "555");
    QTest::keyClicks(W().Memo_PSW_Comm, "hi");
    // A refused confirmation changes nothing.
    answer = false;
    QTest::mouseClick(W().Button_PSW_Set, Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure"}));
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_TRUE(W().Panel_PSW_Set->isVisible());
    answer = true;
    QTest::mouseClick(W().Button_PSW_Set, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Wait_Written(1));
    EXPECT_EQ(list->Password_Block(), Cat({B("ab"), FF(6), B("13.12.2025/Ann//555///hi"), FF(32)}));
    EXPECT_EQ(shell::Settings().CheckPassword, 1);
    // The Set program remembers what it wrote.
    EXPECT_EQ(Passwords().substr(0, 29), "ab" + std::string(27, ' '));
    W().Timer_PSW_OKTimer();

    // Clear: eight 0xFF and that Set's record.
    test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_User_Password")->click();
    ASSERT_TRUE(W().Panel_PSW_Set->isVisible());
    QTest::mouseClick(W().Button_PSW_Clr, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Wait_Written(2));
    EXPECT_EQ(list->Password_Block(), Cat({FF(8), B("13.12.2025/Ann//555///hi"), FF(32)}));
    EXPECT_TRUE(Pages_Enabled());
    // The next connection finds no password.
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    EXPECT_TRUE(comm::psw_state().PSW_Password.empty());
    EXPECT_TRUE(Pages_Enabled());
}

TEST_F(Device_Password_E2E, Default_Clears_The_Password_And_Writes_The_Factory_Configuration)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    // A controller locked by a password, with values away from the factory ones: the
    // gas-switching temperature 'A' at 50 degrees (code 400 + 500 tenths) and the gas time 'E'
    // (first byte, tenths of a second) at 3.0 s.
    list->Set_Password_Block(Cat({B("Key1"), FF(4), B("01.02.2026/Ann"), FF(42)}));
    list->Set_Letter('A', 0x03, 0x84);
    list->Set_Letter('E', 30, list->Letter('E')[1]);
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ASSERT_TRUE(W().Panel_PSW_Check->isVisible());
    Clear_Commands();
    QTest::mouseClick(W().Button_PSW_Default, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Wait_Written(1));
    EXPECT_EQ(list->Password_Block(), FF(64));
    // Factory values: 30 degrees is code 400 + 300 = 700 (0x02BC); the gas time 1.0 s is 10.
    EXPECT_EQ(list->Letter('A'), (std::array<uint8_t, 2>{0x02, 0xBC}));
    EXPECT_EQ(list->Letter('E')[0], 10);
    EXPECT_TRUE(Pages_Enabled());
    EXPECT_EQ(W().Label_PSW_Ok->text(), "Password canceled and set to factory settings");
    // The default map of the 8-point grid with LPG on (the factory setting) for the fake's
    // injector type 3, whose line has the offset 2.0 ms: gas 23 / 25 x g + 2 ms, petrol g ms.
    const int grid[9] = {0, 2, 4, 6, 9, 12, 16, 20, 25};
    const int gas[9] = {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
    const Fake_Map map = list->Map();
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(map[i].Gas, gas[i]) << "point " << i;
        EXPECT_EQ(map[i].Petrol & 0x7FFF, grid[i] * 1000) << "point " << i;
    }
    // The frames: the password block announced and written, then the configuration, the
    // RPM-dependence map, the calibration map and the injector factors.
    const std::vector<uint8_t> sent = Commands();
    const auto first = [&](uint8_t c) { return std::find(sent.begin(), sent.end(), c) - sent.begin(); };
    ASSERT_LT(first('8'), std::ptrdiff_t(sent.size()));
    EXPECT_EQ(sent[size_t(first('8')) - 1], '1');
    EXPECT_LT(first('8'), first('2'));
}

// A controller that holds a password and no owner record: checked, then a new password set with
// the owner's fields. The record goes out with the day's date in front, so the next connection
// reads every field back in its place.
TEST_F(Device_Password_E2E, A_New_Owner_Record_Over_None_Reads_Back_Field_By_Field)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    list->Set_Password_Block(Cat({B("ab"), FF(62)}));
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ASSERT_TRUE(W().Panel_PSW_Check->isVisible());
    QTest::keyClicks(W().Edit_PSW_Input, "ab");
    QTest::mouseClick(W().Button_PSW_Check, Qt::LeftButton);
    ASSERT_TRUE(W().Panel_PSW_Ok->isVisible());
    W().Timer_PSW_OKTimer();

    test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_User_Password")->click();
    ASSERT_TRUE(W().Panel_PSW_Set->isVisible());
    // The checked password stands in both edits: typed over.
    W().Edit_PSW_pass1->selectAll();
    QTest::keyClicks(W().Edit_PSW_pass1, "cd");
    W().Edit_PSW_pass2->selectAll();
    QTest::keyClicks(W().Edit_PSW_pass2, "cd");
    QTest::keyClicks(W().Edit_PSW_Name, "Ivan Petrov");
    QTest::keyClicks(W().Edit_PSW_Phone, "555");
    QTest::keyClicks(W().Memo_PSW_Comm, "hi");
    QTest::mouseClick(W().Button_PSW_Set, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Wait_Written(1));
    EXPECT_EQ(list->Password_Block(), Cat({B("cd"), FF(6), B("13.12.2025/Ivan Petrov//555///hi"), FF(24)}));
    EXPECT_EQ(W().Label_PSW_Date_Set->text(), "13.12.2025");
    W().Timer_PSW_OKTimer();

    comm::psw_state().Name.clear();
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    const comm::PSW_State& s = comm::psw_state();
    EXPECT_EQ(s.PSW_Password, "cd");
    EXPECT_EQ(s.Date_Set, "13.12.2025");
    EXPECT_EQ(s.Name, "Ivan Petrov");
    EXPECT_EQ(s.Phone, "555");
    EXPECT_EQ(s.Comment, "hi");
}

TEST_F(Device_Password_E2E, A_Lost_Or_Corrupt_Write_Reply_Is_Sent_Again)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    Fake_Controller* line = fake.get();
    std::atomic<int> faults{0};
    list->On_Request = [line, &faults](const Bytes& r) {
        if (r.size() > 1 && r[1] == '8' && faults.load() < 2) {
            line->Inject(faults.load() == 0 ? Fault{Fault_Kind::Drop} : Fault{Fault_Kind::Corrupt, 0x5A, -1});
            ++faults;
        }
    };
    test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_User_Password")->click();
    QTest::mouseClick(W().Button_PSW_Setting, Qt::LeftButton);
    QTest::keyClicks(W().Edit_PSW_pass1, "zz");
    QTest::keyClicks(W().Edit_PSW_pass2, "zz");
    QTest::mouseClick(W().Button_PSW_Set, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return faults.load() == 2 && comm::state().Request_Code == 0; }, 15000));
    ASSERT_TRUE(Wait_Polling(10000));
    EXPECT_EQ(list->Password_Block(), Cat({B("zz"), FF(6), B("13.12.2025"), FF(46)}));
    // A corrupt "9" reply is asked again; the block read is the one written, and remembered.
    std::atomic<int> bad_reads{0};
    list->On_Request = [line, &bad_reads](const Bytes& r) {
        if (r.size() > 1 && r[1] == '9' && bad_reads.load() == 0) {
            line->Inject(Fault{Fault_Kind::Corrupt, 0x5A, 5});
            ++bad_reads;
        }
    };
    comm::psw_state().PSW_Password.clear();
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    EXPECT_EQ(bad_reads.load(), 1);
    EXPECT_EQ(comm::psw_state().PSW_Password, "zz");
    EXPECT_TRUE(Pages_Enabled());
    EXPECT_FALSE(W().isVisible());
}

TEST_F(Device_Password_E2E, The_Link_Lost_During_Set_And_A_File_That_Cannot_Be_Written)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    // "Passwords.txt" is a folder: the password cannot be remembered.
    ASSERT_EQ(::mkdir(dir.Path("Passwords.txt").c_str(), 0755), 0);
    Fake_Controller* line = fake.get();
    // The controller falls silent at the password frame's announcement.
    list->On_Request = [line](const Bytes& r) {
        if (r.size() > 1 && r[1] == '1')
            line->Inject(Fault{Fault_Kind::Drop}, 1000);
    };
    test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_User_Password")->click();
    QTest::mouseClick(W().Button_PSW_Setting, Qt::LeftButton);
    QTest::keyClicks(W().Edit_PSW_pass1, "zz");
    QTest::keyClicks(W().Edit_PSW_pass2, "zz");
    QTest::mouseClick(W().Button_PSW_Set, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return comm::state().Sending_Buf[1] == '1'; }, 5000));
    // The watchdog (its handler called) takes the link down; the block was never written.
    test_support::Main_Window()->Link_Engine->Timer_ConnectTimer();
    EXPECT_EQ(list->Password_Writes(), 0);
    // The controller answers again: the next connection reads the block again, and still holds none.
    list->On_Request = nullptr;
    fake->Clear_Faults();
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    EXPECT_EQ(list->Password_Block(), FF(64));
    // Set once more: written, and the file that cannot be written is named in a message.
    test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_User_Password")->click();
    QTest::mouseClick(W().Button_PSW_Setting, Qt::LeftButton);
    QTest::keyClicks(W().Edit_PSW_pass1, "zz");
    QTest::keyClicks(W().Edit_PSW_pass2, "zz");
    QTest::mouseClick(W().Button_PSW_Set, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Wait_Written(1));
    EXPECT_EQ(list->Password_Block(), Cat({B("zz"), FF(6), B("13.12.2025"), FF(46)}));
    EXPECT_EQ(shell::message_state().Message_Text.rfind("Passwords.txt: ", 0), 0u) << shell::message_state().Message_Text;
}

// In code page 1251 "я" is the byte FFh, the block's padding: a password holding it would be
// read back without it and never match. Set refuses it with a message and sends nothing; the
// same password without it goes out and reads back.
TEST_F(Device_Password_E2E, A_Character_The_Block_Cannot_Hold_Is_Refused_Before_Anything_Is_Sent)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    struct Charset_Back {
        int saved = shell::translation_state().Language_Charset;
        ~Charset_Back() { shell::translation_state().Language_Charset = saved; }
    } back;
    shell::translation_state().Language_Charset = 204;
    test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_User_Password")->click();
    QTest::mouseClick(W().Button_PSW_Setting, Qt::LeftButton);
    // Typed as a keyboard in Russian layout would: key presses carrying the letters.
    for (QLineEdit* e : {W().Edit_PSW_pass1, W().Edit_PSW_pass2})
        for (const QChar c : QString::fromUtf8("Ключ\u044F")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
        }
    Clear_Commands();
    QTest::mouseClick(W().Button_PSW_Set, Qt::LeftButton);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_TRUE(W().Panel_PSW_Set->isVisible());
    EXPECT_EQ(shell::Decode_Text(shell::message_state().Message_Text).toStdString(),
              "The controller cannot hold this character in the password or the owner's record. Nothing was sent: "
              "\"\u044F\"");
    ASSERT_TRUE(Wait_Polling());
    for (uint8_t c : Commands())
        EXPECT_NE(c, '8');
    EXPECT_EQ(list->Password_Writes(), 0);

    // Without it: written as the code page's bytes, read back, and it unlocks the pages.
    for (QLineEdit* e : {W().Edit_PSW_pass1, W().Edit_PSW_pass2})
        QTest::keyClick(e, Qt::Key_Backspace);
    QTest::mouseClick(W().Button_PSW_Set, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Wait_Written(1));
    EXPECT_EQ(list->Password_Block(), Cat({Bytes{0xCA, 0xEB, 0xFE, 0xF7}, FF(4), B("13.12.2025"), FF(46)}));
    W().Timer_PSW_OKTimer();
    comm::psw_state().PSW_Password.clear();
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    EXPECT_EQ(comm::psw_state().PSW_Password, "\xCA\xEB\xFE\xF7");
    EXPECT_TRUE(Pages_Enabled());
}

// In the Western code page (English) "я" and "ж" have no byte: typed, they would go out as
// "?" and be remembered so, and afterwards any such letter would unlock the pages. Set refuses a
// text holding one in any field before anything is sent or stored; typed at the check it is a
// wrong password, while a real "?" still matches.
TEST_F(Device_Password_E2E, A_Character_Outside_The_Code_Page_Is_Neither_Sent_Nor_Matched)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    ASSERT_EQ(std::string(platform::Code_Page_Name(shell::translation_state().Language_Charset)), "WINDOWS-1252");
    const auto type = [](QWidget* e, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
        }
    };
    test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_User_Password")->click();
    const struct {
        const char* field;
        QWidget* edit;
        const char* code;
    } rows[] = {
        {"password", nullptr, "U+044F"},
        {"name", W().Edit_PSW_Name, "U+0436"},
        {"phone", W().Edit_PSW_Phone, "U+0436"},
        {"comment", W().Memo_PSW_Comm, "U+0436"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        shell::reset_message_state();
        QTest::mouseClick(W().Button_PSW_Setting, Qt::LeftButton);
        if (row.edit) {
            QTest::keyClicks(W().Edit_PSW_pass1, "ab?1");
            QTest::keyClicks(W().Edit_PSW_pass2, "ab?1");
            type(row.edit, QString::fromUtf8("Aж"));
        } else {
            type(W().Edit_PSW_pass1, QString::fromUtf8("abя1"));
            type(W().Edit_PSW_pass2, QString::fromUtf8("abя1"));
        }
        ASSERT_TRUE(W().Button_PSW_Set->isEnabled());
        Clear_Commands();
        QTest::mouseClick(W().Button_PSW_Set, Qt::LeftButton);
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(comm::state().Request_Code, 0);
        EXPECT_TRUE(W().Panel_PSW_Set->isVisible());
        EXPECT_EQ(shell::message_state().Message_Text,
                  std::string("The controller cannot hold this character in the password or the owner's record. "
                              "Nothing was sent: ") + row.code);
        ASSERT_TRUE(Wait_Polling());
        for (uint8_t c : Commands())
            EXPECT_NE(c, '8');
        EXPECT_EQ(list->Password_Writes(), 0);
        EXPECT_FALSE(dir.Exists("Passwords.txt"));
    }
    W().close();

    // The controller holds "ab?1".
    list->Set_Password_Block(Cat({B("ab?1"), FF(60)}));
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ASSERT_TRUE(W().Panel_PSW_Check->isVisible());
    QTest::mouseClick(W().CheckBox_PSW_Save, Qt::LeftButton);
    type(W().Edit_PSW_Input, QString::fromUtf8("abж1"));
    QTest::mouseClick(W().Button_PSW_Check, Qt::LeftButton);
    EXPECT_TRUE(W().Panel_PSW_Check->isVisible());
    EXPECT_TRUE(W().Label_PSW_Input->styleSheet().contains("#FF0000"));
    EXPECT_FALSE(Pages_Enabled());
    EXPECT_FALSE(dir.Exists("Passwords.txt"));
    QTest::keyClicks(W().Edit_PSW_Input, "ab?1");
    QTest::keyClick(W().Edit_PSW_Input, Qt::Key_Return);
    EXPECT_TRUE(W().Panel_PSW_Ok->isVisible());
    EXPECT_EQ(Passwords().substr(0, 29), "ab?1" + std::string(25, ' '));
    W().Timer_PSW_OKTimer();
    EXPECT_TRUE(Pages_Enabled());
}

TEST_F(Device_Password_E2E, Bad_Blocks_Read_Without_Harm)
{
    ASSERT_NO_FATAL_FAILURE(Link_Up());
    struct Row {
        const char* what;
        Bytes block;
        std::string name;
    };
    const Row rows[] = {
        {"only slashes", Cat({B("p"), FF(7), Bytes(56, '/')}), ""},
        {"no separators", Cat({B("p"), FF(7), B("0123456789abcdef"), FF(40)}), ""},
        {"control bytes and bytes the code page lacks", Cat({B("p"), FF(7), B("0123456789/\x01\x81\x98"), FF(42)}),
         "\x01\x81\x98"},
    };
    for (const Row& r : rows) {
        list->Set_Password_Block(r.block);
        ASSERT_NO_FATAL_FAILURE(Reconnect()) << r.what;
        EXPECT_EQ(comm::psw_state().PSW_Password, "p") << r.what;
        EXPECT_EQ(comm::psw_state().Name, r.name) << r.what;
        EXPECT_FALSE(Pages_Enabled()) << r.what;
        W().close();
    }
}

} // namespace
