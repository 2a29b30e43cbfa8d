#include "core/Param_File.h"

#include "platform/File_System.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

struct Line_Case {
    const char* line;
    bool kept;
    const char* key;
    const char* value;
    const char* remark;
};

TEST(Param_File, ReadsEachLineByTheFileRules)
{
    const Line_Case cases[] = {
        {"Search_Port                  False {Auto search}", true, "SEARCH_PORT", "False", "Auto search"},
        {"   Reply_Delay=60", true, "REPLY_DELAY", "60", " "},
        {"Reply_Delay 60", true, "REPLY_DELAY", "60", " "},
        {"Reply_Delay = 60", true, "REPLY_DELAY", "= 60", " "},
        {"Key=x", true, "KEY", "x", " "},
        {"Search_Port", true, "SEARCH_PORT", " ", " "},
        {"Search_Port   ", true, "SEARCH_PORT", " ", " "},
        {"Value_Joined 12{remark}", true, "VALUE_JOINED", "1", "remark"},
        {"No_Close 5 {remark without end", true, "NO_CLOSE", "5", "remark without en"},
        {"Empty_Value {only remark}", true, "EMPTY_VALUE", "", "only remark"},
        {"Mixed_Case_KeY 7 {r}", true, "MIXED_CASE_KEY", "7", "r"},
        {"Tab\tInside 3", true, "TAB\tINSIDE", "3", " "},
        {"\x01\x02  Lead_Control 4", true, "LEAD_CONTROL", "4", " "},
        {"{ a comment line }", false, "", "", ""},
        {"  [Section]", false, "", "", ""},
        {"", false, "", "", ""},
        {"   \t ", false, "", "", ""},
        {"Total error 12               3 {Errors}", true, "TOTAL ERROR 12", "3", "Errors"},
    };
    for (const Line_Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string key, value, remark;
        ASSERT_EQ(Parse_Param_Line(c.line, key, value, remark), c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(remark, c.remark);
    }
}

TEST(Param_File, KeyColumnIsPaddedOrCutAt29)
{
    EXPECT_EQ(Pad_Key("Search_Port"), "Search_Port" + std::string(18, ' '));
    EXPECT_EQ(Pad_Key(std::string(28, 'A')).size(), 29u);
    EXPECT_EQ(Pad_Key(std::string(29, 'B')), std::string(29, 'B') + " ");
    EXPECT_EQ(Pad_Key(std::string(35, 'C')), std::string(29, 'C') + " ");

    // A key of 29 characters reads back whole; a longer one only as its first 29.
    Temp_Folder dir;
    Param_File_Class f;
    f.Open(dir.Path("a.ini"));
    f.Set(std::string(29, 'B'), "v1", "r");
    f.Set(std::string(35, 'C'), "v2", "r");
    ASSERT_TRUE(f.Save(dir.Path("a.ini")));
    ASSERT_TRUE(f.Load(dir.Path("a.ini")));
    EXPECT_TRUE(f.Find(std::string(29, 'B')));
    EXPECT_EQ(f.Param_Value, "v1");
    EXPECT_FALSE(f.Find(std::string(35, 'C')));
    EXPECT_TRUE(f.Find(std::string(29, 'C')));
}

TEST(Param_File, IntegerConversionFollowsTheFileRules)
{
    const struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"60", true, 60},          {" 60", true, 60},          {"+60", true, 60},
        {"-60", true, -60},        {"$3C", true, 60},          {"x3C", true, 60},
        {"0x3C", true, 60},        {"0X3c", true, 60},         {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0}, {"60 ", false, 0},
        {"6 0", false, 0},         {"", false, 0},             {" ", false, 0},
        {"$", false, 0},           {"12a", false, 0},          {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t v = 12345;
        EXPECT_EQ(Param_Str_To_Int(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : 12345);
    }
}

TEST(Param_File, ReadersKeepTheOldResultWhenAValueDoesNotConvert)
{
    Temp_Folder dir;
    const std::string path = dir.Write("s.ini", "Search_Port\r\nFlag tRuE\r\nJunk maybe\r\nNum 12 {n}\r\nBad 1 2\r\n");
    Param_File_Class f;
    ASSERT_TRUE(f.Load(path));
    f.Param_Bool = 7;
    EXPECT_FALSE(f.Read_Bool("search_port"));
    EXPECT_EQ(f.Param_Bool, 7);
    EXPECT_TRUE(f.Read_Bool("FLAG"));
    EXPECT_EQ(f.Param_Bool, 1);
    EXPECT_FALSE(f.Read_Bool("Junk"));
    EXPECT_EQ(f.Param_Bool, 1);
    EXPECT_TRUE(f.Read_Int("num"));
    EXPECT_EQ(f.Param_Int, 12);
    EXPECT_FALSE(f.Read_Int("Bad"));
    EXPECT_FALSE(f.Read_Int("Missing"));
    EXPECT_EQ(f.Param_Int, 12);
    EXPECT_EQ(f.Param_Index, -1);
}

TEST(Param_File, RoundTripKeepsOrderRemarksAndTheCallersSpelling)
{
    Temp_Folder dir;
    const std::string path = dir.Write("s.ini",
                                       "{ header }\n[Main]\nalpha 1 {first}\nBeta=2\nalpha 9 {twice}\n"
                                       "gamma   3 {third}\r\nTotal error 1  5 {e}\r\nTotal error 2  6 {e}\r");
    Param_File_Class f;
    ASSERT_TRUE(f.Open(path));
    f.Set("Beta", "20", "second");
    f.Set("Total error 2", "7", "e");
    f.Set("New_Key", "x", "new");
    ASSERT_TRUE(f.Delete("GAMMA"));
    ASSERT_TRUE(f.Save(path));
    EXPECT_FALSE(f.Loaded);

    std::string bytes;
    ASSERT_TRUE(platform::Read_File(path, bytes));
    const std::string expected = Pad_Key("ALPHA") + "1 {first}\r\n" + Pad_Key("Beta") + "20 {second}\r\n" +
                                 Pad_Key("ALPHA") + "9 {twice}\r\n" + Pad_Key("TOTAL ERROR 1") + "5 {e}\r\n" +
                                 Pad_Key("Total error 2") + "7 {e}\r\n" + Pad_Key("New_Key") + "x {new}\r\n";
    EXPECT_EQ(bytes, expected);

    // The written file reads back to the same lists, and the first of two equal keys wins.
    ASSERT_TRUE(f.Load(path));
    EXPECT_EQ(f.Param_Keys.size(), 6u);
    ASSERT_TRUE(f.Find("alpha"));
    EXPECT_EQ(f.Param_Value, "1");
    EXPECT_EQ(f.Param_Remark, "first");
    ASSERT_TRUE(f.Find("TOTAL ERROR 2"));
    EXPECT_EQ(f.Param_Value, "7");
    f.Release();
}

TEST(Param_File, MissingEmptyAndCommentOnlyFiles)
{
    Temp_Folder dir;
    Param_File_Class f;
    EXPECT_FALSE(f.Load(dir.Path("none.ini")));
    EXPECT_FALSE(platform::File_Exists(dir.Path("none.ini")));
    EXPECT_TRUE(f.Load(dir.Write("c.ini", "\r\n{x}\r\n  [y]\r\n\r\n")));
    EXPECT_TRUE(f.Param_Keys.empty());
    EXPECT_TRUE(f.Save(dir.Path("empty.ini")));
    std::string bytes = "x";
    ASSERT_TRUE(platform::Read_File(dir.Path("empty.ini"), bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(f.File_Has_Key(dir.Path("none.ini"), "A"));
    EXPECT_TRUE(f.File_Has_Key(dir.Write("k.ini", "A 1\r\n"), "a"));
}

TEST(Param_File, BadFilesNeverCrashOrTruncate)
{
    Temp_Folder dir;
    Param_File_Class f;
    // Binary bytes and a 1 MB line load; the long line is one entry.
    std::string binary("\0\x01\xff\xfe key\0 v\n", 13);
    std::string huge = "Long " + std::string(1 << 20, 'z') + "\r\nAfter 1\r\n";
    EXPECT_TRUE(f.Load(dir.Write("b.ini", binary)));
    ASSERT_TRUE(f.Load(dir.Write("h.ini", huge)));
    EXPECT_TRUE(f.Find("After"));
    EXPECT_EQ(f.Param_Value, "1");
    f.Release();

    // A write that fails leaves the old file whole.
    const std::string keep = dir.Write("ro/keep.ini", "A 1 {r}\r\n");
    dir.Make_Read_Only("ro");
    if (!dir.Writable("ro")) {
        EXPECT_FALSE(f.Write_Key(keep, "B", "2", ""));
        std::string bytes;
        ASSERT_TRUE(platform::Read_File(keep, bytes));
        EXPECT_EQ(bytes, "A 1 {r}\r\n");
    }
    dir.Make_Writable("ro");

    // A file that exists but cannot be read is never replaced by a fragment.
    const std::string locked = dir.Write("locked.ini", "A 1 {r}\r\nB 2 {r}\r\n");
    dir.Chmod(locked, 0);
    if (!dir.Readable(locked)) {
        EXPECT_FALSE(f.Write_Key(locked, "Language", "English", ""));
        dir.Chmod(locked, 0644);
        std::string bytes;
        ASSERT_TRUE(platform::Read_File(locked, bytes));
        EXPECT_EQ(bytes, "A 1 {r}\r\nB 2 {r}\r\n");
    }
}

TEST(Param_File, PathHelpers)
{
    EXPECT_EQ(Strip_Extension("car.backup.cfg"), "car.backup");
    EXPECT_EQ(Strip_Extension("Drovan"), "Drovan");
    EXPECT_EQ(Strip_Extension(""), "");
    EXPECT_EQ(Strip_Extension(".ini"), "");

    Param_File_Class f;
    EXPECT_TRUE(f.Split_Path("/home/fit/Config/AB123.cfg"));
    EXPECT_EQ(f.Split_Folder, "/home/fit/Config");
    EXPECT_EQ(f.Split_File_Name, "AB123.cfg");
    EXPECT_TRUE(f.Split_Path("C:\\Drovan\\Config\\"));
    EXPECT_EQ(f.Split_Folder, "C:\\Drovan\\Config");
    EXPECT_EQ(f.Split_File_Name, "");
    EXPECT_FALSE(f.Split_Path("AB123.cfg"));
    EXPECT_EQ(f.Split_Folder, "C:\\Drovan\\Config");
    EXPECT_FALSE(f.Split_Path(""));
}

TEST(Param_File, WrapHintBreaksAtBlanks)
{
    EXPECT_EQ(Wrap_Hint("abc def ghi", 5), "abc \ndef \nghi");
    EXPECT_EQ(Wrap_Hint(std::string(29, 'x'), 30), std::string(29, 'x'));
    EXPECT_EQ(Wrap_Hint("", 30), "");
    EXPECT_EQ(Wrap_Hint("nobreakatallhere", 4), "nobreakatallhere");
    // Hand-edited lengths that would divide by zero or never end.
    EXPECT_EQ(Wrap_Hint("a b", 1), "a \nb");
    EXPECT_EQ(Wrap_Hint("short text", 0), "short text");
    EXPECT_EQ(Wrap_Hint("short text", -5), "short text");
}

TEST(Param_File, WrapHintLongText)
{
    // 100,000 one-letter words ("a" and a blank), 200,000 characters in all. A length of 1 cuts after
    // every blank: 100,000 lines, each "a ", joined by 99,999 line breaks.
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "a ";
    const std::string wrapped = Wrap_Hint(text, 1);
    ASSERT_EQ(wrapped.size(), 200000u + 99999u);
    for (size_t line = 0; line < 100000; ++line) {
        const size_t at = line * 3;
        ASSERT_EQ(wrapped.compare(at, 2, "a "), 0) << "line " << line;
        if (line + 1 < 100000) {
            ASSERT_EQ(wrapped[at + 2], '\n') << "line " << line;
        }
    }
    // Without a blank there is nowhere to cut: the text comes back whole.
    const std::string solid(200000, 'x');
    EXPECT_EQ(Wrap_Hint(solid, 1), solid);
}

} // namespace
