#pragma once
// Globals of the controller configuration, grouped so a test can start from a fresh set.
#include <QDateTime>

#include <array>
#include <functional>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Configuration_Class.h"

namespace configuration {

// A gas-level sensor type: its name and what choosing it copies into the configuration.
struct Level_Sensor_Box_Class {
    std::string Name;
    uint8_t Invert = 0;
    uint8_t Low_Resistance = 0;
    std::array<int32_t, 5> Levels{};
};

// A manifold pressure sensor type and its signal for 1 bar (Pressure_1_Bar units).
struct MAP_Sensor_Box_Class {
    std::string Name;
    int32_t Value = 0;
};

struct State {
    Configuration_Class Configuration;
    // Set once Init_Configuration has made it; captions read no program name before.
    uint8_t Configuration_Exists = 0;

    Counted_Name_List RPM_Source_List;
    Counted_Name_List Inject_Type_List;
    Counted_Name_List Lambda_Type_List;
    std::vector<Level_Sensor_Box_Class> Level_Sensor_Boxes;
    std::vector<MAP_Sensor_Box_Class> MAP_Sensor_Boxes;
    // Element 0 is the count, then that many modes (1, 2 or 4).
    std::array<uint8_t, 4> Yellow_Wire_Modes{};

    // Full path of the file the next load reads.
    std::string CFG_Load_Path;
    // A car number is entered; it changed since the last load or save.
    uint8_t Car_File_Named_Flag = 0;
    uint8_t Car_Number_Changed_Flag = 0;

    // Enabled states of two page controls that decide what the car file holds: the lambda
    // corrector button (its keys and defaults) and the injector-link option (its error keys).
    uint8_t Lambda_Button_Enabled = 0;
    uint8_t GP_Link_Label_Enabled = 0;

    // The car file the fitter would not overwrite and for which he chose no other: saves leave it
    // alone until he loads a file, saves by the button or answers the question otherwise.
    std::string Declined_CFG_Path;
    // The text of the last car-file failure shown to the user.
    std::string Last_File_Error;
    // Keys of the car file being read whose values the model does not take (outside the range of
    // their editor, or no value the controller can carry), with the value found; reported
    // together once the file is read.
    std::vector<std::string> Out_Of_Limits;
    // The lambda corrector's words of the car file last read, waiting for the features that
    // decide whether the file keeps them (U, H, L; empty: no usable key).
    std::array<std::optional<int32_t>, 3> Held_Lambda_Words{};
    // Keys and values of the last car file that its range check set to their defaults.
    std::vector<std::string> Range_Repaired;

    // A received configuration had to be repaired; the link writes it back.
    uint8_t CFG_Errors_Flag = 0;
    // The configuration help pop-up is open: every edit is written at once.
    uint8_t MiniCFG_Open_Flag = 0;
    // What the open pop-up shows (28: the RPM-dependence map).
    uint8_t MiniCFG_Type = 0;
    // The new-car wizard is open (from its show to its close), at this step (1..13).
    uint8_t Input_Open_Flag = 0;
    int32_t Input_Step = 1;
};

State& state();
// The configuration the page and the car files work on.
inline Configuration_Class& Cfg() { return state().Configuration; }
void reset_state();

// Names a value of the car file being read that the model did not take: "KEY value", once.
void Refuse_File_Value(const std::string& key, const std::string& value);
void Refuse_File_Value(const std::string& key, int32_t value);

}  // namespace configuration
