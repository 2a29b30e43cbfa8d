/*
 * Gives four help and hint calls a body that changes nothing and only passes its name to
 * Log_Not_Built.
 */
#include "core/Shell_Services.h"

#include "core/Not_Built.h"

namespace shell {

void Hint_Main_Window_English() { Log_Not_Built("Hint_Main_Window_English"); }
void Set_Help_Cursor(int) { Log_Not_Built("Set_Help_Cursor"); }
void Set_Help_Cursor_CFG(int) { Log_Not_Built("Set_Help_Cursor_CFG"); }
void Set_Show_Hint_All(bool) { Log_Not_Built("Set_Show_Hint_All"); }

} // namespace shell
