// The device password's block, owner record, field limits, record display and remembered
// passwords, and what a read, a check and the buttons do to the access. Expected bytes and lines
// are worked out by hand.
#include "tools/link/Device_Password.h"
#include "core/Clock.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "core/Show_Message.h"
#include "tools/Tools_Events.h"
#include "support/Temp_Folder.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

#include <string>
#include <vector>

namespace {

using namespace comm;
using Bytes = std::vector<uint8_t>;

Bytes B_Device_Password(std::string_view s) { return Bytes(s.begin(), s.end()); }
Bytes FF_Device_Password(size_t n) { return Bytes(n, 0xFF); }
Bytes Cat_Device_Password(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
std::string Blanks(size_t n) { return std::string(n, ' '); }

// ---- The block ----

struct Block_Row {
    const char* what;
    std::string password, record;
    Bytes block;
};

TEST(Device_Password_Block, Password_And_Record_To_The_64_Bytes)
{
    const std::string record60 = "01.02.2026/" + std::string(49, 'x');
    const Block_Row rows[] = {
        {"two letters, six 0xFF, no record", "ab", "", Cat_Device_Password({{'a', 'b'}, FF_Device_Password(6), FF_Device_Password(56)})},
        {"eight letters and a record", "12345678", "01.02.2026/Ann//555///hi",
         Cat_Device_Password({B_Device_Password("12345678"), B_Device_Password("01.02.2026/Ann//555///hi"), FF_Device_Password(56 - 24)})},
        {"no password, the record of the last Set", "", "01.02.2026/Ann", Cat_Device_Password({FF_Device_Password(8), B_Device_Password("01.02.2026/Ann"), FF_Device_Password(42)})},
        {"a record past 56 bytes is cut at the block's end", "k", record60,
         Cat_Device_Password({{'k'}, FF_Device_Password(7), B_Device_Password(record60.substr(0, 56))})},
        {"bytes above 0x7F go as they are", "\xC8\xE2", "01.02.2026/\xC0\xED",
         Cat_Device_Password({{0xC8, 0xE2}, FF_Device_Password(6), B_Device_Password("01.02.2026/"), {0xC0, 0xED}, FF_Device_Password(43)})},
    };
    for (const Block_Row& r : rows) {
        const Password_Block b = Build_Password_Block(r.password, r.record);
        EXPECT_EQ(Bytes(b.begin(), b.end()), r.block) << r.what;
        // Read back, it gives the same texts (the cut record its first 56 bytes).
        const Block_Texts t = Read_Password_Block(b);
        EXPECT_EQ(t.Password, r.password) << r.what;
        EXPECT_EQ(t.Record, r.record.substr(0, 56)) << r.what;
    }
    // 0xFF anywhere is skipped; all 0xFF holds nothing.
    const Block_Texts none = Read_Password_Block(FF_Device_Password(64));
    EXPECT_EQ(none.Password, "");
    EXPECT_EQ(none.Record, "");
    const Block_Texts gaps = Read_Password_Block(Cat_Device_Password({{'a', 0xFF, 'b'}, FF_Device_Password(5), {'0', 0xFF, '1'}, FF_Device_Password(53)}));
    EXPECT_EQ(gaps.Password, "ab");
    EXPECT_EQ(gaps.Record, "01");
}

struct Split_Row {
    const char* what;
    std::string record;
    std::string date, name, phone;
    std::vector<std::string> comment;
};

TEST(Device_Password_Block, Owner_Record_Split_Into_Its_Fields)
{
    const Split_Row rows[] = {
        {"the four fields", "01.02.2026/Ann Lee//555 12///no keys", "01.02.2026", "Ann Lee", "555 12", {"no keys"}},
        {"a one-character last field", "01.02.2026/A//5///x", "01.02.2026", "A", "5", {"x"}},
        {"phone only", "01.02.2026//555", "01.02.2026", "", "555", {}},
        {"no separators: no field", "01.02.2026Ann 555", "01.02.2026", "", "", {}},
        {"a run of four slashes names no field", "01.02.2026////zz/Bob", "01.02.2026", "Bob", "", {}},
        {"'/' as the last byte empties the name", "01.02.2026//555/", "01.02.2026", "", "555", {}},
        {"only slashes", "01.02.2026//////", "01.02.2026", "", "", {}},
        {"shorter than a date", "01.02", "01.02", "", "", {}},
        {"a comment of two lines", "01.02.2026///call\r\nat 9", "01.02.2026", "", "", {"call", "at 9"}},
        {"control bytes and code-page letters stay", "01.02.2026/\x01\xC8\xE2//\x7F", "01.02.2026", "\x01\xC8\xE2", "\x7F", {}},
    };
    for (const Split_Row& r : rows) {
        const Owner_Record o = Split_Owner_Record(r.record);
        EXPECT_EQ(o.Date, r.date) << r.what;
        EXPECT_EQ(o.Name, r.name) << r.what;
        EXPECT_EQ(o.Phone, r.phone) << r.what;
        EXPECT_EQ(o.Comment_Lines, r.comment) << r.what;
    }
}

TEST(Device_Password_Block, Owner_Record_Joined_Only_From_Given_Fields)
{
    EXPECT_EQ(Join_Owner_Record("01.02.2026", "Ann", "555", "hi"), "01.02.2026/Ann//555///hi");
    EXPECT_EQ(Join_Owner_Record("01.02.2026", "", "555", ""), "01.02.2026//555");
    EXPECT_EQ(Join_Owner_Record("01.02.2026", "", "", "hi"), "01.02.2026///hi");
    EXPECT_EQ(Join_Owner_Record("01.02.2026", "", "", ""), "01.02.2026");
    // The separator cannot be typed into a field.
    EXPECT_EQ(Without_Separators("a/b//c"), "abc");
}

// ---- Limits ----

struct Limit_Row {
    int name, phone, comment;
    Owner_Field field;
    int counter, limit;
    bool read_only;
};

TEST(Device_Password_Limits, Counter_Limit_And_Read_Only_By_Field)
{
    using F = Owner_Field;
    const Limit_Row rows[] = {
        // Nothing given: R = 46, an empty field keeps room for its separator.
        {0, 0, 0, F::Name, 45, 45, false},
        {0, 0, 0, F::Phone, 44, 44, false},
        {0, 0, 0, F::Comment, 43, 43, false},
        // Name of 10: U = 11, R = 35.
        {10, 0, 0, F::Name, 35, 45, false},
        {10, 0, 0, F::Phone, 33, 33, false},
        // U = 21 + 12 + 13 = 46: R = 0, a field keeps what it holds.
        {20, 10, 10, F::Comment, 0, 10, false},
        {20, 10, 10, F::Name, 0, 20, false},
        // U = 31 + 15 = 46: an empty phone becomes read-only.
        {30, 0, 12, F::Phone, 0, 0, true},
        // U = 31 + 14 = 45: R = 1 is no room for a comment's three separators.
        {30, 12, 0, F::Comment, 0, 0, true},
        // U = 41: R = 5, an empty phone may take 3.
        {40, 0, 0, F::Phone, 3, 3, false},
    };
    for (const Limit_Row& r : rows) {
        const Field_Limit l = Limit_Field(r.field, r.name, r.phone, r.comment);
        EXPECT_EQ(l.Counter, r.counter) << r.name << "/" << r.phone << "/" << r.comment << " field " << int(r.field);
        EXPECT_EQ(l.Limit, r.limit) << r.name << "/" << r.phone << "/" << r.comment << " field " << int(r.field);
        EXPECT_EQ(l.Read_Only, r.read_only) << r.name << "/" << r.phone << "/" << r.comment << " field " << int(r.field);
    }
}

TEST(Device_Password_Limits, No_Input_Makes_The_Record_Longer_Than_56_Bytes)
{
    // Every reachable state, then a field filled up to its limit: the joined record fits.
    for (int n = 0; n <= 45; ++n)
        for (int p = 0; p <= 44; ++p)
            for (int c = 0; c <= 43; ++c) {
                if (Free_Room(n, p, c) == 0 && (n ? n + 1 : 0) + (p ? p + 2 : 0) + (c ? c + 3 : 0) > 46)
                    continue;  // not reachable by typing
                for (Owner_Field f : {Owner_Field::Name, Owner_Field::Phone, Owner_Field::Comment}) {
                    const int limit = Limit_Field(f, n, p, c).Limit;
                    const std::string name(f == Owner_Field::Name ? limit : n, 'n');
                    const std::string phone(f == Owner_Field::Phone ? limit : p, 'p');
                    const std::string comment(f == Owner_Field::Comment ? limit : c, 'c');
                    const std::string record = Join_Owner_Record("01.02.2026", name, phone, comment);
                    ASSERT_LE(record.size(), 56u) << n << "/" << p << "/" << c << " field " << int(f);
                }
            }
}

// ---- Memo_PSW ----

TEST(Device_Password_Info, Captions_Right_Aligned_To_One_Column)
{
    const Info_Captions cap{"By setting", "Phone", "Setting date", "Comments"};
    // C = 12, V = 10: W = 12 + 3 + (42 - 22) div 2 = 25.
    {
        const Owner_Record r{"01.02.2026", "Ann", "555", {"hi"}};
        const std::vector<std::string> want = {
            Blanks(12) + "By setting : Ann" + Blanks(17),
            Blanks(17) + "Phone : 555" + Blanks(17),
            Blanks(10) + "Setting date : 01.02.2026" + Blanks(10),
            Blanks(14) + "Comments : hi" + Blanks(18),
        };
        EXPECT_EQ(PSW_Info_Lines(cap, r), want);
    }
    // Several comment lines: the first beside its caption, the others centred in 45.
    {
        const Owner_Record r{"01.02.2026", "Ann", "", {"first", "second line"}};
        const std::vector<std::string> want = {
            Blanks(12) + "By setting : Ann" + Blanks(17),
            Blanks(10) + "Setting date : 01.02.2026" + Blanks(10),
            Blanks(14) + "Comments : first" + Blanks(15),
            Blanks(17) + "second line" + Blanks(17),
        };
        EXPECT_EQ(PSW_Info_Lines(cap, r), want);
    }
    // A long name: C + V + 3 = 50 > 45, so W = 46 and no blanks are added; the comment's caption
    // takes a line of its own and its text is centred under it.
    {
        const std::string name(35, 'N');
        const Owner_Record r{"01.02.2026", name, "", {"hi"}};
        const std::vector<std::string> want = {
            "By setting : " + name,
            "Setting date : 01.02.2026",
            Blanks(35) + "Comments : ",
            Blanks(21) + "hi" + Blanks(22),
        };
        EXPECT_EQ(PSW_Info_Lines(cap, r), want);
    }
    // Nothing held: nothing shown.
    EXPECT_TRUE(PSW_Info_Lines(cap, Owner_Record{}).empty());
}

// ---- Passwords.txt ----

TEST(Device_Password_File, Remembered_Passwords)
{
    Temp_Folder dir;
    const std::string path = dir.Path("Passwords.txt");
    // A missing file holds nothing.
    EXPECT_FALSE(Password_Remembered(path, "Pass1"));
    // A comment of several lines is one line of the file.
    ASSERT_TRUE(Remember_Password(path, "Pass1", "2026.12.13 07:30:00", "01.02.2026/Ann///call\r\nat 9"));
    EXPECT_EQ(dir.Read("Passwords.txt"), "Pass1" + Blanks(24) + "2026.12.13 07:30:00 {01.02.2026/Ann///call at 9}\r\n");
    // Keys match without regard to case, and only whole.
    EXPECT_TRUE(Password_Remembered(path, "PASS1"));
    EXPECT_TRUE(Password_Remembered(path, "pass1"));
    EXPECT_FALSE(Password_Remembered(path, "Pass"));
    // A second password is a second line; the first stays.
    ASSERT_TRUE(Remember_Password(path, "zz", "2026.12.13 07:31:00", "01.02.2026"));
    EXPECT_TRUE(Password_Remembered(path, "PASS1"));
    EXPECT_TRUE(Password_Remembered(path, "ZZ"));
}

TEST(Device_Password_File, Passwords_A_Key_Cannot_Hold_Are_Never_Remembered)
{
    Temp_Folder dir;
    const std::string path = dir.Path("Passwords.txt");
    ASSERT_TRUE(Remember_Password(path, "ab", "2026.12.13 07:30:00", ""));
    for (const char* pw : {"ab cd", "ab=cd", "{ab", "[ab", "ab\t", " ab", ""}) {
        std::string error;
        EXPECT_FALSE(Password_Key_Allowed(pw)) << pw;
        EXPECT_FALSE(Remember_Password(path, pw, "2026.12.13 07:30:00", "", &error)) << pw;
        EXPECT_FALSE(error.empty()) << pw;
        // Never taken for the shorter key "ab" that the file holds.
        EXPECT_FALSE(Password_Remembered(path, pw)) << pw;
    }
    EXPECT_EQ(dir.Read("Passwords.txt"), "ab" + Blanks(27) + "2026.12.13 07:30:00 {}\r\n");
    for (const char* pw : {"a{b", "a[b", "\xC8\xE2!", "12345678"})
        EXPECT_TRUE(Password_Key_Allowed(pw)) << pw;
}

TEST(Device_Password_File, Files_Written_Elsewhere)
{
    Temp_Folder dir;
    const std::string path = dir.Path("Passwords.txt");
    // LF line ends, keys differing only in case, a line holding "=".
    dir.Write("Passwords.txt", "Abc = 2026.01.01 10:00:00 {x}\nABC 2026.01.02 10:00:00\nq=r {y}\n");
    EXPECT_TRUE(Password_Remembered(path, "abc"));
    EXPECT_TRUE(Password_Remembered(path, "Q"));
    EXPECT_FALSE(Password_Remembered(path, "q=r"));
    // An empty file and a binary one hold nothing and take a new line.
    dir.Write("Passwords.txt", "");
    EXPECT_FALSE(Password_Remembered(path, "abc"));
    dir.Write("Passwords.txt", std::string("\x00\x01\xFF\xFE\r\n\x80{[\x00", 11));
    EXPECT_FALSE(Password_Remembered(path, "abc"));
    ASSERT_TRUE(Remember_Password(path, "abc", "2026.12.13 07:30:00", ""));
    EXPECT_TRUE(Password_Remembered(path, "ABC"));
    // A folder that does not exist cannot take the file: the reason comes back.
    std::string error;
    EXPECT_FALSE(Remember_Password(dir.Path("none/Passwords.txt"), "abc", "2026.12.13 07:30:00", "", &error));
    EXPECT_FALSE(error.empty());
}

// ---- Access ----

class Device_Password_Access : public ::testing::Test {
protected:
    Temp_Folder dir;
    std::vector<std::string> seen;
    std::vector<bool> access;
    bool answer = true;
    std::string title;
    std::unique_ptr<QObject> listener;

    void SetUp() override
    {
        reset_psw_state();
        comm::reset_state();
        shell::reset_state();
        shell::Reset_Settings();
        shell::state().Start_Folder = dir.Root();
        shell::state().Exe_Base_Name = "Drovan";
        shell::Clock() = [] { return QDateTime::fromSecsSinceEpoch(1765627200); };
        // What the logic tells the windows, heard here instead.
        listener = std::make_unique<QObject>();
        using E = tools::Tools_Events;
        E& e = tools::tools_events();
        QObject* l = listener.get();
        QObject::connect(&e, &E::Show_Password_Window, l, [this] { seen.push_back("show"); });
        QObject::connect(&e, &E::Close_Password_Window, l, [this] { seen.push_back("close"); });
        QObject::connect(&e, &E::Start_Password_Ok_Timer, l, [this] { seen.push_back("timer"); });
        QObject::connect(&e, &E::Show_General_Page_After_Password, l, [this] { seen.push_back("general"); });
        QObject::connect(&e, &E::Set_Password_Access, l, [this](bool on) { access.push_back(on); });
        QObject::connect(&e, &E::Set_Password_Title, l, [this](const std::string& t) { title = t; });
        shell::Ask_Yes_No_Handler() = [this](const std::string&, const std::string& q) {
            seen.push_back("ask " + q);
            return answer;
        };
    }
    void TearDown() override
    {
        listener.reset();
        shell::Ask_Yes_No_Handler() = nullptr;
        shell::Clock() = nullptr;
        reset_psw_state();
    }
    void Read(const std::string& password, const std::string& record)
    {
        const Password_Block b = Build_Password_Block(password, record);
        Decode_Password_Block(b);
    }
};

TEST_F(Device_Password_Access, A_Read_Decides_Access_And_The_Window)
{
    const PSW_State& s = psw_state();
    // Not remembered: access withdrawn, the window on the check panel.
    Read("Key1", "01.02.2026/Ann//555///hi");
    EXPECT_FALSE(s.PSW_Access_Granted);
    EXPECT_EQ(s.Panel, PSW_Panel::Check);
    EXPECT_EQ(seen, (std::vector<std::string>{"show"}));
    EXPECT_EQ(access.back(), false);
    EXPECT_EQ(s.Name, "Ann");
    EXPECT_EQ(s.Phone, "555");
    EXPECT_EQ(s.Comment, "hi");
    EXPECT_EQ(s.Date_Set, "01.02.2026");
    EXPECT_EQ(s.Pass1, "");
    // Remembered (another case): access, no window, both edits hold the password.
    ASSERT_TRUE(Remember_Password(dir.Path("Passwords.txt"), "KEY1", "2026.12.13 07:30:00", ""));
    seen.clear();
    Read("Key1", "01.02.2026/Ann");
    EXPECT_TRUE(s.PSW_Access_Granted);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(access.back(), true);
    EXPECT_EQ(s.Pass1, "Key1");
    EXPECT_EQ(s.Pass2, "Key1");
    // None held: access; the window only with CheckPassword on, then with its "do not show" box.
    Read("", "01.02.2026/Ann");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(s.Name, "");
    shell::Settings().CheckPassword = 1;
    psw_state().Not_Show_Visible = false;
    Read("", "");
    EXPECT_EQ(seen, (std::vector<std::string>{"show"}));
    EXPECT_EQ(s.Panel, PSW_Panel::Warning);
    EXPECT_TRUE(s.Not_Show_Visible);
    EXPECT_TRUE(s.PSW_Access_Granted);
}

TEST_F(Device_Password_Access, Checking_A_Typed_Password)
{
    const PSW_State& s = psw_state();
    Read("Key1", "01.02.2026/Ann");
    seen.clear();
    // Wrong (the comparison is exact): red warning, input emptied, no access, nothing sent.
    PSW_Check("KEY1");
    EXPECT_FALSE(s.PSW_Access_Granted);
    EXPECT_TRUE(s.Input_Warning);
    EXPECT_EQ(s.Input_Label, "Invalid password, try once more otherwise it will be blocked can configure the device");
    EXPECT_EQ(s.Panel, PSW_Panel::Check);
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_FALSE(dir.Exists("Passwords.txt"));
    // Right, with "remember": the line written, the ok panel and its timer; closing applies access.
    psw_state().Save_Checked = true;
    PSW_Check("Key1");
    EXPECT_TRUE(s.PSW_Access_Granted);
    EXPECT_EQ(s.Panel, PSW_Panel::Ok);
    EXPECT_EQ(s.Ok_Text, "Correct password");
    EXPECT_EQ(seen, (std::vector<std::string>{"timer"}));
    EXPECT_TRUE(Password_Remembered(dir.Path("Passwords.txt"), "Key1"));
    EXPECT_EQ(s.PSW_Owner_Info, "01.02.2026/Ann");
    PSW_Ok_Timer();
    PSW_Form_Close();
    EXPECT_EQ(access.back(), true);
    EXPECT_EQ(seen, (std::vector<std::string>{"timer", "close"}));
}

TEST_F(Device_Password_Access, Buttons_After_The_Confirmation)
{
    PSW_State& s = psw_state();
    s.Pass1 = s.Pass2 = "ab";
    s.Date_Set = "13.12.2026";
    s.Name = "Ann";
    s.Comment = "  two\r\nlines  ";
    // Refused: nothing changes.
    answer = false;
    PSW_Set();
    PSW_Clear();
    EXPECT_EQ(s.PSW_Password, "");
    EXPECT_EQ(s.Pass1, "ab");
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_EQ(shell::Settings().CheckPassword, 0);
    // Set: the record with the trimmed comment, request 26, the check box ticked.
    answer = true;
    PSW_Set();
    EXPECT_EQ(s.PSW_Password, "ab");
    EXPECT_EQ(s.PSW_Owner_Info, "13.12.2026/Ann///two\r\nlines");
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Set_Password);
    EXPECT_EQ(shell::Settings().CheckPassword, 1);
    EXPECT_EQ(s.Ok_Text, "Password establish");
    // Clear after it: password and fields emptied, today's date, the Set's record kept for the frame.
    comm::state().Request_Code = 0;
    PSW_Clear();
    EXPECT_EQ(s.PSW_Password, "");
    EXPECT_EQ(s.Pass1, "");
    EXPECT_EQ(s.Name, "");
    EXPECT_EQ(s.Date_Set, "13.12.2025");
    EXPECT_EQ(s.PSW_Owner_Info, "13.12.2026/Ann///two\r\nlines");
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Set_Password);
    EXPECT_EQ(s.Ok_Text, "Password canceled");
    const Password_Block b = Build_Password_Block(s.Pass1, s.PSW_Owner_Info);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), FF_Device_Password(8));
}

// Every byte value in the password and in the name, through Set, the block and a read: what Set
// takes comes back as it was typed. 0xFF is the block's padding and would be dropped by the read
// (in code page 1251 it is the letter "я"), so Set refuses it with a message before the question,
// and nothing is sent.
TEST_F(Device_Password_Access, Set_Takes_Only_What_The_Block_Gives_Back)
{
    std::vector<int> refused;
    std::vector<int> changed;
    for (int b = 0; b < 256; ++b) {
        reset_psw_state();
        shell::reset_message_state();
        comm::state().Request_Code = 0;
        seen.clear();
        const std::string password = std::string("a") + char(b);
        PSW_Password_Typed(1, password);
        PSW_Password_Typed(2, password);
        PSW_Field_Typed(Owner_Field::Name, std::string("N") + char(b));
        const std::string name = psw_state().Name;
        psw_state().Date_Set = "13.12.2026";
        PSW_Set();
        if (comm::state().Request_Code != Comm_Request_Set_Password) {
            refused.push_back(b);
            EXPECT_TRUE(seen.empty()) << "asked for byte " << b;
            EXPECT_EQ(shell::message_state().Message_Text,
                      "The controller cannot hold this character in the password or the owner's record. Nothing was "
                      "sent: \"" + std::string(1, char(b)) + "\"");
            EXPECT_EQ(psw_state().PSW_Password, "");
            continue;
        }
        const Password_Block sent = Build_Password_Block(psw_state().Pass1, psw_state().PSW_Owner_Info);
        Decode_Password_Block(sent);
        if (psw_state().PSW_Password != password || psw_state().Name != name)
            changed.push_back(b);
    }
    EXPECT_EQ(changed, std::vector<int>{});
    EXPECT_EQ(refused, std::vector<int>{0xFF});
}

TEST_F(Device_Password_Access, Closing_Without_Access_Returns_To_The_General_Page)
{
    Read("Key1", "01.02.2026/Ann");
    seen.clear();
    PSW_Form_Close();
    EXPECT_EQ(seen, (std::vector<std::string>{"general"}));
    EXPECT_EQ(access.back(), false);
}

} // namespace
