/*
 * Answers questions about the parameter rows: which row a name, key or editor means, which key,
 * limits, default and mark reference it has, and which values a controller could have held for it.
 * The rows are constant, and the look-ups built from them on first use hold pointers into them.
 * Values live in the Configuration_Class passed in and are reached through each row's Field_Ref.
 * What depends on the connected controller comes from the hook in the model layer's state, so that
 * state must exist before Controller() or a key is asked for.
 */
#include "model/Parameter_Table.h"

#include "model/Code_Words.h"
#include "model/Model_Layer_State.h"
#include "model/Parameter_Rows.h"

#include "core/Name_Index.h"
#include "core/Param_File.h"

#include <algorithm>
#include <string>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace configuration {

namespace {

using B = Block_Codec;
using K = List_Codec;
using table_rows::Rows;

// Get_Text returns a reference, so the empty answer for a field that is no text needs an object
// that outlives the call.
const std::string Empty_Text;

// The page's texts and show step hang on the editor: a row without one would be left out silently.
constexpr bool Page_Texts_On_Editors()
{
    for (const Param_Desc& row : Rows)
        if (!row.editor && (row.caption != Label_Caption::None || row.caption_key || row.hint_key ||
                            row.help != Help_Line::None || row.show != Show_Step::None))
            return false;
    return true;
}
static_assert(Page_Texts_On_Editors(), "a row with page texts or a show step names its editor");

using WC = Write_Companion;
using I = Companion_If;

// Companions stand in the order they are written, and letter 0 ends a shorter list. The group of
// '\\' fills all 12 places and so has no ending 0: a loop over companions must also stop at the
// array's size. A thirteenth entry does not compile.
const Letter_Write_Group Write_Groups[] = {
    {'A', {WC{156, I::GP_TempVap_Label}}},
    {'B', {WC{'D'}}},
    {'F', {WC{'G'}, WC{'H'}, WC{'I'}, WC{'J'}, WC{157, I::Inject_Auto_Label}, WC{172, I::Has_Blow_Off}}},
    {'K', {WC{'L'}, WC{'M'}, WC{']'}, WC{'^'}}},
    {']', {WC{'^'}}},
    {'O', {WC{'N'}}},
    {'P', {WC{'Q'}}},
    {'S', {WC{'T'}, WC{'U'}, WC{'V'}, WC{'W'}, WC{'X'}, WC{154}}},
    {'\\', {WC{'R'}, WC{'Y'}, WC{138}, WC{139}, WC{140}, WC{141}, WC{142}, WC{143}, WC{144}, WC{145}, WC{150}, WC{151}}},
    {130, {WC{131}}},
    {132, {WC{133}}},
    {134, {WC{135}, WC{136}}},
    {137, {WC{138}, WC{139}, WC{140}, WC{141}, WC{142}, WC{143}, WC{144}, WC{145}}},
    {146, {WC{147}, WC{148}}},
    {149, {WC{150}, WC{151}}},
    {156, {WC{'A'}}},
    {159, {WC{'\\'}, WC{'C', I::GP_RPM_Petrol_Idle_Box}, WC{166, I::GP_RPM_Petrol_Idle_Box}, WC{134, I::Has_Service_Time},
           WC{135, I::Has_Service_Time}}},
    {170, {WC{171}, WC{172}}},
};

} // namespace

int32_t Field_Ref::Get_Int(const Configuration_Class& c) const
{
    // kind_ tells which one of the member pointers was set; the others are null and must not be
    // followed.
    switch (kind_) {
    case Kind::Number: return c.*number_;
    case Kind::Flag: return c.*flag_ ? 1 : 0;
    case Kind::Word: return c.*word_;
    default: return 0;
    }
}

void Field_Ref::Set_Int(Configuration_Class& c, int32_t value) const
{
    switch (kind_) {
    case Kind::Number: c.*number_ = value; break;
    // Any value but 0 is stored as 1, so a flag set to 2 reads back as 1.
    case Kind::Flag: c.*flag_ = value != 0 ? 1 : 0; break;
    // -1 is stored as 65535, and 65541 as 5.
    case Kind::Word: c.*word_ = static_cast<uint16_t>(value & 0xFFFF); break;
    default: break;
    }
}

const std::string& Field_Ref::Get_Text(const Configuration_Class& c) const
{
    return kind_ == Kind::Text ? c.*text_ : Empty_Text;
}

void Field_Ref::Set_Text(Configuration_Class& c, const std::string& value) const
{
    if (kind_ == Kind::Text)
        c.*text_ = value;
}

Table_Hooks& Parameter_Table_Hooks() { return model_layer().Parameter_Table; }

Controller_Facts Controller()
{
    // Asked anew at each call, so a change of the connected controller shows at the next one. The
    // facts used while no hook is bound have Power_Input true, which makes Param_Cfg_Key_View
    // prefer the power key.
    const Table_Hooks& hooks = Parameter_Table_Hooks();
    return hooks.Controller ? hooks.Controller() : Controller_Facts{};
}

std::span<const Param_Desc> Parameter_Table() { return Rows; }

namespace {

// The table's look-ups by name, by car file key and by editor, built once: a page shown or a
// car file read asks hundreds of them. The first row of a name counts, as in the table's order.
using Row_Index = shell::Name_Index<const Param_Desc*>;

const Row_Index& Rows_By_Name()
{
    static const Row_Index index = [] {
        Row_Index m;
        for (const Param_Desc& row : Rows)
            m.emplace(row.name, &row);
        return m;
    }();
    return index;
}

const Row_Index& Rows_By_Editor()
{
    static const Row_Index index = [] {
        Row_Index m;
        for (const Param_Desc& row : Rows)
            if (row.editor)
                m.emplace(row.editor, &row);
        return m;
    }();
    return index;
}

// Keys upper-cased, as they compare without regard to case.
const std::unordered_map<std::string, const Param_Desc*>& Rows_By_Key()
{
    static const std::unordered_map<std::string, const Param_Desc*> index = [] {
        std::unordered_map<std::string, const Param_Desc*> m;
        for (const Param_Desc& row : Rows) {
            // Leaves out rows the car file does not carry, so their field names are not found as
            // keys.
            if (row.group == Key_Group::None)
                continue;
            // Both the ordinary and the power key lead to the row, whatever the controller's
            // present input, so a file written under either key can be read. On a duplicate key
            // emplace keeps the earlier row.
            m.emplace(shell::Upper_Ascii(row.cfg_key ? row.cfg_key : row.name), &row);
            if (row.power_cfg_key)
                m.emplace(shell::Upper_Ascii(row.power_cfg_key), &row);
        }
        return m;
    }();
    return index;
}

const Param_Desc* Look_Up(const Row_Index& index, std::string_view name)
{
    // The index gives the place of the stored row pointer, or null for an unknown name, so it is
    // tested before it is followed.
    const Param_Desc* const* hit = index.find(name);
    return hit ? *hit : nullptr;
}

} // namespace

const Param_Desc* Find_Param(std::string_view name) { return Look_Up(Rows_By_Name(), name); }

const Param_Desc* Find_Param_By_Key(std::string_view key)
{
    const auto& index = Rows_By_Key();
    // The key must go through the same upper-casing as the index did, or no mixed-case key would
    // match.
    const auto it = index.find(shell::Upper_Ascii(std::string(key)));
    return it == index.end() ? nullptr : it->second;
}

// A temperature codec in either protocol is enough; a codec on a place with letter 0 does not
// count, as that place is not carried.
bool Is_Temperature_Param(const Param_Desc& row)
{
    for (const Block_Place& b : row.block)
        if (b.letter && b.codec == Block_Codec::Temperature)
            return true;
    return row.list.letter && row.list.codec == List_Codec::Temperature;
}

std::string Param_Cfg_Key(const Param_Desc& row) { return std::string(Param_Cfg_Key_View(row)); }

std::string_view Param_Cfg_Key_View(const Param_Desc& row)
{
    if (row.group == Key_Group::None)
        return {};
    // The power key comes first, but only while the controller reports power input; then cfg_key,
    // and last the field name. The same row can therefore give another key after a different
    // controller connects.
    if (row.power_cfg_key && Controller().Power_Input)
        return row.power_cfg_key;
    return row.cfg_key ? row.cfg_key : row.name;
}

std::string Param_Remark_Key(const Param_Desc& row)
{
    // An empty remark_key is not null, so it is returned as it is and means no remark.
    if (row.remark_key)
        return row.remark_key;
    // Built from the key in force now, so the remark follows the power key too: PG_Pressure gives
    // PG_Pressure_Rem. A row without a key gets no remark key, not a bare "_Rem".
    std::string key = Param_Cfg_Key(row);
    return key.empty() ? key : key + "_Rem";
}

int32_t Param_Min(const Param_Desc& row, const Configuration_Class& c)
{
    return row.min_fn ? row.min_fn(c) : row.min;
}

int32_t Param_Max(const Param_Desc& row, const Configuration_Class& c)
{
    return row.max_fn ? row.max_fn(c) : row.max;
}

namespace {

// Whole degrees of a temperature code: the table holds 16-bit tenths.
constexpr Held_Range Held_Degrees{-3276, 3276};
// Engine speed from a period: 0 (none) up to the 8000 that every shorter period reads as.
constexpr Held_Range Held_RPM{0, 8000};
constexpr Held_Range Held_Byte{0, 255};
constexpr Held_Range Held_Word{0, 0xFFFF};

// Hundredths of a bar the top sensor code reads as at the finest scale a sensor can have (1 mV a
// bar, with the pressure factor of the emergency-start controllers).
int32_t Held_Pressure_Max()
{
    static const int32_t max = comm::Pressure_From_Code(0x03, 0xFF, comm::Pressure_Scale{1, 0.8479});
    return max;
}

// What a field of a List_Protocol letter reads as, by its place in the letter (1 main, 2 second,
// 3 alternative).
std::optional<Held_Range> List_Held(List_Codec codec, int place, int32_t scale)
{
    switch (codec) {
    case K::Word:
    case K::Lambda_Word: return Held_Word;
    // A scale of 10 gives 0..6553; a scale of 0 must not reach the division and leaves the whole
    // word.
    case K::Word_Scaled: return Held_Range{0, scale > 0 ? 0xFFFF / scale : 0xFFFF};
    case K::Temperature: return Held_Degrees;
    case K::Pressure_10:
    case K::Blow_Off_High: return Held_Range{0, Held_Pressure_Max() / 10};
    case K::Pressure_1: return Held_Range{0, Held_Pressure_Max()};
    case K::RPM: return Held_RPM;
    case K::Byte_Name:
    // Only the main field is a number here; the second place holds a name's index or flag bits, so
    // it gives no range.
    case K::Time_Flags: return place == 1 ? std::optional(Held_Byte) : std::nullopt;
    case K::Level_Type_Byte: return place == 2 ? std::optional(Held_Byte) : std::nullopt;
    // A word of percent of the injector period, which may be as short as 1.
    case K::Period_Percent: return Held_Range{0, 0xFFFF * 100};
    case K::Level1_Flags: return Held_Range{0, comm::Sensor_Code_Max};
    case K::Sensitivity: return Held_Range{0, 2500};
    // The word is the field times 25, so the largest word reads as 2621.
    case K::RPM_Filter: return Held_Range{0, 0xFFFF * 4 / 100};
    case K::Yellow_Or_RPM:
    // The letter carries two meanings: its alternative field is an engine speed, while its main
    // field is a single byte.
    case K::YW_Or_RPM: return place == 3 ? Held_RPM : Held_Byte;
    case K::Influence_Pressure:
    case K::Influence_Temp: return Held_Range{-99, 99};
    case K::Supp_Power_Lambda: return Held_Range{0, comm::Sensor_Code_Max * 2};
    case K::Infl_Power_Lambda: return Held_Range{0, 199};
    // As a percent code, 255 reads as 199, since 128 stands for 100 and the division drops the
    // rest.
    case K::Byte_Percent: return place == 1 ? Held_Byte : Held_Range{0, 255 * 100 / 128};
    // The pulse in halves; the period per injector, of up to a byte's count of injectors.
    case K::Blow_Off_Pulse: return place == 1 ? Held_Range{0, 255 * 2} : Held_Range{0, 255 * 255};
    default: return std::nullopt;
    }
}

std::optional<Held_Range> Block_Held(Block_Codec codec)
{
    switch (codec) {
    case B::Byte:
    case B::Time_128: return Held_Byte;
    case B::Word: return Held_Word;
    // The word is the value times 1000, so only 0..65 fits.
    case B::Word_Milli: return Held_Range{0, 0xFFFF / 1000};
    case B::Level_Word: return Held_Range{0, comm::Sensor_Code_Max};
    case B::Temperature: return Held_Degrees;
    case B::Pressure: return Held_Range{0, Held_Pressure_Max() / 10};
    case B::RPM_Period: return Held_RPM;
    case B::Half: return Held_Range{0, 255 * 2};
    case B::Influence_Press:
    case B::Influence_Temp:
    case B::Lambda_Influence: return Held_Range{0, 199};
    case B::Influence_Press_Signed: return Held_Range{-99, 99};
    // Names, flags and the injector count have no range of their own in the block.
    default: return std::nullopt;
    }
}

// The smallest single range that covers both: 0..255 with -99..99 gives -99..255. A missing range
// leaves the other as it is, so a caller can start from nothing and join place by place.
std::optional<Held_Range> Joined(std::optional<Held_Range> a, std::optional<Held_Range> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return Held_Range{std::min(a->Min, b->Min), std::max(a->Max, b->Max)};
}

} // namespace

namespace {

std::optional<Held_Range> Held_Range_Of(const Param_Desc& row)
{
    // Flags and texts have no numeric range to widen.
    if (!row.field.is_number())
        return std::nullopt;
    std::optional<Held_Range> held;
    for (const Block_Place& p : row.block)
        if (p.letter != 0 && p.read_from >= 0)
            held = Joined(held, Block_Held(p.codec));
    // Flag bit roles add nothing. The place number passed on, 1, 2 or 3, must match the role,
    // since List_Held chooses by it.
    const List_Place& l = row.list;
    if (l.letter != 0 && l.role == List_Role::Main) {
        held = Joined(held, List_Held(l.codec, 1, l.scale));
    } else if (l.letter != 0 && (l.role == List_Role::Second || l.role == List_Role::Alternative)) {
        // The letter's codec sits on the row of its main field.
        for (const Param_Desc& main : Rows)
            if (main.list.letter == l.letter && main.list.role == List_Role::Main) {
                held = Joined(held, List_Held(main.list.codec, l.role == List_Role::Second ? 2 : 3, main.list.scale));
                break;
            }
    }
    return held;
}

} // namespace

std::optional<Held_Range> Param_Held_Range(const Param_Desc& row)
{
    // Fixed by the table: worked out once per row, as every car file's load asks for each row's.
    static const std::vector<std::optional<Held_Range>> held = [] {
        // Filled in table order, so a row's offset from the start of Rows is also its index here.
        std::vector<std::optional<Held_Range>> ranges;
        for (const Param_Desc& r : Rows)
            ranges.push_back(Held_Range_Of(r));
        return ranges;
    }();
    const Param_Desc* const first = std::begin(Rows);
    // A row of the table takes its stored range; a description held elsewhere, such as a copy, is
    // worked out afresh.
    if (&row >= first && &row < std::end(Rows))
        return held[static_cast<size_t>(&row - first)];
    return Held_Range_Of(row);
}

int32_t Param_Mark_Reference(const Param_Desc& row, const Configuration_Class& c)
{
    // The mark can follow the configuration through mark_fn, so the reference may differ from the
    // factory default.
    return row.mark_fn ? row.mark_fn(c) : row.def;
}

const Param_Desc* Find_Param_By_Editor(std::string_view editor) { return Look_Up(Rows_By_Editor(), editor); }

void Apply_Defaults(Configuration_Class& c, Default_Set which)
{
    // Rows are set in table order and def_fn gets the configuration as filled so far. A default
    // that reads another field sees its new value only if that field's row comes earlier.
    for (const Param_Desc& row : Rows) {
        if (row.default_set != which)
            continue;
        // A text row without def_text is emptied; the null must be replaced, because a std::string
        // cannot be made from it.
        if (row.field.is_text())
            row.field.Set_Text(c, row.def_text ? row.def_text : "");
        else
            row.field.Set_Int(c, row.def_fn ? row.def_fn(c) : row.def);
    }
}

std::span<const Letter_Write_Group> Letter_Write_Groups() { return Write_Groups; }

const Letter_Write_Group* Find_Write_Group(uint8_t letter)
{
    // Looks up this one letter and does not follow the groups of its companions: 159 lists '\\',
    // but the letters written with '\\' are not added here.
    for (const Letter_Write_Group& g : Write_Groups)
        if (g.letter == letter)
            return &g;
    return nullptr;
}

} // namespace configuration
