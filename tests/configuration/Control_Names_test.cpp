// Control names: only the names of CFG_Control_Names.h reach a control state. A literal outside the
// list does not compile (Ctl("Edit_CFG_PG_Tempr") fails in Ctl_Name's consteval constructor), so
// it cannot be a test here; a name made at run time stops the program with the name.
#include "tools/configuration/CFG_Editors.h"

#include <gtest/gtest.h>

#include <string>

using namespace configuration;

TEST(Control_Names, Known_And_Unknown)
{
    const struct {
        const char* Name;
        bool Known;
    } cases[] = {
        {"Edit_CFG_PG_Temper", true},          // an editor of the parameter table
        {"UpDown_CFG_Num_Save_Map", true},     // an editor the page adds
        {"Edit_CFG_RPM_CollPress_2R", true},   // a breakpoint's edit ends in R
        {"Edit_CFG_RPM_CollPress_2", false},
        {"UpDown_CFG_RPM_CollPress_2", true},  // only the edit ends in R
        {"Label_CFG_RPM_CollPress_2R", false},
        {"Edit_CFG_Num_Save_MapR", false},     // nor any other editor's
        {"CheckBox_CFG_GP_Buzzer", true},
        {"Label_CFG_GP_Buzzer", true},         // a check box's caption
        {"RadioButton_CFG_GP_Buzzer", false},  // a check box is no radio button
        {"Label_CFG_CNG", true},               // listed by its whole name
        {"ComboBox_CFG_Level_Type", true},
        {"Button_CFG_Save", true},
        {"Label_Car_File", true},
        {"Edit_CFG_PG_Tempr", false},
        {"Edit_CFG_", false},
        {"", false},
    };
    // At run time the names are looked up in a hash set; the lists say the same.
    for (const auto& c : cases) {
        EXPECT_EQ(Is_Control_Name(c.Name), c.Known) << c.Name;
        EXPECT_EQ(control_names::Listed_Control_Name(c.Name), c.Known) << c.Name;
    }
}

TEST(Control_Names, Every_Built_Control_Is_Known)
{
    Build_CFG_Controls();
    for (const auto& [name, state] : All_Controls())
        EXPECT_TRUE(Is_Control_Name(name)) << name;
}

TEST(Control_Names, Unknown_Run_Time_Name_Stops_The_Program)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string editor = "PG_Tempr";
    EXPECT_DEATH(Ctl("Edit_CFG_" + editor), "Unknown control name \"Edit_CFG_PG_Tempr\"");
    EXPECT_DEATH(Add_Ctl(std::string("Button_CFG_") + "Sav", Control_Kind::Button, 0),
                 "Unknown control name \"Button_CFG_Sav\"");
    EXPECT_DEATH(Set_Position(editor.c_str(), 1), "Unknown control name \"PG_Tempr\"");
    // Asking whether a control exists takes any text and answers no.
    EXPECT_FALSE(Has_Ctl("Edit_CFG_" + editor));
}
