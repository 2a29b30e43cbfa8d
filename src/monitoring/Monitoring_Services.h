#pragma once
// What the shell asks of live monitoring at start-up, on page changes and at shutdown.
#include "texts/Text_Table.h"

namespace monitoring {

void Init_Oscilloscope();
void Draw_GEN_Lambda_Trend();
void Init_GEN_Lambda_Trend();
void Build_Inject_Panels();
void Play_Welcome_Sound();
void Save_OSC_Settings();

// Built-in English texts of the windows below, asked after the general tables; filled in with them.
texts::Text_Table Drive_Text_En(); // test-drive window
texts::Text_Table Sound_Text_En(); // sound settings window

} // namespace monitoring
