#pragma once
// Every controller parameter described once: its field, its car-file key and remark, its factory
// default, its limits, how it is shown, the letter that writes it and its place in both protocols'
// frames, its range check and its change mark. The car files, the codecs, the page editors, the
// range check and the change marks all read this table: adding a parameter means adding a row.
//
// Adding to a row: use designated fields in declaration order and leave the rest at their
// defaults, e.g. {.name = "PG_Pressure", .field = &C::PG_Pressure, .group = Key_Group::PG,
// .def = 6, .min = 2, .max = 16, .scale = 10, .decimals = 1, .letter = 66}.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "model/Configuration_Class.h"

namespace configuration {

// Which member of Configuration_Class a row describes. Numbers are int32, flags one byte (0/1),
// texts 8-bit strings; the one unsigned 16-bit field (Level_Etalon) reads and writes as a number.
class Field_Ref {
public:
    enum class Kind : uint8_t { None, Number, Flag, Text, Word };

    constexpr Field_Ref() = default;
    constexpr Field_Ref(int32_t Configuration_Class::*p) : kind_(Kind::Number), number_(p) {}
    constexpr Field_Ref(uint8_t Configuration_Class::*p) : kind_(Kind::Flag), flag_(p) {}
    constexpr Field_Ref(std::string Configuration_Class::*p) : kind_(Kind::Text), text_(p) {}
    constexpr Field_Ref(uint16_t Configuration_Class::*p) : kind_(Kind::Word), word_(p) {}

    constexpr Kind kind() const { return kind_; }
    bool is_number() const { return kind_ == Kind::Number || kind_ == Kind::Word; }
    bool is_flag() const { return kind_ == Kind::Flag; }
    bool is_text() const { return kind_ == Kind::Text; }

    // Numbers and flags as int32 (flags 0/1); texts give 0.
    int32_t Get_Int(const Configuration_Class& c) const;
    // Flags store value != 0; a Word field keeps the low 16 bits; texts are left alone.
    void Set_Int(Configuration_Class& c, int32_t value) const;
    // Texts only; other kinds give empty / are left alone.
    const std::string& Get_Text(const Configuration_Class& c) const;
    void Set_Text(Configuration_Class& c, const std::string& value) const;

private:
    Kind kind_ = Kind::None;
    int32_t Configuration_Class::*number_ = nullptr;
    uint8_t Configuration_Class::*flag_ = nullptr;
    std::string Configuration_Class::*text_ = nullptr;
    uint16_t Configuration_Class::*word_ = nullptr;
};

// The car-file key families, in the order Save_CFG_Keys writes them. None: the field has no key.
enum class Key_Group : uint8_t {
    None,
    Program,       // identity from the controller; read only while the link is down
    PG,            // switching petrol -> gas
    GP,            // switching gas -> petrol
    Influence,     // first-generation influences and supports
    Options,       // speed source, sensor checking, map saving
    Petrol_Inject, // pulse polarity and injection kind
    Injection,     // gas injectors
    Pressure,      // manifold pressure sensor
    Lambda,        // lambda sensor
    Level,         // gas-level sensor
    Car,           // car record
    User,          // client record
    Param,         // second-generation parameters
};

// How a key reads and writes beyond the plain number / flag / text of its field.
enum class Key_Rule : uint8_t {
    Plain,
    Absent_Clears,  // absent: number 0, text emptied (program keys)
    List_Name,      // read against type_list; an unknown name keeps the field
    Level_Name,     // read through Valid_Level_Type; an unknown name keeps the field
    Inject_Num,     // read through Set_Inject_Num with the value's low byte
    Car_ID,         // written only with a named car on firmware that keeps it; absent reads 0xFFFF
    Comment,        // CR and LF kept as the bytes 1Dh and 1Ah on one line
    Date_Save,      // written after the client keys
};

// Type lists a name is checked against.
enum class Type_List : uint8_t { None, RPM_Source, Inject_Type, Lambda_Type };

// Which defaulting routine sets the field; None: keeps what it has (created zero/empty).
enum class Default_Set : uint8_t {
    None,
    Identity,     // Set_CFG_Default while the link is down: program name and work hours
    Factory,      // Set_CFG_Default and its helpers
    Type_Fields,  // Default_Type_Fields, at start-up only
};

// Block_Protocol: how a field travels in the write frame of its letter and in the configuration
// block, which holds letter L's two bytes at offset 2 + 2 * (L - "A").
enum class Block_Codec : uint8_t {
    None,
    Byte,              // the value in one byte
    Word,              // 16 bits
    Word_Milli,        // value * 1000 as 16 bits
    Level_Word,        // 10 bits; the flags of the letter share the high byte
    Temperature,       // degrees through the temperature table
    Pressure,          // tenths of a bar as a sensor code
    RPM_Period,        // engine speed as its ignition period
    List_Index,        // 1-based index of the name in the row's type list
    Level_Index,       // 1-based index of the level sensor type
    Inject_Num,        // one byte, read back through Set_Inject_Num
    Half,              // value / 2 in one byte
    Time_128,          // one byte; 0 travels as 128 from firmware 2.05
    Flag,              // the mask bit of the slot
    Flag_Inverted,     // the mask bit set while the flag is clear
    Influence_Press,   // influence byte; support the code of the support pressure, scale 32768
    Influence_Press_Signed,  // the same, read back with the sign in bit 7
    Influence_Temp,    // influence byte; support the support value, scale 4096
    Lambda_Influence,  // the "Q" frame: influence and the scaled lambda support
};
enum class Block_Slot : uint8_t { Word, P1, P2 };

// List_Protocol: how the pair of a letter is written and read. Field, Field2 and Field3 are the
// letter's fields in the roles Main, Second and Alternative below.
enum class List_Codec : uint8_t {
    None,               // no List_Protocol builder and no decoder
    Word,               // Field as a word
    Word_Scaled,        // word of Field × Scale; read: word div Scale
    Temperature,        // temperature code of Field (degrees); read: tenths div 10
    Pressure_10,        // pressure code (scale 10) of Field (tenths of a bar); read: hundredths div 10
    Pressure_1,         // pressure code (scale 1) of Field (hundredths)
    RPM,                // word of 30000000 / Field
    Byte_Name,          // p1 low byte of Field, p2 list index of Field2
    Name_Inject_Num,    // p1 list index of Field, p2 Field2 (Inject_Num)
    Period_Percent,     // word of Field × Inject_Period div 100
    Same_As_O,          // builds the frame of letter 79
    Time_Flags,         // p1 Field (0 sent as 128 from firmware 205), p2 bits
    Level_Type_Byte,    // p1 Level_Type_Index of Field, p2 low byte of Field2
    Level1_Flags,       // word of Field (10 bits) with p1 bits
    Car_ID,             // word of Field; read into Controller_Car_ID
    Sensitivity,        // sensitivity code of Field, p1 bit 7 while the RPM wizard runs
    RPM_Filter,         // word of Field × 25
    Yellow_Or_RPM,      // with service time: p1 Field, p2 0; else RPM of Field2
    YW_Or_RPM,          // with service time: p1 Field, p2 P1_Bits[0]; else RPM of Field2
    Influence_Pressure, // influence (Field, pressure code x1 of Field2, 32768)
    Influence_Temp,     // influence (Field, Field2, 4096)
    Supp_Power_Lambda,  // Supp_Power div 2, or the lambda code of Supp_Lambda
    Infl_Power_Lambda,  // influence of Infl_Power, or the lambda influence of Infl_Lambda
    Flags,              // p1 and p2 bits
    Lambda_Word,        // word written high byte first, read low byte first in every version
    Byte_Percent,       // p1 low byte of Field, p2 percent code of Field2
    Blow_Off_High,      // pressure code x10 of Field with p1 bits
    Blow_Off_Pulse,     // p1 Field div 2, p2 Field2 div Inject_Num unless the full group
    Map_Slope,          // Scale = calibration point
    Map_Gas,
    Map_Petrol,
    Injector_Pair,      // Scale = index of the first factor
};

// A field's place in the pair of its List_Protocol letter. The letter's codec sits on the row of
// its Main field; a letter with flags only is coded as Flags.
enum class List_Role : uint8_t { None, Main, Second, Alternative, P1_Bit, P2_Bit };
struct List_Place {
    uint8_t letter = 0;  // 0: not carried
    List_Role role = List_Role::None;
    List_Codec codec = List_Codec::None;
    int32_t scale = 0;                // Word_Scaled: the factor
    uint8_t bit = 0;                  // P1_Bit / P2_Bit: 0..7
    bool inverted = false;            // the bit is set while the flag is clear
    const char* support = nullptr;    // influences: the key of the support they are coded against
};

struct Block_Place {
    uint8_t letter = 0;  // 0: not carried
    Block_Slot slot = Block_Slot::Word;
    Block_Codec codec = Block_Codec::None;
    uint8_t mask = 0;           // Flag codecs
    Field_Ref support{};        // influence codecs: the support field
    int16_t read_from = 0;      // the block's field is decoded from this firmware version; -1 never
    int16_t read_below = 0;     // ... and below this one (0: no upper bound)
};

// How a received configuration checks the field (Check_CFG_Range).
enum class Range_Check : uint8_t {
    None,
    Limits,        // outside its editor's current Min..Max: the factory default (def)
    Limits_Gated,  // the same, on firmware from 2.05 and on 1.55..1.99 only
    Map_Period,    // the map-saving period's own rule (see Check_CFG_Range)
    Type_Name,     // "Error": the element check_index of the row's type list
};

// While one letter's write is pending, the page locks the controls of the others. A rule says when
// a control follows the lock.
enum class Lock_Rule : uint8_t {
    Always,
    If,            // only while the other control is enabled
    If_Else_Off,   // while the other control is enabled, disabled otherwise
    Free_Timing,   // only while the injector type is "ANOTHER"
    Sequential,    // only while neither NoSequentInject nor MonoInject
    Filter_Manual, // disabled while RPM_AutoFilter, else as If
};
struct Control_Lock {
    uint8_t letter = 0;  // 0: never locked
    Lock_Rule rule = Lock_Rule::Always;
    const char* other = nullptr;
};

// The Configuration page's texts of an editor, by text key: the layers above turn them into the
// label's caption, the hints and the help line. The label is "Label_CFG_" + editor.
enum class Label_Caption : uint8_t {
    None,   // the page captions the label itself
    Plain,  // the key's text
    Above,  // the key's text and " >": the value switches above it
    Below,  // the key's text and " <"
};
// The editor's controls that show its hint.
enum class Hint_On : uint8_t { Label_UpDown, Label, UpDown, Label_Edit_UpDown };
// The controls a pointer over the editor's label puts on the help line with the label's text.
enum class Help_Line : uint8_t {
    None,               // the page binds them itself
    Label,              // the label alone
    Edit_UpDown,
    UpDown_Edit,
    Edit_UpDown_Check,  // and the check box that switches the editor
};
// Where the page shows the field while it fills from the model: the editors of a step are shown
// together, in table order, between the handlers the page runs before and after them.
enum class Show_Step : uint8_t {
    None,  // the page shows it itself, or never
    Switch_PG,
    Switch_GP,
    Diff_Pressure_Influence,
    Coll_Pressure_Influence,
    Temp_Lambda_Influence,
    Save_Map_Temp,
    Inject_Num,
    Inject_Range,
    Pressure_Sensor,
    RPM_Input,
    RPM_Switch,
    RPM_Bands,
    Supports,
    Petrol_Filter,
    Preheating,
    Inject_Auto,
    Inject_Corr,
    Petrol_Options,
    Petrol_Idle,
    Cut_Off,
    Yellow_Wire,
    Enrichment,
    Blow_Off,
    Blow_Off_Period,
    Preheating_Temp,
};

using Value_Fn = int32_t (*)(const Configuration_Class&);

struct Param_Desc {
    // Identity: the model's field name, also the car-file key unless cfg_key says otherwise.
    const char* name = "";
    Field_Ref field{};

    // Car file.
    Key_Group group = Key_Group::None;
    Key_Rule rule = Key_Rule::Plain;
    Type_List type_list = Type_List::None;
    const char* cfg_key = nullptr;        // nullptr: name
    const char* power_cfg_key = nullptr;  // key used instead while Power_Input_Flag is set
    const char* remark_key = nullptr;     // nullptr: key + "_Rem"; "": no remark
    const char* remark_suffix = "";       // appended to the translated remark

    // Factory default.
    Default_Set default_set = Default_Set::None;
    int32_t def = 0;
    const char* def_text = nullptr;  // texts
    Value_Fn def_fn = nullptr;       // when the default depends on the controller's features

    // Limits in raw units, as the page's editor is built; min_fn/max_fn when they follow other
    // fields or the firmware. has_limits false: not range-checked.
    bool has_limits = false;
    int32_t min = 0;
    int32_t max = 0;
    Value_Fn min_fn = nullptr;
    Value_Fn max_fn = nullptr;
    int32_t step = 1;

    // Display: raw / scale with decimals.
    int32_t scale = 1;
    uint8_t decimals = 0;

    // Link: the write letter (65..173, 0 = none); the letters written with it are in
    // Letter_Write_Groups.
    uint8_t letter = 0;

    // Block_Protocol placements (one field may travel in two letters).
    std::array<Block_Place, 2> block{};
    // Configuration page: the numeric editor of the field (its up-down, edit and label are
    // "UpDown_CFG_", "Edit_CFG_" and "Label_CFG_" + editor; nullptr: none) and the option group
    // 1..18 whose box holds it; edit_letter is the letter an edit asks to write (0: none), which
    // is not always the field's own write letter.
    const char* editor = nullptr;
    uint8_t option_group = 0;
    uint8_t edit_letter = 0;

    // Range check of a received configuration, and the list element a bad type name takes.
    Range_Check check = Range_Check::None;
    uint8_t check_index = 0;
    // The change mark's reference where it is not def (it follows the gas kind or the firmware).
    Value_Fn mark_fn = nullptr;

    // List_Protocol placement.
    List_Place list{};

    // Configuration page: the field's controls besides its editor (check box, radio buttons,
    // combo box, track bar, buttons), and the letter whose pending write locks them and the
    // editor's up-down.
    std::array<const char*, 2> controls{};
    Control_Lock lock{};
    // The editor's edit is marked whenever the field differs from its mark reference; the marks
    // of other fields follow conditions of the page (CFG_Show.cpp).
    bool mark_always = false;

    // The editor's texts on the Configuration page (see Label_Caption): the caption's key (nullptr: the
    // label's own name), the hint's key (nullptr: the page gives it) and the controls it shows on.
    Label_Caption caption = Label_Caption::None;
    const char* caption_key = nullptr;
    const char* hint_key = nullptr;
    Hint_On hint_on = Hint_On::Label_UpDown;
    Help_Line help = Help_Line::None;
    Show_Step show = Show_Step::None;
};

// What the model reads about the connected controller. The link keeps it; the program binds the
// hook. Unbound, the values are those of a controller not identified yet.
struct Controller_Facts {
    int32_t Firmware_Version = 0;
    bool Power_Input = true;
    bool Cap_Map_Save = false;
    double Pressure_Factor = 1.0;
    bool Link_Up = false;
    // Cells of each pressure layer the controller keeps (from its identification).
    int32_t Table_Block_Length = 32;
    // The level type "SOFTWARE" is offered only while the firmware has it.
    bool Level_Software = false;
    bool Corrector_Feature = false;
    // The controller's two current error bytes from the live data.
    uint8_t Error_Bits[2] = {0, 0};
};
struct Table_Hooks {
    std::function<Controller_Facts()> Controller;
};

// Names every hook of the struct with whether it is bound.
template <typename Visit>
void for_each_hook(const Table_Hooks& h, Visit&& visit)
{
    visit("Controller", bool(h.Controller));
}
// A hook added to the struct and not to the visitor fails here.
static_assert(sizeof(Table_Hooks) == 1 * sizeof(std::function<void()>), "for_each_hook names every Table_Hooks field");

Table_Hooks& Parameter_Table_Hooks();
Controller_Facts Controller();

// All rows; rows with a key are in the order the car file writes them.
std::span<const Param_Desc> Parameter_Table();

// Row of a field name (exact), or nullptr.
const Param_Desc* Find_Param(std::string_view name);
// Row whose car-file key (or power key) equals key without regard to case, or nullptr.
const Param_Desc* Find_Param_By_Key(std::string_view key);

// The key a row writes under the current Power_Input_Flag; empty for rows without a key.
std::string Param_Cfg_Key(const Param_Desc& row);
// The same as a view of the table's own text: a car file's load asks it for every row.
std::string_view Param_Cfg_Key_View(const Param_Desc& row);
// The controller holds the field as a temperature code, read through the temperature table.
bool Is_Temperature_Param(const Param_Desc& row);
// The remark's text key for the key actually written.
std::string Param_Remark_Key(const Param_Desc& row);
// The row's current minimum / maximum (min_fn / max_fn when given).
int32_t Param_Min(const Param_Desc& row, const Configuration_Class& c);
int32_t Param_Max(const Param_Desc& row, const Configuration_Class& c);
// The values the codes of some controller read as for a number, whichever protocol carries it:
// a car file takes any of them, so that what a controller held loads back as it was read. Nothing
// for a row that no frame carries.
struct Held_Range {
    int32_t Min = 0;
    int32_t Max = 0;
};
std::optional<Held_Range> Param_Held_Range(const Param_Desc& row);
// The value the change mark compares the field with (mark_fn when given, else def).
int32_t Param_Mark_Reference(const Param_Desc& row, const Configuration_Class& c);
// Row of an editor name (the "PG_Temper" of "UpDown_CFG_PG_Temper"), or nullptr.
const Param_Desc* Find_Param_By_Editor(std::string_view editor);

// Sets every row of the given defaulting routine to its default.
void Apply_Defaults(Configuration_Class& c, Default_Set which);

// Letters written together with an edited letter (after it, before the car identifier "_"), in
// order, each with what it depends on. Kept per letter: a letter carries several fields and some
// groups are longer than a row's companions.
enum class Companion_If : uint8_t {
    Always,
    GP_TempVap_Label,      // Label_CFG_GP_TempVap enabled
    Inject_Auto_Label,     // Label_CFG_Inject_Auto enabled
    GP_RPM_Petrol_Idle_Box, // CheckBox_CFG_GP_RPM_Petrol_Idle enabled
    Has_Blow_Off,
    Has_Service_Time,
};
struct Write_Companion {
    uint8_t letter = 0;
    Companion_If when = Companion_If::Always;
};
struct Letter_Write_Group {
    uint8_t letter = 0;
    std::array<Write_Companion, 12> companions{}; // letter 0 ends the list
};
std::span<const Letter_Write_Group> Letter_Write_Groups();
// The group of a letter, or nullptr when nothing is written with it.
const Letter_Write_Group* Find_Write_Group(uint8_t letter);

}  // namespace configuration
