/*
 * Switches the controls of the configuration page on and off along two routes: by parameter letter
 * while values are being sent, and by the features the controller offers. The letter list is built
 * from the parameter table and each entry passes through its lock rule, while the feature lists
 * are written out here and set directly, followed by side effects. Both routes write the same
 * Enabled flags, so the later call decides. Sending locks the controls of the first released
 * letter and starts a one-second timer, whose end unlocks all letters through the same rules.
 */
#include "tools/calibration/Calibration_Services.h"
#include "tools/Tools_Layer_State.h"
#include "tools/link/Param_Controls.h"

#include "model/Car_Calibration_Keys.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/link/Device_Password.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/Tools_Events.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"

#include <memory>
#include <map>

namespace comm {

namespace {

using configuration::Ctl;

using When = configuration::Lock_Rule;

// One control as a parameter letter locks it. Other names the control whose Enabled flag the If,
// If_Else_Off and Filter_Manual rules read, so an entry with one of these needs it set; the
// remaining rules never look at it.
struct Letter_Control {
    uint8_t Letter;
    std::string Control;
    When Rule = When::Always;
    const char* Other = nullptr;
};

// Every locked control with its letter, from the parameter table: a row's own controls and its
// editor's up-down.
std::vector<Letter_Control> Build_Letter_Controls()
{
    std::vector<Letter_Control> out;
    for (const configuration::Param_Desc& row : configuration::Parameter_Table()) {
        const configuration::Control_Lock& l = row.lock;
        // Letter 0 marks a row without a lock. Since such rows are left out, a later call with
        // letter 0 matches nothing and changes nothing.
        if (l.letter == 0)
            continue;
        // The up-down goes in ahead of the row's own controls. List order counts, because a rule
        // that reads another control sees whatever earlier entries of the same pass have already
        // set.
        if (row.editor)
            out.push_back({l.letter, std::string("UpDown_CFG_") + row.editor, l.rule, l.other});
        for (const char* c : row.controls)
            if (c)
                out.push_back({l.letter, c, l.rule, l.other});
    }
    return out;
}

const std::vector<Letter_Control>& Letter_Controls()
{
    // Built at the first call and kept for the life of the program, so a later change to the
    // parameter table would not show up here.
    static const std::vector<Letter_Control> controls = Build_Letter_Controls();
    return controls;
}

// Applies one lock or unlock under the control's rule. Where a rule's condition fails, most rules
// leave the control exactly as it was, for a lock as well as an unlock. With Other disabled and on
// true, If keeps the present state, whereas If_Else_Off switches the control off.
void Set_Enabled(const Letter_Control& c, bool on)
{
    const configuration::Configuration_Class& cfg = configuration::state().Configuration;
    switch (c.Rule) {
    case When::Always: Ctl(c.Control).Enabled = on; break;
    case When::If:
        if (Ctl(c.Other).Enabled)
            Ctl(c.Control).Enabled = on;
        break;
    case When::If_Else_Off: Ctl(c.Control).Enabled = Ctl(c.Other).Enabled && on; break;
    case When::Free_Timing:
        // The injection type is matched by its text against entry 24 of the current type list, so
        // the list must be the one the configuration's text was taken from.
        if (cfg.Inject_Type == configuration::List_Name_At(24, configuration::state().Inject_Type_List))
            Ctl(c.Control).Enabled = on;
        break;
    case When::Sequential:
        // Both flags must be clear; with either one set, the control keeps its state whatever is
        // asked.
        if (!cfg.NoSequentInject && !cfg.MonoInject)
            Ctl(c.Control).Enabled = on;
        break;
    case When::Filter_Manual:
        // The automatic filter overrides the request: while it is set, even an unlock leaves the
        // manual control disabled. Otherwise the rule acts like If.
        if (cfg.RPM_AutoFilter)
            Ctl(c.Control).Enabled = false;
        else if (Ctl(c.Other).Enabled)
            Ctl(c.Control).Enabled = on;
        break;
    }
}

// Several controls may share a letter, so the whole list is walked. No change notice goes out from
// here; the callers send one after their whole batch.
void Set_Letter(uint8_t letter, bool on)
{
    for (const Letter_Control& c : Letter_Controls())
        if (c.Letter == letter)
            Set_Enabled(c, on);
}

// The controls that follow a feature one to one. A feature may have no group, as Polarity,
// Inject_Auto_Value, SL_Options and RPM_Map do; those act only through the switch in
// Enable_Feature_Controls.
struct Feature_Group {
    Feature F;
    std::vector<std::string> Controls;
};

// The caption, edit box and up-down of one editor share a suffix: "ST_Set" gives Label_CFG_ST_Set,
// Edit_CFG_ST_Set and UpDown_CFG_ST_Set.
std::vector<std::string> Editor_Triple(const char* editor)
{
    return {std::string("Label_CFG_") + editor, std::string("Edit_CFG_") + editor, std::string("UpDown_CFG_") + editor};
}

const std::vector<Feature_Group>& Feature_Groups()
{
    // Groups may overlap: CheckBox_CFG_Petrol_Filter_ON stands under both Petrol_Filter and CNG,
    // so the feature applied last decides its state. Changing the order of the feature calls can
    // therefore change the page.
    static const std::vector<Feature_Group> groups = [] {
        // Flattens the parts in the order given: for RPM_Filter, the three names of the editor and
        // the two of the automatic filter become one list of five.
        auto join = [](std::initializer_list<std::vector<std::string>> parts) {
            std::vector<std::string> out;
            for (const auto& p : parts)
                out.insert(out.end(), p.begin(), p.end());
            return out;
        };
        return std::vector<Feature_Group>{
            {Feature::RPM_Filter, join({Editor_Triple("RPM_Filter"), {"Label_CFG_RPM_AutoFilter", "CheckBox_CFG_RPM_AutoFilter"}})},
            {Feature::RPM_Sensitiv, join({Editor_Triple("RPM_Sensitiv"), {"Button_CFG_RPM_set"}})},
            {Feature::Petrol_Filter, {"Label_CFG_Petrol_Filter_ON", "CheckBox_CFG_Petrol_Filter_ON", "Label_CFG_Petrol_Pass_ON",
                                      "CheckBox_CFG_Petrol_Pass_ON"}},
            {Feature::CNG, {"Label_CFG_CNG", "RadioButton_CFG_CNG", "CheckBox_CFG_CNG_Variator", "Label_CFG_CNG_Variator",
                            "CheckBox_CFG_Petrol_Filter_ON"}},
            {Feature::Preheating, {"Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating"}},
            {Feature::Switch_TempVap, Editor_Triple("GP_TempVap")},
            {Feature::Inject_Auto, {"CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto"}},
            {Feature::Auto_Corr_Map, {"Label_CFG_Auto_Corr_Map", "CheckBox_CFG_Auto_Corr_Map"}},
            {Feature::RPM_Scaler, {"CheckBox_CFG_GP_Link", "Label_CFG_GP_Link", "CheckBox_CFG_RPM_Virtual", "Label_CFG_RPM_Virtual"}},
            {Feature::Password, {"CheckBox_CFG_Inject_SC", "Label_CFG_Inject_SC", "Button_CFG_User_Password", "Label_checkPassword",
                                  "CheckBox_CheckPassword"}},
            {Feature::Inject_Correction,
             join({{"CheckBox_CFG_Inject_Corr", "Label_CFG_Inject_Corr"}, Editor_Triple("Inject_Corr_Count"),
                   Editor_Triple("Inject_Corr_Factor")})},
            {Feature::Gas_Accident, {"CheckBox_CFG_PG_GAS_Accident", "Label_CFG_PG_GAS_Accident"}},
            {Feature::Gas_Accident_Counter,
             join({{"CheckBox_CFG_MAZDA_ON_Inject", "Label_CFG_MAZDA_ON_Inject", "Label_CFG_GAS_Accident_Current",
                    "Edit_CFG_GAS_Accident_Current", "Button_CFG_GAS_Accident_Current"},
                   Editor_Triple("GAS_Accident_Count")})},
            {Feature::Pressure_High,
             join({Editor_Triple("GP_Pressure_High"), {"CheckBox_CFG_GP_RPM_Petrol_Idle", "Label_CFG_GP_RPM_Petrol_Idle"},
                   Editor_Triple("GP_RPM_Petrol_Idle"), {"CheckBox_CFG_GP_Cut_Off_Mode_Time", "Label_CFG_GP_Cut_Off_Mode_Time"},
                   Editor_Triple("GP_Cut_Off_Mode_Time"), Editor_Triple("Petrol_Filter_Factor")})},
            {Feature::Service_Time,
             join({{"CheckBox_CFG_PG_GAS_Hot_Engine", "Label_CFG_PG_GAS_Hot_Engine", "GroupBox_CFG_Service_Time"},
                   Editor_Triple("ST_Set"),
                   {"Label_CFG_ST_Remains", "Button_CFG_ST_Clr", "Button_CFG_ST_Set", "Button_CFG_ST_Refresh"}})},
            {Feature::Blow_Off,
             join({{"CheckBox_CFG_GP_Pressure_High", "CheckBox_CFG_BO_On", "Label_CFG_BO_On", "CheckBox_CFG_BO_Valve_ON",
                    "Label_CFG_BO_Valve", "CheckBox_CFG_BO_Full_Group", "Label_CFG_BO_Full_Group"},
                   Editor_Triple("BO_Press_High"), Editor_Triple("BO_Press_Low"), Editor_Triple("BO_Gas_Period"),
                   Editor_Triple("BO_Gas_Pulse")})},
            {Feature::Gas_Accident_Current,
             join({{"CheckBox_CFG_ST_Block_Gas", "Label_CFG_ST_Block_Gas", "CheckBox_CFG_Level_DIN1"},
                   Editor_Triple("ST_Mileage"), Editor_Triple("ST_Speed")})},
            {Feature::LANOS_Inject, {"CheckBox_CFG_LANOS_ON_Inject", "Label_CFG_LANOS_ON_Inject"}},
            {Feature::SL_Preheat_Temp, {"Edit_CFG_PG_Preheating_Temp", "UpDown_CFG_PG_Preheating_Temp"}},
        };
    }();
    return groups;
}

} // namespace

void Enable_Param_Controls(uint8_t letter, bool on)
{
    Set_Letter(letter, on);
    configuration::Controls_Changed();
}

void Enable_All_Param_Controls(bool on)
{
    // Codes 65 to 173 inclusive, in rising order. A rule that depends on a control of a higher
    // letter still sees that control's state from before this pass.
    for (int l = 65; l <= 173; ++l)
        Set_Letter(static_cast<uint8_t>(l), on);
    configuration::Controls_Changed();
}

// Sets all letters in a single pass with one change notice. A letter outside 65 to 173 is never
// met by the loop, so then every letter gets state_others.
void Enable_Param_Controls_But_One(uint8_t letter, bool state_letter, bool state_others)
{
    for (int l = 65; l <= 173; ++l)
        Set_Letter(static_cast<uint8_t>(l), l == letter ? state_letter : state_others);
    configuration::Controls_Changed();
}

// Returns the names in list order, with a repeat if the table names a control twice under the
// letter, and an empty list for a letter that locks nothing.
std::vector<std::string> Param_Letter_Controls(uint8_t letter)
{
    std::vector<std::string> out;
    for (const Letter_Control& c : Letter_Controls())
        if (c.Letter == letter)
            out.push_back(c.Control);
    return out;
}

QTimer& Timer_Transmit_Save()
{
    // Made on first use, in the tools layer's state: a renewed program has it stopped.
    std::unique_ptr<QTimer>& t = tools::tools_layer().Timer_Transmit_Save;
    if (!t) {
        t = std::make_unique<QTimer>();
        t->setInterval(1000);
        t->setSingleShot(true);
        QObject::connect(t.get(), &QTimer::timeout, [] { Timer_Transmit_SaveTimer(); });
    }
    return *t;
}

// Moves from waiting to sending. Starting the save timer again while it runs restarts its full
// 1000 ms, so the general unlock counts from the latest release.
void Timer_Transmit_NowTimer()
{
    Timer_Transmit_Now().stop();
    Timer_Transmit_Save().start();
    // The first letter goes at once; the others follow one per reply (Next_Pending_Param_Letter).
    const uint8_t letter = Release_Param_Letters();
    Enable_Param_Controls(letter, false);
}

// Unlocking still goes through the rules, so a control whose condition fails stays as it is or
// goes off. The stop matters when this is called directly, before the timer has run out.
void Timer_Transmit_SaveTimer()
{
    Timer_Transmit_Save().stop();
    Enable_All_Param_Controls(true);
}

// The plain group is set first and the switch afterwards, because several cases override what the
// group has just enabled. Reversing the two would, for instance, give the SL model its automatic
// injector option back.
void Enable_Feature_Controls(Feature f, bool on)
{
    for (const Feature_Group& g : Feature_Groups())
        if (g.F == f)
            for (const std::string& c : g.Controls)
                Ctl(c).Enabled = on;
    // What a feature does besides its own controls goes through the page's named routines.
    switch (f) {
    case Feature::RPM_Scaler:
        // The car file lists the link errors only while the link option is offered.
        configuration::state().GP_Link_Label_Enabled = on;
        break;
    case Feature::Petrol_Filter:
        configuration::Enable_Petrol_Filter_Controls(on);
        configuration::Enable_Petrol_Pass_Controls(on);
        break;
    case Feature::Inject_Auto:
        // The SL model never offers the automatic injector option.
        if (view().SL_Model_Flag) {
            Ctl("CheckBox_CFG_Inject_Auto").Enabled = false;
            Ctl("Label_CFG_Inject_Auto").Enabled = false;
        }
        break;
    case Feature::Inject_Auto_Value: {
        // The value can be edited only while the feature is on and the option itself is set in the
        // configuration.
        const bool v = on && configuration::state().Configuration.Inject_Auto;
        Ctl("Edit_CFG_Inject_Auto").Enabled = v;
        Ctl("UpDown_CFG_Inject_Auto").Enabled = v;
        break;
    }
    case Feature::Inject_Correction: {
        // The lambda corrector is never offered on the 8.xx firmware.
        const int32_t fw = view().Firmware_Version;
        // Both ends belong to the excluded range: 800, 850 and 900 leave the button off, 799 and
        // 901 allow it.
        const bool lambda = on && !(fw >= 800 && fw <= 900);
        Ctl("Button_CFG_Lambda").Enabled = lambda;
        // The car file keeps the corrector's words only while the button is usable; the words of
        // the file read before the features allowed it are taken now.
        configuration::state().Lambda_Button_Enabled = lambda;
        if (lambda)
            calibration::Lambda_Take_Held_Words();
        // The event goes out only while the corrector's window is shown, so that it can react to
        // losing its button.
        if (!lambda && calibration::state().Lambda_Form_Shown)
            Q_EMIT tools::tools_events().Lambda_Corrector_Unavailable();
        break;
    }
    case Feature::Gas_Accident: {
        // Strictly above 400: version 400 keeps the option off, 401 allows it.
        const bool pmc = on && view().Firmware_Version > 400;
        Ctl("CheckBox_CFG_Inject_PMC").Enabled = pmc;
        Ctl("Label_CFG_Inject_PMC").Enabled = pmc;
        break;
    }
    case Feature::Gas_Accident_Counter: configuration::Show_Gas_Accident_Current(on); break;
    case Feature::Password: Enable_Password_Controls(on); break;
    case Feature::Polarity:
        // The "+" sign is grey while positive pulses cannot be chosen.
        configuration::Draw_Plus_Sign(on ? 0x000000 : 0x808080);
        break;
    case Feature::Service_Time:
        // These two are enabled for on and off alike. SL_Options with on disables the same pair,
        // so it has to be applied after this feature to keep them grey.
        Ctl("Label_CFG_PG_Yellow_Wire").Enabled = true;
        Ctl("ComboBox_CFG_PG_Yellow_Wire").Enabled = true;
        break;
    case Feature::SL_Options: {
        // The SL-style firmware: no virtual RPM and no yellow-wire choice, but the service time,
        // the hot-engine start and the petrol enrichment; no DIN1 level input.
        if (on) {
            for (const char* n : {"CheckBox_CFG_RPM_Virtual", "Label_CFG_RPM_Virtual", "Label_CFG_PG_Yellow_Wire",
                                  "ComboBox_CFG_PG_Yellow_Wire"})
                Ctl(n).Enabled = false;
            // Disabling alone would leave the old choice readable in the grey box, so its text is
            // emptied too.
            Ctl("ComboBox_CFG_PG_Yellow_Wire").Text.clear();
            for (const char* n : {"CheckBox_CFG_PG_GAS_Hot_Engine", "Label_CFG_PG_GAS_Hot_Engine", "GroupBox_CFG_Service_Time",
                                  "Label_CFG_ST_Set", "Edit_CFG_ST_Set", "UpDown_CFG_ST_Set", "Label_CFG_ST_Remains",
                                  "Button_CFG_ST_Clr", "Button_CFG_ST_Set", "Button_CFG_ST_Refresh"})
                Ctl(n).Enabled = true;
        }
        // From here the settings follow the flag both ways, unlike the block above. The level
        // input is hidden rather than disabled, so Gas_Accident_Current enabling it later does not
        // bring it back into view.
        Ctl("CheckBox_CFG_Level_DIN1").Visible = !on;
        Ctl("CheckBox_CFG_Enrichment_Petrol").Enabled = on;
        Ctl("Label_CFG_Enrichment_Petrol").Enabled = on;
        configuration::Enable_Enrichment_Petrol_Controls(on);
        break;
    }
    case Feature::Gas_Accident_Current:
        configuration::Enable_Service_Time_Controls(on);
        Ctl("UpDown_CFG_ST_Speed").Min = 0;
        // Only switching on is passed along; switching off leaves that display to
        // Gas_Accident_Counter, which passes both states.
        if (on)
            configuration::Show_Gas_Accident_Current(true);
        break;
    case Feature::RPM_Map: calibration::Enable_RPM_Map_Controls(on); break;
    case Feature::Blow_Off:
        configuration::Enable_Blow_Off_Editors(on);
        // A disabled box keeps its tick, so the three are cleared when the feature goes. Switching
        // the feature on again does not restore them.
        if (!on) {
            Ctl("CheckBox_CFG_GP_Pressure_High").Checked = false;
            Ctl("CheckBox_CFG_BO_On").Checked = false;
            Ctl("CheckBox_CFG_BO_Full_Group").Checked = false;
        }
        break;
    default: break;
    }
    configuration::Controls_Changed();
}

// Works one way only: it can withdraw the corrector's button but never give it back, which is left
// to Inject_Correction in Enable_Feature_Controls. That must run first, or it would enable the
// button again. The type is compared as exact text, and a button already off raises no event.
void Gate_Lambda_Corrector_By_Type()
{
    configuration::Control_State& button = Ctl("Button_CFG_Lambda");
    if (!button.Enabled || configuration::state().Configuration.Liambda_Type == "0 - 1 V")
        return;
    button.Enabled = false;
    configuration::state().Lambda_Button_Enabled = 0;
    if (calibration::state().Lambda_Form_Shown)
        Q_EMIT tools::tools_events().Lambda_Type_Gated();
}

void Enable_Second_Generation_Controls(bool on)
{
    configuration::Enable_GP_RPM_Group(on);
    for (const char* n : {"Label_CFG_SaveMap_RPM", "Label_CFG_SaveMap_RPM_From", "Edit_CFG_SaveMap_RPM_From",
                          "UpDown_CFG_SaveMap_RPM_From", "Label_CFG_SaveMap_RPM_To", "Edit_CFG_SaveMap_RPM_To",
                          "UpDown_CFG_SaveMap_RPM_To"})
        Ctl(n).Enabled = on;
    // The influence controls are only ever made visible here; calling with false, or without the
    // service view, leaves their visibility untouched.
    if (on && shell::Settings().Service_View)
        for (const char* n : {"Label_CFG_Influence_Control", "Edit_CFG_Infl_CollPress", "UpDown_CFG_Infl_CollPress",
                              "Button_CFG_Infl_CollPress_Set"})
            Ctl(n).Visible = true;
    configuration::Controls_Changed();
}

// Gives the plain group only, without the controls the switch in Enable_Feature_Controls touches
// besides. A feature without a group gives an empty list.
std::vector<std::string> Feature_Controls(Feature f)
{
    for (const Feature_Group& g : Feature_Groups())
        if (g.F == f)
            return g.Controls;
    return {};
}

} // namespace comm
