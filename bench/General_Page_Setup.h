#pragma once
// The General page at its busiest, as the live benches time it: eight cylinders with their rows,
// the diagram, averaging over 20 replies, the lambda trend and the jets bar.
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

namespace bench {

inline void Busy_General_Page(monitoring::TabSheet_General& page)
{
    configuration::Configuration_Class& c = configuration::state().Configuration;
    c.Inject_Num = 8;
    c.Liambda_Sensor = 1;
    c.Lambda_Divisor = 5;
    c.Inject_Type = "REG";
    shell::Settings().GEN_Averaging = 1;
    page.CheckBox_GEN_Averaging->setChecked(true);
    page.CheckBox_GEN_AveragingClick();
    page.UpDown_GEN_Averaging->setValue(20);
    page.Build_Inject_Panels();
    page.Button_GEN_Injection_Diagram->setChecked(true);
    page.Button_GEN_Injection_DiagramClick();
    monitoring::Init_GEN_Lambda_Trend();
    monitoring::Setup_GEN_Jets_Bar();
}

// What the decoding alone, the baseline, reads besides the frame: the link's and the busy page's.
inline comm::Live_Inputs Busy_Page_Decoder_Inputs()
{
    const comm::State& s = comm::state();
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    comm::Live_Inputs in;
    in.Firmware_Version = s.Firmware_Version;
    in.Live_Block_Length = s.Live_Block_Length;
    in.Inject_Num = c.Inject_Num;
    in.Pressure = {c.Pressure_1_Bar, s.Pressure_Factor};
    in.GEN_Averaging = true;
    in.GEN_Averaging_Num = 20;
    in.Injection_Diagram_Down = true;
    return in;
}

} // namespace bench
