/*
 * Carries out the page's commands by queuing jobs for the link while it is up; with the link down,
 * save and load act on the car file at once, while receive and transmit do nothing. A transmission
 * goes from Start_CFG_Transmit to Begin_CFG_Transmit, which starts the run and stamps the
 * identity, and then to the car number, which lengthens the gauge the run has set up. The status
 * panel's visibility is kept in transfer_state() before the gauge replaces it, and the end-of-run
 * functions put it back from there.
 */
#include "tools/configuration/CFG_Transfer.h"
#include "tools/Tools_Layer_State.h"
#include "tools/configuration/CFG_Page_State.h"

#include "tools/calibration/Calibration_Services.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Show.h"
#include "model/CFG_Limits.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "link/Comm_Request.h"
#include "link/Block_Sequencer.h"
#include "link/Firmware_Features.h"
#include "tools/link/Param_Controls.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "platform/File_System.h"
#include "core/Clock.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"

#include <QDateTime>
#include <QLocale>

#include <random>

namespace configuration {

namespace {


bool Linked() { return comm::view().Link_Up_Flag != 0; }

// Versions 155 to 199 and 220 upward qualify; 200 to 219 do not, so with 210 Stamp_Car_ID writes
// FFFFh and Request_Car_Name_Write sends nothing.
bool Keeps_Car_ID(int32_t fw) { return fw >= 220 || (fw >= 155 && fw <= 199); }


int32_t Random_Number()
{
    // A bound hook replaces the generator entirely, so the identity becomes repeatable apart from
    // the clock that Stamp_Car_ID mixes in.
    return transfer_hooks().Random ? transfer_hooks().Random() : Draw_Random_Number();
}

void Show_File_State()
{
    std::string key;
    bool visible = false;
    uint32_t color = 0;
    // The number comes from the editor here, while Show_Car_File_State takes it from the
    // configuration; the editor's text must therefore be set before this is called.
    Car_File_State_Text(Ctl("Edit_Car_Num").Text, key, visible, color);
    Control_State& label = Ctl("Label_Car_File");
    label.Visible = visible;
    label.Text = key.empty() ? std::string() : shell::Translate_Once(key);
}


constexpr uint32_t Red_Text = 0x0000FF;

bool Dialogs() { return shell::Settings().Show_Dialogs != 0; }

// With Save_Dir the chosen folder and file go into the settings file at once.
void Remember_CFG_File()
{
    // The names on the page are refreshed whatever Save_Dir says; only the writing to the settings
    // file depends on it.
    Show_Car_File_Names();
    const shell::Settings_Class& s = shell::Settings();
    if (!s.Save_Dir)
        return;
    const std::string ini = shell::Settings_File_Path();
    shell::Param_Write_Key(ini, "CFG_File_Path", s.CFG_File_Path, shell::Translate_For_File("CFG_File_Path_Rem"));
    shell::Param_Write_Key(ini, "CFG_File_Name", s.CFG_File_Name, shell::Translate_For_File("CFG_File_Name_Rem"));
}

} // namespace

Transfer_State& transfer_state() { return page_state().Transfer; }
Transfer_Hooks& transfer_hooks() { return tools::tools_layer().Transfer; }

void Button_CFG_ReceivClick()
{
    if (Linked())
        comm::Request_Job(Comm_Request_Read_Config);
}

void Button_CFG_TransmittClick()
{
    if (!Linked())
        return;
    // Set anew from the setting on each click, because Transmit_Corrected_CFG clears the same
    // flag.
    comm::block_state().Map_After_CFG_Flag = shell::Settings().Save_Load_Data;
    Start_CFG_Transmit();
}

void Start_CFG_Transmit()
{
    if (!Linked())
        return;
    // The run comes first: it sets the gauge to 32, and the car number then adds its 8 steps. In
    // the other order the 8 would be overwritten.
    Begin_CFG_Transmit();
    if (comm::block_state().ACB_Running)
        Request_Car_Name_Write_ACB();
    else
        Request_Car_Name_Write();
}

void Start_Write_Run_With_Gauge(uint8_t code, int32_t gauge_max)
{
    // When no run is started here, the gauge, the input button and the panel stay as they are.
    if (!comm::Start_Write_Run(code, gauge_max))
        return;
    // Read before the panel is hidden below; read afterwards, it would be 0 and the panel would
    // never come back when the run ends.
    transfer_state().Status_Shown_Flag = Ctl("Panel_ErrorStatus").Visible;
    Control_State& gauge = Ctl("Gauge_Transmit");
    gauge.Max = gauge_max;
    gauge.Position = 0;
    gauge.Visible = true;
    Ctl("Button_Input").Visible = false;
    Ctl("Panel_ErrorStatus").Visible = false;
}

void Begin_CFG_Transmit()
{
    // The configuration's write keeps the panel's visibility with either protocol.
    transfer_state().Status_Shown_Flag = Ctl("Panel_ErrorStatus").Visible;
    Start_Write_Run_With_Gauge(Comm_Request_Write_Config, 32);
    Stamp_Car_ID();
    Controls_Changed();
}

void Request_Car_Name_Write()
{
    Configuration_Class& c = state().Configuration;
    // "Default" is the factory configuration, not a car: it has no number to send.
    if (shell::Settings().CFG_File_Name == "Default")
        return;
    const std::string name = shell::Strip_Extension(shell::Settings().CFG_File_Name);
    // A number equal to the one the configuration already holds is not sent again.
    if (c.Car_File_Base == name || !Keeps_Car_ID(comm::view().Firmware_Version))
        return;
    comm::block_state().Car_Name_Index = 0;
    // Recorded before the job is requested, so a second call with the same file name returns at
    // the check above. Show_File_State does not depend on it, since it reads the editor.
    c.Car_File_Base = name;
    Show_File_State();
    comm::Request_Job(Comm_Request_Write_Car_Number);
    // The sequencer's maximum and the control's are raised together, from 32 to 40 for a
    // configuration write, so that the bar does not fill before the number has gone out.
    comm::block_state().Gauge_Transmit_Max += 8;
    Ctl("Gauge_Transmit").Max += 8;
    Controls_Changed();
}

void Request_Car_Name_Write_ACB() { Request_Car_Name_Write(); }

void Stamp_Car_ID()
{
    Configuration_Class& c = state().Configuration;
    // A configuration that does not come from a named car file, or firmware that keeps no
    // identity, gets FFFFh, and the save date is left unchanged.
    if (!state().Car_File_Named_Flag || !Keeps_Car_ID(comm::view().Firmware_Version)) {
        c.Car_ID = 0xFFFF;
        return;
    }
    const QDateTime now = shell::Now();
    c.Date_Save = QLocale().toString(now.date(), QLocale::ShortFormat).toStdString();
    Ctl("Label_Date_Save_set").Text = c.Date_Save;
    const int32_t second = now.time().second();
    const int32_t minute = now.time().minute();
    // 0 and FFFFh both mean "no identity" to the controller's check: draw again rather than
    // lose the stamp (a second of 0 makes every product 0, so the draw itself serves then).
    int32_t id = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int32_t r = Random_Number();
        // The low 16 bits of the product are kept: a draw of 5000 at second 30 gives 150000, which
        // becomes 18928. A draw of 0 falls back to the minute, so 12:30 past the hour gives 360.
        // The largest product, 65534 * 59, fits in 32 bits.
        id = (r != 0 ? r * second : minute * second) & 0xFFFF;
        if (id == 0 && second == 0)
            id = r & 0xFFFF;
        // A product can also wrap to 0, as 32768 * 2 does, so the test is made on the masked value
        // and not on the draw.
        if (id != 0 && id != 0xFFFF)
            break;
    }
    // After eight unusable draws a fixed valid value ends the search, so the loop is bounded even
    // with a hook that returns the same number each time.
    if (id == 0 || id == 0xFFFF)
        id = 1;
    c.Car_ID = id;
}

void Transmit_Corrected_CFG()
{
    // Sends the model again after its values were corrected. Unlike Start_CFG_Transmit, it does
    // not test the link and does not send the car number, and it switches off the map that would
    // follow the configuration.
    Show_CFG();
    state().CFG_Errors_Flag = 0;
    comm::block_state().Map_After_CFG_Flag = 0;
    Begin_CFG_Transmit();
    // The pending job is set to 0 and the first letter is sent from here directly, after
    // Begin_CFG_Transmit has prepared the run.
    comm::Request_Job(0);
    comm::Send_Param_Write('A');
}

void Button_CFG_SaveClick()
{
    shell::Settings_Class& s = shell::Settings();
    if (Dialogs()) {
        // The dialog works on copies, so cancelling leaves the settings untouched. "Default" is
        // not offered as a file name to save under.
        std::string folder = s.CFG_File_Path;
        std::string file = s.CFG_File_Name == "Default" ? std::string() : s.CFG_File_Name;
        if (!Choose_CFG_File(true, folder, file))
            return;
        s.CFG_File_Path = folder;
        s.CFG_File_Name = file;
        state().Car_Number_Changed_Flag = 0;
        // The editor is filled first because Show_File_State looks the number up from its text.
        Ctl("Edit_Car_Num").Text = shell::Strip_Extension(file);
        Show_File_State();
        Remember_CFG_File();
    } else if (s.CFG_File_Name == "Default") {
        shell::Show_Message(shell::Kind_Text_Key, "Error_CFG_file_not_select", Red_Text);
        return;
    }
    // The fitter's own save writes the file he names, one he refused to overwrite too.
    state().Declined_CFG_Path.clear();
    // While linked, the save is left to the link as a job; otherwise it is done before this
    // returns.
    if (Linked())
        comm::Request_Job(Comm_Request_Save_CFG_File);
    else
        Save_Car_Config_File();
    Controls_Changed();
}

void Button_CFG_LoadClick()
{
    shell::Settings_Class& s = shell::Settings();
    if (Dialogs()) {
        std::string folder = s.CFG_File_Path;
        // A bare ".cfg" is a file name without a car number; Temp.cfg is offered in its place, and
        // cleared again below if no such file exists.
        std::string file = s.CFG_File_Name == ".cfg" ? std::string("Temp.cfg") : s.CFG_File_Name;
        // The preset name only when that file is there to be opened.
        if (file == "Default" || !platform::File_Exists(folder + "/" + file))
            file.clear();
        if (!Choose_CFG_File(false, folder, file))
            return;
        // A file that is not a car file changes neither the model nor the car number.
        if (!Is_Car_Config_File(folder + "/" + file))
            return;
        Set_Current_CFG_File(folder, file);
        Remember_CFG_File();
    } else if (s.CFG_File_Name == "Default") {
        shell::Show_Message(shell::Kind_Text_Key, "Error_CFG_file_not_select", Red_Text);
        return;
    } else {
        // Without dialogs the settings already name the file, so the current file stays as it is
        // and just the path to load from is set.
        state().CFG_Load_Path = s.CFG_File_Path + "/" + s.CFG_File_Name;
        if (!Is_Car_Config_File(state().CFG_Load_Path))
            return;
    }
    if (Linked())
        comm::Request_Job(Comm_Request_Load_CFG_File);
    else
        Load_Car_Config_File();
    Controls_Changed();
}

void Button_CFG_DefaultClick()
{
    // The model is reset before it is shown, since Show_CFG fills the controls from the model.
    Set_CFG_Default();
    Show_CFG();
    // The calibration map goes with the configuration: its point selection is cleared and the
    // chart drawn again. Nothing is sent; the fitter transmits afterwards.
    if (shell::Settings().Save_Load_Data) {
        // An index of -1 means no point is selected; both are cleared before the redraw so that
        // the chart is not drawn with an old selection.
        calibration::state().CLB_Selected_Point = -1;
        calibration::state().CLB_Factor_Selected = -1;
        calibration::CLB_Draw_Chart();
    }
}

void Show_Car_File_State()
{
    std::string key;
    bool visible = false;
    uint32_t color = 0;
    Car_File_State_Text(state().Configuration.Car_File_Base, key, visible, color);
    Control_State& label = Ctl("Label_Car_File");
    label.Visible = visible;
    label.Text = key.empty() ? std::string() : shell::Translate_Once(key);
}

bool CFG_Errors() { return state().CFG_Errors_Flag != 0; }


void Show_Transmit_Progress(int32_t step, int32_t max)
{
    // The maximum comes with each step, so a run lengthened by the car number rescales the bar
    // without a separate call.
    Control_State& gauge = Ctl("Gauge_Transmit");
    gauge.Max = max;
    gauge.Position = step;
    Controls_Changed();
}

void Transmit_Run_Complete()
{
    Ctl("Gauge_Transmit").Visible = false;
    Ctl("Panel_ErrorStatus").Visible = transfer_state().Status_Shown_Flag != 0;
    Controls_Changed();
}

void Show_Status_After_Write()
{
    Ctl("Panel_ErrorStatus").Visible = transfer_state().Status_Shown_Flag != 0;
    Controls_Changed();
}

void Show_Car_File_Number() { Ctl("Edit_Car_Num").Text = shell::Strip_Extension(shell::Settings().CFG_File_Name); }

void Set_Inject_Period_Step(int32_t step) { Ctl("UpDown_CFG_Inject_PWM_Freq").Increment = step; }

void Show_MAP_Sensor_Name(const std::string& name) { Ctl("ComboBox_CFG_Map_Type").Text = name; }

void Limit_Injector_Count(int32_t limit)
{
    Ctl("UpDown_CFG_Inject_Num").Max = limit;
    Controls_Changed();
}

bool GP_TempVap_Label_Enabled() { return Ctl_Enabled("Label_CFG_GP_TempVap"); }
bool Inject_Auto_Label_Enabled() { return Ctl_Enabled("Label_CFG_Inject_Auto"); }
bool GP_RPM_Petrol_Idle_Enabled() { return Ctl_Enabled("CheckBox_CFG_GP_RPM_Petrol_Idle"); }
bool Service_Time_Block_Option() { return Ctl_Enabled("CheckBox_CFG_ST_Block_Gas"); }

void Limit_Influence(uint8_t letter)
{
    // Letters 138 to 141 and 142 to 145 are blocks of four that share one limit function each; the
    // others stand for a single factor. Letters between them, such as 146, 149 and 152, have no
    // influence limit and pass through unchanged.
    if (letter >= 138 && letter <= 141)
        CFG_Limit_Infl_CollPress_S();
    else if (letter >= 142 && letter <= 145)
        CFG_Limit_Infl_CollPress_B();
    else if (letter == 147)
        CFG_Limit_Infl_DiffPress_S();
    else if (letter == 148)
        CFG_Limit_Infl_DiffPress_B();
    else if (letter == 150)
        CFG_Limit_Infl_TempGas_S();
    else if (letter == 151)
        CFG_Limit_Infl_TempGas_B();
    else if (letter == 153)
        CFG_Limit_Infl_Lambda();
}

int32_t Draw_Random_Number()
{
    // Both bounds are inclusive, so FFFFh is never drawn but 0 can be. The engine lives in the
    // page state and continues its sequence from call to call.
    return std::uniform_int_distribution<int32_t>(0, 65534)(page_state().Car_ID_Random);
}

} // namespace configuration
