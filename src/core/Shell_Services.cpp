#include "core/Shell_Services.h"

namespace shell {

void Post_UI_Event(int, int) {}
void Run_UI_Event() {}
void Apply_Color_Scheme() {}
void Caption_Group_Boxes() {}
void Hint_Main_Window_English() {}
void Set_Help_Cursor(int) {}
void Set_Help_Cursor_CFG(int) {}
void Set_Show_Hint_All(bool) {}

} // namespace shell
