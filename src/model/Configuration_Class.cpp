/*
 * Holds the data of the injector, level sensor and pressure sensor types and applies it to the
 * configuration. The Fill and Create functions put the name lists and sensor boxes into the shared
 * state; lookups then turn a stored name into a number counted from 1, with 0 for no match. The
 * list and box functions must therefore run before a type is applied or defaults are set. Changed
 * fields are written straight into state().Configuration, and other parts of the program hear of
 * them through model_events().
 */
#include "model/Configuration_Class.h"

#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Model_Events.h"
#include "core/Shell_State.h"

#include <iterator>

namespace configuration {

namespace {

// Has_Timing and Has_Range tell whether the numbers behind them count. Where a flag is false, the
// zeros are placeholders and the functions below do not copy them out.
struct Inject_Type_Row {
    const char* Name;
    bool Has_Timing;
    int32_t Start, Start_2, Duty, Period;  // as stored below firmware 4.00
    bool Has_Range;
    int32_t Range_Lo, Range_Hi;  // recommended gas time, µs
    double Map_Offset;           // ms
};

// Element n-1 is injector type n.
const Inject_Type_Row Inject_Types[] = {
    {"VALTEK 3 Om", false, 0, 0, 0, 0, true, 4500, 5500, 2.0},
    {"MATRIX", false, 0, 0, 0, 0, true, 3500, 5000, 2.0},
    {"REG", false, 0, 0, 0, 0, true, 4000, 5500, 2.0},
    {"MEMBRANE", false, 0, 0, 0, 0, true, 4000, 5500, 2.0},
    {"ZAVOLI", false, 0, 0, 0, 0, true, 4000, 5500, 2.0},
    {"VALTEK 1 Om", true, 2000, 4000, 120, 100, true, 4000, 5000, 1.0},
    {"PLANIjet", true, 3000, 4000, 168, 140, true, 3500, 5000, 1.0},
    {"RAIL IG1 3 Om", true, 4000, 6000, 168, 140, true, 4500, 5500, 2.0},
    {"KEIHIN", true, 2500, 3500, 80, 66, true, 3000, 4500, 1.0},
    {"RAIL IG3 2.8 Om", true, 4000, 5000, 168, 140, true, 4000, 5000, 1.5},
    {"Tartarini EVO 07", true, 3500, 5000, 280, 140, true, 4000, 5500, 2.0},
    {"VALTEK 34", true, 3000, 4000, 120, 100, true, 4000, 5500, 2.0},
    {"CGS", true, 3000, 5000, 120, 100, true, 4000, 5500, 1.0},
    {"A.E.B.", true, 3000, 4000, 120, 100, true, 4000, 5500, 2.0},
    {"RAIL IG5 3 Om", true, 4000, 6000, 168, 140, true, 4500, 5500, 2.0},
    {"DYMCO", true, 2800, 4000, 80, 66, true, 4000, 5500, 1.5},
    {"OMVL 3 Om", true, 3000, 4000, 168, 140, true, 4000, 5500, 1.5},
    {"HANA 3 Om", true, 3000, 3500, 168, 140, true, 3500, 4500, 1.5},
    {"HANA 1.9 Om", true, 2500, 3000, 120, 100, true, 3500, 4500, 1.5},
    {"RAIL IG7", true, 3000, 4000, 120, 100, true, 4000, 5500, 1.5},
    {"LOVATO J", true, 3000, 4000, 168, 140, true, 5000, 6000, 1.5},
    {"LOVATO K", true, 2500, 3000, 120, 100, true, 4000, 6000, 1.0},
    {"BARRACUDA", true, 2500, 3000, 120, 100, true, 4000, 5500, 1.5},
    {"ANOTHER", false, 0, 0, 0, 0, false, 0, 0, 2.0},
};
constexpr int Inject_Type_Count = static_cast<int>(std::size(Inject_Types));
// The number of the last row, "ANOTHER", whose timing the user enters. It is a constant of its
// own, so it has to follow when rows are added or moved.
constexpr int Free_Inject_Type = 24;

// A row's position plus one is its level type number, so inserting a row renumbers those after it.
// The five levels may fall, as in "AEB 1050" from 806 to 47, or rise, as in "0 - 90 Om" from 55 to
// 248.
const Level_Sensor_Box_Class Level_Sensor_Table[] = {
    {"RESERVE", 0, 0, {100, 100, 100, 100, 100}},
    {"AEB 1050", 1, 0, {806, 512, 306, 213, 47}},
    {"HANA", 1, 1, {295, 238, 183, 148, 42}},
    {"90 - 0 Om", 0, 1, {248, 184, 147, 104, 55}},
    {"SOFTWARE", 1, 0, {850, 680, 510, 340, 170}},
    {"AEB 806", 1, 0, {930, 773, 634, 429, 235}},
    {"0 - 90 Om", 0, 1, {55, 104, 147, 184, 248}},
    {"AEB 806 PS SL", 1, 0, {1000, 986, 976, 920, 900}},
};

// Element 0 is the count as text and the names start at 1, so a name's position is its type
// number: the seven RPM sources give "7", "1:1", "1:2" and so on.
Counted_Name_List Make_List(std::initializer_list<const char*> names)
{
    Counted_Name_List list;
    list.push_back(std::to_string(names.size()));
    for (const char* n : names)
        list.emplace_back(n);
    return list;
}

// Recognises the "Error" that List_Name_At and Level_Type_Name return for a bad number, in upper
// or lower case, so that Set_CFG_Default can replace such a stored name.
bool Is_Error_Name(const std::string& s)
{
    static const char* error = "ERROR";
    if (s.size() != 5)
        return false;
    for (size_t i = 0; i < 5; ++i) {
        char c = s[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        if (c != error[i])
            return false;
    }
    return true;
}

// The count of a list as its element 0 says, never beyond what the list holds.
int List_Count(const Counted_Name_List& list)
{
    if (list.empty())
        return 0;
    int32_t n = 0;
    for (char c : list[0]) {
        // A count with a character other than a digit makes the whole list count as empty.
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
        // Stops a long digit string before n can overflow: n is at most 100000 before a step and
        // so at most 1000009 after it.
        if (n > 100000)
            break;
    }
    int held = static_cast<int>(list.size()) - 1;
    return n < held ? n : held;
}

} // namespace

// A number outside the list gives the text "Error" instead of failing, and that text may end up
// stored as a type name.
std::string List_Name_At(int index, const Counted_Name_List& list)
{
    if (index < 1 || index > List_Count(list))
        return "Error";
    return list[static_cast<size_t>(index)];
}

// The comparison is exact, including case, and the first of equal names wins. Callers take 0 as
// "no such name".
uint8_t List_Index_Of(const std::string& name, const Counted_Name_List& list)
{
    if (list.empty())
        return 0;
    int count = List_Count(list);
    // Element 0 is compared too, so the count text itself yields 0.
    for (int i = 0; i <= count; ++i)
        if (list[static_cast<size_t>(i)] == name)
            return static_cast<uint8_t>(i);
    return 0;
}

std::string List_Name_Or_Default(const std::string& name, const Counted_Name_List& list,
                                 const std::string& fallback)
{
    return List_Index_Of(name, list) > 0 ? name : fallback;
}

void Fill_RPM_Sources()
{
    state().RPM_Source_List = Make_List({"1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7"});
}

// Plain names without the leading count; Fill_Inject_Types puts the count in front to make the
// list form.
std::vector<std::string> Inject_Type_Names()
{
    std::vector<std::string> names;
    for (const Inject_Type_Row& row : Inject_Types)
        names.emplace_back(row.Name);
    return names;
}

void Fill_Inject_Types()
{
    Counted_Name_List list;
    list.push_back(std::to_string(Inject_Type_Count));
    for (std::string& name : Inject_Type_Names())
        list.push_back(std::move(name));
    state().Inject_Type_List = std::move(list);
}

void Fill_Lambda_Types()
{
    state().Lambda_Type_List = Make_List({"0 - 1 V", "0 - 5 V +", "0,8 - 1,6 V"});
}

// Makes exactly n boxes: with 10 the table fills the first eight and two keep their default
// contents, with 5 only the first five rows are used. The combo is filled last, once the boxes are
// complete.
void Create_Level_Sensor_Boxes(uint8_t n)
{
    auto& boxes = state().Level_Sensor_Boxes;
    boxes.assign(n, Level_Sensor_Box_Class{});
    for (size_t i = 0; i < boxes.size() && i < std::size(Level_Sensor_Table); ++i)
        boxes[i] = Level_Sensor_Table[i];
    Fill_Level_Type_Combo();
}

void Create_MAP_Sensor_Boxes()
{
    state().MAP_Sensor_Boxes = {{"MAP 4 Bar", 1315}, {"DO NOT USE", 1735}, {"ANOTHER", 2000}};
}

// Copies the table values as they stand, in the units below firmware 4.00; Apply_Inject_Type
// scales them afterwards. A number outside the table or a row without timing changes nothing, the
// accelerator included.
void Inject_Type_Timing(uint8_t type)
{
    if (type < 1 || type > Inject_Type_Count)
        return;
    const Inject_Type_Row& row = Inject_Types[type - 1];
    if (!row.Has_Timing)
        return;
    Configuration_Class& c = state().Configuration;
    c.Inject_Start = row.Start;
    c.Inject_Start_2 = row.Start_2;
    c.Inject_Duty = row.Duty;
    c.Inject_Period = row.Period;
    c.Inject_Accelerator = 10;
}

// Leaves lo and hi as the caller set them when the type is unknown or has no range, as with
// "ANOTHER", so the caller needs to preset both.
void Inject_Type_Time_Range(uint8_t type, int32_t& lo, int32_t& hi)
{
    if (type < 1 || type > Inject_Type_Count || !Inject_Types[type - 1].Has_Range)
        return;
    lo = Inject_Types[type - 1].Range_Lo;
    hi = Inject_Types[type - 1].Range_Hi;
}

// The gain is the same for all types. The offset is written only when the configured injector name
// is found in the list, so the caller must give it a starting value.
void Inject_Type_Map_Line(double& gain, double& offset)
{
    gain = 23.0;
    uint8_t t = List_Index_Of(state().Configuration.Inject_Type, state().Inject_Type_List);
    if (t >= 1 && t <= Inject_Type_Count)
        offset = Inject_Types[t - 1].Map_Offset;
}

uint8_t Level_Type_Index(const std::string& name)
{
    const auto& boxes = state().Level_Sensor_Boxes;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].Name == name)
            return static_cast<uint8_t>(i + 1);
    return 0;
}

std::string Level_Type_Name(int index)
{
    const auto& boxes = state().Level_Sensor_Boxes;
    if (index < 1 || index > static_cast<int>(boxes.size()))
        return "Error";
    return boxes[static_cast<size_t>(index - 1)].Name;
}

// Falls back to the type already configured, which is not itself checked against the boxes.
std::string Valid_Level_Type(const std::string& name)
{
    return Level_Type_Index(name) > 0 ? name : state().Configuration.Level_Type;
}

// An index of 0, which Level_Type_Index gives for an unknown name, leaves the present levels and
// flags alone.
void Apply_Level_Record(int index)
{
    const auto& boxes = state().Level_Sensor_Boxes;
    if (index < 1 || index > static_cast<int>(boxes.size()))
        return;
    const Level_Sensor_Box_Class& box = boxes[static_cast<size_t>(index - 1)];
    Configuration_Class& c = state().Configuration;
    c.Level_Invert = box.Invert;
    c.Level_90 = box.Low_Resistance;
    c.Level1 = box.Levels[0];
    c.Level2 = box.Levels[1];
    c.Level3 = box.Levels[2];
    c.Level4 = box.Levels[3];
    c.Level5 = box.Levels[4];
}

// Returns the sensor's number counted from 1 and announces its value. "DO NOT USE" is tested first
// because it also stands in the box list; it returns 0 without an event. An unknown name returns 0
// too, but calls Show_MAP_Sensor before that.
uint8_t Select_MAP_Sensor(const std::string& name)
{
    if (name == "DO NOT USE")
        return 0;
    const auto& boxes = state().MAP_Sensor_Boxes;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].Name == name) {
            Q_EMIT model_events().Pressure_Sensor_Chosen(boxes[i].Value);
            return static_cast<uint8_t>(i + 1);
        }
    }
    Show_MAP_Sensor();
    return 0;
}

// Firmware below 4.00 and 5.00 to 5.99 has a fixed count of four: asking for 6 gives 6 at version
// 450 but 4 at version 520. The event tells whether the count may be edited.
void Set_Inject_Num(uint8_t n)
{
    int32_t fw = Controller().Firmware_Version;
    bool fixed = fw < 400 || (fw >= 500 && fw <= 599);
    state().Configuration.Inject_Num = fixed ? 4 : n;
    Q_EMIT model_events().Inject_Num_Editable(!fixed);
}

// Lambda_Divisor_Changed goes out only when the divisor takes a new value, Lambda_Type_Set on
// every call, even for an unknown name.
void Set_Lambda_Type()
{
    Configuration_Class& c = state().Configuration;
    int32_t d = 0;
    if (c.Liambda_Type == "0 - 1 V")
        d = 5;
    else if (c.Liambda_Type == "0 - 5 V +")
        d = 1;
    else if (c.Liambda_Type == "0,8 - 1,6 V")
        d = 3;
    // An unknown name keeps the divisor: the display divides by it.
    if (d != 0 && d != c.Lambda_Divisor) {
        c.Lambda_Divisor = d;
        Q_EMIT model_events().Lambda_Divisor_Changed();
    }
    Q_EMIT model_events().Lambda_Type_Set();
}

// Makes the fields and the interface follow the configured injector type. UI_Ready_Flag is 0 while
// the events go out and is set to 1 at the end whatever it was before, so a caller that holds it
// at 0 has to set it again.
void Apply_Inject_Type()
{
    shell::state().UI_Ready_Flag = 0;
    Configuration_Class& c = state().Configuration;
    int32_t fw = Controller().Firmware_Version;
    // The period counts in finer steps from firmware 4.00.
    Q_EMIT model_events().Inject_Period_Step_Changed(fw < 400 ? 1 : 10);
    uint8_t t = List_Index_Of(c.Inject_Type, state().Inject_Type_List);
    // An unknown name gives 0 and takes this branch as well. The timing is zeroed first because
    // Inject_Type_Timing writes nothing for types without timing, and values of the former type
    // would otherwise remain.
    if (t < Free_Inject_Type) {
        Q_EMIT model_events().Inject_Auto_Offered();
        c.Inject_Start = 0;
        c.Inject_Start_2 = 0;
        c.Inject_Duty = 0;
        c.Inject_Period = 0;
        Q_EMIT model_events().Inject_Timing_Editable(false);
        Inject_Type_Timing(t);
        // From firmware 4.00 duty is stored times 2 and period times 8: "VALTEK 1 Om" with 120 and
        // 100 becomes 240 and 800. The start times are the same for both.
        if (fw > 399) {
            c.Inject_Duty *= 2;
            c.Inject_Period *= 8;
        }
    } else {
        Q_EMIT model_events().Inject_Timing_Editable(true);
        Q_EMIT model_events().Inject_Auto_Withdrawn();
    }
    Q_EMIT model_events().Inject_Type_Applied(t == Free_Inject_Type);
    // The chart and the jets bar take the type's time range.
    calibration::state().CLB_Selected_Point = -1;
    calibration::state().CLB_Factor_Selected = -1;
    Q_EMIT model_events().Inject_Time_Range_Changed();
    shell::state().UI_Ready_Flag = 1;
}

// Only the free type gets timing values here. Its defaults follow the same firmware scaling as
// Apply_Inject_Type: 280 x 2 = 560 and 140 x 8 = 1120. For other types the automatic timing is
// offered and the stored timing stays; the accelerator becomes 10 in both cases.
void Default_Inject_Timing()
{
    Configuration_Class& c = state().Configuration;
    if (List_Index_Of(c.Inject_Type, state().Inject_Type_List) == Free_Inject_Type) {
        c.Inject_Start = 5000;
        c.Inject_Start_2 = 5000;
        bool old = Controller().Firmware_Version < 400;
        c.Inject_Duty = old ? 280 : 560;
        c.Inject_Period = old ? 140 : 1120;
    } else {
        Q_EMIT model_events().Inject_Auto_Offered();
    }
    c.Inject_Accelerator = 10;
}

// Resets a part of the factory defaults: the rows of the Param group and three GP_RPM rows picked
// by name. Renaming one of those three in the table would silently leave it out.
void CFG_Default_Parameters()
{
    Configuration_Class& c = state().Configuration;
    for (const Param_Desc& row : Parameter_Table()) {
        if (row.default_set != Default_Set::Factory)
            continue;
        std::string_view name = row.name;
        // A computed default is handed the configuration as earlier rows left it, so the order of
        // the table can matter.
        if (row.group == Key_Group::Param || name == "GP_RPM_Temp" || name == "GP_RPM_Petrol" || name == "GP_RPM_Gas")
            row.field.Set_Int(c, row.def_fn ? row.def_fn(c) : row.def);
    }
}

// Type names are repaired before anything else, since Default_Inject_Timing looks the injector
// name up. The replacements are the first entries of the lists, and for the lambda type the sensor
// field is set along with the name.
void Set_CFG_Default()
{
    Configuration_Class& c = state().Configuration;
    if (Is_Error_Name(c.Inject_Type))
        c.Inject_Type = List_Name_At(1, state().Inject_Type_List);
    if (Is_Error_Name(c.Level_Type))
        c.Level_Type = Level_Type_Name(1);
    if (Is_Error_Name(c.Liambda_Type)) {
        c.Liambda_Type = "0 - 1 V";
        c.Liambda_Sensor = 1;
    }
    // With the link up the identity fields are left alone, so defaults do not overwrite them while
    // a controller is connected.
    if (!Controller().Link_Up) {
        Apply_Defaults(c, Default_Set::Identity);
        Q_EMIT model_events().Firmware_Version_Loaded();
        Q_EMIT model_events().Work_Hours_Loaded();
    }
    // The fixed defaults, the second-generation ones and Pressure_1_Bar.
    Apply_Defaults(c, Default_Set::Factory);
    // Runs after the factory defaults, so the timing and accelerator it writes are the ones that
    // stand.
    Default_Inject_Timing();
    if (calibration::state().RPM_Map_Enabled)
        Q_EMIT model_events().RPM_Map_Defaulted();
    if (state().Lambda_Button_Enabled)
        calibration::Lambda_Default_Words();
}

// The type defaults come first because Set_Lambda_Type and Apply_Level_Record work from the names
// they leave in the configuration. The 6 passed for the injector count still becomes 4 on firmware
// with a fixed count.
void Default_Type_Fields()
{
    Configuration_Class& c = state().Configuration;
    Apply_Defaults(c, Default_Set::Type_Fields);
    Set_Inject_Num(6);
    Set_Lambda_Type();
    Apply_Level_Record(Level_Type_Index(c.Level_Type));
}

} // namespace configuration
