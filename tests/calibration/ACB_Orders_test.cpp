// Order strings of the auto-calibration: the cumulative groups the stages switch to gas (and the
// step buttons show), and the orders the script editor could not have made, refused.
#include "core/ACB_Orders.h"
#include "tools/calibration/ACB_Steps.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "support/Temp_Folder.h"
#include "core/Show_Message.h"
#include "link/Block_Sequencer.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calibration;

namespace {

using F = ACB_Order_Fault;

// One order and what the parser must make of it. Groups are cumulative, so "14+25+36" gives "14",
// "1425" and "142536"; a refused order has none.
struct Order_Row {
    std::string order;
    int inject_num;
    F fault;
    std::vector<std::string> groups;  // the step buttons' captions
};

} // namespace

// Each refused row is tied to one particular fault, so the result depends on which check speaks
// first as well as on the order being bad.
TEST(ACB_Orders, Groups_Stages_And_Refusals)
{
    // The second value is the number of cylinders, which sets the highest digit allowed: "5" with
    // 4 is Cylinder_Beyond. "9" and "0" are Bad_Character even with 8, since only the digits 1 to
    // 8 can name a cylinder. The seven-stage row uses 7 cylinders so that its last digit is in
    // range and the stage limit alone refuses it.
    const std::vector<Order_Row> rows = {
        {"1+2+3+4", 4, F::None, {"1", "12", "123", "1234"}},
        {"1+2+3+4+5", 5, F::None, {"1", "12", "123", "1234", "12345"}},
        {"14+25+36", 6, F::None, {"14", "1425", "142536"}},
        {"15+26+37+48", 8, F::None, {"15", "1526", "152637", "15263748"}},
        {"1234", 4, F::None, {"1234"}},
        {"142536", 6, F::None, {"142536"}},
        {"8+7+6+5+4+3", 8, F::None, {"8", "87", "876", "8765", "87654", "876543"}},
        // The editor's text before the next cylinder: two stages.
        {"1+2+", 4, F::None, {"1", "12"}},
        {"", 4, F::Empty, {}},
        {"+", 4, F::Leading_Plus, {}},
        {"+1", 4, F::Leading_Plus, {}},
        {"1++2", 4, F::Double_Plus, {}},
        {"1+1", 4, F::Cylinder_Twice, {}},
        {"121", 4, F::Cylinder_Twice, {}},
        {"5", 4, F::Cylinder_Beyond, {}},
        {"1+2+3+4+5+6+7", 7, F::Too_Many_Stages, {}},
        {"9", 8, F::Bad_Character, {}},
        {"0", 8, F::Bad_Character, {}},
        {"a", 8, F::Bad_Character, {}},
        {"1 +2", 8, F::Bad_Character, {}},
        {std::string(200, '1'), 8, F::Cylinder_Twice, {}},
        {"1+2+3", 0, F::Cylinder_Beyond, {}},
    };
    for (const Order_Row& row : rows) {
        SCOPED_TRACE("\"" + row.order.substr(0, 20) + "\" with " + std::to_string(row.inject_num));
        // A fault must leave Groups empty, so Stage_Count() is 0 for a refused order even if its
        // first stages were good, as in "1++2".
        const ACB_Order_Info info = ACB_Parse_Order(row.order, row.inject_num);
        EXPECT_EQ(info.Fault, row.fault);
        EXPECT_EQ(info.Groups, row.groups);
        EXPECT_EQ(info.Stage_Count(), int(row.groups.size()));
        // The text is empty for None and for no other fault in the table, so a caller can show it
        // as the message.
        EXPECT_EQ(ACB_Order_Fault_Text(row.fault).empty(), row.fault == F::None);
    }
    // A trailing "+" counts no stage and is dropped when the order is stored; an order without one
    // is unchanged.
    EXPECT_EQ(ACB_Stored_Order("1+2+"), "1+2");
    EXPECT_EQ(ACB_Stored_Order("1+2"), "1+2");
    EXPECT_EQ(ACB_Order_Fault_Text(F::Double_Plus), "The order of cylinders may not hold \"++\".");
}

// Positions count from 1. In "14+25+36" a scan from 4 reads "25", stops at the "+" in position 6
// and gives "1425"; the next scan starts at 7 and ends at 8, the length of the order.
TEST(ACB_Orders, Stage_Scan_Positions)
{
    // (order, position before, group, position after): the "+" that ended the stage or the end.
    struct Row {
        const char* order;
        int32_t next;  // the position the stage loader asks for (previous end + 1)
        const char* group;
        int32_t end;
    };
    const Row rows[] = {
        {"1+2+3+4", 1, "1", 2}, {"1+2+3+4", 3, "12", 4}, {"1+2+3+4", 5, "123", 6}, {"1+2+3+4", 7, "1234", 7},
        {"14+25+36", 1, "14", 3}, {"14+25+36", 4, "1425", 6}, {"14+25+36", 7, "142536", 8}, {"1234", 1, "1234", 4},
        {"1+2+", 3, "12", 4},
    };
    for (const Row& r : rows) {
        // Passed in empty for each row, so the cylinders of earlier stages must come from the
        // order itself and not from a previous call.
        std::string group;
        EXPECT_EQ(ACB_Scan_Stage(r.order, r.next, group), r.end) << r.order << " at " << r.next;
        EXPECT_EQ(group, r.group) << r.order << " at " << r.next;
    }
}

// The bad order is put straight into the settings, past the editor, so the start itself has to
// refuse it.
TEST(ACB_Orders, Start_Refuses_An_Order_The_Editor_Could_Not_Make)
{
    reset_acb_run();
    calibration::reset_state();
    shell::Reset_Settings();
    shell::reset_message_state();
    configuration::state().Configuration.Inject_Num = 4;
    shell::Settings_Class& s = shell::Settings();
    // The user's own script, whose order is taken from the settings rather than from a built-in
    // script.
    s.ACB_SCR_Type = "ANOTHER";
    for (const char* bad : {"1++2", "", "1+2+3+4+5+6+7", "+1", "1+9"}) {
        SCOPED_TRACE(bad);
        s.ACB_Script_Order = bad;
        // Cleared for each order, so the message found below belongs to this start.
        shell::reset_message_state();
        ACB_Set_Start_Button(true);
        ACB_Start_Stop_Apply();
        EXPECT_EQ(calibration::state().ACB_Run_Flag, 0) << "nothing runs";
        EXPECT_FALSE(ACB_Start_Down()) << "Start comes back up";
        EXPECT_FALSE(shell::message_state().Message_Text.empty());
        EXPECT_EQ(s.ACB_Script_Order, bad) << "the settings keep what they hold";
    }
    // These states are shared by the whole process and would otherwise reach the next test.
    comm::block_state().ACB_Running = 0;
    calibration::reset_state();
    reset_acb_run();
}

TEST(ACB_Orders, Settings_File_Order_Refused_At_Load_Keeps_The_Previous)
{
    shell::Reset_Settings();
    shell::Settings_Class& s = shell::Settings();
    // Picks the key ACB_Script_4 and also limits the digits, which is why "5" is refused below.
    s.ACB_Script_Cylinders = 4;
    Temp_Folder dir;
    // (order in the file, order afterwards, refused)
    struct Row {
        std::string file;
        std::string kept;
        bool refused;
    };
    // The rows build on each other: the first replaces "1+2+3+4" with "12+34", the refused ones
    // must leave that in place, and the last shows that a good order is still taken after
    // refusals. Moving a row changes what the others expect.
    const std::vector<Row> rows = {
        {"12+34", "12+34", false},
        {"1++2", "12+34", true},
        {"+1", "12+34", true},
        {"1+1", "12+34", true},
        {"9", "12+34", true},
        {"0", "12+34", true},
        {"a", "12+34", true},
        {"5", "12+34", true},  // beyond four cylinders
        {std::string(200, '2'), "12+34", true},
        {"4+3+2+1", "4+3+2+1", false},
    };
    s.ACB_Script_Order = "1+2+3+4";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file.substr(0, 20));
        shell::reset_message_state();
        const std::string path = dir.Write("Drovan.ini", "ACB_Script_4                  " + row.file + " {}\r\n");
        // The file has to be loaded first; Load_ACB_Settings then takes the order from what was
        // read.
        ASSERT_TRUE(shell::Param_Load(path));
        shell::Load_ACB_Settings();
        EXPECT_EQ(s.ACB_Script_Order, row.kept);
        // Checked both ways: a refusal must give a message and an accepted order must give none.
        EXPECT_EQ(!shell::message_state().Message_Text.empty(), row.refused);
        if (row.refused) {
            EXPECT_NE(shell::message_state().Message_Text.find("The previous order is kept."), std::string::npos);
        }
    }
    // Seven stages for eight cylinders.
    s.ACB_Script_Cylinders = 8;
    s.ACB_Script_Order = "15+26+37+48";
    // Every cylinder from 1 to 8 appears once and no "+" is misplaced, so the seven stages are the
    // only reason to refuse it.
    const std::string path = dir.Write("Drovan.ini", "ACB_Script_8                  1+2+3+4+5+6+78 {}\r\n");
    ASSERT_TRUE(shell::Param_Load(path));
    shell::Load_ACB_Settings();
    EXPECT_EQ(s.ACB_Script_Order, "15+26+37+48");
    EXPECT_EQ(shell::message_state().Message_Text,
              "The order of cylinders holds more than 6 stages. The previous order is kept.");
    shell::Reset_Settings();
}
