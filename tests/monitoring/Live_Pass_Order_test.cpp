// One live reply through the program's pass with every place of its per-reply work naming itself
// as it is reached (the wiring's probe): the places come in the order of the pass, the
// calibration steps among them, and the places that depend on the reply (the diagram, the
// averaging, the gas means) only when it asks for them.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "program/Program_State.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "tools/monitoring/Live_Pass.h"
#include "support/Screen_Start.h"
#include "support/Temp_Folder.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Every place in the pass's order. Step 15 runs once per cylinder 1..4.
const std::vector<std::string> Pass_Order = {
    "4 work mode",         "5 injector-set mode",   "7 processor clock",  "10.1 test drive",
    "10.2 RPM sensitivity", "11 status block",       "14 injection diagram", "15 short pulse",
    "15 short pulse",      "15 short pulse",        "15 short pulse",     "17 calibration trace",
    "19 sounds",           "20 idle correction",    "23 gas buttons",     "24.1 injector-set buttons",
    "24.2 sensor errors",  "24.3 auto-calibration sums", "24.4 oscilloscope recording",
    "24.5 RPM sensitivity", "26 General page",      "26 Configuration page", "26 Calibration page",
    "26 Oscilloscope page", "26 AutoCalibration page", "26 adjustment and auto-calibration samples",
    "26 new-car wizard",   "26 lambda corrector",   "26 indicator windows", "26 help pop-up",
};

class Live_Pass_Order : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        dir.Write(test_support::Settings_File_Name(), test_support::Offline_Settings);
        shell::Main_Block_Start("");
    }
    void TearDown() override
    {
        monitoring::Live_Pass_Probe() = nullptr;
        shell::Destroy_All_Windows();
    }

    // The places one reply reaches, with status byte A's work state (0x40 gas, 0x10 petrol).
    static std::vector<std::string> One_Reply(uint8_t status_a)
    {
        comm::State& s = comm::state();
        std::fill(std::begin(s.Receive_Buf), std::end(s.Receive_Buf), uint8_t(0));
        s.Receive_Buf[0] = 0x17;
        s.Receive_Buf[1] = '#';
        s.Receive_Buf[4] = status_a;
        std::vector<std::string> seen;
        monitoring::Live_Pass_Probe() = [&seen](const char* place) { seen.push_back(place); };
        comm::Run_Live_Data_Pass();
        monitoring::Live_Pass_Probe() = nullptr;
        return seen;
    }
    static std::vector<std::string> Expected(const std::set<std::string>& absent)
    {
        std::vector<std::string> e;
        for (const std::string& p : Pass_Order)
            if (!absent.count(p))
                e.push_back(p);
        return e;
    }
};

TEST_F(Live_Pass_Order, One_Reply_Reaches_Every_Place_In_The_Pass_Order)
{
    struct Row {
        const char* What;
        bool Diagram;
        bool Averaging;
        uint8_t Status_A;
        std::set<std::string> Absent;
    };
    const Row rows[] = {
        {"on gas, diagram and averaging on: every place", true, true, 0x40, {}},
        {"on petrol: no gas means", true, true, 0x10, {"23 gas buttons"}},
        {"diagram off: no diagram", false, true, 0x40, {"14 injection diagram"}},
        {"averaging off: no idle-correction check", true, false, 0x40, {"20 idle correction"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.What);
        comm::live_pass_settings().Injection_Diagram_Down = r.Diagram;
        shell::Settings().GEN_Averaging = r.Averaging ? 1 : 0;
        EXPECT_EQ(One_Reply(r.Status_A), Expected(r.Absent));
    }
}

} // namespace
