/*
 * Builds the table that links the Configuration page's controls to their help-line hints: for a
 * control and an event it tells the handler name, the control whose hint is shown and the labels
 * to highlight. The data sits in constant tables, from rows where control names follow from the
 * label's name to rows that spell out everything. Build_Bindings expands the parameter table and
 * these rows into one flat vector, which CFG_Help_Bindings builds once and keeps.
 * Find_Help_Binding searches an index of pointers into that vector, so the vector must stay
 * unchanged once built. Where two bindings claim the same control and event, the one built earlier
 * answers.
 */
#include "tools/configuration/CFG_Help_Line.h"

#include "model/Parameter_Table.h"

#include <map>
#include <utility>

namespace configuration {

namespace {

// A label handler: the label and the controls of its item, named as the label with their kind in
// place of "Label" (E edit, U up-down, C check box, R radio button). Handler names that differ from
// "<label>MouseMove" are given.
struct Label_Row {
    const char* Label;
    // One letter for each further control of the item, in binding order; an empty string binds the
    // label alone. It must not be null, since Label_Binding walks it up to the terminating zero.
    // "CEU" for Label_CFG_Inject_Auto adds CheckBox_CFG_Inject_Auto, Edit_CFG_Inject_Auto and
    // UpDown_CFG_Inject_Auto.
    const char* Kinds;
    // Null means the name is derived from the label. A given name goes into the binding letter for
    // letter, so its spelling is part of the data.
    const char* Handler = nullptr;
};

// A row fits here when the item's controls share the label's name after the first underscore, and
// the label gives the hint and is itself the one thing highlighted. An item that breaks either
// rule belongs in Special_Rows.
const Label_Row Label_Rows[] = {
    // Petrol to gas
    {"Label_CFG_GAS_Accident_Current", "E"},
    // Gas to petrol
    {"Label_CFG_GP_Buzzer", "C"}, {"Label_CFG_GP_Link", "C"},
    // Blow-off
    {"Label_CFG_BO_On", "C"}, {"Label_CFG_BO_Full_Group", "C"},
    // Engine speed source
    {"Label_CFG_RPM_AutoFilter", "C"}, {"Label_CFG_RPM_Prescaler", ""}, {"Label_CFG_RPM_Virtual", "C"},
    // Petrol injection
    {"Label_CFG_SequentInjection", "R"}, {"Label_CFG_NoSequentInjection", "R"}, {"Label_CFG_MonoInjection", "R"},
    {"Label_CFG_Petrol_Pass_ON", "C"}, {"Label_CFG_MAZDA_ON_Inject", "C"}, {"Label_CFG_Enrichment_Petrol", "C"},
    {"Label_CFG_LANOS_ON_Inject", "C"},
    // Gas injection
    {"Label_CFG_Inject_Type", ""}, {"Label_CFG_Inject_PWM", ""}, {"Label_CFG_Inject_PMC", "C"},
    {"Label_CFG_Inject_Auto", "CEU", "Label_CFG_Inject_AutoMouseMve"}, {"Label_CFG_Inject_SC", "C"},
    {"Label_CFG_Inject_Corr", ""},
    // Map saving
    {"Label_CFG_Save_Map", "C"}, {"Label_CFG_Auto_Corr_Map", "C"}, {"Label_CFG_SaveMap_RPM", ""},
    // Gas level
    {"Label_CFG_Level_Low", "C"}, {"Label_CFG_Level_Invert", "C"}, {"Label_CFG_Level_Mode", ""},
    {"Label_CFG_Level_Current", "E"}, {"Label_CFG_Level_Etalon", "EU"},
    // Pressure sensor
    {"Label_CFG_Map_Type", ""}, {"Label_CFG_PressureVap", "E"}, {"Label_CFG_PressureCol", "E"},
    // Lambda sensor
    {"Label_CFG_Liambda_Sensor", "C"}, {"Label_CFG_Liambda_Type", ""},
    // Gas type
    {"Label_CFG_LPG", "R"}, {"Label_CFG_CNG", "R"}, {"Label_CFG_CNG_Variator", "C"},
    // Collector pressure and the influences
    {"Label_CFG_Influence", ""}, {"Label_CFG_Infl_Smaller", ""}, {"Label_CFG_Infl_Bigger", ""},
    {"Label_CFG_Infl_Smaller2", ""}, {"Label_CFG_Infl_Bigger2", ""}, {"Label_CFG_Support2", ""},
    {"Label_CFG_Infl_Support", ""},
    // Outside the option groups; the sensor checks' radio groups stand for their labels
    {"RadioGroup_CFG_Check_Sensors1", "R"}, {"RadioGroup_CFG_Check_Sensors2", "R"}, {"Label_CFG_Sensor_OFF", "C"},
    // Car and client
    {"Label_Car_Num", "E"}, {"Label_Car_Model", "E"}, {"Label_Car_Engine", "E"}, {"Label_Car_Jet", "E"},
    {"Label_User_Name", "E"}, {"Label_User_Phone", "E"}, {"Label_User_Address", "E"}, {"Label_User_eMail", "E"},
    // Service time
    {"Label_CFG_ST_Set", "EU", "Label_CFG_ST_SetMoueMove"}, {"Label_CFG_ST_Remains", ""},
    {"Label_CFG_ST_Block_Gas", "C"},
};

// Buttons and the search edit: each shows its own hint.
const char* const Text_Rows[] = {
    "Button_CFG_GAS_Accident_Current", "Button_CFG_RPM_set", "Button_CFG_RPM_Scaler", "Button_Inject_Detect",
    "Button_CFG_LevelSensor_Clr", "Button_CFG_LevelSensor_Set", "Button_CFG_Lambda", "Button_CFG_Infl_Clear",
    "Button_CFG_Infl_Default", "Button_CFG_User_View", "Button_CFG_User_New", "Button_CFG_User_Find_Again",
    "Button_CFG_User_Find", "Edit_CFG_User_Find", "Button_CFG_Transmitt", "Button_CFG_Receiv", "Button_CFG_Save",
    "Button_CFG_Load", "Button_CFG_Default", "Button_CFG_User_Password", "Button_CFG_ST_Clr", "Button_CFG_ST_Set",
    "Button_CFG_ST_Refresh", "Button_CFG_Clear_Comments",
    // The main buttons below the pages
    "Button_Input", "Button_Gas_Fors1", "Button_Gas_Fors2", "Button_Gas_Fors3", "Button_Gas_Fors4",
    "Button_Gas_Fors5", "Button_Gas_Fors6", "Button_Gas_Fors_All", "Button_WorkMode",
};

// The car and client fields: entering one, or typing into it, shows its label's hint.
const char* const Field_Rows[] = {
    "Edit_Car_Num", "Edit_Car_Model", "Edit_Car_Engine", "Edit_Car_Jet",
    "Edit_User_Name", "Edit_User_Phone", "Edit_User_Address", "Edit_User_eMail",
};

using Names = std::vector<std::string>;

// A binding written out in full, for items whose control names can't be derived from the label,
// whose hint comes from another control, or which highlight something other than their own label.
// The field order differs from Help_Binding's: event and kind come last here so that their
// defaults can be left out of most rows.
struct Special_Row {
    const char* Handler;
    // The controls that lead to this binding. A highlighted label need not be among them:
    // Label_CFG_Level_Sensor_Current_Fon is highlighted with its item but is not bound in that
    // row.
    Names Bound;
    // The control whose hint is shown; it may be missing from Bound, as when
    // Edit_CFG_Inject_Corr_Count takes the hint of Label_CFG_Inject_Corr_Count.
    const char* Text_From;
    // May be empty: the hint then shows with no label highlighted, as for UpDown_CFG_Infl_Lambda.
    Names Highlighted;
    // Part of the lookup key, so one control can stand in several rows with different events:
    // Edit_Date_Mounting_set has a row each for mouse move, enter and key press.
    Help_Event Event = Help_Event::Mouse_Move;
    Help_Kind Kind = Help_Kind::Label;
};

// LabelCFG_Level_90 shows why some labels are spelled out here: its first underscore comes after
// "LabelCFG", so Item_Control would make CheckBox_Level_90 instead of CheckBox_CFG_Level_90.
const Special_Row Special_Rows[] = {
    {"Label_CFG_PG_PreheatingMouseMove",
     {"Label_CFG_PG_Preheating", "Label_CFG_PG_Preheating_Temp", "CheckBox_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating",
      "Edit_CFG_PG_Preheating", "Edit_CFG_PG_Preheating_Temp", "UpDown_CFG_PG_Preheating_Temp"},
     "Label_CFG_PG_Preheating", {"Label_CFG_PG_Preheating", "Label_CFG_PG_Preheating_Temp"}},
    {"CheckBox_CFG_PG_GAS_AccidentMouseMove", {"Label_CFG_PG_GAS_Accident", "CheckBox_CFG_PG_GAS_Accident"},
     "Label_CFG_PG_GAS_Accident", {"Label_CFG_PG_GAS_Accident"}},
    {"CheckBox_CFG_PG_GAS_Hot_EngineMouseMove", {"Label_CFG_PG_GAS_Hot_Engine", "CheckBox_CFG_PG_GAS_Hot_Engine"},
     "Label_CFG_PG_GAS_Hot_Engine", {"Label_CFG_PG_GAS_Hot_Engine"}},
    {"Label_CFG_PG_Yellow_WireMouseMove", {"Label_CFG_PG_Yellow_Wire"}, "Label_CFG_PG_Yellow_Wire",
     {"Label_CFG_PG_Yellow_Wire"}, Help_Event::Mouse_Move, Help_Kind::Yellow_Wire},
    {"Label_CFG_GP_RPM_PetrolMouseMove",
     {"Label_CFG_GP_RPM_Petrol", "Edit_CFG_GP_RPM_Petrol", "UpDown_CFG_GP_RPM_Petrol", "CheckBox_CFG_GP_RPM_Temp"},
     "Label_CFG_GP_RPM_Petrol", {"Label_CFG_GP_RPM_Petrol"}},
    {"Label_CFG_BO_ValveMouseMove", {"Label_CFG_BO_Valve", "CheckBox_CFG_BO_Valve_ON"}, "Label_CFG_BO_Valve",
     {"Label_CFG_BO_Valve"}},
    {"Label_CFG_RPM_SourceMouseMove",
     {"Label_CFG_RPM_Source", "Edit_CFG_RPM_Source", "Label_CFG_GP_RPM_Current", "Edit_CFG_GP_RPM_Current"},
     "Label_CFG_RPM_Source", {"Label_CFG_RPM_Source"}},
    {"Label_CFG_Polarity_PulseMouseMove",
     {"Image_CFG_Polarity", "Label_CFG_Polarity_Pulse", "Image_CFG_Plius", "Image_CFG_Minus", "CheckBox_CFG_Polarity_Plius",
      "CheckBox_CFG_Polarity_Minus"},
     "Label_CFG_Polarity_Pulse", {"Label_CFG_Polarity_Pulse"}},
    {"Label_CFG_Petrol_Filter_ONMouseMove",
     {"Label_CFG_Petrol_Filter_ON", "UpDown_CFG_Petrol_Filter", "CheckBox_CFG_Petrol_Filter_ON", "Edit_CFG_Petrol_Filter"},
     "Label_CFG_Petrol_Filter_ON", {"Label_CFG_Petrol_Filter_ON"}},
    {"Label_CFG_Inject_NumberMouseMove", {"Label_CFG_Inject_Number", "Edit_CFG_Inject_Num", "UpDown_CFG_Inject_Num"},
     "Label_CFG_Inject_Number", {"Label_CFG_Inject_Number"}},
    {"CheckBox_CFG_Inject_CorrMouseMove", {"CheckBox_CFG_Inject_Corr"}, "Label_CFG_Inject_Corr", {"Label_CFG_Inject_Corr"}},
    {"Edit_CFG_Inject_Corr_CountMouseMove", {"Edit_CFG_Inject_Corr_Count"}, "Label_CFG_Inject_Corr_Count",
     {"Label_CFG_Inject_Corr_Count"}},
    {"UpDown_CFG_Inject_Corr_CountMouseMove", {"UpDown_CFG_Inject_Corr_Count"}, "Label_CFG_Inject_Corr_Count",
     {"Label_CFG_Inject_Corr_Count"}},
    {"Edit_CFG_Inject_Corr_FactorMouseMove", {"Edit_CFG_Inject_Corr_Factor"}, "Label_CFG_Inject_Corr_Factor",
     {"Label_CFG_Inject_Corr_Factor"}},
    {"UpDown_CFG_Inject_Corr_FactorMouseMove", {"UpDown_CFG_Inject_Corr_Factor"}, "Label_CFG_Inject_Corr_Factor",
     {"Label_CFG_Inject_Corr_Factor"}},
    {"Label_CFG_Level_Sensor_CurrentMouseMove", {"Label_CFG_Level_Sensor_Current", "Edit_CFG_Level0"},
     "Label_CFG_Level_Sensor_Current", {"Label_CFG_Level_Sensor_Current", "Label_CFG_Level_Sensor_Current_Fon"}},
    {"LabelCFG_Level_90MouseMove", {"LabelCFG_Level_90", "CheckBox_CFG_Level_90"}, "LabelCFG_Level_90",
     {"LabelCFG_Level_90"}},
    // The label has no hint of its own: the check box's shows.
    {"CheckBox_CFG_Level_DIN1MouseMove", {"Label_CFG_Level_DIN1", "CheckBox_CFG_Level_DIN1"}, "CheckBox_CFG_Level_DIN1",
     {"Label_CFG_Level_DIN1"}},
    {"Label_CFG_Infl_RPMMouseMove",
     {"Label_CFG_Infl_RPM", "Edit_CFG_RPM_CollPress_1R", "UpDown_CFG_RPM_CollPress_1", "Edit_CFG_RPM_CollPress_2L",
      "Edit_CFG_RPM_CollPress_2R", "UpDown_CFG_RPM_CollPress_2", "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_3R",
      "UpDown_CFG_RPM_CollPress_3", "Edit_CFG_RPM_CollPress_4R"},
     "Label_CFG_Infl_RPM", {"Label_CFG_Infl_RPM"}},
    {"Label_CFG_SupportMouseMove", {"Label_CFG_Support", "Edit_CFG_Supp_CollPress", "UpDown_CFG_Supp_CollPress"},
     "Label_CFG_Support", {"Label_CFG_Support"}},
    // The related values: one control's hint, the labels that name the value.
    {"UpDown_CFG_Infl_CollPress_S0MouseMove",
     {"Edit_CFG_Infl_CollPress_S0", "UpDown_CFG_Infl_CollPress_S0", "Edit_CFG_Infl_CollPress_S1", "UpDown_CFG_Infl_CollPress_S1",
      "Edit_CFG_Infl_CollPress_S2", "UpDown_CFG_Infl_CollPress_S2", "Edit_CFG_Infl_CollPress_S3", "UpDown_CFG_Infl_CollPress_S3"},
     "UpDown_CFG_Infl_CollPress_S0", {"Label_CFG_Infl_Smaller"}},
    {"UpDown_CFG_Infl_CollPress_B0MouseMove",
     {"Edit_CFG_Infl_CollPress_B0", "UpDown_CFG_Infl_CollPress_B0", "Edit_CFG_Infl_CollPress_B1", "UpDown_CFG_Infl_CollPress_B1",
      "Edit_CFG_Infl_CollPress_B2", "UpDown_CFG_Infl_CollPress_B2", "Edit_CFG_Infl_CollPress_B3", "UpDown_CFG_Infl_CollPress_B3"},
     "UpDown_CFG_Infl_CollPress_B0", {"Label_CFG_Infl_Bigger"}},
    {"Label_CFG_Supp_DiffPress_DimMouseMove",
     {"Label_CFG_Supp_DiffPress_Dim", "Edit_CFG_Supp_DiffPress", "UpDown_CFG_Supp_DiffPress"}, "Label_CFG_Supp_DiffPress_Dim",
     {"Label_CFG_Supp_DiffPress_Dim", "Label_CFG_Support2"}},
    {"UpDown_CFG_Infl_DiffPress_BMouseMove", {"Edit_CFG_Infl_DiffPress_B", "UpDown_CFG_Infl_DiffPress_B"},
     "UpDown_CFG_Infl_DiffPress_B", {"Label_CFG_Infl_Bigger2"}},
    {"UpDown_CFG_Infl_DiffPress_SMouseMove", {"Edit_CFG_Infl_DiffPress_S", "UpDown_CFG_Infl_DiffPress_S"},
     "UpDown_CFG_Infl_DiffPress_S", {"Label_CFG_Infl_Smaller2"}},
    {"Label_CFG_Supp_TempGas_DimMouseMove",
     {"Label_CFG_Supp_TempGas_Dim", "Edit_CFG_Supp_TempGas", "UpDown_CFG_Supp_TempGas"}, "Label_CFG_Supp_TempGas_Dim",
     {"Label_CFG_Supp_TempGas_Dim", "Label_CFG_Support2"}},
    {"UpDown_CFG_Infl_TempGas_BMouseMove", {"Edit_CFG_Infl_TempGas_B", "UpDown_CFG_Infl_TempGas_B"},
     "UpDown_CFG_Infl_TempGas_B", {"Label_CFG_Infl_Bigger2"}},
    {"UpDown_CFG_Infl_TempGas_SMouseMove", {"Edit_CFG_Infl_TempGas_S", "UpDown_CFG_Infl_TempGas_S"},
     "UpDown_CFG_Infl_TempGas_S", {"Label_CFG_Infl_Smaller2"}},
    {"Label_CFG_Supp_Lambda_DimMouseMove",
     {"Label_CFG_Supp_Lambda_Dim", "Edit_CFG_Supp_Lambda", "UpDown_CFG_Supp_Lambda"}, "Label_CFG_Supp_Lambda_Dim",
     {"Label_CFG_Supp_Lambda_Dim", "Label_CFG_Support2"}},
    {"UpDown_CFG_Infl_LambdaMouseMove", {"Edit_CFG_Infl_Lambda", "UpDown_CFG_Infl_Lambda"}, "UpDown_CFG_Infl_Lambda", {}},
    {"Label_CFG_InflCollPress_SmallMouseMove", {"Label_CFG_InflCollPress_Small"}, "Label_CFG_InflCollPress_Small",
     {"Label_CFG_InflCollPress_Small", "Label_CFG_Influence_CollectorPressure"}},
    {"Label_CFG_InflCollPress_BigMouseMove", {"Label_CFG_InflCollPress_Big"}, "Label_CFG_InflCollPress_Big",
     {"Label_CFG_InflCollPress_Big", "Label_CFG_Influence_CollectorPressure"}},
    {"Label_CFG_Support_CollectorPressure_DimMouseMove",
     {"Label_CFG_Support_CollectorPressure_Dim", "Edit_CFG_Support_CollectorPressure", "UpDown_CFG_Support_CollectorPressure"},
     "Label_CFG_Support_CollectorPressure_Dim", {"Label_CFG_Support_CollectorPressure_Dim", "Label_CFG_Infl_Support"}},
    {"Label_CFG_Support_DifferentPressure_DimMouseMove",
     {"Label_CFG_Support_DifferentPressure_Dim", "Edit_CFG_Support_DifferentPressure", "UpDown_CFG_Support_DifferentPressure"},
     "Label_CFG_Support_DifferentPressure_Dim", {"Label_CFG_Support_DifferentPressure_Dim", "Label_CFG_Infl_Support"}},
    {"Label_CFG_Support_TempGas_DimMouseMove",
     {"Label_CFG_Support_TempGas_Dim", "Edit_CFG_Support_TempGas", "UpDown_CFG_Support_TempGas"},
     "Label_CFG_Support_TempGas_Dim", {"Label_CFG_Support_TempGas_Dim", "Label_CFG_Infl_Support"}},
    {"Label_CFG_Support_Lambda_DimMouseMove",
     {"Label_CFG_Support_Lambda_Dim", "Edit_CFG_Support_Lambda", "UpDown_CFG_Support_Lambda"}, "Label_CFG_Support_Lambda_Dim",
     {"Label_CFG_Support_Lambda_Dim", "Label_CFG_Infl_Support"}},
    {"UpDown_CFG_Influence_CollectorPressureMouseMove",
     {"Edit_CFG_Influence_CollectorPressure", "UpDown_CFG_Influence_CollectorPressure"},
     "UpDown_CFG_Influence_CollectorPressure", {"Label_CFG_InflCollPress_Small", "Label_CFG_Influence_CollectorPressure"}},
    {"UpDown_CFG_Influence_CollectorPressure_BigMouseMove",
     {"Edit_CFG_Influence_CollectorPressure_Big", "UpDown_CFG_Influence_CollectorPressure_Big"},
     "UpDown_CFG_Influence_CollectorPressure_Big", {"Label_CFG_InflCollPress_Big", "Label_CFG_Influence_CollectorPressure"}},
    {"GroupBox_IN_CommentsMouseMove", {"GroupBox_IN_Comments", "Memo_Car_Comments"}, "GroupBox_IN_Comments", {},
     Help_Event::Mouse_Move, Help_Kind::Text},
    {"Label_CFG_ST_MileageMouseMove",
     {"Label_CFG_ST_Speed", "Label_CFG_ST_Mileage", "Edit_CFG_ST_Speed", "UpDown_CFG_ST_Speed", "Edit_CFG_ST_Mileage",
      "UpDown_CFG_ST_Mileage"},
     "Label_CFG_ST_Mileage", {"Label_CFG_ST_Mileage", "Label_CFG_ST_Speed"}},
    {"Label_Date_SaveMouseMove", {"Label_Date_Save", "Label_Date_Save_set"}, "Label_Date_Save", {"Label_Date_Save"}},
    {"Label_Date_MountingMouseMove", {"Label_Date_Mounting", "Edit_Date_Mounting_set"}, "Label_Date_Mounting",
     {"Label_Date_Mounting"}},
    {"Edit_Date_Mounting_setEnter", {"Edit_Date_Mounting_set"}, "Label_Date_Mounting", {"Label_Date_Mounting"},
     Help_Event::Enter},
    {"Edit_Date_Mounting_setKeyPress", {"Edit_Date_Mounting_set"}, "Label_Date_Mounting", {"Label_Date_Mounting"},
     Help_Event::Key_Press},
};

// Turns a kind letter into the first word of a control name. An unknown letter gives an empty
// string, so the name built from it would start with the underscore and match no control named in
// these tables. A new letter in a Kinds string therefore needs a case here.
std::string Kind_Name(char kind)
{
    switch (kind) {
    case 'E': return "Edit";
    case 'U': return "UpDown";
    case 'C': return "CheckBox";
    case 'R': return "RadioButton";
    default: return {};
    }
}

// The control of the same item: the label's name with another kind in place of its first word.
std::string Item_Control(const std::string& label, char kind)
{
    // The cut is at the first underscore, not after a fixed five letters, so the RadioGroup rows
    // work too: RadioGroup_CFG_Check_Sensors1 with 'R' gives RadioButton_CFG_Check_Sensors1. The
    // label must contain an underscore; without one, find returns npos and substr throws
    // std::out_of_range.
    const size_t cut = label.find('_');
    return Kind_Name(kind) + label.substr(cut);
}

// Expands one label into a full binding: the label comes first in Bound, then one control per kind
// letter, and the label serves as both hint source and highlight. Label_CFG_GP_Buzzer with "C"
// becomes handler Label_CFG_GP_BuzzerMouseMove, bound to that label and CheckBox_CFG_GP_Buzzer.
// Kind and event are not set here, so they stay as Help_Binding declares them.
Help_Binding Label_Binding(const std::string& label, const char* kinds, const char* handler)
{
    Help_Binding b;
    b.Handler = handler ? handler : label + "MouseMove";
    b.Bound.push_back(label);
    for (const char* k = kinds; *k; ++k)
        b.Bound.push_back(Item_Control(label, *k));
    b.Text_From = label;
    b.Highlighted = {label};
    return b;
}

// Translates the parameter table's help setting into the kind letters Label_Binding expects.
// Edit_UpDown and UpDown_Edit bind the same two controls and differ only in their order within
// Bound, which does not affect a lookup by control. Any other value binds the label alone.
const char* Help_Kinds(Help_Line help)
{
    switch (help) {
    case Help_Line::Edit_UpDown: return "EU";
    case Help_Line::UpDown_Edit: return "UE";
    case Help_Line::Edit_UpDown_Check: return "EUC";
    default: return "";
    }
}

// Appends the sources in a fixed order, which sets the priority in Find_Help_Binding. Moving a
// block changes which binding wins if a control is listed twice for one event.
std::vector<Help_Binding> Build_Bindings()
{
    // Table rows without an editor are skipped before their name is used, because building a
    // string from a null pointer is undefined; rows whose help is None get no binding at all.
    std::vector<Help_Binding> v;
    // The parameter table's editors first, then the page's other labels.
    for (const Param_Desc& p : Parameter_Table())
        if (p.editor && p.help != Help_Line::None)
            v.push_back(Label_Binding(std::string("Label_CFG_") + p.editor, Help_Kinds(p.help), nullptr));
    for (const Label_Row& r : Label_Rows)
        v.push_back(Label_Binding(r.Label, r.Kinds, r.Handler));
    // The control is its own hint source, and the empty last list means no label is highlighted.
    for (const char* name : Text_Rows)
        v.push_back({std::string(name) + "MouseMove", Help_Kind::Text, Help_Event::Mouse_Move, {name}, name, {}});
    // These fields get enter and key-press bindings here; their mouse-move handler is the one
    // their label's row in Label_Rows names with kind 'E'.
    for (const char* name : Field_Rows) {
        // Drops the four letters of "Edit" and keeps the underscore: Edit_Car_Num becomes
        // Label_Car_Num. Each name in Field_Rows must therefore start with "Edit".
        const std::string label = "Label" + std::string(name).substr(4);
        v.push_back({std::string(name) + "Enter", Help_Kind::Label, Help_Event::Enter, {name}, label, {label}});
        v.push_back({std::string(name) + "KeyPress", Help_Kind::Label, Help_Event::Key_Press, {name}, label, {label}});
    }
    // The values are given in Help_Binding's order, with kind and event before the bound controls,
    // not in the order of Special_Row.
    for (const Special_Row& r : Special_Rows)
        v.push_back({r.Handler, r.Kind, r.Event, r.Bound, r.Text_From, r.Highlighted});
    return v;
}

} // namespace

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid. It must not be called while another source file's globals are being initialised, since
// Special_Rows holds vectors that are themselves filled at start-up and might still be empty.
const std::vector<Help_Binding>& CFG_Help_Bindings()
{
    static const std::vector<Help_Binding> bindings = Build_Bindings();
    return bindings;
}

// Returns the binding for exactly this control and event, or null when there is none, so callers
// must check the result. A control bound for one event is not found under another. For
// Edit_Car_Num and Enter the result is the binding with handler Edit_Car_NumEnter and the hint of
// Label_Car_Num. The binding belongs to the static list and must not be deleted.
const Help_Binding* Find_Help_Binding(const std::string& control, Help_Event event)
{
    // Filled once, on the first lookup, with one entry per bound control; the controls of one item
    // all point to the same binding. The loop takes each binding by reference, as the stored
    // address must be that of the element in the static vector and not of a loop copy. emplace
    // leaves an existing key alone, which is what makes the earlier binding win.
    static const std::map<std::pair<std::string, Help_Event>, const Help_Binding*> index = [] {
        std::map<std::pair<std::string, Help_Event>, const Help_Binding*> m;
        for (const Help_Binding& b : CFG_Help_Bindings())
            for (const std::string& c : b.Bound)
                m.emplace(std::pair{c, b.Event}, &b);
        return m;
    }();
    const auto it = index.find({control, event});
    return it == index.end() ? nullptr : it->second;
}

} // namespace configuration
