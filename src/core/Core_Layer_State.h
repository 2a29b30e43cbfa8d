#pragma once
// The core layer's state in one object. The program object makes it first and drops it last; a
// test starts from a fresh one by making a fresh program. One exists at a time.
#include "core/Layer_State_Mark.h"
#include "core/Color_Slots.h"
#include "core/Not_Built.h"
#include "core/Param_File.h"
#include "core/Shell_Events.h"
#include "core/Font_Settings.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "core/UI_Events.h"

namespace shell {

class Core_Layer_State {
public:
    Core_Layer_State() = default;
    Core_Layer_State(const Core_Layer_State&) = delete;
    Core_Layer_State& operator=(const Core_Layer_State&) = delete;

private:
    static Core_Layer_State* Current;
    friend Core_Layer_State& core_layer();
    shell::Layer_State_Mark<Core_Layer_State> Mark{Current, this, "core"};

public:
    // First, so that it is made before and dropped after every member that tells it something.
    Shell_Events Events;
    State Shell;
    Settings_Class Settings;
    Translation_State Translation;
    Message_State Message;
    Color_State Colors = Fresh_Color_State();
    Font_State Fonts;
    UI_Event_Queue_State UI_Events;
    // Set by the main window; a fresh program has none until the wiring takes it from the window.
    Settings_View_State Settings_View;
    UI_Event_Timer_Seam* UI_Event_Timer = nullptr;
    // The parameter file open for reading or writing.
    Param_File_Class Param_File;
    Not_Built_Log Not_Built;
    // Set while the status panel shows a message of the main window's list.
    uint8_t Status_Shown = 0;
};

// The one in place; stops the program when there is none (a state read before start-up).
Core_Layer_State& core_layer();

} // namespace shell
