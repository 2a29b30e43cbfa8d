/*
 * Gives the main window's controls their texts in the current language by running a fixed table of
 * rows against the widgets found under the window. Caption_Main_Window indexes the widgets by name
 * in a Captioner, then applies the rows in order; most rows only join translated pieces, while
 * others read the link, configuration or calibration state to choose a text. The rows hold keys
 * rather than texts, so they are built once and serve any number of runs. A row whose control does
 * not exist does nothing to the window. The caller must have the language lists loaded, because
 * the hint fillers called at the end do not load them.
 */
#include "windows/shell/Main_Captions.h"

#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "platform/Win_Color.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/shell/Hints.h"
#include "windows/shell/Skins.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include <deque>
#include <string>
#include <vector>

namespace shell {

namespace {

// What a row does beyond joining texts.
enum class Step : uint8_t {
    Text,            // Before + T(key) + After [+ T(Key2) + Tail] [+ " " + Model_Caption]
    Tab,             // the page's tab in PageControl_OstrelGAS
    Exe_Base,        // Before + Exe_Base_Name, untranslated
    Port_Name,       // the port's name, untranslated
    Connect_Status,  // by the not-connected colour, else the controller's program name
    Work_Mode,       // by Work_State
    Preheating_Temp, // vaporizer or gas temperature by the controller model
    RPM_Scaler,      // sensitivity search or detected prescaler
    Level_Mode,      // caption and tool-tip by the level sensor's mode
    Chart_Texts,     // the calibration chart's six texts
    ACB_Prompt,      // by the AutoCalibration sub-page shown
};

// A plain aggregate filled by designated initializers, so the field order here is also the order
// the initializers must keep. The strings are borrowed pointers: whatever they point to has to
// live as long as the row, which holds for literals and is arranged separately for the generated
// labels.
struct Caption_Row {
    const char* Control;
    const char* Key = nullptr;  // nullptr: the control's own name
    const char* Before = "";
    const char* After = "";
    // A second key to translate. While it is nullptr, Compose leaves out Tail as well, so a Tail
    // without a Key2 never shows.
    const char* Key2 = nullptr;
    const char* Tail = "";
    bool Model = false;
    // Decides which of the other fields count. Before, After and the keys are all used by
    // Step::Text; Step::Tab and Step::Exe_Base take only Before from them, and the remaining kinds
    // take none.
    Step Kind = Step::Text;
    // Read for Step::Tab rows only; the other kinds keep -1.
    int Tab = -1;
};

// The control's name doubles as the language key: Own("Label_GEN_RPM") shows T("Label_GEN_RPM").
constexpr Caption_Row Own(const char* control) { return {.Control = control}; }
// For a control that borrows another one's text, so two controls can share a single key:
// "Label_OSC_Gas" reads as "CheckBox_OSC_Gas".
constexpr Caption_Row By(const char* control, const char* key) { return {.Control = control, .Key = key}; }
// T(key or own name) + after.
constexpr Caption_Row Then(const char* control, const char* after, const char* key = nullptr)
{
    // Then("Label_ACB_SCR_Type_Name", " :", "Label_ACB_Script_Mode") gives
    // T("Label_ACB_Script_Mode") followed by " :". With no key, Compose falls back to the
    // control's name.
    return {.Control = control, .Key = key, .After = after};
}
// T(own name) + open + T(unit) + close.
constexpr Caption_Row Unit(const char* control, const char* open, const char* unit, const char* close)
{
    // Label_CFG_BO_Press_High comes out as its own text, then " (", then T("Dim_Bar_Long"), then
    // ") >". The brackets and the comparison sign stay outside the language lists, so a
    // translation holds just the words.
    return {.Control = control, .After = open, .Key2 = unit, .Tail = close};
}
// A fixed text in front of T(key or own name), and after it.
constexpr Caption_Row Lead(const char* control, const char* before, const char* key = nullptr, const char* after = "")
{
    // Label_ACB_SCR_Step3 becomes "3 " + T("Label_ACB_SCR_Step") + " ", which lets six numbered
    // labels share one key.
    return {.Control = control, .Key = key, .Before = before, .After = after};
}
// A hot-key legend of the About page whose text ends in the connected model.
constexpr Caption_Row Model_Lead(const char* control, const char* before)
{
    // The key is the control's name and the model is read when the row is applied, so these
    // legends are right only for the controller known at that moment; another model needs another
    // run.
    return {.Control = control, .Before = before, .Model = true};
}
// The page's name serves as the key alone; the tab itself is addressed by index. The values of
// Main_Page therefore have to match the order of the tabs in PageControl_OstrelGAS, or a caption
// lands on the wrong tab.
constexpr Caption_Row Tab(const char* page, const char* before, Main_Page index)
{
    return {.Control = page, .Before = before, .Kind = Step::Tab, .Tab = index};
}
// For rows whose text is chosen in code. Several of those handlers (connection, work mode, scaler,
// level mode, chart texts) use fixed names of their own and ignore Control, so renaming such a
// control means changing the handler too.
constexpr Caption_Row State(const char* control, Step kind) { return {.Control = control, .Kind = kind}; }

// In the order the captions are given; within a page the order matters only where a row's text
// follows another's (the chart texts after the diagram label).
const Caption_Row Caption_Table[] = {
    // Start panel.
    Lead("Button_IN_New", "&", "Button_StepbyStep"),
    {.Control = "Button_IN_No_New", .Before = "&", .Kind = Step::Exe_Base},
    By("Label_IN_Panel", "CheckBox_New_Car"),
    By("Button_Input", "Button_StepbyStep"),
    // Status panels and the work mode.
    State("Label_PortStatus", Step::Port_Name),
    State("Label_ConnectStatus", Step::Connect_Status),
    Own("Button_WorkMode"),
    State("Label_WorkMode", Step::Work_Mode),

    // General page.
    Tab("TabSheet_General", "F1 ", Main_Page::General),
    Own("Label_GEN_RPM"), Own("Label_GEN_GAS"), Own("Label_GEN_PETROL"), Own("Label_GEN_Temp"),
    Own("Label_GEN_TempVap"), Own("Label_GEN_TempGas"), Own("Label_GEN_TempInside"),
    Own("Label_GEN_Pressure"), Own("Label_GEN_Voltage"), Own("Label_GEN_Power"), Own("Label_GEN_Jets"),
    By("Label_GEN_PressVap", "Label_GEN_PressureVap"),
    By("Label_GEN_PressColl", "Label_GEN_PressureCollector"),
    By("Label_GEN_PressDiff", "Label_GEN_PressureDifferent"),
    By("Label_GEN_Lambda", "Label_GEN_Liambda"),
    By("Button_GEN_Inject_Set", "Label_GEN_Inject_Set"),
    {.Control = "Label_GEN_Averaging", .Key = "Label_GEN_PETROL", .After = ", ", .Key2 = "Label_GEN_GAS"},
    // The SL model's temperature labels read as the plain ones.
    By("Label_GEN_Temp_SL", "Label_GEN_Temp"),
    By("Label_GEN_TempVap_SL", "Label_GEN_TempVap"),

    // Configuration page.
    Tab("TabSheet_Configuration", "F2 ", Main_Page::Configuration),
    Own("Label_CFG_Ct"), Own("Label_CFG_St"), Own("Button_CFG_Receiv"), Own("Button_CFG_Transmitt"),
    Own("Button_CFG_Save"), Own("Button_CFG_Load"), Own("Button_CFG_Default"), Own("Label_CFG_BO_On"),
    Own("Label_CFG_BO_Full_Group"), Own("Label_CFG_BO_Valve"), Own("Label_CFG_PG_GAS_Accident"),
    Own("Label_CFG_GAS_Accident_Current"), Own("Button_CFG_GAS_Accident_Current"),
    Own("Label_CFG_PG_GAS_Hot_Engine"), Own("Label_CFG_PG_Yellow_Wire"), Own("Label_CFG_GP_Link"),
    Own("Label_CFG_GP_RPM_Current"), Own("Label_CFG_InflCollPress_Big"), Own("Label_CFG_InflCollPress_Small"),
    Own("Label_CFG_Support_TempGas_Dim"), Own("Label_CFG_Support_Lambda_Dim"), Own("Label_CFG_RPM_Source"),
    Own("Label_CFG_RPM_AutoFilter"), Own("Label_CFG_RPM_Virtual"), Own("Button_CFG_RPM_set"),
    Own("Label_CFG_RPM_Prescaler"), Own("Label_CFG_Auto_Corr_Map"), Own("Label_CFG_SaveMap_mls"),
    Own("Label_CFG_SaveMap_RPM"), Own("Label_CFG_Polarity_Pulse"), Own("Label_CFG_SequentInjection"),
    Own("Label_CFG_NoSequentInjection"), Own("Label_CFG_MonoInjection"), Own("Label_CFG_Petrol_Filter_ON"),
    Own("Label_CFG_Petrol_Pass_ON"), Own("Button_Inject_Detect"), Own("Label_CFG_Depend"),
    Own("Label_CFG_Enrichment_Petrol"), Own("Label_CFG_Inject_Type"), Own("Label_CFG_Inject_Number"),
    Own("Label_CFG_Inject_PWM"), Own("Label_CFG_Inject_PMC"), Own("Label_CFG_Inject_SC"),
    Own("Label_CFG_Inject_Corr"), Own("Label_CFG_Map_Type"), Own("Label_CFG_PressureVap"),
    Own("Label_CFG_PressureCol"), Own("Label_CFG_Liambda_Type"), Own("Label_CFG_Level_Sensor_Current"),
    Own("Label_CFG_Level_Current"), Own("Label_CFG_Level_Etalon"), Own("Button_CFG_LevelSensor_Clr"),
    Own("Button_CFG_LevelSensor_Set"), Own("Label_CFG_CNG_Variator"), Own("Label_CFG_Infl_RPM"),
    Own("Label_CFG_Influence"), Own("Label_CFG_Infl_Bigger"), Own("Label_CFG_Infl_Smaller"),
    Own("GroupBox_CFG_CollPress_RPM_S"), Own("GroupBox_CFG_CollPress_RPM_B"),
    Own("Label_CFG_Supp_DiffPress_Dim"), Own("Label_CFG_Supp_TempGas_Dim"), Own("Label_CFG_Supp_Lambda_Dim"),
    Own("Label_CFG_Influence_Control"), Own("Button_CFG_Infl_Clear"), Own("Button_CFG_Infl_Default"),
    Own("Label_Car_Num"), Own("Label_Car_Model"), Own("Label_Car_Engine"), Own("Label_Car_Jet"),
    Own("Label_Date_Save"), Own("Label_Date_Mounting"), Own("Button_CFG_User_New"), Own("Label_User_Name"),
    Own("Label_User_Phone"), Own("Label_User_Address"), Own("Label_User_eMail"), Own("Button_CFG_User_Find"),
    Own("Button_CFG_User_Find_Again"), Own("Button_CFG_Clear_Comments"), Own("Button_CFG_User_View"),
    Own("Button_CFG_User_Password"), Own("Label_CFG_ST_Block_Gas"), Own("Label_CFG_ST_Mileage"),
    Own("Label_CFG_ST_Speed"), Own("Label_CFG_ST_Set"), Own("Label_CFG_ST_Remains"), Own("Button_CFG_ST_Clr"),
    Own("Button_CFG_ST_Set"), Own("Button_CFG_ST_Refresh"),
    State("Button_CFG_RPM_Scaler", Step::RPM_Scaler),
    State("Label_CFG_PG_Preheating_Temp", Step::Preheating_Temp),
    State("Label_CFG_Level_Mode", Step::Level_Mode),
    Unit("Label_CFG_BO_Press_High", " (", "Dim_Bar_Long", ") >"),
    Unit("Label_CFG_BO_Press_Low", " (", "Dim_Bar_Long", ") <"),
    Unit("Label_CFG_BO_Gas_Period", "(", "Dim_MS_Short", ")"),
    Unit("Label_CFG_BO_Gas_Pulse", "(", "Dim_MS_Short", ")"),
    By("Label_CFG_GP_Buzzer", "CheckBox_CFG_GP_Buzzer"),
    By("Label_CFG_Influence_DifferentPressure", "Label_CFG_Influence_Diff_Press"),
    By("Label_CFG_Infl_Support", "Label_CFG_Support"),
    By("Label_CFG_Support_DifferentPressure_Dim", "Label_CFG_Support_Pressure_Dim"),
    By("Label_CFG_Influence_CollectorPressure", "Label_CFG_Influence_Coll_Press"),
    By("Label_CFG_Support_CollectorPressure_Dim", "Label_CFG_Support_Pressure_Dim"),
    By("RadioGroup_CFG_Check_Sensors1", "RadioGroup_CFG_Check_Sensor_Din"),
    By("RadioGroup_CFG_Check_Sensors2", "RadioGroup_CFG_Check_Sensor_Stat"),
    By("Label_CFG_Sensor_OFF", "CheckBox_CFG_Sensor_OFF"),
    By("Label_CFG_Save_Map", "CheckBox_CFG_Save_Map"),
    By("Label_CFG_Liambda_Sensor", "CheckBox_CFG_Liambda_Sensor"),
    By("Button_CFG_Lambda", "Button_CFG_Lambda_Translation"),
    By("Label_CFG_Level_Invert", "CheckBox_CFG_Level_Invert"),
    By("LabelCFG_Level_90", "CheckBox_CFG_Level_90"),
    By("Label_CFG_Level_Low", "CheckBox_CFG_Level_Low"),
    By("Label_CFG_Infl_Bigger2", "Label_CFG_Infl_Bigger"),
    By("Label_CFG_Infl_Smaller2", "Label_CFG_Infl_Smaller"),
    By("Label_CFG_Support", "Label_CFG_Supp_CollPress"),
    By("Label_CFG_Support2", "Label_CFG_Support"),
    By("Button_CFG_Infl_CollPress_Set", "Button_CFG_Infl_Set"),

    // Calibration page.
    Tab("TabSheet_Calibration", "F3 ", Main_Page::Calibration),
    Own("Label_CLB_Gas_Point"), Own("Label_CLB_Petrol_Point"), Own("Label_CLB_Gas"), Own("Label_CLB_Petrol"),
    Own("Label_CLB_RPM"), Own("Label_CLB_Pressure"), Own("Label_CLB_TempGas"), Own("Label_CLB_Idling"),
    Own("Label_CLB_Grid"), Own("Button_CLB_Trace"), Own("Button_CLB_Map_Ctrl"), Own("Button_CLB_Receiv"),
    Own("Button_CLB_Transmitt"), Own("Button_CLB_Save"), Own("Button_CLB_Load"), Own("Button_CLB_Default"),
    Own("Label_MAP_Clear"), Own("Label_MAP_Top"), Own("Button_MAP_Clear_Petrol"),
    Own("Button_MAP_Clear_Gas"), Own("Label_TRC_Inject"), Own("Button_TRC_Clear"),
    By("Label_CLB_PressDiff", "Label_CLB_PressureDifferent"),
    By("Label_CLB_PressColl", "Label_CLB_PressureCollector"),
    By("Label_CLB_Lambda", "Label_CLB_Liambda"),
    By("Button_CLB_Mapa", "Button_CLB_Map"),
    By("Label_CLB_Temp", "Label_GEN_Temp"),
    By("Label_CLB_TempVap", "Label_GEN_TempVap"),
    By("Label_CLB_Diagram", "CheckBox_CLB_Diagram"),
    Own("Label_CLB_Lean"), Own("Label_CLB_Rich"),
    By("RadioButton_MAP_TopLayer0", "RadioGroup_MAP_TopLayer_Index0"),
    By("RadioButton_MAP_TopLayer1", "RadioGroup_MAP_TopLayer_Index1"),
    State("CLB_Chart_Texts", Step::Chart_Texts),

    // Oscilloscope page.
    Tab("TabSheet_Oscilloscope", "F4 ", Main_Page::Oscilloscope),
    Own("Label_OSC_Step_Grid"), Own("Button_OSC_Record"), Own("Button_OSC_FromFile"),
    Own("Button_OSC_Test_Drive"), Own("Button_OSC_Clear"),
    // Whether or not a recording runs.
    By("Button_OSC_StartStop", "Button_OSC_Start"),
    By("Label_OSC_Scale_Sec", "Text_Sec"),
    By("Label_OSC_Scale_RPM", "Text_RPM"),
    By("Label_OSC_Scale_mls", "Text_mls"),
    By("Label_OSC_Scale_Degree", "Text_Degree"),
    By("Label_OSC_Scale_Bar", "Text_Bar"),
    By("Label_OSC_RPM", "CheckBox_OSC_RPM"),
    By("Label_OSC_Gas", "CheckBox_OSC_Gas"),
    By("Label_OSC_Petrol", "CheckBox_OSC_Petrol"),
    By("Label_OSC_TempVap", "CheckBox_OSC_TempVap"),
    By("Label_OSC_TempGas", "CheckBox_OSC_TempGas"),
    By("Label_OSC_Differential", "CheckBox_OSC_Differential"),
    By("Label_OSC_Collector", "CheckBox_OSC_Collector"),
    By("Label_OSC_Liambda", "CheckBox_OSC_Liambda"),
    By("Label_OSC_File_Both", "CheckBox_OSC_File_Both"),

    // AutoCalibration page.
    Tab("TabSheet_AutoCalibration", "F5 ", Main_Page::AutoCalibration),
    Own("Label_ACB_RPM"), Own("Button_ACB_SCR_Add_Symbol"), Own("Button_ACB_SCR_Clear_All"),
    Own("Button_ACB_SCR_Clear_Symbol"), Own("Button_ACB_SCR_Default"), Own("Label_ACB_Pause"),
    Own("Label_ACB_Pause_Dim"), Own("Label_ACB_StabilizationTime"), Own("Label_ACB_Stabil_Time_Dim"),
    Own("Label_ACB_CompareRange"), Own("Label_ACB_Compar_Range_Dim"), Own("Label_ACB_with_Lambda"),
    Own("Label_ACB_not_Lambda"), Own("Label_ACB_Lambda_Diagram"), Own("Label_ACB_Script_Mode"),
    Own("Button_ACB_Save"), Own("Button_ACB_Load"), Own("Button_ACB_Default"), Own("Button_ACB_Script"),
    Own("TabSheet_ACB_Adjustment"), Own("Label_ACB_Test_Petrol"), Own("Label_ACB_Test_Gas"),
    Own("Label_ACB_Test_Inject_Factor"), Own("Button_ACB_Test_Clear"), Own("Button_ACB_Test_Receiv"),
    Own("Button_ACB_Test_Transmitt"),
    By("Button_ACB_StartStop", "Button_ACB_Start"),
    State("Label_ACB_Prompt", Step::ACB_Prompt),
    By("Panel_ACB", "ACB_TabSheet_Panel"),
    By("TabSheet_ACB_AutoCalibr", "TabSheet_ACB_AutoCalibration"),
    By("Label_ACB_Pet_Pet", "Label_ACB_Petrol_Petrol"),
    By("Label_ACB_Pet_Gas", "Label_ACB_Petrol_Gas"),
    By("Label_ACB_Gas", "Label_ACB_Simple_Gas"),
    By("Label_ACB_Lambda", "Lambda_Sensor"),
    By("Label_ACB_Animate", "CheckBox_ACB_Animate"),
    By("Label_ACB_Default_CLB", "CheckBox_ACB_Default_CLB"),
    By("Button_ACB_SCR_Add_plius", "Button_ACB_SCR_Add_Plius"),
    Then("Label_ACB_SCR_Type_Name", " :", "Label_ACB_Script_Mode"),
    Then("Label_ACB_SCR_Order_Name", " :", "Label_ACB_Script"),
    Lead("Label_ACB_SCR_Step1", "1 ", "Label_ACB_SCR_Step", " "),
    Lead("Label_ACB_SCR_Step2", "2 ", "Label_ACB_SCR_Step", " "),
    Lead("Label_ACB_SCR_Step3", "3 ", "Label_ACB_SCR_Step", " "),
    Lead("Label_ACB_SCR_Step4", "4 ", "Label_ACB_SCR_Step", " "),
    Lead("Label_ACB_SCR_Step5", "5 ", "Label_ACB_SCR_Step", " "),
    Lead("Label_ACB_SCR_Step6", "6 ", "Label_ACB_SCR_Step", " "),

    // Errors page.
    Tab("TabSheet_Errors", "F6 ", Main_Page::Errors),
    Own("Label_ERR_Current"), Own("Label_ERR_CPU_Freq"), Own("Label_ERR_CPU_Freq_Dim"),
    Own("Label_ERR_Quartz_Freq_Err"), Own("Button_ERR_Clear"),

    // Settings page: the labels beside the check boxes read as their boxes.
    Tab("TabSheet_Settings", "F7 ", Main_Page::SettingsPage),
    Own("Label_Port_Name"), Own("Label_Search_Port"), Own("Button_Setup_Port"), Own("Label_English_Menu"),
    Own("Button_Setup_Font"), Own("Label_File_Path"), Own("Label_File_Name"), Own("Button_File_Name"),
    Own("Button_INI_Priority"), Own("Button_INI_Save"), Own("Button_INI_Load"), Own("Button_INI_Default"),
    Own("Button_INI_Sound"), Own("Label_Skinned"), Own("Label_Loader_AutoFilter"),
    By("Label_Show_Dialogs", "CheckBox_Show_Dialogs"),
    By("Label_Save_Dir", "CheckBox_Save_Dir"),
    By("Label_SaveLoadData", "CheckBox_SaveLoadData"),
    By("Label_Full_Screen", "CheckBox_Full_Screen"),
    By("Label_Select_Page", "CheckBox_Select_Page"),
    By("Label_Save_by_Closed", "CheckBox_Save_by_Closed"),
    By("Label_Form_Style", "CheckBox_Form_Style"),
    By("Label_Transmit_Now", "CheckBox_Transmit_Now"),
    By("Label_Show_Hint", "CheckBox_Show_Hint"),
    By("Label_checkPassword", "CheckBox_checkPassword"),
    By("Label_New_Car", "CheckBox_New_Car"),
    By("Label_Sim", "CheckBox_Sim"),
    By("Label_UpDate", "CheckBox_Update"),
    // Before the first show the group boxes' own captioning waits; these read in the language at once.
    Own("GroupBox_Language"), Own("GroupBox_Priority"), Own("GroupBox_Skins"), Own("GroupBox_Colors"),
    Own("GroupBox_Setup_Ports"), Own("GroupBox_Reply_Delay"), Own("GroupBox_Config_Files"),
    By("Button_File_Name_Default", "Button_INI_Default"),
    By("Button_Colors", "Settings"),
    By("Label_Colors", "Turn_On_Off"),

    // About page: the function keys and the hot-key legends.
    Tab("TabSheet_About", "F8 ", Main_Page::About),
    Own("Label_About_Ver"), Own("Label_About_Date"), Own("Label_About_Work_Gas"),
    Own("Label_About_Work_Petrol"), Own("Button_About_Diagram"), Own("Button_About_Help"),
    Own("Button_HEX_Loader"), Own("Button_About_History"),
    By("Label_About_Technic", "Label_Abou_Technic"),
    Own("GroupBox_About_Technic"),
    Lead("Label_About_F1", "F1  - "),
    Lead("Label_About_F2", "F2  - "),
    Lead("Label_About_F3", "F3  - "),
    Lead("Label_About_F4", "F4  - "),
    Lead("Label_About_F5", "F5  - "),
    Lead("Label_About_F6", "F6  - "),
    Lead("Label_About_F7", "F7  - "),
    Lead("Label_About_F8", "F8  - "),
    Lead("Label_About_F10", "F10 - "),
    Lead("Label_About_Letter_H", "\"H\" - "),
    Lead("Label_About_Letter_I", "\"I\" - "),
    Lead("Label_About_Letter_F", "\"F\" - "),
    Lead("Label_About_Letter_M", "\"M\" - "),
    Lead("Label_About_Letter_S", "\"S\" - "),
    Lead("Label_About_Letter_L", "\"L\" - "),
    Lead("Label_About_Letter_D", "\"D\" - "),
    Lead("Label_About_Letter_Z", "\"Z\" - "),
    Lead("Label_About_Letter_X", "\"X\" - "),
    Lead("Label_About_Letter_C", "\"C\" - "),
    Lead("Label_About_Letter_V", "\"V\" - "),
    Lead("Label_About_Letter_B", "\"B\" - "),
    Lead("Label_About_Letter_N", "\"N\" - "),
    Model_Lead("Label_About_Letter_T", "\"T\" - "),
    Model_Lead("Label_About_Letter_R", "\"R\" - "),
    Lead("Label_About_Letter_A", "\"A\" or \"*\" - "),
    Lead("Label_About_Letter_012345", "\"0\", \"1\", \"2\", \"3\", \"4\", \"5\" - "),
    Lead("Label_About_Letter_P_1234", "\"P\" + \"point\" - "),
    Lead("Label_About_Letter_O_1234", "\"O\" + \"point\" - "),
    Lead("Label_About_Letter_Esc", "\"Esc\" - "),
    Lead("Label_About_Arrow_Key", "\"Arrow key\" - "),
    Lead("Label_About_Mouse_Left", "\"Mouse left button\" - "),
    Lead("Label_About_Mouse_Right", "\"Mouse right button\" - "),
};

// The controls of the main window by name, the first of a name winning.
class Captioner {
public:
    // Takes a snapshot of all named descendants, at any depth, so that several hundred rows cost
    // one walk of the tree instead of a search each. The pointers are not owned and are not
    // updated: controls created later are missed and deleted ones would dangle, so a Captioner is
    // made for one run and dropped.
    explicit Captioner(QWidget* main_window)
    {
        for (QObject* o : main_window->findChildren<QObject*>())
            if (!o->objectName().isEmpty() && !controls_.contains(o->objectName()))
                controls_.insert(o->objectName(), o);
        // Has to follow the loop, since Find reads the map filled there. The result is null if the
        // name is absent or belongs to another type of widget.
        pages_ = qobject_cast<QTabWidget*>(Find("PageControl_OstrelGAS"));
    }

    // Runs one row. Nothing is reported back: a missing control or an unknown state leaves the
    // window as it was.
    void Apply(const Caption_Row& row)
    {
        switch (row.Kind) {
        case Step::Text:
            Set(row.Control, Compose(row));
            break;
        case Step::Tab:
            // With no tab control, or with fewer tabs than the index needs, the row is skipped.
            // For the General page the tab reads "F1 " + T("TabSheet_General").
            if (pages_ && row.Tab < pages_->count())
                pages_->setTabText(row.Tab, Decode_Text(row.Before + T(row.Control)));
            break;
        case Step::Exe_Base:
            // The name is put in as it stands, with no language lookup; the leading "&" from the
            // table is Qt's mnemonic marker in a button's text.
            Set(row.Control, std::string(row.Before) + state().Exe_Base_Name);
            break;
        case Step::Port_Name:
            Set(row.Control, Settings().Port_Name);
            break;
        case Step::Connect_Status:
            Connect_Status();
            break;
        case Step::Work_Mode:
            Work_Mode();
            break;
        case Step::Preheating_Temp:
            // One label serves both sensors: with SL_Model_Flag set it names the vaporizer
            // temperature, otherwise the gas temperature.
            Set(row.Control, T(comm::view().SL_Model_Flag ? "Label_CFG_PG_Preheating_TempVap"
                                                           : "Label_CFG_PG_Preheating_TempGas"));
            break;
        case Step::RPM_Scaler:
            RPM_Scaler();
            break;
        case Step::Level_Mode:
            Level_Mode();
            break;
        // These texts go into the calibration state and not to a widget, so they are stored as the
        // language lists give them, without Decode_Text. Code that draws the chart has to see them
        // in the order of the keys below.
        case Step::Chart_Texts: {
            auto& texts = calibration::state().CLB_Chart_Texts;
            const char* const keys[6] = {"Label_CLB_Diagram",     "Label_CLB_Map",    "Label_CLB_Gas_Point",
                                         "Label_CLB_Petrol_Point", "Label_CLB_Factor", "Label_CLB_Vacuum"};
            // The bound is the size of the destination, so it must not exceed the six keys; a
            // seventh text would read past the array. A new text needs its key added at the same
            // position.
            for (size_t i = 0; i < texts.size(); ++i)
                texts[i] = T(keys[i]);
            break;
        }
        case Step::ACB_Prompt: {
            // Tab 0 gives the start prompt, and so does a window without this tab control. Every
            // other index gives the test prompt, including the -1 that Qt reports for a tab
            // control with no pages.
            const auto* sub = qobject_cast<QTabWidget*>(Find("PageControl_ACB"));
            Set(row.Control, T(!sub || sub->currentIndex() == 0 ? "ACB_Prompt_Start" : "ACB_Prompt_Test_Start"));
            break;
        }
        }
    }

    // The file-state text of the current car file.
    void Car_File_Label()
    {
        std::string key;
        bool visible = false;
        uint32_t color = 0;
        // Works out the language key for the current file. The function also yields visibility and
        // colour, which are not used here: only the text of the label changes.
        configuration::Car_File_State_Text(configuration::state().Configuration.Car_File_Base, key, visible, color);
        // An empty key means there is nothing to say; the label is then cleared without a lookup.
        const std::string text = key.empty() ? std::string() : T(key);
        // The page's mirror would put its own text back.
        if (configuration::Has_Ctl("Label_Car_File"))
            configuration::Ctl("Label_Car_File").Text = text;
        Set("Label_Car_File", text);
    }

private:
    // Returns nullptr for an unknown name, and the callers rely on that to skip controls that are
    // not there. Names are taken as Latin-1.
    QObject* Find(const char* name) const { return controls_.value(QLatin1String(name), nullptr); }

    static std::string T(const std::string& key) { return Translate(key); }

    // Joins the pieces strictly in the order Before, first text, After, second text, Tail, model.
    // Label_GEN_Averaging, for instance, becomes T("Label_GEN_PETROL") + ", " +
    // T("Label_GEN_GAS").
    static std::string Compose(const Caption_Row& row)
    {
        std::string text = row.Before + T(row.Key ? row.Key : row.Control) + row.After;
        if (row.Key2)
            text += T(row.Key2) + row.Tail;
        // Comes after everything else, with the space added here, so the table rows must not end
        // in one of their own.
        if (row.Model)
            text += " " + comm::view().Model_Caption;
        return text;
    }

    // Puts a text on a control in whatever way its type shows one, so the table need not know the
    // types. Callers pass the text undecoded, because Decode_Text is applied here; decoding it
    // beforehand would do it twice.
    void Set(const char* name, const std::string& text) const
    {
        QObject* control = Find(name);
        if (!control)
            return;
        const QString shown = Decode_Text(text);
        // The order of the casts matters at the end: labels, buttons and group boxes are all
        // QWidgets, so the QWidget branch must stay last or it would catch them and look for a
        // tab. Check boxes and radio buttons go through QAbstractButton. Objects that are not
        // widgets fall through unchanged.
        if (auto* l = qobject_cast<QLabel*>(control))
            l->setText(shown);
        else if (auto* b = qobject_cast<QAbstractButton*>(control))
            b->setText(shown);
        else if (auto* g = qobject_cast<QGroupBox*>(control))
            g->setTitle(shown);
        else if (auto* page = qobject_cast<QWidget*>(control))
            Set_Tab_Text(page, shown);
    }

    // A page of a tab control carries its caption on its tab.
    static void Set_Tab_Text(QWidget* page, const QString& text)
    {
        // Climbs through the parents because Qt keeps the pages of a QTabWidget in an inner
        // stacked widget, so the direct parent is not the tab control.
        for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
                const int i = tabs->indexOf(page);
                if (i >= 0)
                    tabs->setTabText(i, text);
                // Stops at the nearest tab control even when the widget is not one of its pages. A
                // panel nested inside a page gets index -1 there and changes nothing, rather than
                // renaming a tab of some outer control.
                return;
            }
    }

    // The connection state is taken from the label's own background, so whoever changes that state
    // must colour the label before the captions are given. If the colour is different and no
    // configuration exists, the label keeps its text.
    void Connect_Status() const
    {
        auto* label = qobject_cast<QLabel*>(Find("Label_ConnectStatus"));
        if (!label)
            return;
        const QColor not_connected = platform::Win_Color(Scheme_Color(48));
        // The match is exact. The label must have been painted with this same scheme colour; a
        // slightly different shade counts as connected.
        if (label->palette().color(QPalette::Window) == not_connected) {
            Set("Label_ConnectStatus", T("Panel_ConnectStatus_Not_Connect"));
            // The percentage is reset together with the text, so no old progress stays beside the
            // not-connected message.
            Set("Panel_ConnectStatus_PerCent", "0%");
        } else if (configuration::state().Configuration_Exists) {
            Set("Label_ConnectStatus", configuration::state().Configuration.Program_Name);
        }
    }

    void Work_Mode() const
    {
        // Any state other than these three keeps the present caption, so a passing value does not
        // blank the label.
        switch (comm::view().Work_State) {
        case comm::Work_Petrol:
            Set("Label_WorkMode", T("Panel_WorkMode_Petrol"));
            break;
        case comm::Work_Automat:
            Set("Label_WorkMode", T("Panel_WorkMode_Automat"));
            break;
        case comm::Work_Gas:
            Set("Label_WorkMode", T("Panel_WorkMode_Gas"));
            break;
        default:
            break;
        }
    }

    // The search caption needs both conditions: sensitivity control enabled and virtual RPM off.
    // With RPM_Virtual on, the button takes the "_V" text even if RPM_Sensitiv_Enabled is set.
    void RPM_Scaler() const
    {
        const bool search = comm::view().RPM_Sensitiv_Enabled && !configuration::state().Configuration.RPM_Virtual;
        const std::string text = T(search ? "Button_CFG_RPM_Scaler" : "Button_CFG_RPM_Scaler_V");
        // The text is written to the page's control state as well as to the button, as for the car
        // file label: otherwise the state would bring the former caption back. Has_Ctl is asked
        // first because the state may have no entry for this name.
        if (configuration::Has_Ctl("Button_CFG_RPM_Scaler"))
            configuration::Ctl("Button_CFG_RPM_Scaler").Text = text;
        Set("Button_CFG_RPM_Scaler", text);
    }

    // Sets the caption and the tool-tip as a pair, which is why it does not go through Set. The
    // mode is checked before the label, so an unknown mode touches neither the label nor the
    // stored state.
    void Level_Mode() const
    {
        const char* caption = nullptr;
        const char* hint = nullptr;
        // The known values are 0 and the single bits 1, 2, 4 and 8. Mode 2 gives
        // "Mode_Level_Etalon" with its hint, mode 0 clears both texts, and a value such as 3
        // returns with the previous pair still showing.
        switch (comm::live_values().Level_Mode[0]) {
        case 0: caption = ""; hint = ""; break;
        case 1: caption = "Mode_Level_Wait"; hint = "Level_Mode_Wait_Hint"; break;
        case 2: caption = "Mode_Level_Etalon"; hint = "Level_Mode_Etalon_Hint"; break;
        case 4: caption = "Mode_Level_Pause"; hint = "Level_Mode_Pause_Hint"; break;
        case 8: caption = "Mode_Level_Work"; hint = "Level_Mode_Work_Hint"; break;
        default: return;  // a mode between the known ones leaves both
        }
        auto* label = qobject_cast<QLabel*>(Find("Label_CFG_Level_Mode"));
        if (!label)
            return;
        // Mode 0 uses empty literals rather than null pointers, so testing the first character is
        // enough, and an empty key is not looked up.
        const std::string text = *caption ? T(caption) : std::string();
        const std::string tip = *hint ? T(hint) : std::string();
        // The page's mirror follows the logic's text and hint.
        if (configuration::Has_Ctl("Label_CFG_Level_Mode")) {
            configuration::Control_State& c = configuration::Ctl("Label_CFG_Level_Mode");
            c.Text = text;
            c.Hint = tip;
        }
        label->setText(Decode_Text(text));
        label->setToolTip(Decode_Text(tip));
    }

    // Names to widgets owned by the window, valid as long as those widgets live.
    QHash<QString, QObject*> controls_;
    QTabWidget* pages_ = nullptr;
};

// Turns the caption kind of a parameter into the sign behind its label. The leading space belongs
// to the sign, so a label without one gets no trailing space.
const char* Caption_Sign(configuration::Label_Caption caption)
{
    switch (caption) {
    case configuration::Label_Caption::Above: return " >";
    case configuration::Label_Caption::Below: return " <";
    default: return "";
    }
}

// The table, with the parameter table's editor labels after the Configuration page's tab; their
// names are made here and kept beside the rows that point to them.
struct Caption_Rows_With_Labels {
    // A deque, because adding at its end leaves the existing strings where they are. In a vector,
    // growth would move them, and the c_str() pointers already stored in Rows would dangle, short
    // strings included.
    std::deque<std::string> Labels;
    std::vector<Caption_Row> Rows;

    Caption_Rows_With_Labels()
    {
        for (const Caption_Row& row : Caption_Table) {
            Rows.push_back(row);
            // Copying goes on until the row of the Configuration tab; right behind that one the
            // generated rows are inserted. They thus run before the hand-written rows of that
            // page, and where both name the same label the hand-written text wins.
            if (row.Kind != Step::Tab || row.Tab != Main_Page::Configuration)
                continue;
            for (const configuration::Param_Desc& p : configuration::Parameter_Table())
                if (p.editor && p.caption != configuration::Label_Caption::None) {
                    // The label's name is derived from the editor's: an editor "X" gives
                    // "Label_CFG_X". A parameter of kind Above then shows its translated key
                    // followed by " >". If caption_key is null, the label's own name is the key.
                    const std::string& label = Labels.emplace_back(std::string("Label_CFG_") + p.editor);
                    Rows.push_back(Then(label.c_str(), Caption_Sign(p.caption), p.caption_key));
                }
        }
    }
    // Copying is forbidden because the copied rows would still point into the strings of the
    // original object.
    Caption_Rows_With_Labels(const Caption_Rows_With_Labels&) = delete;
    Caption_Rows_With_Labels& operator=(const Caption_Rows_With_Labels&) = delete;
};

const std::vector<Caption_Row>& Caption_Rows()
{
    // Built on the first call and kept until the program ends. A change of language needs no
    // rebuild, but the parameter table is read only this once, and its key strings must stay alive
    // from then on.
    static const Caption_Rows_With_Labels rows;
    return rows.Rows;
}

} // namespace

// Can be called again whenever the language or the controller changes: the texts are worked out
// afresh each time. A null window is ignored.
void Caption_Main_Window(QWidget* main_window)
{
    if (!main_window)
        return;
    // Made anew for each call, so controls built since the last run are found.
    Captioner captions(main_window);
    for (const Caption_Row& row : Caption_Rows())
        captions.Apply(row);
    // Last: the group boxes, the tool-tips and the car file's state.
    Caption_Group_Boxes_Text();
    Hint_Main_Window(main_window);
    Hint_Configuration_Page(main_window);
    captions.Car_File_Label();
}

} // namespace shell
