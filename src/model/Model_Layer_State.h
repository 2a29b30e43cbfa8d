#pragma once
// The model layer's state in one object, made after the core's and dropped before it. One exists
// at a time.
#include "core/Layer_State_Mark.h"
#include "model/Model_Events.h"
#include "model/ADJ_Data.h"
#include "model/CLB_Factors.h"
#include "model/Calibration_Map.h"
#include "model/CFG_Limits.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "model/RPM_Depend_Map.h"

namespace configuration {

class Model_Layer_State {
public:
    Model_Layer_State() = default;
    Model_Layer_State(const Model_Layer_State&) = delete;
    Model_Layer_State& operator=(const Model_Layer_State&) = delete;

private:
    static Model_Layer_State* Current;
    friend Model_Layer_State& model_layer();
    shell::Layer_State_Mark<Model_Layer_State> Mark{Current, this, "model"};

public:
    // First, so that it is made before and dropped after every member that tells it something.
    Model_Events Events;
    State Configuration;
    calibration::State Calibration_Run;
    calibration::Map_State Calibration_Map;
    calibration::Factor_State Factors;
    calibration::Depend_Map Depend_Map;
    calibration::ADJ_Data ADJ;
    Car_File_Read_Report Car_File_Read;
    // The decimal separator of the dependence map's texts a test puts in place of the system's
    // (0: the system's).
    char Depend_Separator = 0;
    // Bound by the wiring; a fresh program has none bound.
    Table_Hooks Parameter_Table;
    Limits_Editors* Limits_Page = nullptr;
};

// The one in place; stops the program when there is none.
Model_Layer_State& model_layer();

} // namespace configuration
