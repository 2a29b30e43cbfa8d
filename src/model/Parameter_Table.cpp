#include "model/Parameter_Table.h"

#include "model/Code_Words.h"
#include "model/Param_Editor_Names.h"

#include "core/Name_Index.h"
#include "core/Param_File.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace configuration {

namespace {

using C = Configuration_Class;
using G = Key_Group;
using R = Key_Rule;
using D = Default_Set;
using B = Block_Codec;
using S = Block_Slot;
using K = List_Codec;
using W = Lock_Rule;

constexpr Control_Lock Lock(uint8_t letter, W rule = W::Always, const char* other = nullptr)
{
    return {letter, rule, other};
}

constexpr List_Place Main(uint8_t letter, K codec, int32_t scale = 0)
{
    return {.letter = letter, .role = List_Role::Main, .codec = codec, .scale = scale};
}
constexpr List_Place Influence(uint8_t letter, K codec, const char* support)
{
    return {.letter = letter, .role = List_Role::Main, .codec = codec, .support = support};
}
constexpr List_Place Second(uint8_t letter) { return {.letter = letter, .role = List_Role::Second}; }
constexpr List_Place Alternative(uint8_t letter) { return {.letter = letter, .role = List_Role::Alternative}; }
constexpr List_Place P1_Bit(uint8_t letter, uint8_t bit) { return {.letter = letter, .role = List_Role::P1_Bit, .bit = bit}; }
constexpr List_Place P2_Bit(uint8_t letter, uint8_t bit, bool inverted = false)
{
    return {.letter = letter, .role = List_Role::P2_Bit, .bit = bit, .inverted = inverted};
}

const std::string Empty_Text;

Table_Hooks Hooks;

int32_t Period_Save_Map_Default(const C&) { return Controller().Cap_Map_Save ? 242 : 100; }
int32_t Supp_Lambda_Default(const C&) { return Controller().Power_Input ? 1400 : 250; }
int32_t Infl_Lambda_Default(const C&) { return Controller().Power_Input ? 50 : 0; }

// Change-mark references that differ from the factory default: the newer firmware counts the
// injector timing in finer units, and methane runs with other influences.
int32_t Inject_Start_Mark(const C&) { return 5000; }
int32_t Inject_Duty_Mark(const C&) { return Controller().Firmware_Version < 400 ? 280 : 560; }
int32_t Inject_Period_Mark(const C&) { return Controller().Firmware_Version < 400 ? 140 : 1120; }
int32_t Infl_CollPress_Mark(const C& c) { return c.LPG_on ? 20 : 0; }
int32_t Infl_TempGas_B_Mark(const C& c) { return c.LPG_on ? 5 : 20; }
int32_t Infl_TempGas_S_Mark(const C& c) { return c.LPG_on ? 10 : 20; }
int32_t Infl_Lambda_Mark(const C&) { return 50; }

// Rows with a key are in the order the car file writes them; rows without a key follow.
constexpr Param_Desc Rows[] = {
    // Controller identity, kept from the controller; read from a file only while the link is down.
    {.name = "Program_Name", .field = &C::Program_Name, .group = G::Program, .rule = R::Absent_Clears, .default_set = D::Identity, .def_text = "Kelvor"},
    {.name = "Program_Version", .field = &C::Program_Version, .group = G::Program, .rule = R::Absent_Clears, .default_set = D::Identity, .def_text = ""},
    {.name = "Program_Date", .field = &C::Program_Date, .group = G::Program, .rule = R::Absent_Clears, .default_set = D::Identity, .def_text = ""},
    {.name = "Work_Gas", .field = &C::Work_Gas, .group = G::Program, .rule = R::Absent_Clears, .default_set = D::Identity, .def = 0},
    {.name = "Work_Petrol", .field = &C::Work_Petrol, .group = G::Program, .rule = R::Absent_Clears, .default_set = D::Identity, .def = 0},

    {.name = "PG_Temper", .field = &C::PG_Temper, .group = G::PG, .default_set = D::Factory, .def = 30, .has_limits = true, .min = 5, .max = 110, .step = 5, .letter = 'A', .block = {{{.letter = 'A', .codec = B::Temperature}}}, .editor = "PG_Temper", .option_group = 1, .edit_letter = 65, .check = Range_Check::Limits, .list = Main('A', K::Temperature), .lock = Lock(65), .mark_always = true, .caption = Label_Caption::Above, .hint_key = "PG_Temper_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Switch_PG},
    {.name = "PG_Pressure", .field = &C::PG_Pressure, .group = G::PG, .default_set = D::Factory, .def = 6, .has_limits = true, .min = 2, .max = 16, .scale = 10, .letter = 'B', .block = {{{.letter = 'B', .codec = B::Pressure}}}, .editor = "PG_Pressure", .option_group = 1, .edit_letter = 66, .check = Range_Check::Limits, .list = Main('B', K::Pressure_10), .lock = Lock(66), .mark_always = true, .caption = Label_Caption::Above, .hint_key = "PG_Pressure_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Switch_PG},
    {.name = "PG_RPM", .field = &C::PG_RPM, .group = G::PG, .default_set = D::Factory, .def = 600, .has_limits = true, .min = 600, .max = 8000, .step = 100, .letter = 'C', .block = {{{.letter = 'C', .codec = B::RPM_Period}}}, .editor = "PG_RPM", .option_group = 1, .edit_letter = 67, .check = Range_Check::Limits, .list = Main('C', K::RPM), .lock = Lock(67), .mark_always = true, .caption = Label_Caption::Above, .hint_key = "PG_RPM_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Switch_PG},
    {.name = "PG_Time", .field = &C::PG_Time, .group = G::PG, .default_set = D::Factory, .def = 20, .has_limits = true, .min = 0, .max = 50, .scale = 10, .letter = 'R', .block = {{{.letter = 'R', .slot = S::P1, .codec = B::Time_128}}}, .editor = "PG_Time", .option_group = 1, .edit_letter = 82, .check = Range_Check::Limits, .list = Main('R', K::Time_Flags), .lock = Lock(82), .mark_always = true, .caption = Label_Caption::Plain, .hint_key = "PG_Time_Hint", .help = Help_Line::UpDown_Edit, .show = Show_Step::Switch_PG},
    {.name = "PG_Delay", .field = &C::PG_Delay, .group = G::PG, .default_set = D::Factory, .def = 5, .has_limits = true, .min = 5, .max = 60, .letter = '\\', .block = {{{.letter = '\\', .slot = S::P1, .codec = B::Time_128}}}, .editor = "PG_Delay", .option_group = 1, .edit_letter = 92, .check = Range_Check::Limits_Gated, .list = Main('\\', K::Time_Flags), .lock = Lock(92), .mark_always = true, .caption = Label_Caption::Plain, .hint_key = "PG_Delay_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Switch_PG},
    {.name = "PG_Preheating", .field = &C::PG_Preheating, .group = G::PG, .remark_suffix = " < 5", .default_set = D::Factory, .def = 1, .letter = 'R', .block = {{{.letter = 'R', .slot = S::P2, .codec = B::Flag, .mask = 0x80}}}, .list = P2_Bit('R', 7), .controls = {"CheckBox_CFG_PG_Preheating"}, .lock = Lock(82)},

    {.name = "GP_Buzzer", .field = &C::GP_Buzzer, .group = G::GP, .default_set = D::Factory, .def = 1, .letter = 'T', .block = {{{.letter = 'T', .slot = S::P1, .codec = B::Flag, .mask = 0x80}}}, .list = P1_Bit('T', 7), .controls = {"CheckBox_CFG_GP_Buzzer"}, .lock = Lock(84)},
    {.name = "GP_Pressure", .field = &C::GP_Pressure, .group = G::GP, .default_set = D::Factory, .def = 5, .has_limits = true, .min = 1, .max = 15, .scale = 10, .letter = 'D', .block = {{{.letter = 'D', .codec = B::Pressure}}}, .editor = "GP_Pressure", .option_group = 2, .edit_letter = 66, .check = Range_Check::Limits, .list = Main('D', K::Pressure_10), .lock = Lock(68), .mark_always = true, .caption = Label_Caption::Below, .hint_key = "GP_Pressure_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Switch_GP},
    {.name = "GP_Time", .field = &C::GP_Time, .group = G::GP, .default_set = D::Factory, .def = 10, .has_limits = true, .min = 5, .max = 50, .scale = 10, .letter = 'E', .block = {{{.letter = 'E', .slot = S::P1, .codec = B::Byte}}}, .editor = "GP_Time", .option_group = 2, .edit_letter = 69, .check = Range_Check::Limits, .list = Main('E', K::Byte_Name), .lock = Lock(69), .mark_always = true, .caption = Label_Caption::Plain, .hint_key = "GP_Time_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Switch_GP},
    {.name = "GP_RPM_Temp", .field = &C::GP_RPM_Temp, .group = G::GP, .default_set = D::Factory, .def = 0, .letter = '\\', .block = {{{.letter = '\\', .slot = S::P2, .codec = B::Flag, .mask = 0x01, .read_from = -1}}}, .list = P2_Bit('\\', 0), .controls = {"CheckBox_CFG_GP_RPM_Temp"}, .lock = Lock(92, W::If, "Edit_CFG_GP_RPM_Petrol")},
    {.name = "GP_RPM_Petrol", .field = &C::GP_RPM_Petrol, .group = G::GP, .default_set = D::Factory, .def = 5000, .has_limits = true, .min = 3000, .max = 7000, .step = 100, .letter = 130, .editor = "GP_RPM_Petrol", .option_group = 3, .edit_letter = 130, .list = Main(130, K::RPM), .lock = Lock(130), .caption = Label_Caption::Above, .hint_key = "GP_RPM_Petrol_Hint", .hint_on = Hint_On::UpDown, .show = Show_Step::RPM_Switch},
    {.name = "GP_RPM_Gas", .field = &C::GP_RPM_Gas, .group = G::GP, .default_set = D::Factory, .def = 4500, .has_limits = true, .min = 2000, .max = 6000, .step = 100, .letter = 131, .editor = "GP_RPM_Gas", .option_group = 3, .edit_letter = 130, .list = Main(131, K::RPM), .lock = Lock(130), .caption = Label_Caption::Below, .hint_key = "GP_RPM_Gas_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::RPM_Switch},

    {.name = "Inf_Diff_Press", .field = &C::Inf_Diff_Press, .group = G::Influence, .default_set = D::Factory, .def = 30, .has_limits = true, .min = 0, .max = 100, .step = 5, .scale = 100, .letter = 'L', .block = {{{.letter = 'L', .slot = S::P1, .codec = B::Influence_Press, .support = &C::Sup_Diff_Press}}}, .editor = "Influence_DifferentPressure", .option_group = 13, .edit_letter = 76, .check = Range_Check::Limits, .lock = Lock(76), .mark_always = true, .hint_key = "Inf_Diff_Press_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Diff_Pressure_Influence},
    {.name = "Sup_Diff_Press", .field = &C::Sup_Diff_Press, .group = G::Influence, .default_set = D::Factory, .def = 10, .has_limits = true, .min = 1, .max = 25, .scale = 10, .letter = 'K', .block = {{{.letter = 'K', .slot = S::P1, .codec = B::Byte}}}, .editor = "Support_DifferentPressure", .option_group = 13, .edit_letter = 75, .check = Range_Check::Limits, .lock = Lock(75), .show = Show_Step::Diff_Pressure_Influence},
    {.name = "Inf_Coll_Press_Big", .field = &C::Inf_Coll_Press_Big, .group = G::Influence, .default_set = D::Factory, .def = 20, .has_limits = true, .min = 0, .max = 100, .step = 5, .scale = 100, .letter = '^', .block = {{{.letter = '^', .slot = S::P1, .codec = B::Influence_Press, .support = &C::Sup_Coll_Press}}}, .editor = "Influence_CollectorPressure_Big", .option_group = 13, .edit_letter = 77, .check = Range_Check::Limits_Gated, .lock = Lock(77), .mark_always = true, .show = Show_Step::Coll_Pressure_Influence},
    {.name = "Inf_Coll_Press", .field = &C::Inf_Coll_Press, .group = G::Influence, .remark_key = "Inf_Coll_Press_Small_Rem", .default_set = D::Factory, .def = 20, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 'M', .block = {{{.letter = 'M', .slot = S::P1, .codec = B::Influence_Press_Signed, .support = &C::Sup_Coll_Press}}}, .editor = "Influence_CollectorPressure", .option_group = 13, .edit_letter = 77, .check = Range_Check::Limits, .lock = Lock(77), .mark_always = true, .hint_key = "Inf_Coll_Press_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Label, .show = Show_Step::Coll_Pressure_Influence},
    {.name = "Sup_Coll_Press", .field = &C::Sup_Coll_Press, .group = G::Influence, .default_set = D::Factory, .def = 4, .has_limits = true, .min = 1, .max = 25, .scale = 10, .letter = ']', .block = {{{.letter = 'K', .slot = S::P2, .codec = B::Byte, .read_below = 205}, {.letter = ']', .codec = B::Pressure, .read_from = 205}}}, .editor = "Support_CollectorPressure", .option_group = 13, .edit_letter = 75, .check = Range_Check::Limits, .lock = Lock(75), .show = Show_Step::Coll_Pressure_Influence},
    {.name = "Inf_Temp_Gas", .field = &C::Inf_Temp_Gas, .group = G::Influence, .default_set = D::Factory, .def = 10, .has_limits = true, .min = 0, .max = 100, .step = 5, .scale = 100, .letter = 'N', .block = {{{.letter = 'N', .slot = S::P1, .codec = B::Influence_Temp, .support = &C::Sup_Temp_Gas}}}, .editor = "Influence_TempGas", .option_group = 13, .edit_letter = 78, .check = Range_Check::Limits, .lock = Lock(78), .mark_always = true, .caption = Label_Caption::Plain, .hint_key = "Inf_Temp_Gas_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Temp_Lambda_Influence},
    {.name = "Sup_Temp_Gas", .field = &C::Sup_Temp_Gas, .group = G::Influence, .default_set = D::Factory, .def = 40, .has_limits = true, .min = 10, .max = 150, .letter = 'O', .block = {{{.letter = 'O', .slot = S::P1, .codec = B::Byte}}}, .editor = "Support_TempGas", .option_group = 13, .edit_letter = 79, .check = Range_Check::Limits, .lock = Lock(79), .show = Show_Step::Temp_Lambda_Influence},
    {.name = "Inf_Lambda", .field = &C::Inf_Lambda, .group = G::Influence, .default_set = D::Factory, .def = 0, .has_limits = true, .min = 0, .max = 50, .scale = 100, .letter = 'Q', .block = {{{.letter = 'Q', .slot = S::P1, .codec = B::Lambda_Influence, .support = &C::Sup_Lambda}}}, .editor = "Influence_Lambda", .option_group = 13, .edit_letter = 81, .check = Range_Check::Limits, .lock = Lock(81), .mark_always = true, .caption = Label_Caption::Plain, .hint_key = "Inf_Lambda_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Temp_Lambda_Influence},
    {.name = "Sup_Lambda", .field = &C::Sup_Lambda, .group = G::Influence, .default_set = D::Factory, .def = 250, .has_limits = true, .min = 10, .max = 500, .step = 5, .letter = 'P', .block = {{{.letter = 'P', .slot = S::P2, .codec = B::Half}}}, .editor = "Support_Lambda", .option_group = 13, .edit_letter = 80, .check = Range_Check::Limits, .lock = Lock(79), .show = Show_Step::Temp_Lambda_Influence},

    {.name = "RPM_Source", .field = &C::RPM_Source, .group = G::Options, .rule = R::List_Name, .type_list = Type_List::RPM_Source, .default_set = D::Factory, .def_text = "1:5", .letter = 'E', .block = {{{.letter = 'E', .slot = S::P2, .codec = B::List_Index}}}, .check = Range_Check::Type_Name, .check_index = 5, .list = Second('E'), .controls = {"ComboBox_CFG_RPM_Source"}, .lock = Lock(69)},
    {.name = "Check_Sensors", .field = &C::Check_Sensors, .group = G::Options, .default_set = D::Factory, .def = 1, .letter = 'R', .block = {{{.letter = 'R', .slot = S::P2, .codec = B::Flag, .mask = 0x08}}}, .list = P2_Bit('R', 3), .controls = {"RadioButton_CFG_Check_Sensors1", "RadioButton_CFG_Check_Sensors2"}, .lock = Lock(82)},
    {.name = "Sensor_OFF", .field = &C::Sensor_OFF, .group = G::Options, .default_set = D::Factory, .def = 0, .letter = 'R', .block = {{{.letter = 'R', .slot = S::P2, .codec = B::Flag, .mask = 0x10}}}, .list = P2_Bit('R', 4), .controls = {"CheckBox_CFG_Sensor_OFF"}, .lock = Lock(82)},
    {.name = "Save_Map", .field = &C::Save_Map, .group = G::Options, .default_set = D::Factory, .def = 1, .letter = 'R', .block = {{{.letter = 'R', .slot = S::P2, .codec = B::Flag, .mask = 0x02}}}, .list = P2_Bit('R', 1), .controls = {"CheckBox_CFG_Save_Map"}, .lock = Lock(82, W::Sequential)},
    {.name = "Period_Save_Map", .field = &C::Period_Save_Map, .group = G::Options, .default_set = D::Factory, .def = 100, .def_fn = Period_Save_Map_Default, .has_limits = true, .min = 1, .max = 15, .letter = 'O', .block = {{{.letter = 'O', .slot = S::P2, .codec = B::Byte}}}, .editor = "Period_Save_Map", .option_group = 6, .edit_letter = 79, .check = Range_Check::Map_Period, .list = Main('O', K::Byte_Name), .lock = Lock(79), .hint_key = "Period_Save_Map_Hint", .hint_on = Hint_On::UpDown},
    {.name = "SaveMap_TempVap", .field = &C::SaveMap_TempVap, .group = G::Options, .default_set = D::Factory, .def = 50, .has_limits = true, .min = 20, .max = 150, .letter = '[', .block = {{{.letter = '[', .codec = B::Temperature}}}, .editor = "SaveMap_TempVap", .option_group = 6, .edit_letter = 91, .check = Range_Check::Limits, .list = Main('[', K::Temperature), .lock = Lock(91), .mark_always = true, .caption = Label_Caption::Plain, .hint_key = "SaveMap_TempVap_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Save_Map_Temp},

    {.name = "Polarity_Pulse", .field = &C::Polarity_Pulse, .group = G::Petrol_Inject, .default_set = D::Factory, .def = 0, .letter = 'R', .block = {{{.letter = 'R', .slot = S::P2, .codec = B::Flag, .mask = 0x40}}}, .list = P2_Bit('R', 6), .controls = {"CheckBox_CFG_Polarity_Plius", "CheckBox_CFG_Polarity_Minus"}, .lock = Lock(82)},
    {.name = "MonoInject", .field = &C::MonoInject, .group = G::Petrol_Inject, .remark_key = "MonoInjection_Rem", .default_set = D::Factory, .def = 0, .letter = 'R', .block = {{{.letter = 'R', .slot = S::P2, .codec = B::Flag, .mask = 0x04}}}, .list = P2_Bit('R', 2), .controls = {"RadioButton_CFG_MonoInjection"}, .lock = Lock(82)},
    {.name = "NoSequentInject", .field = &C::NoSequentInject, .group = G::Petrol_Inject, .remark_key = "NoSequentInjection_Rem", .default_set = D::Factory, .def = 0, .letter = 'R', .block = {{{.letter = 'R', .slot = S::P2, .codec = B::Flag, .mask = 0x20}}}, .list = P2_Bit('R', 5), .controls = {"RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_SequentInjection"}, .lock = Lock(82)},

    {.name = "Inject_Type", .field = &C::Inject_Type, .group = G::Injection, .rule = R::List_Name, .type_list = Type_List::Inject_Type, .default_set = D::Type_Fields, .def_text = "VALTEK 3 Om", .letter = 'F', .block = {{{.letter = 'F', .slot = S::P1, .codec = B::List_Index}}}, .check = Range_Check::Type_Name, .check_index = 1, .list = Main('F', K::Name_Inject_Num), .controls = {"ComboBox_CFG_Inject_Type"}, .lock = Lock(70)},
    {.name = "Inject_Num", .field = &C::Inject_Num, .group = G::Injection, .rule = R::Inject_Num, .default_set = D::Type_Fields, .def = 6, .has_limits = true, .min = 4, .max = 8, .letter = 'F', .block = {{{.letter = 'F', .slot = S::P2, .codec = B::Inject_Num}}}, .editor = "Inject_Num", .option_group = 7, .edit_letter = 70, .list = Second('F'), .lock = Lock(70), .show = Show_Step::Inject_Num},
    {.name = "Inject_Range", .field = &C::Inject_Range, .group = G::Injection, .default_set = D::Factory, .def = 32, .has_limits = true, .min = 20, .max = 32, .letter = 'G', .block = {{{.letter = 'G', .codec = B::Word_Milli}}}, .editor = "Inject_Range", .option_group = 7, .edit_letter = 71, .check = Range_Check::Limits, .list = Main('G', K::Word_Scaled, 1000), .lock = Lock(71), .mark_always = true, .caption = Label_Caption::Plain, .hint_key = "Inject_Range_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Inject_Range},
    // The timing follows the injector type (Apply_Inject_Type); only "ANOTHER" has defaults.
    {.name = "Inject_Start", .field = &C::Inject_Start, .group = G::Injection, .has_limits = true, .min = 0, .max = 32767, .step = 100, .letter = 'H', .block = {{{.letter = 'H', .codec = B::Word}}}, .editor = "Inject_Start", .option_group = 7, .edit_letter = 72, .mark_fn = Inject_Start_Mark, .list = Main('H', K::Word), .lock = Lock(72, W::Free_Timing), .caption = Label_Caption::Plain, .hint_key = "Inject_Start_Hint", .help = Help_Line::Edit_UpDown},
    {.name = "Inject_Duty", .field = &C::Inject_Duty, .group = G::Injection, .letter = 'I', .block = {{{.letter = 'I', .codec = B::Word}}}, .editor = "Inject_PWM_DutyCycle", .option_group = 7, .edit_letter = 73, .mark_fn = Inject_Duty_Mark, .list = Main('I', K::Word), .lock = Lock(73, W::Free_Timing), .caption = Label_Caption::Plain, .hint_key = "Inject_Duty_Hint", .help = Help_Line::UpDown_Edit},
    {.name = "Inject_Period", .field = &C::Inject_Period, .group = G::Injection, .has_limits = true, .min = 1, .max = 32000, .letter = 'J', .block = {{{.letter = 'J', .codec = B::Word}}}, .editor = "Inject_PWM_Freq", .option_group = 7, .edit_letter = 73, .mark_fn = Inject_Period_Mark, .list = Main('J', K::Word), .lock = Lock(73, W::Free_Timing), .caption = Label_Caption::Plain, .hint_key = "Inject_Period_Hint", .help = Help_Line::Edit_UpDown},
    {.name = "Inject_Accelerator", .field = &C::Inject_Accelerator, .group = G::Injection, .default_set = D::Factory, .def = 10, .has_limits = true, .min = 1, .max = 100, .letter = 'K', .editor = "Inject_PWM_Accelerator", .option_group = 7, .list = Main('K', K::Period_Percent), .caption = Label_Caption::Plain, .hint_key = "Inject_PMC_Accelerator_Hint", .hint_on = Hint_On::Label_Edit_UpDown, .help = Help_Line::Edit_UpDown},

    {.name = "Pressure_1_Bar", .field = &C::Pressure_1_Bar, .group = G::Pressure, .default_set = D::Factory, .def = 1315, .has_limits = true, .min = 500, .max = 3000, .step = 5, .scale = 1000, .letter = 'Z', .block = {{{.letter = 'Z', .codec = B::Word}}}, .editor = "Pressure_1_Bar", .option_group = 9, .edit_letter = 90, .check = Range_Check::Limits, .list = Main('Z', K::Word), .lock = Lock(90), .mark_always = true, .caption = Label_Caption::Plain, .hint_key = "Pressure_1_Bar_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Pressure_Sensor},

    {.name = "Liambda_Type", .field = &C::Liambda_Type, .group = G::Lambda, .rule = R::List_Name, .type_list = Type_List::Lambda_Type, .default_set = D::Type_Fields, .def_text = "0 - 1 V", .letter = 'P', .block = {{{.letter = 'P', .slot = S::P1, .codec = B::List_Index}}}, .check = Range_Check::Type_Name, .check_index = 1, .list = Second('O'), .controls = {"ComboBox_CFG_Liambda_Type"}, .lock = Lock(79)},
    {.name = "Liambda_Sensor", .field = &C::Liambda_Sensor, .group = G::Lambda, .default_set = D::Type_Fields, .def = 1, .letter = 'R', .block = {{{.letter = 'R', .slot = S::P2, .codec = B::Flag, .mask = 0x01}}}, .list = P2_Bit('R', 0), .controls = {"CheckBox_CFG_Liambda_Sensor"}, .lock = Lock(82)},

    // The level defaults are those of the "RESERVE" sensor record.
    {.name = "Level_Type", .field = &C::Level_Type, .group = G::Level, .rule = R::Level_Name, .default_set = D::Type_Fields, .def_text = "RESERVE", .letter = 'S', .block = {{{.letter = 'S', .slot = S::P1, .codec = B::Level_Index}}}, .list = Main('S', K::Level_Type_Byte)},
    {.name = "Level_Invert", .field = &C::Level_Invert, .group = G::Level, .default_set = D::Type_Fields, .def = 0, .letter = 'T', .block = {{{.letter = 'T', .slot = S::P1, .codec = B::Flag, .mask = 0x10}}}, .list = P1_Bit('T', 4), .controls = {"CheckBox_CFG_Level_Invert"}, .lock = Lock(84)},
    {.name = "Level_Sensitiv", .field = &C::Level_Sensitiv, .group = G::Level, .default_set = D::Type_Fields, .def = 64, .letter = 'S', .block = {{{.letter = 'S', .slot = S::P2, .codec = B::Byte}}}, .list = Second('S')},
    {.name = "Level_90", .field = &C::Level_90, .group = G::Level, .default_set = D::Type_Fields, .def = 0, .letter = 'T', .block = {{{.letter = 'T', .slot = S::P1, .codec = B::Flag, .mask = 0x20}}}, .list = P1_Bit('T', 5), .controls = {"CheckBox_CFG_Level_90"}, .lock = Lock(84)},
    {.name = "Level_Low", .field = &C::Level_Low, .group = G::Level, .default_set = D::Type_Fields, .def = 1, .letter = 'T', .block = {{{.letter = 'T', .slot = S::P1, .codec = B::Flag, .mask = 0x40}}}, .list = P1_Bit('T', 6), .controls = {"CheckBox_CFG_Level_Low"}, .lock = Lock(84)},
    {.name = "Level1", .field = &C::Level1, .group = G::Level, .default_set = D::Type_Fields, .def = 100, .has_limits = true, .min = 0, .max = 1023, .letter = 'T', .block = {{{.letter = 'T', .codec = B::Level_Word}}}, .list = Main('T', K::Level1_Flags), .controls = {"TrackBar_CFG_Level1"}, .lock = Lock(84)},
    {.name = "Level2", .field = &C::Level2, .group = G::Level, .default_set = D::Type_Fields, .def = 100, .has_limits = true, .min = 0, .max = 1023, .letter = 'U', .block = {{{.letter = 'U', .codec = B::Word}}}, .list = Main('U', K::Word), .controls = {"TrackBar_CFG_Level2"}, .lock = Lock(85)},
    {.name = "Level3", .field = &C::Level3, .group = G::Level, .default_set = D::Type_Fields, .def = 100, .has_limits = true, .min = 0, .max = 1023, .letter = 'V', .block = {{{.letter = 'V', .codec = B::Word}}}, .list = Main('V', K::Word), .controls = {"TrackBar_CFG_Level3"}, .lock = Lock(86)},
    {.name = "Level4", .field = &C::Level4, .group = G::Level, .default_set = D::Type_Fields, .def = 100, .has_limits = true, .min = 0, .max = 1023, .letter = 'W', .block = {{{.letter = 'W', .codec = B::Word}}}, .list = Main('W', K::Word), .controls = {"TrackBar_CFG_Level4"}, .lock = Lock(87)},
    {.name = "Level5", .field = &C::Level5, .group = G::Level, .default_set = D::Type_Fields, .def = 100, .has_limits = true, .min = 0, .max = 1023, .letter = 'X', .block = {{{.letter = 'X', .codec = B::Word}}}, .list = Main('X', K::Word), .controls = {"TrackBar_CFG_Level5"}, .lock = Lock(88)},
    {.name = "Level_DIN1", .field = &C::Level_DIN1, .group = G::Level, .letter = 159, .list = P2_Bit(159, 6)},

    {.name = "Car_ID", .field = &C::Car_ID, .group = G::Car, .rule = R::Car_ID, .letter = '_', .block = {{{.letter = '_', .codec = B::Word, .read_from = -1}}}, .list = Main('_', K::Car_ID)},
    {.name = "Car_Model", .field = &C::Car_Model, .group = G::Car},
    {.name = "Car_Engine", .field = &C::Car_Engine, .group = G::Car},
    {.name = "Car_Jet", .field = &C::Car_Jet, .group = G::Car},
    {.name = "Date_Mounting", .field = &C::Date_Mounting, .group = G::Car},

    {.name = "User_Name", .field = &C::User_Name, .group = G::User},
    {.name = "User_Phone", .field = &C::User_Phone, .group = G::User},
    {.name = "User_Address", .field = &C::User_Address, .group = G::User},
    {.name = "User_eMail", .field = &C::User_eMail, .group = G::User},
    {.name = "Car_Comments", .field = &C::Car_Comments, .group = G::User, .rule = R::Comment},
    {.name = "Date_Save", .field = &C::Date_Save, .group = G::User},

    {.name = "RPM_Sensitiv", .field = &C::RPM_Sensitiv, .group = G::Param, .default_set = D::Factory, .def = 250, .has_limits = true, .min = 5, .max = 2000, .scale = 100, .letter = 128, .editor = "RPM_Sensitiv", .option_group = 4, .edit_letter = 128, .list = Main(128, K::Sensitivity), .lock = Lock(128, W::If, "Edit_CFG_RPM_Sensitiv"), .caption = Label_Caption::Plain, .hint_key = "RPM_Sensitiv_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::RPM_Input},
    {.name = "RPM_Filter", .field = &C::RPM_Filter, .group = G::Param, .default_set = D::Factory, .def = 10, .has_limits = true, .min = 1, .max = 100, .scale = 10, .letter = 129, .editor = "RPM_Filter", .option_group = 4, .edit_letter = 129, .list = Main(129, K::RPM_Filter), .lock = Lock(129, W::Filter_Manual, "Edit_CFG_RPM_Filter"), .caption = Label_Caption::Plain, .hint_key = "RPM_Filter_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::RPM_Input},
    {.name = "RPM_AutoFilter", .field = &C::RPM_AutoFilter, .group = G::Param, .default_set = D::Factory, .def = 1, .letter = '\\', .block = {{{.letter = '\\', .slot = S::P2, .codec = B::Flag, .mask = 0x02, .read_from = -1}}}, .list = P2_Bit('\\', 1), .controls = {"CheckBox_CFG_RPM_AutoFilter", "Label_CFG_RPM_AutoFilter"}, .lock = Lock(92, W::If, "Edit_CFG_RPM_Filter")},
    {.name = "SaveMap_RPM_From", .field = &C::SaveMap_RPM_From, .group = G::Param, .default_set = D::Factory, .def = 1500, .has_limits = true, .min = 1100, .max = 3900, .step = 100, .letter = 132, .editor = "SaveMap_RPM_From", .option_group = 6, .edit_letter = 132, .list = Main(132, K::RPM), .lock = Lock(132), .caption = Label_Caption::Plain, .hint_key = "SaveMap_RPM_From_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::RPM_Bands},
    {.name = "SaveMap_RPM_To", .field = &C::SaveMap_RPM_To, .group = G::Param, .default_set = D::Factory, .def = 3500, .has_limits = true, .min = 1100, .max = 4000, .step = 100, .letter = 133, .editor = "SaveMap_RPM_To", .option_group = 6, .edit_letter = 132, .list = Main(133, K::RPM), .lock = Lock(132), .caption = Label_Caption::Plain, .hint_key = "SaveMap_RPM_To_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::RPM_Bands},
    {.name = "RPM_CollPress_1", .field = &C::RPM_CollPress_1, .group = G::Param, .default_set = D::Factory, .def = 800, .has_limits = true, .min = 700, .max = 7800, .step = 100, .letter = 134, .editor = "RPM_CollPress_1", .option_group = 14, .edit_letter = 134, .list = Alternative(134), .lock = Lock(134), .show = Show_Step::RPM_Bands},
    {.name = "RPM_CollPress_2", .field = &C::RPM_CollPress_2, .group = G::Param, .default_set = D::Factory, .def = 1200, .has_limits = true, .min = 800, .max = 7900, .step = 100, .letter = 135, .editor = "RPM_CollPress_2", .option_group = 14, .edit_letter = 134, .list = Alternative(135), .lock = Lock(134), .show = Show_Step::RPM_Bands},
    {.name = "RPM_CollPress_3", .field = &C::RPM_CollPress_3, .group = G::Param, .default_set = D::Factory, .def = 3000, .has_limits = true, .min = 900, .max = 8000, .step = 100, .letter = 136, .editor = "RPM_CollPress_3", .option_group = 14, .edit_letter = 134, .list = Main(136, K::RPM), .lock = Lock(134), .show = Show_Step::RPM_Bands},
    {.name = "Supp_CollPress", .field = &C::Supp_CollPress, .group = G::Param, .default_set = D::Factory, .def = 40, .has_limits = true, .min = 1, .max = 250, .scale = 100, .letter = 137, .editor = "Supp_CollPress", .option_group = 14, .edit_letter = 137, .list = Main(137, K::Pressure_1), .lock = Lock(137), .show = Show_Step::Supports},
    {.name = "Infl_CollPress_B0", .field = &C::Infl_CollPress_B0, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 142, .editor = "Infl_CollPress_B0", .option_group = 14, .edit_letter = 142, .mark_fn = Infl_CollPress_Mark, .list = Influence(142, K::Influence_Pressure, "Supp_CollPress"), .lock = Lock(142), .mark_always = true},
    {.name = "Infl_CollPress_S0", .field = &C::Infl_CollPress_S0, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 138, .editor = "Infl_CollPress_S0", .option_group = 14, .edit_letter = 138, .mark_fn = Infl_CollPress_Mark, .list = Influence(138, K::Influence_Pressure, "Supp_CollPress"), .lock = Lock(138), .mark_always = true},
    {.name = "Infl_CollPress_B1", .field = &C::Infl_CollPress_B1, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 143, .editor = "Infl_CollPress_B1", .option_group = 14, .edit_letter = 143, .mark_fn = Infl_CollPress_Mark, .list = Influence(143, K::Influence_Pressure, "Supp_CollPress"), .lock = Lock(143), .mark_always = true},
    {.name = "Infl_CollPress_S1", .field = &C::Infl_CollPress_S1, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 139, .editor = "Infl_CollPress_S1", .option_group = 14, .edit_letter = 139, .mark_fn = Infl_CollPress_Mark, .list = Influence(139, K::Influence_Pressure, "Supp_CollPress"), .lock = Lock(139), .mark_always = true},
    {.name = "Infl_CollPress_B2", .field = &C::Infl_CollPress_B2, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 144, .editor = "Infl_CollPress_B2", .option_group = 14, .edit_letter = 144, .mark_fn = Infl_CollPress_Mark, .list = Influence(144, K::Influence_Pressure, "Supp_CollPress"), .lock = Lock(144), .mark_always = true},
    {.name = "Infl_CollPress_S2", .field = &C::Infl_CollPress_S2, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 140, .editor = "Infl_CollPress_S2", .option_group = 14, .edit_letter = 140, .mark_fn = Infl_CollPress_Mark, .list = Influence(140, K::Influence_Pressure, "Supp_CollPress"), .lock = Lock(140), .mark_always = true},
    {.name = "Infl_CollPress_B3", .field = &C::Infl_CollPress_B3, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 145, .editor = "Infl_CollPress_B3", .option_group = 14, .edit_letter = 145, .mark_fn = Infl_CollPress_Mark, .list = Influence(145, K::Influence_Pressure, "Supp_CollPress"), .lock = Lock(145), .mark_always = true},
    {.name = "Infl_CollPress_S3", .field = &C::Infl_CollPress_S3, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 141, .editor = "Infl_CollPress_S3", .option_group = 14, .edit_letter = 141, .mark_fn = Infl_CollPress_Mark, .list = Influence(141, K::Influence_Pressure, "Supp_CollPress"), .lock = Lock(141), .mark_always = true},
    {.name = "Supp_DiffPress", .field = &C::Supp_DiffPress, .group = G::Param, .default_set = D::Factory, .def = 100, .has_limits = true, .min = 1, .max = 250, .scale = 100, .letter = 146, .editor = "Supp_DiffPress", .option_group = 15, .edit_letter = 146, .list = Main(146, K::Pressure_1), .lock = Lock(146), .show = Show_Step::Supports},
    {.name = "Infl_DiffPress_B", .field = &C::Infl_DiffPress_B, .group = G::Param, .default_set = D::Factory, .def = 30, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 148, .editor = "Infl_DiffPress_B", .option_group = 15, .edit_letter = 148, .list = Influence(148, K::Influence_Pressure, "Supp_DiffPress"), .lock = Lock(148), .mark_always = true, .hint_key = "Infl_DiffPress_B_Hint", .hint_on = Hint_On::UpDown},
    {.name = "Infl_DiffPress_S", .field = &C::Infl_DiffPress_S, .group = G::Param, .default_set = D::Factory, .def = 50, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 147, .editor = "Infl_DiffPress_S", .option_group = 15, .edit_letter = 147, .list = Influence(147, K::Influence_Pressure, "Supp_DiffPress"), .lock = Lock(147), .mark_always = true, .hint_key = "Infl_DiffPress_S_Hint", .hint_on = Hint_On::UpDown},
    {.name = "Supp_TempGas", .field = &C::Supp_TempGas, .group = G::Param, .default_set = D::Factory, .def = 40, .has_limits = true, .min = 1, .max = 155, .letter = 149, .editor = "Supp_TempGas", .option_group = 15, .edit_letter = 149, .list = Main(149, K::Temperature), .lock = Lock(149), .show = Show_Step::Supports},
    {.name = "Infl_TempGas_B", .field = &C::Infl_TempGas_B, .group = G::Param, .default_set = D::Factory, .def = 5, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 151, .editor = "Infl_TempGas_B", .option_group = 15, .edit_letter = 151, .mark_fn = Infl_TempGas_B_Mark, .list = Influence(151, K::Influence_Temp, "Supp_TempGas"), .lock = Lock(151), .mark_always = true, .hint_key = "Infl_TempGas_B_Hint", .hint_on = Hint_On::UpDown},
    {.name = "Infl_TempGas_S", .field = &C::Infl_TempGas_S, .group = G::Param, .default_set = D::Factory, .def = 10, .has_limits = true, .min = -95, .max = 95, .step = 5, .scale = 100, .letter = 150, .editor = "Infl_TempGas_S", .option_group = 15, .edit_letter = 150, .mark_fn = Infl_TempGas_S_Mark, .list = Influence(150, K::Influence_Temp, "Supp_TempGas"), .lock = Lock(150), .mark_always = true, .hint_key = "Infl_TempGas_S_Hint", .hint_on = Hint_On::UpDown},
    // The fifth input is engine power instead of lambda on some controllers: same field, other key.
    {.name = "Supp_Lambda", .field = &C::Supp_Lambda, .group = G::Param, .power_cfg_key = "Supp_Power", .default_set = D::Factory, .def = 250, .def_fn = Supp_Lambda_Default, .has_limits = true, .min = 10, .max = 2046, .step = 5, .letter = 152, .editor = "Supp_Lambda", .option_group = 15, .edit_letter = 152, .list = Main(152, K::Supp_Power_Lambda), .lock = Lock(152), .show = Show_Step::Supports},
    {.name = "Infl_Lambda", .field = &C::Infl_Lambda, .group = G::Param, .power_cfg_key = "Infl_Power", .default_set = D::Factory, .def = 0, .def_fn = Infl_Lambda_Default, .has_limits = true, .min = 0, .max = 95, .step = 5, .scale = 100, .letter = 153, .editor = "Infl_Lambda", .option_group = 15, .edit_letter = 153, .mark_fn = Infl_Lambda_Mark, .list = Main(153, K::Infl_Power_Lambda), .lock = Lock(153), .mark_always = true},
    {.name = "LPG_on", .field = &C::LPG_on, .group = G::Param, .default_set = D::Factory, .def = 1, .letter = '\\', .block = {{{.letter = '\\', .slot = S::P2, .codec = B::Flag_Inverted, .mask = 0x04, .read_from = -1}}}, .list = P2_Bit('\\', 2, true)},
    {.name = "CNG_Variator", .field = &C::CNG_Variator, .group = G::Param, .letter = '\\', .block = {{{.letter = '\\', .slot = S::P2, .codec = B::Flag, .mask = 0x08, .read_from = -1}}}, .list = P2_Bit('\\', 3)},
    {.name = "Petrol_Filter", .field = &C::Petrol_Filter, .group = G::Param, .default_set = D::Factory, .def = 1200, .has_limits = true, .min = 100, .max = 2500, .step = 100, .scale = 1000, .letter = 'Y', .block = {{{.letter = 'Y', .codec = B::Word}}}, .editor = "Petrol_Filter", .option_group = 5, .edit_letter = 89, .check = Range_Check::Limits, .list = Main('Y', K::Word), .lock = Lock(89, W::If_Else_Off, "Edit_CFG_Petrol_Filter"), .show = Show_Step::Petrol_Filter},
    {.name = "Petrol_Filter_ON", .field = &C::Petrol_Filter_ON, .group = G::Param, .default_set = D::Factory, .def = 1, .letter = '\\', .block = {{{.letter = '\\', .slot = S::P2, .codec = B::Flag, .mask = 0x10, .read_from = -1}}}, .list = P2_Bit('\\', 4), .controls = {"CheckBox_CFG_Petrol_Filter_ON"}, .lock = Lock(82, W::If_Else_Off, "Label_CFG_Petrol_Filter_ON")},
    {.name = "Petrol_Pass_ON", .field = &C::Petrol_Pass_ON, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = '\\', .block = {{{.letter = '\\', .slot = S::P2, .codec = B::Flag, .mask = 0x20, .read_from = -1}}}, .list = P2_Bit('\\', 5), .controls = {"CheckBox_CFG_Petrol_Pass_ON"}, .lock = Lock(82, W::If_Else_Off, "Label_CFG_Petrol_Pass_ON")},
    {.name = "PG_Preheating_ms", .field = &C::PG_Preheating_ms, .group = G::Param, .default_set = D::Factory, .def = 10, .has_limits = true, .min = 3, .max = 32, .letter = 155, .editor = "PG_Preheating", .option_group = 1, .edit_letter = 155, .list = Main(155, K::Word_Scaled, 1000), .lock = Lock(155), .caption = Label_Caption::Plain, .show = Show_Step::Preheating},
    {.name = "GP_TempVap", .field = &C::GP_TempVap, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = 0, .max = 110, .step = 5, .letter = 156, .editor = "GP_TempVap", .option_group = 2, .edit_letter = 156, .list = Main(156, K::Temperature), .lock = Lock(156), .caption = Label_Caption::Below, .hint_key = "GP_TempVap_Hint", .help = Help_Line::Edit_UpDown, .show = Show_Step::Preheating},
    {.name = "Inject_Auto", .field = &C::Inject_Auto, .group = G::Param, .default_set = D::Factory, .def = 1, .letter = '\\', .block = {{{.letter = '\\', .slot = S::P2, .codec = B::Flag, .mask = 0x40, .read_from = -1}}}, .list = P2_Bit('\\', 6), .controls = {"CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto"}, .lock = Lock(92, W::If, "Edit_CFG_Inject_Auto")},
    {.name = "Inject_AutoTempGas", .field = &C::Inject_AutoTempGas, .group = G::Param, .default_set = D::Factory, .def = 30, .has_limits = true, .min = 0, .max = 40, .letter = 158, .editor = "Inject_Auto", .option_group = 7, .edit_letter = 158, .list = Main(158, K::Temperature), .lock = Lock(158), .caption = Label_Caption::Below, .show = Show_Step::Inject_Auto},
    {.name = "Auto_Corr_MAP", .field = &C::Auto_Corr_MAP, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = '\\', .block = {{{.letter = '\\', .slot = S::P2, .codec = B::Flag, .mask = 0x80, .read_from = -1}}}, .list = P2_Bit('\\', 7), .controls = {"CheckBox_CFG_Auto_Corr_Map"}, .lock = Lock(92, W::If_Else_Off, "Label_CFG_Auto_Corr_Map")},
    {.name = "GP_Link", .field = &C::GP_Link, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P1_Bit(159, 0)},
    {.name = "RPM_Virtual", .field = &C::RPM_Virtual, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P1_Bit(159, 1)},
    {.name = "Inject_PMC", .field = &C::Inject_PMC, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P1_Bit(159, 2)},
    {.name = "Inject_SC", .field = &C::Inject_SC, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P1_Bit(159, 3)},
    {.name = "Inject_Corr", .field = &C::Inject_Corr, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P1_Bit(159, 4)},
    {.name = "Inject_Corr_Count", .field = &C::Inject_Corr_Count, .group = G::Param, .default_set = D::Factory, .def = 5, .has_limits = true, .min = 1, .max = 100, .letter = 163, .editor = "Inject_Corr_Count", .option_group = 7, .edit_letter = 163, .list = Main(163, K::Byte_Percent), .caption = Label_Caption::Plain, .hint_key = "Inject_Corr_Count_Hint", .help = Help_Line::Label, .show = Show_Step::Inject_Corr},
    {.name = "Inject_Corr_Factor", .field = &C::Inject_Corr_Factor, .group = G::Param, .default_set = D::Factory, .def = 100, .has_limits = true, .min = 1, .max = 199, .scale = 100, .letter = 163, .editor = "Inject_Corr_Factor", .option_group = 7, .edit_letter = 163, .list = Second(163), .caption = Label_Caption::Plain, .hint_key = "Inject_Corr_Factor_Hint", .help = Help_Line::Label, .show = Show_Step::Inject_Corr},
    {.name = "PG_Petrol_Valve", .field = &C::PG_Petrol_Valve, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P1_Bit(159, 5)},
    {.name = "PG_GAS_Accident", .field = &C::PG_GAS_Accident, .group = G::Param, .default_set = D::Factory, .def = 1, .letter = 159, .list = P1_Bit(159, 6)},
    {.name = "MAZDA_ON_Inject", .field = &C::MAZDA_ON_Inject, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P1_Bit(159, 7)},
    {.name = "MAZDA_Factor_Inject", .field = &C::MAZDA_Factor_Inject, .group = G::Param, .default_set = D::Factory, .def = 100, .has_limits = true, .min = 1, .max = 199, .scale = 100, .letter = 164, .editor = "MAZDA_Factor_Inject", .option_group = 5, .edit_letter = 164, .list = Second(164), .caption = Label_Caption::Plain, .hint_key = "MAZDA_Factor_Injection_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::Petrol_Options},
    {.name = "GAS_Accident_Count", .field = &C::GAS_Accident_Count, .group = G::Param, .default_set = D::Factory, .def = 0, .has_limits = true, .min = 0, .max = 255, .letter = 164, .editor = "GAS_Accident_Count", .option_group = 1, .edit_letter = 164, .list = Main(164, K::Byte_Percent), .caption = Label_Caption::Plain, .hint_key = "PG_GAS_Accident_Count_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::Petrol_Options},
    {.name = "GP_Pressure_High", .field = &C::GP_Pressure_High, .group = G::Param, .default_set = D::Factory, .def = 30, .has_limits = true, .min = 15, .max = 44, .scale = 10, .letter = 165, .editor = "GP_Pressure_High", .option_group = 2, .edit_letter = 165, .list = Main(165, K::Pressure_10), .caption = Label_Caption::Above, .caption_key = "Label_CFG_GP_Pressure", .hint_key = "GP_Pressure_High_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown_Check, .show = Show_Step::Petrol_Options},
    {.name = "GP_RPM_Petrol_Idle_ON", .field = &C::GP_RPM_Petrol_Idle_ON, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P2_Bit(159, 0)},
    {.name = "GP_RPM_Petrol_Idle", .field = &C::GP_RPM_Petrol_Idle, .group = G::Param, .default_set = D::Factory, .def = 1100, .has_limits = true, .min = 500, .max = 1500, .step = 100, .letter = 166, .editor = "GP_RPM_Petrol_Idle", .option_group = 3, .edit_letter = 67, .list = Main(166, K::RPM), .caption = Label_Caption::Below, .caption_key = "Label_CFG_GP_RPM_Petrol", .hint_key = "GP_RPM_Petrol_Idle_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown_Check, .show = Show_Step::Petrol_Idle},
    {.name = "GP_Cut_Off_Mode_Time_ON", .field = &C::GP_Cut_Off_Mode_Time_ON, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P2_Bit(159, 1)},
    {.name = "GP_Cut_Off_Mode_Time", .field = &C::GP_Cut_Off_Mode_Time, .group = G::Param, .default_set = D::Factory, .def = 20, .has_limits = true, .min = 1, .max = 255, .letter = 167, .editor = "GP_Cut_Off_Mode_Time", .option_group = 3, .edit_letter = 167, .list = Main(167, K::Byte_Percent), .caption = Label_Caption::Plain, .hint_key = "GP_Cut_Off_Mode_Time_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown_Check, .show = Show_Step::Cut_Off},
    {.name = "Petrol_Filter_Factor", .field = &C::Petrol_Filter_Factor, .group = G::Param, .default_set = D::Factory, .def = 50, .has_limits = true, .min = 0, .max = 199, .scale = 100, .letter = 167, .editor = "Petrol_Filter_Factor", .option_group = 5, .edit_letter = 167, .list = Second(167), .caption = Label_Caption::Plain, .hint_key = "Petrol_Filter_Factor_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::Cut_Off},
    {.name = "PG_GAS_Hot_Engine", .field = &C::PG_GAS_Hot_Engine, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P2_Bit(159, 2)},
    {.name = "Service_Time", .field = &C::Service_Time, .group = G::Param},
    {.name = "Service_Time_Cnt", .field = &C::Service_Time_Cnt, .group = G::Param},
    {.name = "PG_Yellow_Wire", .field = &C::PG_Yellow_Wire, .group = G::Param, .default_set = D::Factory, .def = 1, .letter = 134, .list = Main(134, K::Yellow_Or_RPM)},
    {.name = "PG_YW_Delay", .field = &C::PG_YW_Delay, .group = G::Param, .default_set = D::Factory, .def = 100, .has_limits = true, .min = 1, .max = 250, .scale = 10, .decimals = 1, .letter = 135, .editor = "PG_YW_Delay", .option_group = 1, .edit_letter = 135, .list = Main(135, K::YW_Or_RPM), .caption = Label_Caption::Plain, .help = Help_Line::Edit_UpDown, .show = Show_Step::Yellow_Wire},
    {.name = "PG_YW_Impulse", .field = &C::PG_YW_Impulse, .group = G::Param, .default_set = D::Factory, .def = 100, .has_limits = true, .min = 1, .max = 250, .scale = 10, .decimals = 1, .letter = 135, .editor = "PG_YW_Impulse", .option_group = 1, .edit_letter = 135, .list = Second(135), .caption = Label_Caption::Plain, .help = Help_Line::Edit_UpDown, .show = Show_Step::Yellow_Wire},
    {.name = "Enrichment_Petrol_ON", .field = &C::Enrichment_Petrol_ON, .group = G::Param, .remark_key = "Enrichment_Petrol_ON", .default_set = D::Factory, .def = 0, .letter = 159, .list = P2_Bit(159, 3)},
    {.name = "Enrichment_Petrol_RPM", .field = &C::Enrichment_Petrol_RPM, .group = G::Param, .remark_key = "Enrichment_Petrol_RPM", .default_set = D::Factory, .def = 3000, .has_limits = true, .min = 2500, .max = 8000, .step = 100, .letter = 168, .editor = "Enrichment_Petrol_RPM", .option_group = 5, .edit_letter = 168, .list = Main(168, K::RPM), .caption = Label_Caption::Above, .hint_key = "Enrichment_Petrol_RPM_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::Enrichment},
    {.name = "Enrichment_Petrol_mls", .field = &C::Enrichment_Petrol_mls, .group = G::Param, .remark_key = "Enrichment_Petrol_mls", .default_set = D::Factory, .def = 150, .has_limits = true, .min = 80, .max = 300, .scale = 10, .letter = 169, .editor = "Enrichment_Petrol_mls", .option_group = 5, .edit_letter = 169, .list = Main(169, K::Word_Scaled, 100), .caption = Label_Caption::Above, .hint_key = "Enrichment_Petrol_mls_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::Enrichment},
    {.name = "Service_Time_Block", .field = &C::Service_Time_Block, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 159, .list = P2_Bit(159, 4)},
    {.name = "Service_Time_Speed", .field = &C::Service_Time_Speed, .group = G::Param, .default_set = D::Factory, .def = 20},
    {.name = "GP_Pressure_High_ON", .field = &C::GP_Pressure_High_ON, .group = G::Param, .remark_key = "", .default_set = D::Factory, .def = 1, .letter = 159, .list = P2_Bit(159, 7)},
    {.name = "Blow_Off_Valve_ON", .field = &C::Blow_Off_Valve_ON, .group = G::Param, .remark_key = "", .default_set = D::Factory, .def = 0, .letter = 170, .list = P1_Bit(170, 5)},
    {.name = "Blow_Off_Mode_ON", .field = &C::Blow_Off_Mode_ON, .group = G::Param, .remark_key = "", .default_set = D::Factory, .def = 0, .letter = 170, .list = P1_Bit(170, 7)},
    {.name = "Blow_Off_Full_Group_ON", .field = &C::Blow_Off_Full_Group_ON, .group = G::Param, .remark_key = "", .default_set = D::Factory, .def = 0, .letter = 170, .list = P1_Bit(170, 6)},
    {.name = "Blow_Off_Press_High", .field = &C::Blow_Off_Press_High, .group = G::Param, .remark_key = "", .default_set = D::Factory, .def = 35, .has_limits = true, .min = 11, .max = 44, .scale = 10, .letter = 170, .editor = "BO_Press_High", .option_group = 3, .edit_letter = 170, .list = Main(170, K::Blow_Off_High), .lock = Lock(170), .hint_key = "CFG_BO_Press_High_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::Blow_Off},
    {.name = "Blow_Off_Press_Low", .field = &C::Blow_Off_Press_Low, .group = G::Param, .remark_key = "", .default_set = D::Factory, .def = 20, .has_limits = true, .min = 10, .max = 43, .scale = 10, .letter = 171, .editor = "BO_Press_Low", .option_group = 3, .edit_letter = 170, .list = Main(171, K::Pressure_10), .lock = Lock(171), .hint_key = "CFG_BO_Press_Low_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::Blow_Off},
    {.name = "Blow_Off_Gas_Pulse", .field = &C::Blow_Off_Gas_Pulse, .group = G::Param, .remark_key = "", .default_set = D::Factory, .def = 100, .has_limits = true, .min = 10, .max = 320, .step = 2, .scale = 10, .letter = 172, .editor = "BO_Gas_Pulse", .option_group = 3, .edit_letter = 170, .list = Main(172, K::Blow_Off_Pulse), .lock = Lock(172), .hint_key = "CFG_BO_Gas_Pulse_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::Blow_Off},
    {.name = "Blow_Off_Gas_Period", .field = &C::Blow_Off_Gas_Period, .group = G::Param, .remark_key = "", .default_set = D::Factory, .def = 120, .has_limits = true, .min = 1, .max = 255, .letter = 172, .editor = "BO_Gas_Period", .option_group = 3, .edit_letter = 170, .list = Second(172), .lock = Lock(172), .hint_key = "CFG_BO_Gas_Period_Hint", .hint_on = Hint_On::Label, .help = Help_Line::Edit_UpDown, .show = Show_Step::Blow_Off_Period},
    {.name = "LANOS_ON_Inject", .field = &C::LANOS_ON_Inject, .group = G::Param, .default_set = D::Factory, .def = 0, .letter = 'T', .block = {{{.letter = 'T', .slot = S::P1, .codec = B::Flag, .mask = 0x08, .read_from = -1}}}, .list = P1_Bit('T', 3)},
    {.name = "PG_Preheating_Temp", .field = &C::PG_Preheating_Temp, .group = G::Param, .default_set = D::Factory, .def = 5, .has_limits = true, .min = 0, .max = 110, .letter = 173, .editor = "PG_Preheating_Temp", .option_group = 1, .edit_letter = 173, .list = Main(173, K::Temperature), .lock = Lock(173), .show = Show_Step::Preheating_Temp},

    // Parameters without a key of this subsystem.
    {.name = "Inject_Start_2", .field = &C::Inject_Start_2, .letter = 157, .list = Main(157, K::Word)},
    {.name = "Lambda_Divisor", .field = &C::Lambda_Divisor},
    // The lambda corrector keeps these under its own keys and defaults.
    {.name = "Lambda_Corr_U", .field = &C::Lambda_Corr_U, .letter = 160, .list = Main(160, K::Lambda_Word)},
    {.name = "Lambda_Corr_H", .field = &C::Lambda_Corr_H, .letter = 161, .list = Main(161, K::Lambda_Word)},
    {.name = "Lambda_Corr_L", .field = &C::Lambda_Corr_L, .letter = 162, .list = Main(162, K::Lambda_Word)},
    {.name = "Level_Etalon", .field = &C::Level_Etalon, .default_set = D::Type_Fields, .def = 1288, .letter = 154, .list = Main(154, K::Word), .controls = {"Button_CFG_LevelSensor_Clr", "Button_CFG_LevelSensor_Set"}, .lock = Lock(154)},
    {.name = "Car_File_Base", .field = &C::Car_File_Base},
};

// The page checks its control names against Param_Editor_Names: the rows name exactly those editors.
constexpr bool Editors_Listed()
{
    size_t n = 0;
    for (const Param_Desc& row : Rows)
        if (row.editor && (n >= std::size(Param_Editor_Names) || Param_Editor_Names[n++] != row.editor))
            return false;
    return n == std::size(Param_Editor_Names);
}
static_assert(Editors_Listed(), "Param_Editor_Names lists the rows' editors in table order");

// The page's texts and show step hang on the editor: a row without one would be left out silently.
constexpr bool Page_Texts_On_Editors()
{
    for (const Param_Desc& row : Rows)
        if (!row.editor && (row.caption != Label_Caption::None || row.caption_key || row.hint_key ||
                            row.help != Help_Line::None || row.show != Show_Step::None))
            return false;
    return true;
}
static_assert(Page_Texts_On_Editors(), "a row with page texts or a show step names its editor");

using WC = Write_Companion;
using I = Companion_If;

const Letter_Write_Group Write_Groups[] = {
    {'A', {WC{156, I::GP_TempVap_Label}}},
    {'B', {WC{'D'}}},
    {'F', {WC{'G'}, WC{'H'}, WC{'I'}, WC{'J'}, WC{157, I::Inject_Auto_Label}, WC{172, I::Has_Blow_Off}}},
    {'K', {WC{'L'}, WC{'M'}, WC{']'}, WC{'^'}}},
    {']', {WC{'^'}}},
    {'O', {WC{'N'}}},
    {'P', {WC{'Q'}}},
    {'S', {WC{'T'}, WC{'U'}, WC{'V'}, WC{'W'}, WC{'X'}, WC{154}}},
    {'\\', {WC{'R'}, WC{'Y'}, WC{138}, WC{139}, WC{140}, WC{141}, WC{142}, WC{143}, WC{144}, WC{145}, WC{150}, WC{151}}},
    {130, {WC{131}}},
    {132, {WC{133}}},
    {134, {WC{135}, WC{136}}},
    {137, {WC{138}, WC{139}, WC{140}, WC{141}, WC{142}, WC{143}, WC{144}, WC{145}}},
    {146, {WC{147}, WC{148}}},
    {149, {WC{150}, WC{151}}},
    {156, {WC{'A'}}},
    {159, {WC{'\\'}, WC{'C', I::GP_RPM_Petrol_Idle_Box}, WC{166, I::GP_RPM_Petrol_Idle_Box}, WC{134, I::Has_Service_Time},
           WC{135, I::Has_Service_Time}}},
    {170, {WC{171}, WC{172}}},
};

} // namespace

int32_t Field_Ref::Get_Int(const Configuration_Class& c) const
{
    switch (kind_) {
    case Kind::Number: return c.*number_;
    case Kind::Flag: return c.*flag_ ? 1 : 0;
    case Kind::Word: return c.*word_;
    default: return 0;
    }
}

void Field_Ref::Set_Int(Configuration_Class& c, int32_t value) const
{
    switch (kind_) {
    case Kind::Number: c.*number_ = value; break;
    case Kind::Flag: c.*flag_ = value != 0 ? 1 : 0; break;
    case Kind::Word: c.*word_ = static_cast<uint16_t>(value & 0xFFFF); break;
    default: break;
    }
}

const std::string& Field_Ref::Get_Text(const Configuration_Class& c) const
{
    return kind_ == Kind::Text ? c.*text_ : Empty_Text;
}

void Field_Ref::Set_Text(Configuration_Class& c, const std::string& value) const
{
    if (kind_ == Kind::Text)
        c.*text_ = value;
}

Table_Hooks& Parameter_Table_Hooks() { return Hooks; }

Controller_Facts Controller() { return Hooks.Controller ? Hooks.Controller() : Controller_Facts{}; }

std::span<const Param_Desc> Parameter_Table() { return Rows; }

namespace {

// The table's look-ups by name, by car file key and by editor, built once: a page shown or a
// car file read asks hundreds of them. The first row of a name counts, as in the table's order.
using Row_Index = shell::Name_Index<const Param_Desc*>;

const Row_Index& Rows_By_Name()
{
    static const Row_Index index = [] {
        Row_Index m;
        for (const Param_Desc& row : Rows)
            m.emplace(row.name, &row);
        return m;
    }();
    return index;
}

const Row_Index& Rows_By_Editor()
{
    static const Row_Index index = [] {
        Row_Index m;
        for (const Param_Desc& row : Rows)
            if (row.editor)
                m.emplace(row.editor, &row);
        return m;
    }();
    return index;
}

// Keys upper-cased, as they compare without regard to case.
const std::unordered_map<std::string, const Param_Desc*>& Rows_By_Key()
{
    static const std::unordered_map<std::string, const Param_Desc*> index = [] {
        std::unordered_map<std::string, const Param_Desc*> m;
        for (const Param_Desc& row : Rows) {
            if (row.group == Key_Group::None)
                continue;
            m.emplace(shell::Upper_Ascii(row.cfg_key ? row.cfg_key : row.name), &row);
            if (row.power_cfg_key)
                m.emplace(shell::Upper_Ascii(row.power_cfg_key), &row);
        }
        return m;
    }();
    return index;
}

const Param_Desc* Look_Up(const Row_Index& index, std::string_view name)
{
    const Param_Desc* const* hit = index.find(name);
    return hit ? *hit : nullptr;
}

} // namespace

const Param_Desc* Find_Param(std::string_view name) { return Look_Up(Rows_By_Name(), name); }

const Param_Desc* Find_Param_By_Key(std::string_view key)
{
    const auto& index = Rows_By_Key();
    const auto it = index.find(shell::Upper_Ascii(std::string(key)));
    return it == index.end() ? nullptr : it->second;
}

bool Is_Temperature_Param(const Param_Desc& row)
{
    for (const Block_Place& b : row.block)
        if (b.letter && b.codec == Block_Codec::Temperature)
            return true;
    return row.list.letter && row.list.codec == List_Codec::Temperature;
}

std::string Param_Cfg_Key(const Param_Desc& row)
{
    if (row.group == Key_Group::None)
        return {};
    if (row.power_cfg_key && Controller().Power_Input)
        return row.power_cfg_key;
    return row.cfg_key ? row.cfg_key : row.name;
}

std::string Param_Remark_Key(const Param_Desc& row)
{
    if (row.remark_key)
        return row.remark_key;
    std::string key = Param_Cfg_Key(row);
    return key.empty() ? key : key + "_Rem";
}

int32_t Param_Min(const Param_Desc& row, const Configuration_Class& c)
{
    return row.min_fn ? row.min_fn(c) : row.min;
}

int32_t Param_Max(const Param_Desc& row, const Configuration_Class& c)
{
    return row.max_fn ? row.max_fn(c) : row.max;
}

namespace {

// Whole degrees of a temperature code: the table holds 16-bit tenths.
constexpr Held_Range Held_Degrees{-3276, 3276};
// Engine speed from a period: 0 (none) up to the 8000 that every shorter period reads as.
constexpr Held_Range Held_RPM{0, 8000};
constexpr Held_Range Held_Byte{0, 255};
constexpr Held_Range Held_Word{0, 0xFFFF};

// Hundredths of a bar the top sensor code reads as at the finest scale a sensor can have (1 mV a
// bar, with the pressure factor of the emergency-start controllers).
int32_t Held_Pressure_Max()
{
    static const int32_t max = comm::Pressure_From_Code(0x03, 0xFF, comm::Pressure_Scale{1, 0.8479});
    return max;
}

// What a field of a List_Protocol letter reads as, by its place in the letter (1 main, 2 second,
// 3 alternative).
std::optional<Held_Range> List_Held(List_Codec codec, int place, int32_t scale)
{
    switch (codec) {
    case K::Word:
    case K::Lambda_Word: return Held_Word;
    case K::Word_Scaled: return Held_Range{0, scale > 0 ? 0xFFFF / scale : 0xFFFF};
    case K::Temperature: return Held_Degrees;
    case K::Pressure_10:
    case K::Blow_Off_High: return Held_Range{0, Held_Pressure_Max() / 10};
    case K::Pressure_1: return Held_Range{0, Held_Pressure_Max()};
    case K::RPM: return Held_RPM;
    case K::Byte_Name:
    case K::Time_Flags: return place == 1 ? std::optional(Held_Byte) : std::nullopt;
    case K::Level_Type_Byte: return place == 2 ? std::optional(Held_Byte) : std::nullopt;
    // A word of percent of the injector period, which may be as short as 1.
    case K::Period_Percent: return Held_Range{0, 0xFFFF * 100};
    case K::Level1_Flags: return Held_Range{0, comm::Sensor_Code_Max};
    case K::Sensitivity: return Held_Range{0, 2500};
    case K::RPM_Filter: return Held_Range{0, 0xFFFF * 4 / 100};
    case K::Yellow_Or_RPM:
    case K::YW_Or_RPM: return place == 3 ? Held_RPM : Held_Byte;
    case K::Influence_Pressure:
    case K::Influence_Temp: return Held_Range{-99, 99};
    case K::Supp_Power_Lambda: return Held_Range{0, comm::Sensor_Code_Max * 2};
    case K::Infl_Power_Lambda: return Held_Range{0, 199};
    case K::Byte_Percent: return place == 1 ? Held_Byte : Held_Range{0, 255 * 100 / 128};
    // The pulse in halves; the period per injector, of up to a byte's count of injectors.
    case K::Blow_Off_Pulse: return place == 1 ? Held_Range{0, 255 * 2} : Held_Range{0, 255 * 255};
    default: return std::nullopt;
    }
}

std::optional<Held_Range> Block_Held(Block_Codec codec)
{
    switch (codec) {
    case B::Byte:
    case B::Time_128: return Held_Byte;
    case B::Word: return Held_Word;
    case B::Word_Milli: return Held_Range{0, 0xFFFF / 1000};
    case B::Level_Word: return Held_Range{0, comm::Sensor_Code_Max};
    case B::Temperature: return Held_Degrees;
    case B::Pressure: return Held_Range{0, Held_Pressure_Max() / 10};
    case B::RPM_Period: return Held_RPM;
    case B::Half: return Held_Range{0, 255 * 2};
    case B::Influence_Press:
    case B::Influence_Temp:
    case B::Lambda_Influence: return Held_Range{0, 199};
    case B::Influence_Press_Signed: return Held_Range{-99, 99};
    default: return std::nullopt;
    }
}

std::optional<Held_Range> Joined(std::optional<Held_Range> a, std::optional<Held_Range> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return Held_Range{std::min(a->Min, b->Min), std::max(a->Max, b->Max)};
}

} // namespace

std::optional<Held_Range> Param_Held_Range(const Param_Desc& row)
{
    if (!row.field.is_number())
        return std::nullopt;
    std::optional<Held_Range> held;
    for (const Block_Place& p : row.block)
        if (p.letter != 0 && p.read_from >= 0)
            held = Joined(held, Block_Held(p.codec));
    const List_Place& l = row.list;
    if (l.letter != 0 && l.role == List_Role::Main) {
        held = Joined(held, List_Held(l.codec, 1, l.scale));
    } else if (l.letter != 0 && (l.role == List_Role::Second || l.role == List_Role::Alternative)) {
        // The letter's codec sits on the row of its main field.
        for (const Param_Desc& main : Rows)
            if (main.list.letter == l.letter && main.list.role == List_Role::Main) {
                held = Joined(held, List_Held(main.list.codec, l.role == List_Role::Second ? 2 : 3, main.list.scale));
                break;
            }
    }
    return held;
}

int32_t Param_Mark_Reference(const Param_Desc& row, const Configuration_Class& c)
{
    return row.mark_fn ? row.mark_fn(c) : row.def;
}

const Param_Desc* Find_Param_By_Editor(std::string_view editor) { return Look_Up(Rows_By_Editor(), editor); }

void Apply_Defaults(Configuration_Class& c, Default_Set which)
{
    for (const Param_Desc& row : Rows) {
        if (row.default_set != which)
            continue;
        if (row.field.is_text())
            row.field.Set_Text(c, row.def_text ? row.def_text : "");
        else
            row.field.Set_Int(c, row.def_fn ? row.def_fn(c) : row.def);
    }
}

std::span<const Letter_Write_Group> Letter_Write_Groups() { return Write_Groups; }

const Letter_Write_Group* Find_Write_Group(uint8_t letter)
{
    for (const Letter_Write_Group& g : Write_Groups)
        if (g.letter == letter)
            return &g;
    return nullptr;
}

} // namespace configuration
