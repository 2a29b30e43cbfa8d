#pragma once
// Shell services that other parts of the program call; each is filled in with its own feature.
#include <string>
#include "texts/Text_Table.h"

namespace shell {

void Post_UI_Event(int kind, int delay_ms);
void Run_UI_Event();
void Apply_Color_Scheme();
void Caption_Group_Boxes();
void Hint_Main_Window_English();
void Set_Help_Cursor(int cursor);
void Set_Help_Cursor_CFG(int cursor);
void Set_Show_Hint_All(bool on);

inline constexpr int crDefault = 0;
inline constexpr int crHelp = -20;

// Built-in English texts of the windows below, asked after the general tables; filled in with them.
texts::Text_Table Font_Text_En(); // font window
texts::Text_Table Color_Slot_Caption(); // captions of the colour slots

} // namespace shell
