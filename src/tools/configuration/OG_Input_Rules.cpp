/*
 * Supplies the rules of a step-by-step input wizard as constant tables and small lookup functions,
 * so that a caller can drive the controls without holding the rules itself. Controls are
 * identified by name throughout, and the lookups scan a table and report a miss through null, -1,
 * false or an empty string. Most functions work from their arguments alone; the enabled state of a
 * page control and the stored configuration are read afresh on each call. Nothing here writes to a
 * control or to the configuration: the results go back to the caller to be applied.
 */
#include "tools/configuration/OG_Input_Rules.h"

#include "tools/configuration/CFG_Editors.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"

#include <algorithm>

namespace configuration {

namespace {

// Four ranges are the wizard's own: engine speed from 700, petrol->gas pressure to 1.5 bar, the
// delay from 0 and gas->petrol pressure to 0.6 bar.
constexpr Input_Editor Wizard_Editors[] = {
    {"UpDown_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv", "Label_CFG_RPM_Sensitiv", 5, 2000, 10, false, 100},
    {"UpDown_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "Label_CFG_RPM_Filter", 1, 100, 1, false, 10},
    {"UpDown_IN_Petrol_Filter", "Edit_IN_Petrol_Filter", nullptr, 100, 2500, 100, false, 1000},
    {"UpDown_CFG_PG_Temper", "Edit_CFG_PG_Temper", "Label_CFG_PG_Temper", 5, 110, 5, true, 1},
    {"UpDown_CFG_PG_Pressure", "Edit_CFG_PG_Pressure", "Label_CFG_PG_Pressure", 2, 15, 1, false, 10},
    {"UpDown_CFG_PG_RPM", "Edit_CFG_PG_RPM", "Label_CFG_PG_RPM", 700, 8000, 100, true, 1},
    {"UpDown_CFG_PG_Time", "Edit_CFG_PG_Time", "Label_CFG_PG_Time", 0, 50, 1, false, 10},
    {"UpDown_CFG_PG_Delay", "Edit_CFG_PG_Delay", "Label_CFG_PG_Delay", 0, 60, 1, true, 1},
    {"UpDown_CFG_PG_Preheating", "Edit_CFG_PG_Preheating", nullptr, 3, 32, 1, true, 1},
    {"UpDown_CFG_GP_Pressure", "Edit_CFG_GP_Pressure", "Label_CFG_GP_Pressure", 1, 6, 1, false, 10},
    {"UpDown_CFG_GP_TempVap", "Edit_CFG_GP_TempVap", "Label_CFG_GP_TempVap", 0, 110, 5, true, 1},
    {"UpDown_CFG_GP_Time", "Edit_CFG_GP_Time", "Label_CFG_GP_Time", 5, 50, 1, false, 10},
};

// Holds the names from both focus orders below plus Memo_Car_Comments. The memo counts as an edit
// but has no place in either order, so an arrow key pressed in it moves to the first field of the
// step.
constexpr const char* Edit_Fields[] = {"Edit_Car_Num",          "Edit_Car_Model", "Edit_Car_Engine",
                                       "Edit_Car_Jet",          "Edit_Date_Mounting_set",
                                       "Edit_User_Name",        "Edit_User_Phone", "Edit_User_Address",
                                       "Edit_User_eMail",       "Memo_Car_Comments"};

// Array order is the focus order, and the first entry is also where focus starts when no field of
// the step has it.
constexpr const char* Car_Order[] = {"Edit_Car_Num", "Edit_Car_Model", "Edit_Car_Engine", "Edit_Car_Jet",
                                     "Edit_Date_Mounting_set"};
constexpr const char* User_Order[] = {"Edit_User_Name", "Edit_User_Phone", "Edit_User_Address", "Edit_User_eMail"};

// A row takes its enabled state from the page control named second, or, when that is null, from
// the firmware version reaching the number given third. The two names of a pair may differ, so
// neither can be derived from the other.
const Input_Sync_Row Sync_Rows[] = {
    {"Label_CFG_PG_RPM", "Label_CFG_PG_RPM"},
    {"Edit_CFG_PG_RPM", "Edit_CFG_PG_RPM"},
    {"UpDown_CFG_PG_RPM", "UpDown_CFG_PG_RPM"},
    {"Label_CFG_RPM_Sensitiv", "Label_CFG_RPM_Sensitiv"},
    {"Edit_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv"},
    {"UpDown_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv"},
    {"Label_CFG_RPM_Filter", "Label_CFG_RPM_Filter"},
    {"Label_CFG_RPM_AutoFilter", "Label_CFG_RPM_AutoFilter"},
    {"CheckBox_CFG_RPM_AutoFilter", "CheckBox_CFG_RPM_AutoFilter"},
    {"Edit_CFG_RPM_Filter", "Edit_CFG_RPM_Filter"},
    {"UpDown_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter"},
    {"Button_CFG_RPM_set", "Button_CFG_RPM_set"},
    {"Button_CFG_RPM_Scaler", "Button_CFG_RPM_Scaler"},
    {"Label_CFG_GP_TempVap", "Label_CFG_GP_TempVap"},
    {"Edit_CFG_PG_Preheating", "Edit_CFG_PG_Preheating"},
    {"UpDown_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating"},
    {"Button_Inject_Detect", "Button_Inject_Detect"},
    // The transmit button goes with the RPM window's.
    {"Button_CFG_Transmitt", "Button_CFG_RPM_set"},
    {"GroupBox_IN_GasType", "GroupBox_CFG_GasType"},
    {"Label_IN_LPG", "Label_CFG_LPG"},
    {"RadioButton_IN_LPG", "RadioButton_CFG_LPG"},
    {"Label_IN_CNG", "Label_CFG_CNG"},
    {"RadioButton_IN_CNG", "RadioButton_CFG_CNG"},
    {"CheckBox_IN_CNG_Variator", "CheckBox_CFG_CNG_Variator"},
    {"Label_IN_CNG_Variator", "Label_CFG_CNG_Variator"},
    {"CheckBox_IN_Petrol_Filter_ON", "CheckBox_CFG_Petrol_Filter_ON"},
    {"Label_IN_Petrol_Filter_ON", "Label_CFG_Petrol_Filter_ON"},
    {"Edit_IN_Petrol_Filter", "Edit_CFG_Petrol_Filter"},
    {"UpDown_IN_Petrol_Filter", "UpDown_CFG_Petrol_Filter"},
    {"CheckBox_IN_Petrol_Pass_ON", "CheckBox_CFG_Petrol_Pass_ON"},
    {"Label_IN_Petrol_Pass_ON", "Label_CFG_Petrol_Pass_ON"},
    // The controller's generation decides these directly.
    {"Label_CFG_NoSequentInjection", nullptr, 200},
    {"RadioButton_CFG_NoSequentInjection", nullptr, 200},
    {"CheckBox_CFG_Polarity_Plius", nullptr, 200},
    {"Image_CFG_Plius", nullptr, 200},
    {"Image_CFG_Polarity", nullptr, 200},
    {"Label_CFG_PG_Delay", nullptr, 205},
    {"Edit_CFG_PG_Delay", nullptr, 205},
    {"UpDown_CFG_PG_Delay", nullptr, 205},
    {"CheckBox_CFG_PG_Preheating", nullptr, 224},
    {"Label_CFG_PG_Preheating", nullptr, 224},
};

// These six pairs also stand in Sync_Rows, so renaming a control means changing both tables. The
// flag is true for the two check boxes and false for the labels, the edit and its up-down.
constexpr Input_Mirror_Row Petrol_Rows[] = {
    {"CheckBox_IN_Petrol_Pass_ON", "CheckBox_CFG_Petrol_Pass_ON", true},
    {"CheckBox_IN_Petrol_Filter_ON", "CheckBox_CFG_Petrol_Filter_ON", true},
    {"Label_IN_Petrol_Pass_ON", "Label_CFG_Petrol_Pass_ON", false},
    {"Label_IN_Petrol_Filter_ON", "Label_CFG_Petrol_Filter_ON", false},
    {"Edit_IN_Petrol_Filter", "Edit_CFG_Petrol_Filter", false},
    {"UpDown_IN_Petrol_Filter", "UpDown_CFG_Petrol_Filter", false},
};

// Defaults are raw stored values, not displayed ones: PG_Time 20 goes with an editor of scale 10
// and so stands for 2 on screen, and GP_Pressure 5 for 0.5.
constexpr Input_Default_Row Default_Rows[] = {
    {"Edit_CFG_PG_Temper", "PG_Temper", 30},     {"Edit_CFG_PG_Pressure", "PG_Pressure", 6},
    {"Edit_CFG_PG_RPM", "PG_RPM", 600},          {"Edit_CFG_PG_Time", "PG_Time", 20},
    {"Edit_CFG_PG_Delay", "PG_Delay", 5},        {"Edit_CFG_PG_Preheating", "PG_Preheating_ms", 10},
    {"Edit_CFG_GP_Pressure", "GP_Pressure", 5},  {"Edit_CFG_GP_Time", "GP_Time", 10},
    {"Edit_CFG_GP_TempVap", "GP_TempVap", 20},   {"CheckBox_CFG_PG_Preheating", "PG_Preheating", 1},
};

// Compares by content, not by pointer, and case matters. The array size is deduced, so a table can
// grow without a count to keep up to date.
template <size_t N>
int Index_In(const char* const (&order)[N], std::string_view name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == order[i])
            return static_cast<int>(i);
    return -1;
}

// Moves through the order as a ring. A name outside the order gives the first entry whatever the
// direction.
template <size_t N>
std::string Step_In(const char* const (&order)[N], std::string_view focused, int direction)
{
    const int n = static_cast<int>(N);
    const int i = Index_In(order, focused);
    if (i < 0)
        return order[0];
    // Adding n keeps the left side of % from going negative, since C++ would then give a negative
    // index. With five fields, going back from index 0 gives (0 - 1 + 5) % 5 = 4, the last one;
    // going on from 4 gives 10 % 5 = 0. This holds for a direction no lower than -n.
    return order[(i + direction + n) % n];
}

} // namespace

std::span<const Input_Editor> Input_Editors() { return Wizard_Editors; }

// The key is the up-down's name; the name of its edit or label finds nothing and gives null. The
// pointer leads into the static table, so it stays valid and must not be freed.
const Input_Editor* Find_Input_Editor(std::string_view updown)
{
    for (const Input_Editor& e : Wizard_Editors)
        if (updown == e.UpDown)
            return &e;
    return nullptr;
}

std::string Input_Value_Text(int32_t raw, int32_t scale)
{
    // A scale of 1 or less prints the integer as it is, which also keeps zero out of the division
    // below. Otherwise raw 15 at scale 10 is formatted from 1.5; the cast to double preserves the
    // fraction.
    if (scale <= 1)
        return std::to_string(raw);
    return Format_General(double(raw) / scale);
}

// Changes the step at two landing points, so that small values move finely and large ones
// coarsely. Going up, the step becomes 10 at 10 and 50 at 300; going down, it becomes 10 at 300
// and 1 at 10. The tests are for equality, so a move that jumps over 10 or 300 keeps the step it
// had.
int32_t Sensitivity_Step_After(int32_t landed, int direction, int32_t step)
{
    if (direction == 0)
        return step;
    if (landed == 10)
        return direction < 0 ? 1 : 10;
    if (landed == 300)
        return direction < 0 ? 10 : 50;
    return step;
}

// Keeps two linked values from being equal: when one lands on the other, the other is pushed on by
// its own step. The result is a proposal and neither value is written here.
Temper_Pair_Result Temper_Pair_Click(int32_t landed, int32_t other, int32_t other_step, int other_direction,
                                     int32_t other_min, int32_t other_max)
{
    Temper_Pair_Result r;
    r.Other = other;
    if (landed != other)
        return r;
    const int32_t moved = other + other_direction * other_step;
    // Both limits are allowed values. With other at 105, step 5, direction +1 and a maximum of
    // 110, it moves to 110; from 110 it would reach 115, so the push is refused and Other keeps
    // 110. The two values still coincide then, and the caller has to act on Refused.
    if (moved < other_min || moved > other_max) {
        r.Refused = true;
        return r;
    }
    r.Other = moved;
    return r;
}

Car_File_State Input_Car_File_State(const std::string& car_number)
{
    Car_File_State s;
    Car_File_State_Text(car_number, s.Key, s.Visible, s.Color);
    return s;
}

bool Is_Input_Edit(std::string_view name) { return Index_In(Edit_Fields, name) >= 0; }

std::span<const Input_Sync_Row> Input_Sync_Rows() { return Sync_Rows; }

// With no page name the version decides, the minimum itself included: 205 enables the PG_Delay
// rows but not those that need 224.
bool Input_Sync_State(const Input_Sync_Row& row, int32_t firmware_version)
{
    if (!row.Page)
        return firmware_version >= row.Min_Firmware;
    return Ctl_Enabled(row.Page);
}

std::span<const Input_Mirror_Row> Input_Petrol_Option_Rows() { return Petrol_Rows; }

std::span<const Input_Default_Row> Input_Default_Rows() { return Default_Rows; }

// Compares the raw stored value with the row's default, not the text in the edit. A field name
// without a parameter description counts as not at default.
bool Input_At_Default(const Input_Default_Row& row)
{
    const Param_Desc* p = Find_Param(row.Field);
    return p && p->field.Get_Int(state().Configuration) == row.Default;
}

Input_Key_Action Input_Key_Action_For(int key, bool edit_focused)
{
    // Arrows are handled before the focus test, so they navigate even from within an edit, and
    // left and right do not move its caret.
    switch (key) {
    case Input_VK_Left: return Input_Key_Action::Back;
    case Input_VK_Right: return Input_Key_Action::Next;
    case Input_VK_Up: return Input_Key_Action::Focus_Prev;
    case Input_VK_Down: return Input_Key_Action::Focus_Next;
    default: break;
    }
    // Letters typed into an edit must reach it as text, so the letter shortcuts stop here while
    // one has the focus.
    if (edit_focused)
        return Input_Key_Action::None;
    // Letter keys are matched by their upper-case codes, as Windows virtual keys deliver them; a
    // lower-case character code would match nothing.
    switch (key) {
    case 'G': return Input_Key_Action::Load_File;
    case 'J': return Input_Key_Action::Cancel;
    case 'L': return Input_Key_Action::Next;
    case 'Y': return Input_Key_Action::Back;
    default: return Input_Key_Action::None;
    }
}

// Steps 2 and 3 have a focus order; any other step gives an empty name, meaning there is no field
// to move to. The last field leads back to the first.
std::string Input_Focus_Next_Name(int step, std::string_view focused)
{
    if (step == 2)
        return Step_In(Car_Order, focused, +1);
    if (step == 3)
        return Step_In(User_Order, focused, +1);
    return {};
}

std::string Input_Focus_Prev_Name(int step, std::string_view focused)
{
    // From no field of the step the first one takes the focus, in both directions.
    if (step == 2)
        return Index_In(Car_Order, focused) < 0 ? std::string(Car_Order[0]) : Step_In(Car_Order, focused, -1);
    if (step == 3)
        return Index_In(User_Order, focused) < 0 ? std::string(User_Order[0]) : Step_In(User_Order, focused, -1);
    return {};
}

// Adds the decoration around a translated text, so the translations stay free of it. The ampersand
// marks the following letter as the keyboard shortcut and is not itself shown: "Back" becomes
// "<&Back". The text must come in undecorated, as a second pass would add the marks again.
std::string Input_Caption(std::string_view name, const std::string& text)
{
    if (name == "Button_IN_Back")
        return "<&" + text;
    if (name == "Button_IN_Next")
        return "&" + text + ">";
    if (name == "Button_IN_Cancel" || name == "Button_IN_CFG_Load")
        return "&" + text;
    if (name == "Label_CFG_PG_Temper" || name == "Label_CFG_PG_Pressure" || name == "Label_CFG_PG_RPM")
        return text + " >";
    if (name == "Label_CFG_GP_Pressure" || name == "Label_CFG_GP_TempVap")
        return text + " <";
    return text;
}

// The key is the control's own name except in two cases. The scaler button has a separate text
// when rpm_virtual is set, and one label's key is spelled differently from its name, so the
// spelling here has to match the key in the texts.
std::string Input_Caption_Key(std::string_view name, bool rpm_virtual)
{
    if (name == "Button_CFG_RPM_Scaler")
        return rpm_virtual ? "Button_CFG_RPM_Scaler_V" : "Button_CFG_RPM_Scaler";
    if (name == "Label_IN_About_Technic")
        return "Label_Abou_Technic";
    return std::string(name);
}

bool Input_Keeps_Own_Text(std::string_view name)
{
    // Matching is on the whole name, so a control with a similar name or prefix is not covered and
    // needs its own entry.
    constexpr std::string_view own[] = {"Label_IN_LPG",          "Label_IN_CNG",          "Label_ConnectStatus",
                                        "Label_EngineStatus",    "Label_Car_File",        "Label_Date_Current_set",
                                        "Label_Date_Save_set",   "Label_IN_About_Technic_Email"};
    return std::find(std::begin(own), std::end(own), name) != std::end(own);
}

} // namespace configuration
