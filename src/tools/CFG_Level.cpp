/*
 * Passes the index found for Level_Type to Apply_Level_Record, then sets two check boxes from the
 * configuration.
 */
#include "tools/CFG_Level.h"

#include "tools/CFG_Editors.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "core/Not_Built.h"

namespace configuration {

void Apply_Level_Type()
{
    Apply_Level_Record(Level_Type_Index(state().Configuration.Level_Type));
    // Read after Apply_Level_Record, so the boxes show what that call left.
    const Configuration_Class& c = state().Configuration;
    Ctl("CheckBox_CFG_Level_Invert").Checked = c.Level_Invert != 0;
    Ctl("CheckBox_CFG_Level_90").Checked = c.Level_90 != 0;
}

void Show_Level_LEDs() { shell::Log_Not_Built("Show_Level_LEDs"); }

} // namespace configuration
