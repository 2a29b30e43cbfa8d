// Replay: which samples of one or two recordings fill the edits and the two trace sets, and the
// value edits' texts.
#include "support/Temp_Folder.h"
#include "tools/monitoring/OSC_Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

// n records laid out by hand: record i holds RPM first + i, the other fields zero.
std::string Records_OSC_Record_Replay(int n, int first)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        // Starting from 16 zero bytes, only the RPM has to be filled in, low byte first: 1005 =
        // 0x03ED becomes ED 03.
        std::string r(16, '\0');
        r[0] = char((first + i) & 0xFF);
        r[1] = char((first + i) >> 8);
        s += r;
    }
    return s;
}

// Reduces samples to their RPM. As each record holds first + i, that number alone tells which file
// and which sample it came from.
std::vector<int> Rpms(const std::vector<OSC_Sample>& v)
{
    std::vector<int> out;
    for (const OSC_Sample& s : v) out.push_back(s.RPM);
    return out;
}

// The second argument is a count, not an end: Range(1006, 11) runs from 1006 to 1016.
std::vector<int> Range(int first, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(first + i);
    return v;
}

} // namespace

TEST(OSC_Replay_Read, Offsets_And_The_End_Of_The_Shorter_File)
{
    Temp_Folder dir;
    // File 1: 30 samples, RPM 1000..1029; file 2: 20 samples, RPM 2000..2019.
    const std::string f1 = dir.Write("one.osc", Records_OSC_Record_Replay(30, 1000));
    // The three bytes at the end are less than a record, so the file still counts as 20 samples.
    const std::string f2 = dir.Write("two.osc", Records_OSC_Record_Replay(20, 2000) + "\x09\x09\x09");
    struct Case {
        const char* what;
        bool load_1, load_2;
        int64_t pos_1, pos_2;
        // A view takes up to capacity + 1 points, which is why capacity 10 goes with ranges of 11.
        int active, capacity;
        int shown;                  // RPM in the edits, -1 none
        // The active file's set starts one after its position, the other's right at it, and two
        // sets are cut to the shorter. With positions 5 and 3 and slot 1 active, file 1 has 24
        // samples left from 6 and file 2 has 17 from 3, so both get 17.
        std::vector<int> set_1, set_2;
    } cases[] = {
        {"slot 1 active: file 1 from position + 1, file 2 from position", true, true, 5, 3, 1, 10, 1005,
         Range(1006, 11), Range(2003, 11)},
        {"slot 2 active", true, true, 5, 3, 2, 10, 2003, Range(1005, 11), Range(2004, 11)},
        {"the traces end where file 2 ends", true, true, 5, 3, 1, 50, 1005, Range(1006, 17), Range(2003, 17)},
        {"file 1 ends first", true, true, 25, 0, 1, 50, 1025, Range(1026, 4), Range(2000, 4)},
        {"one file", true, false, 0, 0, 1, 10, 1000, Range(1001, 11), {}},
        {"the last position: nothing", true, false, 30, 0, 1, 10, -1, {}, {}},
        {"the last sample fills the edits only", true, false, 29, 0, 1, 10, 1029, {}, {}},
        {"the other file at its end ends both", true, true, 0, 20, 1, 10, 1000, {}, {}},
        {"active slot without a file", true, false, 2, 0, 2, 10, -1, Range(1002, 11), {}},
        {"nothing loaded", false, false, 0, 0, 1, 10, -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each slot is given as loaded flag, path and position. The function gets the path, not
        // the contents, so it reads what is on disk at the time of the call.
        const OSC_Replay_View v =
            Read_OSC_Replay({c.load_1, f1, c.pos_1}, {c.load_2, f2, c.pos_2}, c.active, c.capacity);
        // Shown may be empty. -1 can stand for that because the RPM values in these files start at
        // 1000.
        EXPECT_EQ(v.Shown ? int(v.Shown->RPM) : -1, c.shown);
        EXPECT_EQ(Rpms(v.Set_1), c.set_1);
        EXPECT_EQ(Rpms(v.Set_2), c.set_2);
    }
}

TEST(OSC_Replay_Read, Files_Gone_Or_Cut_Short_After_Loading)
{
    Temp_Folder dir;
    const std::string f1 = dir.Write("one.osc", Records_OSC_Record_Replay(30, 1000));
    const std::string f2 = dir.Write("two.osc", Records_OSC_Record_Replay(30, 2000));
    // Cut to 8 samples and half a record.
    std::filesystem::resize_file(f1, 8 * 16 + 8);
    // File 1 has samples 0 to 7 left. Sample 2 is shown and 3 to 7 are drawn, which limits file 2
    // to five points as well, although it has all 30.
    OSC_Replay_View v = Read_OSC_Replay({true, f1, 2}, {true, f2, 0}, 1, 10);
    EXPECT_EQ(v.Shown->RPM, 1002);
    EXPECT_EQ(Rpms(v.Set_1), Range(1003, 5));
    EXPECT_EQ(Rpms(v.Set_2), Range(2000, 5));
    // Position beyond the new end.
    v = Read_OSC_Replay({true, f1, 20}, {true, f2, 0}, 1, 10);
    // Position 20 lies past the 8 samples left. The active file has nothing to show, and the other
    // is not drawn alone even though it is complete.
    EXPECT_FALSE(v.Shown);
    EXPECT_EQ(v.Points(), 0);

    std::filesystem::remove(f2);
    // A loaded file that has gone counts as one at its end: it stops the traces of both, but not
    // the edits of the active file.
    v = Read_OSC_Replay({true, f1, 0}, {true, f2, 0}, 1, 10);
    EXPECT_EQ(v.Shown->RPM, 1000) << "the edits still show the file that is there";
    EXPECT_EQ(v.Points(), 0);
    v = Read_OSC_Replay({true, f1, 0}, {true, f2, 0}, 2, 10);
    EXPECT_FALSE(v.Shown) << "no stale values from a file that is gone";
    std::filesystem::create_directories(dir.Path("x.osc"));
    // A folder in place of the file is handled like a missing one: no values and no points, and no
    // exception to catch.
    v = Read_OSC_Replay({false, "", 0}, {true, dir.Path("x.osc"), 0}, 2, 10);
    EXPECT_FALSE(v.Shown);
    EXPECT_EQ(v.Points(), 0);
}

TEST(OSC_Replay_Edits, Three_Significant_Digits_And_The_Locales_Separator)
{
    const QLocale c(QLocale::C);
    const QLocale de(QLocale::German, QLocale::Germany);
    // Edit 0 RPM, 1 gas, 2 petrol, 3 vaporizer, 4 gas temperature, 5 differential, 6 collector,
    // 7 lambda.
    struct Case {
        // The same number picks the field in f and the text in the result.
        int edit;
        // The raw value is in hundredths for edits 1, 2, 5, 6 and 7, in tenths for the
        // temperatures 3 and 4, and whole for the speed. Rounding to three significant digits
        // comes first and the fixed decimals after it: 1234 is 12.34, becomes 12.3 and is shown as
        // "12.30".
        int16_t value;
        const char* dot;
        const char* comma;
    } cases[] = {
        {1, 1234, "12.30", "12,30"},
        {2, 5, "0.05", "0,05"},
        {5, 0, "0.00", "0,00"},
        {6, 999, "9.99", "9,99"},
        {7, 9995, "100.00", "100,00"},         // rounding carries into a third integer digit
        {3, 1005, "101.0", "101,0"},           // halves away from zero
        {4, -1005, "-101.0", "-101,0"},
        {3, -550, "-55.0", "-55,0"},
        {2, -4, "-0.04", "-0,04"},
        {1, 32767, "328.00", "328,00"},
        {4, -32768, "-3280.0", "-3280,0"},    // no group separator
        {0, 12345, "12345", "12345"},          // the speed whole, not rounded
        {0, -32768, "-32768", "-32768"},
    };
    for (const Case& k : cases) {
        // The other fields stay zero, so a value that lands in the wrong edit gives a text that
        // does not match.
        int16_t f[8] = {};
        f[k.edit] = k.value;
        // The file's order: lambda (edit 7) before the collector (edit 6).
        const OSC_Sample s = Make_OSC_Sample(f[0], f[1], f[2], f[3], f[4], f[5], f[7], f[6]);
        const auto dot = OSC_Edit_Texts(s, c);
        const auto comma = OSC_Edit_Texts(s, de);
        EXPECT_EQ(dot[size_t(k.edit)].toStdString(), k.dot) << k.edit << " " << k.value;
        EXPECT_EQ(comma[size_t(k.edit)].toStdString(), k.comma) << k.edit << " " << k.value;
    }

    // Every field to its own edit.
    const OSC_Sample s = Make_OSC_Sample(2345, 1234, 987, -550, 301, 95, 44, 35);
    const std::array<QString, 8> t = OSC_Edit_Texts(s, de);
    // Eight different values show up any swap. Lambda 44 is passed before collector 35, yet the
    // collector's "0,35" belongs in edit 6 and lambda's "0,44" in edit 7.
    const char* expected[8] = {"2345", "12,30", "9,87", "-55,0", "30,1", "0,95", "0,35", "0,44"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t[size_t(i)].toStdString(), expected[i]) << i;
}

TEST(OSC_Replay_Edits, The_Name_Edit_Drops_The_Extension)
{
    struct Case {
        const char* file;
        const char* shown;
    } cases[] = {{"drive.osc", "drive"}, {"a.b.osc", "a.b"}, {".osc", ""}, {"x", ""}, {"long.OSC", "long"}};
    // In each row the last four characters go, whatever their case, so "a.b.osc" keeps its first
    // dot. "x" is shorter than that and gives an empty text.
    for (const Case& c : cases) EXPECT_EQ(OSC_Edit_Name(c.file), c.shown) << c.file;
}
