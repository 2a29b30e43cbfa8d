/*
 * Two of these entry points log their own name as a step; the other two have empty bodies.
 */
#include "configuration/Configuration_Services.h"

#include "shell/Shell_State.h"

namespace configuration {

void Init_Configuration() { shell::Log_Step("Init_Configuration"); }
void Show_New_Car_Panel() { shell::Log_Step("Show_New_Car_Panel"); }
void Select_CFG_Option() {}
void Clear_Runtime_Marks() {}

} // namespace configuration
