#pragma once
// A fresh configuration with its type tables and factory defaults, and the page's controls as built.
#include "tools/configuration/CFG_Editors.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "link/Link_State.h"
#include "tools/link/Param_Controls.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "program/Program_State.h"
#include "support/Cfg_Model_Setup.h"

#include <gtest/gtest.h>

#include <vector>

// The letters waiting to be written, in order, and the list one letter (0: none) makes.
inline std::vector<uint8_t> Pending_Letters() { return comm::state().Pending_Param_Letters.Letters(); }
inline std::vector<uint8_t> Letters_Of(int letter)
{
    return letter ? std::vector<uint8_t>{uint8_t(letter)} : std::vector<uint8_t>{};
}

class Cfg_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        comm::Timer_Transmit_Now().stop();
        comm::Timer_Transmit_Save().stop();
        test_support::Build_Configuration_Model();
        shell::state().UI_Ready_Flag = 1;
    }
    void TearDown() override
    {
        comm::Timer_Transmit_Now().stop();
        comm::Timer_Transmit_Save().stop();
    }
    configuration::Configuration_Class& Cfg() { return configuration::state().Configuration; }
};
