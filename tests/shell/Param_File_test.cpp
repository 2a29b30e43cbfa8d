/*
 * Tests the reading, changing and writing of settings files: how a line splits into key, value and
 * remark, how a file becomes an ordered list of lines, and how that list is searched and saved.
 * Find and the typed readers return a success flag and leave their result in members such as
 * Param_Index, Param_Value, Param_Bool and Param_Int, so the checks read those right after the
 * call. Save leaves the object not marked as loaded, so the round-trip tests load again before
 * they look anything up. The last tests cover the free functions for paths and for breaking hint
 * text.
 */
#include "core/Param_File.h"

#include "platform/File_System.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace shell;

namespace {

// One input line and what the parser must make of it. For a line with kept false the three
// expected strings are not compared, so they are left empty in the table.
struct Line_Case {
    const char* line;
    bool kept;
    const char* key;
    // A single blank and an empty string are different results here: a line with no value at all
    // gives " ", while a value cut to nothing by the remark, as in "Empty_Value {only remark}",
    // gives "".
    const char* value;
    const char* remark;
};

// The table is used twice, line by line through Parse_Param_Line and then as one file through
// Load_Text, so the two ways of reading must agree.
TEST(Param_File, Reads_Each_Line_By_The_File_Rules)
{
    // The key ends at the first blank or "=", whichever comes first: "Reply_Delay=60" gives 60,
    // but "Reply_Delay = 60" gives "= 60". A "Total error" key is the exception and takes its
    // number along. The character before "{" is dropped as a separator, so "12{remark}" leaves 1,
    // and the last character of the remark is dropped as the closing brace even when it is none,
    // so "without end" becomes "without en".
    const Line_Case cases[] = {
        {"Search_Port                  False {Auto search}", true, "SEARCH_PORT", "False", "Auto search"},
        {"   Reply_Delay=60", true, "REPLY_DELAY", "60", " "},
        {"Reply_Delay 60", true, "REPLY_DELAY", "60", " "},
        {"Reply_Delay = 60", true, "REPLY_DELAY", "= 60", " "},
        {"Key=x", true, "KEY", "x", " "},
        {"=x {no key}", false, "", "", ""},
        {" \t= x", false, "", "", ""},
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
    // Collects the rejected lines too, so the load further down has to skip them by itself.
    std::string file;
    for (const Line_Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string key, value, remark;
        ASSERT_EQ(Parse_Param_Line(c.line, key, value, remark), c.kept);
        file += std::string(c.line) + "\r\n";
        // What the parser leaves in key, value and remark for a rejected line is not laid down
        // here.
        if (!c.kept)
            continue;
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(remark, c.remark);
    }

    // The same lines as one file: a load keeps the kept ones, each read as alone.
    Param_File_Class f;
    f.Load_Text(file);
    // Counts kept lines only, since a skipped line takes no index in the loaded list.
    size_t line = 0;
    for (const Line_Case& c : cases) {
        if (!c.kept)
            continue;
        SCOPED_TRACE(c.line);
        // Stops the test before Key(line) is asked for an index past the end, should the load have
        // kept too few lines.
        ASSERT_LT(line, f.Line_Count());
        EXPECT_EQ(f.Key(line), c.key);
        EXPECT_EQ(f.Value(line), c.value);
        EXPECT_EQ(f.Remark(line), c.remark);
        ++line;
    }
    // Catches the opposite error: the loop alone would not notice extra entries after the last
    // expected one.
    EXPECT_EQ(f.Line_Count(), line);
}

// CR, LF and CR LF each end a line, mixed in one file; a blank line between them is skipped.
TEST(Param_File, Every_Line_End_Ends_A_Line)
{
    const struct {
        const char* name;
        std::string bytes;
        // Expected Ends_Inside_Line: true when the bytes stop without a line end after the last
        // line, as after "E 5" in the first case. A closing CR alone counts as a proper end.
        bool cut;
    } cases[] = {
        {"CR, LF, CR LF, CR CR LF", "A 1\rB 2\nC 3\r\nD 4\r\r\nE 5", true},
        {"CR lines between LF lines", "A 1\nB 2\rC 3\rD 4\nE 5\n", false},
        {"CR lines only", "A 1\rB 2\rC 3\rD 4\rE 5\r", false},
    };
    Temp_Folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Param_File_Class f;
        ASSERT_TRUE(f.Load(dir.Write("e.ini", c.bytes)));
        // In the first case "D 4\r\r\nE 5" holds an empty line between the CR and the CR LF; it
        // must add no entry between D and E.
        EXPECT_EQ(f.Keys(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
        EXPECT_EQ(f.Values(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(f.Ends_Inside_Line, c.cut);
    }
}

// The value starts after 29 columns, but at least one blank must follow the key, or key and value
// would run together on the next load.
TEST(Param_File, Key_Column_Is_Padded_To_29_And_A_Longer_Key_Is_Written_Whole)
{
    // 11 characters and 18 blanks make 29. A key of 28 still fits with its one blank; from 29 on
    // the key is written in full and one blank is added, giving 30 characters for 29 and 36 for
    // 35.
    EXPECT_EQ(Pad_Key("Search_Port"), "Search_Port" + std::string(18, ' '));
    EXPECT_EQ(Pad_Key(std::string(28, 'A')).size(), 29u);
    EXPECT_EQ(Pad_Key(std::string(29, 'B')), std::string(29, 'B') + " ");
    EXPECT_EQ(Pad_Key(std::string(35, 'C')), std::string(35, 'C') + " ");

    // Keys of 29 characters and more read back whole, each under its own name.
    Temp_Folder dir;
    Param_File_Class f;
    // Nothing has been written to a.ini yet, so the two lines set below are all that the save
    // writes.
    f.Open(dir.Path("a.ini"));
    f.Set(std::string(29, 'B'), "v1", "r");
    f.Set(std::string(35, 'C'), "v2", "r");
    ASSERT_TRUE(f.Save(dir.Path("a.ini")));
    EXPECT_EQ(dir.Read("a.ini"), std::string(29, 'B') + " v1 {r}\r\n" + std::string(35, 'C') + " v2 {r}\r\n");
    ASSERT_TRUE(f.Load(dir.Path("a.ini")));
    EXPECT_TRUE(f.Find(std::string(29, 'B')));
    EXPECT_EQ(f.Param_Value, "v1");
    EXPECT_TRUE(f.Find(std::string(35, 'C')));
    EXPECT_EQ(f.Param_Value, "v2");
    // The 29 C's are the beginning of the stored key of 35. A look-up that compared only the
    // padded column would wrongly find it.
    EXPECT_FALSE(f.Find(std::string(29, 'C')));
}

// The defaulted comparison covers all three strings, so comparing two vectors of entries checks
// count, order and content at once.
struct Entry {
    std::string key, value, remark;
    bool operator==(const Entry&) const = default;
};

// What a load read, in file order. The one blank of a line without a value or a remark reads back
// as empty after a save ("{ }"): both mean none to every reader, so they compare equal here.
std::vector<Entry> Entries(const Param_File_Class& f)
{
    auto none = [](std::string_view s) { return s == " " ? std::string() : std::string(s); };
    // The entries own copies of their text, so a list taken before a save stays valid after the
    // next load has replaced the lines of f.
    std::vector<Entry> out;
    for (size_t i = 0; i < f.Line_Count(); ++i)
        out.push_back({std::string(f.Key(i)), none(f.Value(i)), none(f.Remark(i))});
    return out;
}

// Hand-damaged files through a load, a save and a load: the second load reads what the first did,
// less every entry of a key deleted in between.
TEST(Param_File, Damaged_Keys_Read_The_Same_After_A_Save)
{
    // 26 letters and 3 digits: exactly the width of the key column. The cases built on it show
    // that a longer key is neither cut to 29 nor taken for its shorter neighbour.
    const std::string k29 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012";
    // "Check_Sensors" has 13 characters, so with 16 tabs the X behind them is the 30th, just past
    // the key column.
    const std::string tabs16(16, '\t');
    // Built by count, because a literal made into a string would end at its first NUL.
    const std::string nuls27(27, '\0');
    // Expected keys are in capitals, as a load stores them. In the control byte case the literal
    // is split before "Cd", since a hex escape takes in every hex digit that follows and would
    // swallow both letters.
    const struct {
        const char* name;
        std::string bytes;
        // A null pointer means that the case deletes nothing and only goes through save and load.
        const char* deleted;
        std::vector<std::string> keys;  // of the first load
    } cases[] = {
        {"key twice, deleted", "A 1 {r}\r\nB 2 {r}\r\na 3 {r}\r\n", "a", {"A", "B", "A"}},
        {"key twice, kept", "Key 1 {one}\r\nKEY 2 {two}\r\n", nullptr, {"KEY", "KEY"}},
        {"=value", "=5 {r}\r\nB 2 {r}\r\n", nullptr, {"B"}},
        {"= key and value", "= Form_ICO_Flag_4 True\r\n", nullptr, {}},
        {"= alone, = after blanks", "=\r\n  =x {r}\r\nC 3 {r}\r\n", nullptr, {"C"}},
        {"29 characters", k29 + " 7 {r}\r\n", nullptr, {k29}},
        {"30 characters beside its first 29", k29 + "3 8 {r}\r\n" + k29 + " 9 {r}\r\n", nullptr, {k29 + "3", k29}},
        {"40 characters", std::string(40, 'k') + " 1 {r}\r\n", nullptr, {std::string(40, 'K')}},
        {"tabs across the 29th character", "Check_Sensors" + tabs16 + "X False {r}\r\nCheck_Sensors True {r}\r\n",
         nullptr, {"CHECK_SENSORS" + tabs16 + "X", "CHECK_SENSORS"}},
        {"tabs and =", "Search_Port" + tabs16 + "\t\t\t\tZ=False\r\n", nullptr, {"SEARCH_PORT" + tabs16 + "\t\t\t\tZ"}},
        {"NUL bytes across the 29th character", "Key" + nuls27 + "z 1 {r}\r\n", nullptr, {"KEY" + nuls27 + "Z"}},
        {"control bytes inside a short key", "Ab\x01\x7f\x1b""Cd 5 {r}\r\n", nullptr, {"AB\x01\x7f\x1b""CD"}},
        {"CR inside a key", "Long_Key_With_A_Carriage_Ret\rurn 5 {r}\r\n", nullptr,
         {"LONG_KEY_WITH_A_CARRIAGE_RET", "URN"}},
        {"long error number", "Total error 12345678901234567890 5 {e}\r\n", nullptr,
         {"TOTAL ERROR 12345678901234567890"}},
    };
    Temp_Folder dir;
    std::string changed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("d.ini", c.bytes);
        Param_File_Class f;
        ASSERT_TRUE(f.Load(path));
        EXPECT_EQ(f.Keys(), c.keys);
        std::vector<Entry> expected = Entries(f);
        if (c.deleted) {
            // Deleting "a" removes both the first and the third line. Param_Index is then 0, the
            // place of the first removed line, which B has taken over.
            ASSERT_TRUE(f.Delete(c.deleted));
            EXPECT_EQ(f.Param_Index, 0);
            EXPECT_FALSE(f.Find(c.deleted));
            // Takes the same entries out of the expected list by the same rule, ignoring case; in
            // the first case only B 2 remains.
            std::erase_if(expected, [&](const Entry& e) { return Equal_No_Case(e.key, c.deleted); });
        }
        ASSERT_TRUE(f.Save(path));
        ASSERT_TRUE(f.Load(path));
        // Names are gathered instead of failing on the spot, so the one check after the loop
        // reports all cases that changed.
        if (Entries(f) != expected)
            changed += std::string(changed.empty() ? "" : "; ") + c.name;
        f.Release();
    }
    EXPECT_EQ(changed, "");
}

// One leading blank or a sign is accepted, a trailing blank is not. "$", "x" and "0x" mark
// hexadecimal: 3C is 3 * 16 + 12 = 60. A value outside 32 bits is refused, not wrapped: 2147483648
// is one too many.
TEST(Param_File, Integer_Conversion_Follows_The_File_Rules)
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
        // A start value that no case yields, so a failed conversion that still wrote to its output
        // would show.
        int32_t v = 12345;
        EXPECT_EQ(Param_Str_To_Int(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : 12345);
    }
}

// The caller sets a default first and then reads: a missing or unreadable value must leave that
// default standing.
TEST(Param_File, Readers_Keep_The_Old_Result_When_A_Value_Does_Not_Convert)
{
    Temp_Folder dir;
    const std::string path = dir.Write("s.ini", "Search_Port\r\nFlag tRuE\r\nJunk maybe\r\nNum 12 {n}\r\nBad 1 2\r\n");
    Param_File_Class f;
    ASSERT_TRUE(f.Load(path));
    // 7 is neither false nor true as the reader stores them, so it can only survive if Read_Bool
    // wrote nothing. The Search_Port line has a key but no value.
    f.Param_Bool = 7;
    EXPECT_FALSE(f.Read_Bool("search_port"));
    EXPECT_EQ(f.Param_Bool, 7);
    EXPECT_TRUE(f.Read_Bool("FLAG"));
    EXPECT_EQ(f.Param_Bool, 1);
    EXPECT_FALSE(f.Read_Bool("Junk"));
    EXPECT_EQ(f.Param_Bool, 1);
    EXPECT_TRUE(f.Read_Int("num"));
    EXPECT_EQ(f.Param_Int, 12);
    // The value "1 2" has a blank inside and must not be read as 1; the 12 from Num stays.
    EXPECT_FALSE(f.Read_Int("Bad"));
    EXPECT_FALSE(f.Read_Int("Missing"));
    EXPECT_EQ(f.Param_Int, 12);
    // Unlike Param_Int, the index does not keep its old state: the failed look-up of "Missing"
    // sets it to -1.
    EXPECT_EQ(f.Param_Index, -1);
}

// Saving writes the list, not the old text: comment and section lines vanish, each line ends in CR
// LF, and untouched keys come out in the capitals of the load. A key given to Set is written as
// the caller spelled it.
TEST(Param_File, Round_Trip_Keeps_Order_Remarks_And_The_Callers_Spelling)
{
    Temp_Folder dir;
    const std::string path = dir.Write("s.ini",
                                       "{ header }\n[Main]\nalpha 1 {first}\nBeta=2\nalpha 9 {twice}\n"
                                       "gamma   3 {third}\r\nTotal error 1  5 {e}\r\nTotal error 2  6 {e}\r");
    Param_File_Class f;
    ASSERT_TRUE(f.Open(path));
    // Set on a known key changes the line where it stands, and also gives Beta the remark it
    // lacked; an unknown key such as New_Key goes to the end.
    f.Set("Beta", "20", "second");
    f.Set("Total error 2", "7", "e");
    f.Set("New_Key", "x", "new");
    ASSERT_TRUE(f.Delete("GAMMA"));
    ASSERT_TRUE(f.Save(path));
    EXPECT_FALSE(f.Loaded);

    std::string bytes;
    // Read as raw bytes, because a load would accept any line end and hide a wrong one.
    ASSERT_TRUE(platform::Read_File(path, bytes));
    const std::string expected = Pad_Key("ALPHA") + "1 {first}\r\n" + Pad_Key("Beta") + "20 {second}\r\n" +
                                 Pad_Key("ALPHA") + "9 {twice}\r\n" + Pad_Key("TOTAL ERROR 1") + "5 {e}\r\n" +
                                 Pad_Key("Total error 2") + "7 {e}\r\n" + Pad_Key("New_Key") + "x {new}\r\n";
    EXPECT_EQ(bytes, expected);

    // The written file reads back to the same lists, and the first of two equal keys wins.
    ASSERT_TRUE(f.Load(path));
    // Six entries were read, GAMMA went and New_Key came.
    EXPECT_EQ(f.Line_Count(), 6u);
    ASSERT_TRUE(f.Find("alpha"));
    EXPECT_EQ(f.Param_Value, "1");
    EXPECT_EQ(f.Param_Remark, "first");
    ASSERT_TRUE(f.Find("TOTAL ERROR 2"));
    EXPECT_EQ(f.Param_Value, "7");
    f.Release();
}

// A look-up finds the first line of a key whatever happened to the lines since the load: the
// readers' own changes and the lines a caller drops, replaces or adds itself.
TEST(Param_File, Look_Ups_Follow_Every_Change_Of_The_Lists)
{
    // One look-up after the change: the index and value it must give. The value is compared only
    // when the key is to be found.
    struct Look {
        const char* key;
        int32_t index;  // -1: not found
        const char* value;
    };
    const struct {
        const char* name;
        std::function<void(Param_File_Class&)> change;
        std::vector<Look> looks;
    } cases[] = {
        {"as loaded", [](Param_File_Class&) {},
         {{"a", 0, "1"}, {"B", 1, "2"}, {"c", 3, "4"}, {"Total Error 1", 4, "5"}, {"D", -1, ""}}},
        {"value set in another spelling", [](Param_File_Class& f) { f.Set("b", "20", "r"); },
         {{"B", 1, "20"}, {"c", 3, "4"}}},
        {"last line set in another spelling", [](Param_File_Class& f) { f.Set("total ERROR 1", "6", "e"); },
         {{"TOTAL ERROR 1", 4, "6"}, {"B", 1, "2"}}},
        {"new key added", [](Param_File_Class& f) { f.Set("New_Key", "x", "n"); },
         {{"NEW_KEY", 5, "x"}, {"a", 0, "1"}}},
        {"both lines of a key deleted", [](Param_File_Class& f) { f.Delete("A"); },
         {{"a", -1, ""}, {"B", 0, "2"}, {"C", 1, "4"}, {"Total error 1", 2, "5"}}},
        {"deleted, then set again", [](Param_File_Class& f) { f.Delete("A"); f.Set("a", "7", ""); },
         {{"A", 3, "7"}, {"C", 1, "4"}}},
        {"last line dropped by the caller", [](Param_File_Class& f) { f.Drop_Last_Line(); },
         {{"TOTAL ERROR 1", -1, ""}, {"c", 3, "4"}}},
        {"last line replaced by the caller",
         [](Param_File_Class& f) {
             // A look-up before the change, so that anything it leaves behind for later look-ups
             // must follow the replaced line.
             f.Find("C");
             f.Set_Line(f.Line_Count() - 1, "D", "9", "e");
         },
         {{"D", 4, "9"}, {"Total error 1", -1, ""}, {"A", 0, "1"}}},
        {"lines added by the caller",
         [](Param_File_Class& f) {
             f.Find("C");
             for (const char* k : {"E", "C", "F"})
                 f.Add_Line(k, std::string("v") + k, "");
         },
         {{"E", 5, "vE"}, {"C", 3, "4"}, {"f", 7, "vF"}}},
        {"a line renamed in place by the caller", [](Param_File_Class& f) { f.Set_Line(1, "G", "2", "r"); },
         {{"B", -1, ""}, {"g", 1, "2"}, {"A", 0, "1"}}},
        {"the first of a key's two lines renamed", [](Param_File_Class& f) { f.Set_Line(0, "H", "1", "r"); },
         {{"A", 2, "3"}, {"h", 0, "1"}}},
        {"last line dropped and added again",
         [](Param_File_Class& f) {
             // The list ends up with the same text as before, so index 4 must be found again after
             // having been gone.
             f.Drop_Last_Line();
             f.Add_Line("Total error 1", "5", "e");
         },
         {{"TOTAL ERROR 1", 4, "5"}, {"c", 3, "4"}}},
        {"released", [](Param_File_Class& f) { f.Release(); }, {{"A", -1, ""}, {"C", -1, ""}}},
    };
    Temp_Folder dir;
    const std::string path = dir.Write("l.ini", "A 1 {r}\r\nb 2 {r}\r\na 3 {r}\r\nC 4 {r}\r\nTotal error 1 5 {e}\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no change or look-up of one case reaches the next.
        Param_File_Class f;
        ASSERT_TRUE(f.Load(path));
        c.change(f);
        for (const Look& l : c.looks) {
            SCOPED_TRACE(l.key);
            EXPECT_EQ(f.Find(l.key), l.index >= 0);
            EXPECT_EQ(f.Param_Index, l.index);
            if (l.index >= 0) {
                EXPECT_EQ(f.Param_Value, l.value);
            }
        }
    }

    // A second load replaces every key of the first.
    Param_File_Class f;
    ASSERT_TRUE(f.Load(path));
    // Loaded without a Release in between: the old lines must go by themselves, and Z starts again
    // at 0.
    ASSERT_TRUE(f.Load(dir.Write("m.ini", "Z 1 {r}\r\n")));
    EXPECT_FALSE(f.Find("A"));
    ASSERT_TRUE(f.Find("z"));
    EXPECT_EQ(f.Param_Index, 0);
}

// A missing file is a failed load, while a file with nothing but comments is a good load of no
// lines. Asking for a missing file must not create it either.
TEST(Param_File, Missing_Empty_And_Comment_Only_Files)
{
    Temp_Folder dir;
    Param_File_Class f;
    EXPECT_FALSE(f.Load(dir.Path("none.ini")));
    EXPECT_FALSE(platform::File_Exists(dir.Path("none.ini")));
    EXPECT_TRUE(f.Load(dir.Write("c.ini", "\r\n{x}\r\n  [y]\r\n\r\n")));
    EXPECT_EQ(f.Line_Count(), 0u);
    EXPECT_TRUE(f.Save(dir.Path("empty.ini")));
    // Filled beforehand, so the empty result shows that the read really replaced the content.
    std::string bytes = "x";
    ASSERT_TRUE(platform::Read_File(dir.Path("empty.ini"), bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(f.File_Has_Key(dir.Path("none.ini"), "A"));
    EXPECT_TRUE(f.File_Has_Key(dir.Write("k.ini", "A 1\r\n"), "a"));
}

TEST(Param_File, Bad_Files_Never_Crash_Or_Truncate)
{
    Temp_Folder dir;
    Param_File_Class f;
    // Binary bytes and a 1 MB line load; the long line is one entry.
    std::string binary("\0\x01\xff\xfe key\0 v\n", 13);
    // The z's number 1,048,576. The short line behind them shows that the long one ended where it
    // should.
    std::string huge = "Long " + std::string(1 << 20, 'z') + "\r\nAfter 1\r\n";
    EXPECT_TRUE(f.Load(dir.Write("b.ini", binary)));
    ASSERT_TRUE(f.Load(dir.Write("h.ini", huge)));
    EXPECT_TRUE(f.Find("After"));
    EXPECT_EQ(f.Param_Value, "1");
    f.Release();

    // A write that fails leaves the old file whole.
    const std::string keep = dir.Write("ro/keep.ini", "A 1 {r}\r\n");
    dir.Make_Read_Only("ro");
    // Permission bits do not hold back every user, root for one. Where the folder can still be
    // written, the failing write cannot be staged and the check is skipped.
    if (!dir.Writable("ro")) {
        EXPECT_FALSE(f.Write_Key(keep, "B", "2", ""));
        std::string bytes;
        ASSERT_TRUE(platform::Read_File(keep, bytes));
        EXPECT_EQ(bytes, "A 1 {r}\r\n");
    }
    // Outside the condition, so the folder gets its rights back whether or not the check ran.
    dir.Make_Writable("ro");

    // A file that exists but cannot be read is never replaced by a fragment.
    const std::string locked = dir.Write("locked.ini", "A 1 {r}\r\nB 2 {r}\r\n");
    dir.Chmod(locked, 0);
    if (!dir.Readable(locked)) {
        // Write_Key has to keep the lines already in the file. If it took the failed read for an
        // empty file, Language would be all that is left.
        EXPECT_FALSE(f.Write_Key(locked, "Language", "English", ""));
        // The rights must come back before the file can be read for the comparison.
        dir.Chmod(locked, 0644);
        std::string bytes;
        ASSERT_TRUE(platform::Read_File(locked, bytes));
        EXPECT_EQ(bytes, "A 1 {r}\r\nB 2 {r}\r\n");
    }
}

// Only the last extension is cut, so "car.backup.cfg" keeps ".backup", and a name that is nothing
// but an extension becomes empty.
TEST(Param_File, Path_Helpers)
{
    EXPECT_EQ(Strip_Extension("car.backup.cfg"), "car.backup");
    EXPECT_EQ(Strip_Extension("Drovan"), "Drovan");
    EXPECT_EQ(Strip_Extension(""), "");
    EXPECT_EQ(Strip_Extension(".ini"), "");

    Param_File_Class f;
    EXPECT_TRUE(f.Split_Path("/home/fit/Config/AB123.cfg"));
    EXPECT_EQ(f.Split_Folder, "/home/fit/Config");
    EXPECT_EQ(f.Split_File_Name, "AB123.cfg");
    // Both kinds of slash separate. With a slash at the end the split still succeeds, with an
    // empty file name.
    EXPECT_TRUE(f.Split_Path("C:\\Drovan\\Config\\"));
    EXPECT_EQ(f.Split_Folder, "C:\\Drovan\\Config");
    EXPECT_EQ(f.Split_File_Name, "");
    // Without a slash there is no folder to split off: the call fails and Split_Folder keeps the
    // result of the call before.
    EXPECT_FALSE(f.Split_Path("AB123.cfg"));
    EXPECT_EQ(f.Split_Folder, "C:\\Drovan\\Config");
    EXPECT_FALSE(f.Split_Path(""));
}

TEST(Param_File, Wrap_Hint_Breaks_At_Blanks)
{
    // The break goes in behind the blank and the blank stays, so removing the line breaks gives
    // the original text back.
    EXPECT_EQ(Wrap_Hint("abc def ghi", 5), "abc \ndef \nghi");
    EXPECT_EQ(Wrap_Hint(std::string(29, 'x'), 30), std::string(29, 'x'));
    EXPECT_EQ(Wrap_Hint("", 30), "");
    EXPECT_EQ(Wrap_Hint("nobreakatallhere", 4), "nobreakatallhere");
    // Hand-edited lengths that would divide by zero or never end.
    EXPECT_EQ(Wrap_Hint("a b", 1), "a \nb");
    // Zero and negative lengths mean no wrapping at all.
    EXPECT_EQ(Wrap_Hint("short text", 0), "short text");
    EXPECT_EQ(Wrap_Hint("short text", -5), "short text");
}

TEST(Param_File, Wrap_Hint_Long_Text)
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
        // No break follows the last line. It starts at 299,997, and two further on is already the
        // end of the string.
        if (line + 1 < 100000) {
            ASSERT_EQ(wrapped[at + 2], '\n') << "line " << line;
        }
    }
    // Without a blank there is nowhere to cut: the text comes back whole.
    const std::string solid(200000, 'x');
    EXPECT_EQ(Wrap_Hint(solid, 1), solid);
}

} // namespace
