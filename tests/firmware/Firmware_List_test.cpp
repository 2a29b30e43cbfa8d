// The loader's file list over one HEX folder: the update check's offer and the lines listed in
// controller and filter modes, the line text, the selected file's view and Load's checks.
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "link/Link_State.h"
#include "support/Hex_Files.h"
#include "support/Temp_Folder.h"
#include "tools/firmware/Firmware_List.h"
#include "tools/firmware/Firmware_Services.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <string>
#include <vector>

using hex_files::Hex_Image;
using hex_files::Small_Image;

namespace {

class Firmware_List : public testing::Test {
protected:
    // Each file serves the expectations below: 4.52 is a refused version, two files have bad sums,
    // one has no info record, and the rest spread over version families, the letters E, L and T
    // and three model names. A file added here changes the expected Progress of 14 and may change
    // the expected lists.
    void SetUp() override
    {
        // The start folder is shared program state, so the old value is kept before the temporary
        // one goes in. HEX_Folder() finds the files from there.
        old_start_ = shell::state().Start_Folder;
        shell::state().Start_Folder = dir_.Root();
        firmware::reset_state();
        shell::reset_message_state();
        Put("k357.hex", Small_Image('E', "Kelvor", "3.57"));
        Put("k399.hex", Small_Image('E', "Kelvor", "3.99"));
        Put("k398bad.hex", Small_Image('E', "Kelvor", "3.98").Bad_Sum(1));
        Put("k430.hex", Small_Image('E', "Kelvor", "4.30"));
        Put("k452.hex", Small_Image('E', "Kelvor", "4.52"));
        Put("k499.hex", Small_Image('E', "Kelvor", "4.99"));
        Put("L440.hex", Small_Image('L', "Kelvor", "4.40"));
        Put("k520.hex", Small_Image('E', "Kelvor", "5.20"));
        Put("k599bad.hex", Small_Image('E', "Kelvor", "5.99").Bad_Sum(2));
        Put("noinfo.hex", Hex_Image('E').Plain(0x0100, hex_files::Counting(32)));
        Put("c4_355.hex", Small_Image('T', "Celvaro4", "3.55"));
        Put("c4_430.hex", Small_Image('T', "Celvaro4", "4.30"));
        Put("c8_810.hex", Small_Image('T', "Celvaro8", "8.10"));
        Put("c8_899.hex", Small_Image('T', "Celvaro8", "8.99"));
    }
    // A check on a refused version leaves the loader's timer running; stopped here, it cannot fire
    // during a later test. Version 0 stands for no connected controller.
    void TearDown() override
    {
        firmware::Timer_Loader_UpDate().stop();
        shell::state().Start_Folder = old_start_;
        comm::state().Firmware_Version = 0;
        firmware::reset_state();
        shell::reset_message_state();
    }
    void Put(const std::string& name, const Hex_Image& image) { dir_.Write("HEX/" + name, image.Bytes_Text()); }

    // Every tick until the list is complete; the names of the listed files.
    std::vector<std::string> Build(firmware::File_List_Builder& list, firmware::List_Filter& filter, int32_t offered)
    {
        // The folder is listed once, and each call of Add_Next_List_File takes the list one step
        // further, so Lines() is complete only after Finished(). The filter goes in by reference
        // because a step may write to it: a cylinder count taken from a device name stays there
        // for the files after.
        list.Start(firmware::HEX_Folder(), firmware::List_HEX_Files(firmware::HEX_Folder()), offered);
        while (!list.Finished())
            list.Add_Next_List_File(filter);
        std::vector<std::string> names;
        for (const auto& line : list.Lines())
            names.push_back(line.File_Name);
        return names;
    }

    Temp_Folder dir_;
    std::string old_start_;
};

// The check runs first, as the offer it stores is what the list has to select. Model and letter
// reach only the list's filter: with 452 connected, 4.99 of Klv 4 is the offer for a Clv 4 too,
// whose own list holds just c4_430.hex and so selects no offered line.
TEST_F(Firmware_List, Offer_And_Lists_By_Connected_Version_And_Filters)
{
    struct Case {
        std::string what;
        int32_t connected;
        const char* caption; // the connected model in double quotes
        char loader_letter;
        bool filter_mode;
        std::string device; // filter mode: "" for All
        int cylinders;
        int32_t offered;
        int kind;
        std::vector<std::string> listed;
        bool holds_offer; // the line the window selects holds the offered version
    };
    // Controller mode lists the connected version's family: 355 lies in 350-399, which leaves
    // k357.hex and k399.hex, since k398bad.hex fails its sums. In filter mode the cylinder count
    // works on letter T: 3.55 fits 4 cylinders only, so 5 drops c4_355.hex, and 8 drops c4_430.hex
    // as well. A named device brings its own count: Clv 4 with 8 set still lists both Celvaro4
    // files.
    const std::vector<Case> cases = {
        {"452 refused: family 410-499 of its model and letter", 452, "\"Klv 4\"", 'E', false, "", 4, 499,
         shell::Kind_Timed_Text, {"k430.hex", "k499.hex"}, true},
        {"452 on another model: the offer is not in its list", 452, "\"Clv 4\"", 'T', false, "", 4, 499,
         shell::Kind_Timed_Text, {"c4_430.hex"}, false},
        {"358: nothing offered, its family listed", 358, "\"Klv 4\"", 'E', false, "", 4, 0, 0,
         {"k357.hex", "k399.hex"}, false},
        {"355: 3.99 offered", 355, "\"Klv 4\"", 'E', false, "", 4, 399, shell::Kind_New_HEX_Version,
         {"k357.hex", "k399.hex"}, true},
        {"155: an empty family", 155, "\"Klv 4\"", 'E', false, "", 4, 0, 0, {}, false},
        // The check reads no sums: the corrupt 5.99 is offered, never listed, never uploaded by itself.
        {"552 refused: the offered file corrupt", 552, "\"Klv 4\"", 'E', false, "", 4, 599, shell::Kind_Timed_Text,
         {"k520.hex"}, false},
        {"852 refused: 8.99 offered and listed", 852, "\"Clv 8\"", 'T', false, "", 4, 899, shell::Kind_Timed_Text,
         {"c8_810.hex", "c8_899.hex"}, true},
        {"0: filter mode, All, letter E", 0, "", 'E', true, "", 4, 0, 0,
         {"k357.hex", "k399.hex", "k430.hex", "k499.hex", "k520.hex"}, false},
        {"0: filter mode, All, letter L", 0, "", 'L', true, "", 4, 0, 0, {"L440.hex"}, false},
        {"All, T, 8 cylinders: only 800-899", 0, "", 'T', true, "", 8, 0, 0, {"c8_810.hex", "c8_899.hex"}, false},
        {"All, T, 4 cylinders", 0, "", 'T', true, "", 4, 0, 0,
         {"c4_355.hex", "c4_430.hex", "c8_810.hex", "c8_899.hex"}, false},
        {"All, T, 5 cylinders", 0, "", 'T', true, "", 5, 0, 0, {"c4_430.hex", "c8_810.hex", "c8_899.hex"}, false},
        {"device Clv 8 on T", 0, "", 'T', true, "Clv 8", 4, 0, 0, {"c8_810.hex", "c8_899.hex"}, false},
        {"device Clv 4 on T", 0, "", 'T', true, "Clv 4", 8, 0, 0, {"c4_355.hex", "c4_430.hex"}, false},
        {"device Klv 4 on E", 0, "", 'E', true, "Klv 4", 8, 0, 0,
         {"k357.hex", "k399.hex", "k430.hex", "k499.hex", "k520.hex"}, false},
        {"device Klv SL on E: no file of that model", 0, "", 'E', true, "Klv SL", 4, 0, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The message outlives a case, so without the reset a case that expects kind 0 would find
        // the message of the one before it.
        shell::reset_message_state();
        firmware::Timer_Loader_UpDate().stop();
        comm::state().Firmware_Version = c.connected;
        firmware::Check_Firmware_Update();
        EXPECT_EQ(firmware::state().Update_Version, c.offered);
        EXPECT_EQ(shell::message_state().Message_Kind, c.kind);

        firmware::List_Filter filter;
        filter.Loader_Filter_Mode = c.filter_mode;
        // For version 0 this range is empty, yet the filter-mode cases list files: there the
        // device, the letter and the cylinders choose, not the family.
        filter.Version_Family = firmware::Select_Version_Family(c.connected);
        filter.Model_Caption = c.caption;
        filter.Loader_Device_Letter = static_cast<uint8_t>(c.loader_letter);
        filter.Filter_Device_Name = c.device;
        filter.Filter_Cylinders = c.cylinders;
        firmware::File_List_Builder list;
        EXPECT_EQ(Build(list, filter, firmware::state().Update_Version), c.listed);
        // Progress counts the files gone through, not the lines added: with 155 connected the list
        // is empty and the count is still 14.
        EXPECT_EQ(list.Progress(), 14);
        EXPECT_EQ(list.Holds_Offered_Version(list.Update_List_Index()), c.holds_offer);
    }
}

// Takes one file at a time through File_Passes_Filters and looks at whether it passes and at what
// the cylinder box shows. The call may change the filter, so each case builds a new one and reads
// its count afterwards.
TEST_F(Firmware_List, Cylinder_Controls_Follow_The_File)
{
    struct Case {
        std::string what;
        char letter;
        std::string device;
        int cylinders;
        std::string version;
        bool passes, set, enabled;
        int box, cylinders_after;
    };
    // The first two cases differ in the letter alone: 4.30 does not fit 8 cylinders and fails on
    // T, while on E the box just shows 4 and the 8 stays in the filter unused. A device name with
    // a count writes to the filter on T, so Clv 8 turns 4 into 8; Clv PM gives 0 and leaves the 4.
    const Case cases[] = {
        {"All, T: the box enabled and deciding", 'T', "", 8, "4.30", false, true, true, 0, 8},
        {"All, E: the box shows 4", 'E', "", 8, "4.30", true, true, false, 4, 8},
        {"Clv 8, T: the box takes 8 from the name", 'T', "Clv 8", 4, "8.10", true, true, false, 8, 8},
        {"Clv PM, T: no count in the name", 'T', "Clv PM", 4, "8.10", false, true, false, 0, 4},
        {"another letter: nothing touched", 'L', "", 8, "4.30", false, false, false, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firmware::Image_Info info;
        const std::string name = c.device == "Clv PM" ? "CelvaroPM" : c.device == "Clv 8" ? "Celvaro8" : "Celvaro4";
        const auto file = Small_Image(c.letter, name, c.version).File();
        ASSERT_TRUE(firmware::Verify_Firmware_Image({file.data(), file.size()}, info));
        firmware::List_Filter f;
        f.Loader_Filter_Mode = 1;
        // The file with letter L meets a loader with letter E, which makes the mismatch; in the
        // other cases the two agree.
        f.Loader_Device_Letter = c.letter == 'L' ? 'E' : static_cast<uint8_t>(c.letter);
        f.Filter_Device_Name = c.device;
        f.Filter_Cylinders = c.cylinders;
        const auto r = firmware::File_Passes_Filters(true, info, f);
        EXPECT_EQ(r.Passes, c.passes);
        EXPECT_EQ(r.Cylinder_Controls_Set, c.set);
        EXPECT_EQ(r.Cylinder_Enabled, c.enabled);
        EXPECT_EQ(r.Cylinder_Box, c.box);
        EXPECT_EQ(f.Filter_Cylinders, c.cylinders_after);
    }
}

TEST_F(Firmware_List, Line_Text_Selection_And_Load_Checks)
{
    firmware::Image_Info info;
    const auto file = Small_Image('E', "Kelvor", "3.57").File();
    ASSERT_TRUE(firmware::Verify_Firmware_Image({file.data(), file.size()}, info));
    // 25 - 8 = 17 blanks before the name; 16 - 5 = 11 before the model.
    EXPECT_EQ(firmware::List_Line("k357.hex", info),
              "                 k357.hex    Name :            Klv 4   Data : 2026.01.15   Version : 3.57");

    // 4.05 lies in 400-409, a family without the comparator, so this file can earn the warning. It
    // is shown twice with only the third argument changed: true puts the warning after the name in
    // red, false leaves the bare name.
    Put("a b.hex", Small_Image('E', "Kelvor", "4.05"));
    const std::string folder = firmware::HEX_Folder();
    auto view = firmware::Show_Selected_File(folder, "a b.hex", true, info);
    EXPECT_TRUE(view.Verified);
    EXPECT_EQ(view.Name, "Klv 4");
    EXPECT_EQ(view.Date, "2026.01.15");
    EXPECT_EQ(view.Version, "4.05");
    EXPECT_TRUE(view.Prompt_Red);
    EXPECT_EQ(view.Prompt, "a b.hex  This firmware is ONLY for the version without the comparator");
    view = firmware::Show_Selected_File(folder, "a b.hex", false, info);
    EXPECT_FALSE(view.Prompt_Red);
    EXPECT_EQ(view.Prompt, "a b.hex");

    using R = firmware::Load_Refusal;
    struct Case {
        std::string what, selected;
        char loader_letter;
        R refusal;
        std::string key;
    };
    // Check_File_For_Load gets a folder and a name, so it has to read the file again and cannot
    // lean on the checks made for the list. In SetUp these two files would add to the 14 counted
    // above.
    Put("changed.hex", Small_Image('E', "Kelvor", "3.57").Bad_Sum(2));
    Put("cut.hex", Hex_Image('E').Raw({0x60, 0x01}));
    // No_File has an empty key just as None has, so only the refusal value tells a load that may
    // start from one with nothing to load. k452.hex has good sums and still fails, because its
    // version is refused.
    const Case cases[] = {
        {"a listed file", "k357.hex", 'E', R::None, ""},
        {"a name with a blank", "a b.hex", 'E', R::None, ""},
        {"nothing selected: the folder itself", "", 'E', R::No_File, ""},
        {"gone since the list", "missing.hex", 'E', R::No_File, ""},
        {"changed since the list", "changed.hex", 'E', R::Fails_Check, "Error_Loader_File_Bad"},
        {"cut short", "cut.hex", 'E', R::Fails_Check, "Error_Loader_File_Bad"},
        {"no info record", "noinfo.hex", 'E', R::Fails_Check, "Error_Loader_File_Bad"},
        {"a refused version", "k452.hex", 'E', R::Fails_Check, "Error_Loader_File_Bad"},
        {"another device's boot loader", "k357.hex", 'T', R::Other_Device, "Error_Loader_Device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const R r = firmware::Check_File_For_Load(folder, c.selected, static_cast<uint8_t>(c.loader_letter), info);
        EXPECT_EQ(r, c.refusal);
        EXPECT_EQ(firmware::Load_Refusal_Key(r), c.key);
    }
}

} // namespace
