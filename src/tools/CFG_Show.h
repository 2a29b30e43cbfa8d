#pragma once
// The whole configuration into the page's controls, and the change marks against the reference
// values (factory settings, by gas kind and firmware generation where they differ).
namespace configuration {

// Show_CFG itself is declared with the configuration services.
void CFG_Show_Parameters();
void CFG_Show_Supports();
void CFG_Show_Influences();
void Show_Car_Record();
// The controller's identity and work hours for the About page.
void Show_About_Fields();
void Show_Level_Sensor();
void Mark_CFG_Changes();

} // namespace configuration
