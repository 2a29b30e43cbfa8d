#include "link/Link_State.h"
#include "core/Program_Global.h"

#include <algorithm>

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

void Pending_Letter_Queue::Add(uint8_t letter)
{
    if (letter == 0 || std::find(Letters_.begin(), Letters_.end(), letter) != Letters_.end())
        return;
    Letters_.push_back(letter);
}

uint8_t Pending_Letter_Queue::Take()
{
    if (Letters_.empty()) {
        Released = false;
        return 0;
    }
    const uint8_t l = Letters_.front();
    Letters_.erase(Letters_.begin());
    if (Letters_.empty())
        Released = false;
    return l;
}

void Pending_Letter_Queue::Clear()
{
    Letters_.clear();
    Released = false;
}

bool Link_Speaks_List() { return state().Link_Up_Flag && state().Sending_Buf[0] == List_Protocol; }

bool Next_Pending_Param_Letter(bool write_in_progress)
{
    State& s = state();
    Pending_Letter_Queue& q = s.Pending_Param_Letters;
    if (!q.Released || q.Empty() || s.Request_Code != 0 || write_in_progress)
        return false;
    s.Request_Code = q.Take();
    return true;
}

} // namespace comm
