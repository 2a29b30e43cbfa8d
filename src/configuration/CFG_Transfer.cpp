/*
 * Moves the car configuration between the page, the controller and files. With the link up, the
 * receive, save and load buttons only put a request code in the link state; without it, save and
 * load work on the file at once and receive does nothing. A transmit goes through
 * Start_CFG_Transmit, which prepares the write in Begin_CFG_Transmit and may then replace its
 * request with the one for the car name. Transfer holds the progress of a write; Hooks holds
 * optional functions, so each is tested before it is called.
 */
#include "configuration/CFG_Transfer.h"

#include "configuration/CFG_Editors.h"
#include "configuration/Car_Config_File.h"
#include "configuration/Configuration_Services.h"
#include "configuration/Configuration_State.h"
#include "link/Firmware_Features.h"
#include "link/Link_State.h"
#include "shell/Settings_Class.h"
#include "shell/Show_Message.h"
#include "shell/Translate.h"

#include <QDateTime>
#include <QLocale>

#include <random>

namespace configuration {

namespace {

Transfer_State Transfer;
Transfer_Hooks Hooks;

bool Linked() { return comm::state().Link_Up_Flag != 0; }

// True for 155 to 199 and from 220 up, so 199 passes while 200 and 219 do not. Both the write of
// the car name and the identity stamp depend on it.
bool Keeps_Car_ID(int32_t fw) { return fw >= 220 || (fw >= 155 && fw <= 199); }

std::string Without_Extension(const std::string& name)
{
    // Only the last dot counts: "car.v2.cfg" gives "car.v2".
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

QDateTime Now() { return state().Clock ? state().Clock() : QDateTime::currentDateTime(); }

int32_t Random_Number()
{
    if (Hooks.Random)
        return Hooks.Random();
    // Seeded once, on the first draw. The upper bound 65534 keeps FFFFh, which means no identity,
    // out of the draw.
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>(0, 65534)(gen);
}

void Show_File_State()
{
    std::string key;
    bool visible = false;
    uint32_t color = 0;
    Car_File_State_Text(Ctl("Edit_Car_Num").Text, key, visible, color);
    Control_State& label = Ctl("Label_Car_File");
    label.Visible = visible;
    label.Text = key.empty() ? std::string() : shell::Translate_Once(key);
}

// Kind of the message dialog that shows the text of a key.
constexpr int Kind_Text_Key = 7;
constexpr uint32_t Red_Text = 0x0000FF;

} // namespace

Transfer_State& transfer_state() { return Transfer; }
Transfer_Hooks& transfer_hooks() { return Hooks; }

void Button_CFG_ReceivClick()
{
    if (Linked())
        comm::state().Request_Code = Comm_Request_Read_Config;
}

void Button_CFG_TransmittClick()
{
    if (!Linked())
        return;
    Transfer.Map_After_CFG_Flag = shell::Settings().Save_Load_Data;
    Start_CFG_Transmit();
}

void Start_CFG_Transmit()
{
    if (!Linked())
        return;
    // Must run first: it sets the request code and, when the gauge is shown, its maximum of 32;
    // the car name's request then replaces the code and raises the maximum to 40.
    Begin_CFG_Transmit();
    if (Hooks.ACB_Running && Hooks.ACB_Running())
        Request_Car_Name_Write_ACB();
    else
        Request_Car_Name_Write();
}

void Begin_CFG_Transmit()
{
    comm::state().Request_Code = Comm_Request_Write_Config;
    Transfer.CFG_Write_Kind = 2;
    // The visibility before the write, so the status panel comes back when it ends.
    Transfer.Status_Shown_Flag = Ctl("Panel_ErrorStatus").Visible;
    if (comm::state().Applied_Feature_Set != comm::Feature_Set_Kind::By_Version) {
        Control_State& gauge = Ctl("Gauge_Transmit");
        gauge.Max = 32;
        gauge.Position = 0;
        gauge.Visible = true;
        Ctl("Button_Input").Visible = false;
        Ctl("Panel_ErrorStatus").Visible = false;
    }
    Transfer.CFG_Write_Step = 1;
    comm::state().CFG_Write_Chain_Flag = 1;
    Stamp_Car_ID();
    Controls_Changed();
}

void Request_Car_Name_Write()
{
    Configuration_Class& c = state().Configuration;
    const std::string name = Without_Extension(shell::Settings().CFG_File_Name);
    // An unchanged name is not sent again, and the request for the configuration then stands.
    if (c.Car_File_Base == name || !Keeps_Car_ID(comm::state().Firmware_Version))
        return;
    Transfer.Car_Name_Index = 0;
    c.Car_File_Base = name;
    Show_File_State();
    comm::state().Request_Code = Comm_Request_Write_Car_Number;
    Ctl("Gauge_Transmit").Max += 8;
    Controls_Changed();
}

void Request_Car_Name_Write_ACB() { Request_Car_Name_Write(); }

void Stamp_Car_ID()
{
    Configuration_Class& c = state().Configuration;
    // FFFFh marks a configuration without identity; the saved date stays as it was.
    if (!state().Car_File_Named_Flag || !Keeps_Car_ID(comm::state().Firmware_Version)) {
        c.Car_ID = 0xFFFF;
        return;
    }
    const QDateTime now = Now();
    c.Date_Save = QLocale().toString(now.date(), QLocale::ShortFormat).toStdString();
    Ctl("Label_Date_Save_set").Text = c.Date_Save;
    const int32_t second = now.time().second();
    const int32_t minute = now.time().minute();
    // 0 and FFFFh both mean "no identity" to the controller's check: draw again rather than
    // lose the stamp (a second of 0 makes every product 0, so the draw itself serves then).
    int32_t id = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int32_t r = Random_Number();
        // Only the low 16 bits are kept: a draw of 3000 at second 40 gives 120000, stored as
        // 54464. A draw of 32768 at second 2 gives 65536, which masks to 0 and is drawn again.
        id = (r != 0 ? r * second : minute * second) & 0xFFFF;
        if (id == 0 && second == 0)
            id = r & 0xFFFF;
        if (id != 0 && id != 0xFFFF)
            break;
    }
    // After eight unusable draws 1 is taken, so the loop ends even if the hook keeps returning the
    // same number.
    if (id == 0 || id == 0xFFFF)
        id = 1;
    c.Car_ID = id;
}

void Transmit_Corrected_CFG()
{
    Show_CFG();
    state().CFG_Errors_Flag = 0;
    Transfer.Map_After_CFG_Flag = 0;
    Begin_CFG_Transmit();
    // Begin_CFG_Transmit has just raised the write request; it is withdrawn here because this
    // write starts through the hook. Clearing it earlier would have no effect.
    comm::state().Request_Code = 0;
    if (Hooks.Send_First_Parameter)
        Hooks.Send_First_Parameter();
}

void Button_CFG_SaveClick()
{
    shell::Settings_Class& s = shell::Settings();
    if (Hooks.Choose_CFG_File) {
        std::string folder = s.CFG_File_Path;
        std::string file = s.CFG_File_Name == "Default" ? std::string() : s.CFG_File_Name;
        // The dialog works on copies, so a cancel leaves the settings untouched.
        if (!Hooks.Choose_CFG_File(true, folder, file))
            return;
        s.CFG_File_Path = folder;
        s.CFG_File_Name = file;
        state().Car_Number_Changed_Flag = 0;
        // Set before Show_File_State, which reads this text to choose the label.
        Ctl("Edit_Car_Num").Text = Without_Extension(file);
        Show_File_State();
        Show_Car_File_Names();
    } else if (s.CFG_File_Name == "Default") {
        shell::Show_Message(Kind_Text_Key, "Error_CFG_file_not_select", Red_Text);
        return;
    }
    if (Linked())
        comm::state().Request_Code = Comm_Request_Save_CFG_File;
    else
        Save_Car_Config_File();
    Controls_Changed();
}

void Button_CFG_LoadClick()
{
    shell::Settings_Class& s = shell::Settings();
    if (Hooks.Choose_CFG_File) {
        std::string folder = s.CFG_File_Path;
        // A bare extension is offered as Temp.cfg, while "Default" stands for no chosen file and
        // is offered as an empty name.
        std::string file = s.CFG_File_Name == ".cfg" ? std::string("Temp.cfg") : s.CFG_File_Name;
        if (file == "Default")
            file.clear();
        if (!Hooks.Choose_CFG_File(false, folder, file))
            return;
        Set_Current_CFG_File(folder, file);
        Show_Car_File_Names();
    } else if (s.CFG_File_Name == "Default") {
        shell::Show_Message(Kind_Text_Key, "Error_CFG_file_not_select", Red_Text);
        return;
    } else {
        state().CFG_Load_Path = s.CFG_File_Path + "/" + s.CFG_File_Name;
    }
    if (Linked())
        comm::state().Request_Code = Comm_Request_Load_CFG_File;
    else
        Load_Car_Config_File();
    Controls_Changed();
}

void Button_CFG_DefaultClick()
{
    Set_CFG_Default();
    Show_CFG();
}

} // namespace configuration
