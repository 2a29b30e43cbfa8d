#include "link/Link_State.h"
#include "core/Program_Global.h"

namespace comm {

State& state() { return shell::Program_Global<State>(); }
void reset_state() { shell::Program_Global<State>() = State{}; }

void Reset_Block_Lengths()
{
    State& l = state();
    l.Live_Block_Length = Default_Live_Block_Length;
    l.Config_Block_Length = Default_Config_Block_Length;
    l.Map_Block_Length = Default_Map_Block_Length;
    l.Table_Block_Length = Default_Table_Block_Length;
}

} // namespace comm
