// The Block_Protocol end to end: identification, the initial read, single and whole writes on the
// real link and port component against the fake controller's Block_Protocol handler on a
// pseudo-terminal at 9600-baud pace.
#include "model/Configuration_Class.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Calibration_Map.h"
#include "program/Wiring.h"
#include "link/Block_Config.h"
#include "link/Block_Link.h"
#include "link/Block_Sequencer.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Block_Golden.h"
#include "support/Cfg_Model_Setup.h"
#include "support/Link_Alone.h"
#include "support/Fake_Block.h"
#include "support/Qt_Wait.h"
#include "support/Temperature_Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

using namespace test_support;

namespace {

configuration::Configuration_Class& Model()
{
    return configuration::state().Configuration;
}

Fake_Identity Block_Identity(const char* version)
{
    Fake_Identity id;
    id.Version = version;
    return id;
}

class Block_E2E : public ::testing::Test {
protected:
    void TearDown() override
    {
        link.reset();
        fake.reset();
        comm::reset_link_bindings();
        comm::reset_block_state();
        calibration::reset_map_state();
        comm::reset_live_decoder();
        comm::reset_temperature_source();
        // The process goes on wired as at start-up.
        program::Wire_Program();
    }

    // Opens the port: identification, the initial read, then live polling.
    // A processing delay holds back each of the controller's answers.
    void Start(Fake_Identity id, std::chrono::milliseconds delay = {})
    {
        comm::reset_state();
        comm::reset_link_bindings();
        comm::reset_block_state();
        calibration::reset_map_state();
        comm::reset_live_decoder();
        shell::reset_state();
        shell::Reset_Settings();
        // The protocol alone, without the configuration page's logic.
        program::Wire_Link();
        test_support::Link_Without_Page_Logic();
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Save_Load_Data = 0;
        shell::Settings().CFG_File_Name = "";
        configuration::reset_state();
        configuration::Init_Configuration();
        // The editors' limits the range check reads, as the program has them before any reply.
        test_support::Build_Configuration_Model();
        // The fake's table: code i reads i - 400 tenths of a degree.
        test_support::Use_Linear_Temperature_Table(1);

        block = std::make_unique<Fake_Block>(id);
        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        // The block's state is read under the controller's lock; a fault waits for its command.
        fake->Register(0x35, Fake_Protocol{nullptr, [this](const Bytes& r) {
                           if (fault_command.load() != 0 && r[1] == fault_command.load()) {
                               fault_command = 0;
                               fake->Inject(fault);
                           }
                           return fake->With_Lock([&] { return block->Answer(r); });
                       }});
        fake->Set_Processing_Delay(delay);
        fake->Start();

        link = std::make_unique<comm::Link>();
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
        ASSERT_TRUE(Wait_Polling(8000 + 30 * int(delay.count()))) << "the initial read did not reach live polling";
    }

    int Live_Replies()
    {
        return fake->With_Lock([&] { return block->Live_Replies; });
    }

    // Live polling runs, with no run or code pending, and has polled twice since the last look.
    bool Wait_Polling(int ms = 5000)
    {
        const int polls = Live_Replies();
        return Wait_Until(
            [&] {
                const comm::State& s = comm::state();
                return s.Initial_Read_Flag == 0 && s.Request_Code == 0 && s.CFG_Write_Chain_Flag == 0 &&
                       Live_Replies() >= polls + 2;
            },
            ms);
    }

    // Commands the fake received from exchange `from` on, live polls left out.
    std::string Commands_From(size_t from)
    {
        std::string s;
        const auto ex = fake->Exchanges();
        for (size_t i = from; i < ex.size(); ++i) {
            const uint8_t c = ex[i].Request[1];
            if (c == '#')
                continue;
            s += c >= 0x27 && c <= 0x2A ? char('0' + c - 0x27) : char(c);
        }
        return s;
    }

    std::array<uint8_t, 2> Letter(uint8_t l)
    {
        return fake->With_Lock([&] { return block->Letter(l); });
    }
    Bytes Config_Bytes()
    {
        return fake->With_Lock([&] { return block->Config_Bytes(); });
    }

    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_Controller> fake;
    Fault fault{Fault_Kind::Drop};
    std::atomic<uint8_t> fault_command{0};
    std::unique_ptr<comm::Link> link;
};

// After identification the controller is read completely, in order, then polled; every field of
// the configuration, the map, both layers and the factors holds what the controller holds.
TEST_F(Block_E2E, Connect_Reads_The_Whole_Controller)
{
    struct Case {
        const char* version;
        const char* reads;
        int factors;
    } cases[] = {
        {"1.79", "!$%01", 0},   // no car number, no factors
        {"2.30", "!,$%01+", 4}, // byte order high first
        {"4.50", "!,$%01+", 4}, // low first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Fake_Identity id = Block_Identity(c.version);
        Start(id);
        // Identify (the 0x17 request goes unanswered), then the reads.
        std::string reads = Commands_From(0);
        reads.erase(0, reads.rfind('!'));
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(comm::state().Link_Up_Flag, 1);

        const auto& m = Model();
        struct Field {
            const char* name;
            int32_t got, want;
        } fields[] = {
            {"PG_Temper", m.PG_Temper, 30},       {"PG_Pressure", m.PG_Pressure, 6},
            {"PG_RPM", m.PG_RPM, 1200},           {"GP_Pressure", m.GP_Pressure, 5},
            {"GP_Time", m.GP_Time, 10},           {"Inject_Num", m.Inject_Num, 4},
            {"Inject_Range", m.Inject_Range, 32}, {"Inject_Start", m.Inject_Start, 3000},
            {"Inject_Duty", m.Inject_Duty, 4000}, {"Inject_Period", m.Inject_Period, 1000},
            {"Sup_Diff_Press", m.Sup_Diff_Press, 10},
            {"Inf_Diff_Press", m.Inf_Diff_Press, 30},
            {"Inf_Coll_Press", m.Inf_Coll_Press, -20},
            {"Inf_Temp_Gas", m.Inf_Temp_Gas, 10}, {"Sup_Temp_Gas", m.Sup_Temp_Gas, 40},
            {"Period_Save_Map", m.Period_Save_Map, 100},
            {"Sup_Lambda", m.Sup_Lambda, 250},    {"Inf_Lambda", m.Inf_Lambda, 0},
            {"PG_Time", m.PG_Time, 20},           {"Liambda_Sensor", m.Liambda_Sensor, 1},
            {"Save_Map", m.Save_Map, 1},          {"MonoInject", m.MonoInject, 0},
            {"Check_Sensors", m.Check_Sensors, 1},
            {"Level_Sensitiv", m.Level_Sensitiv, 64},
            {"Level_Low", m.Level_Low, 1},        {"Level1", m.Level1, 100},
            {"Level3", m.Level3, 300},            {"Level5", m.Level5, 500},
            {"Petrol_Filter", m.Petrol_Filter, 1200},
            {"Pressure_1_Bar", m.Pressure_1_Bar, 1315},
            {"SaveMap_TempVap", m.SaveMap_TempVap, 50},
            {"PG_Delay", m.PG_Delay, 5},          {"Sup_Coll_Press", m.Sup_Coll_Press, 4},
            {"Inf_Coll_Press_Big", m.Inf_Coll_Press_Big, 20},
        };
        for (const Field& f : fields)
            EXPECT_EQ(f.got, f.want) << f.name;
        EXPECT_EQ(m.RPM_Source, "1:5");
        EXPECT_EQ(comm::block_state().Controller_Car_ID, std::string(c.version) >= "2.2" ? 0x1234 : 0);

        const calibration::CLB_Map& map = calibration::map_state().Map;
        // From 4.00 the block is six bytes shorter: the points it holds.
        const int held = std::min(map.CLB_Point_Count + 1, comm::state().Map_Block_Length / 6);
        EXPECT_EQ(held, std::string(c.version) >= "4" ? 5 : 6);
        for (int i = 0; i < held; ++i) {
            EXPECT_EQ(map.CLB_Gas_Points[size_t(i)], 1000 + 1100 * i) << "point " << i;
            EXPECT_EQ(map.CLB_Petrol_Points[size_t(i)], 1000 + 1000 * i) << "point " << i;
        }
        EXPECT_EQ(map.CLB_Idle_Point, 1);
        ASSERT_EQ(map.CLB_MAP_Gas_Layer.size(), 32u);
        EXPECT_EQ(map.CLB_MAP_Gas_Layer[1], 11 * 128 / 10);
        EXPECT_EQ(map.CLB_MAP_Petrol_Layer[31], 51 * 128 / 10);
        const uint8_t factors[] = {128, 130, 126, 132, 124, 134};
        for (int i = 0; i < c.factors; ++i)
            EXPECT_EQ(calibration::map_state().ADJ_Factors[size_t(i)], factors[i]) << "factor " << i;

        // The live data of the polls: 3000 rpm, petrol, 3.0 ms on four cylinders.
        EXPECT_EQ(comm::live_decoder().Values.Live_RPM, 3000);
        EXPECT_EQ(comm::live_decoder().Values.Live_Petrol_Time, 3000);
        TearDown();
    }
}

// A controller (or a slow bridge before it) that needs 300 ms before the first byte of each answer
// is still inside the 500 ms reply time-out (the 200 ms left over absorb the scheduling of a test
// machine running eight tests a core, which the fake's clock does not see; 100 ms did not): the
// answer that has begun is read whole, so it links, reads everything once and polls, and no request
// goes out while an answer is on the line.
TEST_F(Block_E2E, A_Controller_That_Answers_Late_Is_Read_Whole_And_Asked_Once)
{
    Start(Block_Identity("2.30"), std::chrono::milliseconds(300));
    ASSERT_TRUE(Wait_Polling(8000));
    EXPECT_EQ(comm::state().Link_Up_Flag, 1);
    const auto ex = fake->Exchanges();
    ASSERT_GE(ex.size(), 10u);
    // A reply begun within 485 ms of the request (which took 5 ms to come in) began before the
    // program's 500 ms time-out.
    const Late_Reply_Report r = Check_Late_Replies(ex, std::chrono::milliseconds(485));
    std::string reads;
    for (const Bytes& q : r.asked)
        if (q[1] != '#')
            reads += q[1] >= 0x27 && q[1] <= 0x2A ? char('0' + q[1] - 0x27) : char(q[1]);
    // Only the identify requests with the other generation's header go unanswered.
    EXPECT_EQ(reads, "!,$%01+");
    for (size_t i : r.early)
        ADD_FAILURE() << "request " << i << " went out before the answer to the one before was in";
    EXPECT_EQ(comm::live_decoder().Values.Live_RPM, 3000);
}

// One edit: the letter and the rest of its group, then the car identifier; a lost or spoilt
// answer sends the same frame again, and the controller ends with the new value and nothing else
// changed.
TEST_F(Block_E2E, Write_Of_One_Parameter)
{
    // The speed goes as the ignition period 30000000 / rpm in microseconds, high byte first.
    struct Case {
        const char* what;
        std::optional<Fault> fault;
        const char* commands;
        int rpm;
        uint8_t p1, p2;
    } cases[] = {
        {"clean", std::nullopt, "C_", 1400, 0x53, 0xB4},                              // 21428
        {"answer lost", Fault{Fault_Kind::Drop}, "CC_", 1500, 0x4E, 0x20},              // 20000
        {"answer with a wrong sum", Fault{Fault_Kind::Corrupt, 0x01, -1}, "CC_", 1600, 0x49, 0x3E},  // 18750
        {"answer cut short", Fault{Fault_Kind::Truncate, 1}, "CC_", 1700, 0x44, 0xEF},  // 17647
    };
    Start(Block_Identity("2.30"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes expect = Config_Bytes();
        const size_t mark = fake->Exchange_Count();
        Model().PG_RPM = c.rpm;
        expect[2 * ('C' - 'A')] = c.p1;
        expect[2 * ('C' - 'A') + 1] = c.p2;
        expect[2 * ('_' - 'A')] = uint8_t(Model().Car_ID >> 8);
        expect[2 * ('_' - 'A') + 1] = uint8_t(Model().Car_ID);
        if (c.fault) {
            fault = *c.fault;
            fault_command = 'C';
        }
        comm::state().Request_Code = 'C';
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(Commands_From(mark), c.commands);
        EXPECT_EQ(Config_Bytes(), expect);
    }
}

// A whole configuration write puts the bytes worked out by hand into the controller, for every
// letter and in both byte orders; read back, the model is the same.
TEST_F(Block_E2E, Whole_Configuration_Write_Carries_The_Golden_Bytes)
{
    for (const char* version : {"2.30", "4.50"}) {
        SCOPED_TRACE(version);
        Start(Block_Identity(version));
        ASSERT_EQ(comm::state().Pressure_Factor, 1.0);
        test_support::Set_Distinct_Block_Configuration(Model());
        comm::Start_Write_Run(2, 32);
        ASSERT_TRUE(Wait_Polling());
        Bytes golden;
        for (const auto& pair : test_support::Distinct_Block_Letters)
            golden.insert(golden.end(), pair.begin(), pair.end());
        EXPECT_EQ(Config_Bytes(), golden);

        // A blank model: every field read back comes from the controller, and no other.
        Model() = configuration::Configuration_Class{};
        comm::state().Request_Code = 3;
        ASSERT_TRUE(Wait_Polling());
        const auto& m = Model();
        EXPECT_EQ(m.PG_Temper, 37);
        EXPECT_EQ(m.PG_RPM, 1450);
        EXPECT_EQ(m.Inject_Type, "KEIHIN");
        EXPECT_EQ(m.Inf_Coll_Press, -45);
        EXPECT_EQ(m.Level1, 455);
        EXPECT_EQ(m.Level4, 254);
        EXPECT_EQ(m.Sup_Coll_Press, 6);
        EXPECT_EQ(m.Inf_Coll_Press_Big, 18);
        EXPECT_EQ(comm::block_state().Controller_Car_ID, 0x3A5C);
        // Not in the block: the lambda divisor (the page derives it), LANOS and the flags beside the
        // ignition delay (written only), the model's car identifier. Below 4.00 the controller
        // has four cylinders whatever was written.
        configuration::Configuration_Class written;
        test_support::Set_Distinct_Block_Configuration(written);
        written.Lambda_Divisor = m.Lambda_Divisor;
        written.LANOS_ON_Inject = 0;
        written.GP_RPM_Temp = written.RPM_AutoFilter = written.LPG_on = written.CNG_Variator = 0;
        written.Petrol_Filter_ON = written.Petrol_Pass_ON = written.Inject_Auto = written.Auto_Corr_MAP = 0;
        written.Car_ID = 0;
        if (std::string(version) < "4")
            written.Inject_Num = 4;
        EXPECT_TRUE(m == written);
        TearDown();
    }
}

// The whole configuration, then the map and factors go out; read back, the model is the same.
TEST_F(Block_E2E, Write_Whole_Configuration_And_Map_Then_Read_Back)
{
    for (const char* version : {"2.30", "4.50"}) {
        SCOPED_TRACE(version);
        Start(Block_Identity(version));
        Model().PG_RPM = 1700;
        Model().Level3 = 333;
        Model().Inf_Coll_Press = -40;
        Model().Car_ID = 0x2345;
        calibration::CLB_Map& map = calibration::map_state().Map;
        auto& factors = calibration::map_state().ADJ_Factors;
        map.CLB_Gas_Points[2] = 3500;
        map.CLB_Petrol_Points[3] = 4400;
        factors[1] = 140;
        calibration::Compute_Map_Slopes(map);
        const configuration::Configuration_Class written = Model();
        const calibration::CLB_Map written_map = map;

        size_t mark = fake->Exchange_Count();
        comm::Start_Write_Run(2, 32);
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(Commands_From(mark), "ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^_");
        mark = fake->Exchange_Count();
        comm::Start_Write_Run(4, 24);
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(Commands_From(mark), "abcdefghijklmnopqrst_");

        // Spoil the program's copy, read everything again.
        Model().PG_RPM = 0;
        Model().Level3 = 0;
        Model().Inf_Coll_Press = 0;
        map.CLB_Gas_Points[2] = 0;
        map.CLB_Petrol_Points[3] = 0;
        factors[1] = 0;
        shell::Settings().Save_Load_Data = 1;
        comm::state().Request_Code = 3;
        ASSERT_TRUE(Wait_Polling());
        comm::state().Request_Code = 16;
        ASSERT_TRUE(Wait_Polling());
        configuration::Configuration_Class now = Model();
        EXPECT_TRUE(now == written);
        EXPECT_EQ(comm::block_state().Controller_Car_ID, 0x2345);
        const size_t held = size_t(comm::state().Map_Block_Length / 6);
        for (size_t i = 0; i < std::min<size_t>(held, 6); ++i) {
            EXPECT_EQ(map.CLB_Gas_Points[i], written_map.CLB_Gas_Points[i]) << i;
            EXPECT_EQ(map.CLB_Petrol_Points[i], written_map.CLB_Petrol_Points[i]) << i;
            EXPECT_EQ(map.CLB_Slopes[i], std::trunc(written_map.CLB_Slopes[i] * 128) / 128) << i;
        }
        EXPECT_EQ(factors[1], 140);
        TearDown();
    }
}

} // namespace
