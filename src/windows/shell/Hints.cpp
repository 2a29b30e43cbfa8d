/*
 * Fills and switches the tool-tips and help cursors of the main window and its pages. Static
 * tables pair a translation key with control names. The fill routines walk the rows, translate
 * each key in the language in force and store the decoded text on the controls found by name.
 * Whether a tip shows is a separate per-control switch, driven from name sets that are mostly
 * derived from the same tables, so text and visibility can change independently. Texts depend on
 * the language, the link state and the model caption at the time of filling, so a change in one of
 * these reaches the screen only with another fill.
 */
#include "windows/shell/Hints.h"
#include "windows/shell/Window_Controls.h"

#include "windows/shell/Shell_Window_Events.h"
#include "tools/configuration/CFG_Editors.h"
#include "model/Parameter_Table.h"
#include "link/Link_State.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "windows/widgets/Hint_Switch.h"

#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include <deque>
#include <optional>
#include <set>

namespace shell {

namespace {

using Names = std::vector<const char*>;

// Linear search that returns the first match, or null when no row has the key. Keys need not be
// unique: Show_New_Car_Hint heads two rows of the main window's table, and only the first can be
// reached from here. The pointer leads into the given vector, so it is good only while that vector
// stays unchanged.
const Hint_Row* Row_Of(const std::vector<Hint_Row>& rows, const char* key)
{
    // The string_view makes this a comparison of characters; comparing the two pointers would
    // depend on whether equal literals share storage.
    for (const Hint_Row& r : rows)
        if (std::string_view(r.Key) == key)
            return &r;
    return nullptr;
}

// The nine buttons whose hints follow the English-menu option on every page change.
const Names& Main_Buttons()
{
    // These names are used twice: Main_Window_Hint_Set leaves them out and Configuration_Hint_Set
    // adds them. A button added here therefore moves from the first set to the second.
    static const Names names = {"Button_Input",     "Button_Gas_Fors1", "Button_Gas_Fors2",
                                "Button_Gas_Fors3", "Button_Gas_Fors4", "Button_Gas_Fors5",
                                "Button_Gas_Fors6", "Button_WorkMode",  "Button_Gas_Fors_All"};
    return names;
}

// Compares by text, so a name from a hint row matches although it is a different pointer.
bool Is_Main_Button(std::string_view name)
{
    for (const char* b : Main_Buttons())
        if (name == b)
            return true;
    return false;
}

// Looks a control up by name, first through the Configuration page and then in the window itself.
// The result is null when neither knows the name, as for a page that is not built.
QWidget* Find(QWidget* main_window, const char* name)
{
    // The Configuration page knows its controls also while the help pop-up holds them.
    QWidget* w = nullptr;
    // The answer comes back through the reference w, so it must be written before the emit
    // returns: a receiver has to be connected directly, not queued. With no receiver w stays null
    // and the ordinary search below decides.
    Q_EMIT shell_window_events().Configuration_Control_Asked(main_window, name, w);
    if (w)
        return w;
    return Find_Control<QWidget>(main_window, name);
}

// Sets a control's hint. A control that never had its tool-tip switched shows none until a set
// switches it on: the main window shows no hints by itself.
void Set_Hint(QWidget* main_window, const char* name, const std::string& bytes)
{
    // The lookup is repeated on each call and no pointer is kept, so a control that is built or
    // moved between two fills is still found.
    QWidget* w = Find(main_window, name);
    if (!w)
        return;
    // Only a control whose switch was never touched is turned off here. Without the test, each
    // refill, for example after a language change, would also turn off the tips that
    // Apply_Show_Hint had turned on.
    if (!widgets::Show_Hint_Switched(w))
        widgets::Set_Show_Hint(w, false);
    // The text is stored even while the tip is off, so switching it on later needs no new fill.
    // Decoding happens here, while the language that the bytes were translated in is still in
    // force.
    w->setToolTip(Decode_Text(bytes));
}

// Read from the settings at each use, so a new length takes effect with the next fill.
int Hint_Length() { return Settings().Hint_Length; }

// A main-window row's text: prefix, text and wrapping.
std::string Main_Window_Text(const Hint_Row& r)
{
    // The two orders differ in what counts towards the line length. Normally the prefix is wrapped
    // with the text, so "S" - takes 6 characters, its closing space included, from the first line.
    // With Prefix_After_Wrap, set only for Button_OSC_StartStop_Hint, the text is wrapped alone
    // and the first line comes out longer by those 6 characters.
    const std::string text = Translate(r.Key);
    if (r.Prefix_After_Wrap)
        return r.Prefix + Wrap_Hint(text, Hint_Length());
    return Wrap_Hint(r.Prefix + text, Hint_Length());
}

// Tells whether a row's alternative text applies, from the link state at the moment of the call.
// Nothing is remembered, so the page has to be filled again after one of these flags changes.
bool Flag_Set(Hint_Flag flag)
{
    const comm::State& l = comm::view();
    switch (flag) {
    case Hint_Flag::SL_Model: return l.SL_Model_Flag != 0;
    case Hint_Flag::RPM_Sensitiv: return l.RPM_Sensitiv_Enabled != 0;
    case Hint_Flag::Power_Input: return l.Power_Input_Flag != 0;
    // None falls through to false, so a row without a condition keeps its main key. There is no
    // default label, which lets a compiler's switch warning point at a new flag that has no case
    // yet.
    case Hint_Flag::None: break;
    }
    return false;
}

// Loads the language lists for one filling, unless a caller holds them loaded already.
class Scoped_Lists {
public:
    // Loads only when the lists are not there yet and remembers that in loaded_. Inside a caller
    // that already holds them, this object does nothing at either end.
    Scoped_Lists()
    {
        if (!translation_state().Lists_Loaded) {
            Load_Language_File();
            loaded_ = true;
        }
    }
    ~Scoped_Lists()
    {
        // Only the object that did the loading releases. Releasing without this test would take
        // the lists away from a caller that is still translating with them.
        if (loaded_)
            Release_Language_File();
    }
    // A copy would carry loaded_ along and release the same lists a second time.
    Scoped_Lists(const Scoped_Lists&) = delete;
    Scoped_Lists& operator=(const Scoped_Lists&) = delete;

private:
    bool loaded_ = false;
};

// Acts on two values only, crHelp and crDefault; any other value leaves the cursor as it is. A
// null widget is accepted, so callers can pass the result of Find unchecked.
void Apply_Cursor(QWidget* w, int cursor)
{
    if (!w)
        return;
    // crDefault removes the control's own cursor instead of setting an arrow, so the control goes
    // back to the cursor of its parent.
    if (cursor == crHelp)
        w->setCursor(Qt::WhatsThisCursor);
    else if (cursor == crDefault)
        w->unsetCursor();
}

// Changes the switch alone and leaves the tool-tip text untouched. Names are resolved anew on each
// call, through the same lookup that the fill uses.
void Show_Hints(QWidget* main_window, const Names& names, bool on)
{
    for (const char* n : names)
        widgets::Set_Show_Hint(Find(main_window, n), on);
}

// The parameter table's editors that have a hint: on their label, up-down or edit as the row says.
// Their control names are made here and kept in names, which the rows point into.
void Add_Editor_Hints(std::vector<Hint_Row>& rows, std::deque<std::string>& names)
{
    using configuration::Hint_On;
    // Returns a pointer into the string just stored. It stays good because a deque does not move
    // its elements when it grows at the end. A vector of strings would move them on growth, and
    // short names, which are held inside the string object, would leave the rows with dangling
    // pointers.
    const auto name = [&names](const char* prefix, const std::string& editor) {
        return names.emplace_back(prefix + editor).c_str();
    };
    // A parameter without an editor has no control to hint, and one without a key has no text, so
    // either is passed over. An editor called PG_Temper would give the names Label_CFG_PG_Temper
    // and UpDown_CFG_PG_Temper.
    for (const configuration::Param_Desc& p : configuration::Parameter_Table()) {
        if (!p.editor || !p.hint_key)
            continue;
        const std::string editor = p.editor;
        // Both names are made for each editor, even when its row uses just one of them; the spare
        // string merely stays in the deque. The edit's name is made only in the case that needs
        // it.
        const char* label = name("Label_CFG_", editor);
        const char* up_down = name("UpDown_CFG_", editor);
        // The row lists exactly the controls that the parameter asks for. These names later reach
        // Configuration_Hint_Set as well, so the choice made here decides both which controls get
        // the text and which have their tips switched.
        switch (p.hint_on) {
        case Hint_On::Label_UpDown: rows.push_back({p.hint_key, {label, up_down}}); break;
        case Hint_On::Label: rows.push_back({p.hint_key, {label}}); break;
        case Hint_On::UpDown: rows.push_back({p.hint_key, {up_down}}); break;
        case Hint_On::Label_Edit_UpDown:
            rows.push_back({p.hint_key, {label, name("Edit_CFG_", editor), up_down}});
            break;
        }
    }
}

} // namespace

// Hot_Key_Prefix('T') gives "T" - with the quotes and a closing space, 6 characters in all. The
// leading std::string matters: adding a char to a bare literal would move the pointer instead of
// appending the letter.
std::string Hot_Key_Prefix(char letter) { return std::string("\"") + letter + "\" - "; }

// A row holds the key, the controls that share its text, an optional hot key prefix and the flag
// for wrapping before the prefix is added. The table stores keys and no translated text, so it can
// be built once and still serve each language. In the rows for the gas and work mode buttons the
// button must stay the first control, because Hint_Main_Window_English takes the front one.
const std::vector<Hint_Row>& Main_Window_Hint_Rows()
{
    static const std::vector<Hint_Row> rows = {
        // Start panel and main buttons.
        {"Button_StepbyStep_Hint", {"Button_IN_New", "Button_Input"}},
        {"Button_OstrelGAS_Hint", {"Button_IN_No_New"}},
        {"Show_New_Car_Hint", {"Label_IN_Panel", "CheckBox_Show_New_Car"}},
        {"Button_Gas_Fors_All_Hint", {"Button_Gas_Fors_All"}, "\"A\" or \"*\" - "},
        {"Button_Gas_Fors1_Hint", {"Button_Gas_Fors1"}, "\"Z\" - "},
        {"Button_Gas_Fors2_Hint", {"Button_Gas_Fors2"}, "\"X\" - "},
        {"Button_Gas_Fors3_Hint", {"Button_Gas_Fors3"}, "\"C\" - "},
        {"Button_Gas_Fors4_Hint", {"Button_Gas_Fors4"}, "\"V\" - "},
        {"Button_Gas_Fors5_Hint", {"Button_Gas_Fors5"}, "\"B\" - "},
        {"Button_Gas_Fors6_Hint", {"Button_Gas_Fors6"}, "\"N\" - "},
        {"Button_WorkMode_Hint", {"Button_WorkMode"}, "\"M\" - "},
        {"Button_Select_ComPort_Hint", {"Button_Select_ComPort"}},
        // Calibration page.
        {"Button_CLB_Map_Hint", {"Button_CLB_Mapa"}},
        {"Button_CLB_Save_Hint", {"Button_CLB_Save"}, "\"S\" - "},
        {"Button_CLB_Load_Hint", {"Button_CLB_Load"}, "\"L\" - "},
        {"Button_CLB_Default_Hint", {"Button_CLB_Default"}, "\"D\" - "},
        {"Button_MAP_Clear_Petrol_Hint", {"Button_MAP_Clear_Petrol"}},
        {"Button_MAP_Clear_Gas_Hint", {"Button_MAP_Clear_Gas"}},
        // Oscilloscope page.
        {"OSC_Max_Mls_Hint", {"Label_OSC_Scale_mls", "UpDown_OSC_Scale_mls"}},
        {"OSC_Max_RPM_Hint", {"Label_OSC_Scale_RPM", "UpDown_OSC_Scale_RPM"}},
        {"OSC_Max_Bar_Hint", {"Label_OSC_Scale_Bar", "UpDown_OSC_Scale_Bar"}},
        {"OSC_Max_Deg_Hint", {"Label_OSC_Scale_Degree", "UpDown_OSC_Scale_Degree"}},
        {"OSC_View_PressDiff_Hint", {"Label_OSC_Differential", "CheckBox_OSC_Differential"}},
        {"OSC_View_PressColl_Hint", {"Label_OSC_Collector", "CheckBox_OSC_Collector"}},
        {"OSC_View_Liamb_Hint", {"Label_OSC_Liambda", "CheckBox_OSC_Liambda"}},
        {"OSC_View_Gas_Hint", {"Label_OSC_Gas", "CheckBox_OSC_Gas"}},
        {"OSC_View_Petrol_Hint", {"Label_OSC_Petrol", "CheckBox_OSC_Petrol"}},
        {"OSC_View_DegGas_Hint", {"Label_OSC_TempGas", "CheckBox_OSC_TempGas"}},
        {"OSC_View_DegVap_Hint", {"Label_OSC_TempVap", "CheckBox_OSC_TempVap"}},
        {"OSC_View_RPM_Hint", {"Label_OSC_RPM", "CheckBox_OSC_RPM"}},
        {"OSC_View_Grid_Hint", {"CheckBox_OSC_View_Grid"}},
        {"OSC_Step_Grid_Hint", {"TrackBar_OSC_Step_Grid", "Label_OSC_Scale_Sec"}},
        {"Button_OSC_FromFile_Hint", {"Button_OSC_FromFile"}},
        {"Button_OSC_Record_Hint", {"Button_OSC_Record"}},
        {"Button_OSC_Test_Drive_Hint", {"Button_OSC_Test_Drive"}},
        {"Button_OSC_StartStop_Hint", {"Button_OSC_StartStop"}, "\"S\" - ", true},
        {"Button_OSC_Clear_Hint", {"Button_OSC_Clear"}},
        // AutoCalibration page.
        {"ACB_Pause_Hint", {"Label_ACB_Pause", "UpDown_ACB_Pause"}},
        {"ACB_Stabil_Time_Hint", {"Label_ACB_StabilizationTime", "UpDown_ACB_Stabil_Time"}},
        {"ACB_Compar_Range_Hint", {"Label_ACB_CompareRange", "UpDown_ACB_Compar_Range"}},
        {"ACB_Animate_Hint", {"Label_ACB_Animate", "CheckBox_ACB_Animate"}},
        {"Button_ACB_SaveSettings_Hint", {"Button_ACB_Save"}},
        {"Button_ACB_StartStop_Hint", {"Button_ACB_StartStop"}, "\"S\" - "},
        {"ACB_Default_CLB_Hint", {"Label_ACB_Default_CLB", "CheckBox_ACB_Default_CLB"}},
        {"Button_ACB_Test_Clear_Hint", {"Button_ACB_Test_Clear"}},
        // Errors page.
        {"Button_ERR_Clear_Hint", {"Button_ERR_Clear"}},
        // Settings page.
        {"GEN_Averaging_Hint", {"Label_GEN_Averaging", "CheckBox_GEN_Averaging"}},
        {"Show_Dialogs_Hint", {"Label_Show_Dialogs", "CheckBox_Show_Dialogs"}},
        {"Save_Dir_Hint", {"Label_Save_Dir", "CheckBox_Save_Dir"}},
        {"Save_Load_Data_Hint", {"Label_SaveLoadData", "CheckBox_SaveLoadData"}},
        {"Transmit_Now_Hint", {"Label_Transmit_Now", "CheckBox_Transmit_Now"}},
        {"CFG_File_Path_Hint", {"Label_File_Path"}},
        {"CFG_File_Name_Hint", {"Label_File_Name"}},
        {"English_Menu_Hint", {"Label_English_Menu", "CheckBox_English_Menu"}},
        {"Language_Hint", {"ComboBox_Language"}},
        {"Port_Name_Hint", {"Label_Port_Name", "Edit_Port_Name"}},
        {"Search_Port_Hint", {"Label_Search_Port", "CheckBox_Search_Port"}},
        {"Reply_Delay_Hint", {"UpDown_Reply_Delay"}},
        {"Select_Page_Hint", {"Label_Select_Page", "CheckBox_Select_Page"}},
        {"Save_By_Closed_Hint", {"Label_Save_by_Closed", "CheckBox_Save_by_Closed"}},
        {"Full_Screen_Hint", {"Label_Full_Screen", "CheckBox_Full_Screen"}},
        {"Form_Style_Hint", {"Label_Form_Style", "CheckBox_Form_Style"}},
        {"Show_Hint_Hint", {"Label_Show_Hint", "CheckBox_Show_Hint"}},
        {"UpDate_Hint", {"Label_UpDate", "CheckBox_UpDate"}},
        {"checkPassword_Hint", {"Label_checkPassword", "CheckBox_CheckPassword"}},
        {"Show_New_Car_Hint", {"Label_New_Car", "CheckBox_New_Car"}},
        {"Run_Simulator_Hint", {"Label_Sim", "CheckBox_Sim"}},
        {"Button_Setup_Font_Hint", {"Button_Setup_Font"}},
        {"Button_Setup_Port_Hint", {"Button_Setup_Port"}},
        {"Button_File_Name_Default_Hint", {"Button_File_Name_Default"}},
        {"Button_File_Name_Hint", {"Button_File_Name"}},
        {"Button_INI_Save_Hint", {"Button_INI_Save"}, "\"S\" - "},
        {"Button_INI_Load_Hint", {"Button_INI_Load"}, "\"L\" - "},
        {"Button_INI_Default_Hint", {"Button_INI_Default"}, "\"D\" - "},
        // About page.
        {"Button_About_Diagram_Hint", {"Button_About_Diagram"}, "\"I\" - "},
        {"Button_About_Help_Hint", {"Button_About_Help"}, "\"H\" - "},
        {"Button_About_History_Hint", {"Button_About_History"}},
    };
    return rows;
}

namespace {

using F = Hint_Flag;

// The Configuration page's own rows; the parameter table's editors follow them.
const Hint_Row Configuration_Page_Rows[] = {
    // Page level.
    {"Button_CFG_Save_Hint", {"Button_CFG_Save"}, "\"S\" - "},
    {"Button_CFG_Load_Hint", {"Button_CFG_Load"}, "\"L\" - "},
    {"Button_CFG_Default_Hint", {"Button_CFG_Default"}, "\"D\" - "},
    {"Options_List_Hint", {"Panel_CFG_Options_List"}},
    {"Check_Sensors1_Hint", {"RadioGroup_CFG_Check_Sensors1", "RadioButton_CFG_Check_Sensors1"}},
    {"Check_Sensors2_Hint", {"RadioGroup_CFG_Check_Sensors2", "RadioButton_CFG_Check_Sensors2"}},
    {"Sensor_OFF_Hint", {"Label_CFG_Sensor_OFF", "CheckBox_CFG_Sensor_OFF"}},
    {"Infl_Clear_Hint", {"Button_CFG_Infl_Clear"}},
    {"Infl_Default_Hint", {"Button_CFG_Infl_Default"}},
    {"User_View_Hint", {"Button_CFG_User_View"}},
    {"User_New_Hint", {"Button_CFG_User_New"}},
    {"User_Find_Again_Hint", {"Button_CFG_User_Find_Again"}},
    {"User_Find_Hint", {"Button_CFG_User_Find", "Edit_CFG_User_Find"}},
    // Petrol to gas.
    {"PG_Preheating_PM_Hint", {"Label_CFG_PG_Preheating"}, "", false, "PG_Preheating_SL_Hint", F::SL_Model},
    {"PG_GAS_Accident_Hint", {"CheckBox_CFG_PG_GAS_Accident", "Label_CFG_PG_GAS_Accident"}},
    {"PG_GAS_Accident_Curr_Hint", {"Label_CFG_GAS_Accident_Current"}},
    {"PG_GAS_Accident_Curr_Clr_Hint", {"Button_CFG_GAS_Accident_Current"}},
    {"PG_GAS_Hot_Engine_Hint", {"CheckBox_CFG_PG_GAS_Hot_Engine", "Label_CFG_PG_GAS_Hot_Engine"}},
    {"PG_Yellow_Wire_Hint", {"Label_CFG_PG_Yellow_Wire"}},
    // Gas to petrol.
    {"GP_Buzzer_Hint", {"Label_CFG_GP_Buzzer", "CheckBox_CFG_GP_Buzzer"}},
    {"GP_Link_Hint", {"Label_CFG_GP_Link", "CheckBox_CFG_GP_Link"}},
    // Gas, petrol and gas again by engine speed.
    {"GP_RPM_Temp_Hint", {"CheckBox_CFG_GP_RPM_Temp"}},
    {"GP_RPM_Temp_Hint", {"Label_CFG_GP_RPM_Petrol"}, "", false, nullptr, F::None, "GP_RPM_Petrol_Hint"},
    {"CFG_BO_On_Hint", {"Label_CFG_BO_On"}},
    {"CFG_BO_Valve_Hint", {"Label_CFG_BO_Valve"}},
    {"CFG_BO_Full_Group_Hint", {"Label_CFG_BO_Full_Group"}},
    // Engine speed source.
    {"RPM_Source_Hint", {"Label_CFG_RPM_Source"}},
    {"RPM_AutoFilter_Hint", {"CheckBox_CFG_RPM_AutoFilter", "Label_CFG_RPM_AutoFilter"}},
    {"RPM_Virtual_Hint", {"CheckBox_CFG_RPM_Virtual", "Label_CFG_RPM_Virtual"}},
    {"RPM_Prescaler_Hint", {"Label_CFG_RPM_Prescaler", "ComboBox_CFG_RPM_Source"}},
    {"RPM_set_Hint", {"Button_CFG_RPM_set"}},
    {"RPM_Scaler_V_Hint", {"Button_CFG_RPM_Scaler"}, "", false, "RPM_Scaler_Hint", F::RPM_Sensitiv},
    // Petrol injection.
    {"Polarity_Pulse_Hint",
     {"Label_CFG_Polarity_Pulse", "Image_CFG_Plius", "Image_CFG_Minus", "CheckBox_CFG_Polarity_Plius",
      "CheckBox_CFG_Polarity_Minus", "Image_CFG_Polarity"}},
    {"SequentInjection_Hint", {"Label_CFG_SequentInjection", "RadioButton_CFG_SequentInjection"}},
    {"NoSequentInjection_Hint", {"Label_CFG_NoSequentInjection", "RadioButton_CFG_NoSequentInjection"}},
    {"MonoInjection_Hint", {"Label_CFG_MonoInjection", "RadioButton_CFG_MonoInjection"}},
    {"Petrol_Pass_Hint", {"CheckBox_CFG_Petrol_Pass_ON", "Label_CFG_Petrol_Pass_ON"}},
    {"Petrol_Filter_Hint", {"CheckBox_CFG_Petrol_Filter_ON", "Label_CFG_Petrol_Filter_ON", "UpDown_CFG_Petrol_Filter"}},
    {"Button_Inject_Detect_Hint", {"Button_Inject_Detect"}},
    {"MAZDA_ON_Injection_Hint", {"Label_CFG_MAZDA_ON_Inject"}},
    {"Enrichment_Petrol_Hint", {"Label_CFG_Enrichment_Petrol"}},
    {"LANOS_ON_Injection_Hint", {"Label_CFG_LANOS_ON_Inject"}},
    // Map saving.
    {"Save_Map_Hint", {"CheckBox_CFG_Save_Map", "Label_CFG_Save_Map"}},
    {"Auto_Corr_Map_Hint", {"CheckBox_CFG_Auto_Corr_Map", "Label_CFG_Auto_Corr_Map"}},
    {"SaveMap_RPM_Hint", {"Label_CFG_SaveMap_RPM"}},
    // Gas injection.
    {"Inject_Type_Hint", {"ComboBox_CFG_Inject_Type", "Label_CFG_Inject_Type"}},
    {"Inject_Num_Hint", {"Label_CFG_Inject_Number", "UpDown_CFG_Inject_Num"}},
    {"Inject_PWM_Hint", {"Label_CFG_Inject_PWM"}},
    {"Inject_Auto_Hint", {"CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto", "UpDown_CFG_Inject_Auto"}},
    {"Inject_Corr_Hint", {"CheckBox_CFG_Inject_Corr", "Label_CFG_Inject_Corr"}},
    {"Inject_PMC_Hint", {"CheckBox_CFG_Inject_PMC", "Label_CFG_Inject_PMC"}},
    {"Inject_SC_Hint", {"CheckBox_CFG_Inject_SC", "Label_CFG_Inject_SC"}},
    // Gas level.
    {"Level_Type_Hint", {"ComboBox_CFG_Level_Type"}},
    {"Level_Invert_Hint", {"Label_CFG_Level_Invert", "CheckBox_CFG_Level_Invert"}},
    {"Level_90_Hint", {"LabelCFG_Level_90", "CheckBox_CFG_Level_90"}},
    {"Level_Sensor_Current_Hint", {"Label_CFG_Level_Sensor_Current"}},
    {"Level_Low_Hint", {"Label_CFG_Level_Low", "CheckBox_CFG_Level_Low"}},
    {"Level_Hint",
     {"TrackBar_CFG_Level1", "TrackBar_CFG_Level2", "TrackBar_CFG_Level3", "TrackBar_CFG_Level4", "TrackBar_CFG_Level5",
      "Edit_CFG_Level1", "Edit_CFG_Level2", "Edit_CFG_Level3", "Edit_CFG_Level4", "Edit_CFG_Level5"}},
    {"Level_Current_Hint", {"Label_CFG_Level_Current", "Edit_CFG_Level_Current"}},
    {"Level_Etalon_Hint", {"Label_CFG_Level_Etalon", "Edit_CFG_Level_Etalon", "UpDown_CFG_Level_Etalon"}},
    {"Button_CFG_LevelSensor_Clr_Hint", {"Button_CFG_LevelSensor_Clr"}},
    {"Button_CFG_LevelSensor_Set_Hint", {"Button_CFG_LevelSensor_Set"}},
    {"GL_DIN1_Hint", {"CheckBox_CFG_Level_DIN1"}},
    // Pressure sensor.
    {"Map_Type_Hint", {"ComboBox_CFG_Map_Type", "Label_CFG_Map_Type"}},
    {"PressureVap_Hint", {"Label_CFG_PressureVap"}},
    {"PressureCol_Hint", {"Label_CFG_PressureCol"}},
    // Lambda sensor.
    {"Liambda_Sensor_Hint", {"Label_CFG_Liambda_Sensor", "CheckBox_CFG_Liambda_Sensor"}},
    {"Liambda_Type_Hint", {"Label_CFG_Liambda_Type", "ComboBox_CFG_Liambda_Type"}},
    {"Liambda_Corr_Hint", {"Button_CFG_Lambda"}},
    // Gas type.
    {"LPG_Hint", {"Label_CFG_LPG"}},
    {"CNG_Hint", {"Label_CFG_CNG"}},
    {"CNG_Variator_Hint", {"CheckBox_CFG_CNG_Variator", "Label_CFG_CNG_Variator"}},
    // Manifold pressure influence.
    {"Influence_Hint", {"Label_CFG_Influence"}},
    {"Infl_Smaller_Hint", {"Label_CFG_Infl_Smaller"}},
    {"Infl_Bigger_Hint", {"Label_CFG_Infl_Bigger"}},
    {"Infl_CollRPM_Hint",
     {"Label_CFG_Infl_RPM", "UpDown_CFG_RPM_CollPress_1", "UpDown_CFG_RPM_CollPress_2", "UpDown_CFG_RPM_CollPress_3"}},
    {"Supp_CollPress_Hint", {"Label_CFG_Support", "UpDown_CFG_Supp_CollPress"}},
    {"Infl_CollPress_S_Hint",
     {"UpDown_CFG_Infl_CollPress_S0", "UpDown_CFG_Infl_CollPress_S1", "UpDown_CFG_Infl_CollPress_S2",
      "UpDown_CFG_Infl_CollPress_S3"}},
    {"Infl_CollPress_B_Hint",
     {"UpDown_CFG_Infl_CollPress_B0", "UpDown_CFG_Infl_CollPress_B1", "UpDown_CFG_Infl_CollPress_B2",
      "UpDown_CFG_Infl_CollPress_B3"}},
    // Support values, second group.
    {"Support_Hint", {"Label_CFG_Support2"}},
    {"Infl_Smaller_Hint", {"Label_CFG_Infl_Smaller2"}},
    {"Infl_Bigger_Hint", {"Label_CFG_Infl_Bigger2"}},
    // Differential pressure.
    {"Supp_DiffPress_Hint", {"Label_CFG_Supp_DiffPress_Dim", "UpDown_CFG_Supp_DiffPress"}},
    // Gas temperature.
    {"Supp_TempGas_Hint", {"Label_CFG_Supp_TempGas_Dim", "UpDown_CFG_Supp_TempGas"}},
    // The fifth input: lambda, or engine power on controllers that have that input.
    {"Supp_Lambda_Hint", {"Label_CFG_Supp_Lambda_Dim", "UpDown_CFG_Supp_Lambda"}, "", false, "Supp_Power_Hint", F::Power_Input},
    {"Infl_Lambda_Hint", {"UpDown_CFG_Infl_Lambda"}, "", false, "Infl_Power_Hint", F::Power_Input},
    // Influences and supports.
    {"Support_Hint", {"Label_CFG_Infl_Support"}},
    {"Inf_Coll_Press_Big_Hint", {"Label_CFG_InflCollPress_Big", "UpDown_CFG_Influence_CollectorPressure_Big"}},
    {"Inf_Coll_Press_Small_Hint", {"Label_CFG_InflCollPress_Small", "UpDown_CFG_Influence_CollectorPressure"}},
    {"Sup_Diff_Press_Hint", {"Label_CFG_Support_DifferentPressure_Dim", "UpDown_CFG_Support_DifferentPressure"}},
    {"Sup_Coll_Press_Hint", {"Label_CFG_Support_CollectorPressure_Dim", "UpDown_CFG_Support_CollectorPressure"}},
    {"Sup_Temp_Gas_Hint", {"Label_CFG_Support_TempGas_Dim", "UpDown_CFG_Support_TempGas"}},
    {"Sup_Lambda_Hint", {"Label_CFG_Support_Lambda_Dim", "UpDown_CFG_Support_Lambda"}},
    // Car.
    {"Car_Num_Hint", {"Label_Car_Num"}},
    {"Car_Model_Hint", {"Label_Car_Model"}},
    {"Car_Engine_Hint", {"Label_Car_Engine"}},
    {"Car_Jet_Hint", {"Label_Car_Jet"}},
    {"User_Password_Hint", {"Button_CFG_User_Password"}},
    {"Date_Save_Hint", {"Label_Date_Save"}},
    {"Date_Mounting_Hint", {"Label_Date_Mounting"}},
    {"Car_Comments_Hint", {"GroupBox_IN_Comments", "Memo_Car_Comments"}},
    {"Clear_Comments_Hint", {"Button_CFG_Clear_Comments"}},
    // Client.
    {"User_Name_Hint", {"Label_User_Name"}},
    {"User_Phone_Hint", {"Label_User_Phone"}},
    {"User_Address_Hint", {"Label_User_Address"}},
    {"User_eMail_Hint", {"Label_User_eMail"}},
    // Service time.
    {"ST_Hour_Hint", {"Label_CFG_ST_Set", "Edit_CFG_ST_Set", "UpDown_CFG_ST_Set"}},
    {"ST_Remains_Hint", {"Label_CFG_ST_Remains"}},
    {"ST_Clr_Hint", {"Button_CFG_ST_Clr"}},
    {"ST_Set_Hint", {"Button_CFG_ST_Set"}},
    {"ST_Refresh_Hint", {"Button_CFG_ST_Refresh"}},
    {"ST_Block_Hint", {"Label_CFG_ST_Block_Gas"}},
    {"ST_Calc_Hint", {"Label_CFG_ST_Mileage"}},
};

// The page's rows, then the editors' rows with the names they point to.
struct Configuration_Rows_With_Names {
    // Owns the characters of the editors' control names. It is declared before Rows so that it is
    // destroyed after them, and the rows do not outlive the names they point to.
    std::deque<std::string> Names;
    // Starts as a copy of the fixed rows, to which the constructor appends the editors' rows. As
    // filling runs in this order, an editor's text would replace that of a fixed row naming the
    // same control.
    std::vector<Hint_Row> Rows{std::begin(Configuration_Page_Rows), std::end(Configuration_Page_Rows)};

    // Both members are already initialised when the body runs, so rows and names can be filled
    // together.
    Configuration_Rows_With_Names() { Add_Editor_Hints(Rows, Names); }
    // The rows of a copy would still point into the names of the original, so copying is ruled
    // out.
    Configuration_Rows_With_Names(const Configuration_Rows_With_Names&) = delete;
    Configuration_Rows_With_Names& operator=(const Configuration_Rows_With_Names&) = delete;
};

} // namespace

// Built on the first call and kept until the program ends, so the name pointers handed out stay
// good. The parameter table is read just that once; it has to be complete by then, and later
// changes to it are not picked up.
const std::vector<Hint_Row>& Configuration_Hint_Rows()
{
    static const Configuration_Rows_With_Names rows;
    return rows.Rows;
}

// The controls whose tips Apply_Show_Hint switches besides those of Configuration_Hint_Set. It is
// derived from the rows, so a control added to the table is switched without further work. The
// main buttons are left out because the other set has them: from the Button_StepbyStep_Hint row,
// Button_IN_New is kept and Button_Input dropped.
const std::vector<const char*>& Main_Window_Hint_Set()
{
    static const Names names = [] {
        Names n;
        for (const Hint_Row& r : Main_Window_Hint_Rows())
            for (const char* c : r.Controls)
                if (!Is_Main_Button(c))
                    n.push_back(c);
        // These have no row in the table, so the loop above cannot supply them. The four buttons
        // get their text from Hint_Transfer_Buttons.
        for (const char* c : {"Button_CLB_Transmitt", "Button_CLB_Receiv", "Button_ACB_Test_Receiv",
                              "Button_ACB_Test_Transmitt", "Label_OSC_Step_Grid"})
            n.push_back(c);
        return n;
    }();
    return names;
}

// The set behind Set_Show_Hint_All: the controls of the Configuration page's rows, the nine main
// buttons and a list of extra controls. It is computed once and holds pointers into the static row
// tables, including the editors' generated names.
const std::vector<const char*>& Configuration_Hint_Set()
{
    static const Names names = [] {
        // Their hints feed the help line only.
        static const std::set<std::string_view> help_line_only = {
            "Button_CFG_Lambda",           "Label_CFG_GP_Link",           "CheckBox_CFG_GP_Link",
            "Label_CFG_RPM_Virtual",       "CheckBox_CFG_RPM_Virtual",    "Label_CFG_Enrichment_Petrol",
            "Label_CFG_Enrichment_Petrol_RPM", "Label_CFG_Enrichment_Petrol_mls", "Label_CFG_LANOS_ON_Inject"};
        // Names excluded above still receive their text from Hint_Configuration_Page; they are
        // merely never switched on through this set.
        Names n;
        // Keeps the first appearance of a name that occurs in several rows, compared by text. The
        // check covers the rows only: the two lists appended afterwards are added as they stand.
        std::set<std::string_view> seen;
        for (const Hint_Row& r : Configuration_Hint_Rows())
            for (const char* c : r.Controls)
                if (!help_line_only.count(c) && seen.insert(c).second)
                    n.push_back(c);
        // The main buttons enter here and not in Main_Window_Hint_Set, so calling
        // Set_Show_Hint_All alone switches them too.
        for (const char* c : Main_Buttons())
            n.push_back(c);
        // Hints that other parts of the page set, or none.
        for (const char* c :
             {"Button_CFG_Transmitt", "Button_CFG_Receiv", "Label_CFG_Level_Mode", "Label_CFG_PG_YW_Delay",
              "Edit_CFG_PG_YW_Delay", "UpDown_CFG_PG_YW_Delay", "Label_CFG_PG_YW_Impulse", "Edit_CFG_PG_YW_Impulse",
              "UpDown_CFG_PG_YW_Impulse", "CheckBox_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating",
              "Edit_CFG_GAS_Accident_Current", "Edit_CFG_GAS_Accident_Count", "UpDown_CFG_GAS_Accident_Count",
              "Label_CFG_ST_Speed", "Edit_CFG_ST_Speed", "UpDown_CFG_ST_Speed", "Edit_CFG_ST_Mileage",
              "UpDown_CFG_ST_Mileage"})
            n.push_back(c);
        return n;
    }();
    return names;
}

// Kept by hand and not derived from the hint rows: giving a label a hint does not give it the help
// cursor, and a label listed here needs no row of its own. Label_CFG_Level_Mode, for one, is named
// here but in none of the page's fixed rows.
const std::vector<const char*>& Help_Cursor_CFG_Labels()
{
    static const Names names = {
        "Label_CFG_PG_Temper",        "Label_CFG_PG_Pressure",         "Label_CFG_PG_RPM",
        "Label_CFG_PG_Time",          "Label_CFG_PG_Delay",            "Label_CFG_GP_Pressure",
        "Label_CFG_GP_TempVap",       "Label_CFG_GP_Time",             "Label_CFG_GP_RPM_Gas",
        "Label_CFG_RPM_Source",       "Label_CFG_RPM_Sensitiv",        "Label_CFG_RPM_Filter",
        "Label_CFG_RPM_Prescaler",    "Label_CFG_Polarity_Pulse",      "Label_CFG_SaveMap_TempVap",
        "Label_CFG_SaveMap_RPM",      "Label_CFG_SaveMap_RPM_From",    "Label_CFG_SaveMap_RPM_To",
        "Label_CFG_Inject_Type",      "Label_CFG_Inject_Number",       "Label_CFG_Inject_Range",
        "Label_CFG_Inject_Start",     "Label_CFG_Inject_PWM",          "Label_CFG_Inject_PWM_DutyCycle",
        "Label_CFG_Inject_PWM_Freq",  "Label_CFG_Inject_Corr_Count",   "Label_CFG_Inject_Corr_Factor",
        "Label_CFG_Level_Mode",       "Label_CFG_Level_Current",       "Label_CFG_Level_Etalon",
        "Label_CFG_Map_Type",         "Label_CFG_PressureVap",         "Label_CFG_PressureCol",
        "Label_CFG_Pressure_1_Bar",   "Label_CFG_Liambda_Type",        "Label_CFG_Influence",
        "Label_CFG_Infl_Smaller",     "Label_CFG_Infl_Bigger",         "Label_CFG_Infl_RPM",
        "Label_CFG_Support",          "Label_CFG_Support2",            "Label_CFG_Infl_Smaller2",
        "Label_CFG_Infl_Bigger2",     "Label_CFG_Supp_DiffPress_Dim",  "Label_CFG_Supp_TempGas_Dim",
        "Label_CFG_Supp_Lambda_Dim",  "Label_CFG_Infl_Support",        "Label_CFG_Influence_DifferentPressure",
        "Label_CFG_Influence_CollectorPressure", "Label_CFG_InflCollPress_Big", "Label_CFG_InflCollPress_Small",
        "Label_CFG_Influence_TempGas", "Label_CFG_Influence_Lambda",   "Label_CFG_Support_DifferentPressure_Dim",
        "Label_CFG_Support_CollectorPressure_Dim", "Label_CFG_Support_TempGas_Dim", "Label_CFG_Support_Lambda_Dim",
        "Label_Car_Num",              "Label_Car_Model",               "Label_Car_Engine",
        "Label_Car_Jet",              "Label_Date_Save",               "Label_Date_Mounting",
        "Label_User_Name",            "Label_User_Phone",              "Label_User_Address",
        "Label_User_eMail",
    };
    return names;
}

// The labels outside the Configuration page, kept apart so that Set_Help_Cursor_CFG can change
// that page alone.
const std::vector<const char*>& Help_Cursor_Other_Labels()
{
    static const Names names = {"Label_OSC_Scale_mls", "Label_OSC_Scale_RPM",        "Label_OSC_Scale_Bar",
                                "Label_OSC_Scale_Degree", "Label_ACB_Pause",         "Label_ACB_StabilizationTime",
                                "Label_ACB_CompareRange", "Label_File_Path",         "Label_File_Name",
                                "Label_Port_Name"};
    return names;
}

// Fills every row of the main window's table, then the transfer buttons. Unlike
// Hint_Main_Window_English it neither loads the language lists nor looks at the English-menu
// option, so the main buttons get the language in force here and an English text has to be set
// after this call.
void Hint_Main_Window(QWidget* main_window)
{
    for (const Hint_Row& r : Main_Window_Hint_Rows()) {
        std::string text;
        // The one row whose text has a part known only at run time: the program's base name is
        // appended in quotes. It is added before wrapping, so it counts towards the line length as
        // well.
        if (std::string_view(r.Key) == "Button_OstrelGAS_Hint")
            text = Wrap_Hint(Translate(r.Key) + " \"" + state().Exe_Base_Name + "\"", Hint_Length());
        else
            text = Main_Window_Text(r);
        // One text serves all controls of the row, so a label and its check box show the same
        // hint.
        for (const char* c : r.Controls)
            Set_Hint(main_window, c, text);
    }
    // The transfer buttons have no rows, because their texts end with the model caption.
    Hint_Transfer_Buttons(main_window);
}

// Builds each text as prefix, translation and optional second sentence. Unlike the main window's
// hints these are not wrapped, so Hint_Length has no effect here.
void Hint_Configuration_Page(QWidget* main_window)
{
    for (const Hint_Row& r : Configuration_Hint_Rows()) {
        // The alternative key needs both a key and a set flag. For Label_CFG_PG_Preheating a
        // non-zero SL_Model_Flag selects PG_Preheating_SL_Hint; with zero it stays
        // PG_Preheating_PM_Hint.
        const char* key = r.Alt_Key && Flag_Set(r.Alt_When) ? r.Alt_Key : r.Key;
        std::string text = r.Prefix + Translate(key);
        // Joins a second translation as a further sentence. Label_CFG_GP_RPM_Petrol thus shows the
        // text of GP_RPM_Temp_Hint, then a full stop and a space, then that of GP_RPM_Petrol_Hint.
        if (r.Then_Key)
            text += ". " + Translate(r.Then_Key);
        // Has_Ctl is asked before Ctl, so only names that the page's state knows are looked up in
        // it. That state takes the undecoded bytes, while the widget gets the decoded text.
        for (const char* c : r.Controls) {
            Set_Hint(main_window, c, text);
            // The page's own state of a button carries its hint too; keep the two the same.
            if (configuration::Has_Ctl(c) && configuration::Ctl(c).Kind == configuration::Control_Kind::Button)
                configuration::Ctl(c).Hint = text;
        }
    }
}

// Sets the texts that name the connected model. They are put together from the caption at the time
// of the call, so they must be set again when the caption or the language changes; this can be
// done without refilling the tables.
void Hint_Transfer_Buttons(QWidget* main_window)
{
    const std::string& model = comm::view().Model_Caption;
    const std::string t = Hot_Key_Prefix('T');
    const std::string r = Hot_Key_Prefix('R');
    // The Configuration page's pair goes through Translate, whereas the buttons and labels of the
    // other pages go through Translate_Menu. Keep to that split when adding a button.
    Set_Hint(main_window, "Button_CFG_Transmitt", t + Translate("Button_CFG_Transmitt_Hint") + " " + model);
    Set_Hint(main_window, "Button_CFG_Receiv", r + Translate("Button_CFG_Receiv_Hint") + " " + model);
    Set_Hint(main_window, "Button_CLB_Transmitt", t + Translate_Menu("Button_CLB_Transmitt_Hint") + " " + model);
    Set_Hint(main_window, "Button_CLB_Receiv", r + Translate_Menu("Button_CLB_Receiv_Hint") + " " + model);
    // The two AutoCalibration buttons carry no hot key prefix, unlike the pairs above.
    Set_Hint(main_window, "Button_ACB_Test_Receiv", Translate_Menu("Button_ACB_Test_Receiv_Hint") + " " + model);
    Set_Hint(main_window, "Button_ACB_Test_Transmitt", Translate_Menu("Button_ACB_Test_Transmitt_Hint") + " " + model);
    // On the About page the text is the label's visible content, not a tool-tip, so the hint
    // switch does not affect it. The cast gives null for a missing control or one of another
    // class, and the label is then skipped.
    if (auto* l = qobject_cast<QLabel*>(Find(main_window, "Label_About_Letter_T")))
        l->setText(Decode_Text(t + Translate_Menu("Label_About_Letter_T") + "  " + model));
    if (auto* l = qobject_cast<QLabel*>(Find(main_window, "Label_About_Letter_R")))
        l->setText(Decode_Text(r + Translate_Menu("Label_About_Letter_R") + "  " + model));
}

// Sets the nine main buttons' hints again for the page now in front: in English, or in the chosen
// language on the Configuration page. As the result depends on the current tab, it has to run
// again after each page change.
void Hint_Main_Window_English(QWidget* main_window)
{
    // With the option off the hints from the last fill stand, and nothing is loaded.
    if (!Settings().English_Menu)
        return;
    const auto* pages = Find_Control<QTabWidget>(main_window, "PageControl_OstrelGAS");
    // Compares the tab's position with a constant, so the order of the tabs must agree with
    // Main_Page. If the tab control is not found, this is false and the hints become English.
    const bool configuration_page = pages && pages->currentIndex() == Main_Page::Configuration;
    // On the Configuration page the help line shows these hints in the chosen language.
    std::optional<Scoped_English> english;
    // The optional lets the English scope begin under a condition and still last to the end of the
    // function. An object declared inside the if would end there, before a single hint was
    // translated.
    if (!configuration_page)
        english.emplace();
    // Must come after the English scope, so that lists loaded here are loaded with English already
    // in force. Destruction runs the other way round: the lists are released first, then the
    // language is restored.
    Scoped_Lists lists;
    const std::vector<Hint_Row>& rows = Main_Window_Hint_Rows();
    // Button_Input is named outright because it is the second control of its row; the loop's
    // front() would pick Button_IN_New, which keeps its hint.
    Set_Hint(main_window, "Button_Input", Main_Window_Text(*Row_Of(rows, "Button_StepbyStep_Hint")));
    for (const char* key : {"Button_Gas_Fors1_Hint", "Button_Gas_Fors2_Hint", "Button_Gas_Fors3_Hint", "Button_Gas_Fors4_Hint",
                            "Button_Gas_Fors5_Hint", "Button_Gas_Fors6_Hint", "Button_WorkMode_Hint",
                            "Button_Gas_Fors_All_Hint"}) {
        // The result is used without a null test, so each key in this list must be spelled exactly
        // as in Main_Window_Hint_Rows. Renaming a key there means renaming it here.
        const Hint_Row& r = *Row_Of(rows, key);
        Set_Hint(main_window, r.Controls.front(), Main_Window_Text(r));
    }
}

// Brings the window in line with the Show_Hint setting: tips on and help cursor, or tips off and
// default cursor. The two sets are both needed, since the nine main buttons are only in the
// second. Texts are not touched.
void Apply_Show_Hint(QWidget* main_window)
{
    const bool on = Settings().Show_Hint != 0;
    Show_Hints(main_window, Main_Window_Hint_Set(), on);
    Set_Show_Hint_All(main_window, on);
    Set_Help_Cursor(main_window, on ? crHelp : crDefault);
}

// Covers less than the whole window: Configuration_Hint_Set, which is that page and the nine main
// buttons. The other pages' tips are switched only by Apply_Show_Hint.
void Set_Show_Hint_All(QWidget* main_window, bool on) { Show_Hints(main_window, Configuration_Hint_Set(), on); }

// Takes crHelp or crDefault; Apply_Cursor ignores other values and labels that are not found.
void Set_Help_Cursor_CFG(QWidget* main_window, int cursor)
{
    for (const char* n : Help_Cursor_CFG_Labels())
        Apply_Cursor(Find(main_window, n), cursor);
}

// Covers both label lists, the Configuration page's through the narrower routine and then the
// other pages'. The cursor is independent of the tips: neither routine reads or changes their
// switches.
void Set_Help_Cursor(QWidget* main_window, int cursor)
{
    Set_Help_Cursor_CFG(main_window, cursor);
    for (const char* n : Help_Cursor_Other_Labels())
        Apply_Cursor(Find(main_window, n), cursor);
}

} // namespace shell
