#pragma once
// The whole configuration into the page's controls, and the change marks against the reference
// values (factory settings, by gas kind and firmware generation where they differ).
#include <cstdint>

namespace configuration {

// The whole model to the Configuration page.
void Show_CFG();
// The pressure-sensor editor takes a sensor's value: stores Pressure_1_Bar, shows it, requests
// its write and marks changes.
void Apply_Pressure_Sensor(int32_t value);
void CFG_Show_Parameters();
void CFG_Show_Supports();
void CFG_Show_Influences();
void Show_Car_Record();
// The controller's identity and work hours for the About page.
void Show_About_Fields();
void Show_Level_Sensor();
void Mark_CFG_Changes();

} // namespace configuration
