#pragma once
// Shell services that other parts of the program call. Those still to come are stubs that say so
// once; the delayed UI events and the group-box captions live in UI_Events.cpp.
#include <string>

namespace shell {

void Post_UI_Event(int kind, int delay_ms);
void Run_UI_Event();
void Apply_Color_Scheme();
void Caption_Group_Boxes();

// Cursor numbers of the help cursor and the plain one.
inline constexpr int crDefault = 0;
inline constexpr int crHelp = -20;

} // namespace shell
