#pragma once
// What the shell asks of the configuration side at start-up and on page changes.
namespace configuration {

void Init_Configuration();
void Show_New_Car_Panel();
void Select_CFG_Option();
// Run-time marks cleared when the main window is created.
void Clear_Runtime_Marks();

} // namespace configuration
