/*
 * Holds user-interface steps until they are due and runs them one at a time. Post_UI_Event appends
 * a step and starts the timer if it is idle; Run_UI_Event stops the timer, runs the head, removes
 * it and arms the timer for the next entry. The queue and the timer pointer both live in the core
 * layer's state, and a null pointer counts as an idle timer.
 */
#include "core/UI_Events.h"
#include "core/Core_Layer_State.h"

#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "core/Shell_Services.h"
#include "core/Translate.h"

namespace shell {

namespace {

UI_Event_Timer_Seam* Event_Timer() { return core_layer().UI_Event_Timer; }

bool Timer_Active()
{
    const UI_Event_Timer_Seam* timer = Event_Timer();
    return timer && timer->Active();
}

} // namespace

UI_Event_Queue_State& UI_Event_Queue() { return core_layer().UI_Events; }

void Set_UI_Event_Timer(UI_Event_Timer_Seam* timer) { core_layer().UI_Event_Timer = timer; }

void Reset_UI_Event_Queue() { UI_Event_Queue() = {}; }

void Arm_UI_Event_Timer(int32_t delay_ms)
{
    if (UI_Event_Timer_Seam* timer = Event_Timer())
        timer->Arm(delay_ms);
}

void Post_UI_Event(int kind, int delay_ms)
{
    UI_Event_Queue_State& q = UI_Event_Queue();
    // The running step still sits in entry 0, so a step that posts its own kind is dropped here.
    for (int32_t i = 0; i < q.Count; ++i)
        if (q.Entries[static_cast<size_t>(i)].Kind == kind)
            return;
    if (q.Count < UI_Event_Queue_Size) {
        q.Entries[static_cast<size_t>(q.Count++)] = {static_cast<uint8_t>(kind), delay_ms};
        // Kinds 1 and 2 do their first half now; the rest follows when they are due.
        if (kind == UI_Event_Skin_Start)
            Q_EMIT shell_events().Skin_Start_Posted();
        else if (kind == UI_Event_Skin_Switch)
            Q_EMIT shell_events().Skin_Switch_Posted();
    }
    // A running timer waits for its own entry; it is not restarted.
    if (!Timer_Active() && q.Count > 0)
        Arm_UI_Event_Timer(q.Entries[static_cast<size_t>(q.Count - 1)].Delay);
}

void Run_UI_Event()
{
    UI_Event_Queue_State& q = UI_Event_Queue();
    if (UI_Event_Timer_Seam* timer = Event_Timer())
        timer->Stop();
    if (q.Count <= 0)
        return;
    switch (q.Entries[0].Kind) {
    case UI_Event_Skin_Start: Skin_Start_Run(); break;
    case UI_Event_Skin_Switch: Q_EMIT shell_events().Skin_Switch_Due(); break;
    case UI_Event_General_Page: Q_EMIT shell_events().General_Page_Due(); break;
    case UI_Event_Recolor: Apply_Color_Scheme(); break;
    default: break;
    }
    // The step may have posted more; they wait behind the entry that follows.
    if (q.Count <= 1) {
        q.Count = 0;
        return;
    }
    // With only kind 1 queued and skins on, the step raises Count from 1 to 2; the shift then
    // leaves kind 2 at the head with its 500 ms.
    for (int32_t i = 1; i < q.Count; ++i)
        q.Entries[static_cast<size_t>(i - 1)] = q.Entries[static_cast<size_t>(i)];
    --q.Count;
    Arm_UI_Event_Timer(q.Entries[0].Delay);
}

void Skin_Start_Run()
{
    if (Settings().Skin_On)
        Post_UI_Event(UI_Event_Skin_Switch, 500);
    else
        Q_EMIT shell_events().Greeting_Due();
}

// Directly connected slots run inside the emit, and so between the two translation calls.
void Caption_Group_Boxes()
{
    Begin_Translation();
    Q_EMIT shell_events().Group_Box_Captions_Due();
    End_Translation();
}

// The span crosses the year's end, so each side is tested apart: 20 December and 15 January give
// false.
bool Greeting_Season(int month, int day) { return (month == 12 && day >= 21) || (month == 1 && day <= 14); }

} // namespace shell
