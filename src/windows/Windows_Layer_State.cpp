/*
 * Keeps the one layer state reachable and clears its windows, labels and skin at its end.
 */
#include "windows/Windows_Layer_State.h"

namespace windows {

Windows_Layer_State* Windows_Layer_State::Current = nullptr;

Windows_Layer_State::~Windows_Layer_State()
{
    // A window already destroyed reads as null here, which delete ignores.
    for (QPointer<monitoring::TForm_ICO>& w : Indicators.Window)
        delete w.data();
    shell::Free_Skin_Caption_Labels();
    shell::Set_Skin_Active(false);
}

Windows_Layer_State& windows_layer()
{
    return shell::Layer_State_Mark<Windows_Layer_State>::In_Place(Windows_Layer_State::Current, "windows");
}

} // namespace windows
