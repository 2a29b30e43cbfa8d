/*
 * Holds built-in key-to-text tables in static arrays and hands each out as a span through a small
 * function. Window_Text_Tables lists those functions in search order, so a caller walks the list,
 * calls each function and searches the span it gets, for instance with Find_Text. Keys and texts
 * are views of string literals in constexpr arrays, so nothing changes at run time and the spans
 * stay valid for the whole run. Keys are compared byte for byte, so their spelling must agree with
 * the code that asks for them.
 */
#include "texts/Window_Texts.h"

namespace texts {

// The clients window's texts.
constexpr Text_Pair DTB_Texts[] = {
    {"DTB_Form", "Clients database"}, {"DTB_Comments", "Comments"}, {"DTB_Numer", "Number"},
    {"DTB_Model", "Model"},           {"DTB_Engine", "Engine"},     {"DTB_Jet", "Jets"},
    {"DTB_Save", "Save"},             {"DTB_Mounting", "Mounting"}, {"DTB_Name", "Name"},
    {"DTB_Phone", "Phone"},           {"DTB_Address", "Address"},   {"DTB_eMail", "eMail"},
    {"DTB_Load", "Load"},
};
// The array converts to a span that takes its length from the array type, 13 pairs here, so a new
// row needs no count changed elsewhere. The span copies no pairs but points into the array, which
// must therefore keep static storage. A text need not follow the wording of its key: DTB_Numer
// gives "Number" and DTB_Jet gives "Jets".
Text_Table DTB_Text_En() { return DTB_Texts; }
// An empty span has size zero, so the loop in Find_Text runs no pass and returns nullptr. The
// caller can go on to the next table without a special case.
Text_Table Drive_Text_En() { return {}; }
// The prescaler search window's texts; the general table answers its two shared keys first.
constexpr Text_Pair RPM_Scaler_Texts[] = {
    {"Form_RPM_Scaler", "Threshold of sensitivity and prescaler"},
    {"Label_RPM_RPM", "R.P.M."},
    {"Label_RPM_Scaler", "Prescaler"},
    {"Label_RPM_Sensitiv", "Threshold of sensetivity (V)"},
    {"Label_RPM_Comment_Set_PreStart",
     "For start automatic definition of a threshold of sensitivity and a prescaler of R.P.M. press button \"Start\"."},
    {"Label_RPM_Comment_Set_PreStart_S", "For start automatic definition of R.P.M. press button \"Start\"."},
    {"Label_RPM_Comment_Set_Scaler", "Setting prescaler of R.P.M."},
    {"Label_RPM_Comment_Set_Sensitiv", "Setting threshold of sensetivity of R.P.M."},
    {"Label_RPM_Comment_Set_Check", "The checking R.P.M. of idling."},
    {"Label_RPM_Comment_Set_Bad",
     "The correct variant of a threshold of sensitivity and prescaler is not found. Execute installations manually."},
    {"Label_RPM_Comment_Set_Bad_S", "The correct variant of prescaler is not found. Execute installations manually."},
    {"Label_RPM_Comment_Set_Good", "Installation of a threshold of sensitivity and prescaler is successfully completed."},
    {"Label_RPM_Comment_Set_Good_S", "Installation of prescaler is successfully completed."},
    {"Label_RPM_Comment_Set_Stopped",
     "Installation of a threshold of sensitivity and prescaler is interrupted. Factory parameters are restored."},
    {"Label_RPM_Comment_Set_Stopped_S", "Installation of prescaler is interrupted. Factory parameters are restored."},
};
// Four messages come in two forms: PreStart, Bad, Good and Stopped each have a second key ending
// in _S, whose text leaves out the threshold of sensitivity. Asking for Label_RPM_Comment_Set_Good
// names threshold and prescaler, while Label_RPM_Comment_Set_Good_S names the prescaler alone. The
// two forms are separate keys with no fallback between them, so a reworded message has to be
// changed in both rows, and a removed _S row is not replaced by the longer text.
Text_Table RPM_Scaler_Text_En() { return RPM_Scaler_Texts; }
Text_Table Loader_Text_En() { return {}; }
Text_Table PSW_Text_En() { return {}; }
Text_Table Lambda_Text_En() { return {}; }
// The sound window's texts and the captions of the 23 sound events, in event order.
constexpr Text_Pair Sound_Texts[] = {
    {"Label_Sound_Welcome", "Welcome"},
    {"Label_Sound_Map_Points_Gas_New", "New MAP point \"Petrol/Gas\""},
    {"Label_Sound_Map_Points_Pet_New", "New MAP point \"Petrol/Petrol\""},
    {"Label_Sound_Map_Points_Gas_Corr", "Correction MAP point \"Petrol/Gas\""},
    {"Label_Sound_Map_Points_Pet_Corr", "Correction MAP point \"Petrol/Petrol\""},
    {"Label_Sound_Map_DIC", "DIC is made auto-correction"},
    {"Label_Sound_NotSave_CFG", "To save configuration set idle run"},
    {"Label_Sound_Save_CFG", "Data is stored"},
    {"Label_Sound_PressDiff_Low", "Low differential pressure"},
    {"Label_Sound_PressDiff_High", "High differential pressure"},
    {"Label_Sound_TempVap_Low", "Low temperature of vaporizer"},
    {"Label_Sound_TempGas_Low", "Low gas temperature"},
    {"Label_Sound_Mazda_Mode", "Go to the double injection (MAZDA effect)"},
    {"Label_Sound_Short_Pulse", "Short pulses of petrol (extra injection)"},
    {"Label_Sound_Lambda_Rich", "The values of the lambda sensor, a rich mixture"},
    {"Label_Sound_Lambda_Lean", "The values of the lambda sensor, a lean mixture"},
    {"Label_Sound_ERR_Leakage_Gas", "Error : Leakage gas"},
    {"Label_Sound_ERR_Link_Inject", "Error : Always open gas injectors (\"sticking\")"},
    {"Label_Sound_ERR_TempVap", "Error : Faulty temperature sensor of vaporizer"},
    {"Label_Sound_ERR_TempGas", "Error : Faulty gas temperature sensor"},
    {"Label_Sound_ERR_Press_Vap", "Error : Faulty pressure sensor of vaporizer"},
    {"Label_Sound_ERR_Press_Col", "Error : Faulty pressure sensor of manifold"},
    {"Label_Sound_Blow_Off_Gas", "Blow off the gas in the Cut-Off at high diff. pressures"},
    {"Label_Sound_PressDiff_Low_Rem", "If the differential pressure is less than"},
    {"Label_Sound_PressDiff_High_Rem", "If the differential pressure is large than"},
    {"Label_Sound_TempVap_Low_Rem", "If the temperature of vaporizer is less than"},
    {"Label_Sound_TempGas_Low_Rem", "If the gas temperature is less than"},
    {"Label_Sound_Lambda_Rem", "Time of stable values of the lambda sensor, the rich/lean gas mixture"},
    {"Form_Sound", "Sound setting"},
    {"Label_Sound_Sound", "Sound"},
    {"Label_Sound_Events", "Events"},
    {"Label_Sound_ON", "Sound on"},
    {"Button_Sound_Play", "Play"},
    {"Button_Sound_Stop", "Stop"},
    {"Button_Browse", "Browse"},
    {"Button_Default", "Default"},
    {"Label_NoSound", "no sound"},
};
// The first 23 rows, indexes 0 to 22, follow the event numbers: Label_Sound_Welcome is 0 and
// Label_Sound_Blow_Off_Gas is 22. Code that picks a caption by event number depends on this, so a
// row for anything else belongs after index 22. Next come five _Rem rows, which word the
// conditions behind some events: Label_Sound_PressDiff_Low_Rem belongs to
// Label_Sound_PressDiff_Low, while the single Label_Sound_Lambda_Rem covers both the rich and the
// lean event. The window's own captions close the table.
Text_Table Sound_Text_En() { return Sound_Texts; }
// The font window's texts; its Default button takes the shared "Default".
constexpr Text_Pair Font_Texts[] = {
    {"Form_FONT", "Font, Size, Style, Color"},
    {"Label_FONT_Text_Size", "Graphic text size"},
    {"Label_FONT_Data_Size", "Graphic data size"},
    {"Label_FONT_ICO_OffSet", "Frame indication display"},
    {"Label_FONT_Tools_Bar", "Graphic text size of the control panel"},
    {"Button_FONT_Setting", "Font setting"},
};
// A lookup of Button_Default in this span alone finds nothing, because the key is not among these
// six rows. The search has to run over the other tables too, and Sound_Texts holds that key.
Text_Table Font_Text_En() { return Font_Texts; }
// The colour slots' captions, in slot order; their keys are the slots' settings keys.
constexpr Text_Pair Color_Slot_Captions[] = {
    {"Color_RPM", "General: R.P.M."},
    {"Color_Voltage", "General: voltage"},
    {"Color_Power", "General: power"},
    {"Color_Lambda", "General: lambda"},
    {"Color_Pressure", "General: pressure"},
    {"Color_PressVap", "General: reducer pressure"},
    {"Color_PressColl", "General: manifuld"},
    {"Color_PressDiff", "General: differential pressure"},
    {"Color_Temperature", "General: reducer temperature"},
    {"Color_TempVap", "General: reducer temperature"},
    {"Color_TempGas", "General: gas temperature"},
    {"Color_TempInside", "General: inside temperature"},
    {"Color_Gas_Background", "Background: Gas"},
    {"Color_Gas_Text", "Text: Gas"},
    {"Color_Pet_Background", "Background: Petrol"},
    {"Color_Pet_Text", "Text: Petrol"},
    {"Color_Auto_Background", "Background: Automat"},
    {"Color_Auto_Text", "Text: Automat"},
    {"Color_Press_Background", "Background: Pressure"},
    {"Color_Press_Text", "Text: Pressure"},
    {"Color_Pet_Pet", "Fuel: \"Petrol/Petrol\" indication"},
    {"Color_Pet_Gas", "Fuel: \"Petrol/Gas\" indication"},
    {"Color_Gas_Gas", "Fuel: \"Gas\" indication"},
    {"Color_Pet_ProgressBar", "Fuel: \"Petrol\" progress bar"},
    {"Color_Gas_ProgressBar", "Fuel: \"Gas\" progress bar"},
    {"Color_Gas_PreHeating", "Fuel: preheating mode"},
    {"Color_Jet_Good", "Jets : good"},
    {"Color_Jet_Medium", "Jets : medium"},
    {"Color_Jet_Bad", "Jets : bad"},
    {"Color_Jet_Indicator", "Jets : indicator"},
    {"Color_Port_Transmit", "Port: indicator - transmit data"},
    {"Color_Port_Receive", "Port: indicator - receive data"},
    {"Color_Port_Open_BG", "Port: condition - open (Background)"},
    {"Color_Port_Open_TXT", "Port: condition - open (Text)"},
    {"Color_Port_Close_BG", "Port: condition - close (Background)"},
    {"Color_Port_Close_TXT", "Port: condition - close (Text)"},
    {"Color_Connect_BG", "Connection: stability level - connect (Background)"},
    {"Color_Connect_TXT", "Connection: stability level - connect (Text)"},
    {"Color_Connect_Level1_BG", "Connection: stability level - 90% (Background)"},
    {"Color_Connect_Level1_TXT", "Connection: stability level - 90% (Text)"},
    {"Color_Connect_Level2_BG", "Connection: stability level - 80% (Background)"},
    {"Color_Connect_Level2_TXT", "Connection: stability level - 80% (Text)"},
    {"Color_Connect_Level3_BG", "Connection: stability level - 70% (Background)"},
    {"Color_Connect_Level3_TXT", "Connection: stability level - 70% (Text)"},
    {"Color_Connect_Level4_BG", "Connection: stability level - 60% (Background)"},
    {"Color_Connect_Level4_TXT", "Connection: stability level - 60% (Text)"},
    {"Color_Connect_Level5_BG", "Connection: stability level - 30% (Background)"},
    {"Color_Connect_Level5_TXT", "Connection: stability level - 30% (Text)"},
    {"Color_DisConnect_BG", "Connection: stability level - disconnect (Background)"},
    {"Color_DisConnect_TXT", "Connection: stability level - disconnect (Text)"},
    {"Color_Gas_Buttons", "All gas buttons"},
    {"Color_StepByStep_Button", "Step by step button"},
    {"Color_MSG_NotDefault_CFG", "Message: non-factory config (Background)"},
    {"Color_MSG_WithoutDef_CFG", "Message: without factory config (Background)"},
    {"Color_MSG_Selected_CFG", "Message: selected config (Background)"},
    {"Color_MSG_Error_BG", "Message: error (Background)"},
    {"Color_MSG_Error_TXT", "Message: error (Text)"},
    {"Color_MSG_Complete_BG", "Message: complete (Background)"},
    {"Color_MSG_Complete_TXT", "Message: complete (Text)"},
    {"Color_MSG_Info_BG", "Message: information (Background)"},
    {"Color_MSG_Info_TXT", "Message: information (Text)"},
    {"Color_MSG_Transmit_BG", "Message: transmit data (Background)"},
    {"Color_MSG_Transmit_TXT", "Message: transmit data (Text)"},
    {"Color_MSG_Service_BG", "Message: service time (Background)"},
    {"Color_MSG_Service_TXT", "Message: service time (Text)"},
    {"Color_CLB_Background", "Diagram: background"},
    {"Color_CLB_Diagram_Line", "Diagram: general line"},
    {"Color_CLB_Diagram_Point", "Diagram: general point"},
    {"Color_CLB_Diagram_OutL", "Diagram: general points - outline"},
    {"Color_CLB_Diagram_Mark", "Diagram: general point - marked"},
    {"Color_CLB_Diagram_Fix", "Diagram: general point - fixed"},
    {"Color_CLB_Diagram_Idle", "Diagram: idle pints"},
    {"Color_CLB_Diagram_Gas", "Diagram: current - gas"},
    {"Color_CLB_Diagram_Press", "Diagram: current - pressure"},
    {"Color_CLB_Diagram_OutC", "Diagram: current - point outline"},
    {"Color_CLB_Diagram_Calc", "Diagram: recalc"},
    {"Color_CLB_Diagram_Grid", "Diagram: grid"},
    {"Color_CLB_Alternative", "Diagram: alternative"},
    {"Color_CLB_Diagram_LineA", "Diagram: alternative general lime"},
    {"Color_CLB_Diagram_PointA", "Diagram: alternative general point"},
    {"Color_CLB_Diagram_CalcA", "Diagram: alternative recalc"},
    {"Color_CLB_Factor_BG", "Diagram: alternative coordinates (Background)"},
    {"Color_CLB_Factor_TXT", "Diagram: alternative (Text)"},
    {"Color_CLB_Map_Point_Line", "Diagram: MAP - lines"},
    {"Color_CLB_Map_Point_Gas", "Diagram: MAP - gas points"},
    {"Color_CLB_Map_Point_Pet", "Diagram: MAP - petrol points"},
    {"Color_CLB_Min_Petrol_BG", "Diagram: minimum petrol injection (Background)"},
    {"Color_CLB_Min_Petrol_TXT", "Diagram: minimum petrol injection (Text)"},
    {"Color_CLB_Max_RPM_BG", "Diagram: maximum RPM (Background)"},
    {"Color_CLB_Max_RPM_TXT", "Diagram: maximum RPM (Text)"},
    {"Color_MapRPM_Factor", "Table of R.P.M.: factors"},
    {"Color_MapRPM_Gas_Tail", "Table of R.P.M.: gas trace (\"tail\")"},
    {"Color_MapRPM_Pet_Tail", "Table of R.P.M.: petrol trace (\"tail\""},
    {"Color_MapRPM_Cell_Corr", "Table of R.P.M.: indication of correction"},
    {"Color_MapRPM_Select_Cell", "Table of R.P.M.: selected cell or group"},
    {"Color_ACB_SCR_Name", "Autocalibration : script name"},
    {"Color_ACB_SCR_Type", "Autocalibration : script type"},
    {"Color_ACB_Process", "Autocalibration : implementation process"},
    {"Color_ADJ_Factors", "Adjuctment : Factors"},
    {"Color_ADJ_Marked", "Adjuctment : Marked"},
    {"Color_CFG_Level_Led_Gas", "Level Sensor: leds - gas"},
    {"Color_CFG_Level_Led_Pet", "Level Sensor: leds - petrol"},
    {"Color_CFG_Level_Reserve", "Level Sensor: leds - reserve"},
    {"Color_CFG_Level_Led_Off", "Level Sensor: leds - off"},
};
// Row order and key both carry meaning here: the position is the slot number and the key is the
// name under which the colour is stored. Inserting a row in the middle shifts the slots after it,
// and renaming a key parts it from values already saved. The text cannot identify a slot, since
// Color_Temperature at index 8 and Color_TempVap at index 9 both read "General: reducer
// temperature". The stability captions also do not fall in even steps: levels 1 to 5 stand for 90,
// 80, 70, 60 and 30%.
Text_Table Color_Slot_Caption() { return Color_Slot_Captions; }

namespace {

// Messages of checks this program makes on files and folders; a language file may translate them.
constexpr Text_Pair Program_Text_Pairs[] = {
    {"Error_CFG_Range", "Configuration values from the controller were out of range and have been set to their defaults"},
    {"Error_CFG_File_Range", "Values outside their limits in the car file were set to their defaults:"},
    {"Error_CFG_Limits", "Values outside their limits were not taken from the car file:"},
    {"Error_CFG_Save", "The configuration file was not saved:"},
    {"Error_CFG_File_Name", "The car number cannot be used as a file name:"},
    {"Error_Folder_Create", "The folder cannot be created:"},
    {"Error_Settings_Save", "The settings file was not saved:"},
    {"Error_RPM_Sweep_Running", "The sensitivity sweep is running. Wait for its end or stop it, then start the search again."},
    {"Error_RPM_Scaler_Running", "The prescaler search is running. Wait for its end or stop it, then start the sweep again."},
    {"RPM_Level_Beyond", "Thresholds above 20 V are not recorded"},
};

} // namespace

// Six of these ten texts end in a colon and read as the start of a line that a detail completes,
// such as a file or folder name; the other four stand alone. The two _Running messages mirror each
// other: Error_RPM_Sweep_Running turns away a prescaler search during a sweep, and
// Error_RPM_Scaler_Running turns away a sweep during a search. The array sits in an unnamed
// namespace, so other source files reach it through this function.
Text_Table Program_Text_En() { return Program_Text_Pairs; }

// The list holds functions rather than spans, so a caller gets each table by calling its entry.
// For Button_Default the first six tables give no match and the seventh, Sound_Text_En, gives
// "Default", which ends the search. No key stands in two of these ten tables, so their order does
// not change a result at present; once a key is repeated, the earlier table wins.
std::span<const Table_Source> Window_Text_Tables()
{
    // The array must be static because the returned span only points to it; an ordinary local
    // array would be gone when the function returns. A new table has to be entered here as well as
    // declared in the header, or a search through this list never reaches it.
    static constexpr Table_Source tables[] = {
        DTB_Text_En,   Drive_Text_En, RPM_Scaler_Text_En, Loader_Text_En,     PSW_Text_En,
        Lambda_Text_En, Sound_Text_En, Font_Text_En,      Color_Slot_Caption, Program_Text_En,
    };
    // The conversion to a span takes the address and the length, ten entries, from the array
    // itself.
    return tables;
}

} // namespace texts
