/*
 * Keeps the configuration page's controls and numeric editors as plain state, and turns a moved
 * editor into a stored value, its text and a write over the link. Build_CFG_Controls fills the
 * control map and the editor list from the parameter table, and Ctl, All_Controls and CFG_Editors
 * call it while the map is empty. A click, an arrow key or typed text sets an UpDown position,
 * then Apply_Param_Editor reads it back and runs the editor's own rule or Common_Rule, which may
 * move neighbours through the same function. Show_Editor goes the other way and puts a raw value
 * into the controls without running a rule. The state shared by all this sits in page_state(),
 * where the name indexes hold pointers into the map and positions in the list, so they must be
 * cleared together with them.
 */
#include "tools/configuration/CFG_Editors.h"
#include "tools/Tools_Layer_State.h"
#include "tools/configuration/Controls_Change_Batch.h"
#include "tools/Tools_Events.h"

#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Page_State.h"

#include "model/CFG_Limits.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Transfer.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "link/Link_State.h"
#include "link/List_Letters.h"
#include "tools/link/Param_Controls.h"
#include "tools/configuration/SL_Model_View.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <cstdio>
#include <cstdlib>
#include <charconv>
#include <cmath>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace configuration {

namespace {


// A std::map leaves its elements in place while others are added; the pointers held in
// Control_Index and Editor_Controls depend on that, and clearing the map ends them.
std::map<std::string, Control_State, std::less<>>& Controls() { return page_state().Controls; }
std::vector<Editor_Desc>& Editors() { return page_state().Editors; }
// 1 or -1 while a user step up or down is being applied and 0 otherwise; the RPM_Sensitiv rule
// reads it to choose its increment.
int& Last_Direction() { return page_state().Last_Direction; }
// How many Apply_Param_Editor calls are nested at the moment: it bounds rules that move each other
// and tells the outermost call when to signal.
int& Apply_Depth() { return page_state().Apply_Depth; }


std::string UpDown_Name(std::string_view editor) { return "UpDown_CFG_" + std::string(editor); }

// The breakpoints' edits sit at the right of their band.
std::string Edit_Name(std::string_view editor)
{
    // RPM_CollPress_2 gives Edit_CFG_RPM_CollPress_2R. Controls_Of and Show_Text build the same
    // name on their own, so a change here has to be made there too.
    if (editor.starts_with("RPM_CollPress_"))
        return "Edit_CFG_" + std::string(editor) + "R";
    return "Edit_CFG_" + std::string(editor);
}

// Assigns a whole fresh state, so adding a name a second time resets that control in place.
void Add(Ctl_Name name, Control_Kind kind, uint8_t group)
{
    name.Check();
    Control_State c;
    c.Kind = kind;
    c.Option_Group = group;
    Controls()[std::string(name.view())] = c;
}

// Adds the descriptor and its label, edit and UpDown. The UpDown gets its own copy of the range
// and step, so a later change to the descriptor has to be copied over again, as the fix helper in
// Build_CFG_Controls does.
void Add_Editor(const Editor_Desc& e)
{
    Editors().push_back(e);
    Add("Label_CFG_" + e.Name, Control_Kind::Label, e.Option_Group);
    Add(Edit_Name(e.Name), Control_Kind::Edit, e.Option_Group);
    Add(UpDown_Name(e.Name), Control_Kind::UpDown, e.Option_Group);
    Control_State& u = Controls()[UpDown_Name(e.Name)];
    u.Min = e.Min;
    u.Max = e.Max;
    u.Increment = e.Step;
    // Starts at the value of the range nearest to 0: a range of 1 to 15 starts at 1, one of -95 to
    // 95 at 0.
    u.Position = std::clamp(0, e.Min, e.Max);
}

// The editors' partners, limits and write conditions (the columns of Editor_Desc).
struct Editor_Extra {
    const char* Name;
    const char* Partner = nullptr;
    // Counted in the partner's own increments, with the sign giving the side: -1 on PG_Temper
    // pushes GP_TempVap one step below it.
    int Partner_Step = 0;
    // Run in this order by Common_Rule once the value and its partner are stored; empty places are
    // skipped.
    std::array<void (*)(), 2> Limits{};
    // The check box whose Enabled state, not its tick, lets the write be asked.
    const char* Request_While = nullptr;
};
// Joined to the editors by name in Build_CFG_Controls. A pair needs a row for each of its two
// ends, with opposite signs, because a rule looks only at the partner of the editor that moved.
const Editor_Extra Editor_Extras[] = {
    // Switching temperatures, engine speeds, blow-off pressures and the map-saving speed range keep
    // their two ends apart.
    {.Name = "PG_Temper", .Partner = "GP_TempVap", .Partner_Step = -1},
    {.Name = "GP_TempVap", .Partner = "PG_Temper", .Partner_Step = +1},
    {.Name = "GP_RPM_Petrol", .Partner = "GP_RPM_Gas", .Partner_Step = -1},
    {.Name = "GP_RPM_Gas", .Partner = "GP_RPM_Petrol", .Partner_Step = +1},
    {.Name = "BO_Press_High", .Partner = "BO_Press_Low", .Partner_Step = -1},
    {.Name = "BO_Press_Low", .Partner = "BO_Press_High", .Partner_Step = +1},
    {.Name = "SaveMap_RPM_From", .Partner = "SaveMap_RPM_To", .Partner_Step = +1},
    {.Name = "SaveMap_RPM_To", .Partner = "SaveMap_RPM_From", .Partner_Step = -1},
    // Influences are bounded by their supports.
    {.Name = "Support_DifferentPressure", .Limits = {CFG_Limit_Inf_Diff_Press}},
    {.Name = "Support_CollectorPressure", .Limits = {CFG_Limit_Inf_Coll_Press, CFG_Limit_Inf_Coll_Press_Big}},
    {.Name = "Supp_CollPress", .Limits = {CFG_Limit_Infl_CollPress_S, CFG_Limit_Infl_CollPress_B}},
    {.Name = "Supp_DiffPress", .Limits = {CFG_Limit_Infl_DiffPress_S, CFG_Limit_Infl_DiffPress_B}},
    {.Name = "Infl_DiffPress_S", .Limits = {CFG_Limit_Infl_DiffPress_S}},
    {.Name = "Infl_DiffPress_B", .Limits = {CFG_Limit_Infl_DiffPress_B}},
    {.Name = "Supp_TempGas", .Limits = {CFG_Limit_Infl_TempGas_S, CFG_Limit_Infl_TempGas_B}},
    {.Name = "Infl_CollPress_S0", .Limits = {CFG_Limit_Infl_CollPress_S}},
    {.Name = "Infl_CollPress_S1", .Limits = {CFG_Limit_Infl_CollPress_S}},
    {.Name = "Infl_CollPress_S2", .Limits = {CFG_Limit_Infl_CollPress_S}},
    {.Name = "Infl_CollPress_S3", .Limits = {CFG_Limit_Infl_CollPress_S}},
    {.Name = "Infl_CollPress_B0", .Limits = {CFG_Limit_Infl_CollPress_B}},
    {.Name = "Infl_CollPress_B1", .Limits = {CFG_Limit_Infl_CollPress_B}},
    {.Name = "Infl_CollPress_B2", .Limits = {CFG_Limit_Infl_CollPress_B}},
    {.Name = "Infl_CollPress_B3", .Limits = {CFG_Limit_Infl_CollPress_B}},
    // Values behind an option are written only while its box is offered.
    {.Name = "GAS_Accident_Count", .Request_While = "CheckBox_CFG_MAZDA_ON_Inject"},
    {.Name = "MAZDA_Factor_Inject", .Request_While = "CheckBox_CFG_MAZDA_ON_Inject"},
    {.Name = "GP_Cut_Off_Mode_Time", .Request_While = "CheckBox_CFG_GP_Cut_Off_Mode_Time"},
    {.Name = "Petrol_Filter_Factor", .Request_While = "CheckBox_CFG_Petrol_Filter_ON"},
};

struct Apply_Context {
    const Editor_Desc& E;
    int32_t P;
};


void Store(const Editor_Desc& e, int32_t p)
{
    // An editor without a parameter row has no field of its own, so nothing is stored for it here.
    if (e.Row)
        e.Row->field.Set_Int(Cfg(), p);
}

// The editor's controls as Find_Editor's index keeps them; nullptr for an editor outside the list.
Editor_Controls* Controls_Of(const Editor_Desc& e)
{
    const std::vector<Editor_Desc>& editors = Editors();
    // The address decides: a descriptor inside the list has a slot in the index, while a copy held
    // elsewhere has none and its caller falls back to finding the controls by name.
    if (editors.empty() || &e < editors.data() || &e >= editors.data() + editors.size())
        return nullptr;
    Editor_Name_Index& index = page_state().Editor_Index;
    // Built with the name index: a list rebuilt since then has it rebuilt first.
    if (index.Editors != editors.size())
        Find_Editor(e.Name);
    // Controls runs parallel to the editor list, so the descriptor's place in the list is also its
    // slot.
    Editor_Controls& c = index.Controls[static_cast<size_t>(&e - editors.data())];
    // Both pointers are filled together at the first use, so UpDown alone tells whether the pair
    // is known. Find_Editor empties the slots when it builds the index again.
    if (!c.UpDown) {
        // As Edit_Name and UpDown_Name, without allocating.
        c.Edit = &Ctl(std::string_view(
            Joined_Name("Edit_CFG_", e.Name, std::string_view(e.Name).starts_with("RPM_CollPress_") ? "R" : "")));
        c.UpDown = &Ctl(std::string_view(Joined_Name("UpDown_CFG_", e.Name)));
    }
    return &c;
}

// Changes the edit's text and leaves the UpDown position alone.
void Show_Text(const Editor_Desc& e, int32_t raw)
{
    if (Editor_Controls* c = Controls_Of(e)) {
        c->Edit->Text = Editor_Text(e, raw);
        return;
    }
    const Joined_Name edit("Edit_CFG_", e.Name, std::string_view(e.Name).starts_with("RPM_CollPress_") ? "R" : "");
    Ctl(std::string_view(edit)).Text = Editor_Text(e, raw);
}

// The value as it stands on the UpDown, which may be ahead of the configuration field until a rule
// stores it.
int32_t Pos(std::string_view editor) { return Ctl(std::string_view(Joined_Name("UpDown_CFG_", editor))).Position; }
int32_t Inc(std::string_view editor) { return Ctl(std::string_view(Joined_Name("UpDown_CFG_", editor))).Increment; }

// Stores and shows a neighbour that a rule moved, without running its own rule.
void Store_Neighbour(std::string_view editor)
{
    const Editor_Desc* n = Find_Editor(editor);
    if (!n)
        return;
    // The position is read after the move, so a value that Set_Position clamped is stored as
    // clamped. The neighbour's own letter is not asked here.
    Store(*n, Pos(editor));
    Show_Text(*n, Pos(editor));
}

void Request(const Editor_Desc& e, const char* only_while_enabled = nullptr)
{
    // Letter 0 means the editor has no write of its own.
    if (e.Letter == 0)
        return;
    if (only_while_enabled && !Ctl_Enabled(only_while_enabled))
        return;
    CFG_Request_Transmit(e.Letter);
}

// The usual end of a rule. The change is marked even when the write was held back by the disabled
// box.
void Finish(const Editor_Desc& e, const char* only_while_enabled = nullptr)
{
    Request(e, only_while_enabled);
    if (e.Marks)
        Mark_CFG_Changes();
}

// The breakpoints of the collector-pressure bands stay strictly increasing.
void Apply_RPM_Breakpoint(int n, int32_t p, int direction_hint)
{
    const std::string self = "RPM_CollPress_" + std::to_string(n);
    if (n < 3) {
        const std::string next = "RPM_CollPress_" + std::to_string(n + 1);
        // With the next breakpoint at 2800 and an increment of 100, moving this one to 3000 puts
        // the next at 3100, and its own rule then pushes the third if needed. If the next is
        // clamped and ends up equal, its rule steps this one back down instead.
        if (p >= Pos(next)) {
            Set_Position(UpDown_Name(next), p + Inc(next));
            Apply_Param_Editor(next);
        }
    }
    // A positive hint would leave the lower neighbour alone; RPM_Breakpoint_Rule passes 0, so both
    // sides are looked at.
    if (n > 1 && direction_hint <= 0) {
        const std::string prev = "RPM_CollPress_" + std::to_string(n - 1);
        if (p <= Pos(prev)) {
            Set_Position(UpDown_Name(prev), p - Inc(prev));
            Apply_Param_Editor(prev);
        }
    }
}

// Three stored values fill six edits, because a band's left edge is the right edge of the band
// before it and the fourth band begins at the third breakpoint. Read from the configuration, so
// neighbours that were moved show as stored.
void Show_Breakpoints()
{
    const Configuration_Class& c = Cfg();
    Ctl("Edit_CFG_RPM_CollPress_1R").Text = std::to_string(c.RPM_CollPress_1);
    Ctl("Edit_CFG_RPM_CollPress_2R").Text = std::to_string(c.RPM_CollPress_2);
    Ctl("Edit_CFG_RPM_CollPress_3R").Text = std::to_string(c.RPM_CollPress_3);
    Ctl("Edit_CFG_RPM_CollPress_2L").Text = std::to_string(c.RPM_CollPress_1);
    Ctl("Edit_CFG_RPM_CollPress_3L").Text = std::to_string(c.RPM_CollPress_2);
    Ctl("Edit_CFG_RPM_CollPress_4R").Text = std::to_string(c.RPM_CollPress_3);
}

using Rule_Fn = void (*)(const Editor_Desc&, int32_t);

// The breakpoints of the collector-pressure bands: band n moves its neighbours.
void RPM_Breakpoint_Rule(const Editor_Desc& e, int32_t p)
{
    // Stored before the neighbours move: a neighbour's rule can step this breakpoint back and
    // store the new value, which a later Store of p would overwrite.
    Store(e, p);
    // The band number is the last character of the name: RPM_CollPress_2 gives '2' - '0' = 2.
    Apply_RPM_Breakpoint(e.Name.back() - '0', p, 0);
    Show_Breakpoints();
    Finish(e);
}

// What most edits do: the partner steps away from an equal value, the value is stored and shown,
// the partner stored as it now stands, the limits that follow the value run, and the write is asked.
void Common_Rule(const Editor_Desc& e, int32_t p)
{
    // Only an equal value moves the partner: with both ends at 40 and an increment of 1, a
    // Partner_Step of -1 sets the partner to 39.
    if (!e.Partner.empty() && p == Pos(e.Partner))
        Set_Position(UpDown_Name(e.Partner), Pos(e.Partner) + e.Partner_Step * Inc(e.Partner));
    Store(e, p);
    Show_Text(e, p);
    if (!e.Partner.empty())
        Store_Neighbour(e.Partner);
    for (void (*limit)() : e.Limits)
        if (limit)
            limit();
    Finish(e, e.Request_While);
}

// The editors whose rule differs from the common one.
const std::unordered_map<std::string, Rule_Fn>& Rules()
{
    // Built once, at the first call. The lambdas capture nothing, which is what lets them be held
    // as plain function pointers, so what a rule needs must come from its arguments or the shared
    // state.
    static const std::unordered_map<std::string, Rule_Fn> rules = {
        {"PG_Pressure", [](const Editor_Desc& e, int32_t p) {
             Store(e, p);
             Show_Text(e, p);
             // Keeps GP_Pressure at least 1 below PG_Pressure: with both at 100, GP_Pressure goes
             // to 99. The new PG_Pressure has to be stored by now, since the nested rule reads it
             // from the configuration and stops when the gap is there.
             if (Cfg().GP_Pressure > Cfg().PG_Pressure - 1) {
                 Set_Position("UpDown_CFG_GP_Pressure", Cfg().PG_Pressure - 1);
                 Apply_Param_Editor("GP_Pressure");
             }
             Finish(e);
         }},
        {"GP_Pressure", [](const Editor_Desc& e, int32_t p) {
             Store(e, p);
             Show_Text(e, p);
             // The mirror of the PG_Pressure rule: GP_Pressure set to 100 against a PG_Pressure of
             // 100 moves the latter to 101.
             if (Cfg().PG_Pressure < Cfg().GP_Pressure + 1) {
                 Set_Position("UpDown_CFG_PG_Pressure", Cfg().GP_Pressure + 1);
                 Apply_Param_Editor("PG_Pressure");
             }
             Finish(e);
         }},
        {"PG_RPM", [](const Editor_Desc& e, int32_t p) {
             const bool idle = Cfg().GP_RPM_Petrol_Idle_ON != 0;
             // While the idle option is on, the idle speed stays below this one: p = 2000 with the
             // idle speed at 2000 or more puts it at 1900.
             if (idle && Pos("GP_RPM_Petrol_Idle") >= p)
                 Set_Position("UpDown_CFG_GP_RPM_Petrol_Idle", p - 100);
             Store(e, p);
             Show_Text(e, p);
             Store_Neighbour("GP_RPM_Petrol_Idle");
             // One request covers both speeds and its letter depends on the idle option and its
             // box, so e.Letter and Finish are not used and the change is marked whatever e.Marks
             // says.
             CFG_Request_Transmit(idle && Ctl_Enabled("CheckBox_CFG_GP_RPM_Petrol_Idle") ? 159 : 67);
             Mark_CFG_Changes();
         }},
        {"GP_RPM_Petrol_Idle", [](const Editor_Desc& e, int32_t p) {
             Store(e, p);
             Show_Text(e, p);
             // An idle speed of 2000 against a PG_RPM of 1950 lifts the latter to 2100, so the
             // PG_RPM rule run next finds the gap in order.
             if (Cfg().GP_RPM_Petrol_Idle_ON && p >= Pos("PG_RPM"))
                 Set_Position("UpDown_CFG_PG_RPM", p + 100);
             // Run even when PG_RPM did not move, because the write request and the change mark
             // for the idle speed are made in that rule.
             Apply_Param_Editor("PG_RPM");
         }},
        {"BO_Gas_Pulse", [](const Editor_Desc& e, int32_t p) {
             // Apply_Blow_Off_Timing runs after the pulse is stored. Neither this rule nor the one
             // for the period shows a text or asks for a write itself.
             Store(e, p);
             Apply_Blow_Off_Timing();
         }},
        {"BO_Gas_Period", [](const Editor_Desc&, int32_t) { Apply_Blow_Off_Timing(); }},
        {"RPM_Sensitiv", [](const Editor_Desc& e, int32_t p) {
             Control_State& u = Ctl("UpDown_CFG_RPM_Sensitiv");
             // The step depends on the side the value is leaving to: 1 below 10, 10 between 10 and
             // 300, 50 above. Going up, 290 is followed by 300 and then 350; coming down, 350 by
             // 300 and then 290. Without a direction the increment stays as it is.
             if (p == 10 && Last_Direction() != 0)
                 u.Increment = Last_Direction() < 0 ? 1 : 10;
             else if (p == 300 && Last_Direction() != 0)
                 u.Increment = Last_Direction() < 0 ? 10 : 50;
             Store(e, p);
             Show_Text(e, p);
             Finish(e);
         }},
        {"Period_Save_Map", [](const Editor_Desc& e, int32_t p) {
             Configuration_Class& c = Cfg();
             // With Cap_Map_Save the field holds two numbers, this one in the low four bits and
             // Num_Save_Map in the high four: 0x35 with p = 7 becomes 0x37. Otherwise the whole
             // field is the period.
             if (comm::view().Cap_Map_Save)
                 c.Period_Save_Map = (c.Period_Save_Map & 0xF0) | (p & 0x0F);
             else
                 c.Period_Save_Map = p;
             Show_Text(e, p);
             Finish(e);
         }},
        {"Num_Save_Map", [](const Editor_Desc& e, int32_t p) {
             Configuration_Class& c = Cfg();
             // Replaces the high four bits and keeps the period in the low ones: 0x37 with p = 5
             // becomes 0x57.
             c.Period_Save_Map = (c.Period_Save_Map & 0x0F) | ((p & 0x0F) << 4);
             Show_Text(e, p);
         }},
        {"Inject_Num", [](const Editor_Desc& e, int32_t p) {
             // Seven cylinders are never kept: the count jumps over 7.
             if (p == 7) {
                 // The configuration still holds the previous count here, which gives the
                 // direction: from 6 the count goes on to 8, from any other count to 6. Storing
                 // first would lose that.
                 p = Cfg().Inject_Num == 6 ? 8 : 6;
                 Set_Position("UpDown_CFG_Inject_Num", p);
                 // Read back because Set_Position clamps: where the range ends at 6, the jump to 8
                 // comes back as 6.
                 p = Pos("Inject_Num");
             }
             Store(e, p);
             Show_Text(e, p);
             Apply_Inject_Num();
             Finish(e);
         }},
        {"Inject_Start", [](const Editor_Desc& e, int32_t p) {
             // One editor sets two fields, so Store, which knows only the row's own field, is not
             // enough.
             Cfg().Inject_Start = p;
             Cfg().Inject_Start_2 = p;
             Show_Text(e, p);
             Finish(e);
         }},
        {"Inject_PWM_DutyCycle", [](const Editor_Desc& e, int32_t p) {
             // The position is a percentage while the field holds a duty that depends on the
             // period and the firmware version, so it is converted and not stored as it is.
             Cfg().Inject_Duty = comm::Inject_Duty_From_Percent(p, Cfg().Inject_Period, comm::view().Firmware_Version);
             Ctl("Edit_CFG_Inject_PWM_DutyCycle").Text = std::to_string(p);
             Finish(e);
         }},
        {"Inject_PWM_Freq", [](const Editor_Desc& e, int32_t p) {
             Cfg().Inject_Period = p;
             Show_Text(e, p);
             // The stored duty belongs to the old period. It is worked out again from the
             // percentage on the other editor, after the new period is stored, so that the
             // percentage shown stays true.
             Cfg().Inject_Duty = comm::Inject_Duty_From_Percent(Pos("Inject_PWM_DutyCycle"), Cfg().Inject_Period,
                                                                comm::view().Firmware_Version);
             Finish(e);
         }},
        {"Pressure_1_Bar", [](const Editor_Desc& e, int32_t p) {
             Store(e, p);
             Show_Text(e, p);
             // Runs after the value is stored, as the sensor's display is a separate step from the
             // editor's own text.
             Show_MAP_Sensor();
             Finish(e);
         }},
        {"Support_TempGas", [](const Editor_Desc& e, int32_t p) {
             Show_Text(e, p);
             CFG_Limit_Inf_Temp_Gas();
         }},
        {"Supp_Lambda", [](const Editor_Desc& e, int32_t p) {
             Store(e, p);
             Show_Text(e, p);
             // Supp_Lambda and Infl_Lambda share this limit, and it applies only under
             // Power_Input_Flag, the same flag under which Editor_Text shows Supp_Lambda as a
             // plain raw / 100.
             if (comm::view().Power_Input_Flag)
                 CFG_Limit_Infl_Lambda();
             Finish(e);
         }},
        {"Infl_Lambda", [](const Editor_Desc& e, int32_t p) {
             Store(e, p);
             Show_Text(e, p);
             if (comm::view().Power_Input_Flag)
                 CFG_Limit_Infl_Lambda();
             Finish(e);
         }},
        {"Infl_CollPress", [](const Editor_Desc& e, int32_t p) { Show_Text(e, p); }},
        {"RPM_CollPress_1", RPM_Breakpoint_Rule},
        {"RPM_CollPress_2", RPM_Breakpoint_Rule},
        {"RPM_CollPress_3", RPM_Breakpoint_Rule},
    };
    return rules;
}

} // namespace

// ---- Controls ----

void Build_CFG_Controls()
{
    // Both indexes go before the map and the list are emptied, since they would otherwise keep
    // pointers and positions into what is gone.
    page_state().Control_Index.clear();
    page_state().Editor_Index = {};
    Controls().clear();
    page_state().Controls_Built.Renew();
    Editors().clear();
    for (const Param_Desc& row : Parameter_Table()) {
        if (!row.editor)
            continue;
        Editor_Desc e;
        e.Name = row.editor;
        // A pointer into the parameter table, so the table has to outlive the editors.
        e.Row = &row;
        e.Min = row.min;
        e.Max = row.max;
        e.Step = row.step;
        e.Scale = row.scale;
        e.Decimals = row.decimals;
        // Scale 1 shows the raw integer. With scale 100, a raw 150 shows as 1.50 when the row
        // gives two decimals and as 1.5 when it gives none.
        e.Show = row.scale == 1 ? Show_Kind::Buddy : row.decimals ? Show_Kind::Fixed : Show_Kind::General;
        e.Letter = row.edit_letter;
        e.Option_Group = row.option_group;
        // Arrow keys on a plain integer act like a click and move by the increment; on a scaled
        // value they move by one raw unit.
        e.Keys = e.Show == Show_Kind::Buddy ? Key_Rule_Kind::Buddy : Key_Rule_Kind::Step;
        Add_Editor(e);
    }
    // Editors whose position is not the field's raw value, or that have no field of their own.
    auto fix = [](const char* name, auto&& change) {
        // Changes the descriptor, then copies range and step to the UpDown made earlier by
        // Add_Editor and pulls the position into the new range. A name that is not in the list
        // changes nothing.
        for (Editor_Desc& e : Editors())
            if (e.Name == name) {
                change(e);
                Control_State& u = Controls()[UpDown_Name(e.Name)];
                u.Min = e.Min;
                u.Max = e.Max;
                u.Increment = e.Step;
                u.Position = std::clamp(u.Position, e.Min, e.Max);
            }
    };
    // The range of the percentage, in place of the range the row gives for the stored duty.
    fix("Inject_PWM_DutyCycle", [](Editor_Desc& e) { e.Min = 1; e.Max = 100; });
    fix("Inject_PWM_Freq", [](Editor_Desc& e) { e.Show = Show_Kind::Inject_Freq; e.Keys = Key_Rule_Kind::Reapply; });
    fix("Period_Save_Map", [](Editor_Desc& e) { e.Show = Show_Kind::Period_Save; e.Keys = Key_Rule_Kind::None; e.Marks = false; });
    fix("Support_Lambda", [](Editor_Desc& e) { e.Show = Show_Kind::Lambda; e.Keys = Key_Rule_Kind::Step; });
    fix("Supp_Lambda", [](Editor_Desc& e) { e.Show = Show_Kind::Lambda; e.Keys = Key_Rule_Kind::Step; });
    // With no key rule UpDown_Arrow_Key returns false for these editors and leaves the key to its
    // caller.
    for (const char* n : {"PG_YW_Delay", "PG_YW_Impulse", "BO_Press_High", "BO_Press_Low", "BO_Gas_Pulse", "BO_Gas_Period",
                          "Petrol_Filter", "Petrol_Filter_Factor", "Enrichment_Petrol_mls"})
        fix(n, [](Editor_Desc& e) { e.Keys = Key_Rule_Kind::None; });
    for (const char* n : {"RPM_Sensitiv", "RPM_Filter", "MAZDA_Factor_Inject", "Inject_Corr_Factor"})
        fix(n, [](Editor_Desc& e) { e.Keys = Key_Rule_Kind::Reapply; });
    // Finish still asks for the write of these editors but does not mark the configuration as
    // changed.
    for (const char* n : {"PG_YW_Delay", "PG_YW_Impulse", "RPM_Sensitiv", "RPM_Filter", "Petrol_Filter", "Inject_Num",
                          "Inject_PWM_Accelerator", "Support_TempGas"})
        fix(n, [](Editor_Desc& e) { e.Marks = false; });
    for (const Editor_Extra& x : Editor_Extras)
        fix(x.Name, [&x](Editor_Desc& e) {
            // An absent partner becomes an empty string, which is what Common_Rule tests for.
            e.Partner = x.Partner ? x.Partner : "";
            e.Partner_Step = x.Partner_Step;
            e.Limits = x.Limits;
            e.Request_While = x.Request_While;
        });
    // These two have no parameter row, so Store does nothing for them: Num_Save_Map's rule writes
    // its bits itself, and Infl_CollPress is a master value passed on to eight other editors.
    Add_Editor({.Name = "Num_Save_Map", .Min = 1, .Max = 15, .Marks = false, .Option_Group = 6});
    Add_Editor({.Name = "Infl_CollPress", .Min = -95, .Max = 95, .Step = 5, .Show = Show_Kind::General, .Scale = 100,
                .Keys = Key_Rule_Kind::Step, .Marks = false, .Option_Group = 14});
    // 20 at scale 100 reads 0.2, the same start that CFG_Infl_CollPress_Default sets. Ctl may be
    // used here because the map already has entries; on an empty map it would start this build
    // again.
    Ctl("UpDown_CFG_Infl_CollPress").Position = 20;

    for (const CFG_Named_Control& c : CFG_Check_Boxes) {
        Add("CheckBox_CFG_" + std::string(c.Name), Control_Kind::CheckBox, c.Group);
        Add("Label_CFG_" + std::string(c.Name), Control_Kind::Label, c.Group);
    }
    for (const CFG_Named_Control& c : CFG_Radio_Buttons)
        Add("RadioButton_CFG_" + std::string(c.Name), Control_Kind::RadioButton, c.Group);
    for (const CFG_Named_Control& c : CFG_Combo_Boxes) {
        Add("ComboBox_CFG_" + std::string(c.Name), Control_Kind::ComboBox, c.Group);
        Add("Label_CFG_" + std::string(c.Name), Control_Kind::Label, c.Group);
    }
    for (const CFG_Named_Control& c : CFG_Buttons)
        Add("Button_CFG_" + std::string(c.Name), Control_Kind::Button, c.Group);
    // The five bars match the five level fields of Apply_Level_TrackBar.
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        Add("TrackBar_CFG_Level" + n, Control_Kind::TrackBar, 8);
        Ctl("TrackBar_CFG_Level" + n).Max = 1023;
        Add("Edit_CFG_Level" + n, Control_Kind::Edit, 8);
    }
    // Add_Editor made the three right-hand edits that belong to UpDowns. These have none and are
    // filled by Show_Breakpoints.
    for (const char* n : {"Edit_CFG_RPM_CollPress_2L", "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_4R"})
        Add(n, Control_Kind::Edit, 14);
    // The live engine speed beside the source choice, whose own caption is the prescaler's.
    Add("Edit_CFG_RPM_Source", Control_Kind::Edit, 4);
    Add("Label_CFG_RPM_Prescaler", Control_Kind::Label, 4);
    // The master influence and its button show only with the service views.
    for (const char* n : {"Label_CFG_Influence_Control", "Edit_CFG_Infl_CollPress", "UpDown_CFG_Infl_CollPress",
                          "Button_CFG_Infl_CollPress_Set", "Label_CFG_Infl_CollPress"})
        Ctl(n).Visible = false;
    for (const char* n : {"Label_CFG_Num_Save_Map", "Edit_CFG_Num_Save_Map", "UpDown_CFG_Num_Save_Map"})
        Ctl(n).Visible = false;
    Add("Label_CFG_SaveMap_RPM", Control_Kind::Label, 6);
    Add("Label_CFG_Inject_PWM", Control_Kind::Label, 7);
    Build_Enabling_Controls();
    Build_Handler_Controls();
    // The main window's transmit gauge waits hidden until a write run shows it.
    Add("Gauge_Transmit", Control_Kind::Label, 0);
    Ctl("Gauge_Transmit").Visible = false;
    Ctl("Gauge_Transmit").Max = 32;
    Build_Car_Record_Controls();
    // The names the tables hold for later are checked now, at start-up, not at their first use.
    for (const Param_Desc& row : Parameter_Table()) {
        for (const char* n : row.controls)
            if (n)
                Ctl_Name{n}.Check();
        if (row.lock.other)
            Ctl_Name{row.lock.other}.Check();
    }
    for (const Editor_Extra& x : Editor_Extras)
        if (x.Request_While)
            Ctl_Name{x.Request_While}.Check();
}

namespace control_names {

bool Hashed_Control_Name(std::string_view name)
{
    // Every name the lists could make, kept where the lists take it.
    static const std::vector<std::string> kept = [] {
        // Starts from the names listed in full and adds those put together from a prefix and an
        // editor, box or button name.
        std::vector<std::string> made(std::begin(CFG_Other_Controls), std::end(CFG_Other_Controls));
        auto prefixed = [&](std::string_view prefix, std::string_view rest) {
            made.push_back(std::string(prefix) + std::string(rest));
        };
        auto editor = [&](std::string_view e) {
            for (std::string_view prefix : {"Edit_CFG_", "Label_CFG_", "UpDown_CFG_"})
                prefixed(prefix, e);
            // Made for each editor although only the breakpoints have such an edit; the surplus is
            // dropped below with the other names that are not listed.
            made.push_back("Edit_CFG_" + std::string(e) + "R");
        };
        for (const Param_Desc& p : Parameter_Table())
            if (p.editor)
                editor(p.editor);
        for (std::string_view e : CFG_Own_Editors)
            editor(e);
        for (const CFG_Named_Control& c : CFG_Check_Boxes) {
            prefixed("CheckBox_CFG_", c.Name);
            prefixed("Label_CFG_", c.Name);
        }
        for (const CFG_Named_Control& c : CFG_Radio_Buttons)
            prefixed("RadioButton_CFG_", c.Name);
        for (const CFG_Named_Control& c : CFG_Combo_Boxes) {
            prefixed("ComboBox_CFG_", c.Name);
            prefixed("Label_CFG_", c.Name);
        }
        for (const CFG_Named_Control& c : CFG_Buttons)
            prefixed("Button_CFG_", c.Name);
        // What remains is the overlap of the names that can be made and the names that are listed.
        std::erase_if(made, [](const std::string& n) { return !Listed_Control_Name(n); });
        return made;
    }();
    // The set holds views into the strings of kept, so kept must come first and must not change
    // afterwards.
    static const std::unordered_set<std::string_view> names(kept.begin(), kept.end());
    return names.find(name) != names.end();
}

} // namespace control_names

// Does not return: the name is printed and the program ends. The length goes with the text because
// a string_view need not end in a zero byte.
void Unknown_Control_Name(std::string_view name)
{
    std::fprintf(stderr, "Unknown control name \"%.*s\": add it to tools/configuration/CFG_Control_Names.h\n",
                 static_cast<int>(name.size()), name.data());
    std::abort();
}

namespace {

// The index of the controls by name, following the map.
Control_Name_Index& Control_Index()
{
    auto& index = page_state().Control_Index;
    // Controls are only added (Build_CFG_Controls clears the index with the map): an index that is
    // short of the map takes the whole map again.
    if (index.Of.size() != Controls().size()) {
        index.clear();
        for (auto& [n, c] : Controls())
            index.Of.emplace(n, &c);
    }
    return index;
}

} // namespace

Control_State& Ctl(Ctl_Name name)
{
    // A shown car file asks for hundreds of controls: the page's state is reached once, and a
    // literal name comes with its hash.
    Page_State& page = page_state();
    // The first request for any control builds the whole page.
    if (page.Controls.empty())
        Build_CFG_Controls();
    // Equal sizes mean the index is up to date; only otherwise is Control_Index called to fill it
    // again.
    auto& index = page.Control_Index.Of.size() == page.Controls.size() ? page.Control_Index : Control_Index();
    const uint32_t hash = name.Hash();
    Control_Name_Index::Literal* literal = nullptr;
    if (name.Literal()) {
        // Each literal has one slot, picked by the low bits of its hash; the mask works only while
        // the number of slots is a power of two.
        literal = &index.Literals[hash & (index.Literals.size() - 1)];
        // Compares the address and not the text. That holds for literals, whose storage stays put,
        // while the address of a temporary string could later carry another name. The same text at
        // another address just takes the longer way.
        if (literal->Name == name.view().data())
            return *literal->Control;
    }
    Control_State* found;
    if (Control_State* const* hit = index.Of.find(name.view(), hash)) {
        found = *hit;
    } else {
        // A name not yet in the map is checked and then gets a control with default state, so
        // asking for a control can create it; Find_Ctl and Has_Ctl do not.
        name.Check();
        auto it = Controls().emplace(std::string(name.view()), Control_State{}).first;
        // Index and map grow together, which keeps their sizes equal and spares a rebuild at the
        // next call.
        index.Of.emplace(it->first, &it->second);
        found = &it->second;
    }
    // A literal that held this slot before is replaced and will be looked up by hash the next
    // time.
    if (literal)
        *literal = {name.view().data(), found};
    return *found;
}

Control_State& Add_Ctl(Ctl_Name name, Control_Kind kind, uint8_t group)
{
    Control_State& c = Ctl(name);
    // Reset in place, so pointers already held to this control stay valid.
    c = Control_State{};
    c.Kind = kind;
    c.Option_Group = group;
    return c;
}

bool Has_Ctl(std::string_view name) { return Controls().find(name) != Controls().end(); }

Control_State* Find_Ctl(std::string_view name)
{
    // Unlike Ctl, this neither builds the page nor adds a control: before the build, and for an
    // unknown name, the result is nullptr.
    if (Controls().empty())
        return nullptr;
    Control_State* const* hit = Control_Index().Of.find(name);
    return hit ? *hit : nullptr;
}

bool Ctl_Enabled(Ctl_Name name) { return Ctl(name).Enabled; }

void Set_Enabled(std::initializer_list<Ctl_Name> names, bool on)
{
    for (Ctl_Name n : names)
        Ctl(n).Enabled = on;
}

bool Box_On(Ctl_Name box)
{
    const Control_State& c = Ctl(box);
    // A ticked box that is disabled counts as off.
    return c.Enabled && c.Checked;
}

const std::map<std::string, Control_State, std::less<>>& All_Controls()
{
    if (Controls().empty())
        Build_CFG_Controls();
    return Controls();
}

void Set_Position(Ctl_Name updown, int32_t position)
{
    Control_State& u = Ctl(updown);
    // std::clamp needs its bounds in order. If a limit has put Max below Min, the upper bound
    // becomes Min and the position lands there: Min 5 and Max 3 give 5. No rule runs and nothing
    // is stored.
    u.Position = std::clamp(position, u.Min, std::max(u.Min, u.Max));
}

Editor_Range Editor_Range_Of(Ctl_Name updown)
{
    const Control_State& u = Ctl(updown);
    return {u.Min, u.Max, u.Position};
}

// The position is left as it is; the new range takes effect at the next Set_Position or
// Show_Editor. The editor's descriptor keeps its own Min and Max.
void Set_Editor_Range(Ctl_Name updown, int32_t min, int32_t max)
{
    Control_State& u = Ctl(updown);
    u.Min = min;
    u.Max = max;
}

void Show_Level_Type(const std::string& level_type) { Ctl("ComboBox_CFG_Level_Type").Text = level_type; }

// ---- Editors ----

const std::vector<Editor_Desc>& CFG_Editors()
{
    // Controls and editors are made in the same build, so an empty control map stands for both.
    if (Controls().empty())
        Build_CFG_Controls();
    return Editors();
}

const Editor_Desc* Find_Editor(std::string_view name)
{
    const std::vector<Editor_Desc>& editors = CFG_Editors();
    // Showing a file's configuration asks for every editor by name, more than once.
    Editor_Name_Index& index = page_state().Editor_Index;
    // Staleness is judged by the count alone, which works because Build_CFG_Controls resets the
    // index to empty. Code that replaced editors without changing their number would have to reset
    // it too.
    if (index.Editors != editors.size()) {
        index.Of.clear();
        // The first editor of a name is the one found.
        for (size_t i = 0; i < editors.size(); ++i)
            index.Of.emplace(editors[i].Name, i);
        index.Editors = editors.size();
        // Pointers and row positions belong to the old list, so they are dropped with the names
        // and found again on demand.
        index.Controls.assign(editors.size(), Editor_Controls{});
        index.By_Row.clear();
    }
    const size_t* hit = index.Of.find(name);
    // The pointer leads into the vector and is good until the list is built again or grows.
    return hit ? &editors[*hit] : nullptr;
}

const Editor_Desc* Find_Row_Editor(const Param_Desc& row)
{
    if (!row.editor)
        return nullptr;
    const std::span<const Param_Desc> table = Parameter_Table();
    // The row's place in the table is its slot in By_Row; a row kept elsewhere has no slot and is
    // found by name.
    if (&row < table.data() || &row >= table.data() + table.size())
        return Find_Editor(row.editor);
    // Found by name first: that builds the index again when the list was rebuilt.
    const std::vector<Editor_Desc>& editors = CFG_Editors();
    Editor_Name_Index& index = page_state().Editor_Index;
    if (index.Editors != editors.size())
        Find_Editor(row.editor);
    // A slot of -2 has not been looked up yet, -1 was looked up and has no editor, and 0 or more
    // is the editor's position in the list. The -1 spares a repeated search that finds nothing.
    if (index.By_Row.size() != table.size())
        index.By_Row.assign(table.size(), -2);
    int32_t& at = index.By_Row[static_cast<size_t>(&row - table.data())];
    if (at == -2) {
        const Editor_Desc* e = Find_Editor(row.editor);
        at = e ? static_cast<int32_t>(e - editors.data()) : -1;
    }
    return at >= 0 ? &editors[static_cast<size_t>(at)] : nullptr;
}

namespace {
// The editor's boxes when they are named "Edit_CFG_" and "UpDown_CFG_" + name.
Editor_Controls* Boxes_Named(const Editor_Desc* e, std::string_view name)
{
    // The collector-pressure editors' boxes carry a side letter.
    if (!e || e->Name != name || std::string_view(e->Name).starts_with("RPM_CollPress_"))
        return nullptr;
    return Controls_Of(*e);
}
} // namespace

// Gives nullptr for a row without an editor and for the collector-pressure breakpoints, so the
// caller needs another way to reach those.
Control_State* Find_Row_Edit_Box(const Param_Desc& row)
{
    Editor_Controls* c = Boxes_Named(Find_Row_Editor(row), row.editor ? row.editor : "");
    return c ? c->Edit : nullptr;
}

const Editor_Controls* Editor_Boxes(std::string_view editor) { return Boxes_Named(Find_Editor(editor), editor); }

namespace {

std::string Decimal_Point()
{
    const std::string& held = page_state().Decimal_Point;
    return held.empty() ? QLocale().decimalPoint().toStdString() : held;
}

// The number with the locale's decimal point in place of ".".
std::string With_Decimal_Point(std::string text)
{
    // Whole numbers have no point and return at once.
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return text;
    // While a page is shown the point is held: most locales keep "." and nothing is replaced.
    if (const std::string& held = page_state().Decimal_Point; !held.empty()) {
        if (held.size() != 1 || held[0] != '.')
            text.replace(point, 1, held);
        return text;
    }
    // In a locale with a decimal comma, 1.5 becomes 1,5.
    text.replace(point, 1, Decimal_Point());
    return text;
}

} // namespace

// Asks the locale once and holds its point for as long as the object lives, so a change of locale
// in that time does not show in the texts.
Decimal_Point_Held::Decimal_Point_Held() : previous_(page_state().Decimal_Point)
{
    page_state().Decimal_Point = QLocale().decimalPoint().toStdString();
}

// Puts back what was held before, which lets these objects be nested.
Decimal_Point_Held::~Decimal_Point_Held() { page_state().Decimal_Point = previous_; }

namespace {

// A number's text before the locale's point is put in: Qt's and the standard library's texts do not
// follow the locale, so the texts of the values last written are kept, by the value's bits and its
// form, and a value written again is not formatted again. Every car file shown writes the level
// voltages, the lambda supports and the work hours, mostly the values of the file before.
template <class Make> const std::string& Written_Text(double value, int form, const Make& make)
{
    struct Written {
        uint64_t Bits = 0;
        // No caller uses this form: the general form is -1 and the fixed ones are their number of
        // decimals. An unused slot therefore cannot pass for a value already written.
        int Form = INT32_MIN;
        std::string Text;
    };
    // Each thread has its own texts, so no lock is needed. Each kind of make function also has its
    // own array, since this is a template.
    thread_local std::array<Written, 32> written;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The shift keeps the top 5 bits of the product, a number from 0 to 31 for the 32 slots;
    // changing the size of the array means changing the shift.
    Written& w = written[(bits ^ (bits >> 29) ^ static_cast<uint32_t>(form)) * 0x9E3779B97F4A7C15ull >> 59];
    // Values that share a slot replace each other. Comparing bits keeps 0.0 and -0.0 apart and
    // lets a NaN match itself.
    if (w.Form != form || w.Bits != bits) {
        w.Text = make();
        w.Bits = bits;
        w.Form = form;
    }
    // The reference is good only until the slot is written again; With_Decimal_Point takes its
    // text by value and so works on a copy.
    return w.Text;
}

// The general form (15 significant digits, no trailing zeros) with "." for its point.
std::string General_Text(double value)
{
    // A page shows hundreds of these per car file: a plain number of the editors' range is written
    // without Qt, digit for digit as Qt writes it (15 significant digits, no trailing zeros).
    if (const double a = std::fabs(value); a >= 1e-4 && a < 1e15) {
        char digits[40];
        const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
        std::string text(digits, written.ptr);
        // Rounding to 15 digits can carry a number just under 1e15 over to 1e+15; such a text is
        // left to the code below.
        if (text.find('e') == std::string::npos)
            return text;
    }
    QString s = QString::number(value, 'g', 15);
    // A text with an exponent is written again with six decimals: 0.00001 gives 1e-05 and then
    // 0.000010. Zero and NaN also come this way, since they fail the range test above.
    if (s.contains('e'))
        s = QString::number(value, 'f', 6);
    return s.toStdString();
}

} // namespace

std::string Format_General(double value)
{
    return With_Decimal_Point(Written_Text(value, -1, [&] { return General_Text(value); }));
}

namespace {

// raw / scale for a scale of 10, 100 or 1000, written from the integers: the same text as
// Format_General gives the quotient (at most ten digits, so its fifteen reproduce the decimal),
// without the floating-point conversion every shown editor would pay. False for other scales and 0.
bool Scaled_Decimal(int32_t raw, int32_t scale, std::string& text)
{
    int digits = scale == 10 ? 1 : scale == 100 ? 2 : scale == 1000 ? 3 : 0;
    if (!digits || raw == 0)
        return false;
    const bool negative = raw < 0;
    // Negated as unsigned, because the lowest int32_t has no positive counterpart: -2147483648
    // gives 2147483648 without overflow.
    const uint32_t a = negative ? 0u - static_cast<uint32_t>(raw) : static_cast<uint32_t>(raw);
    const uint32_t whole = a / static_cast<uint32_t>(scale);
    uint32_t part = a % static_cast<uint32_t>(scale);
    char buf[24];
    char* p = buf;
    if (negative)
        *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, whole).ptr;
    // For raw -1250 and scale 1000, whole is 1 and part is 250 with three digits; dropping the
    // zero leaves 25 with two, and the text is -1.25.
    if (part) {
        // No trailing zeros, as the shortest form has none.
        while (part % 10 == 0) {
            part /= 10;
            --digits;
        }
        *p++ = '.';
        // Filled from the right over a fixed number of digits, which keeps the zeros after the
        // point: raw 1005 at scale 1000 has part 5 and gives 1.005.
        char* const end = p + digits;
        for (char* q = end; q > p;) {
            *--q = static_cast<char>('0' + part % 10);
            part /= 10;
        }
        p = end;
    }
    text.assign(buf, p);
    return true;
}

} // namespace

std::string Format_Fixed(double value, int decimals)
{
    return With_Decimal_Point(
        Written_Text(value, decimals, [&] { return QString::number(value, 'f', decimals).toStdString(); }));
}

std::string Lambda_Volts_Text(int32_t raw)
{
    const Configuration_Class& c = Cfg();
    // An unknown lambda type leaves the divisor as it was; a divisor of 0 must not reach here.
    const int32_t d = c.Lambda_Divisor > 0 ? c.Lambda_Divisor : 5;
    // With a divisor of 5, a raw 250 is 250 / 500 = 0.5.
    double v = double(raw) / (d * 100.0);
    // The type at index 3 of the list carries an offset of 0.4, so the same raw 250 then shows as
    // 0.9.
    if (c.Liambda_Type == List_Name_At(3, state().Lambda_Type_List))
        v += 0.4;
    return Format_General(v);
}

std::string Editor_Text(const Editor_Desc& e, int32_t raw)
{
    switch (e.Show) {
    case Show_Kind::Buddy: return std::to_string(raw);
    case Show_Kind::General: {
        std::string text;
        // Takes the scales 10, 100 and 1000; a raw 0 and other scales go on to Format_General.
        if (Scaled_Decimal(raw, e.Scale, text))
            return With_Decimal_Point(std::move(text));
        return Format_General(double(raw) / e.Scale);
    }
    case Show_Kind::Fixed: return Format_Fixed(double(raw) / e.Scale, e.Decimals);
    case Show_Kind::Lambda:
        if (e.Name == "Supp_Lambda" && comm::view().Power_Input_Flag)
            return Format_General(double(raw) / 100);
        return Lambda_Volts_Text(raw);
    case Show_Kind::Inject_Freq: return comm::Inject_Frequency_Text(raw, comm::view().Firmware_Version);
    // With Cap_Map_Save the raw value counts hundreds, so 7 shows as 700.
    case Show_Kind::Period_Save: return std::to_string(comm::view().Cap_Map_Save ? raw * 100 : raw);
    }
    return {};
}

void Show_Editor(std::string_view name, int32_t raw)
{
    if (const Editor_Desc* e = Find_Editor(name))
        Show_Editor(*e, raw);
}

void Show_Editor(const Editor_Desc& e, int32_t raw)
{
    if (Editor_Controls* c = Controls_Of(e)) {
        Control_State& u = *c->UpDown;
        // Set directly, with the same clamping as Set_Position, and without a rule, so nothing is
        // stored or sent. The text below is made from raw as given, not from the clamped position.
        u.Position = std::clamp(raw, u.Min, std::max(u.Min, u.Max));
        c->Edit->Text = Editor_Text(e, raw);
        return;
    }
    Set_Position(std::string_view(Joined_Name("UpDown_CFG_", e.Name)), raw);
    Show_Text(e, raw);
}

void Apply_Param_Editor(std::string_view name)
{
    const Editor_Desc* e = Find_Editor(name);
    // Copies into the page (Show_CFG) fire the handlers too: they neither store nor transmit.
    if (!e || !shell::UI_Ready() || Apply_Depth() > 8)
        return;
    ++Apply_Depth();
    // The value comes from the UpDown, so a caller sets the position first and then calls this.
    const int32_t p = Pos(name);
    auto it = Rules().find(e->Name);
    if (it != Rules().end())
        it->second(*e, p);
    else
        Common_Rule(*e, p);
    // On the SL model the preheating follows the switch-over temperatures.
    if (e->Name == "PG_Temper" || e->Name == "GP_TempVap")
        Show_SL_Preheating();
    --Apply_Depth();
    // A chain of neighbours gives one signal, sent when the outermost call is done.
    if (Apply_Depth() == 0)
        Controls_Changed();
}

void Click_UpDown(std::string_view name, bool up)
{
    Control_State& u = Ctl(UpDown_Name(name));
    if (!u.Enabled)
        return;
    // Set before the rule runs, because the rule may read it, and cleared afterwards so that later
    // changes made by the program carry no direction.
    Last_Direction() = up ? 1 : -1;
    Set_Position(UpDown_Name(name), u.Position + (up ? u.Increment : -u.Increment));
    Apply_Param_Editor(name);
    Last_Direction() = 0;
}

void Change_UpDown(std::string_view name, int32_t position)
{
    Control_State& u = Ctl(UpDown_Name(name));
    if (!u.Enabled || position == u.Position)
        return;
    // Taken before Set_Position, which overwrites the position it is compared with.
    Last_Direction() = position > u.Position ? 1 : -1;
    Set_Position(UpDown_Name(name), position);
    Apply_Param_Editor(name);
    Last_Direction() = 0;
}

int32_t Apply_Edit_Text(std::string_view name, const std::string& text)
{
    const std::string updown = UpDown_Name(name);
    int32_t v = 0;
    const char* b = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars does not skip leading spaces itself.
    while (b < end && *b == ' ')
        ++b;
    auto [ptr, ec] = std::from_chars(b, end, v);
    // A number too large for int32_t goes to the end of the range on its side: 99999999999 gives
    // Max, -99999999999 gives Min.
    if (ec == std::errc::result_out_of_range) {
        v = (b < end && *b == '-') ? Ctl(updown).Min : Ctl(updown).Max;
        ec = {};
        ptr = end;
    }
    // The whole text has to be a number: an empty text or 12a leaves the position where it was.
    if (ec == std::errc() && ptr == end && b != end)
        Set_Position(updown, v);
    // Runs for a refused text too, which applies the old value again.
    Apply_Param_Editor(name);
    // The edit shows what the model took.
    if (const Editor_Desc* e = Find_Editor(name))
        Show_Text(*e, Pos(name));
    Controls_Changed();
    return Pos(name);
}

bool UpDown_Arrow_Key(int key, std::string_view name)
{
    if (key != VK_Up && key != VK_Down)
        return false;
    const Editor_Desc* e = Find_Editor(name);
    if (!e)
        return false;
    const std::string updown = UpDown_Name(name);
    switch (e->Keys) {
    case Key_Rule_Kind::Step:
        // Moves one raw unit whatever the increment is; Set_Position stops it at the ends of the
        // range.
        Set_Position(updown, Pos(name) + (key == VK_Up ? 1 : -1));
        // The master influence is only shown here; the eight influences change when
        // CFG_Infl_CollPress_Set_All is called.
        if (e->Name == "Infl_CollPress") {
            Show_Text(*e, Pos(name));
            Controls_Changed();
            return true;
        }
        Apply_Param_Editor(name);
        return true;
    case Key_Rule_Kind::Reapply:
        // The position is not moved here: the rule runs again on the current value with the key's
        // direction, which lets RPM_Sensitiv choose its increment at 10 and 300.
        Last_Direction() = key == VK_Up ? 1 : -1;
        Apply_Param_Editor(name);
        Last_Direction() = 0;
        return true;
    case Key_Rule_Kind::Buddy:
        Click_UpDown(name, key == VK_Up);
        return true;
    case Key_Rule_Kind::None:
        return false;
    }
    return false;
}

void Apply_Level_TrackBar(int n)
{
    if (n < 1 || n > 5 || !shell::UI_Ready())
        return;
    Configuration_Class& c = Cfg();
    // The software sensor learns its levels itself: the bars change nothing then.
    if (Ctl("ComboBox_CFG_Level_Type").Text == Software_Level_Type || c.Level_Type == Software_Level_Type)
        return;
    const std::string bar = "TrackBar_CFG_Level" + std::to_string(n);
    const int32_t p = Ctl(bar).Position;
    // The check of n above keeps the index n - 1 within these five fields.
    int32_t* levels[] = {&c.Level1, &c.Level2, &c.Level3, &c.Level4, &c.Level5};
    *levels[n - 1] = p;
    Ctl("Edit_CFG_Level" + std::to_string(n)).Text = Level_Volts_Text(p);
    // The five levels have consecutive letters, 84 for the first to 88 for the fifth.
    CFG_Request_Transmit(static_cast<uint8_t>(83 + n));
    Controls_Changed();
}

void CFG_Infl_CollPress_Default()
{
    Set_Position("UpDown_CFG_Infl_CollPress", 20);
    // 0.2 is the position 20 at the editor's scale of 100; the two have to be changed together.
    Ctl("Edit_CFG_Infl_CollPress").Text = Format_General(0.2);
    CFG_Infl_CollPress_Set_All(20);
}

void CFG_Infl_CollPress_Set_All(int16_t value)
{
    for (const char* n : {"Infl_CollPress_S0", "Infl_CollPress_S1", "Infl_CollPress_S2", "Infl_CollPress_S3",
                          "Infl_CollPress_B0", "Infl_CollPress_B1", "Infl_CollPress_B2", "Infl_CollPress_B3"}) {
        // Each editor goes through its full rule, so each value is clamped, stored, limited and
        // asked to be written as if set by hand.
        Set_Position(UpDown_Name(n), value);
        Apply_Param_Editor(n);
    }
}

namespace {
// The order is that of the numbers passed to Set_Influences: the first value belongs to
// Infl_DiffPress_S, the fifth to Infl_Lambda. Reordering one means reordering the other.
const char* const Influence_Editors[] = {"Infl_DiffPress_S", "Infl_DiffPress_B", "Infl_TempGas_S", "Infl_TempGas_B",
                                         "Infl_Lambda", "Influence_DifferentPressure", "Influence_CollectorPressure",
                                         "Influence_CollectorPressure_Big", "Influence_TempGas", "Influence_Lambda"};
void Set_Influences(const int32_t (&values)[10])
{
    for (int i = 0; i < 10; ++i) {
        Set_Position(UpDown_Name(Influence_Editors[i]), values[i]);
        Apply_Param_Editor(Influence_Editors[i]);
    }
    Mark_CFG_Changes();
    Controls_Changed();
}
} // namespace

void CFG_Influences_Clear() { Set_Influences({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }

void CFG_Influences_Default()
{
    // The fifth value, for Infl_Lambda, is 50 under Power_Input_Flag and 0 without it.
    Set_Influences({50, 30, 10, 5, comm::view().Power_Input_Flag ? 50 : 0, 30, 20, 20, 10, 0});
}

// ---- Immediate write ----

namespace {

// A letter the link's protocol has no frame for cannot be written: it is not asked.
// The RPM-dependence map goes as request 25, which is no letter but travels the same way.
bool Writable_On_Link(uint8_t letter)
{
    // On a link that does not speak the list protocol every letter passes.
    return !comm::Link_Speaks_List() || comm::Has_List_Builder(letter) || letter == comm::Comm_Request_Write_RPM_Map;
}

// While letters wait, their controls stay usable and those of every other letter are locked.
void Lock_Other_Letters()
{
    const std::vector<uint8_t>& pending = comm::view().Pending_Param_Letters.Letters();
    if (pending.empty())
        return;
    // The order matters: this call locks everything but the first waiting letter, and the loop
    // then opens the controls of the others that wait.
    comm::Enable_Param_Controls_But_One(pending.front(), true, false);
    for (size_t i = 1; i < pending.size(); ++i)
        comm::Enable_Param_Controls(pending[i], true);
}

} // namespace

void CFG_Request_Transmit(uint8_t letter)
{
    // With MiniCFG open, the Transmit_Now setting and the state of the main window are not asked,
    // and Stamp_Car_ID is not called.
    if (state().MiniCFG_Open_Flag) {
        CFG_Request_Transmit_Now(letter);
        return;
    }
    if (!shell::UI_Ready() || !shell::Settings().Transmit_Now || !comm::view().Link_Up_Flag || !shell::state().Main_Window_Enabled ||
        !Writable_On_Link(letter))
        return;
    // Queued before the locking, which reads the list of waiting letters and would otherwise lock
    // this letter's own controls. The sending is left to the timer.
    comm::Queue_Param_Letter(letter);
    Lock_Other_Letters();
    comm::Timer_Transmit_Now().start();
    Stamp_Car_ID();
}

void CFG_Request_Transmit_Now(uint8_t letter)
{
    if (!shell::UI_Ready() || !comm::view().Link_Up_Flag || !Writable_On_Link(letter))
        return;
    comm::Queue_Param_Letter(letter);
    Lock_Other_Letters();
    comm::Timer_Transmit_Now().start();
}

void Controls_Changed()
{
    Change_Batch_State& batch = tools::tools_layer().Change_Batch;
    // Inside a batch the change is only noted; the destructor of the outermost batch sends one
    // signal for all of them.
    if (batch.Depth > 0) {
        batch.Changed = true;
        return;
    }
    Q_EMIT tools::tools_events().Controls_Changed();
}

Controls_Change_Batch::Controls_Change_Batch() { ++tools::tools_layer().Change_Batch.Depth; }

Controls_Change_Batch::~Controls_Change_Batch()
{
    Change_Batch_State& batch = tools::tools_layer().Change_Batch;
    if (--batch.Depth > 0 || !batch.Changed)
        return;
    // Cleared before the signal, so a receiver that opens a batch of its own does not start with
    // an old change.
    batch.Changed = false;
    Q_EMIT tools::tools_events().Controls_Changed();
}

Editor_Range Page_Editors::Editor(std::string_view updown) { return Editor_Range_Of(updown); }
void Page_Editors::Set_Editor_Range(std::string_view updown, int32_t min, int32_t max)
{
    // The namespace is needed: inside the member function the plain name means the member itself.
    // The same holds for the other forwarding functions whose name matches the free one.
    configuration::Set_Editor_Range(updown, min, max);
}
void Page_Editors::Show_Editor(std::string_view editor, int32_t raw) { configuration::Show_Editor(editor, raw); }
void Page_Editors::Mark_CFG_Changes() { configuration::Mark_CFG_Changes(); }
void Page_Editors::Request_Transmit(uint8_t letter) { CFG_Request_Transmit(letter); }
void Page_Editors::Show_Level_Type(const std::string& level_type) { configuration::Show_Level_Type(level_type); }

Limits_Editors& Page_Limits_Editors() { return tools::tools_layer().Page_Limits; }

} // namespace configuration
