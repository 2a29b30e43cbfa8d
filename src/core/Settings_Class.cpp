/*
 * Builds the program's settings from defaults, lays the settings file over them, announces the
 * result to the windows through signals, and writes changes back to the same file. Create_Settings
 * runs that path at start: defaults, then load, then apply. The readers and setters work on the
 * one loaded parameter file, whose result fields the next look-up overwrites, so a value is copied
 * out right after its read. A save is bracketed: Begin_Settings_Save opens the file and may switch
 * the language for a while, keys are then set in the loaded lines, and End_Settings_Save writes
 * them and puts the language back. The process priority, the list of skins and the conversion
 * between colours and text are handled here as well.
 */
#include "core/Settings_Class.h"
#include "core/Core_Layer_State.h"

#include "core/ACB_Orders.h"
#include "core/Color_Slots.h"
#include "core/Controller_Models.h"
#include "core/Font_Settings.h"
#include "platform/Process_Priority.h"
#include "core/Param_File.h"
#include "core/Shell_Events.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Text_Helpers.h"

#include <algorithm>
#include <filesystem>

namespace shell {

namespace {

// The object lives inside the core layer's state. Resetting assigns a new value into it, so
// references taken from Settings() earlier stay valid and see the fresh values.
Settings_Class& Storage() { return core_layer().Settings; }

// Texts the About page shows when the program carries the project's own name.
constexpr const char* Builtin_Company = "Drovan";
constexpr const char* Builtin_Country = "";
constexpr const char* Builtin_Phone = "";
constexpr const char* Builtin_eMail = "";
constexpr const char* Builtin_Web = "";

// Built-in skins; the skin folder's style sheets follow them.
constexpr const char* Builtin_Skins[] = {"Air (internal)", "Mint (internal)"};

// A key the file lacks leaves the field as it was. The loaders depend on this: the defaults are
// set first and survive wherever the file says nothing.
void Read_Text(const char* key, std::string& field)
{
    if (Param_Find(key))
        field = Param_File().Param_Value;
}

void Read_Bool(const char* key, uint8_t& field)
{
    if (Param_Read_Bool(key))
        field = Param_File().Param_Bool;
}

// An integer outside what its editor allows is taken like one that does not convert: divisions,
// buffer indexes and window sizes downstream rely on the editors' ranges.
void Read_Int(const std::string& key, int32_t& field, int32_t min = INT32_MIN, int32_t max = INT32_MAX)
{
    if (!Param_Read_Int(key))
        return;
    // Both ends of the range are allowed. For Reply_Delay, read with 1 to 999, a stored 999 is
    // taken, while a stored 0 leaves the 60 from the defaults.
    int32_t v = Param_File().Param_Int;
    if (v >= min && v <= max)
        field = v;
}

// Seconds in the file, milliseconds in the settings.
void Read_Seconds(const std::string& key, int32_t& field)
{
    if (!Param_Read_Int(key))
        return;
    // The upper bound keeps the multiplication inside 32 bits: INT32_MAX / 1000 is 2147483, which
    // gives 2147483000, while 2147484 would overflow. A negative or too large number leaves the
    // field alone.
    int32_t v = Param_File().Param_Int;
    if (v >= 0 && v <= INT32_MAX / 1000)
        field = v * 1000;
}

// A value is one line without "{": a line break would start a new entry, "{" would cut the value.
std::string Clean_Value(std::string text)
{
    // Characters are replaced one for one, so the length stays and a CR LF pair becomes two
    // blanks. The text is a copy; the caller's field keeps what the user typed.
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
        else if (c == '{')
            c = '(';
    return text;
}

// Cleans the value alone; key and remark go into the line as given, so callers pass texts that
// already fit on one line.
void Set(const char* key, const std::string& value, const std::string& remark)
{
    Param_Set(key, Clean_Value(value), remark);
}

// The remark's translation key is derived from the setting's key: Search_Port takes its remark
// from Search_Port_Rem. A new flag saved this way needs a translation under that name.
void Set_Bool(const char* key, uint8_t value) { Param_Set(key, Bool_To_Str(value != 0), Translate(std::string(key) + "_Rem")); }

// The remark key is passed separately because it does not always follow from the setting's key:
// Delay_Compensation uses Delay_Compens_Rem, and the character set's key contains the language
// name.
void Set_Int(const char* key, int32_t value, const char* remark_key)
{
    Param_Set(key, std::to_string(value), Translate(remark_key));
}

// A value outside the range is replaced by the fallback, not moved to the nearest end: with 500 to
// 8000 and fallback 8000, a stored 400 becomes 8000, not 500.
void Check_Scale(int32_t& scale, int32_t min, int32_t max, int32_t fallback)
{
    if (scale < min || scale > max)
        scale = fallback;
}

} // namespace

Settings_Class& Settings() { return Storage(); }

// Restores the object's initial values alone: no file is read, no signal is raised, and the
// window's state in settings_view() stays.
void Reset_Settings() { Storage() = Settings_Class{}; }

// From the second element on, these are the class names that Set_Process_Priority accepts and
// System_Priority can set and read back; a changed spelling must be changed there too.
const std::array<const char*, 5> Priority_Names = {"4", "RealTime", "High", "Normal", "Idle"};

// Needs state() to hold the start folder and the program's base name already, as the default file
// paths are built from them. The order below matters: a later step overwrites or shows what the
// earlier ones set.
void Create_Settings()
{
    Settings_Class& s = Settings();
    s = Settings_Class{};
    // Initial values the Default button does not reset.
    s.Service_View = 0;
    s.TxRx_Error_Logging = 0;
    s.Port_Name = "COM1";
    s.CheckPassword = 0;
    s.Language = "English";
    s.Language_Names = Scan_Languages();
    s.Language_Font_Name = "Tahoma";
    s.Language_Charset = 1;
    s.Font_Color = 0;
    // The model table's display names: the loader's device filter compares with those.
    const auto models = Model_Display_Names();
    // Places beyond the end of the model table get an empty text, so the loop is safe to read with
    // a table shorter than the array.
    for (size_t i = 0; i < s.Program_Name.size(); ++i)
        s.Program_Name[i] = i < models.size() ? models[i] : "";
    s.Tech_Box_Show = 0;
    s.Firm_Box_Show = 0;
    s.Tech_Box_Name.clear();
    s.Firm_Box_Name.clear();
    s.Firm_Address.clear();
    s.Firm_Phone.clear();
    s.Firm_eMail.clear();
    s.Firm_Site.clear();
    // Must come before Settings_Defaults, which shifts the base graph sizes by Graph_Text_Size.
    // With that offset at 0 here, the shift in Load_Settings is the one that counts; a leftover
    // offset would be added twice.
    Font_Defaults();
    Settings_Defaults();
    Load_Settings();
    Apply_Settings();
    // The mark colours as the settings left them; the editors without a default show theirs.
    Cache_Mark_Colors();
    Q_EMIT shell_events().Mark_Colors_Cached();
    // Load_Settings makes the same comparison and skips the branding keys when the names match, so
    // the file's texts and the built-in ones do not mix.
    if (Upper_Ascii(state().Exe_Base_Name) == Project_Name)
        Apply_Builtin_Branding();
    else
        Show_Branding();
}

// Sets fields without telling the windows; the fonts on display follow with the Fonts_Changed
// signal, which Apply_Language_Settings raises. The language's character set is left as it is.
void Font_Defaults()
{
    Settings_Class& s = Settings();
    s.Language_Font_Name = "Tahoma";
    s.Tools_Bar = 0;
    s.Font_Size = 10;
    s.Font_Style = fsBold;
    s.Font_Color = 0;
    s.Graph_Text_Size = 0;
    s.Graph_Data_Size = 0;
    s.ICO_Disp_OffSet = 4;
}

// Works in memory and saves nothing. Language, CheckPassword and the font fields are not assigned
// here, and Graph_Text_Size must already hold the offset wanted, because the graph fonts are
// rebuilt from it below.
void Settings_Defaults()
{
    Settings_Class& s = Settings();
    const State& st = state();
    s.Position_Top = 0;
    s.Position_Left = 0;
    s.Search_Port = 0;
    s.Reply_Delay = 60;
    s.Delay_Compensation = 100;
    s.Save_Dir = 1;
    s.Show_Dialogs = 1;
    s.Save_Load_Data = 1;
    s.CFG_File_Path = st.Start_Folder + "/Config";
    s.CFG_File_Name = st.Exe_Base_Name + ".cfg";
    s.OSC_File_Path = st.Start_Folder + "/Oscilloscope";
    s.OSC_File_Name = st.Exe_Base_Name + ".osc";
    s.Full_Screen = 1;
    s.Transmit_Now = 0;
    s.Select_Page = 1;
    s.Page_Number = 0;
    s.Form_Style = 0;
    s.Save_by_Closed = 1;
    s.Show_Hint = 1;
    s.UpDate = 1;
    s.English_Menu = 0;
    s.Show_New_Car = 1;
    s.Hint_Length = 30;
    s.Priority = "High";
    s.GEN_Averaging = 1;
    s.GEN_Averaging_Num = 20;
    s.RPM_Change_Time = 1000;
    s.CLB_View_Grid = 1;
    s.CLB_Diagram = 0;
    s.OSC_Max_mls = 32;
    s.OSC_Max_RPM = 8000;
    s.OSC_Max_Deg = 1000;
    s.OSC_Max_Bar = 200;
    s.OSC_View_RPM = 0;
    s.OSC_View_Gas = 1;
    s.OSC_View_Petrol = 1;
    s.OSC_View_DegVap = 0;
    s.OSC_View_DegGas = 0;
    s.OSC_View_PressDiff = 1;
    s.OSC_View_PressColl = 1;
    s.OSC_View_Liamb = 1;
    s.OSC_View_Grid = 1;
    s.OSC_Step_Grid = 4;
    s.ACB_SCR_Type = "Default";
    // Held in milliseconds, while the file stores seconds: 10000 here is what Read_Seconds makes
    // of a stored 10.
    s.ADJ_Pause = 10000;
    s.ADJ_Stabil_Time = 10000;
    // The count has to be set before the next call, which picks the order by it: 4 gives
    // "1+2+3+4".
    s.ACB_Script_Cylinders = 4;
    Default_ACB_Script_Order();
    s.ACB_Animate = 1;
    s.ACB_Lambda = 1;
    s.ACB_Default_CLB = 1;
    // The value displays at their base sizes plus the offset in force.
    Reset_Graph_Fonts();
    Apply_Graph_Text_Size();
    // The sound window's default, and the sound table's when the program has bound it.
    s.Sound_ON = 1;
    Q_EMIT shell_events().Settings_Defaulted();
    s.Skin_On = 1;
    s.Skin_Data = " Air ";
    s.Colors_ON = 1;
    Color_Defaults();
}

// Six and eight cylinders are grouped in pairs, as in "14+25+36"; four and five stand singly. A
// count without a case leaves the present order.
void Default_ACB_Script_Order()
{
    Settings_Class& s = Settings();
    switch (s.ACB_Script_Cylinders) {
    case 4: s.ACB_Script_Order = "1+2+3+4"; break;
    case 5: s.ACB_Script_Order = "1+2+3+4+5"; break;
    case 6: s.ACB_Script_Order = "14+25+36"; break;
    case 8: s.ACB_Script_Order = "15+26+37+48"; break;
    default: break;
    }
}

// Lays the file over values already in the object, so the defaults must have been set before. When
// the file does not load, the fields stay and just the graph sizes are applied. From Param_Load to
// Param_Release the shared file object belongs to this load; a helper or listener that loaded
// another file into it would make the remaining reads ask the wrong file.
void Load_Settings()
{
    Settings_Class& s = Settings();
    State& st = state();
    const std::string file = Settings_File_Path();
    // The flag records that the load succeeded, and Apply_Settings passes it on to the windows.
    st.Settings_File_Exists = Param_Load(file) ? 1 : 0;
    if (st.Settings_File_Exists) {
        // Service access code, from the file and then from the command line; a match only sets.
        const std::string code = Service_Access_Code;
        // The bare code switches on both the service view and the error logging; with one of the
        // two suffixes it switches on the logging alone. A later text that does not match leaves
        // flags set by an earlier one.
        auto Match = [&](const std::string& v) {
            if (v == code) {
                s.Service_View = 1;
                s.TxRx_Error_Logging = 1;
            } else if (v == code + "_Errors" || v == code + "_Errors_Show") {
                s.TxRx_Error_Logging = 1;
            }
        };
        if (Param_Find("Secret_Key")) {
            s.Secret_Key = Param_File().Param_Value;
            Match(s.Secret_Key);
        }
        Match(st.Command_Line_Arg);

        if (Upper_Ascii(st.Exe_Base_Name) != Project_Name) {
            // The file numbers the names from 1, the array from 0: Program_Name_1 fills
            // Program_Name[0]. A missing key keeps the name from the model table.
            for (size_t n = 0; n < s.Program_Name.size(); ++n)
                Read_Text(("Program_Name_" + std::to_string(n + 1)).c_str(), s.Program_Name[n]);
            Read_Bool("Tech_Box_Show", s.Tech_Box_Show);
            Read_Bool("Firm_Box_Show", s.Firm_Box_Show);
            Read_Text("Tech_Box_Name", s.Tech_Box_Name);
            Read_Text("Firm_Box_Name", s.Firm_Box_Name);
            Read_Text("Firm_Address", s.Firm_Address);
            Read_Text("Firm_Phone", s.Firm_Phone);
            Read_Text("Firm_eMail", s.Firm_eMail);
            Read_Text("Firm_Site", s.Firm_Site);
        }

        Read_Text("Port_Name", s.Port_Name);
        Read_Bool("Search_Port", s.Search_Port);
        Read_Int("Reply_Delay", s.Reply_Delay, 1, 999);
        Read_Int("Delay_Compensation", s.Delay_Compensation, 1, 999);
        Read_Bool("Save_Dir", s.Save_Dir);
        Read_Bool("Show_Dialogs", s.Show_Dialogs);
        Read_Bool("Save_Load_Data", s.Save_Load_Data);
        Read_Text("CFG_File_Path", s.CFG_File_Path);
        Read_Text("CFG_File_Name", s.CFG_File_Name);
        Read_Text("OSC_File_Path", s.OSC_File_Path);
        Read_Text("OSC_File_Name", s.OSC_File_Name);
        // No range is given, so negative coordinates are accepted as well.
        Read_Int("Position_Top", s.Position_Top);
        Read_Int("Position_Left", s.Position_Left);
        Read_Bool("Full_Screen", s.Full_Screen);
        Read_Bool("Transmit_Now", s.Transmit_Now);
        Read_Bool("Select_Page", s.Select_Page);
        Read_Int("Page_Number", s.Page_Number);
        Read_Bool("Form_Style", s.Form_Style);
        Read_Bool("Save_by_Closed", s.Save_by_Closed);
        Read_Bool("Show_Hint", s.Show_Hint);
        Read_Bool("UpDate", s.UpDate);
        Read_Bool("CheckPassword", s.CheckPassword);
        Read_Bool("Show_New_Car", s.Show_New_Car);
        // Just a lower bound: lengths from 1 up are taken, and 0 or less keeps the previous
        // length.
        Read_Int("Hint_Length", s.Hint_Length, 1);
        Read_Text("Language", s.Language);
        Read_Bool("English_Menu", s.English_Menu);
        Read_Text("Priority", s.Priority);
        Read_Bool("Skin_On", s.Skin_On);
        Read_Text("Skin_Data", s.Skin_Data);

        Read_Bool("Tools_Bar", s.Tools_Bar);
        Read_Int("Font_Size", s.Font_Size, 1, 200);
        if (Param_Find("Font_Style"))
            s.Font_Style = Str_To_Font_Style(Param_File().Param_Value);
        // A colour text that is no colour keeps the colour, and the rest of the file is still read.
        if (Param_Find("Font_Color"))
            Text_To_Color(Param_File().Param_Value, s.Font_Color);
        Read_Int("Graph_Text_Size", s.Graph_Text_Size);
        Read_Int("Graph_Data_Size", s.Graph_Data_Size);
        Read_Int("ICO_Disp_OffSet", s.ICO_Disp_OffSet, 0, 20);

        // The language name must have been read by now, because the next two keys are built from
        // it: "English" gives English_N for the font and English_C for the character set. A
        // language without these keys keeps the font values already held.
        s.Language_Names = Scan_Languages();
        Read_Text((s.Language + "_N").c_str(), s.Language_Font_Name);
        Read_Int(s.Language + "_C", s.Language_Charset);

        Read_Bool("GEN_Averaging", s.GEN_Averaging);
        Read_Int("GEN_Averaging_Num", s.GEN_Averaging_Num, 1, 100);
        Read_Int("RPM_Change_Time", s.RPM_Change_Time, 1);
        Read_Bool("CLB_View_Grid", s.CLB_View_Grid);
        Read_Bool("CLB_Diagram", s.CLB_Diagram);
        // The four scales are read without a range on purpose of the check further down: an
        // unsuitable number is replaced there by the default, whereas a range here would keep the
        // previous value.
        Read_Int("OSC_Max_mls", s.OSC_Max_mls);
        Read_Int("OSC_Max_RPM", s.OSC_Max_RPM);
        Read_Int("OSC_Max_Deg", s.OSC_Max_Deg);
        Read_Int("OSC_Max_Bar", s.OSC_Max_Bar);
        Read_Bool("OSC_View_RPM", s.OSC_View_RPM);
        Read_Bool("OSC_View_Gas", s.OSC_View_Gas);
        Read_Bool("OSC_View_Petrol", s.OSC_View_Petrol);
        Read_Bool("OSC_View_DegVap", s.OSC_View_DegVap);
        Read_Bool("OSC_View_DegGas", s.OSC_View_DegGas);
        Read_Bool("OSC_View_PressDiff", s.OSC_View_PressDiff);
        Read_Bool("OSC_View_PressColl", s.OSC_View_PressColl);
        Read_Bool("OSC_View_Liamb", s.OSC_View_Liamb);
        Read_Bool("OSC_View_Grid", s.OSC_View_Grid);
        Read_Int("OSC_Step_Grid", s.OSC_Step_Grid, 1);

        Load_ACB_Settings();
        Load_ADJ_Settings();
        // Raised while the file is still loaded, so that listeners can read their own keys from
        // it; it has to stay ahead of Param_Release.
        Q_EMIT shell_events().Settings_Loading();
        Read_Bool("Colors_ON", s.Colors_ON);
        Load_Colors();
        // Later look-ups in the shared object find none of these lines, so a new key must be read
        // above this point.
        Param_Release();

        // Scales outside their editors fall back to the defaults. The pressure scale's editor
        // goes up to 255, so a stored scale above 100 is the user's and stays.
        Check_Scale(s.OSC_Max_mls, 1, 32, 32);
        Check_Scale(s.OSC_Max_RPM, 500, 8000, 8000);
        Check_Scale(s.OSC_Max_Deg, 1, 1540, 1000);
        Check_Scale(s.OSC_Max_Bar, 1, 255, 200);
    }
    // The stored offset on top of the base sizes the defaults set: shifted exactly once.
    Apply_Graph_Text_Size();
}

// Reads the few language values without touching Settings() or the shared file object, so it can
// run before Create_Settings. A file that does not load, or a missing key, leaves the initial
// values of Start_Language.
Start_Language Read_Start_Language()
{
    Start_Language l;
    const std::string file = Settings_File_Path();
    Param_File_Class f;
    if (!f.Load(file))
        return l;
    if (f.Find("Language"))
        l.Language = f.Param_Value;
    if (f.Read_Bool("English_Menu"))
        l.English_Menu = f.Param_Bool;
    // The key depends on the language found above, or on the initial one when the file names none,
    // so this read must stay after that look-up.
    if (f.Read_Int(l.Language + "_C"))
        l.Language_Charset = f.Param_Int;
    return l;
}

namespace {

// The order key for the script's cylinder count, refused (and the previous order kept, the refusal
// shown) when the script editor could not have made it.
void Read_ACB_Order(Settings_Class& s)
{
    // Other counts have no order key, so the present order stays and no message appears. For 4
    // cylinders the key is ACB_Script_4.
    const int n = s.ACB_Script_Cylinders;
    if (n != 4 && n != 5 && n != 6 && n != 8)
        return;
    // Kept because Read_Text writes straight into the field, before the order has been checked.
    const std::string previous = s.ACB_Script_Order;
    Read_Text(("ACB_Script_" + std::to_string(n)).c_str(), s.ACB_Script_Order);
    // A missing key and a stored order equal to the present one look alike here; both end without
    // a check or a message.
    if (s.ACB_Script_Order == previous)
        return;
    // An empty text means the order is accepted; otherwise the text is the reason shown to the
    // user.
    const std::string refusal = calibration::ACB_Order_Refusal(s.ACB_Script_Order, n);
    if (refusal.empty())
        return;
    // The old order is put back before the message is shown, so code that runs during the message
    // does not meet the refused one.
    s.ACB_Script_Order = previous;
    Show_Message(Kind_Text, refusal + " " + Translate("ACB_Order_Kept"), 255);
}

} // namespace

// Reads from the shared file object, so the settings file must be loaded there. The cylinder count
// is not read here; the order is taken for the count the settings hold at the time.
void Load_ACB_Settings()
{
    Settings_Class& s = Settings();
    Read_Bool("ACB_Lambda", s.ACB_Lambda);
    Read_Bool("ACB_Animate", s.ACB_Animate);
    Read_Bool("ACB_Default_CLB", s.ACB_Default_CLB);
    Read_Text("ACB_SCR_Type", s.ACB_SCR_Type);
    Read_ACB_Order(s);
    for (int i = 1; i <= 6; ++i) {
        // Steps are numbered 1 to 6 in the file and 0 to 5 in the array. ACB_Pause_Step_1 with the
        // value 5 sets ACB_Steps[0].Pause to 5000; the Compar number is stored unscaled.
        ACB_Step& step = s.ACB_Steps[static_cast<size_t>(i - 1)];
        Read_Seconds("ACB_Pause_Step_" + std::to_string(i), step.Pause);
        Read_Seconds("ACB_Stabil_Step_" + std::to_string(i), step.Stabil);
        Read_Int("ACB_Compar_Step_" + std::to_string(i), step.Compar);
    }
}

// Needs the settings file loaded in the shared object. A missing, negative or too large number of
// seconds keeps the value already held.
void Load_ADJ_Settings()
{
    Settings_Class& s = Settings();
    Read_Seconds("ADJ_Pause", s.ADJ_Pause);
    Read_Seconds("ADJ_Stabil_Time", s.ADJ_Stabil_Time);
}

// With the flag set, the order is a fixed plain sequence without "+", and the file is not asked.
// Otherwise it comes from the loaded settings file, which the caller must have opened, and passes
// the same check as in Load_ACB_Settings.
void Load_ACB_Script_Order(bool cng_variator)
{
    Settings_Class& s = Settings();
    const int n = s.ACB_Script_Cylinders;
    if (cng_variator) {
        switch (n) {
        case 4: s.ACB_Script_Order = "1234"; break;
        case 5: s.ACB_Script_Order = "12345"; break;
        case 6: s.ACB_Script_Order = "123456"; break;
        case 8: s.ACB_Script_Order = "12345678"; break;
        default: break;
        }
    } else {
        Read_ACB_Order(s);
    }
}

// Holds what the window shows at the moment, as optional values. Save_Settings and
// Mark_Settings_Changes prefer a value present here and fall back to stored state when it is
// absent.
Settings_View_State& settings_view() { return core_layer().Settings_View; }

// The order of the signals is a contract with the listeners: one round comes before the language
// is applied, a second after it, and Settings_Applied last, once the change marks and the skin
// list are out.
void Apply_Settings()
{
    Shell_Events& events = shell_events();
    Q_EMIT events.Service_View_Set(Settings().Service_View != 0);
    Q_EMIT events.Settings_File_Known(state().Settings_File_Exists != 0);
    Q_EMIT events.Settings_Shown();
    Apply_Language_Settings();
    Q_EMIT events.Settings_Shown_After_Language();
    Mark_Settings_Changes();
    Fill_Skin_List();
    Q_EMIT events.Settings_Applied();
}

// Expects the new language in Settings().Language. If the file or the language's keys are missing,
// the font name and character set of the language before it stay in force.
void Apply_Language_Settings()
{
    Settings_Class& s = Settings();
    Q_EMIT shell_events().Language_Chosen();
    // The font of the language chosen; a local file object, so no other load is disturbed.
    Param_File_Class f;
    if (f.Load(Settings_File_Path())) {
        if (f.Find(s.Language + "_N"))
            s.Language_Font_Name = f.Param_Value;
        if (f.Read_Int(s.Language + "_C"))
            s.Language_Charset = f.Param_Int;
        f.Release();
    }
    // Set before Fonts_Changed and Apply_Language, so that both work with the character set of the
    // language chosen.
    translation_state().Language_Charset = s.Language_Charset;
    // Once the window has shown, a language change brings only the font's name and character set;
    // the sizes the user chose stay.
    font_state().Apply_Font_Sizes_Flag = state().Form_Shown_Flag ? 0 : 1;
    Q_EMIT shell_events().Fonts_Changed();
    // The 0 is meant for the listeners that run inside the emit above; later font changes bring
    // their sizes again.
    font_state().Apply_Font_Sizes_Flag = 1;
    Apply_Language();
    Apply_English_Menu();
    Q_EMIT shell_events().Language_Settings_Applied();
}

// A priority picked in the window counts before the stored one. "High" and 60 repeat the values
// from Settings_Defaults, so a changed default must be changed here too.
void Mark_Settings_Changes()
{
    const std::string priority = settings_view().Priority.value_or(Settings().Priority);
    Q_EMIT shell_events().Settings_Changes_Marked(priority != "High", Settings().Reply_Delay != 60);
}

namespace {

// An empty translation is replaced by the English sentence, so the message has a text even when
// the language file lacks the key. The reason follows after a blank if there is one.
std::string Not_Saved_Text(const std::string& error)
{
    std::string text = Translate_Once("Error_Settings_Save");
    if (text.empty())
        text = "The settings file was not saved:";
    return error.empty() ? text : text + " " + error;
}

} // namespace

// Opens the existing file so that lines the save does not set are kept. Each call needs its
// End_Settings_Save: with the English menu on, Language reads "English" in between, which makes
// the remarks English, and the user's language waits in Saved_Language.
void Begin_Settings_Save()
{
    Settings_Class& s = Settings();
    State& st = state();
    st.Settings_File_Exists = 1;
    const std::string file = Settings_File_Path();
    Param_Open(file);
    // Has to come before the switch to English, or the user's own choice would be lost.
    translation_state().Saved_Language = s.Language;
    if (s.English_Menu)
        s.Language = "English";
    Q_EMIT shell_events().Settings_File_Known(true);
    Load_Language_File();
}

// Writes the lines and undoes what Begin_Settings_Save changed, whether or not the write
// succeeded. The result is false when the file was not saved, and the user has then been shown the
// reason.
bool End_Settings_Save()
{
    Settings_Class& s = Settings();
    const std::string file = Settings_File_Path();
    const bool saved = Param_Save(file);
    // Copied at once, because the shared object replaces its error text with its next load or
    // save.
    const std::string error = Param_File().Last_Error;
    Release_Language_File();
    s.Language = translation_state().Saved_Language;
    // Save_Settings may have put the temporary "English" into the Language line, so the restored
    // name is written over it in the finished file.
    if (saved)
        Param_Write_Key(file, "Language", s.Language, Translate_Once("Language_Rem"));
    else
        Show_Message(Kind_Text, Not_Saved_Text(error), 0x0000FF);
    return saved;
}

void Report_Settings_Not_Saved(const std::string& error) { Show_Warning(Not_Saved_Text(error)); }

// Changes the loaded lines and writes nothing to disk, so it belongs between Begin_Settings_Save
// and End_Settings_Save. Priority is not among the keys set here: Set_Process_Priority stores it,
// and its line in the file stays as it was.
void Save_Settings()
{
    Settings_Class& s = Settings();
    Set("Port_Name", s.Port_Name, Translate("Port_Name_Rem"));
    Set_Bool("Search_Port", s.Search_Port);
    Set_Int("Reply_Delay", s.Reply_Delay, "Reply_Delay_Rem");
    Set_Int("Delay_Compensation", s.Delay_Compensation, "Delay_Compens_Rem");
    Set_Bool("Save_Dir", s.Save_Dir);
    Set_Bool("Show_Dialogs", s.Show_Dialogs);
    Set_Bool("Save_Load_Data", s.Save_Load_Data);
    const Settings_View_State& view = settings_view();
    // The window's present place is preferred; without one, the place last loaded is written back
    // unchanged.
    const int32_t top = view.Window_Place ? view.Window_Place->Top : s.Position_Top;
    const int32_t left = view.Window_Place ? view.Window_Place->Left : s.Position_Left;
    Set_Int("Position_Top", top, "Position_Top_Rem");
    Set_Int("Position_Left", left, "Position_Left_Rem");
    Set_Bool("Full_Screen", s.Full_Screen);
    Set_Bool("Transmit_Now", s.Transmit_Now);
    Set_Bool("Select_Page", s.Select_Page);
    Set_Bool("Form_Style", s.Form_Style);
    Set_Bool("Save_by_Closed", s.Save_by_Closed);
    Set_Bool("Show_Hint", s.Show_Hint);
    Set_Bool("UpDate", s.UpDate);
    Set_Bool("Show_New_Car", s.Show_New_Car);
    Set_Int("Hint_Length", s.Hint_Length, "Hint_Length_Rem");
    Set("Language", s.Language, Translate("Language_Rem"));
    Set_Bool("English_Menu", s.English_Menu);
    // The same pair of language-dependent keys that Load_Settings and Apply_Language_Settings
    // read; the three places must build the names alike.
    Set((s.Language + "_N").c_str(), s.Language_Font_Name, Translate("Language_FontName_Rem"));
    Set_Int((s.Language + "_C").c_str(), s.Language_Charset, "Language_FontChar_Rem");
    // Without a page from the window, the program's active page is stored, not the number loaded
    // from the file.
    Set_Int("Page_Number", view.Page.value_or(state().Active_Page), "Page_Number_Rem");
    Set_Bool("CheckPassword", s.CheckPassword);
    Param_Set("Skin_On", Bool_To_Str(s.Skin_On != 0), "");
    Set("Skin_Data", s.Skin_Data, "");
    Set_Bool("GEN_Averaging", s.GEN_Averaging);
    Set_Int("GEN_Averaging_Num", s.GEN_Averaging_Num, "GEN_Averaging_Num_Rem");
    Set_Int("RPM_Change_Time", s.RPM_Change_Time, "RPM_Change_Time_Rem");
    Set_Bool("CLB_View_Grid", s.CLB_View_Grid);
    Set_Bool("CLB_Diagram", s.CLB_Diagram);
    // The counterpart of Settings_Loading: listeners set their own keys here while the lines are
    // open, ahead of the write in End_Settings_Save.
    Q_EMIT shell_events().Settings_Saving();
    Save_Font_Keys();
    Param_Set("Colors_ON", Bool_To_Str(s.Colors_ON != 0), "");
    Save_Colors();
}

// Sets lines in the loaded file, so a caller needs a save in progress. The texts are the ones
// Load_Settings reads back; a Font_Color of 0, for example, is stored as clBlack.
void Save_Font_Keys()
{
    const Settings_Class& s = Settings();
    Param_Set("Tools_Bar", Bool_To_Str(s.Tools_Bar != 0), "");
    Param_Set("Font_Size", std::to_string(s.Font_Size), "");
    Param_Set("Font_Style", Font_Style_To_Str(s.Font_Style), "");
    Param_Set("Font_Color", Color_To_Text(s.Font_Color), "");
    Param_Set("Graph_Text_Size", std::to_string(s.Graph_Text_Size), "");
    Param_Set("Graph_Data_Size", std::to_string(s.Graph_Data_Size), "");
    Param_Set("ICO_Disp_OffSet", std::to_string(s.ICO_Disp_OffSet), "");
}

namespace {

// The real operating system behind the Priority_Seam interface, used as long as no other seam has
// been installed.
class System_Priority final : public Priority_Seam {
public:
    void Set_Class(const std::string& name) override
    {
        using platform::Priority_Class;
        // A name that matches none of the first three falls through to Idle, so callers check the
        // name first, as Set_Process_Priority does.
        Priority_Class c = name == "RealTime" ? Priority_Class::RealTime
                           : name == "High"   ? Priority_Class::High
                           : name == "Normal" ? Priority_Class::Normal
                                              : Priority_Class::Idle;
        platform::Set_Process_Priority_Class(c);
    }
    std::string Read_Class() override
    {
        switch (platform::Read_Process_Priority_Class()) {
        case platform::Priority_Class::RealTime: return "RealTime";
        case platform::Priority_Class::High: return "High";
        case platform::Priority_Class::Normal: return "Normal";
        case platform::Priority_Class::Idle: return "Idle";
        // An empty text stands for a class without a name here; Read_Process_Priority then falls
        // back to the name it was given.
        default: return std::string();
        }
    }
    // Acts on the thread that calls it, so it has to be called from the UI thread.
    void Raise_UI_Thread() override { platform::Raise_Calling_Thread(); }
};

// Returns a reference to the one pointer, so that Use_Priority_Seam can replace what Priority_OS
// reads.
Priority_Seam*& Priority_In_Force()
{
    static Priority_Seam* seam = nullptr;
    return seam;
}

} // namespace

Priority_Seam& Priority_OS()
{
    static System_Priority system;
    Priority_Seam* seam = Priority_In_Force();
    return seam ? *seam : system;
}

// The seam is not owned: it must outlive its use. A null pointer brings the system's own
// implementation back.
void Use_Priority_Seam(Priority_Seam* seam) { Priority_In_Force() = seam; }

// An unknown name leaves the process class alone, yet the thread is still raised and the class in
// force is saved. The name stored and returned is read back from the system, since it may grant
// another class than asked: Windows can give High for RealTime when the privilege is missing.
std::string Set_Process_Priority(const std::string& name)
{
    Settings_Class& s = Settings();
    Priority_Seam& os = Priority_OS();
    const bool known = name == "RealTime" || name == "High" || name == "Normal" || name == "Idle";
    if (known)
        os.Set_Class(name);
    os.Raise_UI_Thread();
    s.Priority = Read_Process_Priority(known ? name : s.Priority);
    // A save of a single key: the other lines stay as the file has them, apart from the Language
    // line that End_Settings_Save rewrites.
    Begin_Settings_Save();
    Set("Priority", s.Priority, Translate("Priority_Rem"));
    End_Settings_Save();
    // Read_Process_Priority raised the marks before s.Priority had its new value, so they are
    // worked out again.
    Mark_Settings_Changes();
    return s.Priority;
}

// Besides reading, this refreshes the change marks, and does so from the settings as they stand,
// before the caller stores the result.
std::string Read_Process_Priority(const std::string& current)
{
    std::string name = Priority_OS().Read_Class();
    if (name.empty())
        name = current;
    Mark_Settings_Changes();
    return name;
}

// The built-in skins come first in their fixed order, then the style sheets sorted by name,
// without their extension.
std::vector<std::string> Skin_Names()
{
    std::vector<std::string> names(std::begin(Builtin_Skins), std::end(Builtin_Skins));
    std::vector<std::string> found;
    std::error_code ec;
    const std::string folder = state().Skin_Folder;
    if (!folder.empty()) {
        // Errors go to ec instead of being thrown: a missing folder adds nothing, and a failure on
        // the way ends the walk with the names found so far.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate error code, so that an entry whose type cannot be read does not end the
            // walk; such an entry counts as no directory and is judged by its name.
            std::error_code type_ec;
            if (it->is_directory(type_ec))
                continue;
            std::string name = it->path().filename().string();
            // The extension matches in either case, so "Dark.qss" and "Dark.QSS" both give "Dark".
            // A file called just ".qss" has four characters and is left out, as its name would be
            // empty.
            if (name.size() > 4 && Upper_Ascii(name.substr(name.size() - 4)) == ".QSS")
                found.push_back(name.substr(0, name.size() - 4));
        }
    }
    // A directory walk promises no order, so sorting keeps the list stable. The comparison goes by
    // character code, which puts upper-case letters before lower-case ones.
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
    return names;
}

void Fill_Skin_List() { Q_EMIT shell_events().Skin_Names_Listed(Skin_Names()); }

// Replaces the branding fields in memory, whatever they held, and saves nothing; it runs after the
// load so that its texts win.
void Apply_Builtin_Branding()
{
    Settings_Class& s = Settings();
    s.Tech_Box_Show = 1;
    s.Firm_Box_Show = 1;
    s.Tech_Box_Name = Builtin_Web;
    s.Firm_Box_Name = Builtin_Company;
    s.Firm_Address = Builtin_Country;
    s.Firm_Phone = std::string("Tel.: ") + Builtin_Phone;
    s.Firm_eMail = std::string("e-mail: ") + Builtin_eMail;
    s.Firm_Site = Builtin_Web;
    Show_Branding();
}

void Show_Branding() { Q_EMIT shell_events().Branding_Changed(); }

namespace {

// Colour values carry red in the lowest byte and blue in the third: clRed is 0x0000FF and clBlue
// 0xFF0000.
struct Named_Color {
    const char* name;
    uint32_t value;
};

// Entries with 0xFF in the top byte name system colours by index and are no RGB values. No value
// occurs twice, so a colour has one name at most and a named colour survives the way to text and
// back.
constexpr Named_Color Color_Names[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

} // namespace

// A value from the table gives its name, another one "$" with eight hex digits: 0x123456 becomes
// "$00123456". Text_To_Color reads both forms back to the same value.
std::string Color_To_Text(uint32_t color)
{
    for (const Named_Color& c : Color_Names)
        if (c.value == color)
            return c.name;
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "$";
    // Takes four bits at a time from the top down and keeps leading zeros. The fixed length of
    // nine characters is what Text_To_Color expects for values above the signed range.
    for (int shift = 28; shift >= 0; shift -= 4)
        out += hex[(color >> shift) & 0xF];
    return out;
}

// Tries the names without regard to case, then a signed number, then eight hex digits. On false
// the colour is untouched, which lets callers pass the field itself and keep its old value.
bool Text_To_Color(const std::string& text, uint32_t& color)
{
    const std::string upper = Upper_Ascii(text);
    for (const Named_Color& c : Color_Names)
        if (Upper_Ascii(c.name) == upper) {
            color = c.value;
            return true;
        }
    int32_t v = 0;
    // The first character is tested because Param_Str_To_Int accepts more than a colour may be:
    // leading blanks or an "x" prefix are turned away here.
    if (text.empty() || (text[0] != '$' && text[0] != '-' && !(text[0] >= '0' && text[0] <= '9')) ||
        !Param_Str_To_Int(text, v)) {
        // "$" values above the signed range ("$FF000005") are colours too.
        if (text.size() == 9 && text[0] == '$') {
            // Collected in a local value, so a wrong digit halfway leaves the caller's colour
            // alone. Exactly eight digits of four bits fill the 32 bits, and nothing is shifted
            // out.
            uint32_t u = 0;
            for (size_t i = 1; i < text.size(); ++i) {
                char ch = text[i];
                int d = ch >= '0' && ch <= '9' ? ch - '0'
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                 : -1;
                if (d < 0)
                    return false;
                u = u << 4 | static_cast<uint32_t>(d);
            }
            color = u;
            return true;
        }
        return false;
    }
    // The bits are taken over unchanged: 255 gives 0x000000FF, and -1 gives 0xFFFFFFFF.
    color = static_cast<uint32_t>(v);
    return true;
}

} // namespace shell
