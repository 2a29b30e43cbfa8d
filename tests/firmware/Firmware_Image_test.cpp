// The firmware file reader: record kinds and lengths, sums and keys, the info record, the verify
// pass and the quick scan, on files made byte by byte.
#include "model/Firmware_Image.h"
#include "support/Hex_Files.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using firmware::Image_Info;
using hex_files::Bytes;
using hex_files::Counting;
using hex_files::Hex_Image;

namespace {

// Gives a view of b without copying it, so b must outlive the use. A temporary such as the one Cut
// returns lasts until the end of the full expression, which is enough for a direct call.
std::span<const uint8_t> Span(const Bytes& b) { return {b.data(), b.size()}; }

// Takes its bytes by value, so the caller's file stays whole. drop must not exceed the size: the
// subtraction is unsigned and would wrap to a huge length.
Bytes Cut(Bytes b, size_t drop)
{
    b.resize(b.size() - drop);
    return b;
}

TEST(Firmware_Image, Record_Headers_By_Kind_And_Device)
{
    struct Case {
        uint8_t header;
        char letter;
        // record_length counts the two address bytes along with the data, so it is data_length + 2
        // except for kind 0x80, which has no address. Neither length includes the header or the
        // sum or key byte.
        uint8_t kind, data_length, record_length;
    };
    // Apart from the short and full-length forms, the length is the header without bit 7: 0x82
    // gives 2 and 0xC4 gives 0x44. With bits 5 and 6 both set and bit 4 clear the length is fixed
    // and the low nibble is ignored, so 0xE0 and 0xE5 both give 64.
    const Case cases[] = {
        {0xF3, 'E', 0x80, 3, 3},    // short: no address, n from the low nibble
        {0xF0, 'T', 0x80, 0, 0},
        {0x6F, 'E', 0x40, 32, 34},  // plain full length, not 0x6F & 0x7F
        {0x60, 'T', 0x40, 32, 34},  // plain full length is 32 on every device
        {0x20, 'E', 0x40, 32, 34},  // bit 6 clear: n = 0x20
        {0x5F, 'M', 0x40, 95, 97},  // 0x40 without 0x20: not full
        {0x02, 'S', 0x40, 2, 4},
        {0xEF, 'T', 0xC0, 96, 98},  // scrambled full length on "T"
        {0xE0, 'E', 0xC0, 64, 66},  // and on the other devices
        {0xE5, 'L', 0xC0, 64, 66},
        {0x82, 'P', 0xC0, 2, 4},
        {0xC4, 'T', 0xC0, 0x44, 0x46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.header) << " " << c.letter);
        // The device letter is needed because a scrambled full-length record holds 96 bytes on "T"
        // and 64 on the others. A wrong letter would put every later record at a wrong offset.
        const auto h = firmware::Decode_Record_Header(c.header, static_cast<uint8_t>(c.letter));
        EXPECT_EQ(h.Record_Kind, c.kind);
        EXPECT_EQ(h.Data_Length, c.data_length);
        EXPECT_EQ(h.Record_Length, c.record_length);
    }
}

TEST(Firmware_Image, Scrambled_Record_Restores_To_Hand_Worked_Bytes)
{
    // Address 00 10, data 01 02: key 0x13. Masks 0x13, 0x9A, 0x3D, 0x6C (m := 5m + 0x3B).
    Bytes stored = {0x13, 0x8A, 0x3C, 0x6E};
    // Works in place: each byte is XORed with its mask, the key itself being the first. Masks keep
    // only their low byte: 5 x 0x9A = 0x302, of which 0x02 + 0x3B = 0x3D is the third. Then 0x8A ^
    // 0x9A = 0x10 restores the second byte.
    firmware::Descramble_Record(0x13, {stored.data(), stored.size()});
    EXPECT_EQ(stored, (Bytes{0x00, 0x10, 0x01, 0x02}));
    // The test files' scrambler writes the same bytes.
    EXPECT_EQ(hex_files::Scramble(0x13, {0x00, 0x10, 0x01, 0x02}), (Bytes{0x13, 0x8A, 0x3C, 0x6E}));
    // The key stands between the header and the stored bytes, whereas a plain record's sum comes
    // last. The key is also the sum of the restored bytes: 00 + 10 + 01 + 02 = 0x13.
    const Bytes file = Hex_Image('E').Scrambled(0x0010, {0x01, 0x02}).File();
    EXPECT_EQ(file, (Bytes{'E', 0x82, 0x13, 0x13, 0x8A, 0x3C, 0x6E}));

    // Golden files written out by hand: plain, short, scrambled.
    struct Case {
        const char* what;
        Bytes file;
        bool verified;
    };
    // A sum covers address and data but not the header: 01 + 00 + 05 + 06 = 0C. Changing the last
    // stored byte to 6F restores 03 instead of 02, so the sum is 0x14 against key 0x13. In the
    // last case 0xF0 announces a record without data, but its sum byte is missing.
    const Case cases[] = {
        {"plain", {'E', 0x02, 0x01, 0x00, 0x05, 0x06, 0x0C}, true},
        {"plain, sum off by one", {'E', 0x02, 0x01, 0x00, 0x05, 0x06, 0x0D}, false},
        {"short", {'E', 0xF3, 0x01, 0x02, 0x03, 0x06}, true},
        {"scrambled", {'E', 0x82, 0x13, 0x13, 0x8A, 0x3C, 0x6E}, true},
        {"scrambled, stored byte changed", {'E', 0x82, 0x13, 0x13, 0x8A, 0x3C, 0x6F}, false},
        {"scrambled, key changed", {'E', 0x82, 0x14, 0x13, 0x8A, 0x3C, 0x6E}, false},
        {"all three", {'E', 0x02, 0x01, 0x00, 0x05, 0x06, 0x0C, 0xF3, 0x01, 0x02, 0x03, 0x06,
                       0x82, 0x13, 0x13, 0x8A, 0x3C, 0x6E}, true},
        {"one byte past the last record", {'E', 0xF3, 0x01, 0x02, 0x03, 0x06, 0xF0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image_Info info;
        EXPECT_EQ(firmware::Verify_Firmware_Image(Span(c.file), info), c.verified);
    }
}

TEST(Firmware_Image, Verify_Pass_And_Info_Record_Over_Hand_Made_Files)
{
    const std::string kelvor = "Kelvor";
    struct Case {
        std::string what;
        Bytes file;
        bool verified;
        std::string name, date, version_text;
        int32_t version;
    };
    std::vector<Case> cases;
    const Hex_Image example = hex_files::Example_110();
    // The quick check on the size comes first, since a generator that laid out another length
    // would make the case below meaningless.
    ASSERT_EQ(example.Size(), 110u);
    cases.push_back({"the 110-byte example", example.File(), true, "", "", "", 0});
    // The name comes back padded with spaces to 15 characters, and the version is the text without
    // its dot: "3.58" becomes 358.
    cases.push_back({"0x6F on E, 0xF3, with info",
                     Hex_Image('E').Info("Kelvor", "2025.11.02", "3.58").Plain(0x0100, Counting(32), 0x6F)
                         .Short({1, 2, 3}).File(),
                     true, "Kelvor         ", "2025.11.02", "3.58", 358});
    cases.push_back({"0xEF on T",
                     Hex_Image('T').Scrambled(0x0100, Counting(96), 0xEF).Info("Celvaro8", "2026.02.01", "8.41").File(),
                     true, "Celvaro8       ", "2026.02.01", "8.41", 841});
    // 0xEF read as 64 bytes (the other devices' length) would leave 32 bytes over.
    cases.push_back({"0xEF on E holding 96 bytes", Hex_Image('E').Scrambled(0x0100, Counting(96), 0xEF).File(),
                     false, "", "", "", 0});
    // The info record counts only at the address belonging to the device letter, 0xFF on "T" and
    // 0xE0 on the other five. At the other address it is ordinary data: the file still verifies,
    // but no info is reported.
    for (char letter : std::string("ELMPST")) {
        const uint8_t own = letter == 'T' ? 0xFF : 0xE0;
        const uint8_t other = letter == 'T' ? 0xE0 : 0xFF;
        cases.push_back({std::string("info at its own address on ") + letter,
                         Hex_Image(letter).Plain(0x0200, Counting(32)).Info_At(own, kelvor, "2024.05.06", "4.12").File(),
                         true, "Kelvor         ", "2024.05.06", "4.12", 412});
        cases.push_back({std::string("info at the other address on ") + letter,
                         Hex_Image(letter).Info_At(other, kelvor, "2024.05.06", "4.12").File(), true, "", "", "", 0});
    }
    // Records are numbered from 0, so the bad sum is in the short record. The file fails, yet the
    // info read from the good record before it is still reported.
    cases.push_back({"bad sum", Hex_Image('E').Info(kelvor, "2024.05.06", "3.55").Short({9, 9}).Bad_Sum(1).File(),
                     false, "Kelvor         ", "2024.05.06", "3.55", 355});
    cases.push_back({"bad key", Hex_Image('E').Scrambled(0x0100, Counting(10)).Bad_Key(0).File(), false, "", "", "", 0});
    // The lost byte is the record's sum; all of its data is still there.
    cases.push_back({"cut inside a record", Cut(Hex_Image('E').Plain(0x0100, Counting(32)).File(), 1), false, "", "",
                     "", 0});
    // The scrambled record takes 68 bytes: header, key, two address bytes and 64 of data. Cutting
    // 30 leaves 38 of them, and the info record ahead is untouched.
    cases.push_back({"cut inside the header's record, info whole",
                     Cut(Hex_Image('E').Info(kelvor, "2024.05.06", "3.55").Scrambled(0x0100, Counting(64)).File(), 30),
                     false, "Kelvor         ", "2024.05.06", "3.55", 355});
    // A valid letter is not enough: a file without a single record fails.
    cases.push_back({"the letter only", Bytes{'E'}, false, "", "", "", 0});
    cases.push_back({"empty", Bytes{}, false, "", "", "", 0});
    cases.push_back({"unknown letter", Hex_Image('X').Info(kelvor, "2024.05.06", "3.55").File(), false, "", "", "", 0});
    // A version that is not digit, dot, two digits discards the name and date too, but does not
    // fail the file, whose sums are right.
    cases.push_back({"version 3.5x", Hex_Image('E').Info(kelvor, "2024.05.06", "3.5x").File(), true, "", "", "", 0});
    cases.push_back({"version 35.8", Hex_Image('E').Info(kelvor, "2024.05.06", "35.8").File(), true, "", "", "", 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image_Info info;
        EXPECT_EQ(firmware::Verify_Firmware_Image(Span(c.file), info), c.verified);
        EXPECT_EQ(info.Image_Name, c.name);
        EXPECT_EQ(info.Image_Date, c.date);
        EXPECT_EQ(info.Image_Version_Text, c.version_text);
        EXPECT_EQ(info.Image_Version, c.version);
    }
}

// Both functions have to clear the caller's info before reading, or a file without an info record
// would appear under the previous file's name and version. One info object is therefore reused
// throughout.
TEST(Firmware_Image, Next_File_Without_Info_Carries_Nothing_Over)
{
    const Bytes with = Hex_Image('E').Info("Kelvor", "2024.05.06", "3.57").Short({1}).File();
    const Bytes without = Hex_Image('E').Plain(0x0100, Counting(32)).File();
    Image_Info info;
    ASSERT_TRUE(firmware::Verify_Firmware_Image(Span(with), info));
    ASSERT_EQ(info.Image_Version, 357);
    EXPECT_TRUE(firmware::Verify_Firmware_Image(Span(without), info));
    EXPECT_EQ(info.Image_Version, 0);
    EXPECT_EQ(info.Image_Name, "");
    EXPECT_EQ(info.Image_Version_Text, "");

    firmware::Scan_Firmware_Info(Span(with), info);
    ASSERT_EQ(info.Image_Version, 357);
    firmware::Scan_Firmware_Info(Span(without), info);
    EXPECT_EQ(info.Image_Version, 0);
    EXPECT_EQ(info.Image_Date, "");
}

TEST(Firmware_Image, Quick_Scan_Takes_The_Info_Without_Sums)
{
    struct Case {
        std::string what;
        Bytes file;
        int32_t version;
        char letter;
    };
    // The scan still has to step over records by their lengths: on "T" it must skip 96 scrambled
    // bytes to reach the info. The letter is reported even when it is unknown or no info is found.
    const Case cases[] = {
        // The scan reads no sums: a bad one elsewhere still gives the version.
        {"bad sum after the info", Hex_Image('E').Info("Kelvor", "2024.05.06", "3.56").Short({4}).Bad_Sum(1).File(), 356,
         'E'},
        {"info behind a scrambled record",
         Hex_Image('T').Scrambled(0x0100, Counting(96)).Info("Celvaro8", "2024.05.06", "8.12").File(), 812, 'T'},
        {"info record cut by the end",
         Cut(Hex_Image('E').Short({4}).Info("Kelvor", "2024.05.06", "3.56").File(), 1), 0, 'E'},
        {"unknown letter", Hex_Image('Z').Info("Kelvor", "2024.05.06", "3.56").File(), 0, 'Z'},
        {"info at the other address", Hex_Image('T').Info_At(0xE0, "Celvaro8", "2024.05.06", "8.12").File(), 0, 'T'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image_Info info;
        firmware::Scan_Firmware_Info(Span(c.file), info);
        EXPECT_EQ(info.Image_Version, c.version);
        EXPECT_EQ(info.Image_Device_Letter, c.letter);
    }
}

TEST(Firmware_Image, Files_That_Are_Not_Firmware_Fail_On_Disk)
{
    Temp_Folder dir;
    const std::string good = dir.Write("good.hex", hex_files::Small_Image('E', "Kelvor", "3.57").Bytes_Text());
    // A folder can carry a firmware file's name, and on Linux opening one for reading may succeed,
    // with only the read failing.
    std::filesystem::create_directories(dir.Path("folder.hex"));
    const std::string unreadable = dir.Write("locked.hex", hex_files::Small_Image('E', "Kelvor", "3.57").Bytes_Text());
    dir.Chmod(unreadable, 0);
    Image_Info info;
    // The good file goes first so that info holds 357; the 0 after the folder then shows that a
    // failed read clears it.
    EXPECT_TRUE(firmware::Verify_Firmware_Image(good, info));
    EXPECT_EQ(info.Image_Version, 357);
    EXPECT_FALSE(firmware::Verify_Firmware_Image(dir.Path("folder.hex"), info));
    EXPECT_EQ(info.Image_Version, 0);
    EXPECT_FALSE(firmware::Verify_Firmware_Image(dir.Path("missing.hex"), info));
    // Removing the permissions does not stop every account, root for one, so the check runs only
    // where the file really cannot be read.
    if (!dir.Readable(unreadable)) {
        EXPECT_FALSE(firmware::Verify_Firmware_Image(unreadable, info));
    }
    firmware::Scan_Firmware_Info(dir.Path("folder.hex"), info);
    EXPECT_EQ(info.Image_Version, 0);
}

TEST(Firmware_Image, Records_Read_Back_As_The_Generator_Laid_Them_Out)
{
    // The 110-byte example: offsets 1, 37 and 42; sizes 36, 5 and 68.
    const Hex_Image example = hex_files::Example_110();
    const Bytes file = example.File();
    const size_t starts[] = {1, 37, 42};
    const size_t sizes[] = {36, 5, 68};
    // Offset 0 is the device letter, so records start at 1. Each step adds the record's full size
    // in the file: 1 + 36 + 5 + 68 = 110, exactly the end.
    size_t at = 1;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        firmware::Firmware_Record r;
        ASSERT_TRUE(firmware::Read_Record(Span(file), at, 'E', r));
        EXPECT_EQ(r.Start, starts[i]);
        EXPECT_EQ(r.Head.File_Bytes(), sizes[i]);
        EXPECT_EQ(example.Records()[i].Start, starts[i]);
        at += r.Head.File_Bytes();
    }
    EXPECT_EQ(at, 110u);
    firmware::Firmware_Record r;
    // The last record needs 68 bytes from offset 42, but the shortened file has 67 left.
    // Read_Record must refuse it rather than return a partial record.
    EXPECT_FALSE(firmware::Read_Record(Span(Cut(file, 1)), 42, 'E', r));
}

} // namespace
