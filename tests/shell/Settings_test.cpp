/*
 * Checks the settings store against real files in a temporary folder, and the Settings page
 * against the running main window. A typical test writes an ini text, lets Create_Settings load
 * it, then compares the fields of Settings(), or saves and compares what reached the disk.
 * Settings, program state, messages and translation are shared by the whole process, so the
 * fixtures reset them around each test, and folder and program name must be set before a load.
 * Tests that depend on file rights or process priority may run their step in a forked child and
 * get the outcome back as an exit status.
 */
#include "core/Settings_Class.h"

#include "platform/Process_Priority.h"
#include "core/Param_File.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "windows/shell/TabSheet_About.h"
#include "windows/shell/TabSheet_Settings.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Priority.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace shell;

namespace {

using Getter = std::function<std::string()>;
// Gives a flag as the same True or False word that the settings file uses, so a value from a test
// table can be compared with the field directly.
std::string B(uint8_t v) { return Bool_To_Str(v != 0); }
std::string I(int32_t v) { return std::to_string(v); }

// Every field that the settings file feeds, as text, so two loads can be compared whole.
std::string Dump(const Settings_Class& s)
{
    // The result holds one name=value line for each entry, so a failed comparison of two dumps
    // points at the field that differs. A new field has to be added here by hand; until then the
    // round trip test cannot notice that it gets lost.
    std::string out;
    auto add = [&](const char* name, const std::string& v) { out += std::string(name) + "=" + v + "\n"; };
// The # operator turns the macro argument into its name, so label and value come from one word and
// cannot drift apart. The macros expect the local names add and s, and are undefined again before
// the function ends.
#define F_TEXT(f) add(#f, s.f)
#define F_BOOL(f) add(#f, B(s.f))
#define F_INT(f) add(#f, I(s.f))
    for (const std::string& n : s.Program_Name)
        add("Program_Name", n);
    F_BOOL(Tech_Box_Show); F_TEXT(Tech_Box_Name); F_BOOL(Firm_Box_Show); F_TEXT(Firm_Box_Name);
    F_TEXT(Firm_Address); F_TEXT(Firm_Phone); F_TEXT(Firm_eMail); F_TEXT(Firm_Site);
    F_TEXT(Port_Name); F_BOOL(Search_Port); F_INT(Reply_Delay); F_INT(Delay_Compensation);
    F_BOOL(Save_Dir); F_BOOL(Show_Dialogs); F_BOOL(Save_Load_Data); F_TEXT(CFG_File_Path); F_TEXT(CFG_File_Name);
    F_TEXT(OSC_File_Path); F_TEXT(OSC_File_Name); F_INT(Position_Top); F_INT(Position_Left); F_BOOL(Full_Screen);
    F_BOOL(Transmit_Now); F_BOOL(Select_Page); F_INT(Page_Number); F_BOOL(Form_Style); F_BOOL(Save_by_Closed);
    F_BOOL(Show_Hint); F_BOOL(UpDate); F_BOOL(Show_New_Car); F_INT(Hint_Length); F_BOOL(CheckPassword);
    F_TEXT(Priority); F_TEXT(Language); F_TEXT(Language_Font_Name); F_INT(Language_Charset); F_BOOL(English_Menu);
    // The cast to a signed number decides how system colours print: $FF00000F comes out as
    // -16777201, the same decimal form that the number test feeds to the reader.
    F_BOOL(Tools_Bar); F_INT(Font_Size); F_INT(Font_Style); add("Font_Color", I(static_cast<int32_t>(s.Font_Color)));
    F_INT(Graph_Text_Size); F_INT(Graph_Data_Size); F_INT(ICO_Disp_OffSet); F_BOOL(Skin_On); F_TEXT(Skin_Data);
    F_BOOL(Colors_ON); F_BOOL(GEN_Averaging); F_INT(GEN_Averaging_Num); F_INT(RPM_Change_Time);
    F_BOOL(CLB_View_Grid); F_BOOL(CLB_Diagram); F_INT(OSC_Max_mls); F_INT(OSC_Max_RPM); F_INT(OSC_Max_Deg);
    F_INT(OSC_Max_Bar); F_BOOL(OSC_View_RPM); F_BOOL(OSC_View_Gas); F_BOOL(OSC_View_Petrol); F_BOOL(OSC_View_DegVap);
    F_BOOL(OSC_View_DegGas); F_BOOL(OSC_View_PressDiff); F_BOOL(OSC_View_PressColl); F_BOOL(OSC_View_Liamb);
    F_BOOL(OSC_View_Grid); F_INT(OSC_Step_Grid); F_TEXT(ACB_SCR_Type); F_TEXT(ACB_Script_Order); F_BOOL(ACB_Animate);
    F_BOOL(ACB_Lambda); F_BOOL(ACB_Default_CLB); F_INT(ADJ_Pause); F_INT(ADJ_Stabil_Time);
    for (const ACB_Step& st : s.ACB_Steps)
        add("ACB_Step", I(st.Pause) + "/" + I(st.Stabil) + "/" + I(st.Compar));
#undef F_TEXT
#undef F_BOOL
#undef F_INT
    return out;
}

// A fresh start folder for a program file named "Kasbrand" (not the project's own name).
class Settings_Test : public ::testing::Test {
protected:
    // A member, so it is destroyed only after TearDown has run: the folder is still there while
    // the shared state is being reset.
    Temp_Folder dir;

    void SetUp() override
    {
        // The reset runs before the assignments below, so it cannot undo them. No settings are
        // loaded here, which leaves each test free to prepare the file first.
        program::Reset_Program_State();
        State& s = state();
        s.Start_Folder = dir.Root();
        Name_Program("Kasbrand");
        s.Language_Folder = dir.Path("Language");
        s.Skin_Folder = dir.Path("Skins");
    }
    void TearDown() override
    {
        // All tests share one process, so whatever is left in these four places would be seen by
        // the next test.
        Reset_Settings();
        reset_translation_state();
        reset_message_state();
        reset_state();
    }
    // Sets the base name and the file name together, because a load uses both: Kasbrand gives
    // Kasbrand.ini. Ini(), Start() and the Saved_ helpers read the file name at each call, so
    // after a rename they follow to the new file.
    void Name_Program(const std::string& base)
    {
        state().Exe_Base_Name = base;
        state().Settings_File_Name = base + ".ini";
    }
    // Built on the temporary folder and not on state().Start_Folder. A test that moves the start
    // folder to a subfolder therefore has to read its file by path instead of through Saved_Value.
    std::string Ini() const { return dir.Path(state().Settings_File_Name); }
    // Writes the file, then loads it, replacing what an earlier Start in the same test wrote. It
    // does not call Reset_Settings; tests that loop over cases do so themselves where they want a
    // new object.
    void Start(const std::string& settings_text)
    {
        dir.Write(state().Settings_File_Name, settings_text);
        Create_Settings();
    }
    // The three calls belong together in this order: remarks are written in the language that is
    // in force between Begin and End, and the user's own language has to be back afterwards.
    static void Save_All()
    {
        Begin_Settings_Save();
        Save_Settings();
        End_Settings_Save();
    }
    // Loads the file from disk at each call, so it sees what was really written and not what the
    // fields hold. A file that cannot be loaded and a key that is absent both give <missing>,
    // which makes the comparison fail with a readable text.
    std::string Saved_Value(const std::string& key) const
    {
        Param_File_Class f;
        if (!f.Load(Ini()) || !f.Find(key))
            return "<missing>";
        return f.Param_Value;
    }
    std::string Saved_Remark(const std::string& key) const
    {
        Param_File_Class f;
        if (!f.Load(Ini()) || !f.Find(key))
            return "<missing>";
        return f.Param_Remark;
    }
};

// Fetches the object at each use. The getters in the tables depend on this: they are built before
// the load and must read the settings as they stand after it.
Settings_Class& S() { return Settings(); }

// Pins the defaults that the later tests take for granted, such as 60 for Reply_Delay or 10000 for
// ADJ_Pause. A changed default has to be changed in those tables too.
TEST_F(Settings_Test, No_File_Starts_On_The_Defaults_And_Creates_Nothing)
{
    // Called directly, because Start would create the very file whose absence is tested here.
    Create_Settings();
    EXPECT_EQ(state().Settings_File_Exists, 0);
    EXPECT_FALSE(dir.Exists("Kasbrand.ini"));
    // Related fields are joined into one text. The digits 011001111 stand for the nine views in
    // the order of the getter: RPM off, gas and petrol on, both Deg views off, the last four on.
    // The doubled blanks around Air come from the default skin name itself, which has a blank at
    // each end. The two path getters cut off the temporary root, which differs from run to run.
    const std::pair<const char*, Getter> expected[] = {
        {"COM1", [] { return S().Port_Name; }},
        {"False", [] { return B(S().Search_Port); }},
        {"60/100", [] { return I(S().Reply_Delay) + "/" + I(S().Delay_Compensation); }},
        {"True True True", [] { return B(S().Save_Dir) + " " + B(S().Show_Dialogs) + " " + B(S().Save_Load_Data); }},
        {"/Config Kasbrand.cfg", [this] { return S().CFG_File_Path.substr(dir.Root().size()) + " " + S().CFG_File_Name; }},
        {"/Oscilloscope Kasbrand.osc",
         [this] { return S().OSC_File_Path.substr(dir.Root().size()) + " " + S().OSC_File_Name; }},
        {"True False True 0", [] { return B(S().Full_Screen) + " " + B(S().Transmit_Now) + " " + B(S().Select_Page) + " " + I(S().Page_Number); }},
        {"False True True True True", [] { return B(S().Form_Style) + " " + B(S().Save_by_Closed) + " " + B(S().Show_Hint) + " " + B(S().UpDate) + " " + B(S().Show_New_Car); }},
        {"30 False High", [] { return I(S().Hint_Length) + " " + B(S().CheckPassword) + " " + S().Priority; }},
        {"English Tahoma 1 False", [] { return S().Language + " " + S().Language_Font_Name + " " + I(S().Language_Charset) + " " + B(S().English_Menu); }},
        {"True  Air  True", [] { return B(S().Skin_On) + " " + S().Skin_Data + " " + B(S().Colors_ON); }},
        {"False 10 1 0 0 0 4", [] { return B(S().Tools_Bar) + " " + I(S().Font_Size) + " " + I(S().Font_Style) + " " + I(int32_t(S().Font_Color)) + " " + I(S().Graph_Text_Size) + " " + I(S().Graph_Data_Size) + " " + I(S().ICO_Disp_OffSet); }},
        {"True 20 1000 True False", [] { return B(S().GEN_Averaging) + " " + I(S().GEN_Averaging_Num) + " " + I(S().RPM_Change_Time) + " " + B(S().CLB_View_Grid) + " " + B(S().CLB_Diagram); }},
        {"32 8000 1000 200 4", [] { return I(S().OSC_Max_mls) + " " + I(S().OSC_Max_RPM) + " " + I(S().OSC_Max_Deg) + " " + I(S().OSC_Max_Bar) + " " + I(S().OSC_Step_Grid); }},
        {"011001111", [] { const Settings_Class& s = S(); return I(s.OSC_View_RPM) + I(s.OSC_View_Gas) + I(s.OSC_View_Petrol) + I(s.OSC_View_DegVap) + I(s.OSC_View_DegGas) + I(s.OSC_View_PressDiff) + I(s.OSC_View_PressColl) + I(s.OSC_View_Liamb) + I(s.OSC_View_Grid); }},
        {"Default 1+2+3+4 111 10000 10000", [] { const Settings_Class& s = S(); return s.ACB_SCR_Type + " " + s.ACB_Script_Order + " " + I(s.ACB_Animate) + I(s.ACB_Lambda) + I(s.ACB_Default_CLB) + " " + I(s.ADJ_Pause) + " " + I(s.ADJ_Stabil_Time); }},
        // The model names the loader's device filter compares with.
        {"Klv 4 .. Clv PS", [] { return S().Program_Name[0] + " .. " + S().Program_Name[7]; }},
        {"00", [] { return I(S().Service_View) + I(S().TxRx_Error_Logging); }},
    };
    for (const auto& [want, get] : expected)
        EXPECT_EQ(get(), want);
}

// Every key is written in one file and every field read back. Where the defaults test pins a flag,
// the value here is the opposite one, so a key that is not read shows up as a failure.
TEST_F(Settings_Test, A_File_With_Every_Key_Fills_Every_Field)
{
    // The number at the end of a key counts from one and the array from zero: ACB_Stabil_Step_6
    // lands in ACB_Steps[5]. Pauses and stabilising times are multiplied by 1000 on the way in, so
    // 3 becomes 3000, while ACB_Compar_Step_2 keeps its 15. The font keys are built from the
    // language name: Polski_N and Polski_C count because Language is Polski.
    const struct {
        const char* key;
        const char* value;
        Getter get;
        const char* want;  // nullptr: the value itself
    } keys[] = {
        {"Program_Name_1", "Model One", [] { return S().Program_Name[0]; }, nullptr},
        {"Program_Name_8", "Model Eight", [] { return S().Program_Name[7]; }, nullptr},
        {"Tech_Box_Show", "True", [] { return B(S().Tech_Box_Show); }, nullptr},
        {"Tech_Box_Name", "service@dealer", [] { return S().Tech_Box_Name; }, nullptr},
        {"Firm_Box_Show", "True", [] { return B(S().Firm_Box_Show); }, nullptr},
        {"Firm_Box_Name", "Dealer Ltd", [] { return S().Firm_Box_Name; }, nullptr},
        {"Firm_Address", "Main street 1", [] { return S().Firm_Address; }, nullptr},
        {"Firm_Phone", "Tel.: 123", [] { return S().Firm_Phone; }, nullptr},
        {"Firm_eMail", "e-mail: a@b", [] { return S().Firm_eMail; }, nullptr},
        {"Firm_Site", "dealer.example", [] { return S().Firm_Site; }, nullptr},
        {"Port_Name", "/dev/ttyUSB0", [] { return S().Port_Name; }, nullptr},
        {"Search_Port", "True", [] { return B(S().Search_Port); }, nullptr},
        {"Reply_Delay", "75", [] { return I(S().Reply_Delay); }, nullptr},
        {"Delay_Compensation", "120", [] { return I(S().Delay_Compensation); }, nullptr},
        {"Save_Dir", "False", [] { return B(S().Save_Dir); }, nullptr},
        {"Show_Dialogs", "False", [] { return B(S().Show_Dialogs); }, nullptr},
        {"Save_Load_Data", "False", [] { return B(S().Save_Load_Data); }, nullptr},
        {"CFG_File_Path", "/srv/cars", [] { return S().CFG_File_Path; }, nullptr},
        {"CFG_File_Name", "AB123.cfg", [] { return S().CFG_File_Name; }, nullptr},
        {"OSC_File_Path", "/srv/osc", [] { return S().OSC_File_Path; }, nullptr},
        {"OSC_File_Name", "run.osc", [] { return S().OSC_File_Name; }, nullptr},
        {"Position_Top", "-20", [] { return I(S().Position_Top); }, nullptr},
        {"Position_Left", "300", [] { return I(S().Position_Left); }, nullptr},
        {"Full_Screen", "False", [] { return B(S().Full_Screen); }, nullptr},
        {"Transmit_Now", "True", [] { return B(S().Transmit_Now); }, nullptr},
        {"Select_Page", "False", [] { return B(S().Select_Page); }, nullptr},
        {"Page_Number", "5", [] { return I(S().Page_Number); }, nullptr},
        {"Form_Style", "True", [] { return B(S().Form_Style); }, nullptr},
        {"Save_by_Closed", "False", [] { return B(S().Save_by_Closed); }, nullptr},
        {"Show_Hint", "False", [] { return B(S().Show_Hint); }, nullptr},
        {"UpDate", "False", [] { return B(S().UpDate); }, nullptr},
        {"CheckPassword", "True", [] { return B(S().CheckPassword); }, nullptr},
        {"Show_New_Car", "False", [] { return B(S().Show_New_Car); }, nullptr},
        {"Hint_Length", "45", [] { return I(S().Hint_Length); }, nullptr},
        {"Language", "Polski", [] { return S().Language; }, nullptr},
        {"English_Menu", "True", [] { return B(S().English_Menu); }, nullptr},
        {"Priority", "Idle", [] { return S().Priority; }, nullptr},
        {"Skin_On", "False", [] { return B(S().Skin_On); }, nullptr},
        {"Skin_Data", "Mint (internal)", [] { return S().Skin_Data; }, nullptr},
        {"Tools_Bar", "True", [] { return B(S().Tools_Bar); }, nullptr},
        {"Font_Size", "12", [] { return I(S().Font_Size); }, nullptr},
        {"Font_Style", "fsBold fsItalic ", [] { return Font_Style_To_Str(S().Font_Style); }, nullptr},
        {"Font_Color", "clRed", [] { return Color_To_Text(S().Font_Color); }, nullptr},
        {"Graph_Text_Size", "-2", [] { return I(S().Graph_Text_Size); }, nullptr},
        {"Graph_Data_Size", "3", [] { return I(S().Graph_Data_Size); }, nullptr},
        {"ICO_Disp_OffSet", "7", [] { return I(S().ICO_Disp_OffSet); }, nullptr},
        {"Polski_N", "Arial", [] { return S().Language_Font_Name; }, nullptr},
        {"Polski_C", "238", [] { return I(S().Language_Charset); }, nullptr},
        {"GEN_Averaging", "False", [] { return B(S().GEN_Averaging); }, nullptr},
        {"GEN_Averaging_Num", "55", [] { return I(S().GEN_Averaging_Num); }, nullptr},
        {"RPM_Change_Time", "250", [] { return I(S().RPM_Change_Time); }, nullptr},
        {"CLB_View_Grid", "False", [] { return B(S().CLB_View_Grid); }, nullptr},
        {"CLB_Diagram", "True", [] { return B(S().CLB_Diagram); }, nullptr},
        {"OSC_Max_mls", "16", [] { return I(S().OSC_Max_mls); }, nullptr},
        {"OSC_Max_RPM", "6000", [] { return I(S().OSC_Max_RPM); }, nullptr},
        {"OSC_Max_Deg", "1540", [] { return I(S().OSC_Max_Deg); }, nullptr},
        {"OSC_Max_Bar", "80", [] { return I(S().OSC_Max_Bar); }, nullptr},
        {"OSC_View_RPM", "True", [] { return B(S().OSC_View_RPM); }, nullptr},
        {"OSC_View_Gas", "False", [] { return B(S().OSC_View_Gas); }, nullptr},
        {"OSC_View_Petrol", "False", [] { return B(S().OSC_View_Petrol); }, nullptr},
        {"OSC_View_DegVap", "True", [] { return B(S().OSC_View_DegVap); }, nullptr},
        {"OSC_View_DegGas", "True", [] { return B(S().OSC_View_DegGas); }, nullptr},
        {"OSC_View_PressDiff", "False", [] { return B(S().OSC_View_PressDiff); }, nullptr},
        {"OSC_View_PressColl", "False", [] { return B(S().OSC_View_PressColl); }, nullptr},
        {"OSC_View_Liamb", "False", [] { return B(S().OSC_View_Liamb); }, nullptr},
        {"OSC_View_Grid", "False", [] { return B(S().OSC_View_Grid); }, nullptr},
        {"OSC_Step_Grid", "8", [] { return I(S().OSC_Step_Grid); }, nullptr},
        {"ACB_Lambda", "False", [] { return B(S().ACB_Lambda); }, nullptr},
        {"ACB_Animate", "False", [] { return B(S().ACB_Animate); }, nullptr},
        {"ACB_Default_CLB", "False", [] { return B(S().ACB_Default_CLB); }, nullptr},
        {"ACB_SCR_Type", "Mine", [] { return S().ACB_SCR_Type; }, nullptr},
        {"ACB_Script_4", "12+34", [] { return S().ACB_Script_Order; }, nullptr},
        {"ACB_Pause_Step_1", "3", [] { return I(S().ACB_Steps[0].Pause); }, "3000"},
        {"ACB_Stabil_Step_6", "7", [] { return I(S().ACB_Steps[5].Stabil); }, "7000"},
        {"ACB_Compar_Step_2", "15", [] { return I(S().ACB_Steps[1].Compar); }, nullptr},
        {"ADJ_Pause", "12", [] { return I(S().ADJ_Pause); }, "12000"},
        {"ADJ_Stabil_Time", "9", [] { return I(S().ADJ_Stabil_Time); }, "9000"},
        {"Colors_ON", "False", [] { return B(S().Colors_ON); }, nullptr},
    };
    std::string file;
    // Nothing is put between key and value here, so Pad_Key must leave a blank after even the
    // longest key. The remark in braces must not become part of the value.
    for (const auto& k : keys)
        file += Pad_Key(k.key) + k.value + " {remark}\r\n";
    Start(file);
    EXPECT_EQ(state().Settings_File_Exists, 1);
    // The row's own text is expected unless want is given, as it is for the times that change
    // their unit.
    for (const auto& k : keys)
        EXPECT_EQ(k.get(), k.want ? k.want : k.value) << k.key;
}

// Only the words True and False count, in any capitals, after a blank or an equals sign. The whole
// value is compared, so an extra word spoils it, and a word inside braces is a remark that leaves
// the value empty.
TEST_F(Settings_Test, Booleans_In_Any_Case_And_Junk_That_Keeps_The_Field)
{
    // Search_Port starts False, Full_Screen True: each line either sets it or leaves the default.
    const struct {
        const char* line;
        uint8_t search_port;
        uint8_t full_screen;
    } cases[] = {
        {"Search_Port TRUE\r\nFull_Screen false", 1, 0},
        {"search_port tRuE\r\nFULL_SCREEN FaLsE", 1, 0},
        {"Search_Port=True\r\nFull_Screen=False", 1, 0},
        {"Search_Port yes\r\nFull_Screen no", 0, 1},
        {"Search_Port 1\r\nFull_Screen 0", 0, 1},
        {"Search_Port\r\nFull_Screen", 0, 1},
        {"Search_Port Tru e\r\nFull_Screen Falsey", 0, 1},
        {"Search_Port True extra\r\nFull_Screen {False}", 0, 1},
    };
    // The settings are not reset between rounds, so the load itself has to start from the
    // defaults: the fourth case expects 0 and 1 although the third one has just left 1 and 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The extra Reply_Delay line stands after the line under test and differs from the default
        // of 60, which proves that the reader went on.
        Start(std::string(c.line) + "\r\nReply_Delay 75\r\n");
        EXPECT_EQ(S().Search_Port, c.search_port);
        EXPECT_EQ(S().Full_Screen, c.full_screen);
        EXPECT_EQ(S().Reply_Delay, 75) << "a bad line does not stop the reading";
    }
}

TEST_F(Settings_Test, Numbers_Outside_Their_Range_Keep_The_Field)
{
    // Both sides of a limit are tried where it matters: Reply_Delay takes 999 but neither 0 nor
    // 1000, and GEN_Averaging_Num takes 100 but not 101. $4B is hexadecimal for 75. 6O ends in a
    // letter, so the default 60 stays and the digit 6 is not taken alone. 2147483648 is one more
    // than a signed 32-bit number holds, and 3000000 seconds would pass that limit only after the
    // multiplication by 1000.
    const struct {
        const char* line;
        Getter get;
        const char* want;
    } cases[] = {
        {"Reply_Delay 0", [] { return I(S().Reply_Delay); }, "60"},
        {"Reply_Delay 1000", [] { return I(S().Reply_Delay); }, "60"},
        {"Reply_Delay 999", [] { return I(S().Reply_Delay); }, "999"},
        {"Reply_Delay $4B", [] { return I(S().Reply_Delay); }, "75"},
        {"Reply_Delay 6O", [] { return I(S().Reply_Delay); }, "60"},
        {"Reply_Delay 2147483648", [] { return I(S().Reply_Delay); }, "60"},
        {"Delay_Compensation -1", [] { return I(S().Delay_Compensation); }, "100"},
        {"GEN_Averaging_Num 0", [] { return I(S().GEN_Averaging_Num); }, "20"},
        {"GEN_Averaging_Num 101", [] { return I(S().GEN_Averaging_Num); }, "20"},
        {"GEN_Averaging_Num 100", [] { return I(S().GEN_Averaging_Num); }, "100"},
        {"Hint_Length 0", [] { return I(S().Hint_Length); }, "30"},
        {"Hint_Length -5", [] { return I(S().Hint_Length); }, "30"},
        {"Hint_Length 1", [] { return I(S().Hint_Length); }, "1"},
        {"ICO_Disp_OffSet 21", [] { return I(S().ICO_Disp_OffSet); }, "4"},
        {"ICO_Disp_OffSet 0", [] { return I(S().ICO_Disp_OffSet); }, "0"},
        {"Font_Size 0", [] { return I(S().Font_Size); }, "10"},
        {"ADJ_Pause 3000000", [] { return I(S().ADJ_Pause); }, "10000"},
        {"ACB_Pause_Step_2 -1", [] { return I(S().ACB_Steps[1].Pause); }, "0"},
        // Scales outside their editors fall back to the defaults; the pressure editor reaches 255.
        {"OSC_Max_Bar 150", [] { return I(S().OSC_Max_Bar); }, "150"},
        {"OSC_Max_Bar 80", [] { return I(S().OSC_Max_Bar); }, "80"},
        {"OSC_Max_Bar 256", [] { return I(S().OSC_Max_Bar); }, "200"},
        {"OSC_Max_Bar 0", [] { return I(S().OSC_Max_Bar); }, "200"},
        {"OSC_Max_RPM 400", [] { return I(S().OSC_Max_RPM); }, "8000"},
        {"OSC_Max_mls 33", [] { return I(S().OSC_Max_mls); }, "32"},
        {"OSC_Max_Deg 1541", [] { return I(S().OSC_Max_Deg); }, "1000"},
        {"Font_Color $GG", [] { return Color_To_Text(S().Font_Color); }, "clBlack"},
        {"Font_Color -16777201", [] { return Color_To_Text(S().Font_Color); }, "clBtnFace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Gives each case a new object, so a value accepted in one row cannot pass for the default
        // in the next.
        Reset_Settings();
        Start(std::string(c.line) + "\r\n");
        EXPECT_EQ(c.get(), c.want);
    }
}

// The key is compared exactly: other capitals or one extra letter switch nothing on. The plain
// form sets both flags, the two longer forms set logging alone. The command line argument counts
// when the file has no key or an empty one, but not when there is no settings file at all.
TEST_F(Settings_Test, Access_Code_Switches_The_Service_Views_For_One_Run_Only)
{
    const struct {
        const char* file;  // nullptr: no settings file
        const char* arg;
        uint8_t view;
        uint8_t logging;
    } cases[] = {
        {"Secret_Key Kirdel5381", "", 1, 1},
        {"Secret_Key Kirdel5381_Errors", "", 0, 1},
        {"Secret_Key Kirdel5381_Errors_Show", "", 0, 1},
        {"Secret_Key kirdel5381", "", 0, 0},
        {"Secret_Key Kirdel5381_Errorsx", "", 0, 0},
        {"Secret_Key", "Kirdel5381", 1, 1},
        {"Port_Name COM2", "Kirdel5381_Errors", 0, 1},
        {nullptr, "Kirdel5381", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "(no file)") + " / " + c.arg);
        Reset_Settings();
        // The case without a file must not find the one written by the round before. The result is
        // ignored because in the first round there is nothing to remove.
        std::remove(Ini().c_str());
        // Set before the load, which is where the argument is evaluated, and set in every round,
        // so that an empty argument replaces the one from the case before.
        state().Command_Line_Arg = c.arg;
        if (c.file)
            Start(std::string(c.file) + "\r\n");
        else
            Create_Settings();
        EXPECT_EQ(S().Service_View, c.view);
        EXPECT_EQ(S().TxRx_Error_Logging, c.logging);
    }
}

// The same text is loaded under two kinds of program name. Under a foreign name its branding and
// model names are taken; under the program's own name, in whatever capitals, the built-in ones
// stay.
TEST_F(Settings_Test, Branding_Keys_Count_Only_For_A_Renamed_Program)
{
    const std::string file = "Tech_Box_Show True\r\nTech_Box_Name tech@x\r\nFirm_Box_Show False\r\n"
                             "Firm_Box_Name Other\r\nProgram_Name_3 Special\r\n";
    Start(file);
    EXPECT_EQ(S().Tech_Box_Show, 1);
    EXPECT_EQ(S().Tech_Box_Name, "tech@x");
    EXPECT_EQ(S().Firm_Box_Show, 0);
    EXPECT_EQ(S().Program_Name[2], "Special");

    for (const char* own_name : {"Drovan", "DROVAN", "drovan"}) {
        SCOPED_TRACE(own_name);
        Name_Program(own_name);
        // Name_Program has changed the file name, so this writes a second settings file with the
        // same content. Tech_Box_Show is 1 in both parts, so it is the box name that tells whether
        // the key was taken.
        Start(file);
        EXPECT_EQ(S().Tech_Box_Show, 1);
        EXPECT_EQ(S().Firm_Box_Show, 1) << "both boxes show the built-in texts";
        EXPECT_NE(S().Tech_Box_Name, "tech@x");
        EXPECT_EQ(S().Firm_Box_Name, "Drovan");
        EXPECT_EQ(S().Program_Name[2], "Klv SL");
    }
}

// Settings_Defaults is a partial reset. What ties the program to its user, machine and dealer
// survives, while working values such as the reply delay go back. A new field has to be put on one
// side or the other.
TEST_F(Settings_Test, Defaults_Keep_The_Port_Language_Models_Branding_And_Font)
{
    Start("Port_Name COM4\r\nLanguage Polski\r\nPolski_N Arial\r\nCheckPassword True\r\nFont_Size 14\r\n"
          "Firm_Box_Show True\r\nProgram_Name_1 Mine\r\nReply_Delay 90\r\nFull_Screen False\r\nSkin_On False\r\n");
    // Works on the fields in memory only. The file still holds 90 afterwards, and it would take a
    // save to replace it by 60.
    Settings_Defaults();
    EXPECT_EQ(S().Port_Name, "COM4");
    EXPECT_EQ(S().Language, "Polski");
    EXPECT_EQ(S().Language_Font_Name, "Arial");
    EXPECT_EQ(S().CheckPassword, 1);
    EXPECT_EQ(S().Font_Size, 14);
    EXPECT_EQ(S().Firm_Box_Show, 1);
    EXPECT_EQ(S().Program_Name[0], "Mine");
    EXPECT_EQ(S().Reply_Delay, 60);
    EXPECT_EQ(S().Full_Screen, 1);
    EXPECT_EQ(S().Skin_On, 1);
    EXPECT_EQ(Saved_Value("Reply_Delay"), "90") << "the file keeps its values until a save";
}

TEST_F(Settings_Test, Save_Bracket_Writes_Remarks_In_The_Current_Language)
{
    // The reader skips the first line, so the first usable key has to stand on the second.
    // Hint_Length_Rem is present without a text, and there is no line for Search_Port: an entry
    // that is empty and one that is missing must give different remarks.
    dir.Write("Language/Testlang.lng", "first line is ignored\r\nPort_Name_Rem Anschluss\r\n"
                                       "Language_Rem Sprache\r\nHint_Length_Rem\r\n");
    const struct {
        bool english_menu;
        const char* port_remark;
        const char* language_remark;
        const char* hint_remark;
    } cases[] = {
        {false, "Anschluss", "Sprache", ""},
        // The English menu writes every remark in English, but the language stays the user's.
        {true, "Port Name", "Sprache", "Hint length (char)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english_menu);
        // Remarks from the round before would otherwise still be in the file and could hide a
        // remark that was not written.
        std::remove(Ini().c_str());
        Create_Settings();
        // The language is set in memory and the test does not load Testlang itself, so the German
        // remarks can only come from what the save bracket does.
        S().Language = "Testlang";
        S().English_Menu = c.english_menu;
        Save_All();
        EXPECT_EQ(S().Language, "Testlang");
        EXPECT_EQ(Saved_Remark("Port_Name"), c.port_remark);
        // A remark the language file lacks comes from the built-in texts; one it holds empty is empty.
        EXPECT_EQ(Saved_Remark("Search_Port"), "Auto search connection port (True - ON, False - OFF)");
        EXPECT_EQ(Saved_Remark("Hint_Length"), c.hint_remark);
        EXPECT_EQ(Saved_Value("Language"), "Testlang");
        EXPECT_EQ(Saved_Remark("Language"), c.language_remark);
        EXPECT_EQ(Saved_Value("English_Menu"), Bool_To_Str(c.english_menu));
        // Written without remarks; the skin name loses its blanks when the file is read back.
        const std::string bytes = dir.Read("Kasbrand.ini");
        // Compared as bytes because the layout matters here: keys in capitals, values starting in
        // one column, and an empty pair of braces where there is no remark.
        for (const char* line : {"SKIN_ON                      True {}\r\n", "SKIN_DATA                    Air {}\r\n",
                                 "COLORS_ON                    True {}\r\n", "FONT_SIZE                    10 {}\r\n"})
            EXPECT_NE(bytes.find(line), std::string::npos) << line;
        // The main keys in their order, the file's own keys first.
        Param_File_Class f;
        // These two are ASSERT and not EXPECT: Key(0) to Key(2) may only be asked for when the
        // file was loaded and holds at least three lines.
        ASSERT_TRUE(f.Load(Ini()));
        ASSERT_GE(f.Line_Count(), 3u);
        EXPECT_EQ(f.Key(0), "PORT_NAME");
        EXPECT_EQ(f.Key(1), "SEARCH_PORT");
        EXPECT_EQ(f.Key(2), "REPLY_DELAY");
    }
}

// Keys that the settings have no field for must survive a save with value and remark, since the
// file may hold entries of other owners. The value with two blanks in the middle shows that inner
// blanks are not squeezed either.
TEST_F(Settings_Test, Read_Save_Read_Loses_Nothing_Of_Anyone)
{
    const std::string foreign = "Sound_3                      ding.wav {Sound event 3}\r\n"
                                "Form_ICO_1_Left              120 {}\r\n"
                                "Color_RPM                    clBlue {}\r\n"
                                "ACB_Script_6                 14+25+36 {}\r\n"
                                "Some_Future_Key              a value with  two blanks {its remark}\r\n";
    // ADJ_Pause shows the way back: 12 is loaded as 12000 and has to be saved as 12 again,
    // otherwise the second load would give a different dump.
    Start(foreign + "Port_Name /dev/ttyACM0\r\nLanguage Polski\r\nPolski_N Arial\r\nPolski_C 238\r\n"
                    "Skin_Data Mint (internal)\r\nFont_Color $00805900\r\nFont_Style fsItalic\r\nHint_Length 44\r\n"
                    "OSC_Max_Bar 150\r\nADJ_Pause 12\r\nGEN_Averaging_Num 55\r\nEnglish_Menu True\r\n");
    const std::string first = Dump(S());
    Save_All();
    const std::string once = dir.Read("Kasbrand.ini");
    // Drops the fields in memory, so the second dump can only come from the file that was just
    // saved.
    Reset_Settings();
    Create_Settings();
    EXPECT_EQ(Dump(S()), first);
    Save_All();
    EXPECT_EQ(dir.Read("Kasbrand.ini"), once) << "a second save changes nothing";
    // Walks through the foreign text line by line and parses each line with the reader's own
    // function to get the expected parts. The step of two skips the line end, so every line in
    // that text, the last one included, has to end in CR LF.
    for (size_t p = 0; p < foreign.size();) {
        size_t e = foreign.find("\r\n", p);
        std::string k, v, r;
        ASSERT_TRUE(Parse_Param_Line(foreign.substr(p, e - p), k, v, r));
        EXPECT_EQ(Saved_Value(k), v) << k;
        EXPECT_EQ(Saved_Remark(k), r) << k;
        p = e + 2;
    }
}

TEST_F(Settings_Test, Broken_Lines_Lose_No_Good_Key)
{
    // The line ends are mixed on purpose: Search_Port ends in a lone LF and Show_Hint in a lone
    // CR, and both must still split the text. The remark without a closing brace must not spoil
    // the 40 in front of it.
    Start("Port_Name COM7\r\n=junk\r\n   \r\n{ comment }\r\nReply_Delay\r\nFull_Screen=False\r\n"
          "garbage line with words\r\nHint_Length 40 {remark without end\r\n\x01\x02\x03\r\n"
          "Sound_5 ding.wav {x}\r\nSearch_Port Maybe\nShow_Hint False\rPriority Normal\r\n");
    EXPECT_EQ(S().Port_Name, "COM7");
    EXPECT_EQ(S().Full_Screen, 0);
    EXPECT_EQ(S().Hint_Length, 40);
    EXPECT_EQ(S().Show_Hint, 0);
    EXPECT_EQ(S().Priority, "Normal");
    Save_All();
    // A line of plain words is not dropped: its first word counts as the key, so GARBAGE comes
    // back with the rest of the line as its value.
    const struct {
        const char* key;
        const char* value;
    } kept[] = {
        {"Port_Name", "COM7"}, {"Full_Screen", "False"}, {"Hint_Length", "40"},
        {"Sound_5", "ding.wav"}, {"GARBAGE", "line with words"}, {"Show_Hint", "False"}, {"Priority", "Normal"},
        // A value the reader refused is written back as the field stands.
        {"Search_Port", "False"}, {"Reply_Delay", "60"},
    };
    for (const auto& k : kept)
        EXPECT_EQ(Saved_Value(k.key), k.value) << k.key;
}

// An empty file differs from a missing one: Settings_File_Exists is 1 here and 0 there, though the
// fields hold defaults in both cases.
TEST_F(Settings_Test, Empty_File_Reads_As_A_File_Without_Keys)
{
    Start("");
    EXPECT_EQ(state().Settings_File_Exists, 1);
    EXPECT_EQ(S().Reply_Delay, 60);
    Save_All();
    EXPECT_EQ(Saved_Value("Reply_Delay"), "60");
}

// A file is read line by line: a line holding NUL bytes, or bytes that are no text at all, is one
// odd entry, and every other line is read and written back. Nothing is moved aside.
TEST_F(Settings_Test, A_Line_With_NUL_Bytes_Leaves_Every_Other_Line_In_Force)
{
    // The length is given because a string built from a plain literal would stop at the NUL byte:
    // 13 characters of key, one blank and 5 bytes of value make 19.
    const std::string odd("Workshop_Note di\0ng", 19);
    // The two odd lines stand between good ones, so each is followed by keys that prove the reader
    // went on. The second one has no readable key at all.
    const std::string text = "Port_Name /dev/ttyUSB3\r\nReply_Delay 75\r\n" + odd + "\r\nPage_Number 3\r\n" +
                             std::string("\0\x01\xFF\xFE", 4) + "\r\nLanguage Testlang\r\nFull_Screen False\r\n";
    Start(text);
    EXPECT_EQ(state().Settings_File_Exists, 1);
    EXPECT_EQ(S().Port_Name, "/dev/ttyUSB3");
    EXPECT_EQ(S().Reply_Delay, 75);
    EXPECT_EQ(S().Page_Number, 3);
    EXPECT_EQ(S().Full_Screen, 0);
    // The start language is read by a function of its own, which has to get past the same odd
    // lines.
    EXPECT_EQ(Read_Start_Language().Language, "Testlang");
    EXPECT_EQ(dir.Read("Kasbrand.ini"), text) << "reading changes nothing";
    EXPECT_FALSE(dir.Exists("Kasbrand.ini.bad"));

    Save_All();
    EXPECT_EQ(Saved_Value("Port_Name"), "/dev/ttyUSB3");
    EXPECT_EQ(Saved_Value("Reply_Delay"), "75");
    EXPECT_EQ(Saved_Value("Language"), "Testlang");
    EXPECT_EQ(Saved_Value("Workshop_Note"), std::string("di\0ng", 5)) << "the odd line is kept as it was read";
    EXPECT_FALSE(dir.Exists("Kasbrand.ini.bad"));
}

// A save the disk refuses is said with the settings file's own name, and the file stays whole.
TEST_F(Settings_Test, A_Refused_Save_Names_The_Settings_File)
{
    const std::string text = "Reply_Delay 75\r\n";
    Start(text);
    // A folder where the save's temporary file would go refuses the write, whoever runs it.
    dir.Write("Kasbrand.ini.tmp~/x", "");
    // Gives the save something new to write. If it went through in spite of the blocked temporary
    // file, the 90 would show up in the last comparison.
    S().Reply_Delay = 90;
    Save_All();
    const std::string said = message_state().Message_Text;
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix. The next check makes sure that the name of the temporary file does not reach the
    // user.
    EXPECT_EQ(said.rfind("The settings file was not saved: " + Ini() + ": ", 0), 0u) << said;
    EXPECT_EQ(said.find("tmp~"), std::string::npos) << said;
    EXPECT_EQ(dir.Read("Kasbrand.ini"), text);
}

// Runs the step without the rights that read or write any file: as a normal user, in a child
// process when the tests run as root. Returns the step's result.
int Without_Rights_Settings(const std::function<int()>& step, const std::string& root)
{
    // For root the permission bits do not stop reading or writing, so the refusals could not be
    // tested. A normal user runs the step right here, which means that whatever it changes in the
    // process stays changed.
    if (::geteuid() != 0)
        return step();
    ::chmod(root.c_str(), 0755);
    // The child works on a copy of the process, so changes to settings, messages or handlers are
    // lost with it, and a failed EXPECT would not be counted in the parent. A step therefore
    // reports through its return value, of which only the low 8 bits survive as an exit status.
    pid_t pid = fork();
    if (pid == 0) {
        // The group has to go first: once the user id is given up, the process may no longer
        // change its group. Status 100 tells that the rights could not be dropped, apart from the
        // small bit values the steps return.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(100);
        // _exit ends the child at once, without destructors or exit handlers, so the fixture with
        // its temporary folder stays the parent's business.
        _exit(step());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(root.c_str(), 0700);
    // 101 stands for a child that did not end by itself, for instance after a crash.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// Two ways to fail: a file that cannot be read must not be replaced by one full of defaults, and a
// folder that cannot be written must leave the old file whole. In both cases the user has to hear
// of it.
TEST_F(Settings_Test, Unreadable_File_Or_Folder_Is_Never_Truncated_And_The_Failure_Is_Said)
{
    const struct {
        const char* what;
        mode_t file_mode;
        mode_t folder_mode;
    } cases[] = {
        {"file cannot be read", 0, 0755},
        {"folder cannot be written", 0644, 0555},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A subfolder is used so that its rights can be taken away while the temporary root above
        // it stays reachable.
        state().Start_Folder = dir.Path("run");
        dir.Write("run/Kasbrand.ini", "Reply_Delay 75\r\n");
        // The rights are taken away only after the file has been written, because writing needs
        // both of them.
        dir.Chmod(dir.Path("run/Kasbrand.ini"), c.file_mode);
        dir.Chmod(dir.Path("run"), c.folder_mode);
        const int result = Without_Rights_Settings(
            [&] {
                Reset_Settings();
                reset_message_state();
                Create_Settings();
                const bool read = S().Reply_Delay == 75;
                S().Reply_Delay = 90;
                Save_All();
                const bool said = message_state().Message_Kind == Kind_Text &&
                                  message_state().Message_Text.find("settings file") != std::string::npos;
                // Each bit names one failure: 1 when the file was read although it should not be,
                // or the other way round, and 2 when no message about the settings file was left.
                // A result of 3 means both.
                return (read == (c.file_mode != 0) ? 0 : 1) | (said ? 0 : 2);
            },
            dir.Root());
        // Back in the parent, the rights are restored before any check, so that the file can be
        // read below, written again in the next round and removed at the end.
        dir.Chmod(dir.Path("run"), 0755);
        dir.Chmod(dir.Path("run/Kasbrand.ini"), 0644);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(dir.Read("run/Kasbrand.ini"), "Reply_Delay 75\r\n");
    }
}

// The program started in a start folder it may not write, then closed: the settings cannot be
// saved, and the user is told so once, in a warning box (the message window closes with the
// program). In a folder it may write, the close says nothing and the file holds the settings.
TEST_F(Settings_Test, Closing_In_A_Read_Only_Start_Folder_Says_Once_That_The_Settings_Were_Not_Saved)
{
    // The real start-up names its settings file after the running program, here the test program
    // itself, so the file has to be prepared under that name and not under Kasbrand.
    const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    const std::string ini = "run/" + exe + ".ini";
    // The port does not exist and the search is off, so the start does not depend on the devices
    // of the machine that runs the test.
    const std::string text = "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\nReply_Delay 75\r\n";
    const Warning_Prompt program_prompt = Warning_Handler();
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "read-only");
        dir.Write(ini, text);
        // When the step runs as another user, the folder and file made here belong to someone
        // else, so the writable case has to open them to everybody.
        dir.Chmod(dir.Path("run"), writable ? 0777 : 0555);
        dir.Chmod(dir.Path(ini), writable ? 0666 : 0444);
        const int result = Without_Rights_Settings(
            [&] {
                program::Reset_Program_State();
                std::vector<std::string> warnings;
                // Collects the warnings instead of showing a box that would wait for an answer.
                // The handler refers to a local list, so the program's own one must be back before
                // the step returns; without a child process it would outlive that list.
                Warning_Handler() = [&](const std::string& w) { warnings.push_back(w); };
                int r = 0;
                {
                    // The inner block keeps the current folder in place until the windows are
                    // gone, since the settings are saved during the close.
                    Scoped_Current_Dir cwd(dir.Path("run"));
                    Create_All_Windows();
                    Settings().Reply_Delay = 90;
                    test_support::Main_Window()->FormDestroy();
                    Destroy_All_Windows();
                }
                Warning_Handler() = program_prompt;
                // Only what the close says counts here (a missing temperature table has its own box).
                size_t said = 0;
                for (const std::string& w : warnings)
                    said += w.starts_with("The settings file was not saved:");
                // The first bit is set when the number of save warnings is wrong: none is expected
                // in a writable folder, exactly one otherwise. The second bit is set unless
                // exactly one other warning came, so an extra box of another kind is noticed as
                // well.
                r |= said == (writable ? 0u : 1u) ? 0 : 1;
                r |= warnings.size() == said + 1 ? 0 : 2;
                return r;
            },
            dir.Root());
        dir.Chmod(dir.Path("run"), 0755);
        dir.Chmod(dir.Path(ini), 0644);
        EXPECT_EQ(result, 0);
        if (writable) {
            Param_File_Class f;
            ASSERT_TRUE(f.Load(dir.Path(ini)));
            ASSERT_TRUE(f.Find("Reply_Delay"));
            EXPECT_EQ(f.Param_Value, "90");
        } else {
            EXPECT_EQ(dir.Read(ini), text);
        }
    }
}

// A system whose class can be raised to "High" only with rights, as for a normal user.
class Priority_Test : public Settings_Test {
protected:
    // Has to stand before the two references below, because members are initialised in the order
    // of their declaration and both refer into this object.
    Fake_Priority os{true};
    std::string& in_force = os.In_Force;
    std::vector<std::string>& calls = os.Calls;
};

TEST_F(Priority_Test, Stored_And_Written_Name_Is_The_Class_In_Force)
{
    // High and RealTime are refused by this system, so the class that was in force stays and is
    // the one stored. Names are compared with their capitals: high and Fast are unknown and do not
    // even lead to an attempt.
    const struct {
        const char* asked;
        const char* before;  // the class in force before; "" for one without a name
        const char* result;
        bool sets;
    } cases[] = {
        {"Idle", "Normal", "Idle", true},
        {"Normal", "Idle", "Normal", true},
        {"High", "Normal", "Normal", true},
        {"RealTime", "Idle", "Idle", true},
        {"high", "Normal", "Normal", false},
        {"Fast", "Idle", "Idle", false},
        {"Fast", "", "High", false},  // no class name in force: the stored name stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + " from " + c.before);
        calls.clear();
        in_force = c.before;
        // A known starting value, different from the result in every row but the last, so a name
        // that was not updated is noticed.
        S().Priority = "High";
        EXPECT_EQ(Set_Process_Priority(c.asked), c.result);
        EXPECT_EQ(S().Priority, c.result);
        // There is no save in this test, so Set_Process_Priority has to write this key to the file
        // by itself.
        EXPECT_EQ(Saved_Value("Priority"), c.result);
        std::vector<std::string> want;
        // The list is compared whole and in order: an attempt to set a known class comes first,
        // and the raise follows whether or not the class was changed.
        if (c.sets)
            want.push_back(std::string("set ") + c.asked);
        want.push_back("raise");
        EXPECT_EQ(calls, want);
    }
}

TEST(Process_Priority, Classes_Map_To_Nice_Levels_And_Back)
{
    using platform::Priority_Class;
    for (Priority_Class c : {Priority_Class::Idle, Priority_Class::Normal, Priority_Class::High, Priority_Class::RealTime})
        EXPECT_EQ(platform::Class_Of_Nice(platform::Nice_Of(c)), c);
    // Not every nice level belongs to a class: 10 reads as Other, while 3 still counts as Normal.
    EXPECT_EQ(platform::Class_Of_Nice(10), Priority_Class::Other);
    EXPECT_EQ(platform::Class_Of_Nice(3), Priority_Class::Normal);
}

TEST(Process_Priority, The_System_Reads_Back_The_Class_In_Force)
{
    // In a child process, so the test run keeps its own priority.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // Lowering the class may be impossible to undo without rights, so only the child does it. Each
    // check sets its own bit, so the exit status tells which of the three steps failed, and 0
    // means none.
    if (pid == 0) {
        using platform::Priority_Class;
        int fails = 0;
        if (!platform::Set_Process_Priority_Class(Priority_Class::Idle) ||
            platform::Read_Process_Priority_Class() != Priority_Class::Idle)
            fails |= 1;
        // Raising the calling thread does not change the class read back.
        platform::Raise_Calling_Thread();
        if (platform::Read_Process_Priority_Class() != Priority_Class::Idle)
            fails |= 2;
        // Going up again may be refused without rights; what is read is then still what is in force.
        bool raised = platform::Set_Process_Priority_Class(Priority_Class::High);
        Priority_Class now = platform::Read_Process_Priority_Class();
        // Both outcomes are accepted, but the class read back must agree with the answer: High
        // after a success, and still Idle after a refusal.
        if (raised ? now != Priority_Class::High : now != Priority_Class::Idle)
            fails |= 4;
        _exit(fails);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Settings_Helpers, Script_Order_By_Cylinders)
{
    // This test has no fixture to clean up for it, so it resets the settings here and again at its
    // end.
    Reset_Settings();
    // With 4 or 5 cylinders the order simply counts up. With 6 or 8, each one is paired with the
    // one half the count further on: 1 with 4 for six, 1 with 5 for eight. Seven has no order of
    // its own, so the text must stay as it was. The variator order is the plain row of digits
    // without plus signs.
    const struct {
        int cylinders;
        const char* order;
        const char* variator_order;
    } cases[] = {
        {4, "1+2+3+4", "1234"}, {5, "1+2+3+4+5", "12345"}, {6, "14+25+36", "123456"},
        {8, "15+26+37+48", "12345678"}, {7, "unchanged", "unchanged"},
    };
    for (const auto& c : cases) {
        Settings().ACB_Script_Cylinders = c.cylinders;
        Settings().ACB_Script_Order = "unchanged";
        Default_ACB_Script_Order();
        EXPECT_EQ(Settings().ACB_Script_Order, c.order) << c.cylinders;
        // Put back between the two calls, so that the second result cannot be a leftover of the
        // first.
        Settings().ACB_Script_Order = "unchanged";
        Load_ACB_Script_Order(true);
        EXPECT_EQ(Settings().ACB_Script_Order, c.variator_order) << c.cylinders;
    }
    Reset_Settings();
}

TEST(Settings_Helpers, Colour_Texts)
{
    // Blue is the high byte and red the low one, so 0xFF0000 is clBlue. A colour without a name is
    // written as a dollar sign and eight hexadecimal digits.
    EXPECT_EQ(Color_To_Text(0xFF0000), "clBlue");
    EXPECT_EQ(Color_To_Text(0x805900), "$00805900");
    EXPECT_EQ(Color_To_Text(0xFF00000F), "clBtnFace");
    // $00805900 and 8411392 are the same number in two notations. Where a text is refused, the
    // expected colour is 7, the value set before the call: a failed conversion must not touch its
    // output. The trailing blank in the last case is enough for a refusal.
    const struct {
        const char* text;
        bool ok;
        uint32_t color;
    } cases[] = {
        {"CLBLUE", true, 0xFF0000}, {"$00805900", true, 0x805900}, {"8411392", true, 0x805900},
        {"$FF000005", true, 0xFF000005}, {"$1FFFFFFF", true, 0x1FFFFFFF}, {"clPink", false, 7},
        {"$GG", false, 7}, {"", false, 7}, {"12 ", false, 7},
    };
    for (const auto& c : cases) {
        uint32_t color = 7;
        EXPECT_EQ(Text_To_Color(c.text, color), c.ok) << c.text;
        EXPECT_EQ(color, c.color) << c.text;
    }
}

} // namespace

namespace {


// The whole program started in a temporary start folder, as the main window does it.
class Settings_Page : public ::testing::Test {
protected:
    // Declared before cwd on purpose: the folder must exist before it is entered, and as members
    // are destroyed in reverse order, the process leaves it before it goes away.
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        // Holds only the few captions these tests look at. The text for the second tab is left out
        // on purpose, to show that it then comes in English.
        dir.Write("Language/Testlang.lng", "Drovan test language\r\n"
                                           "TabSheet_General Allgemein\r\nTabSheet_Settings Einstellungen\r\n"
                                           "GroupBox_Language Sprache\r\nLabel_English_Menu Englisches Menue\r\n"
                                           "Panel_ConnectStatus_Not_Connect Getrennt\r\n");
    }
    void TearDown() override
    {
        // The windows go first, while the settings and translations they work with still exist.
        shell::Destroy_All_Windows();
        Reset_Settings();
        reset_translation_state();
    }
    void Start(const std::string& settings_text)
    {
        // The program looks for its settings under the name of the running executable, so the file
        // must be written under that name before the windows are created.
        dir.Write(Exe_Base() + ".ini", settings_text);
        shell::Create_All_Windows();
    }
    static QString Tab(int i) { return test_support::Main_Window()->PageControl_OstrelGAS->tabText(i); }
};

TEST_F(Settings_Page, Choosing_A_Language_Re_Captions_The_Main_Window_At_Once)
{
    Start("Full_Screen False\r\n");
    TabSheet_Settings* page = test_support::Main_Window()->TabSheet_Settings;
    QComboBox* box = page->ComboBox_Language;
    // English is the built-in entry and comes first; the second is the language file found in the
    // folder. The steps below select by these positions.
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), "Testlang");
    EXPECT_EQ(Tab(0), "F1 General");
    EXPECT_FALSE(page->CheckBox_English_Menu->isVisibleTo(page)) << "no English menu while the language is English";

    // The steps build on each other, so their order matters: the typed name ends the English menu
    // that the step before switched on, and the unknown name has to fall back to TESTLANG, which
    // was typed just before it. The status text is only compared where a row gives one.
    const struct {
        const char* step;
        std::function<void()> act;
        const char* language;
        const char* tab_general;
        const char* group_language;
        const char* status = nullptr;
    } steps[] = {
        {"choose it", [&] { box->setCurrentIndex(1); page->ComboBox_LanguageChange(); }, "Testlang", "F1 Allgemein", "Sprache", "Getrennt"},
        // The English menu puts the tabs back in English; the page's own captions keep the language.
        {"English menu", [&] { page->Label_English_MenuClick(); }, "Testlang", "F1 General", "Sprache"},
        // A typed name in other capitals selects the language, as typed, and ends the English menu.
        {"typed", [&] { box->setEditText("TESTLANG"); page->ComboBox_LanguageChange(); }, "TESTLANG", "F1 Allgemein", "Sprache"},
        {"unknown name", [&] { box->setEditText("Klingon"); page->ComboBox_LanguageChange(); }, "TESTLANG", "F1 Allgemein", "Sprache"},
        {"back to English", [&] { box->setCurrentIndex(0); page->ComboBox_LanguageChange(); }, "English", "F1 General", "Language", "Disconnect"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(Settings().Language, s.language);
        EXPECT_EQ(Tab(0), s.tab_general);
        EXPECT_EQ(page->GroupBox_Language->title(), s.group_language);
        // The box must always show the language in force, also after a name it could not find.
        EXPECT_EQ(box->currentText().toStdString(), s.language);
        if (s.status) {
            EXPECT_EQ(test_support::Main_Window()->Label_ConnectStatus->text(), s.status) << "the link-down status too";
        }
    }
    // Texts the language file lacks come in English.
    EXPECT_EQ(Tab(1), "F2 Config");
}

TEST_F(Settings_Page, Starting_In_A_Language_Shows_The_Link_Down_In_It)
{
    Start("Full_Screen False\r\nLanguage Testlang\r\n");
    EXPECT_EQ(Tab(0), "F1 Allgemein");
    EXPECT_EQ(test_support::Main_Window()->Label_ConnectStatus->text(), "Getrennt");
}

// The check box and its label are two ways to the same switch. The click turns the English menu
// on, the label turns it off again, and box, setting and tab caption have to agree after each.
TEST_F(Settings_Page, English_Menu_Follows_Its_Box_And_Its_Label)
{
    Start("Full_Screen False\r\nLanguage Testlang\r\n");
    TabSheet_Settings* page = test_support::Main_Window()->TabSheet_Settings;
    EXPECT_EQ(Tab(6), "F7 Einstellungen");
    EXPECT_TRUE(page->CheckBox_English_Menu->isVisibleTo(page));
    page->CheckBox_English_Menu->click();
    EXPECT_EQ(Settings().English_Menu, 1);
    EXPECT_EQ(Tab(6), "F7 Settings");
    page->Label_English_MenuClick();
    EXPECT_FALSE(page->CheckBox_English_Menu->isChecked());
    EXPECT_EQ(Settings().English_Menu, 0);
    EXPECT_EQ(Tab(6), "F7 Einstellungen");
}

// "No more show" on the Settings page only changes the setting: it is written with the other
// settings, so the settings file stays as it was, byte for byte.
TEST_F(Settings_Page, No_More_Show_Box_Writes_Nothing_At_Once)
{
    const std::string text = "Full_Screen False\r\nShow_New_Car True\r\n";
    Start(text);
    // Taken after the start and not from the text above, so the comparison covers only what the
    // clicks do.
    const std::string before = dir.Read(Exe_Base() + ".ini");
    TabSheet_Settings* page = test_support::Main_Window()->TabSheet_Settings;
    ASSERT_TRUE(page->CheckBox_New_Car->isChecked());
    // Three changes are made, so the setting goes to 0, 1 and 0 and ends on another value than the
    // file holds. Anything written at once would show up in the last comparison.
    page->CheckBox_New_Car->click();
    EXPECT_EQ(Settings().Show_New_Car, 0);
    page->Label_New_CarClick();
    EXPECT_TRUE(page->CheckBox_New_Car->isChecked());
    EXPECT_EQ(Settings().Show_New_Car, 1);
    page->Label_New_CarClick();
    EXPECT_EQ(Settings().Show_New_Car, 0);
    EXPECT_EQ(dir.Read(Exe_Base() + ".ini"), before);
}

TEST_F(Settings_Page, Start_Up_Shows_The_Service_Views_And_The_Dealer_Boxes)
{
    const struct {
        const char* settings;
        bool service;
        bool firm;
        bool tech;
    } cases[] = {
        {"Secret_Key Kirdel5381\r\nFirm_Box_Show True\r\nFirm_Box_Name Dealer\r\nFirm_Phone Tel.: 1\r\n", true, true, false},
        {"Tech_Box_Show True\r\nTech_Box_Name tech@dealer\r\n", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // Called again by hand in every round, because the state of the program started in the
        // round before has to be reset before the next start.
        SetUp();
        Start(std::string("Full_Screen False\r\n") + c.settings);
        TabSheet_About* about = test_support::Main_Window()->TabSheet_About;
        // Asks whether the field would be visible if the page were. The page is not the open tab,
        // so a plain isVisible would say no in any case.
        EXPECT_EQ(about->Edit_Tx_buf->isVisibleTo(about), c.service);
        EXPECT_EQ(about->Edit_Rx_Error_byte->isVisibleTo(about), c.service);
        EXPECT_EQ(about->GroupBox_About_OstrelAddress->isVisibleTo(about), c.firm);
        EXPECT_EQ(about->GroupBox_About_Technic->isVisibleTo(about), c.tech);
        if (c.firm) {
            EXPECT_EQ(about->GroupBox_About_OstrelAddress->title(), "Dealer");
            EXPECT_EQ(about->Label_About_Phone->text(), "Tel.: 1");
        }
        if (c.tech) {
            EXPECT_EQ(about->Label_About_Technic_Email->text(), "tech@dealer");
        }
        // One round's windows have to be gone before the next round resets the state and creates
        // its own.
        shell::Destroy_All_Windows();
    }
}

TEST_F(Settings_Page, Priority_Box_Shows_The_Class_In_Force_And_Marks_A_Change)
{
    // Made before the start, so that the program meets this system from the beginning. Unlike in
    // Priority_Test, raising the class to High is not refused here.
    Fake_Priority os(false);
    std::string& in_force = os.In_Force;
    Start("Full_Screen False\r\nPriority Idle\r\n");
    TabSheet_Settings* page = test_support::Main_Window()->TabSheet_Settings;
    QComboBox* box = page->ComboBox_Priority;
    EXPECT_EQ(box->currentText(), "Idle") << "start-up shows the stored name";
    EXPECT_EQ(in_force, "Normal") << "and does not apply it";
    // The application's normal background serves as the reference. The box must differ from it
    // while the name shown is not the class in force, here Idle against Normal, and must match it
    // once the two agree.
    const QColor plain = QPalette().color(QPalette::Base);
    EXPECT_NE(box->palette().color(QPalette::Base), plain);
    // A name that is no class is replaced in the box by the one in force.
    box->setEditText("Quick");
    page->ComboBox_PriorityChange();
    EXPECT_EQ(box->currentText(), "Normal");
    box->setEditText("High");
    // Choosing a name alone does not apply it. Only the button does, and after it the system, the
    // setting and the box all say High.
    page->Button_INI_PriorityClick();
    EXPECT_EQ(in_force, "High");
    EXPECT_EQ(Settings().Priority, "High");
    EXPECT_EQ(box->palette().color(QPalette::Base), plain);
}

} // namespace
