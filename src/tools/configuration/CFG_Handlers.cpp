/*
 * Turns clicks and choices on the Configuration page into changes of the model, of other controls
 * and of what the link is asked to send. A click goes through Click_Control or Caption_Click to
 * Run_Click_Handler, which runs the box's own handler or, if it has none, the steps of its row in
 * the option table. Handlers change other boxes through Set_Checked, which runs the handler of a
 * box that really changes, so one click can cascade until nothing changes any more. The control
 * states, the model behind Cfg() and the flags of the calibration windows are shared by all
 * routines here. Handlers take no arguments and read the controls, so a control's new state has to
 * be in place before its handler runs.
 */
#include "tools/configuration/CFG_Handlers.h"
#include "tools/Tools_Layer_State.h"
#include "tools/Tools_Events.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "link/Comm_Request.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "core/OstrelMSG_Class.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "core/Color_Slots.h"

#include <memory>
#include <algorithm>
#include <array>
#include <cmath>

namespace configuration {

namespace {

bool Checked(std::string_view c) { return Ctl(c).Checked; }

// The message of a changed injector type or PMC option: the calibration must be run again.
void Run_ACB_Message()
{
    // Both flags are needed: while the page is being filled UI_Ready is false, and a type or
    // option set then must not raise the message.
    if (shell::state().Form_Shown_Flag && shell::UI_Ready())
        shell::Show_Message(shell::Kind_Text_Key, "Error_MSG_Run_ACB", 0x0000FF);
}

// ---- enabling steps of the option rows that are not routines of their own ----

void Gas_Accident_Count_Step(bool on)
{
    // The current counter's caption stands for the feature: if it is disabled, the count editors
    // stay off even with the box checked.
    const bool count = on && Ctl_Enabled("Label_CFG_GAS_Accident_Current");
    Set_Enabled({"Label_CFG_GAS_Accident_Count", "Edit_CFG_GAS_Accident_Count", "UpDown_CFG_GAS_Accident_Count"}, count);
}

// Keeps the switching speed above the petrol idle speed while the idle option is on. With the idle
// position at 1500 and PG_RPM at 1500 or less, PG_RPM is moved to 1600; with PG_RPM at 1510 it
// stays. The comparison is skipped when the option goes off.
void Petrol_Idle_Step(bool on)
{
    Enable_Petrol_Idle_Editor(on);
    if (on && Ctl("UpDown_CFG_GP_RPM_Petrol_Idle").Position >= Ctl("UpDown_CFG_PG_RPM").Position)
        Set_Position("UpDown_CFG_PG_RPM", Ctl("UpDown_CFG_GP_RPM_Petrol_Idle").Position + 100);
    // Runs whether the option went on or off and whether or not the position was moved, so the
    // model takes over what the PG_RPM control now holds.
    Apply_Param_Editor("PG_RPM");
}

// The flag is ignored: the timing is worked out anew in the same way whether the box went on or
// off.
void Blow_Off_Timing_Step(bool) { Apply_Blow_Off_Timing(); }

// The filter's own letter goes only while the controller offers the automatic filter.
void RPM_AutoFilter_Step(bool on)
{
    if (!Ctl_Enabled("Label_CFG_RPM_AutoFilter"))
        return;
    // The row of this box has letter 0, so Run_Option_Row asks for nothing and this is the request
    // that sends the option.
    CFG_Request_Transmit(92);
    // The manual filter editor is the opposite of the automatic filter: one of them is in use at a
    // time.
    Enable_RPM_Filter_Editor(!on);
    if (calibration::state().Form_RPM_Open)
        Q_EMIT tools::tools_events().RPM_Form_Follow_Asked();
}

// The automatic correction keeps the map saved.
void Auto_Corr_Step(bool on)
{
    // Works one way only. Turning the correction off leaves Save_Map as it is, and Save_Map
    // checked from here runs its own row with its own letter and marks.
    if (on)
        Set_Checked("CheckBox_CFG_Save_Map", true);
}

// Runs as the row's last step, when the new option is already in the model and its letter has been
// asked for, so the chart is redrawn from the new value.
void PMC_After(bool)
{
    calibration::CLB_Draw_Chart();
    Run_ACB_Message();
}

void Inject_Auto_Step(bool) { comm::Version_Gate_Inject_Auto_Value(); }
void Level_LEDs_Step(bool) { Show_Level_LEDs(); }
// The box says that the sensors are off, hence the negation: checked means the influence editors
// are disabled.
void Sensors_Step(bool on) { Enable_Influence_Editors(!on); }

// Rows are found by control name, so their order does not matter, but a control that is also in
// Own_Handlers would never reach its row. The two Check_Sensors buttons share one field: selecting
// the first stores 1, selecting the second stores 0 through Inverted, and neither runs when it is
// cleared.
const Option_Row Rows[] = {
    {.Control = "CheckBox_CFG_PG_Preheating", .Field = "PG_Preheating", .Enabling = Enable_Preheating_Editors},
    {.Control = "CheckBox_CFG_PG_GAS_Accident", .Field = "PG_GAS_Accident", .Enabling = Gas_Accident_Count_Step},
    {.Control = "CheckBox_CFG_PG_GAS_Hot_Engine", .Field = "PG_GAS_Hot_Engine"},
    {.Control = "CheckBox_CFG_GP_Buzzer", .Field = "GP_Buzzer"},
    {.Control = "CheckBox_CFG_GP_Link", .Field = "GP_Link"},
    {.Control = "CheckBox_CFG_GP_Pressure_High", .Field = "GP_Pressure_High_ON", .Enabling = Enable_GP_Pressure_High_Editor},
    {.Control = "CheckBox_CFG_GP_RPM_Temp", .Field = "GP_RPM_Temp", .Enabling = Enable_GP_RPM_Editors},
    // The idle editor's apply routine asks for its letter (67 or 159) itself.
    {.Control = "CheckBox_CFG_GP_RPM_Petrol_Idle", .Field = "GP_RPM_Petrol_Idle_ON", .Enabling = Petrol_Idle_Step, .Letter = 0},
    {.Control = "CheckBox_CFG_GP_Cut_Off_Mode_Time", .Field = "GP_Cut_Off_Mode_Time_ON", .Enabling = Enable_Cut_Off_Time_Editor},
    {.Control = "CheckBox_CFG_BO_On", .Field = "Blow_Off_Mode_ON", .Enabling = Enable_Blow_Off_Editors},
    {.Control = "CheckBox_CFG_BO_Full_Group", .Field = "Blow_Off_Full_Group_ON", .Enabling = Blow_Off_Timing_Step},
    {.Control = "CheckBox_CFG_BO_Valve_ON", .Field = "Blow_Off_Valve_ON", .Enabling = Blow_Off_Timing_Step},
    {.Control = "CheckBox_CFG_RPM_AutoFilter", .Field = "RPM_AutoFilter", .Enabling = RPM_AutoFilter_Step, .Letter = 0},
    {.Control = "CheckBox_CFG_Petrol_Filter_ON", .Field = "Petrol_Filter_ON", .Enabling = Enable_Petrol_Filter_Editors},
    {.Control = "CheckBox_CFG_Enrichment_Petrol", .Field = "Enrichment_Petrol_ON", .Enabling = Enable_Enrichment_Petrol_Controls},
    {.Control = "CheckBox_CFG_Save_Map", .Field = "Save_Map"},
    {.Control = "CheckBox_CFG_Auto_Corr_Map", .Field = "Auto_Corr_MAP", .Enabling = Auto_Corr_Step},
    {.Control = "CheckBox_CFG_Inject_PMC", .Field = "Inject_PMC", .After = PMC_After},
    {.Control = "CheckBox_CFG_Inject_SC", .Field = "Inject_SC"},
    {.Control = "CheckBox_CFG_Inject_Auto", .Field = "Inject_Auto", .Enabling = Inject_Auto_Step},
    {.Control = "CheckBox_CFG_Inject_Corr", .Field = "Inject_Corr", .Enabling = Enable_Inject_Corr_Editors},
    {.Control = "CheckBox_CFG_Level_Invert", .Field = "Level_Invert", .Marks = false, .Before = Level_LEDs_Step},
    {.Control = "CheckBox_CFG_Level_Low", .Field = "Level_Low", .Marks = false},
    {.Control = "CheckBox_CFG_Level_90", .Field = "Level_90", .Marks = false},
    // The digital input's mode travels with the next whole write only.
    {.Control = "CheckBox_CFG_Level_DIN1", .Field = "Level_DIN1", .Letter = 0, .Marks = false},
    {.Control = "CheckBox_CFG_Liambda_Sensor", .Field = "Liambda_Sensor", .Enabling = Show_Lambda_Panels, .Marks = false},
    {.Control = "RadioButton_CFG_Check_Sensors1", .Field = "Check_Sensors"},
    {.Control = "RadioButton_CFG_Check_Sensors2", .Field = "Check_Sensors", .Inverted = true},
    {.Control = "CheckBox_CFG_Sensor_OFF", .Field = "Sensor_OFF", .Enabling = Sensors_Step},
};

// Carries out one row for the state the box has now. The order of the steps is part of the
// contract: Before, the model field, Enabling, the letter, the marks, After.
void Run_Option_Row(const Option_Row& row)
{
    const bool on = Checked(row.Control);
    // The model still holds the old value at this point; a step that needs the new one belongs in
    // Enabling or After.
    if (row.Before)
        row.Before(on);
    // The field is stored before Enabling runs, so that routines called from there already find
    // the new value in the model. A field name unknown to the parameter table is skipped and the
    // remaining steps still run.
    if (const Param_Desc* p = Find_Param(row.Field))
        p->field.Set_Int(Cfg(), row.Inverted ? !on : on);
    if (row.Enabling)
        row.Enabling(on);
    // Letter 0 means that no transmission is asked for here, either because the option waits for a
    // whole write or because another routine asks itself.
    if (const uint8_t letter = Option_Row_Letter(row))
        CFG_Request_Transmit(letter);
    if (row.Marks)
        Mark_CFG_Changes();
    if (row.After)
        row.After(on);
}

using Handler = void (*)();
struct Named_Handler {
    const char* Control;
    Handler Fn;
};
// Controls whose click does more than a table row can describe. Run_Click_Handler searches this
// list before the option rows, and Caption_Twin uses it to tell whether a box can be clicked.
const Named_Handler Own_Handlers[] = {
    {"RadioButton_CFG_SequentInjection", RadioButton_CFG_SequentInjectionClick},
    {"RadioButton_CFG_NoSequentInjection", RadioButton_CFG_NoSequentInjectionClick},
    {"RadioButton_CFG_MonoInjection", RadioButton_CFG_MonoInjectionClick},
    {"CheckBox_CFG_Polarity_Plius", CheckBox_CFG_Polarity_PliusClick},
    {"CheckBox_CFG_Polarity_Minus", CheckBox_CFG_Polarity_MinusClick},
    {"CheckBox_CFG_Petrol_Pass_ON", CheckBox_CFG_Petrol_Pass_ONClick},
    {"CheckBox_CFG_MAZDA_ON_Inject", CheckBox_CFG_MAZDA_ON_InjectClick},
    {"CheckBox_CFG_LANOS_ON_Inject", CheckBox_CFG_LANOS_ON_InjectClick},
    {"RadioButton_CFG_LPG", RadioButton_CFG_LPGClick},
    {"RadioButton_CFG_CNG", RadioButton_CFG_CNGClick},
    {"CheckBox_CFG_CNG_Variator", CheckBox_CFG_CNG_VariatorClick},
    {"CheckBox_CFG_RPM_Virtual", CheckBox_CFG_RPM_VirtualClick},
    {"CheckBox_CFG_ST_Block_Gas", CheckBox_CFG_ST_Block_GasClick},
};

// Groups of two are padded with nullptr, which the loops over them must skip. A new radio button
// has to be entered here, or selecting it leaves its neighbours checked.
const std::array<std::array<const char*, 3>, 3> Radio_Groups = {{
    {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection"},
    {"RadioButton_CFG_LPG", "RadioButton_CFG_CNG", nullptr},
    {"RadioButton_CFG_Check_Sensors1", "RadioButton_CFG_Check_Sensors2", nullptr},
}};

bool Is_Radio(std::string_view control) { return control.starts_with("RadioButton_"); }

// A radio button became selected: the others of its group are cleared without their handlers
// (a radio button's handler runs only when it becomes selected).
void Clear_Radio_Siblings(std::string_view control)
{
    for (const auto& group : Radio_Groups) {
        const bool member = std::any_of(group.begin(), group.end(), [&](const char* n) { return n && control == n; });
        if (member)
            for (const char* other : group)
                if (other && control != other)
                    Ctl(other).Checked = false;
    }
}

// Captions whose names differ from their box's.
struct Twin {
    const char* Label;
    const char* Box;
};
// Looked up before the general naming rule in Caption_Twin. The RadioGroup names need entries
// because that rule accepts only names beginning with Label_CFG_.
const Twin Odd_Twins[] = {
    {"LabelCFG_Level_90", "CheckBox_CFG_Level_90"},
    {"Label_CFG_Level_90", "CheckBox_CFG_Level_90"},
    {"Label_CFG_GP_RPM_Petrol", "CheckBox_CFG_GP_RPM_Temp"},
    {"Label_CFG_BO_Valve", "CheckBox_CFG_BO_Valve_ON"},
    {"RadioGroup_CFG_Check_Sensors1", "RadioButton_CFG_Check_Sensors1"},
    {"RadioGroup_CFG_Check_Sensors2", "RadioButton_CFG_Check_Sensors2"},
};

// Sequential-only options withdrawn for non-sequential and mono injection. Each box unchecked
// runs its own handler and so asks for its own letter.
void Withdraw_Sequential_Options()
{
    Set_Enabled({"Label_CFG_Auto_Corr_Map", "CheckBox_CFG_Auto_Corr_Map"}, false);
    // Set_Checked does not look at Enabled, so the box can be disabled first and still be
    // unchecked with its handler run. A box that is already off runs nothing and asks for no
    // letter.
    Set_Checked("CheckBox_CFG_Auto_Corr_Map", false);
    Set_Checked("CheckBox_CFG_MAZDA_ON_Inject", false);
    Set_Enabled({"CheckBox_CFG_MAZDA_ON_Inject", "Label_CFG_MAZDA_ON_Inject"}, false);
    Set_Enabled({"Label_CFG_Petrol_Filter_Factor", "Edit_CFG_Petrol_Filter_Factor", "UpDown_CFG_Petrol_Filter_Factor"}, false);
    Set_Checked("CheckBox_CFG_LANOS_ON_Inject", false);
    Set_Enabled({"CheckBox_CFG_LANOS_ON_Inject", "Label_CFG_LANOS_ON_Inject"}, false);
    // Mazda's and Lanos' handlers offer the correction again as they go off; it stays withdrawn.
    Set_Enabled({"Label_CFG_Auto_Corr_Map", "CheckBox_CFG_Auto_Corr_Map"}, false);
}

// What the three injection-kind buttons do first.
void Injection_Kind_Common()
{
    // Relies on Set_Checked having cleared the other buttons of the group before the handler runs.
    // Selecting mono injection therefore stores NoSequentInject 0 and MonoInject 1; sequential
    // injection is the case where both are 0.
    comm::Mark_Inject_Mode_Changed(true);
    Cfg().NoSequentInject = Checked("RadioButton_CFG_NoSequentInjection");
    Cfg().MonoInject = Checked("RadioButton_CFG_MonoInjection");
    calibration::ACB_Show_Panel(Cfg().MonoInject != 0);
    CFG_Request_Transmit(82);
}

// Mazda and Lanos exclude each other and the automatic correction; the Mazda factor goes with
// either.
void Mazda_Lanos_Common(bool on)
{
    // The correction is unchecked in both directions. When Mazda or Lanos goes off its box becomes
    // available again but is not checked again.
    Set_Checked("CheckBox_CFG_Auto_Corr_Map", false);
    Set_Enabled({"Label_CFG_Auto_Corr_Map", "CheckBox_CFG_Auto_Corr_Map"}, !on);
    Set_Enabled({"Label_CFG_MAZDA_Factor_Inject", "Edit_CFG_MAZDA_Factor_Inject", "UpDown_CFG_MAZDA_Factor_Inject"}, on);
}

// The bare editor name serves twice: "Infl_TempGas_S" names the control UpDown_CFG_Infl_TempGas_S
// and is also the name under which the editor is applied to the model.
void Set_And_Apply(const char* editor, int32_t position)
{
    Set_Position(std::string("UpDown_CFG_") + editor, position);
    Apply_Param_Editor(editor);
}

// The sound events of low and high differential pressure (8 and 9) by gas kind.
void Differential_Pressure_Sounds(int32_t low, int32_t high)
{
    monitoring::Sound_Event_Param(8) = low;
    monitoring::Sound_Event_Param(9) = high;
}

// Only an index above 0 counts as a name of the list; the combo handlers use this to refuse other
// text.
bool Is_Name_Of(const std::string& text, const Counted_Name_List& list) { return List_Index_Of(text, list) > 0; }

int Current_Group() { return cfg_options().Current; }
// A pop-up of another type does not count, so the influence buttons touch the map for it only
// through the group shown.
bool Map_Popup_Open() { return state().MiniCFG_Open_Flag && state().MiniCFG_Type == 28; }

} // namespace

// ---- Option rows ----

std::span<const Option_Row> Option_Rows() { return Rows; }

// Compares the whole name and returns nullptr for a control without a row, which callers have to
// test.
const Option_Row* Find_Option_Row(std::string_view control)
{
    for (const Option_Row& r : Rows)
        if (control == r.Control)
            return &r;
    return nullptr;
}

// A row's Letter of 0 or more wins, and 0 itself means none. A negative one falls back to the
// letter of the parameter, and a field without a parameter gives 0.
uint8_t Option_Row_Letter(const Option_Row& row)
{
    if (row.Letter >= 0)
        return static_cast<uint8_t>(row.Letter);
    const Param_Desc* p = Find_Param(row.Field);
    return p ? p->letter : 0;
}

// ---- Clicks ----

void Run_Click_Handler(std::string_view control)
{
    // Own handlers come first and end the search. Handlers that call Set_Checked come back through
    // here, so Controls_Changed may be called several times for one click, the first time while
    // the outer handler is still at work.
    for (const Named_Handler& h : Own_Handlers)
        if (control == h.Control) {
            h.Fn();
            Controls_Changed();
            return;
        }
    // A control with neither a handler nor a row is ignored, and Controls_Changed is not called
    // for it.
    if (const Option_Row* row = Find_Option_Row(control)) {
        Run_Option_Row(*row);
        Controls_Changed();
    }
}

void Click_Control(std::string_view control)
{
    Control_State& c = Ctl(control);
    // Enabled is tested here, for the user's click. Changes made by the program go through
    // Set_Checked, which also works on disabled boxes.
    if (!c.Enabled)
        return;
    if (Is_Radio(control)) {
        // A click on the selected radio button does nothing; only selecting another button of the
        // group can clear it.
        if (c.Checked)
            return;
        Set_Checked(control, true);
        return;
    }
    // The state is flipped before the handler runs, because handlers read the box to learn which
    // way it went.
    c.Checked = !c.Checked;
    Run_Click_Handler(control);
}

void Set_Checked(Ctl_Name control, bool checked)
{
    // A literal name is found by its address.
    Control_State& c = Ctl(control);
    // This return is what ends the cascades. Checking Mazda unchecks Lanos, whose handler finds
    // Mazda on and changes nothing back; without the test, boxes that set each other could call
    // one another endlessly.
    if (c.Checked == checked)
        return;
    c.Checked = checked;
    if (Is_Radio(control)) {
        if (!checked)
            return;
        // Has to come before the handler: Injection_Kind_Common reads the whole group and would
        // otherwise see two buttons selected.
        Clear_Radio_Siblings(control);
    }
    Run_Click_Handler(control);
}

// Finds the box that a caption stands for, or returns an empty string if a click on the caption
// should do nothing.
std::string Caption_Twin(std::string_view label)
{
    for (const Twin& t : Odd_Twins)
        if (label == t.Label)
            return t.Box;
    if (!label.starts_with("Label_CFG_"))
        return {};
    // 10 is the length of "Label_CFG_". For "Label_CFG_LPG" the rest is "LPG"; CheckBox_CFG_LPG
    // has no handler or row, so the second prefix leads to RadioButton_CFG_LPG.
    const std::string item(label.substr(10));
    // The polarity boxes have handlers of their own, so without this test the naming rule could
    // pair captions with them.
    if (item.starts_with("Polarity_"))
        return {};
    for (const char* prefix : {"CheckBox_CFG_", "RadioButton_CFG_"}) {
        const std::string box = prefix + item;
        // The box must exist and must also have a row or an own handler; a name that merely fits
        // the pattern is not enough.
        if (Has_Ctl(box) && (Find_Option_Row(box) || [&] {
                for (const Named_Handler& h : Own_Handlers)
                    if (box == h.Control)
                        return true;
                return false;
            }()))
            return box;
    }
    return {};
}

void Caption_Click(std::string_view label)
{
    const std::string box = Caption_Twin(label);
    if (box.empty())
        return;
    // Set_Checked would change the box even while it is disabled, so its state is tested here.
    if (box == "CheckBox_CFG_GP_Pressure_High" && !Ctl_Enabled(box))
        return;
    // A radio button's caption can only select it; toggling would clear the group's selected
    // button and leave none.
    if (Is_Radio(box))
        Set_Checked(box, true);
    else
        Set_Checked(box, !Checked(box));
}

// ---- Injection kind ----

void RadioButton_CFG_SequentInjectionClick()
{
    // Gives back what the other two injection kinds withdraw. Options that depend on the
    // controller go through the version gates instead of being enabled outright.
    Injection_Kind_Common();
    comm::Version_Gate_Petrol_Filter();
    Enable_Petrol_Pass_Controls(false);
    // Read after the petrol filter's version gate above, so the caption's state reflects what the
    // gate has decided.
    if (Ctl_Enabled("Label_CFG_Petrol_Filter_ON"))
        Enable_Petrol_Filter_Controls(true);
    Set_Enabled({"CheckBox_CFG_Save_Map", "Label_CFG_Save_Map"}, true);
    comm::Version_Gate(comm::Feature::Auto_Corr_Map);
    // If the box was off, this runs its option row: the field is stored, the filter's editors open
    // and its letter is asked for. It is needed because the other injection kinds uncheck the box
    // along with the filter's controls.
    Set_Checked("CheckBox_CFG_Petrol_Filter_ON", true);
    Set_Enabled({"CheckBox_CFG_MAZDA_ON_Inject", "Label_CFG_MAZDA_ON_Inject"}, true);
    // The gate decides what is offered; the count shown stays the one identification read (the
    // receive buffer holds another reply by now).
    const std::string count = Ctl("Edit_CFG_GAS_Accident_Current").Text;
    comm::Version_Gate(comm::Feature::Gas_Accident_Counter);
    Ctl("Edit_CFG_GAS_Accident_Current").Text = count;
    Set_Enabled({"Label_CFG_Petrol_Filter_Factor", "Edit_CFG_Petrol_Filter_Factor", "UpDown_CFG_Petrol_Filter_Factor"}, true);
    comm::Version_Gate(comm::Feature::Pressure_High);
    Set_Enabled({"CheckBox_CFG_LANOS_ON_Inject", "Label_CFG_LANOS_ON_Inject"}, true);
    comm::Version_Gate(comm::Feature::LANOS_Inject);
}

void RadioButton_CFG_NoSequentInjectionClick()
{
    Injection_Kind_Common();
    comm::Version_Gate_Petrol_Filter();
    // The filter and the petrol pass change places here: the filter is closed, and the pass opens
    // only if its caption is enabled.
    Enable_Petrol_Filter_Controls(false);
    if (Ctl_Enabled("Label_CFG_Petrol_Pass_ON"))
        Enable_Petrol_Pass_Controls(true);
    Set_Enabled({"CheckBox_CFG_Save_Map", "Label_CFG_Save_Map"}, true);
    Withdraw_Sequential_Options();
}

void RadioButton_CFG_MonoInjectionClick()
{
    Injection_Kind_Common();
    Enable_Petrol_Pass_Controls(false);
    Enable_Petrol_Filter_Controls(false);
    Set_Enabled({"CheckBox_CFG_Save_Map", "Label_CFG_Save_Map"}, false);
    // Unchecking the automatic correction in Withdraw_Sequential_Options afterwards does not bring
    // this box back, since that step checks Save_Map only when the correction goes on.
    Set_Checked("CheckBox_CFG_Save_Map", false);
    Withdraw_Sequential_Options();
}

// ---- Polarity ----

void CheckBox_CFG_Polarity_PliusClick()
{
    // Checking this box unchecks the other, whose handler then finds this one checked and leaves
    // the pair alone. Unchecking the only checked box comes back here through Set_Checked, which
    // draws the pulse and stores 1 again. The request at the end comes after the model holds the
    // new polarity.
    if (Checked("CheckBox_CFG_Polarity_Plius")) {
        Draw_Polarity_Plus();
        Set_Checked("CheckBox_CFG_Polarity_Minus", false);
        Cfg().Polarity_Pulse = 1;
    } else if (!Checked("CheckBox_CFG_Polarity_Minus")) {
        // One of the pair is always checked.
        Set_Checked("CheckBox_CFG_Polarity_Plius", true);
    }
    CFG_Request_Transmit(82);
}

void CheckBox_CFG_Polarity_MinusClick()
{
    if (Checked("CheckBox_CFG_Polarity_Minus")) {
        Draw_Polarity_Minus();
        Set_Checked("CheckBox_CFG_Polarity_Plius", false);
        Cfg().Polarity_Pulse = 0;
    } else if (!Checked("CheckBox_CFG_Polarity_Plius")) {
        // Enters this handler a second time with the box checked, so the picture and the model are
        // set by the branch above.
        Set_Checked("CheckBox_CFG_Polarity_Minus", true);
    }
    CFG_Request_Transmit(82);
}

void Image_CFG_PolarityMouseDown()
{
    // Checks the other sign instead of unchecking the current one: a lone sign that is unchecked
    // would be checked again by its handler.
    if (Checked("CheckBox_CFG_Polarity_Plius"))
        Set_Checked("CheckBox_CFG_Polarity_Minus", true);
    else
        Set_Checked("CheckBox_CFG_Polarity_Plius", true);
    Controls_Changed();
}

void Image_CFG_PliusMouseDown()
{
    Set_Checked("CheckBox_CFG_Polarity_Plius", true);
    Controls_Changed();
}

void Image_CFG_MinusMouseDown()
{
    Set_Checked("CheckBox_CFG_Polarity_Minus", true);
    Controls_Changed();
}

// ---- Petrol pass, Mazda and Lanos ----

void CheckBox_CFG_Petrol_Pass_ONClick()
{
    const bool on = Checked("CheckBox_CFG_Petrol_Pass_ON");
    Cfg().Petrol_Pass_ON = on;
    // Averaging on the General page makes no sense while petrol passes on every other injector.
    monitoring::Petrol_Pass_Averaging(on);
    // Only the step changes, not the count shown: with the pass on, the arrows go from 4 to 6
    // instead of 5.
    Ctl("UpDown_CFG_Inject_Num").Increment = on ? 2 : 1;
    CFG_Request_Transmit(92);
}

void CheckBox_CFG_MAZDA_ON_InjectClick()
{
    const bool on = Checked("CheckBox_CFG_MAZDA_ON_Inject");
    Cfg().MAZDA_ON_Inject = on;
    // Must come before Mazda_Lanos_Common. Lanos going off runs its own handler, which enables the
    // correction and disables the factor; the call below then sets both for Mazda being on. In the
    // reverse order the factor would end up disabled.
    if (on)
        Set_Checked("CheckBox_CFG_LANOS_ON_Inject", false);
    Mazda_Lanos_Common(on);
    CFG_Request_Transmit(159);
    Mark_CFG_Changes();
}

void CheckBox_CFG_LANOS_ON_InjectClick()
{
    const bool on = Checked("CheckBox_CFG_LANOS_ON_Inject");
    Cfg().LANOS_ON_Inject = on;
    // Mirrors the Mazda handler, with the same need to clear the other option first. If Mazda was
    // on, its handler also asks for letter 159, besides the 84 asked for below.
    if (on)
        Set_Checked("CheckBox_CFG_MAZDA_ON_Inject", false);
    Mazda_Lanos_Common(on);
    // The Lanos option travels with the level sensor's flags.
    CFG_Request_Transmit(84);
    Mark_CFG_Changes();
}

// ---- Gas type and variator ----

void RadioButton_CFG_LPGClick()
{
    // While a configuration is being shown only the marks follow.
    if (shell::UI_Ready()) {
        Cfg().LPG_on = 1;
        CFG_Infl_CollPress_Default();
        Set_And_Apply("Infl_TempGas_S", 10);
        Set_And_Apply("Infl_TempGas_B", 5);
        // A variator that was on runs its own handler here, which sets the model's flag to 0,
        // PG_Time to 20 and asks for the script buttons again. The controls are closed only
        // afterwards.
        Set_Checked("CheckBox_CFG_CNG_Variator", false);
        Differential_Pressure_Sounds(70, 200);
        Enable_CNG_Variator_Controls(false);
        CFG_Request_Transmit(92);
    }
    Mark_CFG_Changes();
}

void RadioButton_CFG_CNGClick()
{
    if (shell::UI_Ready()) {
        Cfg().LPG_on = 0;
        // Methane starts with all collector pressure influences at 0 and with 20 for both gas
        // temperature values, where LPG has 10 and 5. The variator is offered but not checked.
        CFG_Infl_CollPress_Set_All(0);
        Set_And_Apply("Infl_TempGas_S", 20);
        Set_And_Apply("Infl_TempGas_B", 20);
        Differential_Pressure_Sounds(100, 300);
        Enable_CNG_Variator_Controls(true);
        CFG_Request_Transmit(92);
    }
    Mark_CFG_Changes();
}

void CheckBox_CFG_CNG_VariatorClick()
{
    const bool on = Checked("CheckBox_CFG_CNG_Variator");
    // Stored before Apply_Inject_Num, so that whatever follows the injector count finds the new
    // variator state in the model.
    Cfg().CNG_Variator = on;
    Apply_Inject_Num();
    calibration::ACB_Enable_Script_Buttons(!on);
    // A variator switches at once; the time itself is written with letter 92's companions.
    Cfg().PG_Time = on ? 0 : 20;
    Set_Position("UpDown_CFG_PG_Time", Cfg().PG_Time);
    // The time is held in tenths, so 20 is shown as 2. Turning the variator on and off again gives
    // 20, not the value that stood there before.
    Ctl("Edit_CFG_PG_Time").Text = Format_General(Cfg().PG_Time / 10.0);
    CFG_Request_Transmit(92);
}

// ---- RPM signal ----

void CheckBox_CFG_RPM_VirtualClick()
{
    Configuration_Class& c = Cfg();
    c.RPM_Virtual = Checked("CheckBox_CFG_RPM_Virtual");
    Enable_Real_RPM_Editors(!c.RPM_Virtual);
    // Comes from the link's view: whether the connected controller has the sensitivity setting.
    const bool sensitivity = comm::view().RPM_Sensitiv_Enabled != 0;
    if (c.RPM_Virtual) {
        // A virtual speed signal closes the RPM window. Assigning Checked directly runs no
        // handler, so the button's handler is called by hand to clear the open flag and announce
        // the closing.
        if (calibration::state().Form_RPM_Open) {
            Ctl("Button_CFG_RPM_set").Checked = false;
            Button_CFG_RPM_setClick();
        }
        if (c.LPG_on)
            CFG_Infl_CollPress_Default();
        else
            CFG_Infl_CollPress_Set_All(0);
    } else {
        // Placed after Enable_Real_RPM_Editors so that the link's flag has the last word on the
        // sensitivity editors.
        Set_Enabled({"Label_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv"}, sensitivity);
    }
    // The virtual wording is also used for a real signal if the controller has no sensitivity
    // setting.
    const bool virtual_scaler = c.RPM_Virtual || !sensitivity;
    Control_State& b = Ctl("Button_CFG_RPM_Scaler");
    b.Text = shell::Translate_Once(virtual_scaler ? "Button_CFG_RPM_Scaler_V" : "Button_CFG_RPM_Scaler");
    b.Hint = shell::Wrap_Hint(shell::Translate_Once(virtual_scaler ? "RPM_Scaler_V_Hint" : "RPM_Scaler_Hint"),
                              shell::Settings().Hint_Length);
    CFG_Request_Transmit(159);
    Mark_CFG_Changes();
}

void Button_CFG_RPM_setClick()
{
    const bool down = Checked("Button_CFG_RPM_set");
    // The flag is set before the event goes out, so whoever handles the event already finds the
    // new state. Translation and initial filling are needed only on opening.
    calibration::state().Form_RPM_Open = down;
    Q_EMIT tools::tools_events().RPM_Form_Asked(down);
    if (down) {
        calibration::RPM_Form_Translate();
        calibration::RPM_Form_Init();
    }
    Controls_Changed();
}

void Button_CFG_RPM_ScalerClick()
{
    Q_EMIT tools::tools_events().RPM_Scaler_Form_Asked();
}

void Button_CFG_LambdaClick()
{
    Q_EMIT tools::tools_events().Lambda_Form_Asked();
}

// ---- Type combos ----

void ComboBox_CFG_RPM_SourceChange()
{
    Control_State& combo = Ctl("ComboBox_CFG_RPM_Source");
    // Text that is not in the list is replaced by the model's value, so box and model agree from
    // here on. The request below is made in both cases.
    if (Is_Name_Of(combo.Text, state().RPM_Source_List))
        Cfg().RPM_Source = combo.Text;
    else
        combo.Text = Cfg().RPM_Source;
    // The speed source matters at once: written whenever linked, whatever Transmit_Now says.
    CFG_Request_Transmit_Now(69);
    if (calibration::state().Form_RPM_Open)
        Q_EMIT tools::tools_events().RPM_Form_Follow_Asked();
    Controls_Changed();
}

void ComboBox_CFG_Liambda_TypeChange()
{
    Control_State& combo = Ctl("ComboBox_CFG_Liambda_Type");
    if (Is_Name_Of(combo.Text, state().Lambda_Type_List))
        Cfg().Liambda_Type = combo.Text;
    else
        combo.Text = Cfg().Liambda_Type;
    Set_Lambda_Type();
    // The support is shown in the new type's volts and written (letter 80).
    Apply_Param_Editor("Support_Lambda");
    Controls_Changed();
}

void ComboBox_CFG_Inject_TypeChange()
{
    Control_State& combo = Ctl("ComboBox_CFG_Inject_Type");
    if (Is_Name_Of(combo.Text, state().Inject_Type_List)) {
        // Must compare before the new type is stored. Choosing the same type again, or the first
        // type when none was set, does not ask for a new calibration run.
        if (combo.Text != Cfg().Inject_Type && !Cfg().Inject_Type.empty())
            Run_ACB_Message();
        Cfg().Inject_Type = combo.Text;
    } else {
        combo.Text = Cfg().Inject_Type;
    }
    // The type's default timing is set first and the type applied afterwards, so the timing
    // editors are shown from the new values.
    Default_Inject_Timing();
    Apply_Inject_Type();
    CFG_Request_Transmit(70);
    Mark_CFG_Changes();
    Controls_Changed();
}

void ComboBox_CFG_Level_TypeChange()
{
    Control_State& combo = Ctl("ComboBox_CFG_Level_Type");
    // After this branch the text and the model hold the same type, whichever way it went, so the
    // test for the software sensor further down sees the accepted type.
    if (Level_Type_Index(combo.Text) > 0)
        Cfg().Level_Type = combo.Text;
    else
        combo.Text = Cfg().Level_Type;
    Apply_Level_Type();
    Show_Level_Sensor();
    CFG_Request_Transmit(83);
    // The software sensor starts learning: the live level mode is unknown until it reports.
    if (combo.Text == Software_Level_Type)
        comm::level_mode_unknown();
    Controls_Changed();
}

void ComboBox_CFG_Map_TypeChange() { Select_MAP_Sensor(Ctl("ComboBox_CFG_Map_Type").Text); }

void ComboBox_CFG_PG_Yellow_WireChange() { Apply_Yellow_Wire_Mode(); }

// ---- Emergency gas-start counter ----

void Button_CFG_GAS_Accident_CurrentClick()
{
    // Without a link the shown count is left alone, since the controller's counter could not be
    // cleared with it.
    if (!comm::view().Link_Up_Flag)
        return;
    Ctl("Edit_CFG_GAS_Accident_Current").Text = "0";
    // The bit is added with an or, so that other requests already waiting in the control word are
    // kept.
    comm::list_state().Control_Word |= 2u;
    comm::Request_Job(comm::Comm_Request_Control_Word);
    Controls_Changed();
}

// ---- Influence buttons ----

void Button_CFG_Infl_ClearClick()
{
    // The buttons act on the option group shown: 13 and 15 have the general influences, and 14 has
    // either the RPM map or the collector pressure row, depending on RPM_Map_Enabled. An open map
    // pop-up is cleared as well, whatever the group.
    const int group = Current_Group();
    if (group == 13 || group == 15) {
        CFG_Influences_Clear();
    } else if (group == 14) {
        if (calibration::state().RPM_Map_Enabled)
            calibration::Depend_Reset_Cells();
        else
            CFG_Infl_CollPress_Set_All(0);
    }
    if (Map_Popup_Open())
        calibration::Depend_Reset_Cells();
    Controls_Changed();
}

void Button_CFG_Infl_DefaultClick()
{
    const int group = Current_Group();
    const bool lpg = Cfg().LPG_on != 0;
    if (group == 13 || group == 15) {
        CFG_Influences_Default();
        // The common defaults are set first and then overridden for methane with the same 20 and
        // 20 that RadioButton_CFG_CNGClick uses.
        if (!lpg) {
            Set_And_Apply("Infl_TempGas_S", 20);
            Set_And_Apply("Infl_TempGas_B", 20);
        }
    } else if (group == 14) {
        if (calibration::state().RPM_Map_Enabled)
            calibration::Depend_Default();
        else if (lpg)
            CFG_Infl_CollPress_Default();
        else
            CFG_Infl_CollPress_Set_All(0);
    }
    if (Map_Popup_Open())
        calibration::Depend_Default();
    Controls_Changed();
}

void Button_CFG_Infl_CollPress_SetClick()
{
    CFG_Infl_CollPress_Set_All(static_cast<int16_t>(Ctl("UpDown_CFG_Infl_CollPress").Position));
    Controls_Changed();
}

// ---- Level etalon ----

void UpDown_CFG_Level_EtalonClick()
{
    const int32_t p = Ctl("UpDown_CFG_Level_Etalon").Position;
    // A reference of 0 cannot be set with this button, so it is available only for another
    // position.
    Ctl("Button_CFG_LevelSensor_Set").Enabled = p != 0;
    // The smallest value that the level panel shows as p again.
    uint32_t etalon = static_cast<uint32_t>(std::trunc(p * 5.3644));
    // Truncation may land one step too low. Position 100 gives 536.44 and starts at 536, which is
    // then raised until the panel's own conversion shows at least 100. The top position 1200
    // starts at 6437, well within 16 bits.
    while (Level_Etalon_Position(etalon) < p)
        ++etalon;
    Cfg().Level_Etalon = static_cast<uint16_t>(std::min<uint32_t>(etalon, 0xFFFF));
    Ctl("Edit_CFG_Level_Etalon").Text = Format_General(p / 10.0);
    Controls_Changed();
}

void Button_CFG_LevelSensor_SetClick()
{
    // Does not write a reference of 0 but disables the button; clearing has its own button, which
    // sends the 0 itself.
    if (Ctl("UpDown_CFG_Level_Etalon").Position != 0)
        CFG_Request_Transmit_Now(83);
    else
        Ctl("Button_CFG_LevelSensor_Set").Enabled = false;
    Show_Level_Sensor();
    Controls_Changed();
}

void Button_CFG_LevelSensor_ClrClick()
{
    Ctl("Edit_CFG_Level_Etalon").Text = "0";
    // The model must hold 0 before letter 83 is asked for, since the request is made at once.
    Cfg().Level_Etalon = 0;
    Set_Position("UpDown_CFG_Level_Etalon", 0);
    CFG_Request_Transmit_Now(83);
    Controls_Changed();
}

// ---- Service time ----

void UpDown_CFG_ST_SetClick()
{
    Cfg().Service_Time = Ctl("UpDown_CFG_ST_Set").Position;
    Show_Service_Mileage();
    Controls_Changed();
}

void UpDown_CFG_ST_MileageClick()
{
    Configuration_Class& c = Cfg();
    // Hours are mileage divided by speed, with the fraction dropped: 10000 at a speed of 60 gives
    // 166. The model then takes the hours back from the control rather than from the division.
    const int32_t speed = Ctl("UpDown_CFG_ST_Speed").Position;
    // Without a speed no mileage converts into hours: they stay as they are.
    if (speed > 0)
        Set_Position("UpDown_CFG_ST_Set", Ctl("UpDown_CFG_ST_Mileage").Position / speed);
    c.Service_Time_Speed = speed;
    c.Service_Time = Ctl("UpDown_CFG_ST_Set").Position;
    Controls_Changed();
}

void Button_CFG_ST_SetClick()
{
    Configuration_Class& c = Cfg();
    // The counter runs in minutes and the setting in hours: 166 hours become 9960. It is set
    // before the display and the write job, which both follow it.
    c.Service_Time_Cnt = c.Service_Time * 60;
    Show_Service_Time();
    comm::Request_Job(comm::Comm_Request_Service_Time_Set);
    // Messages are removed by their text, so the same translated string has to be used as when
    // they were shown. A newly set interval makes both of them obsolete.
    shell::Remove_Status_Message(shell::Translate_Once("ST_Message_Din_Indic"));
    shell::Remove_Status_Message(shell::Translate_Once("ST_Message_Block_Indic"));
    Controls_Changed();
}

void Button_CFG_ST_ClrClick()
{
    // Clearing also lifts the gas block, and all three fields are zeroed before the job is
    // requested.
    Configuration_Class& c = Cfg();
    c.Service_Time = 0;
    c.Service_Time_Cnt = 0;
    c.Service_Time_Block = 0;
    Show_Service_Time();
    comm::Request_Job(comm::Comm_Request_Service_Time_Set);
    shell::Remove_Status_Message(shell::Translate_Once("ST_Message_Din_Indic"));
    shell::Remove_Status_Message(shell::Translate_Once("ST_Message_Block_Indic"));
    Controls_Changed();
}

void Button_CFG_ST_RefreshClick() { comm::Request_Job(comm::Comm_Request_Service_Time_Read); }

void CheckBox_CFG_ST_Block_GasClick()
{
    // No letter is asked for here: the block is only stored and marked as a change.
    Cfg().Service_Time_Block = Checked("CheckBox_CFG_ST_Block_Gas");
    Check_Service_Block_Message();
    Mark_CFG_Changes();
}

void Show_Lambda_Panels(bool on)
{
    Q_EMIT tools::tools_events().Lambda_Sensor_Changed(on);
}

// ---- RPM-dependence grid ----

Grid_Cell_Color Grid_RPM_Cell_Color(const std::string& text, bool selected, bool operating_point, uint8_t work_state)
{
    // The order sets the priority: the operating point covers the selection, and the selection
    // covers the cell's value. Both decimal signs are accepted for the neutral factor, but the
    // text must match exactly, so "1.0" counts as changed.
    if (operating_point)
        return work_state == comm::Work_Gas ? Grid_Cell_Color::Gas_Point : Grid_Cell_Color::Petrol_Point;
    if (selected)
        return Grid_Cell_Color::Selected;
    return text == "1.00" || text == "1,00" ? Grid_Cell_Color::Default_Edit : Grid_Cell_Color::Not_Default;
}

uint32_t Grid_RPM_Color_Value(Grid_Cell_Color c)
{
    switch (c) {
    case Grid_Cell_Color::Default_Edit: return shell::Default_Edit_Color();
    case Grid_Cell_Color::Not_Default: return shell::Scheme_Color(52);
    case Grid_Cell_Color::Selected: return shell::Scheme_Color(93);
    case Grid_Cell_Color::Gas_Point: return shell::Scheme_Color(12);
    case Grid_Cell_Color::Petrol_Point: return shell::Scheme_Color(14);
    }
    // Reached only by a value outside the enumeration, which is then drawn like an unchanged cell.
    return shell::Default_Edit_Color();
}

void Grid_RPMKeyDown(int key)
{
    constexpr int VK_F1 = 112, VK_F8 = 119, VK_F10 = 121;
    // F1 to F8 ask for main pages 0 to 7: F3 has code 114 and gives page 2. F9 is not caught and
    // goes on to the grid like any other key.
    if (key >= VK_F1 && key <= VK_F8) {
        Q_EMIT tools::tools_events().Main_Page_Asked(key - VK_F1);
        return;
    }
    if (key == VK_F10) {
        // As F10 anywhere else: the shutdown sequence, and the program goes on.
        Q_EMIT tools::tools_events().Main_Shutdown_Asked();
        return;
    }
    calibration::Depend_Grid_Key(key);
}

QTimer& Timer_CFG_RPM_Tail()
{
    // Made on first use, in the tools layer's state: a renewed program has it stopped.
    std::unique_ptr<QTimer>& t = tools::tools_layer().Timer_CFG_RPM_Tail;
    // Repeats every 500 ms once started, but is not started here; that is up to the caller. The
    // timer belongs to the layer's state, and the connection ends with it.
    if (!t) {
        t = std::make_unique<QTimer>();
        t->setInterval(500);
        QObject::connect(t.get(), &QTimer::timeout, [] { Timer_CFG_RPM_TailTimer(); });
    }
    return *t;
}

void Timer_CFG_RPM_TailTimer() { calibration::Depend_Tail_Timer(); }

// Adds the page controls that these handlers and the live display use. The number given with each
// is its option group, with 0 for the influence buttons, which serve several groups.
void Build_Handler_Controls()
{
    Add_Ctl("Button_CFG_RPM_Scaler", Control_Kind::Button, 4);
    // The influence buttons sit below the boxes and act on the group shown.
    Add_Ctl("Button_CFG_Infl_Clear", Control_Kind::Button, 0);
    Add_Ctl("Button_CFG_Infl_Default", Control_Kind::Button, 0);
    Add_Ctl("ComboBox_CFG_Map_Type", Control_Kind::ComboBox, 9);
    Add_Ctl("Label_CFG_Map_Type", Control_Kind::Label, 9);
    // The software level sensor's reference, in tenths of its display.
    Add_Ctl("Panel_CFG_Gas_Level_Soft", Control_Kind::Label, 8);
    Add_Ctl("Panel_CFG_Gas_Level_Switch", Control_Kind::Label, 8);
    Add_Ctl("Label_CFG_Level_Etalon", Control_Kind::Label, 8);
    Add_Ctl("Edit_CFG_Level_Etalon", Control_Kind::Edit, 8);
    Control_State& etalon = Add_Ctl("UpDown_CFG_Level_Etalon", Control_Kind::UpDown, 8);
    etalon.Min = 0;
    // In tenths: the largest reference is shown as 120.
    etalon.Max = 1200;
    // The scale beside the level marker (volts, or the reference's shares in work mode) and the
    // current reading.
    Add_Ctl("Label_CFG_Level_0", Control_Kind::Label, 8).Text = "0";
    Add_Ctl("Label_CFG_Level_5", Control_Kind::Label, 8).Text = "2.5";
    Add_Ctl("Label_CFG_Level_10", Control_Kind::Label, 8).Text = "5.0";
    Add_Ctl("Label_CFG_Level_Sensor_Current", Control_Kind::Label, 8);
    Add_Ctl("Edit_CFG_Level0", Control_Kind::Edit, 8);
    // What the live replies show on the page: the software sensor's count in reference units,
    // the two pressures and the engine speed beside the switching speeds.
    Add_Ctl("Label_CFG_Level_Current", Control_Kind::Label, 8).Visible = false;
    Add_Ctl("Edit_CFG_Level_Current", Control_Kind::Edit, 8).Visible = false;
    for (const char* n : {"PressureVap", "PressureCol"}) {
        Add_Ctl(std::string("Label_CFG_") + n, Control_Kind::Label, 9);
        Add_Ctl(std::string("Edit_CFG_") + n, Control_Kind::Edit, 9);
    }
    Add_Ctl("Label_CFG_GP_RPM_Current", Control_Kind::Label, 3);
    Add_Ctl("Edit_CFG_GP_RPM_Current", Control_Kind::Edit, 3);
    // The RPM-dependence map takes group 14's place while the controller has one.
    Add_Ctl("Panel_CFG_Depend", Control_Kind::Label, 14).Visible = false;
    // The RPM window's toggle is down while the window is open.
    Ctl("Button_CFG_RPM_set").Checked = false;
    // So is the injection-type detection's, beside the injection kinds.
    Add_Ctl("Button_Inject_Detect", Control_Kind::Button, 5);
}

void Button_Inject_DetectClick()
{
    // Passes on the toggle's present state, so the button must already be switched when this runs:
    // down asks for the window, up asks for it to close.
    Q_EMIT tools::tools_events().Inject_Detect_Form_Asked(Checked("Button_Inject_Detect"));
}

} // namespace configuration
