#include "core/Shell_Services.h"

#include "core/Not_Built.h"

namespace shell {

void Post_UI_Event(int, int) { Log_Not_Built("Post_UI_Event"); }
void Run_UI_Event() { Log_Not_Built("Run_UI_Event"); }
void Apply_Color_Scheme() { Log_Not_Built("Apply_Color_Scheme"); }
void Caption_Group_Boxes() { Log_Not_Built("Caption_Group_Boxes"); }
void Hint_Main_Window_English() { Log_Not_Built("Hint_Main_Window_English"); }
void Set_Help_Cursor(int) { Log_Not_Built("Set_Help_Cursor"); }
void Set_Help_Cursor_CFG(int) { Log_Not_Built("Set_Help_Cursor_CFG"); }
void Set_Show_Hint_All(bool) { Log_Not_Built("Set_Show_Hint_All"); }

} // namespace shell
