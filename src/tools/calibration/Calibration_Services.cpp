#include "tools/calibration/Calibration_Services.h"
#include "tools/monitoring/Reply_Turns.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/RPM_Sweep.h"
#include "tools/calibration/ACB_Page.h"
#include "tools/calibration/ACB_Steps.h"

#include "core/Not_Built.h"
#include "core/Shell_State.h"
#include "link/Live_Data.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "model/Calibration_Map.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "link/Identification.h"
#include "model/RPM_Depend_Map.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/calibration/Depend_Editor.h"

#include <string>

namespace calibration {

// The map of the car file last used, else the 8-point default; the chart drawn once.
void CLB_Init_Map()
{
    shell::Log_Step("CLB_Init_Map");
    state().CLB_Selected_Point = -1;
    state().CLB_Factor_Selected = -1;
    const shell::Settings_Class& set = shell::Settings();
    shell::Param_File_Class& f = shell::Param_File();
    // "Default" names no file; any other spelling is a file name like another.
    const bool named = set.CFG_File_Name != "Default" && configuration::Is_Safe_CFG_File_Name(set.CFG_File_Name);
    const std::string path = set.CFG_File_Path + "/" + set.CFG_File_Name;
    if (named && f.Load(path)) {
        configuration::Load_Program_Keys();
        f.Release();
        comm::Apply_Capabilities();
        if (f.Load(path)) {
            CLB_Read_Points();
            f.Release();
        }
    } else {
        CLB_Default_Map(true);
        CLB_Default_Gas_Points();
    }
    CLB_Draw_Chart();
}
// Hiding is refused while the help pop-up shows the map.
void Depend_Show(bool on)
{
    const configuration::State& c = configuration::state();
    if (!on && c.MiniCFG_Open_Flag && c.MiniCFG_Type == 28)
        return;
    QTimer& tail = configuration::Timer_CFG_RPM_Tail();
    if (on)
        tail.start();
    else
        tail.stop();
    configuration::Ctl("Panel_CFG_Depend").Visible = on;
    Depend_View* view = depend_view();
    if (view) {
        view->Set_Edit_Read_Only(true);
        view->Show(on);
        view->Release_Axis_Buttons();
    }
    Set_Mode(Depend_Mode::None);
    if (on)
        Depend_Layout();
    else
        depend_editor().Used = false;
}
void Depend_Layout()
{
    if (Depend_View* view = depend_view())
        view->Layout();
}
void Depend_Free_Buttons()
{
    if (Depend_View* view = depend_view())
        view->Free_Buttons();
}
// After every reply while the panel shows.
void Depend_Operating_Point()
{
    Depend_View* view = depend_view();
    if (!view || !view->Shown())
        return;
    const comm::Live_Values& v = comm::live_values();
    Depend_Show_Operating_Point(v.Live_RPM, v.Live_Petrol_Time);
}
// At start-up the editor offers the largest map; the stored size stays 0 x 0 until a car file, the
// defaults or the controller give one.
void Depend_Init_Grid()
{
    reset_depend_editor();
    Depend_Map& m = depend_map();
    m.Shown_Cols = Depend_Max_Cols;
    m.Shown_Rows = Depend_Max_Rows;
    Depend_Compute_Block_Length();
}
void Depend_Rebuild_Grid() { Depend_Rebuild_Texts(); }
void RPM_Form_Translate() { Q_EMIT tools::tools_events().RPM_Form_Translate(); }
void RPM_Form_Init() { Q_EMIT tools::tools_events().RPM_Form_Init(); }
void Depend_Reset_Cells() { Depend_Reset_Texts(); }
// The factory map; the reset of its cells writes it at once while the help pop-up shows it.
void Depend_Default()
{
    Depend_Set_Default_Size();
    Depend_Rebuild_Texts();
}
void Depend_Grid_Key(int key) { Depend_Grid_Key_Press(key); }
void Depend_Tail_Timer() { Depend_Age_Tail(); }
// The controller's map came or went: the tail starts empty; without a map the editor goes.
void Enable_RPM_Map_Controls(bool on)
{
    Depend_Clear_Tail();
    if (!on) {
        Depend_Free_Buttons();
        Depend_Show(false);
    }
}

void ACB_Prepare_Progress()
{
    ACB_Prepare_Run_Progress();
    if (acb_page())
        acb_page()->Prepare_Progress();
}
// The sensitivity window's change time while it is open, else 4000 ms; its gauge restarts.
void RPM_Tick_Setup() { rpm_sweep().Tick_Setup(); }

void Depend_Take_Turn()
{
    monitoring::Take_Reply_Turn(monitoring::Reply_Turn::Depend_Operating_Point, Depend_Operating_Point);
}

} // namespace calibration
