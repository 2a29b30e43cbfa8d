#pragma once
// What the Configuration page's check boxes, radio buttons, combo boxes and buttons do: each turns
// a user action into a change of the configuration, a write request for the letter that carries
// it, a job for the link, or a window of another part of the program. They work on the page's
// control states (Ctl) and the model, so they run without a window; the page binds its widgets to
// them and mirrors the states afterwards.
//
// A check box's or radio button's handler runs when the user clicks it and whenever code changes
// it (Set_Checked), as the page always did; filling the page from the model sets states directly.
#include "tools/configuration/CFG_Control_Names.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace configuration {

// ---- Option rows ----

// One option check box or radio button: its field (a parameter-table row, which gives the write
// letter and the change-mark reference) and what the table does not hold.
struct Option_Row {
    const char* Control;
    const char* Field;
    // The editors that follow the option; on = the option's new state.
    void (*Enabling)(bool on) = nullptr;
    // -1: the field's write letter; 0: nothing is written.
    int16_t Letter = -1;
    bool Marks = true;
    // The field takes the negation of the check state.
    bool Inverted = false;
    // Runs before the field is stored (the level LEDs read the box), or after the marks.
    void (*Before)(bool on) = nullptr;
    void (*After)(bool on) = nullptr;
};
std::span<const Option_Row> Option_Rows();
const Option_Row* Find_Option_Row(std::string_view control);
// The letter a row asks to write (0: none).
uint8_t Option_Row_Letter(const Option_Row& row);

// ---- Clicks ----

// Runs the handler of a check box or radio button for its current state.
void Run_Click_Handler(std::string_view control);
// The user clicks a check box (toggles it) or a radio button (selects it when it is not selected,
// the others of its group are cleared); the handler runs.
void Click_Control(std::string_view control);
// Code sets a check box or radio button: its handler runs when the state changes. A radio button
// set clears the others of its group.
void Set_Checked(Ctl_Name control, bool checked);
// A caption label clicked: toggles its check box or selects its radio button. The high-pressure
// caption toggles only while its box is enabled.
void Caption_Click(std::string_view label);
// The box a caption label belongs to (empty: none).
std::string Caption_Twin(std::string_view label);

// ---- Handlers with rules of their own ----

void RadioButton_CFG_SequentInjectionClick();
void RadioButton_CFG_NoSequentInjectionClick();
void RadioButton_CFG_MonoInjectionClick();
void CheckBox_CFG_Polarity_PliusClick();
void CheckBox_CFG_Polarity_MinusClick();
// Presses on the polarity pictures: the pulse swaps the polarity, a sign checks its box.
void Image_CFG_PolarityMouseDown();
void Image_CFG_PliusMouseDown();
void Image_CFG_MinusMouseDown();
void CheckBox_CFG_Petrol_Pass_ONClick();
void CheckBox_CFG_MAZDA_ON_InjectClick();
void CheckBox_CFG_LANOS_ON_InjectClick();
void RadioButton_CFG_LPGClick();
void RadioButton_CFG_CNGClick();
void CheckBox_CFG_CNG_VariatorClick();
void CheckBox_CFG_RPM_VirtualClick();
void CheckBox_CFG_ST_Block_GasClick();

// The type combos take the control's Text as typed or chosen; a text that is not a name of its
// list is refused silently (the combo shows the field again).
void ComboBox_CFG_RPM_SourceChange();
void ComboBox_CFG_Liambda_TypeChange();
void ComboBox_CFG_Inject_TypeChange();
void ComboBox_CFG_Level_TypeChange();
void ComboBox_CFG_Map_TypeChange();
void ComboBox_CFG_PG_Yellow_WireChange();

// The RPM window follows the toggle button (its Checked is the down state).
void Button_CFG_RPM_setClick();
// The injection-type detection window opens while the toggle is down and closes when it goes up.
void Button_Inject_DetectClick();
void Button_CFG_RPM_ScalerClick();
void Button_CFG_LambdaClick();
// Clears the controller's emergency gas-start counter through the control word; linked only.
void Button_CFG_GAS_Accident_CurrentClick();
// The influence buttons act on the option group shown.
void Button_CFG_Infl_ClearClick();
void Button_CFG_Infl_DefaultClick();
void Button_CFG_Infl_CollPress_SetClick();
// The "SOFTWARE" level sensor's reference value, edited in tenths.
void UpDown_CFG_Level_EtalonClick();
void Button_CFG_LevelSensor_SetClick();
void Button_CFG_LevelSensor_ClrClick();
// Service time: hours, mileage and speed, and the set, clear and refresh commands.
void UpDown_CFG_ST_SetClick();
void UpDown_CFG_ST_MileageClick();
void Button_CFG_ST_SetClick();
void Button_CFG_ST_ClrClick();
void Button_CFG_ST_RefreshClick();

// The lambda panels of the General, Calibration and AutoCalibration pages follow the option.
void Show_Lambda_Panels(bool on);

// ---- RPM-dependence grid ----

// The background of a grid cell: the operating point in the gas or petrol colour, a selected cell
// in slot 93, a factor of 1.00 in the editor's normal colour, any other factor marked.
enum class Grid_Cell_Color : uint8_t { Default_Edit, Not_Default, Selected, Gas_Point, Petrol_Point };
Grid_Cell_Color Grid_RPM_Cell_Color(const std::string& text, bool selected, bool operating_point, uint8_t work_state);
// Windows colour value of a cell colour.
uint32_t Grid_RPM_Color_Value(Grid_Cell_Color c);
// F1..F8 select the main window's pages, F10 closes it, as the hot keys do; the rest go to the map.
void Grid_RPMKeyDown(int key);
// Timer_CFG_RPM_Tail (500 ms): one step of the operating point's tail. The map's display starts
// and stops the timer; tests call the handler.
QTimer& Timer_CFG_RPM_Tail();
void Timer_CFG_RPM_TailTimer();

// The controls the handlers need beyond the editors' (part of Build_CFG_Controls): the RPM scaler
// button, the influence buttons, the pressure-sensor type, the level etalon and the place of the
// RPM-dependence map.
void Build_Handler_Controls();

// ---- Window side ----

// The windows the handlers open, close or follow are asked through tools::tools_events().

} // namespace configuration
