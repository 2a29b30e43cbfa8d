#include "tools/configuration/CFG_Show.h"

#include "core/Shell_Events.h"
#include "core/UI_Events.h"

#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/Controls_Change_Batch.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/SL_Model_View.h"
#include "model/CFG_Limits.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "link/Firmware_Features.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/Param_File.h"
#include "core/Shell_State.h"

#include <array>
#include <string>
#include <vector>

namespace configuration {

namespace {

void Show(const char* editor, int32_t raw) { Show_Editor(editor, raw); }

// An editor shows the field the parameter table gives it.
void Show_Field(const char* editor)
{
    if (const Param_Desc* row = Find_Param_By_Editor(editor))
        Show_Editor(editor, row->field.Get_Int(Cfg()));
}

// The rows with an editor of each step, in table order: the table is fixed, and every shown car
// file asks for each step's.
const std::vector<const Param_Desc*>& Step_Rows(Show_Step step)
{
    static const auto by_step = [] {
        std::array<std::vector<const Param_Desc*>, static_cast<size_t>(Show_Step::Preheating_Temp) + 1> rows;
        for (const Param_Desc& row : Parameter_Table())
            if (row.editor && static_cast<size_t>(row.show) < rows.size())
                rows[static_cast<size_t>(row.show)].push_back(&row);
        return rows;
    }();
    return by_step[static_cast<size_t>(step)];
}

// The editors the table shows at this step, in table order.
void Show_Fields(Show_Step step)
{
    for (const Param_Desc* row : Step_Rows(step))
        if (const Editor_Desc* e = Find_Row_Editor(*row))
            Show_Editor(*e, row->field.Get_Int(Cfg()));
}

// The field holds the value its change mark compares with.
bool At_Reference(const Param_Desc& row) { return row.field.Get_Int(Cfg()) == Param_Mark_Reference(row, Cfg()); }

// A row named by a literal: the table is fixed, so the row is found once per name and then taken
// by the literal's address (a shown file asks for about eighty).
const Param_Desc* Row_Named(const char* literal)
{
    struct Slot {
        const char* Name = nullptr;
        const Param_Desc* Row = nullptr;
    };
    static std::array<Slot, 256> rows;
    Slot& slot = rows[(reinterpret_cast<uintptr_t>(literal) >> 2) & (rows.size() - 1)];
    if (slot.Name != literal)
        slot = {literal, Find_Param(literal)};
    return slot.Row;
}

template <std::size_t N> bool At_Reference(const char (&name)[N])
{
    const Param_Desc* row = Row_Named(name);
    return row && At_Reference(*row);
}

// A box or radio button the model changes runs its handler, as a click would; while the page is
// being filled the handlers store the same values again and their write requests are dropped.
// Each is named whole by a literal: found once, then taken by the literal's address.
void Check(Ctl_Name box, bool on) { Set_Checked(box, on); }
void Radio(Ctl_Name radio, bool on)
{
    // A radio button cleared here is cleared alone: its group's selected one is set on its own line.
    if (!on)
        Ctl(radio).Checked = false;
    else
        Set_Checked(radio, true);
}
void Combo(Ctl_Name combo, const std::string& text) { Ctl(combo).Text = text; }
bool Enabled(Ctl_Name name) { return Ctl_Enabled(name); }

// A flag whose editor is disabled for the connected controller is written back as false.
void Flag_Shown(uint8_t& flag, Ctl_Name box, Ctl_Name enabled_by)
{
    if (!Enabled(enabled_by))
        flag = 0;
    Check(box, flag != 0);
}

// Colours one editor: normal unless the condition holds, the editor is enabled and the value
// differs from its reference.
void Mark(Control_State& c, bool condition, bool equal)
{
    c.Color = (!condition || !c.Enabled || equal) ? Mark_Color::Normal : Mark_Color::Not_Default;
}
void Mark(Ctl_Name name, bool condition, bool equal) { Mark(Ctl(name), condition, equal); }

// Set while Show_CFG fills the page: the handlers and limits it runs ask for the marks again and
// again, and each asking colours every editor afresh, so only its own last one counts. Two marks
// may be left as they were: those still follow every asking.
struct Hold_Marks {
    Hold_Marks() { ++page_state().Marks_Held; }
    ~Hold_Marks() { --page_state().Marks_Held; }
    Hold_Marks(const Hold_Marks&) = delete;
    Hold_Marks& operator=(const Hold_Marks&) = delete;
};

// The preheating temperature keeps its colour while the preheating time is enabled and it is not.
void Mark_Preheating_Temp()
{
    if (!Enabled("Edit_CFG_PG_Preheating"))
        Ctl("Edit_CFG_PG_Preheating_Temp").Color = Mark_Color::Normal;
    else if (Enabled("Edit_CFG_PG_Preheating_Temp"))
        Mark("Edit_CFG_PG_Preheating_Temp", true, At_Reference("PG_Preheating_Temp"));
}

// The whole model into the controls, the handlers of what it changes run as clicks would.
void Fill_CFG_Page();

bool Mazda_Box() { return Enabled("CheckBox_CFG_MAZDA_ON_Inject") || Enabled("CheckBox_CFG_LANOS_ON_Inject"); }

// The second injection box keeps its colour while neither box is offered.
void Mark_Lanos_Box()
{
    if (Mazda_Box())
        Mark("CheckBox_CFG_LANOS_ON_Inject", true, At_Reference("LANOS_ON_Inject"));
}

} // namespace

void Show_CFG()
{
    // The handlers, limits and marks run on the way each say the controls changed: the pages
    // mirror them once, when the whole configuration is shown.
    Controls_Change_Batch once;
    Decimal_Point_Held point;
    {
        Hold_Marks held;
        Fill_CFG_Page();
    }
    // Whatever the flag was before, a shown configuration leaves the page ready.
    shell::state().UI_Ready_Flag = 1;
    Mark_CFG_Changes();
    Controls_Changed();
}

namespace {

void Fill_CFG_Page()
{
    shell::state().UI_Ready_Flag = 0;
    Configuration_Class& c = Cfg();
    Show_About_Fields();

    Show_Fields(Show_Step::Switch_PG);
    Flag_Shown(c.PG_Preheating, "CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating");
    Enable_Preheating_Editors(c.PG_Preheating != 0 && Enabled("Label_CFG_PG_Preheating"));
    Show_SL_Preheating();

    Check("CheckBox_CFG_GP_Buzzer", c.GP_Buzzer);
    Show_Fields(Show_Step::Switch_GP);

    Show_Fields(Show_Step::Diff_Pressure_Influence);
    CFG_Limit_Inf_Diff_Press();
    Show_Fields(Show_Step::Coll_Pressure_Influence);
    CFG_Limit_Inf_Coll_Press();
    CFG_Limit_Inf_Coll_Press_Big();
    Show_Fields(Show_Step::Temp_Lambda_Influence);

    Radio("RadioButton_CFG_Check_Sensors1", c.Check_Sensors);
    Radio("RadioButton_CFG_Check_Sensors2", !c.Check_Sensors);
    Check("CheckBox_CFG_Sensor_OFF", c.Sensor_OFF);
    Check("CheckBox_CFG_Save_Map", c.Save_Map);

    if (shell::Settings().Service_View) {
        const bool cap = comm::view().Cap_Map_Save != 0;
        for (const char* n : {"Label_CFG_Num_Save_Map", "Edit_CFG_Num_Save_Map", "UpDown_CFG_Num_Save_Map"})
            Ctl(n).Visible = cap;
        Control_State& period = Ctl("UpDown_CFG_Period_Save_Map");
        if (cap) {
            period.Increment = 1;
            period.Max = 15;
            Show("Period_Save_Map", c.Period_Save_Map & 0x0F);
            Show("Num_Save_Map", (c.Period_Save_Map & 0xF0) >> 4);
        } else {
            period.Increment = 10;
            period.Max = 255;
            Show_Field("Period_Save_Map");
        }
    }

    Show_Fields(Show_Step::Save_Map_Temp);
    Combo("ComboBox_CFG_RPM_Source", c.RPM_Source);

    Check("CheckBox_CFG_Polarity_Plius", c.Polarity_Pulse);
    Check("CheckBox_CFG_Polarity_Minus", !c.Polarity_Pulse);

    Radio("RadioButton_CFG_NoSequentInjection", c.NoSequentInject);
    Radio("RadioButton_CFG_MonoInjection", c.MonoInject);
    Radio("RadioButton_CFG_SequentInjection", !c.NoSequentInject && !c.MonoInject);

    Combo("ComboBox_CFG_Inject_Type", c.Inject_Type);
    Show_Fields(Show_Step::Inject_Num);
    Apply_Inject_Num();
    Show_Fields(Show_Step::Inject_Range);

    Show_Fields(Show_Step::Pressure_Sensor);
    Check("CheckBox_CFG_Liambda_Sensor", c.Liambda_Sensor);
    Combo("ComboBox_CFG_Liambda_Type", c.Liambda_Type);
    Set_Lambda_Type();
    // The lambda supports are shown in volts of the type just set, not of the previous one.
    Show_Field("Support_Lambda");

    Combo("ComboBox_CFG_Level_Type", c.Level_Type);
    Check("CheckBox_CFG_Level_Invert", c.Level_Invert);
    Check("CheckBox_CFG_Level_90", c.Level_90);
    Check("CheckBox_CFG_Level_Low", c.Level_Low);

    Show_Level_Sensor();
    Show_MAP_Sensor();
    Show_Car_Record();
    CFG_Show_Parameters();
    Apply_Inject_Type();
}

} // namespace

void Show_About_Fields()
{
    // The program box's caption names the controller's model.
    Q_EMIT shell::shell_events().About_Fields_Due();
    const Configuration_Class& c = Cfg();
    Ctl("Edit_About_Ver").Text = c.Program_Version;
    Ctl("Edit_About_Date").Text = c.Program_Date;
    // Work counters are kept in minutes and shown in hours.
    Ctl("Edit_About_Work_Gas").Text = Format_Fixed(c.Work_Gas / 60.0, 2);
    Ctl("Edit_About_Work_Petrol").Text = Format_Fixed(c.Work_Petrol / 60.0, 2);
}

void Show_Car_Record()
{
    const Configuration_Class& c = Cfg();
    // The number's consequences (enabled fields, the file's state) follow only a new number: the
    // state looks the file up, which a folder of thousands of cars makes worth sparing.
    Control_State& number = Ctl("Edit_Car_Num");
    const std::string shown = shell::Strip_Extension(shell::Settings().CFG_File_Name);
    const bool new_number = number.Text != shown;
    number.Text = shown;
    Ctl("Edit_Car_Model").Text = c.Car_Model;
    Ctl("Edit_Car_Engine").Text = c.Car_Engine;
    Ctl("Edit_Car_Jet").Text = c.Car_Jet;
    Ctl("Label_Date_Save_set").Text = c.Date_Save;
    Ctl("Edit_Date_Mounting_set").Text = c.Date_Mounting;
    Ctl("Edit_User_Name").Text = c.User_Name;
    Ctl("Edit_User_Phone").Text = c.User_Phone;
    Ctl("Edit_User_Address").Text = c.User_Address;
    Ctl("Edit_User_eMail").Text = c.User_eMail;
    Ctl("Memo_Car_Comments").Text = Car_Comments_For_Memo(c.Car_Comments);
    if (new_number)
        Show_Car_Number_State();
}

namespace {

// The engine-speed input: sensitivity, filter and the automatic filter.
void Show_RPM_Input()
{
    Configuration_Class& c = Cfg();
    Show_Fields(Show_Step::RPM_Input);
    Check("CheckBox_CFG_RPM_AutoFilter", c.RPM_AutoFilter);
    if (Enabled("Label_CFG_RPM_AutoFilter") && Enabled("CheckBox_CFG_RPM_AutoFilter")) {
        Enable_RPM_Filter_Editor(!c.RPM_AutoFilter);
    } else if (!Enabled("Label_CFG_RPM_AutoFilter")) {
        c.RPM_AutoFilter = 0;
        Check("CheckBox_CFG_RPM_AutoFilter", false);
    }
    // The sensitivity's step follows its range; at 11 and 301..309 it stays as it was.
    Control_State& sens = Ctl("UpDown_CFG_RPM_Sensitiv");
    if (sens.Position >= 2 && sens.Position <= 10)
        sens.Increment = 2;
    else if (sens.Position >= 12 && sens.Position <= 300)
        sens.Increment = 10;
    else if (sens.Position >= 310 && sens.Position <= 2000)
        sens.Increment = 50;
}

// Switching by engine speed, the map-saving speed range and the collector-pressure bands.
void Show_Switch_Over()
{
    Configuration_Class& c = Cfg();
    Flag_Shown(c.GP_RPM_Temp, "CheckBox_CFG_GP_RPM_Temp", "CheckBox_CFG_GP_RPM_Temp");
    Show_Fields(Show_Step::RPM_Switch);
    {
        Enable_GP_RPM_Editors(Box_On("CheckBox_CFG_GP_RPM_Temp"));
    }

    Show_Fields(Show_Step::RPM_Bands);
    Ctl("Edit_CFG_RPM_CollPress_2L").Text = std::to_string(c.RPM_CollPress_1);
    Ctl("Edit_CFG_RPM_CollPress_3L").Text = std::to_string(c.RPM_CollPress_2);
    Ctl("Edit_CFG_RPM_CollPress_4R").Text = std::to_string(c.RPM_CollPress_3);
}

// Gas kind; the methane variator only with methane.
void Show_Gas_Kind()
{
    Configuration_Class& c = Cfg();
    if (!Enabled("RadioButton_CFG_CNG"))
        c.LPG_on = 1;
    Radio("RadioButton_CFG_LPG", c.LPG_on);
    Radio("RadioButton_CFG_CNG", !c.LPG_on);
    Enable_CNG_Variator_Controls(!c.LPG_on);
    if (c.LPG_on)
        c.CNG_Variator = 0;
    Check("CheckBox_CFG_CNG_Variator", c.CNG_Variator);
}

void Show_Petrol_Options()
{
    Configuration_Class& c = Cfg();
    // The controller's petrol options first, then the injection kind: the filter goes with
    // sequential injection, the pass with the non-sequential one.
    comm::Version_Gate_Petrol_Filter();
    if (Enabled("Label_CFG_Petrol_Filter_ON"))
        Enable_Petrol_Filter_Controls(Ctl("RadioButton_CFG_SequentInjection").Checked);
    if (Enabled("Label_CFG_Petrol_Filter_ON")) {
        Check("CheckBox_CFG_Petrol_Filter_ON", c.Petrol_Filter_ON);
        Enable_Petrol_Filter_Editors(Box_On("CheckBox_CFG_Petrol_Filter_ON"));
        Show_Fields(Show_Step::Petrol_Filter);
    } else {
        c.Petrol_Filter_ON = 0;
        Check("CheckBox_CFG_Petrol_Filter_ON", false);
    }
    if (Enabled("Label_CFG_Petrol_Pass_ON"))
        Enable_Petrol_Pass_Controls(Ctl("RadioButton_CFG_NoSequentInjection").Checked);
    if (Enabled("Label_CFG_Petrol_Pass_ON")) {
        Check("CheckBox_CFG_Petrol_Pass_ON", c.Petrol_Pass_ON);
    } else {
        c.Petrol_Pass_ON = 0;
        Check("CheckBox_CFG_Petrol_Pass_ON", false);
    }
}

// Preheating, vaporizer switching, automatic injection and the options of the newer firmware.
void Show_Second_Generation_Options()
{
    Configuration_Class& c = Cfg();
    Show_Fields(Show_Step::Preheating);
    Flag_Shown(c.Inject_Auto, "CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto");
    Show_Fields(Show_Step::Inject_Auto);
    Flag_Shown(c.Auto_Corr_MAP, "CheckBox_CFG_Auto_Corr_Map", "Label_CFG_Auto_Corr_Map");

    Check("CheckBox_CFG_GP_Link", c.GP_Link);
    Check("CheckBox_CFG_RPM_Virtual", c.RPM_Virtual);
    Check("CheckBox_CFG_Inject_PMC", c.Inject_PMC);
    Check("CheckBox_CFG_Inject_SC", c.Inject_SC);
    Check("CheckBox_CFG_Inject_Corr", c.Inject_Corr);
    Show_Fields(Show_Step::Inject_Corr);
    Enable_Inject_Corr_Editors(Box_On("CheckBox_CFG_Inject_Corr"));

    Check("CheckBox_CFG_PG_GAS_Accident", c.PG_GAS_Accident);
    Check("CheckBox_CFG_MAZDA_ON_Inject", c.MAZDA_ON_Inject);
    Show_Fields(Show_Step::Petrol_Options);
    Check("CheckBox_CFG_GP_RPM_Petrol_Idle", c.GP_RPM_Petrol_Idle_ON);
    Show_Fields(Show_Step::Petrol_Idle);
    Check("CheckBox_CFG_GP_Cut_Off_Mode_Time", c.GP_Cut_Off_Mode_Time_ON);
    Show_Fields(Show_Step::Cut_Off);
    Check("CheckBox_CFG_PG_GAS_Hot_Engine", c.PG_GAS_Hot_Engine);
    Enable_Petrol_Idle_Editor(Box_On("CheckBox_CFG_GP_RPM_Petrol_Idle"));
    Enable_Cut_Off_Time_Editor(Box_On("CheckBox_CFG_GP_Cut_Off_Mode_Time"));

    // The timing editors show their values even while another mode hides them.
    Show_Fields(Show_Step::Yellow_Wire);
    Show_Yellow_Wire_Mode();

    Check("CheckBox_CFG_Enrichment_Petrol", c.Enrichment_Petrol_ON);
    Show_Fields(Show_Step::Enrichment);
    Enable_Enrichment_Petrol_Controls(c.Enrichment_Petrol_ON != 0 && Enabled("CheckBox_CFG_Enrichment_Petrol"));
    Check("CheckBox_CFG_Level_DIN1", c.Level_DIN1);

    if (Enabled("CheckBox_CFG_GP_Pressure_High")) {
        Check("CheckBox_CFG_GP_Pressure_High", c.GP_Pressure_High_ON);
        Enable_GP_Pressure_High_Editor(c.GP_Pressure_High_ON != 0);
    }
}

// Blow-off valve; its pause is at least the pulse and two cycles of the injectors.
void Show_Blow_Off()
{
    Configuration_Class& c = Cfg();
    Check("CheckBox_CFG_BO_On", c.Blow_Off_Mode_ON);
    Check("CheckBox_CFG_BO_Valve_ON", c.Blow_Off_Valve_ON);
    Check("CheckBox_CFG_BO_Full_Group", c.Blow_Off_Full_Group_ON);
    Show_Fields(Show_Step::Blow_Off);
    Enable_Blow_Off_Editors(Box_On("CheckBox_CFG_BO_On"));
    Limit_Blow_Off_Period();
    Show_Fields(Show_Step::Blow_Off_Period);
}

} // namespace

void CFG_Show_Parameters()
{
    Show_RPM_Input();
    Show_Switch_Over();
    Show_Gas_Kind();
    CFG_Show_Supports();
    CFG_Show_Influences();
    CFG_Limit_Infl_CollPress_S();
    CFG_Limit_Infl_CollPress_B();
    CFG_Limit_Infl_DiffPress_S();
    CFG_Limit_Infl_DiffPress_B();
    Show_Petrol_Options();
    Show_Second_Generation_Options();
    Show_Blow_Off();
    Check("CheckBox_CFG_LANOS_ON_Inject", Cfg().LANOS_ON_Inject);
    Show_Fields(Show_Step::Preheating_Temp);
    Show_Service_Time();
}

void CFG_Show_Supports()
{
    Show_Fields(Show_Step::Supports);
}

void CFG_Show_Influences()
{
    Show("Infl_CollPress", 20);
    for (const char* n : {"Infl_CollPress_S0", "Infl_CollPress_S1", "Infl_CollPress_S2", "Infl_CollPress_S3",
                          "Infl_CollPress_B0", "Infl_CollPress_B1", "Infl_CollPress_B2", "Infl_CollPress_B3",
                          "Infl_DiffPress_S", "Infl_DiffPress_B", "Infl_TempGas_S", "Infl_TempGas_B", "Infl_Lambda"})
        Show_Field(n);
}

void Mark_CFG_Changes()
{
    if (shell::Settings().Skin_On)
        return;
    if (page_state().Marks_Held) {
        Mark_Preheating_Temp();
        Mark_Lanos_Box();
        Controls_Changed();
        return;
    }
    for (const Param_Desc& row : Parameter_Table()) {
        if (!row.mark_always)
            continue;
        if (Control_State* box = Find_Row_Edit_Box(row))
            Mark(*box, true, At_Reference(row));
        else
            Mark(std::string_view(Joined_Name("Edit_CFG_", row.editor)), true, At_Reference(row));
    }
    Mark("CheckBox_CFG_PG_Preheating", Enabled("CheckBox_CFG_PG_Preheating"), At_Reference("PG_Preheating"));
    Mark("Edit_CFG_PG_Preheating", Enabled("Edit_CFG_PG_Preheating"), At_Reference("PG_Preheating_ms"));
    Mark_Preheating_Temp();
    Mark("CheckBox_CFG_GP_Buzzer", true, At_Reference("GP_Buzzer"));
    Mark("Edit_CFG_GP_TempVap", Enabled("UpDown_CFG_GP_TempVap"), At_Reference("GP_TempVap"));
    const bool rpm_temp = Enabled("CheckBox_CFG_GP_RPM_Temp");
    Mark("CheckBox_CFG_GP_RPM_Temp", rpm_temp, At_Reference("GP_RPM_Temp"));
    const bool rpm_temp_on = rpm_temp && Ctl("CheckBox_CFG_GP_RPM_Temp").Checked;
    Mark("Edit_CFG_GP_RPM_Petrol", rpm_temp_on, At_Reference("GP_RPM_Petrol"));
    Mark("Edit_CFG_GP_RPM_Gas", rpm_temp_on, At_Reference("GP_RPM_Gas"));
    Mark("CheckBox_CFG_RPM_AutoFilter", Enabled("Label_CFG_RPM_AutoFilter"), At_Reference("RPM_AutoFilter"));
    Mark("CheckBox_CFG_Save_Map", Enabled("CheckBox_CFG_Save_Map"), At_Reference("Save_Map"));
    Mark("Edit_CFG_SaveMap_RPM_From", Enabled("Label_CFG_SaveMap_RPM"), At_Reference("SaveMap_RPM_From"));
    Mark("Edit_CFG_SaveMap_RPM_To", Enabled("Label_CFG_SaveMap_RPM"), At_Reference("SaveMap_RPM_To"));
    Mark("CheckBox_CFG_Auto_Corr_Map", Enabled("Label_CFG_Auto_Corr_Map"), At_Reference("Auto_Corr_MAP"));
    // A type with fixed timing disables these editors; they then show their normal colour rather
    // than a mark left from before the type was applied.
    const bool free_timing = Enabled("Label_CFG_Inject_PWM");
    Mark("Edit_CFG_Inject_Start", free_timing, At_Reference("Inject_Start"));
    Mark("Edit_CFG_Inject_PWM_DutyCycle", free_timing, At_Reference("Inject_Duty"));
    Mark("Edit_CFG_Inject_PWM_Freq", free_timing, At_Reference("Inject_Period"));
    Mark("RadioButton_CFG_Check_Sensors1", true, At_Reference("Check_Sensors"));
    Mark("RadioButton_CFG_Check_Sensors2", true, At_Reference("Check_Sensors"));
    Mark("CheckBox_CFG_Sensor_OFF", true, At_Reference("Sensor_OFF"));
    struct Edit_Mark {
        Ctl_Name Edit;
        bool Equal;
    };
    const Edit_Mark breakpoints[] = {{"Edit_CFG_RPM_CollPress_1R", At_Reference("RPM_CollPress_1")},
                                     {"Edit_CFG_RPM_CollPress_2L", At_Reference("RPM_CollPress_1")},
                                     {"Edit_CFG_RPM_CollPress_2R", At_Reference("RPM_CollPress_2")},
                                     {"Edit_CFG_RPM_CollPress_3L", At_Reference("RPM_CollPress_2")},
                                     {"Edit_CFG_RPM_CollPress_3R", At_Reference("RPM_CollPress_3")},
                                     {"Edit_CFG_RPM_CollPress_4R", At_Reference("RPM_CollPress_3")}};
    for (const Edit_Mark& b : breakpoints)
        Mark(b.Edit, true, b.Equal);
    Mark("CheckBox_CFG_Inject_Auto", Enabled("Label_CFG_Inject_Auto"), At_Reference("Inject_Auto"));
    Mark("Edit_CFG_Inject_Auto", Enabled("Edit_CFG_Inject_Auto"), At_Reference("Inject_AutoTempGas"));
    Mark("CheckBox_CFG_GP_Link", true, At_Reference("GP_Link"));
    Mark("CheckBox_CFG_RPM_Virtual", true, At_Reference("RPM_Virtual"));
    Mark("CheckBox_CFG_Inject_SC", Enabled("Label_CFG_Inject_SC"), At_Reference("Inject_SC"));
    Mark("CheckBox_CFG_Inject_PMC", Enabled("Label_CFG_Inject_PMC"), At_Reference("Inject_PMC"));
    const bool corr = Enabled("CheckBox_CFG_Inject_Corr");
    Mark("CheckBox_CFG_Inject_Corr", corr, At_Reference("Inject_Corr"));
    const bool corr_on = corr && Ctl("CheckBox_CFG_Inject_Corr").Checked;
    Mark("Edit_CFG_Inject_Corr_Count", corr_on, At_Reference("Inject_Corr_Count"));
    Mark("Edit_CFG_Inject_Corr_Factor", corr_on, At_Reference("Inject_Corr_Factor"));
    Mark("CheckBox_CFG_PG_GAS_Accident", Enabled("Label_CFG_PG_GAS_Accident"), At_Reference("PG_GAS_Accident"));
    const bool mazda_box = Mazda_Box();
    if (mazda_box) {
        Mark("CheckBox_CFG_MAZDA_ON_Inject", true, At_Reference("MAZDA_ON_Inject"));
        Mark_Lanos_Box();
    } else {
        Ctl("CheckBox_CFG_MAZDA_ON_Inject").Color = Mark_Color::Normal;
    }
    if (mazda_box && Enabled("Label_CFG_MAZDA_Factor_Inject"))
        Mark("Edit_CFG_MAZDA_Factor_Inject", true, At_Reference("MAZDA_Factor_Inject"));
    else
        Ctl("Edit_CFG_MAZDA_Factor_Inject").Color = mazda_box ? Mark_Color::Btn_Face : Mark_Color::Normal;
    Mark("Edit_CFG_GAS_Accident_Count", Enabled("Label_CFG_GAS_Accident_Count") && Enabled("Label_CFG_PG_GAS_Accident"),
         At_Reference("GAS_Accident_Count"));
    const bool high_box = Enabled("CheckBox_CFG_GP_Pressure_High");
    Mark("Edit_CFG_GP_Pressure_High",
         (high_box && Ctl("CheckBox_CFG_GP_Pressure_High").Checked) || (!high_box && Enabled("Label_CFG_GP_Pressure_High")),
         At_Reference("GP_Pressure_High"));
    // One or two editors follow a box.
    struct Box_With_Edits {
        Ctl_Name Box;
        bool Box_Equal;
        int Edit_Count;
        Edit_Mark Edits[2];
    };
    const bool idle = At_Reference("GP_RPM_Petrol_Idle");
    const bool cut_off = At_Reference("GP_Cut_Off_Mode_Time");
    const bool filter = At_Reference("Petrol_Filter_Factor");
    const Box_With_Edits boxes[] = {
        {"CheckBox_CFG_GP_RPM_Petrol_Idle", At_Reference("GP_RPM_Petrol_Idle_ON"), 1,
         {{"Edit_CFG_GP_RPM_Petrol_Idle", idle}, {"Edit_CFG_GP_RPM_Petrol_Idle", idle}}},
        {"CheckBox_CFG_GP_Cut_Off_Mode_Time", At_Reference("GP_Cut_Off_Mode_Time_ON"), 1,
         {{"Edit_CFG_GP_Cut_Off_Mode_Time", cut_off}, {"Edit_CFG_GP_Cut_Off_Mode_Time", cut_off}}},
        {"CheckBox_CFG_Petrol_Filter_ON", At_Reference("Petrol_Filter_ON"), 1,
         {{"Edit_CFG_Petrol_Filter_Factor", filter}, {"Edit_CFG_Petrol_Filter_Factor", filter}}},
        {"CheckBox_CFG_Enrichment_Petrol", At_Reference("Enrichment_Petrol_ON"), 2,
         {{"Edit_CFG_Enrichment_Petrol_RPM", At_Reference("Enrichment_Petrol_RPM")},
          {"Edit_CFG_Enrichment_Petrol_mls", At_Reference("Enrichment_Petrol_mls")}}},
    };
    for (const Box_With_Edits& b : boxes) {
        Control_State& box = Ctl(b.Box);
        const bool on = box.Enabled;
        Mark(box, on, b.Box_Equal);
        for (int i = 0; i < b.Edit_Count; ++i)
            Mark(b.Edits[i].Edit, on && box.Checked, b.Edits[i].Equal);
    }
    Mark("CheckBox_CFG_PG_GAS_Hot_Engine", Enabled("Label_CFG_PG_GAS_Hot_Engine"), At_Reference("PG_GAS_Hot_Engine"));
    Mark("CheckBox_CFG_ST_Block_Gas", Enabled("CheckBox_CFG_ST_Block_Gas"), At_Reference("Service_Time_Block"));
    const bool bo = Enabled("CheckBox_CFG_BO_On") && Ctl("CheckBox_CFG_BO_On").Checked;
    Mark("CheckBox_CFG_BO_On", bo, At_Reference("Blow_Off_Mode_ON"));
    Mark("CheckBox_CFG_BO_Full_Group", bo, At_Reference("Blow_Off_Full_Group_ON"));
    Mark("CheckBox_CFG_BO_Valve_ON", bo, At_Reference("Blow_Off_Valve_ON"));
    Mark("Edit_CFG_BO_Press_High", bo, At_Reference("Blow_Off_Press_High"));
    Mark("Edit_CFG_BO_Press_Low", bo, At_Reference("Blow_Off_Press_Low"));
    Mark("Edit_CFG_BO_Gas_Pulse", bo, At_Reference("Blow_Off_Gas_Pulse"));
    Mark("Edit_CFG_BO_Gas_Period", bo, At_Reference("Blow_Off_Gas_Period"));
    Controls_Changed();
}

} // namespace configuration

namespace configuration {

void Apply_Pressure_Sensor(int32_t value)
{
    Set_Position("UpDown_CFG_Pressure_1_Bar", value);
    // A sensor chosen while the page is being filled still takes effect in the model.
    if (!shell::state().UI_Ready_Flag)
        state().Configuration.Pressure_1_Bar = Ctl("UpDown_CFG_Pressure_1_Bar").Position;
    Apply_Param_Editor("Pressure_1_Bar");
}

} // namespace configuration
