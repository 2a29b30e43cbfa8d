#pragma once
// Limits of the configuration: the range check of a configuration from the older controllers and
// the influence factors bounded by their supports (an influence travels as one byte relative to
// its coded support).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Configuration_Class.h"

namespace configuration {

// An up-down editor of the page as the limits see it.
struct Editor_Range {
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Position = 0;
};

// The page's editors as the limits and the range check work on them, given by the page's logic.
// Without them an editor has no range to check against and nothing is shown.
class Limits_Editors {
public:
    virtual ~Limits_Editors() = default;
    virtual Editor_Range Editor(std::string_view updown) = 0;
    virtual void Set_Editor_Range(std::string_view updown, int32_t min, int32_t max) = 0;
    virtual void Show_Editor(std::string_view editor, int32_t raw) = 0;
    virtual void Mark_CFG_Changes() = 0;
    virtual void Request_Transmit(uint8_t letter) = 0;
    // The level-type box shows the type a repaired configuration took.
    virtual void Show_Level_Type(const std::string& level_type) = 0;
};
void Use_Limits_Editors(Limits_Editors* editors);

// Repairs a received configuration: every checked number outside its editor's current limits
// takes its factory default, "Error" type names take their list's default, and CFG_Errors_Flag
// tells the link to write the repaired configuration back.
void Check_CFG_Range();
// True when a configuration received from a controller of this firmware goes through
// Check_CFG_Range: the older generation's block below 2.10 (and an unknown controller, 0).
bool Range_Checked_Firmware(int32_t firmware_version);
// The same check for a configuration read from a car file, so that a file reads back as the
// configuration it was saved from: nothing for a firmware whose replies are taken as they come;
// otherwise each checked number outside its editor's limits takes its default and an injector
// type's fixed timing is put back. Against the parameter table's limits (the page may not be
// built yet), without CFG_Errors_Flag (a load writes nothing to the controller) and without a
// message (the caller reports). Returns "KEY value" of each repaired field.
std::vector<std::string> Check_Loaded_CFG_Range();
// "KEY value" of each number of a configuration just read from a controller that its editor on
// the page cannot show (the yellow-wire byte: a mode the controller does not offer). The values
// stay as read: the fitter is told once, at the read, and a car file gives them back unchanged.
// Without the temperature table (`temperatures_read` false) the temperatures read as 0 whatever the
// controller holds: they are left out, the missing table having been told already.
std::vector<std::string> Values_Outside_Editors(bool temperatures_read = true);
// Tells the fitter of them in one message; nothing when there are none.
void Tell_Values_Outside_Editors(bool temperatures_read = true);
// field := def and CFG_Errors_Flag := 1 when field lies outside the up-down's Min..Max.
void Check_Field_Range(const char* updown, int32_t def, int32_t& field);
// name := the list's element default_index and CFG_Errors_Flag := 1 when name is "Error".
void Check_Field_Name(const Counted_Name_List& list, uint8_t default_index, std::string& name);

// The value an influence factor keeps under a support code: moved towards zero in steps of 5
// until |v| x 2^shift / (code x 100) fits 255. A factor that cannot fit without crossing zero
// (a support code below 1) becomes 0. signed_side false: a negative factor becomes 0.
int32_t Fit_Influence(int32_t v, int32_t code, int shift, bool signed_side);
// The editor maximum a support code allows: code x 25500 div 2^shift.
int32_t Influence_Max(int32_t code, int shift);

// The support codes the limits work with.
int32_t Pressure_Support_Code(int32_t scale, int32_t support);

// Second generation.
void CFG_Limit_Infl_CollPress_S();
void CFG_Limit_Infl_CollPress_B();
void CFG_Limit_Infl_DiffPress_S();
void CFG_Limit_Infl_DiffPress_B();
void CFG_Limit_Infl_TempGas_S();
void CFG_Limit_Infl_TempGas_B();
void CFG_Limit_Infl_Lambda();

// First generation.
void CFG_Limit_Inf_Diff_Press();
void CFG_Limit_Inf_Coll_Press();
void CFG_Limit_Inf_Coll_Press_Big();
// Runs inside the gas-temperature support editor: takes its position, limits, asks for letter 79.
void CFG_Limit_Inf_Temp_Gas();

} // namespace configuration
