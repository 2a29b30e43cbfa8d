#pragma once
// Every controller parameter described once: its field, its car-file key and remark, its factory
// default, its limits, how it is shown and the letter that writes it. The car files, the codecs,
// the page editors and the range check all read this table instead of repeating per-parameter code.
//
// Adding to a row: use designated fields in declaration order and leave the rest at their
// defaults, e.g. {.name = "PG_Pressure", .field = &C::PG_Pressure, .group = Key_Group::PG,
// .def = 6, .min = 2, .max = 16, .scale = 10, .decimals = 1, .letter = 66}.
#include <array>
#include <cstdint>
#include <functional>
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

using Value_Fn = int32_t (*)(const Configuration_Class&);
using Gate_Fn = bool (*)(int32_t firmware_version);
using Display_Fn = std::string (*)(const Configuration_Class&, int32_t raw);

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

    // Display: raw / scale with decimals, or display_fn where the display is not linear.
    int32_t scale = 1;
    uint8_t decimals = 0;
    const char* unit = "";
    Display_Fn display_fn = nullptr;

    // Link: the write letter (65..173, 0 = none), letters written together with it, and the
    // firmware gate for the parameter (nullptr: always available).
    uint8_t letter = 0;
    std::array<uint8_t, 4> companions{};
    Gate_Fn gate = nullptr;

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
};

// What the table's rules read about the connected controller. The link keeps it; the program binds
// the hook. Unbound, the values are those of a controller not identified yet.
struct Controller_Facts {
    int32_t Firmware_Version = 0;
    bool Power_Input = true;
    bool Cap_Map_Save = false;
    double Pressure_Factor = 1.0;
};
struct Table_Hooks {
    std::function<Controller_Facts()> Controller;
};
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
// The remark's text key for the key actually written.
std::string Param_Remark_Key(const Param_Desc& row);
// The row's current minimum / maximum (min_fn / max_fn when given).
int32_t Param_Min(const Param_Desc& row, const Configuration_Class& c);
int32_t Param_Max(const Param_Desc& row, const Configuration_Class& c);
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
