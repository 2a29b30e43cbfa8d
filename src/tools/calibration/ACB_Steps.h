#pragma once
// The auto-calibration run: its state, the actions and conditions the programs call, the start
// and stop, the tick after every reply, and what the link and the live pass report to it.
#include "tools/calibration/ACB_Interpreter.h"
#include "tools/calibration/ACB_Script.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace calibration {

enum class ACB_Prompt_Colors { Info, Error, Complete };

struct ACB_Run_State {
    ACB_Machine M;
    ACB_Tick_Times Ticks;
    // The current stage's waits (or the adjustment's).
    int32_t ACB_Pause_Ticks = 3;
    int32_t ACB_Stabil_Ticks = 3;

    uint8_t ACB_Petrol_Mode = 0;   // samples go to the petrol sum
    uint8_t ACB_Sample_Hold = 0;   // no samples (pause, wait and transmission)
    int64_t ACB_Petrol_Sum = 0;
    int32_t ACB_Petrol_Count = 0;
    int64_t ACB_Gas_Sum = 0;
    int32_t ACB_Gas_Count = 0;
    int32_t ACB_Petrol_Average = 0;
    int32_t ACB_Gas_Average = 0;

    std::string ACB_Order;
    int32_t ACB_Order_Pos = 0;  // 1-based; 0 before the first stage
    uint8_t ACB_Stage = 0;      // 1..6; 0 before the first
    std::string ACB_Group;      // the cumulative cylinders of the stage
    uint8_t ACB_Stage_Count = 0;

    std::string ACB_Prompt;
    std::string ACB_Final_Prompt;
    int32_t ACB_Transmit_Wait = 0;
    uint8_t ACB_Stop_Requested = 0;
    uint8_t ACB_Gauge_Hold = 0;
    int32_t ACB_Page_Return = 4;

    // The map's points at the start of the run: gas and petrol.
    std::array<int32_t, 9> Start_Backup_Gas{};
    std::array<int32_t, 9> Start_Backup_Petrol{};
    // The influences action 22 saved and zeroed: the five of the first generation, then the 13 of
    // the second. Only a run that saved them puts them back.
    std::array<int32_t, 18> ACB_Saved_Influence{};
    bool ACB_Influence_Saved = false;
    // Sums of Live_Press_Diff, Live_Press_Coll, Live_Temp_Gas and Live_Power.
    std::array<int64_t, 4> ACB_Support_Sums{};
    // A support sample came while the controller reported the engine stopped.
    bool ACB_Support_Engine_Off = false;
};

ACB_Run_State& acb_run();
// A fresh run state; the script error already reported stays reported unless `all`.
void reset_acb_run(bool all = true);

// Where the main window's AutoCalibration page stands, as the main window sets it when it changes
// (the pages are told what the run does through tools::tools_events()). Without a main window:
// sub-page 0, the page shown.
struct ACB_View_State {
    int Sub_Page = 0;        // PageControl_ACB: 0 auto-calibration, 1 adjustment
    bool Page_Shown = true;  // the AutoCalibration page is the main page
};
ACB_View_State& acb_view();

// ---- steps ----
void ACB_Set_Petrol_Mode(bool with_switch);
void ACB_Set_Gas_Group(bool with_switch);
void ACB_Animate_Switch();
void ACB_Restore_Influence();
// Runs action op; false for a number without a step.
bool ACB_Action(int32_t op);
// Evaluates the base condition (200, 202, 204, 206, 208, 210, 212, 213).
bool ACB_Condition(int32_t base);
bool ACB_Cond_In_Range();
bool ACB_Cond_Stages_Done();
void ACB_Op_Transmit_Map();
void ACB_Op_Clear_Influence();
void ACB_Op_Finish();
void ACB_Op_Support_Sample();
void ACB_Op_Support_Apply();
void ACB_Op_End();
void ACB_Op_Completion_End();
void ACB_Script_Error(int32_t pc, int32_t value);

// ---- programs ----
void Build_ACB_Program();
void ACB_Stop_Program();
void ADJ_Create_Script();
void ADJ_Stop_Script();
void Run_ACB_Program();
// The tick values from the settings.
void ACB_Tick_Table();
// The run's progress prepared: sums, tick table, order, gauge maximum, stage 0.
void ACB_Prepare_Run_Progress();

// ---- run control ----
// The page's script editor usable or not.
void ACB_Script_Editor_Enable(bool on);
// Button_ACB_StartStop set (and the link's mirror of it).
void ACB_Set_Start_Button(bool down);
bool ACB_Start_Down();
// Starts or stops as the button stands. A start with an order the editor could not make is
// refused with a message: the button goes up and nothing runs.
void ACB_Start_Stop_Apply();
// The button's click, with the button as the click left it: the car file question, the start map
// kept, then as above.
void Button_ACB_StartStopClick(bool button_down);
// After every reply while ACB_Run_Flag is set.
void ACB_Tick();
// Takes its turn after every reply: the tick above.
void ACB_Take_Turn();
// The link ended a map, configuration or factor write.
void ACB_Write_Ended();
// An older controller answered: the page's controls and script editor usable again, unless a run
// or its stop program is under way, whose end step gives them back.
void ACB_Controller_Identified();
// A live request cut a map, configuration or factor write short: the controller holds part of it,
// and no end of the write will come. A run waiting for that write stops (its stop program writes
// the start map and the influences whole); a stop program waiting for one of its own writes starts
// over. Anything else is no business of the run.
void ACB_Write_Interrupted();
// Step 24.3 of the live pass: the petrol time into the sums.
void ACB_Live_Sample(int32_t live_petrol_time);
// The link went down: the gauge at 0 (the prompt asks for the link).
void ACB_Link_Lost();
// The link is up (again): a run still under way stops; its stop program runs on the replies.
void ACB_Link_Established();
// Step 26 of the live pass, while Start is down and the page shows: the averages so far (the sums
// while nothing was counted) on the auto-calibration sub-page, the stage's first cylinder's row on
// the adjustment sub-page.
void ACB_Live_Displays();
// The engine stopped (no petrol pulses) while Start is down.
void ACB_Engine_Stopped();
} // namespace calibration
