#pragma once
// The Configuration page's controls as plain state (enabled, limits, position, text, colour), the
// numeric parameter editors built from the parameter table, and what an edit does: store, show,
// push or limit neighbours, ask for the parameter's write, refresh the change marks.
// The page widgets mirror this state; the logic runs and is tested without a window.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/CFG_Limits.h"
#include "tools/configuration/CFG_Control_Names.h"

namespace configuration {

struct Param_Desc;

enum class Control_Kind : uint8_t { Label, Edit, UpDown, CheckBox, RadioButton, ComboBox, TrackBar, Button, GroupBox };

// Background of an editor: its normal colour (window for edits, button face for check boxes and
// radio buttons), or slot 52 for a value that differs from its reference, or slot 53.
enum class Mark_Color : uint8_t { Normal, Not_Default, Without_Default, Btn_Face };

struct Control_State {
    Control_Kind Kind = Control_Kind::Label;
    bool Enabled = true;
    bool Visible = true;
    int32_t Min = 0;
    int32_t Max = 100;
    int32_t Increment = 1;
    int32_t Position = 0;
    bool Checked = false;
    std::string Text;
    std::string Hint;  // empty: the widget keeps its own
    Mark_Color Color = Mark_Color::Normal;
    uint8_t Option_Group = 0;  // 1..18: the option group whose box holds the control
};

// How an editor's edit box shows the up-down's position.
enum class Show_Kind : uint8_t {
    Buddy,         // the plain position
    General,       // position / scale, shortest form
    Fixed,         // position / scale with the row's decimals
    Lambda,        // lambda volts (or power /100 for the fifth support while Power_Input_Flag)
    Inject_Freq,   // injector PWM frequency from the period
    Period_Save,   // map saving period (x100 ms with Cap_Map_Save)
};

// Keyboard rule of an editor's edit box.
enum class Key_Rule_Kind : uint8_t { None, Step, Reapply, Buddy };

struct Editor_Desc {
    std::string Name;               // editor name: UpDown_CFG_ / Edit_CFG_ / Label_CFG_ + Name
    const Param_Desc* Row = nullptr; // main field; nullptr for editors without a field of their own
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Step = 1;
    Show_Kind Show = Show_Kind::Buddy;
    int32_t Scale = 1;
    uint8_t Decimals = 0;
    uint8_t Letter = 0;             // 0: no write is requested
    Key_Rule_Kind Keys = Key_Rule_Kind::Buddy;
    bool Marks = true;
    uint8_t Option_Group = 0;
    // What an edit does besides store, show, ask for the write and mark (see CFG_Editors.cpp):
    // the partner editor that must never show the same value steps away (+1 up, -1 down); the
    // limits that follow the stored value run; the write is asked only while a control is enabled.
    std::string Partner{};
    int Partner_Step = 0;
    std::array<void (*)(), 2> Limits{};
    const char* Request_While = nullptr;
};

// ---- Controls ----

// Builds every control of the page with its designed limits; called once, and again by tests.
void Build_CFG_Controls();
// The control of that name (created on first use, as a label). The name is one of
// CFG_Control_Names.h: Ctl("Typo") does not compile, an unknown name made at run time stops the
// program.
Control_State& Ctl(Ctl_Name name);
// The control of that name made afresh as a control of that kind in that option group.
Control_State& Add_Ctl(Ctl_Name name, Control_Kind kind, uint8_t group);
// Whether a control of that name exists; any text may be asked (names from other pages' tables).
bool Has_Ctl(std::string_view name);
// The control of that name, or nullptr when there is none (nothing is made): one look-up by hash,
// for a caller that asks every control's state.
Control_State* Find_Ctl(std::string_view name);
bool Ctl_Enabled(Ctl_Name name);
void Set_Enabled(std::initializer_list<Ctl_Name> names, bool on);
// The editors behind an option follow its check box; a box the controller does not offer
// (disabled) keeps them disabled whatever it shows.
bool Box_On(Ctl_Name box);
const std::map<std::string, Control_State, std::less<>>& All_Controls();
// Sets an up-down's position kept within its Min..Max, as the control does.
void Set_Position(Ctl_Name updown, int32_t position);
// An up-down's range and position, and a new range (the position is left as it is): what the
// limits of the model ask of the page.
Editor_Range Editor_Range_Of(Ctl_Name updown);
void Set_Editor_Range(Ctl_Name updown, int32_t min, int32_t max);
// The level-type box shows a type the model chose.
void Show_Level_Type(const std::string& level_type);
// The page's editors as the model's limits use them.
class Page_Editors final : public Limits_Editors {
public:
    Editor_Range Editor(std::string_view updown) override;
    void Set_Editor_Range(std::string_view updown, int32_t min, int32_t max) override;
    void Show_Editor(std::string_view editor, int32_t raw) override;
    void Mark_CFG_Changes() override;
    void Request_Transmit(uint8_t letter) override;
    void Show_Level_Type(const std::string& level_type) override;
};
Limits_Editors& Page_Limits_Editors();

// ---- Editors ----

const std::vector<Editor_Desc>& CFG_Editors();
const Editor_Desc* Find_Editor(std::string_view name);
// The editor of a row of the parameter table (its editor name), looked up once per row.
const Editor_Desc* Find_Row_Editor(const Param_Desc& row);
// The edit box "Edit_CFG_" + the row's editor, through the editor's controls found once; nullptr
// when the row's editor is outside the list or its edit box is named otherwise.
Control_State* Find_Row_Edit_Box(const Param_Desc& row);
// The edit box and up-down of the editor of this name, found once: nullptr when no editor has the
// name or its boxes are named otherwise than "Edit_CFG_" and "UpDown_CFG_" + the name.
struct Editor_Controls;
const Editor_Controls* Editor_Boxes(std::string_view editor);

// The text an editor's edit box shows for a raw value.
std::string Editor_Text(const Editor_Desc& e, int32_t raw);
// "/n" display: value / n, shortest form, the system's decimal separator.
std::string Format_General(double value);
std::string Format_Fixed(double value, int decimals);
// While one lives, those two use the decimal point the locale had at its start: a page shown writes
// hundreds of numbers, and the locale is asked once for them.
class Decimal_Point_Held {
public:
    Decimal_Point_Held();
    ~Decimal_Point_Held();
    Decimal_Point_Held(const Decimal_Point_Held&) = delete;
    Decimal_Point_Held& operator=(const Decimal_Point_Held&) = delete;

private:
    std::string previous_;
};
std::string Lambda_Volts_Text(int32_t raw);

// Runs the editor's rule for the up-down's current position (store, show, neighbours, request,
// marks). While UI_Ready_Flag is clear it stores and requests nothing.
void Apply_Param_Editor(std::string_view name);
// The up-down's arrow: position +- Increment kept in range, then the editor applies.
void Click_UpDown(std::string_view name, bool up);
// The up-down moved to a position by the widget (arrow, wheel or typed number): kept in range,
// then the editor applies as for an arrow in that direction.
void Change_UpDown(std::string_view name, int32_t position);
// A text put into a buddy edit box: read as an integer; text that is not a number changes
// nothing, a number beyond the range is taken as the nearest limit. Returns the applied position.
int32_t Apply_Edit_Text(std::string_view name, const std::string& text);
// Edit-box keys: Up 38 / Down 40 by exactly one (step editors) or re-apply (re-apply editors);
// true when the key was an arrow the editor takes.
bool UpDown_Arrow_Key(int key, std::string_view name);
inline constexpr int VK_Up = 38;
inline constexpr int VK_Down = 40;

// The editor shows a field value: position (kept within limits) and text (the model's value).
void Show_Editor(std::string_view name, int32_t raw);
void Show_Editor(const Editor_Desc& e, int32_t raw);

// A level track bar (1..5) moved: its threshold, shown in volts, asked to be written by letter
// 83 + n. Nothing at all while the "SOFTWARE" level sensor is chosen.
void Apply_Level_TrackBar(int n);

// Reset helpers.
void CFG_Infl_CollPress_Default();
void CFG_Infl_CollPress_Set_All(int16_t value);
void CFG_Influences_Clear();
void CFG_Influences_Default();

// ---- Immediate write ----

// Asks for the write of one Param_Letter after an edit (see the editors).
void CFG_Request_Transmit(uint8_t letter);
// The same without the Transmit_Now and window conditions and without stamping the car identity.
void CFG_Request_Transmit_Now(uint8_t letter);

// The control states changed (Tools_Events::Controls_Changed): the widgets mirror them.
void Controls_Changed();

} // namespace configuration
