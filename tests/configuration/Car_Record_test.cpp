// The car and client record: the car number as the file's name, the number the controller reports,
// the comments' line breaks, the focus chains and the client search through a folder of car files.
#include "Cfg_Test_Fixture.h"

#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/configuration/CFG_Show.h"
#include "model/Car_Config_File.h"
#include "model/Car_File_Search.h"
#include "support/Temp_Folder.h"

#include <QDir>

#include <filesystem>
#include <string>
#include <vector>

using namespace configuration;

namespace {

// A car file line as the program writes it: the key padded to 29 columns, the value, the remark.
std::string Line_Car_Record(const std::string& key, const std::string& value)
{
    return key + std::string(key.size() < 29 ? 29 - key.size() : 1, ' ') + value + " {" + key + "_Rem}\r\n";
}

class Car_Record : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        shell::state().Start_Folder = folder.Root();
        QDir().mkpath(QString::fromStdString(folder.Path("Config")));
        shell::Settings().CFG_File_Path = folder.Path("Config");
        shell::Settings().CFG_File_Name = "OLD1.cfg";
    }
    void Write_Car(const std::string& name, const std::string& body) { folder.Write("Config/" + name, body); }
    uint32_t Color(const char* label) { return Car_Label_Color_Of(label); }
    void Type_Search(const std::string& text)
    {
        Edit_CFG_User_FindChange(text);
    }

    Temp_Folder folder;
};

// ---- The car number ----

TEST_F(Car_Record, Typed_Number_Names_The_Car_File)
{
    struct Case {
        std::string typed;
        bool taken;
        std::string file;  // CFG_File_Name afterwards
        bool fields_enabled;
    };
    const Case cases[] = {
        {"AB123", true, "AB123.cfg", true},
        // A ninth character is cut off again.
        {"ABCDEFGHI", true, "ABCDEFGH.cfg", true},
        // Letters of the language's code page stay.
        {"\xC0\xC1\xC2", true, "\xC0\xC1\xC2.cfg", true},
        // No number: no file chosen, and the record's fields wait for one.
        {"", true, "", false},
        // Characters that would leave the folder or cannot stand in a name are refused.
        {"AB/12", false, "KEEP.cfg", true},
        {"AB\\12", false, "KEEP.cfg", true},
        {"A\x01", false, "KEEP.cfg", true},
        {"..", false, "KEEP.cfg", true},
        // A leading "." would make a hidden file the open dialog does not show.
        {".AB", false, "KEEP.cfg", true},
        {".", false, "KEEP.cfg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(Edit_Car_NumChange("KEEP"));
        EXPECT_EQ(Edit_Car_NumChange(c.typed), c.taken);
        EXPECT_EQ(shell::Settings().CFG_File_Name, c.file);
        EXPECT_EQ(Ctl("Edit_Car_Num").Text, c.taken ? c.file.substr(0, c.file.empty() ? 0 : c.file.size() - 4) : "KEEP");
        EXPECT_EQ(Ctl("Edit_Car_Model").Enabled, c.fields_enabled);
        EXPECT_EQ(Ctl("Memo_Car_Comments").Enabled, c.fields_enabled);
        EXPECT_EQ(Ctl("Label_Car_File").Visible, c.fields_enabled);
        EXPECT_EQ(state().Car_File_Named_Flag, c.fields_enabled ? 1 : 0);
    }
}

TEST_F(Car_Record, File_State_Label_Follows_The_Number)
{
    Write_Car("EXIST.cfg", Line_Car_Record("Car_Model", "Golf"));
    Cfg().Car_File_Base = "CTRL";
    ASSERT_TRUE(Edit_Car_NumChange("ctrl"));
    EXPECT_EQ(Color("Label_Car_File"), 0x008000u);  // the controller's own car: current, green
    EXPECT_EQ(state().Car_Number_Changed_Flag, 0);
    ASSERT_TRUE(Edit_Car_NumChange("EXIST"));
    EXPECT_EQ(Color("Label_Car_File"), 0x0000FFu);  // a file of that name exists: red
    EXPECT_EQ(state().Car_Number_Changed_Flag, 1);
    ASSERT_TRUE(Edit_Car_NumChange("NEW9"));
    EXPECT_EQ(Color("Label_Car_File"), 0xFF0000u);  // a new file: blue
}

TEST_F(Car_Record, Controller_Number_Loads_Its_Record)
{
    Write_Car("AB123.cfg", Line_Car_Record("User_Name", "Ivan") + Line_Car_Record("Car_Model", "Lada"));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // reply bytes 2..9
        std::string file;            // CFG_File_Name afterwards
        std::string base;            // Car_File_Base afterwards
        std::string user;            // User_Name afterwards ("Old" untouched)
    };
    const Case cases[] = {
        {"number ended by FFh, file exists", {'A', 'B', '1', '2', '3', 0xFF, 0xFF, 0xFF}, "AB123.cfg", "AB123", "Ivan"},
        {"number ended by 0, file exists", {'A', 'B', '1', '2', '3', 0x00, 'X', 'Y'}, "AB123.cfg", "AB123", "Ivan"},
        {"no file: the record is cleared", {'Z', 'Z', '9', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "ZZ9.cfg", "ZZ9", ""},
        {"eight bytes without a terminator", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "ABCDEFGH.cfg", "ABCDEFGH", ""},
        {"code-page letters stay", {0xC0, 0xE0, 0xFF, 0, 0, 0, 0, 0}, "\xC0\xE0.cfg", "\xC0\xE0", ""},
        {"first byte 0: no number", {0x00, 'A', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "", "", "Old"},
        {"first byte FFh: no number", {0xFF, 'A', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "", "", "Old"},
        {"a slash is no number", {'.', '.', '/', 'e', 't', 'c', 0xFF, 0xFF}, "", "", "Old"},
        {"a backslash is no number", {'A', '\\', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "", "", "Old"},
        {"a control byte is no number", {'A', 0x0A, 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "", "", "Old"},
        {"dots alone are no number", {'.', '.', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "", "", "Old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::Settings().CFG_File_Name = "OLD1.cfg";
        Cfg().Car_File_Base = "OLD1";
        Cfg().User_Name = "Old";
        comm::State& l = comm::state();
        l.Receive_Buf[0] = 0x17;
        l.Receive_Buf[1] = 'z';
        std::copy(c.bytes.begin(), c.bytes.end(), l.Receive_Buf + 2);
        Car_Number_From_Reply();
        EXPECT_EQ(shell::Settings().CFG_File_Name, c.file);
        EXPECT_EQ(Cfg().Car_File_Base, c.base);
        EXPECT_EQ(Cfg().User_Name, c.user);
        if (!c.base.empty()) {
            EXPECT_EQ(Ctl("Edit_Car_Num").Text, c.base);
            EXPECT_EQ(Ctl("Edit_User_Name").Text, c.user);
            // The controller's own car: the file is the current one.
            EXPECT_EQ(Color("Label_Car_File"), 0x008000u);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Root() + "/etc.cfg"));
}

// ---- Fields ----

TEST_F(Car_Record, Comments_Keep_Windows_Line_Breaks)
{
    struct Case {
        std::string memo;      // as the memo gives it
        std::string stored;    // Car_Comments
        std::string shown;     // as the memo shows it again
    };
    const Case cases[] = {
        {"ab\ncd", "ab\x1D\x1A" "cd", "ab\ncd"},
        {"ab\r\ncd", "ab\x1D\x1A" "cd", "ab\ncd"},
        {"ab\rcd\n", "ab\x1D\x1A" "cd\x1D\x1A", "ab\ncd\n"},
        {"no break", "no break", "no break"},
    };
    for (const Case& c : cases) {
        Memo_Car_CommentsChange(c.memo);
        EXPECT_EQ(Cfg().Car_Comments, c.stored);
        EXPECT_EQ(Ctl("Memo_Car_Comments").Text, c.shown);
    }
    // A lone 1Ah or 1Dh from a file reads as a line break.
    EXPECT_EQ(Car_Comments_For_Memo("a\x1A" "b\x1D" "c"), "a\nb\nc");
    Cfg().Car_Comments = "x\x1D\x1Ay";
    Show_Car_Record();
    EXPECT_EQ(Ctl("Memo_Car_Comments").Text, "x\ny");
    Button_CFG_Clear_CommentsClick();
    EXPECT_EQ(Cfg().Car_Comments, "");
    EXPECT_EQ(Ctl("Memo_Car_Comments").Text, "");
}

TEST_F(Car_Record, Fields_Write_Into_The_Record)
{
    const std::pair<const char*, std::string Configuration_Class::*> fields[] = {
        {"Edit_Car_Model", &Configuration_Class::Car_Model},     {"Edit_Car_Engine", &Configuration_Class::Car_Engine},
        {"Edit_Car_Jet", &Configuration_Class::Car_Jet},         {"Edit_Date_Mounting_set", &Configuration_Class::Date_Mounting},
        {"Edit_User_Name", &Configuration_Class::User_Name},     {"Edit_User_Phone", &Configuration_Class::User_Phone},
        {"Edit_User_Address", &Configuration_Class::User_Address}, {"Edit_User_eMail", &Configuration_Class::User_eMail},
    };
    for (const auto& [edit, field] : fields) {
        Car_Field_Change(edit, std::string("v ") + edit);
        EXPECT_EQ(Cfg().*field, std::string("v ") + edit);
    }
    // The date of the last save is display only.
    Cfg().Date_Save = "01.01.2020";
    Car_Field_Change("Label_Date_Save_set", "x");
    EXPECT_EQ(Cfg().Date_Save, "01.01.2020");
}

TEST_F(Car_Record, Focus_Chains)
{
    struct Case {
        const char* from;
        int key;
        const char* to;
    };
    const Case cases[] = {
        {"Edit_Car_Num", 13, "Edit_Car_Model"},    {"Edit_Car_Num", 40, "Edit_Car_Model"},
        {"Edit_Car_Num", 38, ""},                  {"Edit_Car_Jet", 38, "Edit_Car_Engine"},
        {"Edit_Car_Jet", 13, "Edit_Date_Mounting_set"}, {"Edit_Date_Mounting_set", 13, ""},
        {"Edit_Date_Mounting_set", 38, "Edit_Car_Jet"}, {"Edit_User_Name", 38, ""},
        {"Edit_User_Name", 40, "Edit_User_Phone"}, {"Edit_User_Address", 13, "Edit_User_eMail"},
        {"Edit_User_eMail", 40, ""},               {"Edit_User_eMail", 38, "Edit_User_Address"},
        {"Edit_User_Phone", 65, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Car_Edit_Next_Focus(c.from, c.key), c.to) << c.from << " key " << c.key;
    EXPECT_TRUE(Is_Car_Edit("Edit_CFG_User_Find"));
    EXPECT_TRUE(Is_Car_Edit("Memo_Car_Comments"));
    EXPECT_FALSE(Is_Car_Edit("Edit_CFG_PG_RPM"));
}

TEST_F(Car_Record, New_Empties_The_Record_And_The_File)
{
    Cfg().User_Name = "Ivan";
    Cfg().Car_ID = 77;
    Button_CFG_User_NewClick();
    EXPECT_EQ(Cfg().User_Name, "");
    EXPECT_EQ(Cfg().Car_ID, 77);
    EXPECT_EQ(shell::Settings().CFG_File_Name, "");
    EXPECT_EQ(Ctl("Edit_Car_Num").Text, "");
    EXPECT_FALSE(Ctl("Edit_User_Name").Enabled);
}

// ---- Reading only some keys ----

TEST_F(Car_Record, Keys_Are_Read_With_The_Files_Rules)
{
    const std::string path = folder.Write("k.cfg", std::string("{comment line}\r\n[Section]\r\n") +
                                                       "  car_model   Golf IV {remark}\r\n" +
                                                       "Car_Model                    Second {}\r\n" +
                                                       "USER_NAME=Ivan\n" + "User_Phone\r" + "Date_Save 1.2.2020");
    Car_Key_Values<Car_Search_Keys.size()> v;
    ASSERT_TRUE(Read_Car_Keys(path, Car_Search_Keys, v));
    EXPECT_EQ(v.Values[0], "Golf IV");  // the first line of a key counts
    EXPECT_EQ(v.Values[5], "Ivan");
    EXPECT_EQ(v.Values[6], " ");        // a key without a value
    EXPECT_EQ(v.Values[3], "1.2.2020");
    EXPECT_FALSE(v.Found[7]);
    EXPECT_FALSE(Read_Car_Keys(folder.Path("missing.cfg"), Car_Search_Keys, v));
}

TEST_F(Car_Record, Snapshot_Is_Sorted_Without_Regard_To_Case)
{
    for (const char* n : {"b2.cfg", "A1.CFG", "c3.Cfg", "a0.cfg", "notes.txt", "cfg"})
        Write_Car(n, "");
    std::filesystem::create_directories(folder.Path("Config/dir.cfg"));
    EXPECT_EQ(List_Car_Files(folder.Path("Config")), (std::vector<std::string>{"a0.cfg", "A1.CFG", "b2.cfg", "c3.Cfg"}));
    EXPECT_TRUE(List_Car_Files(folder.Path("none")).empty());
}

// ---- Client search ----

class Car_Search : public Car_Record {
protected:
    void SetUp() override
    {
        Car_Record::SetUp();
        Write_Car("AA1.cfg", Line_Car_Record("Car_Model", "ABC-3") + Line_Car_Record("User_eMail", "ab@mail") + Line_Car_Record("User_Name", "Petrov"));
        Write_Car("BB2.cfg", Line_Car_Record("Car_Model", "Golf") + Line_Car_Record("User_Address", "Abbey Road 1"));
        // Only the e-mail and the comments hold the text: they take no part.
        Write_Car("CC3.cfg", Line_Car_Record("User_eMail", "abc@mail") + Line_Car_Record("Car_Comments", "ab"));
        Write_Car("DD4.cfg", Line_Car_Record("Car_Model", "Volvo"));
        // Files that must not match nor stop the walk.
        Write_Car("e0.cfg", "");
        static const char binary[] = "\x00\xFF\x01\x02 ab\x00\r\nCar_\x00Model ab";
        Write_Car("e1.cfg", std::string(binary, sizeof binary - 1));
        Write_Car("e2.cfg", "Car_Model " + std::string(100000, 'x') + "\r\n");
        static const char nul[] = "Car_Model a\0b {}\r\n";
        Write_Car("e3.cfg", std::string(nul, sizeof nul - 1));
        std::filesystem::create_directories(folder.Path("Config/e4.cfg"));
        Write_Car("e5.cfg", Line_Car_Record("Car_Model", "ABBA"));
        folder.Chmod(folder.Path("Config/e5.cfg"), 0);
        Button_CFG_User_FindClick(true);
    }
    std::string File() { return shell::Settings().CFG_File_Name; }
};

TEST_F(Car_Search, Prefix_Of_A_Listed_Field_Finds_The_Files_In_Turn)
{
    const bool e5_hidden = !folder.Readable(folder.Path("Config/e5.cfg"));
    Type_Search("ab");
    EXPECT_EQ(File(), "AA1.cfg");
    EXPECT_EQ(Cfg().Car_Model, "ABC-3");
    EXPECT_EQ(Ctl("Edit_Car_Model").Text, "ABC-3");
    EXPECT_EQ(Ctl("Edit_Car_Num").Text, "AA1");
    // Blue where the field starts with the text, the number's own red, the others black.
    EXPECT_EQ(Color("Label_Car_Model"), 0xFF0000u);
    EXPECT_EQ(Color("Label_User_eMail"), 0xFF0000u);
    EXPECT_EQ(Color("Label_User_Name"), 0x000000u);
    EXPECT_EQ(Color("Label_Car_Num"), 0x0000FFu);

    Button_CFG_User_Find_AgainClick();
    EXPECT_EQ(File(), "BB2.cfg");
    EXPECT_EQ(Color("Label_User_Address"), 0xFF0000u);
    EXPECT_EQ(Color("Label_Car_Model"), 0x000000u);
    EXPECT_EQ(Cfg().User_Name, "");  // the record is the found file's alone

    // CC3 (e-mail and comments) and the broken files are passed, and so is the unreadable one
    // (root reads it all the same); then the search wraps around to the first match.
    if (!e5_hidden) {
        Button_CFG_User_Find_AgainClick();
        EXPECT_EQ(File(), "e5.cfg");
    }
    Button_CFG_User_Find_AgainClick();
    EXPECT_EQ(File(), "AA1.cfg");
}

TEST_F(Car_Search, File_Name_Matches_Exactly)
{
    Type_Search("DD4");
    EXPECT_EQ(File(), "DD4.cfg");
    EXPECT_EQ(Cfg().Car_Model, "Volvo");
    EXPECT_EQ(Color("Label_Car_Num"), 0xFF0000u);
    EXPECT_EQ(Color("Label_Car_Model"), 0x000000u);
    // Again with the only match finds it again.
    Button_CFG_User_Find_AgainClick();
    EXPECT_EQ(File(), "DD4.cfg");
}

TEST_F(Car_Search, No_Match_Clears_The_Record)
{
    Type_Search("ab");
    ASSERT_EQ(File(), "AA1.cfg");
    for (const char* text : {"dd4", "zz", "abx@"}) {
        SCOPED_TRACE(text);
        Type_Search(text);
        EXPECT_EQ(File(), "");
        EXPECT_EQ(Cfg().Car_Model, "");
        EXPECT_EQ(Cfg().User_Name, "");
        EXPECT_EQ(Ctl("Edit_Car_Num").Text, "");
        EXPECT_EQ(Color("Label_Car_Model"), 0x000000u);
    }
}

TEST_F(Car_Search, Switching_Off_Brings_Back_The_File_Of_Before)
{
    Button_CFG_User_FindClick(false);
    Write_Car("OLD1.cfg", Line_Car_Record("User_Name", "Before"));
    shell::Settings().CFG_File_Name = "OLD1.cfg";
    Button_CFG_User_FindClick(true);
    EXPECT_TRUE(Ctl("Edit_CFG_User_Find").Visible);
    EXPECT_TRUE(Ctl("Button_CFG_User_Find_Again").Enabled);
    EXPECT_FALSE(Ctl("Button_CFG_User_New").Enabled);
    Type_Search("zz");
    ASSERT_EQ(File(), "");
    Button_CFG_User_FindClick(false);
    EXPECT_EQ(File(), "OLD1.cfg");
    EXPECT_EQ(Cfg().User_Name, "Before");
    EXPECT_EQ(Ctl("Edit_Car_Num").Text, "OLD1");
    EXPECT_FALSE(Ctl("Edit_CFG_User_Find").Visible);
    EXPECT_FALSE(Ctl("Button_CFG_User_Find_Again").Enabled);
    EXPECT_TRUE(Ctl("Button_CFG_User_New").Enabled);
    // A found car stays when the search is switched off.
    Button_CFG_User_FindClick(true);
    Type_Search("golf");
    ASSERT_EQ(File(), "BB2.cfg");
    Button_CFG_User_FindClick(false);
    EXPECT_EQ(File(), "BB2.cfg");
    EXPECT_EQ(Color("Label_Car_Model"), 0x000000u);
}

TEST_F(Car_Search, Empty_Folder_Changes_Nothing)
{
    shell::Settings().CFG_File_Path = folder.Path("Empty");
    QDir().mkpath(QString::fromStdString(folder.Path("Empty")));
    Cfg().User_Name = "Kept";
    shell::Settings().CFG_File_Name = "KEPT.cfg";
    Type_Search("ab");
    EXPECT_EQ(File(), "KEPT.cfg");
    EXPECT_EQ(Cfg().User_Name, "Kept");
}

// A matching file removed between the read of its keys and its full load is no match: the search
// goes on to the next one, and with none left it finds nothing, without a fault.
TEST_F(Car_Search, File_Gone_Before_Its_Full_Load_Is_No_Match)
{
    configuration::page_state().Car_Record.Before_Full_Load = [](const std::string& path) {
        if (path.ends_with("/AA1.cfg"))
            std::filesystem::remove(path);
    };
    Type_Search("ab");
    EXPECT_EQ(File(), "BB2.cfg");
    EXPECT_EQ(Cfg().Car_Model, "Golf");

    // The only match gone: nothing found, the record emptied.
    Type_Search("DD4");
    ASSERT_EQ(File(), "DD4.cfg");
    configuration::page_state().Car_Record.Before_Full_Load = [](const std::string& path) { std::filesystem::remove(path); };
    Type_Search("golf");
    EXPECT_EQ(File(), "");
    EXPECT_EQ(Cfg().Car_Model, "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Config/BB2.cfg")));
}

} // namespace
