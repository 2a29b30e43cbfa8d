#pragma once
// The program's part of every live pass: at each step of the decoder's pass (link/Live_Data.h)
// the pages' logic runs at its places, in a fixed order. The windows connect to the places at
// start-up; a probe names each place as the pass reaches it.
#include "link/Live_Data.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace monitoring {

// The places where a window does its part, in the pass's order (with the pass's step numbers):
// each is told with the pass's values as the pass reaches it.
class Live_Pass_Events : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void Inject_Set_Mode(const comm::Live_Values& v);       // 5: the General page's injector-set button
    void Processor_Clock(const comm::Live_Values& v);       // 7: the Errors page's clock texts
    void Test_Drive(const comm::Live_Values& v);            // 10.1
    void Status_Block(const comm::Live_Values& v);          // 11
    void Injection_Diagram(const comm::Live_Values& v);     // 14
    void Idle_Correction(const comm::Live_Values& v);       // 20
    void Gas_Buttons(const comm::Live_Values& v);           // 23
    void Inject_Set_Buttons(const comm::Live_Values& v);    // 24.1
    void Sensor_Errors(const comm::Live_Values& v);         // 24.2
    void OSC_Recording(const comm::Live_Values& v);         // 24.4
    // 26 and below: the pages, each while it is the current one.
    void General_Page(const comm::Live_Values& v);
    void Configuration_Page(const comm::Live_Values& v);
    void Calibration_Page(const comm::Live_Values& v);
    void Oscilloscope_Page(const comm::Live_Values& v);
    void AutoCalibration_Page(const comm::Live_Values& v);
    void Adjustment_Samples(const comm::Live_Values& v);    // the adjustment's sample texts while its sub-page shows
    void New_Car_Wizard(const comm::Live_Values& v);
    void Lambda_Corrector(const comm::Live_Values& v);
    void Indicator_Windows(const comm::Live_Values& v);
};
Live_Pass_Events& live_pass_events();

// The pages' turn in the link's live pass (link/Live_Data.h); a test watches before or after it.
inline constexpr int Live_Pass_Turn = 100;
// Takes that turn: the pass's steps then run Live_Pass_Step.
void Live_Pass_Take_Turn();

// What takes the turn; the tools layer's state holds it, so the turn goes with the state.
class Pages_Turn final : public comm::Live_Participant {
public:
    void Step(comm::Live_Step step, const comm::Live_Values& v) override;
    void Short_Pulse(int32_t petrol_time) override;
};

// The pass's steps, as the link's pass reaches them; at step 15 (the short-pulse check of each
// cylinder, which the link makes itself) only its place is named.
void Live_Pass_Step(comm::Live_Step step, const comm::Live_Values& v);

// Called with the name of each place of the live pass's per-reply work as the pass reaches it
// (unbound: nothing is called); tests and the bench follow the pass's order and cost with it.
std::function<void(const char* place)>& Live_Pass_Probe();

} // namespace monitoring
