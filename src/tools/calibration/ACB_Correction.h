#pragma once
// The auto-calibration's map correction. After a comparison out of range the gas curve of the
// calibration map is scaled about point 0, slid along the petrol axis, or shifted by 500 µs, so that
// the petrol computer running on gas settles at the petrol time it settles at on petrol; the best
// curve of a stage is kept and restored, the offset script shifts the curve by the difference, and
// the idle point is fitted. The measure is the petrol injection time itself: P sampled with every
// cylinder on petrol, G with the stage's cylinders on gas. G above P asks for more gas. Gas times
// end at the gas axis end (CLB_Gas_Axis_End), whatever the chart's vertical axis shows.
#include <array>
#include <cstdint>
#include <string>

namespace calibration {

struct CLB_Map;

struct ACB_Correction_State {
    // Smallest |P - G| since the stage began (or the best curve was restored), and the top gas
    // point and G at that comparison.
    int32_t ACB_Best_Deviation = 32000;
    int32_t ACB_Best_Top_Gas = 0;
    int32_t ACB_Idle_Time = 0;
    // A best deviation was recorded since the last reset: until then ACB_Best_Top_Gas is not this
    // stage's and the best curve is restored without rescaling.
    bool ACB_Best_Taken = false;
    // Gas points 0..n before the last correction, after a shift, or of the best offset.
    std::array<int32_t, 9> ACB_Kept_Curve{};
    double ACB_Shift_Ratio = 1.0;
    // Net 500 µs shifts of this run, within -5..+5.
    int8_t ACB_Shift_Count = 0;
    // The last comparison left the stage out of its range (the finish reports a failure).
    uint8_t ACB_Out_Of_Range = 0;
    // The idle point ACB_Cond_Point5 found: petrol and gas time in µs.
    int32_t ACB_Idle_Petrol = 0;
    int32_t ACB_Idle_Gas = 0;
};
ACB_Correction_State& acb_correction();
void reset_acb_correction();

// What the correction reads of the run that drives it, and asks of it: the auto-calibration run
// (program_correction_run(), ACB_Steps), or a test's own put in its place through the seam.
class ACB_Correction_Run {
public:
    virtual ~ACB_Correction_Run() = default;
    // ACB_Petrol_Average and ACB_Gas_Average of the last comparison (µs; 0 when a sample got no
    // reply).
    virtual int32_t Petrol_Average() = 0;
    virtual int32_t Gas_Average() = 0;
    // ACB_Petrol_Sum and ACB_Petrol_Count of the last petrol sample.
    virtual int64_t Petrol_Sum() = 0;
    virtual int32_t Petrol_Count() = 0;
    // The ticks a correction makes the run repeat: pause + stabilisation of the current stage's
    // ACB_Stage_Ticks and ACB_Default_Ticks.
    virtual int32_t Repeat_Ticks() = 0;
    // The petrol points 0..8 of ACB_Start_Backup.
    virtual std::array<int32_t, 9> Start_Backup_Petrol() = 0;
    // ACB_Start_Backup := the map's points 0..CLB_Point_Count.
    virtual void Take_Start_Backup() = 0;
    // ACB_Stage := 0.
    virtual void Restart_Stages() = 0;
    // ACB_Sample_Hold := 1.
    virtual void Hold_Sample() = 0;
    // ACB_Prompt := text; Label_ACB_Prompt shows it when show is set.
    virtual void Prompt(const std::string& text, bool show) = 0;
    // The map transmit step: CLB_Transmit_Map, ACB_Animate_Switch and the transmission wait.
    virtual void Transmit_Map() = 0;
    // ACB_Final_Prompt := text (the idle point's jet recommendation; empty: none).
    virtual void Final_Prompt(const std::string& text) = 0;
};
ACB_Correction_Run& program_correction_run();
// Test seam: the run the correction works for; nullptr gives the program's back.
void Set_ACB_Correction_Run_Seam(ACB_Correction_Run* run);

// Scales gas points 1..n about point 0 by r, rounding half up; a point not above point 0 becomes
// point 0.
void ACB_Scale_Gas_Points(double r);

// Condition 208 (209 its negation): one correction step from the last comparison; true when the
// map was changed. A comparison with an empty sample (P or G not above 0) changes nothing.
bool ACB_Cond_Correct();
// Condition 213 (214 its negation): the curve shifted by G - P when it stays on the axes.
bool Offset_Cond_Step();
// Condition 206 (207 its negation): the idle point from ACB_Idle_Time, and the jet recommendation
// while a run is under way; true when no recommendation was made. The interpreter's step wait is
// left clear (the condition does not wait).
bool ACB_Cond_Point5();

// Action 23: a new stage looks for its own best comparison.
void ACB_Op_Reset_Best();
// Action 33: the kept curve back, rescaled to the best top, the start map's petrol points, transmit.
void ACB_Op_Point5();
// Action 54: the offset run's start: optional default gas points (unscaled), back-up, transmit.
void Offset_Op_Start();
// Action 55: the best offset curve back, transmit.
void Offset_Op_Keep();
// Action 56: point 0 moved to the petrol average less 1 ms (at most 2 ms), the curve with it;
// transmit.
void ACB_Op_Fit_Idle_Point();

// The run starts afresh: no shift, no best comparison, the kept curve the map's.
void ACB_Correction_Run_Start();

// Gas point i on the straight line between its neighbours at its petrol time; equal neighbouring
// petrol times, or i outside 1..n-1, leave the point where it is.
void CLB_Place_On_Line(int i);
// With point selection: points 1..4 spread about G (ACB_Gas_Average) for the controller's idle
// region.
void ACB_Shape_Idle_Points();

} // namespace calibration
