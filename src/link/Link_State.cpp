/*
 * Holds the link's state in one object of the link layer and offers small functions to read and
 * change it. Edits put parameter letters in a queue; Release_Param_Letters opens it when the
 * debounce ends, and Next_Pending_Param_Letter then feeds the rest at replies. Both hand a letter
 * over through Request_Code, the single job slot, and only while it is 0.
 */
#include "link/Link_State.h"
#include "link/Link_Layer_State.h"
#include "core/Shell_State.h"

#include <algorithm>

namespace comm {

State& state() { return link_layer().Link; }
// The object is overwritten in place, so a State& taken earlier stays valid, but the List_Protocol
// it owned is destroyed.
void reset_state() { state() = State{}; }
const State& view() { return state(); }
void Request_Job(uint8_t code) { state().Request_Code = code; }
uint8_t Protocol_In_Use() { return state().Sending_Buf[0]; }

void Queue_Param_Letter(uint8_t letter) { state().Pending_Param_Letters.Add(letter); }

uint8_t Release_Param_Letters()
{
    State& s = state();
    // Set before the test below: if the letters have to wait, this mark is what lets
    // Next_Pending_Param_Letter send them later. Take withdraws it once the queue is empty.
    s.Pending_Param_Letters.Released = true;
    // A job already asked for, or a run under way, would be lost if the letter took its place:
    // the letters follow it one per reply (Next_Pending_Param_Letter).
    if (s.Request_Code != 0 || Write_Run_Under_Way())
        return 0;
    s.Request_Code = s.Pending_Param_Letters.Take();
    return s.Request_Code;
}

void Mark_CFG_Unsaved(bool unsaved) { state().CFG_Unsaved_Flag = unsaved; }
void Mark_Inject_Mode_Changed(bool changed) { state().Inject_Mode_Changed_Flag = changed; }
void Close_After_Reply() { state().Close_After_Reply_Flag = 1; }
void Set_Port_Search(bool on) { state().Port_Search_Flag = on; }
void Clear_Port_Fault() { state().Port_Fault_Flag = 0; }
void Clear_Port_Open() { state().Port_Open_Flag = 0; }
void Restart_Identify_Tries() { state().Identify_Tries = 0; }

void Set_Start_Up_State()
{
    State& l = state();
    l.Model_Caption.clear();
    l.Port_Fault_Flag = 0;
    l.Port_Open_Flag = 0;
    // Goes through the setter so that the shell's copy is cleared too. Fields not named here, such
    // as the firmware version and the waiting letters, keep their values.
    Set_Link_Up(false);
    l.CFG_Write_Chain_Flag = 0;
    l.Initial_Read_Flag = 0;
    l.Inject_Mode_Changed_Flag = 0;
    l.List.Control_Word = 0;
    l.Extended_Feature_Flag = 0;
    l.Level_Software_Flag = 0;
    l.Work_State = Work_Automat;
    l.Power_Input_Flag = 1;
    l.Temperature_First_Use = 1;
}
void Set_Link_Up(bool up)
{
    state().Link_Up_Flag = up;
    shell::state().Link_Up = up;
}

void Set_Engine_Turning(bool turning) { state().Engine_Turning_Flag = turning; }
void Set_Work_State(uint8_t work_state) { state().Work_State = work_state; }

void Take_Simulated_Reply(const uint8_t* bytes, size_t count)
{
    State& s = state();
    // A frame shorter than the buffer leaves the older bytes behind it in place.
    std::copy(bytes, bytes + std::min(sizeof s.Receive_Buf, count), s.Receive_Buf);
}

void Set_Firmware_Version(int32_t version) { state().Firmware_Version = version; }
void Set_Initial_Read(bool on) { state().Initial_Read_Flag = on; }

void Remember_Controller_Errors(uint8_t first, uint8_t second)
{
    state().Controller_Error_Bits[0] = first;
    state().Controller_Error_Bits[1] = second;
}

void Set_Sensor_Errors_Refresh(bool on) { state().Sensor_Errors_Refresh = on; }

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
    // 0 cannot be queued, because Take answers 0 for an empty queue and Request_Code uses 0 for no
    // job.
    if (letter == 0 || std::find(Letters_.begin(), Letters_.end(), letter) != Letters_.end())
        return;
    Letters_.push_back(letter);
}

uint8_t Pending_Letter_Queue::Take()
{
    if (Letters_.empty()) {
        // An empty queue also loses its release, so a letter added afterwards waits for a debounce
        // of its own.
        Released = false;
        return 0;
    }
    const uint8_t l = Letters_.front();
    Letters_.erase(Letters_.begin());
    // With 65 and 70 released, the first call returns 65 and leaves the queue open; the second
    // returns 70 and closes it.
    if (Letters_.empty())
        Released = false;
    return l;
}

void Pending_Letter_Queue::Clear()
{
    Letters_.clear();
    Released = false;
}

// Sending_Buf still holds the last frame after the link has dropped, so its header counts only
// while the link is up.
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
