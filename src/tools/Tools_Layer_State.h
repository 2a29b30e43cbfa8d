#pragma once
// The tools layer's state in one object, made after the link's and dropped before it. One exists
// at a time.
#include "core/Layer_State_Mark.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/ACB_Correction.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/calibration/ACB_Page.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/Controls_Change_Batch.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Map_Control.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "tools/configuration/DTB_Clients.h"
#include "tools/link/Device_Password.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Live_Status_Block.h"
#include "tools/monitoring/OSC_Class.h"
#include "tools/link/Port_Search.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "tools/calibration/Depend_Editor.h"
#include "tools/calibration/Depend_Transfer.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/monitoring/Live_Pass.h"
#include "tools/firmware/Loader_Protocol.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "tools/monitoring/Sound_Events.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/monitoring/Work_Mode_Display.h"

#include <QTimer>

#include <array>
#include <functional>
#include <memory>

namespace tools {

class Tools_Layer_State {
public:
    Tools_Layer_State() = default;
    Tools_Layer_State(const Tools_Layer_State&) = delete;
    Tools_Layer_State& operator=(const Tools_Layer_State&) = delete;

private:
    static Tools_Layer_State* Current;
    friend Tools_Layer_State& tools_layer();
    shell::Layer_State_Mark<Tools_Layer_State> Mark{Current, this, "tools"};

public:
    // First, so that it is made before and dropped after every member that tells it something.
    Tools_Events Events;
    firmware::State Firmware;
    firmware::Loader_Protocol Loader;
    configuration::Page_State CFG_Page;
    configuration::Level_State Level;
    configuration::DTB_State DTB;
    comm::PSW_State Password;
    calibration::Chart_State Chart;
    calibration::CLB_Edit_State CLB_Edit;
    calibration::MC_State Map_Control;
    calibration::Depend_Editor_State Depend_Editor;
    calibration::RPM_Sweep RPM_Sweep;
    calibration::RPM_Scaler_Wizard RPM_Scaler;
    calibration::ACB_Run_State ACB_Run;
    calibration::ADJ_State ADJ;
    monitoring::Work_Mode_State Work_Mode;
    monitoring::Trend_State Trends;
    monitoring::Jets_Bar Jets_Bar;
    monitoring::Sound_State Sound;
    monitoring::Live_Text_Cache Live_Texts;
    calibration::Pair_Text_Cache Pair_Texts;
    calibration::ACB_Gauge_State ACB_Gauge;
    calibration::ACB_Correction_State ACB_Correction;
    calibration::Depend_Transfer_State Depend_Transfer;
    configuration::Change_Batch_State Change_Batch;
    // The Configuration page's editors as the model's limits reach them, once wired.
    configuration::Page_Editors Page_Limits;
    // Made at their first use, not with the rest of the state.
    std::unique_ptr<monitoring::OSC_Scope> OSC_Scope;
    std::unique_ptr<comm::Port_Search> Port_Search;
    std::unique_ptr<QTimer> Timer_CFG_RPM_Tail;
    std::unique_ptr<QTimer> Timer_Transmit_Save;
    std::unique_ptr<QTimer> Timer_Loader_UpDate;
    // The windows' parts of the live pass, told at their places.
    monitoring::Live_Pass_Events Live_Places;
    // The pages' turn in the link's live pass, as the wiring takes it.
    monitoring::Pages_Turn Live_Turn;
    // Where the main window's AutoCalibration page stands, as the main window sets it.
    calibration::ACB_View_State ACB_View;
    // The views the pages give as they are made and take back as they go: the point editing,
    // the auto-calibration page, the RPM-dependence grid.
    calibration::CLB_Edit_View* CLB_Edit_View = nullptr;
    calibration::ACB_Page_Iface* ACB_Page = nullptr;
    calibration::Depend_View* Depend_View = nullptr;
    // The places of the pages' pictures, as the windows hand them; a fresh state has none.
    tools::Place Chart_Place;
    configuration::Level_Places Level_Places;
    monitoring::Picture_Places Picture_Places;
    // Bound by the wiring; a fresh program has none bound.
    configuration::Transfer_Hooks Transfer;
};

// The one in place; stops the program when there is none.
Tools_Layer_State& tools_layer();

} // namespace tools
