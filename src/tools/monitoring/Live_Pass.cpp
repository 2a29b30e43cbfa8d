#include "tools/monitoring/Live_Pass.h"

#include "tools/Tools_Layer_State.h"
#include "link/Link_Connection.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "model/Calibration_Run_State.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/configuration/MiniCFG_Layout.h"
#include "tools/calibration/RPM_Sweep.h"
#include "tools/monitoring/Sound_Events.h"
#include "tools/monitoring/Work_Mode_Display.h"

#include <array>

namespace monitoring {

namespace {

// A place of the pass, named for the probe.
void At(const char* place)
{
    if (const auto& probe = Live_Pass_Probe())
        probe(place);
}

} // namespace

Live_Pass_Events& live_pass_events() { return tools::tools_layer().Live_Places; }

std::function<void(const char* place)>& Live_Pass_Probe()
{
    static std::function<void(const char*)> probe;
    return probe;
}

void Live_Pass_Step(comm::Live_Step step, const comm::Live_Values& v)
{
    Live_Pass_Events& places = live_pass_events();
    switch (step) {
    case comm::Live_Step::Work_Mode_Shown:
        At("4 work mode");
        Show_Work_Mode(v);
        break;
    case comm::Live_Step::Inject_Set_Mode:
        At("5 injector-set mode");
        // The controller asks for the injector-set mode; only the fitter ends it. A pass over
        // the buffer without a link (start-up, page change, link lost) reads no controller.
        if (!comm::view().Link_Up_Flag && !comm::live_pass_settings().Sim_Checked)
            break;
        Q_EMIT places.Inject_Set_Mode(v);
        break;
    case comm::Live_Step::Clock_Texts:
        At("7 processor clock");
        Q_EMIT places.Processor_Clock(v);
        break;
    // The status panel, sounds and buttons from the controller's status bits.
    case comm::Live_Step::Status_Block:
        At("11 status block");
        Q_EMIT places.Status_Block(v);
        break;
    case comm::Live_Step::Sounds:
        At("19 sounds");
        Live_Sound_Checks();
        break;
    case comm::Live_Step::Injection_Diagram:
        At("14 injection diagram");
        if (comm::live_pass_settings().Injection_Diagram_Down)
            Q_EMIT places.Injection_Diagram(v);
        break;
    case comm::Live_Step::Calibration_Trace:
        At("17 calibration trace");
        calibration::CLB_Trace_Step(v.Live_Petrol_Times, v.Live_Gas_Times);
        break;
    case comm::Live_Step::Idle_Correction:
        At("20 idle correction");
        Q_EMIT places.Idle_Correction(v);
        break;
    case comm::Live_Step::Gas_Means:
        At("23 gas buttons");
        // On gas the single buttons show which injectors work.
        Q_EMIT places.Gas_Buttons(v);
        break;
    case comm::Live_Step::After_Means:
        // In the injector-set mode all eight buttons show which injectors work.
        At("24.1 injector-set buttons");
        Q_EMIT places.Inject_Set_Buttons(v);
        // The Errors page's lines, when an error bit changed or the page asked for them.
        At("24.2 sensor errors");
        Q_EMIT places.Sensor_Errors(v);
        // The auto-calibration's sums of the petrol time.
        At("24.3 auto-calibration sums");
        calibration::ACB_Live_Sample(v.Live_Petrol_Time);
        // The oscilloscope's recording step, while Record and Start are down.
        At("24.4 oscilloscope recording");
        Q_EMIT places.OSC_Recording(v);
        // The sensitivity window's speed box.
        At("24.5 RPM sensitivity");
        calibration::RPM_Live_Current_Step(v.Live_RPM);
        break;
    case comm::Live_Step::Displays:
        // The page shown: each page writes only while it is the current one.
        At("26 General page");
        Q_EMIT places.General_Page(v);
        At("26 Configuration page");
        Q_EMIT places.Configuration_Page(v);
        At("26 Calibration page");
        Q_EMIT places.Calibration_Page(v);
        At("26 Oscilloscope page");
        Q_EMIT places.Oscilloscope_Page(v);
        // The AutoCalibration page's gas time, speed and lambda, then the run's sample texts:
        // the cylinder being adjusted while its sub-page shows, or the run's averages.
        At("26 AutoCalibration page");
        Q_EMIT places.AutoCalibration_Page(v);
        At("26 adjustment and auto-calibration samples");
        Q_EMIT places.Adjustment_Samples(v);
        calibration::ACB_Live_Displays();
        // Then the windows beside the pages: the new-car wizard's engine speed, the lambda
        // corrector's traces, the floating windows (after the pages, so a replay shows the
        // boxes just written) and the help pop-up's speed.
        At("26 new-car wizard");
        Q_EMIT places.New_Car_Wizard(v);
        At("26 lambda corrector");
        if (calibration::state().Lambda_Form_Shown)
            Q_EMIT places.Lambda_Corrector(v);
        At("26 indicator windows");
        Q_EMIT places.Indicator_Windows(v);
        At("26 help pop-up");
        configuration::MiniCFG_Show_Engine_Speed(v.Live_RPM);
        break;
    case comm::Live_Step::Engine_Speed:
        // The test drive's run, while its window is open.
        At("10.1 test drive");
        Q_EMIT places.Test_Drive(v);
        // The sensitivity window keeps the speed per level.
        At("10.2 RPM sensitivity");
        calibration::RPM_Live_Speed_Step(v.Live_RPM);
        break;
    default: break;
    }
}

void Pages_Turn::Step(comm::Live_Step step, const comm::Live_Values& v) { Live_Pass_Step(step, v); }
void Pages_Turn::Short_Pulse(int32_t) { At("15 short pulse"); }

void Live_Pass_Take_Turn() { comm::add_live_participant(Live_Pass_Turn, &tools::tools_layer().Live_Turn); }

} // namespace monitoring
