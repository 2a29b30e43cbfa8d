/*
 * Carries out the Calibration page's map commands and its reactions to the link. Commands change
 * the shared map and selection state directly, while controller traffic is only requested here as
 * a job and needs a live link. The Save_Load_Data setting decides whether receive and transmit
 * cover the whole configuration or the map alone. Changes to page controls leave as events, so
 * nothing here touches a widget.
 */
#include "tools/Tools_Events.h"
#include "tools/calibration/CLB_Page_Handlers.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Comm_Request.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "platform/Wave_Player.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/monitoring/Sound_Events.h"

#include <algorithm>

namespace calibration {

namespace {

inline constexpr int32_t Map_Gauge_Max = 24;

bool Linked() { return comm::view().Link_Up_Flag != 0; }

void Redraw() { CLB_Draw_Chart(); }

} // namespace

void CLB_Set_Idling_Box(bool on) { Q_EMIT tools::tools_events().CLB_Idling_Box_Set(on); }

// Each command leaves its name in the step log, where the hot keys' effect is traced.
void Button_CLB_DefaultClick()
{
    shell::Log_Step("Button_CLB_DefaultClick");
    // Both views share the points about to be replaced, so both selections are dropped before the
    // redraw.
    state().CLB_Selected_Point = -1;
    state().CLB_Factor_Selected = -1;
    CLB_Default_Gas_Points();
    Redraw();
}

void Button_CLB_ReceivClick()
{
    shell::Log_Step("Button_CLB_ReceivClick");
    if (Linked())
        comm::Request_Job(shell::Settings().Save_Load_Data ? comm::Comm_Request_Read_Config : comm::Comm_Request_Read_Map);
}

void Button_CLB_TransmittClick()
{
    shell::Log_Step("Button_CLB_TransmittClick");
    // No link check is made here; for the map alone CLB_Transmit_Map makes it.
    if (shell::Settings().Save_Load_Data)
        configuration::Button_CFG_TransmittClick();
    else
        CLB_Transmit_Map();
}

void Button_CLB_LoadClick()
{
    shell::Log_Step("Button_CLB_LoadClick");
    configuration::Button_CFG_LoadClick();
}

void Button_CLB_SaveClick()
{
    shell::Log_Step("Button_CLB_SaveClick");
    configuration::Button_CFG_SaveClick();
}

// The controller empties its layer; the next table reply brings it. The shown copy is cleared now,
// so every cell that fills again counts as new.
void Button_MAP_Clear_PetroClick()
{
    Q_EMIT tools::tools_events().CLB_Top_Layer_Set(0);
    // The shown copy is emptied even without a link; only the request to the controller depends on
    // it.
    map_state().Map.CLB_MAP_Petrol_Shown.fill(0);
    if (Linked())
        comm::Request_Job(comm::Comm_Request_Clear_Petrol_Map);
}

void Button_MAP_Clear_GasClick()
{
    Q_EMIT tools::tools_events().CLB_Top_Layer_Set(1);
    map_state().Map.CLB_MAP_Gas_Shown.fill(0);
    if (Linked())
        comm::Request_Job(comm::Comm_Request_Clear_Gas_Map);
}

void CLB_Transmit_Map()
{
    if (!Linked())
        return;
    const comm::Block_State& b = comm::view().Block;
    configuration::Start_Write_Run_With_Gauge(comm::Comm_Request_Write_Map, Map_Gauge_Max);
    // The slopes are worked out from the points as they stand at this moment, so earlier edits are
    // included.
    Compute_Map_Slopes(map_state().Map);
    configuration::Stamp_Car_ID();
    // ACB_Running only selects which name request is raised; the car ID is stamped before either.
    if (b.ACB_Running)
        configuration::Request_Car_Name_Write_ACB();
    else
        configuration::Request_Car_Name_Write();
    configuration::Controls_Changed();
}

void CLB_MAP_Sound()
{
    // The layer check comes before the settings, so it runs on every call, with sound on or off.
    if (!Gas_Layer_Emptied(comm::view().Table_Block_Length))
        return;
    if (!shell::Settings().Sound_ON || !configuration::state().Configuration.Auto_Corr_MAP)
        return;
    // Whatever is still playing is stopped before the event's own sound.
    platform::wave_player().Stop();
    monitoring::Sound_Event(5);
}

void CLB_Map_Decoded(bool idle_flagged)
{
    CLB_Map& m = map_state().Map;
    // A reply without the flag leaves the box as it is; only CLB_Link_Lost unticks it here.
    if (idle_flagged)
        CLB_Set_Idling_Box(true);
    state().CLB_Selected_Point = -1;
    state().CLB_Factor_Selected = -1;
    // Editing relies on this flag to know that the top point sits on the right edge, so it is
    // derived afresh from the decoded points.
    m.CLB_Top_At_Max = m.CLB_Petrol_Points[size_t(std::clamp(m.CLB_Point_Count, 0, 8))] >= m.CLB_Petrol_Max;
    Redraw();
}

void CLB_Link_Lost()
{
    CLB_Set_Idling_Box(false);
    // With 0 here, the next tick of Idling picks a default idle point again in
    // CheckBox_CLB_IdlingClick.
    map_state().Map.CLB_Idle_Point = 0;
}

} // namespace calibration
