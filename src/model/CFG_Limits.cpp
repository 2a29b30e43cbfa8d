/*
 * Holds configuration values to what the controller's bytes and the page's editors can carry. A
 * limit turns a support into its code, lowers the influence until its scaled byte fits, then
 * updates the editor. The range checks walk the parameter table and replace bad values: one goes
 * by the editors' ranges and raises CFG_Errors_Flag, the other goes by the table's limits and
 * returns a list of repairs. The page is optional; without it the editors count as unlimited and
 * updates to them do nothing.
 */
#include "model/CFG_Limits.h"

#include "model/Code_Words.h"
#include "model/Configuration_State.h"
#include "model/Model_Layer_State.h"
#include "model/Parameter_Table.h"
#include "core/Show_Message.h"
#include "core/Translate.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace configuration {

namespace {

using C = Configuration_Class;

// The page's editors, once the wiring gave them.
Limits_Editors* Page() { return model_layer().Limits_Page; }

std::string Up_Down(const char* editor) { return std::string("UpDown_CFG_") + editor; }

// Without a page the range is the widest there is, so comparisons with it pass, and the position
// is 0.
Editor_Range Editor(std::string_view updown)
{
    Limits_Editors* page = Page();
    if (!page)
        return {INT32_MIN, INT32_MAX, 0};
    return page->Editor(updown);
}

void Set_Editor_Range(std::string_view updown, int32_t min, int32_t max)
{
    if (Limits_Editors* page = Page())
        page->Set_Editor_Range(updown, min, max);
}

void Set_Editor_Max(std::string_view updown, int32_t max) { Set_Editor_Range(updown, Editor(updown).Min, max); }

void Show_Editor(std::string_view editor, int32_t raw)
{
    if (Limits_Editors* page = Page())
        page->Show_Editor(editor, raw);
}

void Mark_CFG_Changes()
{
    if (Limits_Editors* page = Page())
        page->Mark_CFG_Changes();
}

// The message for a repaired configuration; a language file may translate it by its key.
constexpr const char* Range_Repaired_Key = "Error_CFG_Range";
constexpr const char* Range_Repaired_Text =
    "Configuration values from the controller were out of range and have been set to their defaults";

// Tells whether the scaled second byte of an influence stays within 255. With shift 15 and code
// 100, 77 gives 252.3 and fits, while 78 gives 255.6 and does not. A zero influence fits whatever
// the code; another value needs a positive code, which also keeps the division defined.
bool Fits(int32_t a, int32_t code, int shift)
{
    if (a == 0)
        return true;
    if (code <= 0)
        return false;
    return double(a) * double(1 << shift) / (double(code) * 100.0) <= 255.0;
}

enum class Support_Code { Pressure, Itself, Half_Word };

// One row describes the influences that share a support, through member pointers, so that
// Run_Limit serves them all. Count tells how many slots are filled; the remaining ones are null
// and must not be used.
struct Infl_Limit {
    int32_t C::*Support;
    Support_Code Code;
    int Shift;
    bool Signed;
    int Count;
    std::array<int32_t C::*, 4> Fields;
    std::array<const char*, 4> Editors;
    // Their up-downs, named whole: every car file shown runs the limits.
    std::array<const char*, 4> UpDowns;
};

int32_t Code_Of(const Infl_Limit& l)
{
    const int32_t s = Cfg().*l.Support;
    switch (l.Code) {
    case Support_Code::Pressure: return Pressure_Support_Code(1, s);
    case Support_Code::Itself: return s;
    case Support_Code::Half_Word: {
        const comm::Byte_Pair p = comm::Split_Half_Word(s);
        return comm::Make_Word(p.p1, p.p2);
    }
    }
    return 0;
}

void Run_Limit(const Infl_Limit& l)
{
    const int32_t c = Code_Of(l);
    // A support of 0 counts as not set: the influences stay as they are, though the editors' range
    // is still worked out from the code.
    const bool support_set = Cfg().*l.Support != 0;
    for (int i = 0; i < l.Count; ++i) {
        int32_t& v = Cfg().*l.Fields[static_cast<size_t>(i)];
        if (support_set)
            v = Fit_Influence(v, c, l.Shift, l.Signed);
    }
    int32_t max = Influence_Max(c, l.Shift);
    for (int i = 0; i < l.Count; ++i) {
        const std::string_view updown = l.UpDowns[static_cast<size_t>(i)];
        // A signed influence gets a range mirrored around zero and cut at 95: a maximum of 77
        // gives -77..77, one of 120 gives -95..95. An unsigned one keeps the minimum its editor
        // has.
        const int32_t min = l.Signed ? std::max(-max, -95) : Editor(updown).Min;
        Set_Editor_Range(updown, min, std::min(max, 95));
        Show_Editor(l.Editors[static_cast<size_t>(i)], Cfg().*l.Fields[static_cast<size_t>(i)]);
    }
    Mark_CFG_Changes();
}

// This row and the next depend on the same support, so a changed Supp_CollPress needs both limits
// run. Shift 15 corresponds to the scale 32768 of comm::Encode_Influence, and the 12 of the gas
// temperature rows to 4096.
const Infl_Limit CollPress_S{&C::Supp_CollPress, Support_Code::Pressure, 15, true, 4,
                             {&C::Infl_CollPress_S0, &C::Infl_CollPress_S1, &C::Infl_CollPress_S2, &C::Infl_CollPress_S3},
                             {"Infl_CollPress_S0", "Infl_CollPress_S1", "Infl_CollPress_S2", "Infl_CollPress_S3"},
                             {"UpDown_CFG_Infl_CollPress_S0", "UpDown_CFG_Infl_CollPress_S1",
                              "UpDown_CFG_Infl_CollPress_S2", "UpDown_CFG_Infl_CollPress_S3"}};
const Infl_Limit CollPress_B{&C::Supp_CollPress, Support_Code::Pressure, 15, true, 4,
                             {&C::Infl_CollPress_B0, &C::Infl_CollPress_B1, &C::Infl_CollPress_B2, &C::Infl_CollPress_B3},
                             {"Infl_CollPress_B0", "Infl_CollPress_B1", "Infl_CollPress_B2", "Infl_CollPress_B3"},
                             {"UpDown_CFG_Infl_CollPress_B0", "UpDown_CFG_Infl_CollPress_B1",
                              "UpDown_CFG_Infl_CollPress_B2", "UpDown_CFG_Infl_CollPress_B3"}};
const Infl_Limit DiffPress_S{&C::Supp_DiffPress, Support_Code::Pressure, 15, true, 1, {&C::Infl_DiffPress_S},
                             {"Infl_DiffPress_S"}, {"UpDown_CFG_Infl_DiffPress_S"}};
const Infl_Limit DiffPress_B{&C::Supp_DiffPress, Support_Code::Pressure, 15, true, 1, {&C::Infl_DiffPress_B},
                             {"Infl_DiffPress_B"}, {"UpDown_CFG_Infl_DiffPress_B"}};
const Infl_Limit TempGas_S{&C::Supp_TempGas, Support_Code::Itself, 12, true, 1, {&C::Infl_TempGas_S},
                           {"Infl_TempGas_S"}, {"UpDown_CFG_Infl_TempGas_S"}};
const Infl_Limit TempGas_B{&C::Supp_TempGas, Support_Code::Itself, 12, true, 1, {&C::Infl_TempGas_B},
                           {"Infl_TempGas_B"}, {"UpDown_CFG_Infl_TempGas_B"}};
const Infl_Limit Lambda{&C::Supp_Lambda, Support_Code::Half_Word, 15, false, 1, {&C::Infl_Lambda}, {"Infl_Lambda"},
                        {"UpDown_CFG_Infl_Lambda"}};

// First generation: the support in tenths of a bar, an upper cap of 100.
void First_Generation_Limit(int32_t C::*support, int32_t C::*influence, const char* editor, const char* updown)
{
    const int32_t s = Cfg().*support;
    const int32_t code = Pressure_Support_Code(10, s);
    int32_t& v = Cfg().*influence;
    // A negative factor never exceeds the bound.
    if (s != 0 && v > 0)
        v = Fit_Influence(v, code, 15, false);
    // The editor keeps its minimum; its maximum may reach 100, where Run_Limit stops at 95.
    Set_Editor_Max(updown, std::min(Influence_Max(code, 15), 100));
    Show_Editor(editor, v);
    Mark_CFG_Changes();
}

} // namespace

// Lowers the magnitude in steps of 5 until Fits accepts it, and keeps the sign. For -90 with code
// 100 and shift 15 the bound is 77.8, so three steps are taken and -75 comes back. A value that
// already fits is returned untouched, multiple of 5 or not.
int32_t Fit_Influence(int32_t v, int32_t code, int shift, bool signed_side)
{
    if (!signed_side && v < 0)
        return 0;
    const int32_t a = v < 0 ? -v : v;
    if (Fits(a, code, shift))
        return v;
    if (code <= 0)
        return 0;
    // The bound in closed form, then settled against the same test the step loop would make.
    const double bound = 255.0 * double(code) * 100.0 / double(1 << shift);
    int32_t n = std::max<int32_t>(0, static_cast<int32_t>(std::ceil((a - bound) / 5.0)));
    // Goes back while one step fewer would do, then forward while the value is still too large,
    // which corrects a step count that floating-point rounding put beside the right one.
    while (n > 0 && a - 5 * (n - 1) >= 0 && Fits(a - 5 * (n - 1), code, shift))
        --n;
    while (a - 5 * n >= 0 && !Fits(a - 5 * n, code, shift))
        ++n;
    const int32_t r = a - 5 * n;
    // The last step can pass zero: 14 with code 3 and shift 15 needs three steps and lands at -1,
    // so the influence becomes 0.
    if (r < 0)
        return 0;
    return v < 0 ? -r : r;
}

// The bound of Fits solved for the influence and cut to a whole number: code 100 with shift 15
// gives 2550000 >> 15 = 77. The product is 64 bits wide because a code above 84215 would overflow
// 32.
int32_t Influence_Max(int32_t code, int shift)
{
    if (code <= 0)
        return 0;
    return static_cast<int32_t>((int64_t(code) * 25500) >> shift);
}

// The code depends on Pressure_1_Bar and Pressure_Factor as well as on the support, so the
// pressure limits have to run again when one of these changes.
int32_t Pressure_Support_Code(int32_t scale, int32_t support)
{
    const comm::Pressure_Scale ps{Cfg().Pressure_1_Bar, Controller().Pressure_Factor};
    const comm::Byte_Pair p = comm::Split_Pressure_Code(scale, support, ps);
    return comm::Make_Word(p.p1, p.p2);
}

void CFG_Limit_Infl_CollPress_S() { Run_Limit(CollPress_S); }
void CFG_Limit_Infl_CollPress_B() { Run_Limit(CollPress_B); }
void CFG_Limit_Infl_DiffPress_S() { Run_Limit(DiffPress_S); }
void CFG_Limit_Infl_DiffPress_B() { Run_Limit(DiffPress_B); }
void CFG_Limit_Infl_TempGas_S() { Run_Limit(TempGas_S); }
void CFG_Limit_Infl_TempGas_B() { Run_Limit(TempGas_B); }
void CFG_Limit_Infl_Lambda() { Run_Limit(Lambda); }

void CFG_Limit_Inf_Diff_Press()
{
    First_Generation_Limit(&C::Sup_Diff_Press, &C::Inf_Diff_Press, "Influence_DifferentPressure",
                           "UpDown_CFG_Influence_DifferentPressure");
}

void CFG_Limit_Inf_Coll_Press_Big()
{
    First_Generation_Limit(&C::Sup_Coll_Press, &C::Inf_Coll_Press_Big, "Influence_CollectorPressure_Big",
                           "UpDown_CFG_Influence_CollectorPressure_Big");
}

void CFG_Limit_Inf_Coll_Press()
{
    Configuration_Class& c = Cfg();
    const int32_t code = Pressure_Support_Code(10, c.Sup_Coll_Press);
    if (c.Sup_Coll_Press != 0)
        c.Inf_Coll_Press = Fit_Influence(c.Inf_Coll_Press, code, 15, true);
    const int32_t max = Influence_Max(code, 15);
    const int32_t fw = Controller().Firmware_Version;
    // Firmware 155..199 and from 202 on gets a range mirrored around zero and cut at 95. Other
    // versions, 200 and 201 among them, get 0 up to the uncut maximum.
    if (fw >= 202 || (fw >= 155 && fw <= 199))
        Set_Editor_Range("UpDown_CFG_Influence_CollectorPressure", std::max(-max, -95), std::min(max, 95));
    else
        Set_Editor_Range("UpDown_CFG_Influence_CollectorPressure", 0, max);
    Show_Editor("Influence_CollectorPressure", c.Inf_Coll_Press);
    Mark_CFG_Changes();
}

void CFG_Limit_Inf_Temp_Gas()
{
    Configuration_Class& c = Cfg();
    // The support goes from the editor into the configuration here, so the editor must hold the
    // wanted position before this runs. Without a page the position is 0, and that is stored.
    c.Sup_Temp_Gas = Editor("UpDown_CFG_Support_TempGas").Position;
    if (c.Sup_Temp_Gas > 0 && c.Inf_Temp_Gas > 0)
        c.Inf_Temp_Gas = Fit_Influence(c.Inf_Temp_Gas, c.Sup_Temp_Gas, 12, false);
    Set_Editor_Max("UpDown_CFG_Influence_TempGas", std::min(Influence_Max(c.Sup_Temp_Gas, 12), 100));
    Show_Editor("Influence_TempGas", c.Inf_Temp_Gas);
    // The other limits mark the page as changed; this one asks it to transmit.
    if (Limits_Editors* page = Page())
        page->Request_Transmit(79);
}

// Both ends of the range are allowed. The default goes in unchecked, so it has to lie within the
// editor's range itself. The flag is raised here and not lowered; Check_CFG_Range clears it before
// a run.
void Check_Field_Range(const char* updown, int32_t def, int32_t& field)
{
    const Editor_Range u = Editor(updown);
    if (field < u.Min || field > u.Max) {
        field = def;
        state().CFG_Errors_Flag = 1;
    }
}

void Check_Field_Name(const Counted_Name_List& list, uint8_t default_index, std::string& name)
{
    if (name == "Error") {
        name = List_Name_At(default_index, list);
        state().CFG_Errors_Flag = 1;
    }
}

namespace {

// The map-saving period as its editor holds it for this controller: with the map-save count the
// low 4 bits against the editor's 1..15; without it the whole byte, 1..255, as the service view
// shows it. The designed 1..15 alone would "repair" the factory 100 at every read and write the
// whole configuration back each time.
void Check_Map_Period(int32_t def, int32_t& field)
{
    const Editor_Range u = Editor("UpDown_CFG_Period_Save_Map");
    bool bad = false;
    // The value 100 is 0x64, low half 4 and high half 6, and passes with the full 1..15. A 15 has
    // nothing in its high half and is refused. The fixed ends 1 and 15 hold even when no page
    // supplies a range.
    if (Controller().Cap_Map_Save)
        bad = field < 0 || field > 255 || (field & 0x0F) < std::max(u.Min, 1) || (field & 0x0F) > std::min(u.Max, 15) ||
              (field >> 4) < 1;
    else
        bad = field < std::max(u.Min, 1) || field > 255;
    if (bad) {
        field = def;
        state().CFG_Errors_Flag = 1;
    }
}

// A list kind without its own case gets the lambda list, so a new kind needs a case here.
const Counted_Name_List& Type_List_Of(const State& s, Type_List list)
{
    switch (list) {
    case Type_List::RPM_Source: return s.RPM_Source_List;
    case Type_List::Inject_Type: return s.Inject_Type_List;
    default: return s.Lambda_Type_List;
    }
}

} // namespace

// The pointer alone is kept, so the editors must outlive their use here, or null must be set
// before they go.
void Use_Limits_Editors(Limits_Editors* editors) { model_layer().Limits_Page = editors; }

namespace {

struct Timing {
    const char* Type;
    int32_t Start, Duty, Period;
};
// Injector types whose timing is fixed: the range check puts it back.
constexpr Timing Fixed_Timings[] = {{"VALTEK 1 Om", 2000, 120, 100}, {"PLANIjet", 3000, 168, 140}};

// Decides whether the Limits_Gated rows are checked: yes for 155..199 and above 204, no for
// 200..204. Within Range_Checked_Firmware that leaves 205..209.
bool Gate_Open(int32_t fw) { return fw > 204 || (fw >= 155 && fw <= 199); }

} // namespace

bool Range_Checked_Firmware(int32_t fw) { return (fw >= 0 && fw <= 99) || (fw >= 200 && fw < 210); }

// Goes by the table's limits, so it needs no page. An entry holds the key and the value found, not
// the one put in its place. Firmware outside the checked versions also gives an empty list, so an
// empty list does not prove that the values fit.
std::vector<std::string> Check_Loaded_CFG_Range()
{
    std::vector<std::string> repaired;
    Configuration_Class& c = state().Configuration;
    const int32_t fw = Controller().Firmware_Version;
    if (!Range_Checked_Firmware(fw))
        return repaired;
    auto repair = [&](const Param_Desc& row, int32_t value) {
        repaired.push_back(Param_Cfg_Key(row) + " " + std::to_string(row.field.Get_Int(c)));
        row.field.Set_Int(c, value);
    };
    for (const Param_Desc& row : Parameter_Table()) {
        switch (row.check) {
        case Range_Check::Limits_Gated:
            if (!Gate_Open(fw))
                break;
            [[fallthrough]];
        case Range_Check::Limits: {
            const int32_t v = row.field.Get_Int(c);
            if (v < Param_Min(row, c) || v > Param_Max(row, c))
                repair(row, row.def);
            break;
        }
        case Range_Check::Map_Period: {
            // One byte on the wire; its high half may hold the save count.
            const int32_t v = row.field.Get_Int(c);
            if (v < 1 || v > 255)
                repair(row, row.def);
            break;
        }
        // Type names read from a file are checked against their lists as they are read.
        case Range_Check::Type_Name:
        case Range_Check::None: break;
        }
    }
    // This comes after the table pass, so the fixed timing has the last word over a default. A
    // PLANIjet configuration ends with start 3000, duty 168 and period 140.
    for (const Timing& t : Fixed_Timings) {
        if (c.Inject_Type != t.Type)
            continue;
        for (auto [name, value] : {std::pair{"Inject_Start", t.Start}, std::pair{"Inject_Duty", t.Duty},
                                   std::pair{"Inject_Period", t.Period}}) {
            const Param_Desc* row = Find_Param(name);
            if (row && row->field.Get_Int(c) != value)
                repair(*row, value);
        }
    }
    return repaired;
}

// Reports key and value and changes nothing. Unlike Check_Loaded_CFG_Range it looks at every
// firmware version.
std::vector<std::string> Values_Outside_Editors(bool temperatures_read)
{
    std::vector<std::string> outside;
    const State& s = state();
    const Configuration_Class& c = s.Configuration;
    for (const Param_Desc& row : Parameter_Table()) {
        // The injector timing follows the injector type, not an editor of its own range.
        if (!row.has_limits || !row.editor || row.lock.rule == Lock_Rule::Free_Timing)
            continue;
        if (!temperatures_read && Is_Temperature_Param(row))
            continue;
        const int32_t v = row.field.Get_Int(c);
        bool shown = v >= Param_Min(row, c) && v <= Param_Max(row, c);
        // One byte; with the save count its low half is the period, its high half the count.
        if (row.check == Range_Check::Map_Period)
            shown = v >= 1 && v <= 255 && (!Controller().Cap_Map_Save || ((v & 0x0F) >= 1 && (v >> 4) >= 1));
        if (!shown)
            outside.push_back(Param_Cfg_Key(row) + " " + std::to_string(v));
    }
    const auto& modes = s.Yellow_Wire_Modes;
    bool offered = false;
    // Element 0 holds the number of modes and the modes follow from 1, so the loop is bounded by
    // that count and by the array. With a count of 0 the wire mode is reported whatever it is.
    for (size_t i = 1; i <= modes[0] && i < modes.size(); ++i)
        offered = offered || modes[i] == c.PG_Yellow_Wire;
    if (!offered)
        outside.push_back("PG_Yellow_Wire " + std::to_string(c.PG_Yellow_Wire));
    return outside;
}

void Tell_Values_Outside_Editors(bool temperatures_read)
{
    const std::vector<std::string> outside = Values_Outside_Editors(temperatures_read);
    if (outside.empty())
        return;
    std::string text = shell::Translate_Once("Error_CFG_Read_Limits");
    if (text.empty())
        text = "The controller holds values outside their limits:";
    for (size_t i = 0; i < outside.size(); ++i)
        text += (i ? ", " : " ") + outside[i];
    shell::Show_Message(shell::Kind_Text, text, 0x0000FF);
}

// Judges the configuration by the page's editor ranges, so these must be set for the current
// controller before it runs. Repairs are gathered in the flag, and one message at the end covers
// them. Without a page the rows checked by Limits pass whatever they hold.
void Check_CFG_Range()
{
    State& s = state();
    Configuration_Class& c = s.Configuration;
    s.CFG_Errors_Flag = 0;
    const bool gate = Gate_Open(Controller().Firmware_Version);

    for (const Param_Desc& row : Parameter_Table()) {
        switch (row.check) {
        case Range_Check::None: break;
        case Range_Check::Limits_Gated:
            if (!gate)
                break;
            [[fallthrough]];
        case Range_Check::Limits: {
            int32_t v = row.field.Get_Int(c);
            Check_Field_Range(Up_Down(row.editor).c_str(), row.def, v);
            row.field.Set_Int(c, v);
            break;
        }
        case Range_Check::Map_Period: {
            int32_t v = row.field.Get_Int(c);
            Check_Map_Period(row.def, v);
            row.field.Set_Int(c, v);
            break;
        }
        case Range_Check::Type_Name: {
            std::string name = row.field.Get_Text(c);
            Check_Field_Name(Type_List_Of(s, row.type_list), row.check_index, name);
            row.field.Set_Text(c, name);
            break;
        }
        }
    }

    // A timing that differs from the fixed one counts as an error like any other, so it raises the
    // flag and brings up the message.
    for (const Timing& t : Fixed_Timings) {
        if (c.Inject_Type != t.Type)
            continue;
        for (auto [field, value] : {std::pair{&C::Inject_Start, t.Start}, std::pair{&C::Inject_Duty, t.Duty},
                                    std::pair{&C::Inject_Period, t.Period}}) {
            if (c.*field != value) {
                c.*field = value;
                s.CFG_Errors_Flag = 1;
            }
        }
    }
    // This repair is more than a name: the page is shown the new name, and record 1 is applied so
    // that the name and the record go together.
    if (c.Level_Type == "Error") {
        s.CFG_Errors_Flag = 1;
        c.Level_Type = Level_Type_Name(1);
        if (Limits_Editors* page = Page())
            page->Show_Level_Type(c.Level_Type);
        Apply_Level_Record(1);
    }
    // The repaired values go back to the controller by themselves; the fitter is told, so that a
    // changed setting does not pass unnoticed.
    if (s.CFG_Errors_Flag) {
        std::string text = shell::Translate_Once(Range_Repaired_Key);
        if (text.empty())
            text = Range_Repaired_Text;
        shell::Show_Message(shell::Kind_Text, text);
    }
}

} // namespace configuration
