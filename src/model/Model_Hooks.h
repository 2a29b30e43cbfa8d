#pragma once
// What the configuration model sets off in higher layers: the pages' work after a change of the
// model, and the link's set-up that follows the firmware version. src/program/Wiring.cpp binds
// these once at start-up; an empty hook is skipped.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace configuration {

struct Model_Hooks {
    // Configuration page.
    std::function<void()> Show_CFG;
    std::function<void(bool on)> Enable_Inject_Auto;
    std::function<void(bool on)> Enable_Inject_Timing_Editors;
    std::function<void(bool on)> Enable_Inject_Num_Editor;
    // After Apply_Inject_Type: the timing editors show the type's timing (free_type: "ANOTHER").
    std::function<void(bool free_type)> Show_Inject_Timing;
    // The step of the injection-period editor, which counts in finer units from firmware 4.00.
    std::function<void(int32_t step)> Set_Inject_Period_Step;
    // A pressure sensor chosen by name: its value is stored, shown and written.
    std::function<void(int32_t value)> Apply_Pressure_Sensor;
    // The option list selects its current group again (the page becomes the active one).
    std::function<void()> Select_CFG_Option;

    // Calibration and General pages: the chart, the injector factors, the RPM-dependence grid and
    // the jets bar follow the injector type and the car file.
    std::function<void()> CLB_Draw_Chart;
    std::function<void()> ADJ_Show_Factors;
    std::function<void()> Depend_Init_Grid;
    std::function<void()> Depend_Rebuild_Grid;
    std::function<void()> Setup_GEN_Jets_Bar;
    std::function<void()> Draw_GEN_Jets_Bar;
    // The lambda trends set up again for a new lambda divisor.
    std::function<void()> Restart_Lambda_Trends;

    // Link: what follows a firmware version or work hours read from a car file, and the gates of
    // the features that depend on the version.
    std::function<void()> Parse_Firmware_Version;
    std::function<void()> Show_Work_Hours;
    std::function<void()> Apply_Capabilities;
    std::function<void()> Version_Gate_Inject_Auto;
    std::function<void()> Version_Gate_Inject_Auto_Value;
    std::function<void()> Version_Gate_Inject_Correction;
    // A new model: the link expects the block lengths of a controller not identified yet.
    std::function<void()> Reset_Block_Lengths;
    // The car file holds every parameter written to the controller so far.
    std::function<void()> Car_File_Saved;
    // The pressure-sensor box shows a sensor's name.
    std::function<void(const std::string& name)> Show_MAP_Sensor_Name;
    // The level group's pictures at start-up: the marker drawn at a scale's top, all LEDs lit.
    std::function<void(int32_t maximum)> Init_Level_Marker;
    std::function<void()> Init_Level_LEDs;
    // The main window's new-car start panel.
    std::function<void()> Show_New_Car_Panel;
    // The lambda corrector window's settings into the configuration's words (while it is shown).
    std::function<void()> Encode_Lambda_Words;
    // A new lambda sensor type: the corrector is offered for "0 - 1 V" only.
    std::function<void()> Lambda_Type_Changed;
    // The Settings page shows the car file's folder and name.
    std::function<void()> Show_Car_File_Names;
};

// Names every hook of the struct with whether it is bound.
template <typename Visit>
void for_each_hook(const Model_Hooks& h, Visit&& visit)
{
    visit("Show_CFG", bool(h.Show_CFG));
    visit("Enable_Inject_Auto", bool(h.Enable_Inject_Auto));
    visit("Enable_Inject_Timing_Editors", bool(h.Enable_Inject_Timing_Editors));
    visit("Enable_Inject_Num_Editor", bool(h.Enable_Inject_Num_Editor));
    visit("Show_Inject_Timing", bool(h.Show_Inject_Timing));
    visit("Set_Inject_Period_Step", bool(h.Set_Inject_Period_Step));
    visit("Apply_Pressure_Sensor", bool(h.Apply_Pressure_Sensor));
    visit("Select_CFG_Option", bool(h.Select_CFG_Option));
    visit("CLB_Draw_Chart", bool(h.CLB_Draw_Chart));
    visit("ADJ_Show_Factors", bool(h.ADJ_Show_Factors));
    visit("Depend_Init_Grid", bool(h.Depend_Init_Grid));
    visit("Depend_Rebuild_Grid", bool(h.Depend_Rebuild_Grid));
    visit("Setup_GEN_Jets_Bar", bool(h.Setup_GEN_Jets_Bar));
    visit("Draw_GEN_Jets_Bar", bool(h.Draw_GEN_Jets_Bar));
    visit("Restart_Lambda_Trends", bool(h.Restart_Lambda_Trends));
    visit("Parse_Firmware_Version", bool(h.Parse_Firmware_Version));
    visit("Show_Work_Hours", bool(h.Show_Work_Hours));
    visit("Apply_Capabilities", bool(h.Apply_Capabilities));
    visit("Version_Gate_Inject_Auto", bool(h.Version_Gate_Inject_Auto));
    visit("Version_Gate_Inject_Auto_Value", bool(h.Version_Gate_Inject_Auto_Value));
    visit("Version_Gate_Inject_Correction", bool(h.Version_Gate_Inject_Correction));
    visit("Reset_Block_Lengths", bool(h.Reset_Block_Lengths));
    visit("Car_File_Saved", bool(h.Car_File_Saved));
    visit("Show_MAP_Sensor_Name", bool(h.Show_MAP_Sensor_Name));
    visit("Init_Level_Marker", bool(h.Init_Level_Marker));
    visit("Init_Level_LEDs", bool(h.Init_Level_LEDs));
    visit("Show_New_Car_Panel", bool(h.Show_New_Car_Panel));
    visit("Encode_Lambda_Words", bool(h.Encode_Lambda_Words));
    visit("Lambda_Type_Changed", bool(h.Lambda_Type_Changed));
    visit("Show_Car_File_Names", bool(h.Show_Car_File_Names));
}
// A hook added to the struct and not to the visitor fails here.
static_assert(sizeof(Model_Hooks) == 30 * sizeof(std::function<void()>), "for_each_hook names every Model_Hooks field");


Model_Hooks& hooks();

// Runs a hook when it is bound.
template <class Hook, class... Args>
void Call(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace configuration
