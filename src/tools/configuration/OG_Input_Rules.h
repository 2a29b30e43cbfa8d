#pragma once
// The new-car wizard's editors as plain rules: their own ranges, the sensitivity's step, the
// switch-over temperature pair, the car file's state, which page control gives each wizard control
// its enabled state, the switch-over defaults, the keys of the window and the focus order.
// The wizard window runs them on its widgets; tests run them alone.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace configuration {

// ---- Editors ----

// One up-down of the wizard: its range and step, its box, and how the box shows the position
// (linked: the plain position, written by the up-down itself; else position / Scale).
struct Input_Editor {
    const char* UpDown;
    const char* Edit;
    const char* Label;
    int32_t Min;
    int32_t Max;
    int32_t Step;
    bool Linked;
    int32_t Scale;
};
std::span<const Input_Editor> Input_Editors();
const Input_Editor* Find_Input_Editor(std::string_view updown);

// A raw value as its box shows it: value / scale in the shortest decimal form with the system's
// separator (scale 1: the plain number).
std::string Input_Value_Text(int32_t raw, int32_t scale);

// The sensitivity's step after an arrow that landed on a position (direction +1 up, -1 down):
// finer below 10 and coarser above 300, as the page's editor steps.
int32_t Sensitivity_Step_After(int32_t landed, int direction, int32_t step);

// The switch-over temperatures never show the same value: when one lands on the other's value,
// the other moves away by its own step (direction -1: down, +1: up). When the other cannot move
// within its range the click is refused.
struct Temper_Pair_Result {
    bool Refused = false;
    int32_t Other = 0;
};
Temper_Pair_Result Temper_Pair_Click(int32_t landed, int32_t other, int32_t other_step, int other_direction,
                                     int32_t other_min, int32_t other_max);

// ---- Car number ----

// The file-state text key of a car number, with the label's visibility and text colour (Windows
// value): empty and hidden for no number; "Error_CurrentWrite" green for the current file (the
// number no longer counts as changed then); "Error_ExistWrite" red for another existing file;
// "Error_NewWrite" blue.
struct Car_File_State {
    std::string Key;
    bool Visible = false;
    uint32_t Color = 0;
};
Car_File_State Input_Car_File_State(const std::string& car_number);

// The car and client fields and the comments: while one has the focus, letters are typed.
bool Is_Input_Edit(std::string_view name);

// ---- Enabled states and colours ----

// A wizard control takes the enabled state of a page control, or of a firmware version.
struct Input_Sync_Row {
    const char* Wizard;
    const char* Page;          // nullptr: enabled from Min_Firmware on
    int32_t Min_Firmware = 0;
};
std::span<const Input_Sync_Row> Input_Sync_Rows();
bool Input_Sync_State(const Input_Sync_Row& row, int32_t firmware_version);

// The petrol options the wizard takes from the page: checked and enabled for the boxes, enabled
// for the rest.
struct Input_Mirror_Row {
    const char* Wizard;
    const char* Page;
    bool Checked;
};
std::span<const Input_Mirror_Row> Input_Petrol_Option_Rows();

// The switch-over editors and the factory value each is compared with.
struct Input_Default_Row {
    const char* Edit;
    const char* Field;
    int32_t Default;
};
std::span<const Input_Default_Row> Input_Default_Rows();
// The field holds its factory value.
bool Input_At_Default(const Input_Default_Row& row);

// ---- Keys and focus ----

enum class Input_Key_Action : uint8_t { None, Back, Next, Focus_Prev, Focus_Next, Load_File, Cancel };
// Windows key codes of the keys the window takes.
inline constexpr int Input_VK_Left = 37;
inline constexpr int Input_VK_Up = 38;
inline constexpr int Input_VK_Right = 39;
inline constexpr int Input_VK_Down = 40;
// The arrows always act; G, J, L and Y only while no car or client field has the focus.
Input_Key_Action Input_Key_Action_For(int key, bool edit_focused);

// The next and previous field of a step's focus order (steps 2 and 3; round at the ends); from no
// field of the step, the first. Empty at other steps.
std::string Input_Focus_Next_Name(int step, std::string_view focused);
std::string Input_Focus_Prev_Name(int step, std::string_view focused);

// ---- Captions ----

// The caption of a label or button from its translated text: the navigation buttons take their
// mnemonics, the switch-over labels their direction marks.
std::string Input_Caption(std::string_view name, const std::string& text);
// The text key of a control's caption (the control's name but for a few).
std::string Input_Caption_Key(std::string_view name, bool rpm_virtual);
// Controls that show values or states rather than a caption.
bool Input_Keeps_Own_Text(std::string_view name);

} // namespace configuration
