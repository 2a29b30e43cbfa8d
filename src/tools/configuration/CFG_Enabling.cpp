/*
 * Turns the Configuration page's controls on or off and shows or hides them to suit the chosen
 * options, the controller's model and its firmware, and handles the settings that reach beyond a
 * single editor, such as injector count, yellow wire, service time and blow-off. The Enable
 * routines change control state; the larger ones end with Controls_Changed so that the widgets
 * follow. Show routines carry values from the configuration record to the controls, while Apply
 * routines bring the record and what depends on it into step and, for the yellow wire and
 * blow-off, ask for the write. Ctl makes a control it has not met as a plain label, so the Build
 * routine has to run first for the controls to have their kinds and ranges.
 */
#include "tools/configuration/CFG_Enabling.h"
#include "tools/Tools_Layer_State.h"
#include "tools/calibration/ACB_Page.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/Tools_Events.h"
#include "platform/Picture_Loader.h"
#include "platform/Win_Color.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/link/Param_Controls.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "link/Firmware_Features.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "link/Value_Codecs.h"
#include "core/OstrelMSG_Class.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "platform/File_System.h"

#include <algorithm>
#include <string>

namespace configuration {

namespace {


// An editor is its label, its edit and its up-down.
// The names are joined without building strings: a shown car file enables editors by the dozen.
// Only the edit and the up-down; the label stays as it is. An editor's two boxes are found once.
void Edit_Enabled(std::string_view editor, bool on)
{
    // The look-up gives nullptr for a name outside the editor list, or one whose boxes are named
    // otherwise; the two boxes are then reached by their joined names.
    if (const Editor_Controls* c = Editor_Boxes(editor)) {
        c->Edit->Enabled = on;
        c->UpDown->Enabled = on;
        return;
    }
    Ctl(std::string_view(Joined_Name("Edit_CFG_", editor))).Enabled = on;
    Ctl(std::string_view(Joined_Name("UpDown_CFG_", editor))).Enabled = on;
}

// Takes the label along with the two boxes. Where the label has to keep its own state,
// Edit_Enabled is the one to call.
void Editor_Enabled(std::string_view editor, bool on)
{
    Ctl(std::string_view(Joined_Name("Label_CFG_", editor))).Enabled = on;
    Edit_Enabled(editor, on);
}

// The model is read from the link's view at each call, not from the configuration record, so
// nothing here has to be refreshed when the flag changes.
bool SL_Model() { return comm::view().SL_Model_Flag != 0; }

} // namespace

// ---- Enabling by option and by feature ----

void Enable_Real_RPM_Editors(bool on)
{
    Editor_Enabled("RPM_Sensitiv", on);
    Set_Enabled({"Label_CFG_Infl_RPM", "GroupBox_CFG_CollPress_RPM_S", "GroupBox_CFG_CollPress_RPM_B",
                 "Edit_CFG_RPM_CollPress_1R", "Edit_CFG_RPM_CollPress_2L", "Edit_CFG_RPM_CollPress_2R",
                 "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_3R", "Edit_CFG_RPM_CollPress_4R",
                 "Label_CFG_RPM_CollPress_1p", "Label_CFG_RPM_CollPress_2p", "UpDown_CFG_RPM_CollPress_1",
                 "UpDown_CFG_RPM_CollPress_2", "UpDown_CFG_RPM_CollPress_3", "Button_CFG_RPM_set"},
                on);
    // Column 0 of the S and B rows is left as it is here; Enable_Influence_Editors switches it
    // together with the others.
    for (const char* e : {"Infl_CollPress_S1", "Infl_CollPress_S2", "Infl_CollPress_S3", "Infl_CollPress_B1",
                          "Infl_CollPress_B2", "Infl_CollPress_B3"})
        Edit_Enabled(e, on);
    // The RPM filter goes the opposite way: on = true enables the editors above and disables this
    // one. A later call of Enable_RPM_Filter_Editor overrides the result.
    Editor_Enabled("RPM_Filter", !on);
}

void Enable_Inject_Corr_Editors(bool on)
{
    Editor_Enabled("Inject_Corr_Count", on);
    Editor_Enabled("Inject_Corr_Factor", on);
}

void Enable_Preheating_Editors(bool on)
{
    Edit_Enabled("PG_Preheating", on);
    // Without this feature the temperature editor keeps its state, for off as well as for on.
    if (comm::Has_SL_Preheat_Temp())
        Editor_Enabled("PG_Preheating_Temp", on);
}

// A box these routines uncheck runs its own handler, which stores the flag and asks for its letter.
void Enable_GP_RPM_Group(bool on)
{
    // Unchecking comes before the last step, which reads the box: after off it finds it unchecked
    // and disables both editors. With on = true and an unchecked box, the box becomes usable but
    // the editors stay off.
    if (!on)
        Set_Checked("CheckBox_CFG_GP_RPM_Temp", false);
    Set_Enabled({"GroupBox_CFG_SwitchGP_RPM", "CheckBox_CFG_GP_RPM_Temp", "Label_CFG_GP_RPM_Petrol"}, on);
    Enable_GP_RPM_Editors(Ctl("CheckBox_CFG_GP_RPM_Temp").Checked);
}

void Enable_GP_RPM_Editors(bool on)
{
    Edit_Enabled("GP_RPM_Petrol", on);
    Editor_Enabled("GP_RPM_Gas", on);
}

void Enable_Petrol_Idle_Editor(bool on) { Edit_Enabled("GP_RPM_Petrol_Idle", on); }

void Enable_Cut_Off_Time_Editor(bool on) { Edit_Enabled("GP_Cut_Off_Mode_Time", on); }

void Enable_Petrol_Filter_Controls(bool on)
{
    if (!on)
        Set_Checked("CheckBox_CFG_Petrol_Filter_ON", false);
    Set_Enabled({"CheckBox_CFG_Petrol_Filter_ON", "Label_CFG_Petrol_Filter_ON"}, on);
    // Box_On wants the box enabled as well as checked, so it has to be asked after Set_Enabled;
    // asked earlier it would answer for the box's previous state.
    Enable_Petrol_Filter_Editors(Box_On("CheckBox_CFG_Petrol_Filter_ON"));
}

void Enable_Petrol_Filter_Editors(bool on)
{
    Set_Enabled({"Edit_CFG_Petrol_Filter", "UpDown_CFG_Petrol_Filter", "Label_CFG_Petrol_Filter_Factor",
                 "Edit_CFG_Petrol_Filter_Factor"},
                on);
}

void Enable_Petrol_Pass_Controls(bool on)
{
    if (!on)
        Set_Checked("CheckBox_CFG_Petrol_Pass_ON", false);
    Set_Enabled({"CheckBox_CFG_Petrol_Pass_ON", "Label_CFG_Petrol_Pass_ON"}, on);
}

void Enable_Enrichment_Petrol_Controls(bool on)
{
    Editor_Enabled("Enrichment_Petrol_RPM", on);
    Editor_Enabled("Enrichment_Petrol_mls", on);
}

void Enable_Service_Time_Controls(bool on)
{
    Set_Enabled({"CheckBox_CFG_ST_Block_Gas", "Label_CFG_ST_Block_Gas"}, on);
    Editor_Enabled("ST_Mileage", on);
    Editor_Enabled("ST_Speed", on);
}

void Enable_GP_Pressure_High_Editor(bool on) { Edit_Enabled("GP_Pressure_High", on); }

void Enable_Blow_Off_Editors(bool on)
{
    // Off greys these boxes but does not uncheck them, so their choice survives. The main box
    // CheckBox_CFG_BO_On is not touched here; a caller that wants it off does so itself.
    Set_Enabled({"CheckBox_CFG_BO_Valve_ON", "Label_CFG_BO_Valve", "CheckBox_CFG_BO_Full_Group", "Label_CFG_BO_Full_Group"}, on);
    for (const char* e : {"BO_Press_High", "BO_Press_Low", "BO_Gas_Period", "BO_Gas_Pulse"})
        Editor_Enabled(e, on);
}

void Enable_RPM_Filter_Editor(bool on) { Editor_Enabled("RPM_Filter", on); }

void Enable_CNG_Variator_Controls(bool on) { Set_Enabled({"CheckBox_CFG_CNG_Variator", "Label_CFG_CNG_Variator"}, on); }

void Enable_Vaporizer_Temp(bool on)
{
    Editor_Enabled("PG_Temper", on);
    // On the SL model both panels stay hidden even for on = true, while the editor above follows
    // the argument alone.
    const bool panels = on && !SL_Model();
    Ctl("Panel_GEN_Temp_Panel").Visible = panels;
    Ctl("Panel_CLB_TempGas_Panel").Visible = panels;
    Controls_Changed();
}

// Works from broad to narrow: whole groups are switched first, then the preheating choice, the
// firmware version and the model decide again for single controls. Moving a later step forward
// would let a group switch undo its result.
void Enable_Influence_Editors(bool on)
{
    // 1. The first-generation influences and supports, the switch-over temperature, the bands of
    // the collector-pressure table and the preheating.
    for (const char* e : {"Influence_DifferentPressure", "Support_DifferentPressure", "Influence_CollectorPressure_Big",
                          "Influence_CollectorPressure", "Support_CollectorPressure", "Influence_TempGas",
                          "Support_TempGas", "PG_Temper"})
        Editor_Enabled(e, on);
    Set_Enabled({"Label_CFG_Support_DifferentPressure_Dim", "Label_CFG_Influence_CollectorPressure",
                 "Label_CFG_InflCollPress_Big", "Label_CFG_InflCollPress_Small", "Label_CFG_Support_CollectorPressure_Dim",
                 "Label_CFG_Support_TempGas_Dim", "Label_CFG_Infl_RPM", "Label_CFG_Infl_Smaller", "Label_CFG_Infl_Bigger",
                 "Label_CFG_RPM_CollPress_1p", "Label_CFG_RPM_CollPress_2p", "Edit_CFG_RPM_CollPress_1R",
                 "Edit_CFG_RPM_CollPress_2L", "Edit_CFG_RPM_CollPress_2R", "Edit_CFG_RPM_CollPress_3L",
                 "Edit_CFG_RPM_CollPress_3R", "Edit_CFG_RPM_CollPress_4R", "UpDown_CFG_RPM_CollPress_1",
                 "UpDown_CFG_RPM_CollPress_2", "UpDown_CFG_RPM_CollPress_3", "CheckBox_CFG_PG_Preheating",
                 "Label_CFG_PG_Preheating"},
                on);
    for (const char* e : {"Infl_CollPress_S0", "Infl_CollPress_S1", "Infl_CollPress_S2", "Infl_CollPress_S3",
                          "Infl_CollPress_B0", "Infl_CollPress_B1", "Infl_CollPress_B2", "Infl_CollPress_B3",
                          "Supp_CollPress", "PG_Preheating"})
        Edit_Enabled(e, on);
    // 2. The preheating pulse: by version while preheating is chosen.
    if (on) {
        // Step 1 has just enabled the preheating boxes, so they must be taken back when preheating
        // is not chosen. For on = false nothing is left to do, as step 1 has already disabled
        // them.
        if (Cfg().PG_Preheating)
            comm::Version_Gate_Preheating();
        else
            Edit_Enabled("PG_Preheating", false);
    }
    // 3.
    Editor_Enabled("GP_TempVap", on);
    // 4. The version-dependent editors again by version, or off.
    if (on) {
        comm::Version_Gate_Switch_TempVap();
        comm::Version_Gate_Inject_Auto();
        comm::Version_Gate_Inject_Auto_Value();
    } else {
        comm::Enable_Feature_Controls(comm::Feature::Inject_Auto, false);
        comm::Enable_Feature_Controls(comm::Feature::Inject_Auto_Value, false);
    }
    // 5. High pressure and blow-off.
    if (!on || SL_Model()) {
        // The high-pressure box and the main blow-off box are switched here, the remaining
        // blow-off controls by the call below; together they cover the group without asking the
        // version.
        Set_Enabled({"CheckBox_CFG_GP_Pressure_High", "CheckBox_CFG_BO_On", "Label_CFG_BO_On"}, false);
        Enable_Blow_Off_Editors(false);
    } else {
        comm::Version_Gate(comm::Feature::Blow_Off);
    }
    // 6. The SL model has no pressure sensing: no preheating here and no pressure editors below.
    bool pressure = on;
    // Has to follow steps 1 and 2, which may have enabled the preheating controls. Clearing the
    // local flag also turns off the editors of step 7, while most of the editors of step 1 stay as
    // the argument asked.
    if (SL_Model()) {
        Set_Enabled({"CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating"}, false);
        Edit_Enabled("PG_Preheating", false);
        pressure = false;
    }
    // 7.
    for (const char* e : {"PG_Pressure", "GP_Pressure", "SaveMap_TempVap"})
        Editor_Enabled(e, pressure);
    for (const char* e : {"Infl_DiffPress_S", "Infl_DiffPress_B", "Infl_TempGas_S", "Infl_TempGas_B", "Supp_DiffPress",
                          "Supp_TempGas"})
        Edit_Enabled(e, pressure);
    Set_Enabled({"Label_CFG_Supp_DiffPress_Dim", "Label_CFG_Supp_TempGas_Dim"}, pressure);
    Controls_Changed();
}

void Enable_Inject_Auto(bool on)
{
    // The model overrules the argument before anything is switched, so on the SL model the box is
    // disabled and unchecked whatever the caller asked.
    if (SL_Model())
        on = false;
    Set_Enabled({"CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto", "Edit_CFG_Inject_Auto", "UpDown_CFG_Inject_Auto"}, on);
    if (!on)
        Ctl("CheckBox_CFG_Inject_Auto").Checked = false;
}

void Enable_Inject_Timing_Editors(bool on)
{
    for (const char* e : {"Inject_Start", "Inject_PWM_DutyCycle", "Inject_PWM_Freq"})
        Editor_Enabled(e, on);
    Ctl("Label_CFG_Inject_PWM").Enabled = on;
    // The state of the PMC label serves as the second condition, so that label must be set before
    // this routine runs; while it is disabled the accelerator editor stays off even for on = true.
    Editor_Enabled("Inject_PWM_Accelerator", on && Ctl_Enabled("Label_CFG_Inject_PMC"));
}

void Enable_Inject_Num_Editor(bool on) { Editor_Enabled("Inject_Num", on); }

void Show_Inject_Timing(bool)
{
    const Configuration_Class& c = Cfg();
    const int32_t fw = comm::view().Firmware_Version;
    Show_Editor("Inject_Start", c.Inject_Start);
    // The percentage is worked out from the stored duty, the stored period and the firmware
    // version, so it has to be shown again when one of these changes.
    Show_Editor("Inject_PWM_DutyCycle", comm::Inject_Duty_Percent(c.Inject_Duty, c.Inject_Period, fw));
    // The frequency editor is handed the period, since that is what the record holds.
    Show_Editor("Inject_PWM_Freq", c.Inject_Period);
    Show_Editor("Inject_PWM_Accelerator", c.Inject_Accelerator);
}

// ---- Polarity pictures ----

namespace {
using platform::cl::Red;
} // namespace

// Picture rows count downwards, so the smaller number is the higher level. A positive pulse runs
// along 40, rises to 10 between x = 30 and x = 50, and goes back to 40 up to the given width; a
// negative one swaps the two levels.
Picture_Lines Polarity_Pulse_Lines(bool positive, int width)
{
    const int low = positive ? 40 : 10;
    const int high = positive ? 10 : 40;
    return {Red, 3, {{{0, low}, {30, low}, {30, high}, {50, high}, {50, low}, {width, low}}}};
}

// Two separate strokes that cross at (7, 7); the first is the same stroke as the minus sign's.
Picture_Lines Plus_Sign_Lines(uint32_t color) { return {color, 3, {{{0, 7}, {14, 7}}, {{7, 0}, {7, 14}}}}; }

Picture_Lines Minus_Sign_Lines(uint32_t color) { return {color, 3, {{{0, 7}, {14, 7}}}}; }

namespace {
void Draw(const char* image, const Picture_Lines& lines)
{
    // The picture is only announced by a signal and not kept in the control state; painting is up
    // to the receiver.
    Q_EMIT tools::tools_events().Option_Picture_Drawn(image, lines);
}
} // namespace

void Draw_Polarity_Plus() { Draw("Image_CFG_Polarity", Polarity_Pulse_Lines(true, Polarity_Image_Width)); }
void Draw_Polarity_Minus() { Draw("Image_CFG_Polarity", Polarity_Pulse_Lines(false, Polarity_Image_Width)); }
void Draw_Plus_Sign(uint32_t color) { Draw("Image_CFG_Plius", Plus_Sign_Lines(color)); }
void Draw_Minus_Sign(uint32_t color) { Draw("Image_CFG_Minus", Minus_Sign_Lines(color)); }

// ---- Injector count ----

Gas_Fors_5_8 Gas_Fors_5_8_For(int inject_num, bool mono, bool link_up, bool normal_pressure)
{
    // A button that exists for the count: off with mono injection, on while linked with normal
    // pressure, otherwise as it was.
    const Button_Change used = mono                          ? Button_Change::Disable
                               : link_up && normal_pressure  ? Button_Change::Enable
                                                             : Button_Change::Keep;
    Gas_Fors_5_8 r;
    r.Button_5 = inject_num >= 5 ? used : Button_Change::Disable;
    r.Button_6 = inject_num >= 6 ? used : Button_Change::Disable;
    // Buttons 7 and 8 share one result and need a count of exactly 8. For a count of 6, no mono
    // injection, link up and normal pressure, the three results are Enable, Enable, Disable; with
    // the link down they are Keep, Keep, Disable.
    r.Button_7_8 = inject_num == 8 ? used : Button_Change::Disable;
    return r;
}

namespace {

void Change_Button(const std::string& name, Button_Change change)
{
    // Keep has to be sorted out first, because the assignment below would treat it as a disable.
    if (change != Button_Change::Keep)
        Ctl(name).Enabled = change == Button_Change::Enable;
}

bool Normal_Pressure_Status()
{
    // Without a message object the answer is false, so buttons 5 to 8 are then not enabled: at
    // best they keep their state.
    return shell::Status_Messages && (shell::Status_Messages->Status_Flags & 0x40);
}

} // namespace

// Carries the stored injector count to everything that depends on it: the calibration script, the
// gas-forcing buttons and the injector panels. It reads the count from the record, so a new count
// must be stored before the call.
void Apply_Inject_Num()
{
    Configuration_Class& c = Cfg();
    shell::Settings_Class& settings = shell::Settings();
    const int32_t n = c.Inject_Num;
    // 1. The script of the auto-calibration covers the cylinders.
    Ctl("UpDown_ACB_SCR_Inject").Max = n;
    settings.ACB_Script_Cylinders = n;
    // The default order is set before the settings file is looked at, so it stands when no file
    // can be read.
    shell::Default_ACB_Script_Order();
    // 2. The settings file may hold a script order of its own for this count. Every car file shown
    // comes here: a file that had settled when last read and shows the same stamp now is not read
    // again, and the lines of bytes the same as those last taken are not taken again.
    Settings_Copy& copy = page_state().Settings;
    const std::string path = shell::Settings_File_Path();
    platform::File_Stamp now;
    // The order of the tests matters: Stamp_File fills the stamp that Same_File_State then
    // compares. If one test fails, exists is false and the file is read below.
    bool exists = copy.File.Loaded && copy.Stamp.Settled() && platform::Stamp_File(path, now) &&
                  now.Same_File_State(copy.Stamp);
    if (!exists) {
        std::string bytes;
        // The read also takes a new stamp into the copy, which the next call compares with the
        // file's stamp.
        exists = platform::Read_File(path, bytes, nullptr, &copy.Stamp);
        // After a failed read the stamp is cleared, so that an old one cannot vouch for the file
        // at the next call. Otherwise the text is parsed when nothing was loaded before or the
        // bytes differ.
        if (!exists)
            copy.Stamp = {};
        else if (!copy.File.Loaded || bytes != copy.Bytes) {
            // Parsing comes before the move below, since a string that was moved from no longer
            // reliably holds the text.
            copy.File.Load_Text(bytes);
            copy.Bytes = std::move(bytes);
        }
    }
    shell::state().Settings_File_Exists = exists ? 1 : 0;
    if (exists) {
        // The order is only read from the lines: they stay as the bytes give them.
        shell::Param_File_Class& loaded = shell::Param_File();
        // The order is loaded from the shared parameter file, so the kept settings copy is lent to
        // it for the one call. The second swap puts the shared file back; leaving between the two
        // would exchange them for the rest of the program.
        std::swap(loaded, copy.File);
        shell::Load_ACB_Script_Order(c.CNG_Variator != 0);
        std::swap(loaded, copy.File);
        calibration::ACB_Show_Settings();
    }
    // 3. and 4. The gas-forcing buttons.
    const bool link = comm::view().Link_Up_Flag != 0;
    const bool mono = c.MonoInject != 0;
    // Without a link these five buttons keep their state, even with mono injection. Unlike buttons
    // 5 to 8, they do not depend on the pressure status.
    if (link)
        for (const char* b : {"Button_Gas_Fors1", "Button_Gas_Fors2", "Button_Gas_Fors3", "Button_Gas_Fors4",
                              "Button_Gas_Fors_All"})
            Ctl(b).Enabled = !mono;
    const Gas_Fors_5_8 fors = Gas_Fors_5_8_For(n, mono, link, Normal_Pressure_Status());
    Change_Button("Button_Gas_Fors5", fors.Button_5);
    Change_Button("Button_Gas_Fors6", fors.Button_6);
    Change_Button("Button_Gas_Fors7", fors.Button_7_8);
    Change_Button("Button_Gas_Fors8", fors.Button_7_8);
    // 5. The General page's panels per injector.
    Page_State& s = page_state();
    // The panels are rebuilt only for a count other than the last one built, as this routine also
    // runs for car files that leave the count alone.
    if (n != s.Inject_Panels_Count) {
        s.Inject_Panels_Count = n;
        monitoring::Build_Inject_Panels();
    }
    // 6.
    Ctl("Label_ACB_SCR").Text = settings.ACB_Script_Order;
    Controls_Changed();
}

// ---- Injector pictures ----

std::string Injector_Picture_File(int index)
{
    // With a list of four entries, the count and three types, indexes 0 to 2 name a picture and 3
    // gives an empty path. The negative test must come before the cast: -1 would wrap round to
    // entry 0, the count.
    const Counted_Name_List& types = state().Inject_Type_List;
    // The list's entry 0 is its count; the combo box shows entries 1.. .
    if (index < 0 || static_cast<size_t>(index) + 1 >= types.size())
        return {};
    // Pictures come from Windows installations: folder and file are matched without regard to case.
    const std::string folder = platform::Find_File_No_Case(shell::state().Start_Folder, "Injectors");
    return platform::Find_File_No_Case(folder, types[static_cast<size_t>(index) + 1] + ".jpg");
}

void Show_Injector_Picture(int index)
{
    const std::string file = Injector_Picture_File(index);
    const QImage picture = file.empty() ? QImage() : platform::Load_Picture(file);
    // The picture is sent before its control is made visible. A null picture, as for an index
    // without a file, sends nothing and brings the editors back.
    if (!picture.isNull())
        Q_EMIT tools::tools_events().Injector_Picture_Loaded(picture);
    Show_Injector_Image(!picture.isNull());
}

// The picture and the injector editors take turns: while it is visible their edits and up-downs
// are hidden, and hiding it shows them again. The editors' labels are not touched.
void Show_Injector_Image(bool on)
{
    Ctl("Image_CFG_Inject_Type").Visible = on;
    for (const char* e : {"Inject_Start", "Inject_PWM_DutyCycle", "Inject_PWM_Freq", "Inject_PWM_Accelerator", "Inject_Auto"}) {
        Ctl(std::string("Edit_CFG_") + e).Visible = !on;
        Ctl(std::string("UpDown_CFG_") + e).Visible = !on;
    }
    Controls_Changed();
}

// ---- Yellow wire ----

const char* Yellow_Wire_Mode_Key(int mode)
{
    // A mode without a name, such as 0 or 3, gives an empty text and not nullptr, so callers may
    // look at the first character without a null test.
    switch (mode) {
    case 1: return "YW_Petrol_Valve_OFF";
    case 2: return "YW_Dublication_Gas_Valve";
    case 4: return "YW_Clear_Petrol_Sensor";
    default: return "";
    }
}

namespace {

std::vector<std::string>& Yellow_Wire_Items() { return page_state().Yellow_Wire_Items; }

std::string Mode_Text(int mode)
{
    const char* key = Yellow_Wire_Mode_Key(mode);
    return *key ? shell::Translate_Once(key) : std::string();
}

} // namespace

void Fill_Yellow_Wire_Modes()
{
    std::vector<std::string>& items = Yellow_Wire_Items();
    items.clear();
    const auto& modes = state().Yellow_Wire_Modes;
    // Entry 0 holds the number of modes, so the modes start at 1. The second bound stops the loop
    // at the end of the array if that number is too large.
    for (size_t i = 1; i <= modes[0] && i < modes.size(); ++i)
        if (*Yellow_Wire_Mode_Key(modes[i]))
            items.push_back(Mode_Text(modes[i]));
    Fill_Combo("ComboBox_CFG_PG_Yellow_Wire", items);
    Show_Yellow_Wire_Mode();
}

void Show_Yellow_Wire_Mode()
{
    const Configuration_Class& c = Cfg();
    Control_State& combo = Ctl("ComboBox_CFG_PG_Yellow_Wire");
    switch (c.PG_Yellow_Wire) {
    // Mode 4 alone has a delay and an impulse to show; it then falls through to the text it shares
    // with modes 1 and 2.
    case 4:
        Show_Editor("PG_YW_Delay", c.PG_YW_Delay);
        Show_Editor("PG_YW_Impulse", c.PG_YW_Impulse);
        [[fallthrough]];
    case 1:
    case 2: combo.Text = Mode_Text(c.PG_Yellow_Wire); break;
    default: combo.Text = "Error"; break;
    }
    Show_Yellow_Wire_Timing(c.PG_Yellow_Wire == 4);
}

void Apply_Yellow_Wire_Mode()
{
    Configuration_Class& c = Cfg();
    const std::vector<std::string>& items = Yellow_Wire_Items();
    // The choice is recognised by its text, compared with the translated items last filled in, so
    // the combo box and that list must come from the same filling.
    const auto it = std::find(items.begin(), items.end(), Ctl("ComboBox_CFG_PG_Yellow_Wire").Text);
    const auto& modes = state().Yellow_Wire_Modes;
    const size_t i = static_cast<size_t>(it - items.begin());
    // A text outside the list stores nothing and asks for no write; the call at the end then puts
    // the combo box back to the stored mode.
    if (it != items.end() && i + 1 < modes.size()) {
        c.PG_Yellow_Wire = modes[i + 1];
        // This flag follows from the mode: true for 2, false for the others. It is set before the
        // write is asked, so both fields agree by then.
        c.PG_Petrol_Valve = c.PG_Yellow_Wire == 2;
        Show_Yellow_Wire_Timing(c.PG_Yellow_Wire == 4);
        CFG_Request_Transmit(159);
        Show_Help_Text(Get_Yellow_Wire_Hint());
    }
    Show_Yellow_Wire_Mode();
    Controls_Changed();
}

// Besides returning the mode's hint it has a side effect: for mode 4 it also sets the hints of the
// delay and impulse labels. A mode without a key gives an empty text.
std::string Get_Yellow_Wire_Hint()
{
    const int mode = Cfg().PG_Yellow_Wire;
    if (mode == 4) {
        Ctl("Label_CFG_PG_YW_Delay").Hint = shell::Translate_Once("PG_YW_Delay_Hint");
        Ctl("Label_CFG_PG_YW_Impulse").Hint = shell::Translate_Once("PG_YW_Impulse_Hint");
    }
    const char* key = Yellow_Wire_Mode_Key(mode);
    return *key ? shell::Translate_Once(std::string(key) + "_Hint") : std::string();
}

void Show_Yellow_Wire_Timing(bool visible)
{
    for (const char* e : {"PG_YW_Delay", "PG_YW_Impulse"})
        for (const char* prefix : {"Label_CFG_", "Edit_CFG_", "UpDown_CFG_"})
            Ctl(std::string(prefix) + e).Visible = visible;
}

// ---- Service time ----

void Show_Service_Time()
{
    const Configuration_Class& c = Cfg();
    Set_Position("UpDown_CFG_ST_Set", c.Service_Time);
    // The text is taken from the position, not from the record, so both boxes agree when the
    // stored value lies outside the range. The speed below works the same way: a stored 0 shows as
    // 1, the lowest position.
    Ctl("Edit_CFG_ST_Set").Text = std::to_string(Ctl("UpDown_CFG_ST_Set").Position);
    // The counter is shown in sixtieths: 90 gives 1.5, written with two decimals.
    Ctl("Label_CFG_ST_Remains").Text = shell::Translate_Once("Label_CFG_ST_Remains") + " " + Format_Fixed(c.Service_Time_Cnt / 60.0, 2);
    Set_Position("UpDown_CFG_ST_Speed", c.Service_Time_Speed);
    Ctl("Edit_CFG_ST_Speed").Text = std::to_string(Ctl("UpDown_CFG_ST_Speed").Position);
    Ctl("CheckBox_CFG_ST_Block_Gas").Checked = c.Service_Time_Block != 0;
    Show_Service_Mileage();
    Check_Service_Block_Message();
    Controls_Changed();
}

void Show_Service_Mileage()
{
    const Configuration_Class& c = Cfg();
    // The editor reaches 32000 km; a longer distance shows its end, the model keeps its hours.
    const int64_t km = int64_t(c.Service_Time_Speed) * c.Service_Time;
    // A speed of 50 and a time of 200 show 10000. The largest values the two editors allow, 255
    // and 65535, give 16711425 and show the upper limit; clamping comes before the narrowing to 32
    // bits.
    const int32_t shown = static_cast<int32_t>(std::clamp<int64_t>(km, 0, ST_Mileage_Max));
    Set_Position("UpDown_CFG_ST_Mileage", shown);
    Ctl("Edit_CFG_ST_Mileage").Text = std::to_string(Ctl("UpDown_CFG_ST_Mileage").Position);
}

void Check_Service_Block_Message()
{
    const Configuration_Class& c = Cfg();
    // The message list is touched only when a service time is set, its counter has reached zero
    // and the blocking box is enabled.
    if (c.Service_Time <= 0 || c.Service_Time_Cnt != 0 || !Ctl_Enabled("CheckBox_CFG_ST_Block_Gas"))
        return;
    const std::string text = shell::Translate_Once("ST_Message_Block_Indic");
    // A message is removed by its text, so adding and removing must use the same translation.
    if (c.Service_Time_Block)
        shell::Add_Status_Message(shell::Color_MSG_Service_BG, text);
    else
        shell::Remove_Status_Message(text);
}

// ---- Emergency gas start counter ----

void Show_Gas_Accident_Current(bool on)
{
    // Off empties the box instead of writing 0, which would read as a real count.
    Ctl("Edit_CFG_GAS_Accident_Current").Text = on ? std::to_string(comm::view().Gas_Accident_Current) : std::string();
}

// ---- Blow-off ----

void Apply_Blow_Off_Pressures()
{
    Configuration_Class& c = Cfg();
    // Both positions are in tenths, so 15 is shown as 1.5. They are stored together before the one
    // request, whose letter the blow-off timing uses too.
    c.Blow_Off_Press_High = Ctl("UpDown_CFG_BO_Press_High").Position;
    c.Blow_Off_Press_Low = Ctl("UpDown_CFG_BO_Press_Low").Position;
    Ctl("Edit_CFG_BO_Press_High").Text = Format_General(c.Blow_Off_Press_High / 10.0);
    Ctl("Edit_CFG_BO_Press_Low").Text = Format_General(c.Blow_Off_Press_Low / 10.0);
    CFG_Request_Transmit(170);
    Mark_CFG_Changes();
}

void Limit_Blow_Off_Period()
{
    const Configuration_Class& c = Cfg();
    const int32_t n = c.Inject_Num;
    // A count of zero would divide by zero in the rounding below, so the limits are then left as
    // they are.
    if (n <= 0)
        return;
    Control_State& period = Ctl("UpDown_CFG_BO_Gas_Period");
    // One arrow click moves the period by a whole round of the injectors.
    period.Increment = n;
    // The pause is at least the pulse and two rounds of the injectors, in whole rounds.
    int64_t m = int64_t(std::max(c.Blow_Off_Gas_Pulse, 0)) / 10 + 2 * int64_t(n);
    // Rounds up to a multiple of the count. A stored pulse of 50 with 4 injectors gives 5 + 8 =
    // 13, which becomes 16; a negative pulse counts as 0.
    if (m % n != 0)
        m += n - m % n;
    // The lower limit is held at Max, so the range cannot turn round when the pulse asks for more
    // than the editor allows.
    period.Min = static_cast<int32_t>(std::min<int64_t>(m, period.Max));
    if (period.Position <= period.Min)
        period.Position = period.Min;
}

void Apply_Blow_Off_Timing()
{
    Configuration_Class& c = Cfg();
    Ctl("Edit_CFG_BO_Gas_Pulse").Text = Format_General(c.Blow_Off_Gas_Pulse / 10.0);
    // The pulse must already be in the record, because the limit is worked out from it. The period
    // is read only after this call, which may have raised its position; read earlier, a period
    // that is too short would be stored.
    Limit_Blow_Off_Period();
    c.Blow_Off_Gas_Period = Ctl("UpDown_CFG_BO_Gas_Period").Position;
    Ctl("Edit_CFG_BO_Gas_Period").Text = std::to_string(c.Blow_Off_Gas_Period);
    CFG_Request_Transmit(170);
    Mark_CFG_Changes();
}

// Add_Ctl makes each control afresh, so a second run puts the controls built here back to their
// starting state.
void Build_Enabling_Controls()
{
    // The service time goes with the car's record.
    Add_Ctl("GroupBox_CFG_Service_Time", Control_Kind::GroupBox, 16);
    const struct {
        const char* Name;
        int32_t Min, Max;
    } editors[] = {{"ST_Set", 0, 65535}, {"ST_Speed", 1, 255}, {"ST_Mileage", 0, ST_Mileage_Max}};
    for (const auto& e : editors) {
        Add_Ctl(std::string("Label_CFG_") + e.Name, Control_Kind::Label, 16);
        Add_Ctl(std::string("Edit_CFG_") + e.Name, Control_Kind::Edit, 16);
        Control_State& u = Add_Ctl(std::string("UpDown_CFG_") + e.Name, Control_Kind::UpDown, 16);
        u.Min = e.Min;
        u.Max = e.Max;
        // The start is set explicitly because the default position 0 lies outside the speed's
        // range of 1 to 255.
        u.Position = e.Min;
    }
    Add_Ctl("Label_CFG_ST_Remains", Control_Kind::Label, 16);
    for (const char* b : {"Button_CFG_ST_Clr", "Button_CFG_ST_Set", "Button_CFG_ST_Refresh"})
        Add_Ctl(b, Control_Kind::Button, 16);
    // For this box and its label only the group is set; Add_Ctl would make them afresh and lose
    // the state they already have.
    Ctl("CheckBox_CFG_ST_Block_Gas").Option_Group = 16;
    Ctl("Label_CFG_ST_Block_Gas").Option_Group = 16;
    // The emergency gas-start counter beside its limit.
    Add_Ctl("Label_CFG_GAS_Accident_Current", Control_Kind::Label, 1);
    Add_Ctl("Edit_CFG_GAS_Accident_Current", Control_Kind::Edit, 1);
    Add_Ctl("Button_CFG_GAS_Accident_Current", Control_Kind::Button, 1);
    // The injector picture shows only while the list is open over an entry that has one.
    Ctl("Image_CFG_Inject_Type").Visible = false;
}

} // namespace configuration
