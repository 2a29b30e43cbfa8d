// The fake controller's live engine against the program's link, both generations, over a
// pseudo-terminal: the idle run reaches the decoder and fills its means on petrol, then on gas;
// the program's map write moves the gas time the fake runs; the work-mode, force and release
// requests reach the fake's engine and come back in the live replies.
#include "model/Calibration_Map.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "program/Wiring.h"
#include "link/Block_Link.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Fake_Block.h"
#include "support/Fake_List.h"
#include "support/Live_Participant_Seam.h"
#include "support/Qt_Wait.h"
#include "support/Temperature_Table.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

using namespace test_support;

namespace {

class Live_Script_E2E : public ::testing::TestWithParam<Fake_Generation> {
protected:
    void TearDown() override
    {
        link.reset();
        if (GetParam() == Fake_Generation::List)
            comm::Remove_List_Protocol();
        fake.reset();
        comm::reset_link_bindings();
        comm::reset_block_state();
        comm::reset_list_state();
        calibration::reset_map_state();
        comm::reset_live_decoder();
        comm::reset_temperature_source();
    }

    bool Block() const { return GetParam() == Fake_Generation::Block; }

    // Block: 2.30, four cylinders, the layout below 4.00; List: 4.50, the layout from 4.00.
    void Start(const Idle_Settings& idle)
    {
        comm::reset_state();
        comm::reset_link_bindings();
        comm::reset_block_state();
        comm::reset_list_state();
        calibration::reset_map_state();
        comm::reset_live_decoder();
        shell::reset_state();
        shell::Reset_Settings();
        program::Wire_Link();
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Save_Load_Data = 0;
        shell::Settings().CFG_File_Name = "";
        shell::Settings().GEN_Averaging = 1;
        shell::Settings().GEN_Averaging_Num = 4;
        configuration::reset_state();
        configuration::Init_Configuration();
        Use_Linear_Temperature_Table(1);

        Fake_Identity id;
        id.Generation = GetParam();
        id.Version = Block() ? "2.30" : "4.50";
        id.Live_Length = uint8_t(Fake_Live_Length(Block() ? 230 : 450));
        if (!Block()) {
            id.Name = "Celvaro4";
            id.Config_Length = 128;
            id.Injector_Length = 4;
        }
        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        if (Block()) {
            block = std::make_unique<Fake_Block>(id);
            block->Start_Idle_Run(idle);
            fake->Register(0x35, block->Protocol(*fake));
        } else {
            list = std::make_unique<Fake_List>(id);
            list->Start_Idle_Run(idle);
            fake->Register(0x17, list->Protocol());
        }
        fake->Start();

        // Every pass as the pages see it at their displays step.
        watch.emplace(0, [this](comm::Live_Step step) {
            if (step != comm::Live_Step::Displays)
                return;
            const comm::Live_Decoder& d = comm::live_decoder();
            std::lock_guard<std::mutex> lock(m);
            passes.push_back({d.Work_State, d.Values.Live_Petrol_Times[0], d.Values.Live_Gas_Times[0],
                              d.Avg_Sample_Buffers[8].Count, d.Values.Avg_Gas_Times[0]});
        });
        link = std::make_unique<comm::Link>();
        if (!Block())
            comm::Install_List_Protocol(*link);
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
        ASSERT_TRUE(Wait_Polling(8000)) << "no live polling";
    }

    int Live_Replies()
    {
        if (Block())
            return fake->With_Lock([&] { return block->Live_Replies; });
        return list->Frames('#');
    }

    // No request pending, and two live replies since the last look.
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

    Fake_Engine Engine()
    {
        if (Block())
            return fake->With_Lock([&] { return block->Engine; });
        return list->Engine();
    }
    Fake_Map Map()
    {
        if (Block())
            return fake->With_Lock([&] { return block->Map; });
        return list->Map();
    }

    struct Pass {
        uint8_t work;
        int32_t petrol, gas, gas_count, gas_mean;
    };
    std::vector<Pass> Passes()
    {
        std::lock_guard<std::mutex> lock(m);
        return passes;
    }

    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<comm::Link> link;
    std::mutex m;
    std::vector<Pass> passes;
    std::optional<test_support::Live_Participant_Seam> watch;
};

// Block: idle point 1 (petrol 2000, gas 2100): petrol 2000, then gas 2100 with petrol 2300.
// List: point 2 marked (petrol 2200, gas 2000): petrol 2200, then gas 2000 with petrol 2500.
// The map write moves the two points round the idle point up by 120 us: the gas time the fake
// runs follows, and its petrol computer gives back the 120 us.
TEST_P(Live_Script_E2E, Idle_Run_Fills_The_Means_On_Petrol_Then_Gas_And_Follows_The_Map_Write)
{
    Idle_Settings idle;
    idle.Petrol_Replies = 12;
    if (!Block())
        idle.Idle_Point = 2;
    ASSERT_NO_FATAL_FAILURE(Start(idle));
    const int point = Block() ? 1 : 2;
    const int32_t petrol = Block() ? 2000 : 2200, gas = Block() ? 2100 : 2000, on_gas = petrol + 300;

    ASSERT_TRUE(Wait_Until(
        [&] {
            const auto p = Passes();
            return !p.empty() && p.back().work == 4 && p.back().gas_count >= 4;
        },
        15000));
    const auto seen = Passes();
    bool was_petrol = false, gas_now = false;
    for (const Pass& p : seen) {
        if (p.work == 1) {
            EXPECT_FALSE(gas_now) << "back to petrol";
            EXPECT_EQ(p.petrol, petrol);
            EXPECT_EQ(p.gas, 0);
            was_petrol = true;
        } else {
            ASSERT_EQ(p.work, 4);
            EXPECT_EQ(p.petrol, on_gas);
            EXPECT_EQ(p.gas, gas);
            gas_now = true;
        }
    }
    EXPECT_TRUE(was_petrol);
    EXPECT_EQ(seen.back().gas_mean, gas);
    EXPECT_EQ(comm::live_decoder().Values.Avg_Gas_Times[3], gas);

    // The program holds the fake's map; the correction writes it with points i - 1 and i moved.
    auto& map = calibration::map_state().Map;
    ASSERT_EQ(map.CLB_Gas_Points[size_t(point)], gas);
    const int32_t below = map.CLB_Gas_Points[size_t(point - 1)];
    map.CLB_Gas_Points[size_t(point)] += 120;
    map.CLB_Gas_Points[size_t(point - 1)] += 120;
    calibration::Compute_Map_Slopes(map);
    comm::state().Request_Code = 4;
    ASSERT_TRUE(Wait_Polling(8000));
    ASSERT_TRUE(Wait_Polling());
    const Fake_Map now = Map();
    EXPECT_EQ(now[size_t(point)].Gas, gas + 120);
    EXPECT_EQ(now[size_t(point - 1)].Gas, below + 120);
    const auto after = Passes();
    EXPECT_EQ(after.back().gas, gas + 120);
    EXPECT_EQ(after.back().petrol, on_gas - 120);
}

// Force 1 and 2, release into the injector-set mode, release out of it, next work mode: each
// reaches the fake's engine once and comes back in the live replies.
TEST_P(Live_Script_E2E, Force_Release_And_Work_Mode_Requests_Reach_The_Engine)
{
    Idle_Settings idle;
    idle.Petrol_Replies = 100000;
    if (!Block())
        idle.Idle_Point = 2;
    ASSERT_NO_FATAL_FAILURE(Start(idle));
    ASSERT_EQ(comm::live_decoder().Work_State, 1);
    auto& b = comm::block_state();

    b.Gas_Fors_Down[0] = b.Gas_Fors_Down[1] = 1;
    comm::state().Request_Code = 6;
    ASSERT_TRUE(Wait_Polling());
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Engine().Forced(), 0x03);
    const auto& flags = comm::live_decoder().Values.Injector_On_Flags;
    EXPECT_TRUE(flags[0] && flags[1] && !flags[2] && !flags[3]);

    b.Gas_Fors_Down[0] = b.Gas_Fors_Down[1] = 0;
    b.Inject_Set_Down = 1;
    comm::state().Request_Code = 7;
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Engine().Forced(), 0);
    EXPECT_TRUE(Engine().State.Inject_Set);

    b.Inject_Set_Down = 0;
    comm::state().Request_Code = 7;
    ASSERT_TRUE(Wait_Polling());
    EXPECT_FALSE(Engine().State.Inject_Set);

    comm::state().Request_Code = 1;
    ASSERT_TRUE(Wait_Polling());
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(comm::live_decoder().Work_State, 2);
    const Fake_Engine e = Engine();
    EXPECT_EQ(e.Forces(), 1);
    EXPECT_EQ(e.Releases(), 2);
    EXPECT_EQ(e.Mode_Changes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Both, Live_Script_E2E, ::testing::Values(Fake_Generation::Block, Fake_Generation::List),
                         [](const auto& info) { return info.param == Fake_Generation::Block ? "Block" : "List"; });

} // namespace
