#pragma once
// The delayed user-interface steps: a short queue that the main window's Timer_Event works off one
// entry at a time, so that loading or dropping a skin runs in steps with pauses between them.
// The queue and its order are here; the steps themselves are signals of Shell_Events, and the
// main window's timer is reached through a seam.
#include <array>
#include <cstdint>

namespace shell {

enum UI_Event_Kind : uint8_t {
    UI_Event_Skin_Start = 1,
    UI_Event_Skin_Switch = 2,
    UI_Event_General_Page = 3,
    UI_Event_Recolor = 4,
};

inline constexpr int UI_Event_Queue_Size = 10;

struct UI_Event {
    uint8_t Kind = 0;
    int32_t Delay = 0;  // ms
};

// Entry 0 is the head; only the first Count entries are valid, and no kind is held twice.
struct UI_Event_Queue_State {
    std::array<UI_Event, UI_Event_Queue_Size> Entries{};
    int32_t Count = 0;
};
UI_Event_Queue_State& UI_Event_Queue();

// The main window's Timer_Event, which runs the queue: the core has no window of its own. The
// program gives it (tests a fake); without one the queue only fills.
class UI_Event_Timer_Seam {
public:
    virtual ~UI_Event_Timer_Seam() = default;
    virtual bool Active() const = 0;
    // The interval set and the timer switched on.
    virtual void Arm(int32_t delay_ms) = 0;
    virtual void Stop() = 0;
};
void Set_UI_Event_Timer(UI_Event_Timer_Seam* timer);

// The queue emptied; the timer stays.
void Reset_UI_Event_Queue();

// Timer_Event gets the interval and is switched on.
void Arm_UI_Event_Timer(int32_t delay_ms);

// Kind 1 due: with skins on the switch follows in 500 ms, otherwise only the greeting check.
void Skin_Start_Run();

// The greeting's season: 21 December to 14 January, both included.
bool Greeting_Season(int month, int day);

} // namespace shell
