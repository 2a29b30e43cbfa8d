#pragma once
// Built-in English texts of single windows. Translation asks them after the two general tables, in
// the order of Window_Text_Tables; each stays empty until its window is built.
#include "texts/Text_Table.h"

#include <span>

namespace texts {

Text_Table DTB_Text_En();        // client database window
Text_Table Drive_Text_En();      // test-drive window
Text_Table RPM_Scaler_Text_En(); // RPM prescaler wizard window
Text_Table Loader_Text_En();     // firmware loader window
Text_Table PSW_Text_En();        // device password window
Text_Table Lambda_Text_En();     // lambda corrector window
Text_Table Sound_Text_En();      // sound settings window
Text_Table Font_Text_En();       // font window
Text_Table Color_Slot_Caption(); // captions of the colour slots
Text_Table Program_Text_En();    // this program's own messages and Configuration page captions

// The tables above, in the order they are asked; the first that holds a key gives its text.
using Table_Source = Text_Table (*)();
std::span<const Table_Source> Window_Text_Tables();

} // namespace texts
