/*
 * Holds the tables that give the main window's controls their fonts, and the few rules that turn a
 * row and a setting into a size in points. The tables are constant arrays handed out as spans that
 * stay valid for the whole run, so nothing here changes and the calls may come in any order. A
 * control is known by its name alone: one name may stand in several tables, and
 * Value_Display_Points joins the base size from one with the membership of another. The only
 * outside value read is the configuration's cylinder count, in Cylinder_Font_Size.
 */
#include "tools/shell/Font_Tables.h"
#include "platform/Win_Color.h"

#include "model/Configuration_State.h"

#include <algorithm>
#include <string_view>

namespace shell {

namespace {

using W = Tools_Bar_When;
// For controls that take the typeface and character set alone. The GEN labels that carry it also
// have a row in Graph_Font_Rows, which gives their size and colour.
constexpr uint8_t Name_Set = Part_Name_Set;
// 1 | 2 | 4 = 7: everything but the colour, which the control keeps.
constexpr uint8_t Name_Set_Size_Style = Part_Name_Set | Part_Size | Part_Style;

// One row per control, except Button_WorkMode, whose two rows never apply together: with the tools
// bar off it takes name, set and style, with it on all four parts. The row with the null name
// stands for a group of buttons, so a walker must test Name before using it as text. Its mask is 1
// | 4 | 8 = 13, which leaves out the size.
constexpr User_Font_Row User_Font_Rows[] = {
    {"Panel_OstrelGAS", Part_All},
    {"PageControl_OstrelGAS", Part_All},
    {"Panel_New_Car", Part_All},
    {"Button_IN_New", Part_All},
    {"Button_IN_No_New", Part_All},
    {"Label_IN_Panel", Part_All},
    // The status bar and the buttons beside it keep their sizes while the tools bar is off.
    {"Panel_PortStatus", Part_Name_Set | Part_Style, W::Off},
    {"Panel_ConnectStatus", Part_Name_Set | Part_Style, W::Off},
    {"Panel_ConnectStatus_PerCent", Part_Name_Set | Part_Style, W::Off},
    {"Panel_ErrorStatus", Part_Name_Set | Part_Style, W::Off},
    {"Panel_WorkMode", Part_Name_Set | Part_Style, W::Off},
    {"Button_Gas_Fors1", Part_Name_Set | Part_Style, W::Off},
    {"Button_Gas_Fors2", Part_Name_Set | Part_Style, W::Off},
    {"Button_Gas_Fors3", Part_Name_Set | Part_Style, W::Off},
    {"Button_Gas_Fors4", Part_Name_Set | Part_Style, W::Off},
    {"Button_Gas_Fors5", Part_Name_Set | Part_Style, W::Off},
    {"Button_Gas_Fors6", Part_Name_Set | Part_Style, W::Off},
    {"Button_Gas_Fors7", Part_Name_Set | Part_Style, W::Off},
    {"Button_Gas_Fors8", Part_Name_Set | Part_Style, W::Off},
    {"Button_Gas_Fors_All", Part_Name_Set | Part_Style, W::Off},
    {"Button_WorkMode", Part_Name_Set | Part_Style, W::Off},
    {"Button_Input", Part_Name_Set | Part_Style, W::Off},
    {"Button_WorkMode", Part_All, W::On},
    {"Label_GEN_RPM", Name_Set},
    {"Label_GEN_GAS", Name_Set},
    {"Label_GEN_PETROL", Name_Set},
    {"Label_GEN_Voltage", Name_Set},
    {"Label_GEN_Power", Name_Set},
    {"Label_GEN_Lambda", Name_Set},
    {"Label_GEN_Pressure", Name_Set},
    {"Label_GEN_PressVap", Name_Set},
    {"Label_GEN_PressColl", Name_Set},
    {"Label_GEN_PressDiff", Name_Set},
    {"Label_GEN_Temp", Name_Set},
    {"Label_GEN_TempVap", Name_Set},
    {"Label_GEN_TempGas", Name_Set},
    {"Label_GEN_TempInside", Name_Set},
    {"Edit_CFG_Pressure_1_Bar", Name_Set_Size_Style},
    {"GroupBox_IN_Car", Name_Set},
    {"Label_Car_Model", Name_Set},
    {"Label_Car_Engine", Name_Set},
    {"Label_Car_Jet", Name_Set},
    {"Label_Date_Mounting", Name_Set},
    {"GroupBox_IN_User", Name_Set},
    {"Label_User_Name", Name_Set},
    {"Label_User_Phone", Name_Set},
    {"Label_User_Address", Name_Set},
    {"Label_User_eMail", Name_Set},
    {"GroupBox_IN_Comments", Name_Set},
    {"Label_Car_File", Name_Set_Size_Style},
    {"Label_Car_Num", Name_Set_Size_Style},
    {"Panel_Map", Name_Set},
    {"Label_CLB_Lambda", Name_Set},
    {"Label_CLB_Pressure", Name_Set},
    {"Label_CLB_PressDiff", Name_Set},
    {"Label_CLB_PressColl", Name_Set},
    {"Label_CLB_TempGas", Name_Set},
    {"Label_CLB_Petrol", Name_Set},
    {"Label_CLB_Gas", Name_Set},
    {"Label_CLB_RPM", Name_Set},
    {"Label_CLB_Point_Num", Name_Set},
    {"Label_OSC_Scale_mls", Name_Set_Size_Style},
    {"Label_OSC_Scale_RPM", Name_Set_Size_Style},
    {"Label_OSC_Scale_Bar", Name_Set_Size_Style},
    {"Label_OSC_Scale_Degree", Name_Set_Size_Style},
    {"Edit_OSC_Scale_mls", Name_Set_Size_Style},
    {"Edit_OSC_Scale_RPM", Name_Set_Size_Style},
    {"Edit_OSC_Scale_Bar", Name_Set_Size_Style},
    {"Edit_OSC_Scale_Degree", Name_Set_Size_Style},
    {"GroupBox_OSC_Pressure", Name_Set_Size_Style},
    {"GroupBox_OSC_Voltage", Name_Set_Size_Style},
    {"GroupBox_OSC_Injection", Name_Set_Size_Style},
    {"GroupBox_OSC_Temperature", Name_Set_Size_Style},
    {"GroupBox_OSC_RPM", Name_Set_Size_Style},
    // The eight channels' labels, each followed by its edit.
    {"Label_OSC_Differential", Name_Set_Size_Style},
    {"Edit_OSC_Differential", Name_Set_Size_Style},
    {"Label_OSC_Collector", Name_Set_Size_Style},
    {"Edit_OSC_Collector", Name_Set_Size_Style},
    {"Label_OSC_Liambda", Name_Set_Size_Style},
    {"Edit_OSC_Liambda", Name_Set_Size_Style},
    {"Label_OSC_Gas", Name_Set_Size_Style},
    {"Edit_OSC_Gas", Name_Set_Size_Style},
    {"Label_OSC_Petrol", Name_Set_Size_Style},
    {"Edit_OSC_Petrol", Name_Set_Size_Style},
    {"Label_OSC_TempGas", Name_Set_Size_Style},
    {"Edit_OSC_TempGas", Name_Set_Size_Style},
    {"Label_OSC_TempVap", Name_Set_Size_Style},
    {"Edit_OSC_TempVap", Name_Set_Size_Style},
    {"Label_OSC_RPM", Name_Set_Size_Style},
    {"Edit_OSC_RPM", Name_Set_Size_Style},
    {"Panel_ACB", Name_Set},
    {"Label_ACB_Gas", Name_Set},
    {"Label_ACB_SCR", Name_Set},
    {"Label_ACB_RPM", Name_Set_Size_Style},
    {"Label_ACB_Lambda", Name_Set_Size_Style},
    {"Label_ACB_SCR_Step1", Name_Set_Size_Style},
    {"Label_ACB_SCR_Step2", Name_Set_Size_Style},
    {"Label_ACB_SCR_Step3", Name_Set_Size_Style},
    {"Label_ACB_SCR_Step4", Name_Set_Size_Style},
    {"Label_ACB_SCR_Step5", Name_Set_Size_Style},
    {"Label_ACB_SCR_Step6", Name_Set_Size_Style},
    {"Button_ACB_SCR_Step1", Name_Set_Size_Style},
    {"Button_ACB_SCR_Step2", Name_Set_Size_Style},
    {"Button_ACB_SCR_Step3", Name_Set_Size_Style},
    {"Button_ACB_SCR_Step4", Name_Set_Size_Style},
    {"Button_ACB_SCR_Step5", Name_Set_Size_Style},
    {"Button_ACB_SCR_Step6", Name_Set_Size_Style},
    {"Label_ACB_Pet_Pet", Name_Set},
    {"Label_ACB_Pet_Gas", Name_Set},
    {"Label_ACB_Prompt", Name_Set},
    {"Label_ACB_Process", Name_Set},
    {"Label_ACB_Test_Petrol", Name_Set},
    {"Label_ACB_Test_Gas", Name_Set},
    {"Label_ACB_Test_Inject_Factor", Name_Set},
    {"Label_ACB_SCR_Type_Name", Name_Set},
    {"Label_ACB_SCR_Type", Name_Set},
    {"Label_ACB_SCR_Order_Name", Name_Set},
    {"Label_ACB_SCR_Order", Name_Set},
    // No name: the adjustment rows' reset buttons, rows 1 to the General page's row count.
    {nullptr, Part_Name_Set | Part_Style | Part_Color},
    {"Label_ERR_Quartz_Freq_Err", Name_Set},
};

// These colours put blue in the high byte and red in the low one, the reverse of the usual RRGGBB:
// 0xFF0000 is pure blue, not red.
constexpr uint32_t RPM_Color = 0xFF0000;
// Dark blue, shared by the voltage and the power displays.
constexpr uint32_t Voltage_Color = 0x800000;
constexpr uint32_t Lambda_Color = 0x800080;
// Blue and green at 0x80 give teal. Read as RRGGBB it would be olive.
constexpr uint32_t Pressure_Color = 0x808000;
// Only the low byte is set, and that byte is red: a dark red.
constexpr uint32_t Temp_Color = 0x000080;
// Green and red at 0x80 give olive. With its bytes reversed it would become Pressure_Color, so the
// two are easily confused.
constexpr uint32_t Petrol_Color = 0x008080;
constexpr uint32_t Gas_Color = 0x008000;

// Each name stands here once, and Value_Display_Points takes the first match, so a second row for
// a name would never be found by it. A row here gives a base size only; whether the graphic text
// size is added depends on the name also being in Tools_Bar_Names or Graph_Label_Names. The large
// value panels are in neither, so Panel_GEN_RPM stays at 70 whatever the offset, and so do a few
// labels, such as Label_GEN_Temp_SL at 10.
constexpr Graph_Font_Row Graph_Font_Rows[] = {
    {"Panel_PortStatus", 8, Keep_Color, false},
    {"Panel_ConnectStatus", 8, Keep_Color, false},
    {"Panel_ConnectStatus_PerCent", 8, Keep_Color, false},
    {"Panel_ErrorStatus", 8, Keep_Color, false},
    {"Panel_WorkMode", 8, Keep_Color, false},
    {"Button_Gas_Fors1", 14, Keep_Color, false},
    {"Button_Gas_Fors2", 14, Keep_Color, false},
    {"Button_Gas_Fors3", 14, Keep_Color, false},
    {"Button_Gas_Fors4", 14, Keep_Color, false},
    {"Button_Gas_Fors5", 14, Keep_Color, false},
    {"Button_Gas_Fors6", 14, Keep_Color, false},
    {"Button_Gas_Fors7", 14, Keep_Color, false},
    {"Button_Gas_Fors8", 14, Keep_Color, false},
    {"Button_Gas_Fors_All", 14, Keep_Color, false},
    {"Button_Input", 10, Keep_Color, false},
    {"Label_GEN_RPM", 14, RPM_Color, true},
    {"Panel_GEN_RPM", 70, RPM_Color, false},
    {"Label_GEN_Voltage", 10, Voltage_Color, true},
    {"Label_GEN_Power", 10, Voltage_Color, true},
    {"Panel_GEN_Power", 30, Voltage_Color, false},
    {"Label_GEN_Lambda", 10, Lambda_Color, true},
    {"Panel_GEN_Lambda", 30, Lambda_Color, false},
    {"Label_GEN_Pressure", 10, Pressure_Color, true},
    {"Label_GEN_PressVap", 10, Pressure_Color, true},
    {"Label_GEN_PressColl", 10, Pressure_Color, true},
    {"Label_GEN_PressDiff", 10, Pressure_Color, true},
    {"Panel_GEN_PressVap", 30, Pressure_Color, false},
    {"Panel_GEN_PressColl", 30, Pressure_Color, false},
    {"Panel_GEN_PressDiff", 30, Pressure_Color, false},
    {"Label_GEN_Temp", 10, Temp_Color, true},
    {"Label_GEN_TempVap", 10, Temp_Color, true},
    {"Label_GEN_TempGas", 10, Temp_Color, true},
    {"Label_GEN_TempInside", 10, Temp_Color, true},
    {"Label_GEN_Temp_SL", 10, Temp_Color, true},
    {"Label_GEN_TempVap_SL", 10, Temp_Color, true},
    {"Panel_GEN_TempVap", 30, Temp_Color, false},
    {"Panel_GEN_TempGas", 30, Temp_Color, false},
    {"Panel_GEN_TempInside", 30, Temp_Color, false},
    {"Panel_GEN_TempVap_SL", 70, Temp_Color, false},
    {"Label_GEN_PETROL", 10, Petrol_Color, true},
    {"Label_GEN_GAS", 10, Gas_Color, true},
    {"Label_CLB_RPM", 10, RPM_Color, true},
    {"Panel_CLB_RPM", 40, RPM_Color, false},
    {"Label_CLB_Gas", 10, Gas_Color, true},
    {"Panel_CLB_Gas", 35, Gas_Color, false},
    {"Label_CLB_Petrol", 10, Petrol_Color, true},
    {"Panel_CLB_Petrol", 35, Petrol_Color, false},
    {"Label_CLB_Lambda", 10, Lambda_Color, true},
    {"Panel_CLB_Lambda", 30, Lambda_Color, false},
    {"Label_CLB_Pressure", 10, Pressure_Color, true},
    {"Label_CLB_PressDiff", 10, Pressure_Color, true},
    {"Label_CLB_PressColl", 10, Pressure_Color, true},
    {"Panel_CLB_PressDiff", 30, Pressure_Color, false},
    {"Panel_CLB_PressColl", 30, Pressure_Color, false},
    {"Label_CLB_Temp", 10, Temp_Color, true},
    {"Label_CLB_TempVap", 10, Temp_Color, true},
    {"Label_CLB_TempGas", 10, Temp_Color, true},
    {"Panel_CLB_TempVap", 30, Temp_Color, false},
    {"Panel_CLB_TempGas", 30, Temp_Color, false},
    {"Label_ACB_Pet_Pet", 20, Petrol_Color, true},
    {"Panel_ACB_Pet_Pet", 55, Petrol_Color, false},
    {"Label_ACB_Pet_Gas", 20, 0x016789, true},
    {"Panel_ACB_Pet_Gas", 55, 0x016789, false},
    {"Label_ACB_Gas", 20, Gas_Color, true},
    {"Panel_ACB_Gas", 55, Gas_Color, false},
    {"Label_ACB_Lambda", 10, Lambda_Color, true},
    {"Panel_ACB_Lambda", 30, Lambda_Color, false},
    {"Label_ACB_RPM", 10, RPM_Color, true},
    {"Panel_ACB_RPM", 40, RPM_Color, false},
    {"Label_ACB_SCR_Type_Name", 14, Keep_Color, true},
    {"Label_ACB_SCR_Type", 14, Keep_Color, true},
    {"Label_ACB_SCR_Order_Name", 14, Keep_Color, true},
    {"Label_ACB_SCR_Order", 14, Keep_Color, true},
    {"Label_ACB_Process", 16, Keep_Color, true},
    {"Label_ACB_Prompt", 13, Keep_Color, true},
    {"Label_ACB_SCR", 16, Keep_Color, true},
    {"Label_ACB_Test_Petrol", 10, Petrol_Color, true},
    {"Label_ACB_Test_Gas", 10, Gas_Color, true},
    {"Label_ACB_Test_Inject_Factor", 10, 0xBF1DE2, true},
};

// None of these frames has a row in Graph_Font_Rows, so Value_Display_Points gives no size for
// them.
constexpr const char* Frame_Names[] = {
    "Panel_GEN_RPM_Panel",     "Panel_GEN_Voltage_Panel",    "Panel_GEN_Lambda_Panel", "Panel_GEN_Lambda_OSC",
    "Panel_GEN_Jets",          "Panel_GEN_Pressure_Panel",   "Panel_GEN_Temp_Panel",   "Panel_GEN_Temp_SL_Panel",
    "Panel_GEN_Gas_Injectors", "Panel_GEN_Petrol_Injectors", "Panel_CLB_RPM_Panel",    "Panel_CLB_Gas_Panel",
    "Panel_CLB_Petrol_Panel",  "Panel_CLB_Lambda_Panel",     "Panel_CLB_Pressure_Panel", "Panel_CLB_TempVap_Panel",
    "Panel_CLB_TempGas_Panel", "Panel_Map",                  "Panel_Trace",            "Panel_ACB_Pet_Pet_Panel",
    "Panel_ACB_Pet_Gas_Panel", "Panel_ACB_Gas_Panel",        "Panel_ACB_Lambda_Panel", "Panel_ACB_RPM_Panel",
};

// The same 15 controls, in the same order, as Fixed_Font_Rows, and each has a base size in
// Graph_Font_Rows. A control added here needs a row there too, or its size is never found.
// Button_WorkMode is left out: its size comes from the user font.
constexpr const char* Tools_Bar_Names[] = {
    "Panel_PortStatus", "Panel_ConnectStatus", "Panel_ConnectStatus_PerCent", "Panel_ErrorStatus", "Panel_WorkMode",
    "Button_Gas_Fors1", "Button_Gas_Fors2",    "Button_Gas_Fors3",            "Button_Gas_Fors4",  "Button_Gas_Fors5",
    "Button_Gas_Fors6", "Button_Gas_Fors7",    "Button_Gas_Fors8",            "Button_Gas_Fors_All", "Button_Input",
};

// Each name must match its row in Graph_Font_Rows to the letter. A misspelt one breaks no build:
// the label would just keep its base size and ignore the offset.
constexpr const char* Graph_Label_Names[] = {
    "Label_GEN_RPM",           "Label_GEN_Voltage",    "Label_GEN_Power",       "Label_GEN_Lambda",
    "Label_GEN_Pressure",      "Label_GEN_PressVap",   "Label_GEN_PressColl",   "Label_GEN_PressDiff",
    "Label_GEN_Temp",          "Label_GEN_TempVap",    "Label_GEN_TempGas",     "Label_GEN_TempInside",
    "Label_GEN_GAS",           "Label_GEN_PETROL",     "Label_CLB_Lambda",      "Label_CLB_Pressure",
    "Label_CLB_PressDiff",     "Label_CLB_PressColl",  "Label_CLB_Temp",        "Label_CLB_TempVap",
    "Label_CLB_TempGas",       "Label_CLB_RPM",        "Label_CLB_Gas",         "Label_CLB_Petrol",
    "Label_ACB_Pet_Pet",       "Label_ACB_Pet_Gas",    "Label_ACB_Gas",         "Label_ACB_SCR_Type_Name",
    "Label_ACB_SCR_Type",      "Label_ACB_SCR_Order_Name", "Label_ACB_SCR_Order", "Label_ACB_Process",
    "Label_ACB_Prompt",        "Label_ACB_SCR",        "Label_ACB_Test_Petrol", "Label_ACB_Test_Gas",
    "Label_ACB_Test_Inject_Factor",
};

using platform::cl::Black;

// The sizes equal the base sizes in Graph_Font_Rows except for Button_Input, which is 8 here and
// 10 there. The colours differ as well: the gas buttons are green here, while there they keep the
// colour they have.
constexpr Fixed_Font_Row Fixed_Font_Rows[] = {
    {"Panel_PortStatus", 8, Keep_Color},
    {"Panel_ConnectStatus", 8, Keep_Color},
    {"Panel_ConnectStatus_PerCent", 8, Keep_Color},
    {"Panel_ErrorStatus", 8, Keep_Color},
    {"Panel_WorkMode", 8, Black},
    {"Button_Gas_Fors1", 14, Gas_Color},
    {"Button_Gas_Fors2", 14, Gas_Color},
    {"Button_Gas_Fors3", 14, Gas_Color},
    {"Button_Gas_Fors4", 14, Gas_Color},
    {"Button_Gas_Fors5", 14, Gas_Color},
    {"Button_Gas_Fors6", 14, Gas_Color},
    {"Button_Gas_Fors7", 14, Gas_Color},
    {"Button_Gas_Fors8", 14, Gas_Color},
    {"Button_Gas_Fors_All", 14, Gas_Color},
    {"Button_Input", 8, 0x800000},
};

} // namespace

// The arrays have static storage and their names are string literals, so a caller may keep the
// span or a row's Name without copying it.
std::span<const User_Font_Row> User_Font_Table() { return User_Font_Rows; }
std::span<const Graph_Font_Row> Graph_Font_Table() { return Graph_Font_Rows; }
std::span<const char* const> Graph_Frame_Names() { return Frame_Names; }
std::span<const Fixed_Font_Row> Tools_Bar_Off_Table() { return Fixed_Font_Rows; }

// Returns 52 names with the tools bar and 37 without. The vector is the caller's own, but its
// pointers lead to the literals in the tables and outlive it.
std::vector<const char*> Graph_Size_List(bool tools_bar)
{
    std::vector<const char*> list;
    if (tools_bar)
        list.assign(std::begin(Tools_Bar_Names), std::end(Tools_Bar_Names));
    // Added at the end, so that the status bar and gas buttons stay in front when they are
    // present.
    list.insert(list.end(), std::begin(Graph_Label_Names), std::end(Graph_Label_Names));
    return list;
}

// Has a lower limit only: -6 and 0 become 1, while 20 stays 20.
int Shown_Points(int points) { return std::max(points, 1); }

// Label_GEN_RPM has base 14: an offset of 6 gives 20, and one of -20 gives -6, shown as 1.
// Panel_PortStatus has base 8: an offset of 4 gives 12 with tools_bar set and 8 without. The sizes
// in Fixed_Font_Rows play no part here.
std::optional<int> Value_Display_Points(std::string_view name, int graph_text_size, bool tools_bar)
{
    // A string_view against a char pointer compares the text, not the address, so a name built at
    // run time is found too. It needs a non-null Name in every row, which this table has.
    const auto row = std::find_if(std::begin(Graph_Font_Rows), std::end(Graph_Font_Rows),
                                  [&](const Graph_Font_Row& r) { return name == r.Name; });
    // Must come before row is read: the end iterator points past the table.
    if (row == std::end(Graph_Font_Rows))
        return std::nullopt;
    // Builds a new list on each call, which is a cost to bear in mind if this is called in a loop.
    const std::vector<const char*> list = Graph_Size_List(tools_bar);
    // Decides whether the offset counts. A name that has a base size but is not in the list keeps
    // that size.
    const bool follows = std::any_of(list.begin(), list.end(), [&](const char* n) { return name == n; });
    // The offset is unbounded; the sum is kept in 64 bits so that no stored offset wraps it.
    const int64_t points = int64_t{row->Points} + (follows ? graph_text_size : 0);
    // The clamp has to precede the cast, or a sum too large for int would change its value in the
    // narrowing: 14 + 2147483647 is 2147483661 and becomes 2147483647. The minimum of 1 is applied
    // last, on the int.
    return Shown_Points(static_cast<int>(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX)));
}

// More cylinders share the same space, so the text shrinks as the count grows.
int Cylinder_Font_Size(int cylinders)
{
    switch (cylinders) {
    case 5: return 22;
    case 6: return 20;
    case 8: return 18;
    // Four cylinders end here, and so do 0, 7 or a negative count, so a caller gets a usable size
    // even for a count that has no case.
    default: return 24;
    }
}

// Reads the count at each call and keeps nothing, so after Inject_Num changes the caller must ask
// again and set the fonts anew.
int Cylinder_Font_Size() { return Cylinder_Font_Size(configuration::state().Configuration.Inject_Num); }

// Unlike Cylinder_Font_Size there is no fallback size, so the caller has to test the result before
// using it.
std::optional<int> GEN_Row_Label_Points(int rows)
{
    switch (rows) {
    case 4: return 18;
    case 5: return 16;
    case 6: return 14;
    case 8: return 10;
    // Seven rows end here as well as counts below 4 or above 8; the labels then keep the size they
    // have.
    default: return std::nullopt;
    }
}

} // namespace shell
