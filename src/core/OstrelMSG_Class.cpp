/*
 * Keeps a list of up to ten distinct status texts and shows them in turn on the panel. A new text
 * is shown at once, and each Next_Status_Message moves on by one entry, wrapping at the end.
 * Removing a text moves on too, which hides the panel once the last one is gone.
 */
#include "core/OstrelMSG_Class.h"
#include "core/Core_Layer_State.h"

namespace shell {

std::unique_ptr<OstrelMSG_Class> Status_Messages;
uint8_t& Status_Shown_Flag() { return core_layer().Status_Shown; }

void OstrelMSG_Class::Show_Status_Message(int color_slot, const std::string& text)
{
    if (Panel)
        Panel->Timer_On();
    Status_Shown_Flag() = 1;
    if (Panel)
        Panel->Show(color_slot, text);
}

void OstrelMSG_Class::Add_Status_Message(int color_slot, const std::string& text)
{
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (Msg_Text[i] == text)
            return;
    // Full: the conditions listed first keep their place and the new text is not shown.
    if (n >= Capacity)
        return;
    Msg_Slot[n] = color_slot;
    Msg_Text[n] = text;
    Msg_Count = static_cast<uint8_t>(n + 1);
    // The new entry is the last, so the next step wraps round to entry 1.
    Msg_Current = Msg_Count;
    Show_Status_Message(color_slot, text);
}

void OstrelMSG_Class::Remove_Status_Message(const std::string& text)
{
    if (Panel)
        Panel->Timer_Off();
    int n = Count();
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i) {
        if (Msg_Text[i] != text)
            continue;
        // Closes the gap so that the valid entries stay contiguous and in the order they were
        // added.
        for (int j = i; j + 1 < n; ++j) {
            Msg_Slot[j] = Msg_Slot[j + 1];
            Msg_Text[j] = Msg_Text[j + 1];
        }
        --n;
        Msg_Slot[n] = 0;
        Msg_Text[n].clear();
        Msg_Count = static_cast<uint8_t>(n);
        break;
    }
    // Also reached when the text was not listed: the timer stopped above is started again there.
    Next_Status_Message();
}

void OstrelMSG_Class::Next_Status_Message()
{
    if (Panel)
        Panel->Timer_Off();
    const int n = Count();
    if (n == 0) {
        if (Panel)
            Panel->Hide();
        Status_Shown_Flag() = 0;
        return;
    }
    // Entries count from 1: with three listed, 2 goes to 3 and 3 to 1. A Msg_Current left beyond a
    // shortened list also goes to 1, so the index below stays valid.
    Msg_Current = static_cast<uint8_t>(Msg_Current + 1 <= n ? Msg_Current + 1 : 1);
    Status_Shown_Flag() = 1;
    if (Panel)
        Panel->Show(Msg_Slot[Msg_Current - 1], Msg_Text[Msg_Current - 1]);
    if (Panel)
        Panel->Timer_On();
}

void Show_Status_Message(int color_slot, const std::string& text)
{
    if (Status_Messages)
        Status_Messages->Show_Status_Message(color_slot, text);
}

void Add_Status_Message(int color_slot, const std::string& text)
{
    if (Status_Messages)
        Status_Messages->Add_Status_Message(color_slot, text);
}

void Remove_Status_Message(const std::string& text)
{
    if (Status_Messages)
        Status_Messages->Remove_Status_Message(text);
}

void Next_Status_Message()
{
    if (Status_Messages)
        Status_Messages->Next_Status_Message();
}

} // namespace shell
