#include "windows/monitoring/Live_Pass_Pages.h"

#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "tools/monitoring/Live_Page_Displays.h"
#include "tools/monitoring/Live_Pass.h"
#include "windows/monitoring/Live_Status_View.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/calibration/TForm_Lambda.h"
#include "windows/monitoring/TForm_OG_Drive.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/monitoring/TabSheet_Errors.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace monitoring {

namespace {

template <typename F>
void On_General_Page(F&& f)
{
    if (TabSheet_General* p = TabSheet_General::Instance())
        f(*p);
}

template <typename F>
void On_OSC_Page(F&& f)
{
    if (TabSheet_Oscilloscope* p = TabSheet_Oscilloscope::Instance())
        f(*p);
}

} // namespace

std::vector<QMetaObject::Connection> Take_Live_Places()
{
    Live_Pass_Events& places = live_pass_events();
    std::vector<QMetaObject::Connection> made;
    auto Take_Live_Place = [&](auto signal, auto work) {
        made.push_back(QObject::connect(&places, signal, std::move(work)));
    };
    Take_Live_Place(&Live_Pass_Events::Inject_Set_Mode, [](const comm::Live_Values& v) {
        On_General_Page([&v](TabSheet_General& p) {
            if (Inject_Set_Asked(v.Reply_Bytes[4], p.Button_GEN_Inject_Set->isChecked())) {
                const QSignalBlocker quiet(p.Button_GEN_Inject_Set);
                p.Button_GEN_Inject_Set->setChecked(true);
                p.Apply_Inject_Set_Mode();
            }
        });
    });
    Take_Live_Place(&Live_Pass_Events::Test_Drive, [](const comm::Live_Values& v) {
        if (TForm_OG_Drive* f = TForm_OG_Drive::Instance(); f && f->Drive.State.Drive_Window_Open)
            f->Test_Drive_Update(v.Live_RPM);
    });
    Take_Live_Place(&Live_Pass_Events::Status_Block, [](const comm::Live_Values&) { Live_Status_Step(); });
    Take_Live_Place(&Live_Pass_Events::Injection_Diagram, [](const comm::Live_Values& v) {
        On_General_Page([&v](TabSheet_General& p) { p.Draw_Injection_Diagram(v); });
    });
    Take_Live_Place(&Live_Pass_Events::Idle_Correction, [](const comm::Live_Values&) {
        On_General_Page([](TabSheet_General& p) { p.Check_Idle_Correction_Ready(); });
    });
    Take_Live_Place(&Live_Pass_Events::Gas_Buttons, [](const comm::Live_Values& v) {
        On_General_Page([&v](TabSheet_General& p) {
            p.Move_Gas_Buttons(Gas_Buttons_In_Gas(v.Injector_On_Flags,
                                                  configuration::state().Configuration.Inject_Num));
            p.Update_Gas_Fors_All();
        });
    });
    Take_Live_Place(&Live_Pass_Events::Inject_Set_Buttons, [](const comm::Live_Values& v) {
        On_General_Page([&v](TabSheet_General& p) {
            if (p.Button_GEN_Inject_Set->isChecked())
                p.Move_Gas_Buttons(Gas_Buttons_In_Inject_Set(v.Injector_On_Flags));
        });
    });
    Take_Live_Place(&Live_Pass_Events::Sensor_Errors, [](const comm::Live_Values&) { Check_Sensor_Errors(); });
    Take_Live_Place(&Live_Pass_Events::OSC_Recording, [](const comm::Live_Values& v) {
        On_OSC_Page([&v](TabSheet_Oscilloscope& p) { p.Record_OSC_Sample(v); });
    });
    Take_Live_Place(&Live_Pass_Events::General_Page, [](const comm::Live_Values& v) {
        On_General_Page([&v](TabSheet_General& p) {
            if (p.Is_Current_Page())
                p.Show_Live_Displays(v);
        });
    });
    Take_Live_Place(&Live_Pass_Events::Calibration_Page, [](const comm::Live_Values& v) {
        if (calibration::TabSheet_Calibration* p = calibration::TabSheet_Calibration::Instance(); p && p->Is_Current_Page())
            p->Show_CLB_Live_Values(v);
    });
    Take_Live_Place(&Live_Pass_Events::Oscilloscope_Page, [](const comm::Live_Values& v) {
        On_OSC_Page([&v](TabSheet_Oscilloscope& p) { p.Show_OSC_Live_Values(v); });
    });
    Take_Live_Place(&Live_Pass_Events::AutoCalibration_Page, [](const comm::Live_Values& v) {
        if (calibration::TabSheet_AutoCalibration* p = calibration::TabSheet_AutoCalibration::Instance())
            p->Show_Live_Values(v);
    });
    Take_Live_Place(&Live_Pass_Events::Lambda_Corrector, [](const comm::Live_Values& v) {
        if (calibration::TForm_Lambda* f = calibration::TForm_Lambda::Instance())
            f->Lambda_Add_Input_Sample(v.Live_Lambda, v.Live_Lambda_Output);
    });
    Take_Live_Place(&Live_Pass_Events::Indicator_Windows, [](const comm::Live_Values& v) {
        if (indicator_state().Any_Indicator_Open)
            Show_Indicator_Values(v);
    });
    return made;
}

} // namespace monitoring
