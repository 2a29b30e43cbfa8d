// Which firmware may replace which, and the update check at connection over a HEX folder.
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "link/Link_State.h"
#include "model/Firmware_Versions.h"
#include "support/Hex_Files.h"
#include "support/Temp_Folder.h"
#include "tools/firmware/Firmware_Services.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs one table of versions through the rules that the list and the update check rest on. The
// refused 452, 552, 652 and 852 lie inside families but are not updatable, so their replacement is
// chosen by a rule of its own.
TEST(Firmware_Versions, Tables_At_Their_Ends)
{
    struct Case {
        int32_t v;
        bool allowed, updatable;
        int32_t lo, hi; // family; hi < lo for none
        bool no_comparator;
        bool cyl4, cyl5, cyl6, cyl8;
    };
    // Where an answer changes, neighbours stand side by side: 357 is updatable and 358 is not,
    // though both belong to 350-399; 409 and 410 part the family without the comparator from the
    // one after it. Family and updatable are separate answers: 301 is updatable without a family,
    // 230 has a family and is not updatable.
    const Case cases[] = {
        {0, true, false, 0, -1, false, false, false, false, false},
        {154, true, false, 0, -1, false, false, false, false, false},
        {155, true, true, 155, 199, false, true, false, false, false},
        {157, true, true, 155, 199, false, true, false, false, false},
        {158, true, false, 155, 199, false, true, false, false, false},
        {199, true, false, 155, 199, false, true, false, false, false},
        {229, true, false, 0, -1, false, false, false, false, false},
        {230, true, false, 230, 299, false, true, false, false, false},
        {300, true, false, 0, -1, false, false, false, false, false},
        // Updatable but in no family: nothing can be offered.
        {301, true, true, 0, -1, false, false, false, false, false},
        {309, true, true, 0, -1, false, false, false, false, false},
        {310, true, false, 310, 349, false, true, false, false, false},
        {349, true, false, 310, 349, false, true, false, false, false},
        {350, true, true, 350, 399, false, true, false, false, false},
        {355, true, true, 350, 399, false, true, false, false, false},
        {357, true, true, 350, 399, false, true, false, false, false},
        {358, true, false, 350, 399, false, true, false, false, false},
        {399, true, false, 350, 399, false, true, false, false, false},
        {400, true, true, 400, 409, true, true, true, true, false},
        {406, true, true, 400, 409, true, true, true, true, false},
        {407, true, false, 400, 409, true, true, true, true, false},
        {409, true, false, 400, 409, true, true, true, true, false},
        {410, true, true, 410, 499, false, true, true, true, false},
        {443, true, true, 410, 499, false, true, true, true, false},
        {444, true, false, 410, 499, false, true, true, true, false},
        {452, false, false, 410, 499, false, true, true, true, false},
        {499, true, false, 410, 499, false, true, true, true, false},
        {500, true, true, 500, 509, true, true, false, false, false},
        {543, true, true, 510, 599, false, true, false, false, false},
        {552, false, false, 510, 599, false, true, false, false, false},
        {600, true, true, 600, 609, true, true, true, true, false},
        {652, false, false, 610, 699, false, true, true, true, false},
        {699, true, false, 610, 699, false, true, true, true, false},
        {700, true, false, 0, -1, false, false, false, false, false},
        {799, true, false, 0, -1, false, false, false, false, false},
        {800, true, true, 800, 809, true, true, true, true, true},
        {809, true, false, 800, 809, true, true, true, true, true},
        {843, true, true, 810, 899, false, true, true, true, true},
        {852, false, false, 810, 899, false, true, true, true, true},
        {899, true, false, 810, 899, false, true, true, true, true},
        {900, true, false, 0, -1, false, false, false, false, false},
        {1052, true, false, 0, -1, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(firmware::Firmware_Version_Allowed(c.v), c.allowed);
        EXPECT_EQ(firmware::Firmware_Updatable(c.v), c.updatable);
        const firmware::Version_Range f = firmware::Select_Version_Family(c.v);
        // An empty range is asked only through Empty(). The 0 and -1 in the table just mark the
        // row; the ends that an empty range really holds are not fixed by this test.
        if (c.hi < c.lo) {
            EXPECT_TRUE(f.Empty());
        } else {
            EXPECT_EQ(f.Lo, c.lo);
            EXPECT_EQ(f.Hi, c.hi);
        }
        EXPECT_EQ(firmware::Is_No_Comparator_Version(c.v), c.no_comparator);
        EXPECT_EQ(firmware::Version_Fits_Cylinders(c.v, 4), c.cyl4);
        EXPECT_EQ(firmware::Version_Fits_Cylinders(c.v, 5), c.cyl5);
        EXPECT_EQ(firmware::Version_Fits_Cylinders(c.v, 6), c.cyl6);
        EXPECT_EQ(firmware::Version_Fits_Cylinders(c.v, 8), c.cyl8);
        EXPECT_FALSE(firmware::Version_Fits_Cylinders(c.v, 3));
        EXPECT_FALSE(firmware::Version_Fits_Cylinders(c.v, 7));
    }
    // A name without a digit gives 0, meaning that it tells no count; the cylinder box of the list
    // shows that 0 for Clv PM.
    EXPECT_EQ(firmware::Cylinders_From_Device_Name("Clv 8"), 8);
    EXPECT_EQ(firmware::Cylinders_From_Device_Name("Klv 4"), 4);
    EXPECT_EQ(firmware::Cylinders_From_Device_Name("Klv SL"), 0);
    EXPECT_EQ(firmware::Cylinders_From_Device_Name(""), 0);
    // A version is held as a whole number of hundredths, so the text must keep the zero in 4.05
    // and both digits before the point in 12.10.
    EXPECT_EQ(firmware::Version_Two_Decimals(358), "3.58");
    EXPECT_EQ(firmware::Version_Two_Decimals(405), "4.05");
    EXPECT_EQ(firmware::Version_Two_Decimals(1210), "12.10");
    // The versions that cannot be replaced are not one run from 1 to 229: 155 lies between the two
    // and is replaceable. 0 is no version at all and does not count among them.
    EXPECT_TRUE(firmware::Firmware_Not_Replaceable(1));
    EXPECT_TRUE(firmware::Firmware_Not_Replaceable(229));
    EXPECT_FALSE(firmware::Firmware_Not_Replaceable(0));
    EXPECT_FALSE(firmware::Firmware_Not_Replaceable(155));
    EXPECT_FALSE(firmware::Firmware_Not_Replaceable(230));
}

// Points the program at a temporary folder without HEX files; each test writes its own. The timer
// is stopped both before and after a test, since the tests ask whether it runs and one left over
// from elsewhere would answer for them.
class Update_Check : public testing::Test {
protected:
    void SetUp() override
    {
        old_start_ = shell::state().Start_Folder;
        shell::state().Start_Folder = dir_.Root();
        firmware::reset_state();
        shell::reset_message_state();
        firmware::Timer_Loader_UpDate().stop();
    }
    void TearDown() override
    {
        firmware::Timer_Loader_UpDate().stop();
        shell::state().Start_Folder = old_start_;
        comm::state().Firmware_Version = 0;
        firmware::reset_state();
        shell::reset_message_state();
    }
    void Put(const std::string& name, const hex_files::Hex_Image& image) { dir_.Write("HEX/" + name, image.Bytes_Text()); }
    void Put_Version(const std::string& name, char letter, const std::string& version)
    {
        Put(name, hex_files::Small_Image(letter, "Kelvor", version));
    }

    Temp_Folder dir_;
    std::string old_start_;
};

// Each case fills the folder anew, sets a connected version and looks at what the check leaves
// behind: the stored offer, the refused flag, the message and the timer. A refused version takes
// the best allowed file of its family even when that is older, as 4.30 for 4.52; an updatable one
// takes only a higher version.
TEST_F(Update_Check, Offers_By_The_Rules_Over_The_Folder)
{
    struct File {
        std::string name;
        char letter;
        std::string version;
        bool bad_sum = false;
    };
    struct Case {
        std::string what;
        int32_t connected;
        std::vector<File> files;
        int32_t offered;
        int kind;        // 0: no message
        std::string text; // the request's text
    };
    // The first text goes with a file to offer, the second with an offer of 0, when the family has
    // no allowed file in the folder.
    const std::string update = "Found defective version. Will be held firmware update.";
    const std::string fatal = "Found defective version. Necessary to update the firmware.";
    // With 355 connected the files hold 3.57, 3.60, 3.99 and 4.10: the last lies outside 350-399,
    // so 3.99 wins, and its name B.HEX shows that capitals in the ending do not matter. With 843
    // the higher 8.52 is itself refused, so 8.44 is taken, just one step up.
    const std::vector<Case> cases = {
        {"refused: the family's best allowed",
         452, {{"a.hex", 'E', "4.30"}, {"b.hex", 'E', "4.99"}, {"c.hex", 'E', "4.52"}, {"d.hex", 'E', "5.10"}},
         499, shell::Kind_Timed_Text, update},
        {"refused: an older one of the family", 452, {{"a.hex", 'E', "4.30"}, {"b.hex", 'E', "3.57"}}, 430,
         shell::Kind_Timed_Text, update},
        {"refused: none in the family", 452, {{"b.hex", 'E', "3.57"}, {"c.hex", 'E', "4.52"}}, 0, shell::Kind_Text,
         fatal},
        {"refused: no HEX files", 852, {}, 0, shell::Kind_Text, fatal},
        // The scan reads no sums: a corrupt file is still offered; the list refuses it later.
        {"refused: a corrupt file offered", 552, {{"a.hex", 'E', "5.99", true}}, 599, shell::Kind_Timed_Text, update},
        {"neither refused nor updatable", 358, {{"a.hex", 'E', "3.99"}}, 0, 0, ""},
        {"updatable: the highest above it", 355,
         {{"a.hex", 'E', "3.57"}, {"B.HEX", 'E', "3.99"}, {"c.hex", 'E', "4.10"}, {"d.hex", 'E', "3.60"}}, 399,
         shell::Kind_New_HEX_Version, "3.99"},
        {"updatable: nothing newer", 355, {{"a.hex", 'E', "3.50"}, {"b.hex", 'E', "3.55"}}, 0, 0, ""},
        {"updatable at the family's low end", 155, {{"a.hex", 'T', "1.99"}}, 199, shell::Kind_New_HEX_Version, "1.99"},
        {"updatable but in no family", 305, {{"a.hex", 'E', "3.10"}, {"b.hex", 'E', "2.99"}}, 0, 0, ""},
        {"updatable at 843: the refused 8.52 skipped", 843, {{"a.hex", 'T', "8.52"}, {"b.hex", 'T', "8.44"}}, 844,
         shell::Kind_New_HEX_Version, "8.44"},
        {"updatable 406: the no-comparator family", 406, {{"a.hex", 'E', "4.09"}, {"b.hex", 'E', "4.10"}}, 409,
         shell::Kind_New_HEX_Version, "4.09"},
        {"not updatable 444", 444, {{"a.hex", 'E', "4.99"}}, 0, 0, ""},
        {"no controller version", 0, {{"a.hex", 'E', "4.99"}}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files of the case before would join the choice, so the whole folder goes. The case
        // without files then runs with no HEX folder at all.
        std::filesystem::remove_all(dir_.Path("HEX"));
        for (const File& f : c.files) {
            hex_files::Hex_Image img = hex_files::Small_Image(f.letter, "Kelvor", f.version);
            if (f.bad_sum)
                img.Bad_Sum(1);
            Put(f.name, img);
        }
        shell::reset_message_state();
        firmware::Timer_Loader_UpDate().stop();
        comm::state().Firmware_Version = c.connected;
        // A leftover that no case expects: where the offer should be 0, the check must have
        // written that 0 and not just left the value alone.
        firmware::state().Update_Version = 123;
        firmware::Check_Firmware_Update();
        EXPECT_EQ(firmware::state().Update_Version, c.offered);
        // The flag follows the connected version alone, so 452 sets it to 1 both with and without
        // a file to offer.
        EXPECT_EQ(firmware::state().Refused_Version_Flag, firmware::Firmware_Version_Allowed(c.connected) ? 0 : 1);
        const shell::Message_State& m = shell::message_state();
        EXPECT_EQ(m.Message_Kind, c.kind);
        EXPECT_EQ(m.Message_Text, c.text);
        // The colour number holds blue in its high byte: 0xFF0000 is the blue of an offer and
        // 0x0000FF the red of a refused version. Without a message the colour is not asked.
        if (c.kind != 0) {
            EXPECT_EQ(m.Message_Color, c.kind == shell::Kind_New_HEX_Version ? 0xFF0000u : 0x0000FFu);
        }
        // Only the refused version's offer opens the loader by itself, 3 s later.
        EXPECT_EQ(firmware::Timer_Loader_UpDate().isActive(), c.kind == shell::Kind_Timed_Text);
    }
}

TEST_F(Update_Check, The_Offer_Shows_The_Version_And_The_Timer_Opens_The_Loader_Once)
{
    Put_Version("a.hex", 'E', "3.57");
    comm::state().Firmware_Version = 350;
    firmware::Check_Firmware_Update();
    // The check stores only the version, 3.57, as the text; Message_Look_Of builds the sentence
    // and the buttons from it and the kind, so the two belong together.
    const auto look = shell::Message_Look_Of({shell::Kind_New_HEX_Version, shell::message_state().Message_Text, 0});
    EXPECT_EQ(look.Text, "Recommended to change the firmware (software in the unit) to the newer 3.57");
    EXPECT_EQ(look.Buttons, (std::vector<int>{shell::Button_Yes, shell::Button_No}));

    Put_Version("b.hex", 'E', "4.60");
    comm::state().Firmware_Version = 452;
    firmware::Check_Firmware_Update();
    QTimer& timer = firmware::Timer_Loader_UpDate();
    // This has to be an ASSERT: if the timer had not been started, the last expectation would hold
    // without proving anything.
    ASSERT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 3000);
    EXPECT_TRUE(timer.isSingleShot());
    // The tick is the loader's opening; it does not come again.
    firmware::Timer_Loader_UpDateTimer();
    // The handler was called directly, without waiting 3 s, so the timer was still counting at
    // that moment. It is inactive now only because the handler stops it.
    EXPECT_FALSE(timer.isActive());
}

TEST_F(Update_Check, Folder_Listing_Ignores_Case_And_Skips_What_Is_Not_A_File)
{
    Put_Version("b.hex", 'E', "3.57");
    Put_Version("A.HEX", 'E', "3.57");
    Put_Version("c.Hex", 'E', "3.57");
    Put_Version("name with blank.hex", 'E', "3.57");
    Put_Version("notes.txt", 'E', "3.57");
    Put_Version(".hex", 'E', "3.57");
    Put_Version("x.hexa", 'E', "3.57");
    std::filesystem::create_directories(dir_.Path("HEX/dir.hex"));
    EXPECT_EQ(firmware::List_HEX_Files(firmware::HEX_Folder()),
              (std::vector<std::string>{"A.HEX", "b.hex", "c.Hex", "name with blank.hex"}));
    // A folder that does not exist gives an empty list and no exception, so a check can run where
    // no HEX folder was made.
    EXPECT_EQ(firmware::List_HEX_Files(dir_.Path("missing/")), std::vector<std::string>{});
}

// Written without Put, which names the folder HEX in capitals. Where the file system tells the two
// names apart, HEX_Folder() must look for the folder without regard to case, or the offer would
// stay 0.
TEST_F(Update_Check, A_Folder_Named_In_Another_Case_Is_Found)
{
    dir_.Write("hex/a.hex", hex_files::Small_Image('E', "Kelvor", "3.99").Bytes_Text());
    comm::state().Firmware_Version = 355;
    firmware::Check_Firmware_Update();
    EXPECT_EQ(firmware::state().Update_Version, 399);
}

} // namespace
