#pragma once
// What the shell asks of live monitoring at start-up, on page changes and at shutdown.
namespace monitoring {

void Init_Oscilloscope();
void Draw_GEN_Lambda_Trend();
void Init_GEN_Lambda_Trend();
void Build_Inject_Panels();
void Play_Welcome_Sound();
void Save_OSC_Settings();

} // namespace monitoring
