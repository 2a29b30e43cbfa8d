// The fake controller's simulated engine, the one auto-calibration is run against: the petrol
// time its petrol computer settles at for a map, injector factors, gas flows and the cylinders on
// gas, worked out by hand from straight lines; and the same engine behind the live frame.
//
// The true relation of every case: gas = 1000 + 1.2 petrol (us). The fake's "right" map lies on
// it at the 8-point grid (0, 2, 4, 6, 9, 12, 16, 20, 25 ms); a map lean by 20 % has every gas time
// times 0.8 (800 + 0.96 petrol), rich by 20 % times 1.2 (1200 + 1.44 petrol), the offset map 500 us
// more everywhere (1500 + 1.2 petrol). The petrol computer needs 3000 us a cylinder at idle.
#include "support/Fake_Engine.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

Fake_Map Map_Of_Simulated_Engine(const int (&gas)[9])
{
    static const int grid[9] = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
    Fake_Map m{};
    for (size_t i = 0; i < 9; ++i)
        m[i] = {128, uint16_t(gas[i]), uint16_t(grid[i])};
    return m;
}

const Fake_Map Right = Map_Of_Simulated_Engine({1000, 3400, 5800, 8200, 11800, 15400, 20200, 25000, 31000});
const Fake_Map Lean_Simulated_Engine = Map_Of_Simulated_Engine({800, 2720, 4640, 6560, 9440, 12320, 16160, 20000, 24800});
const Fake_Map Rich = Map_Of_Simulated_Engine({1200, 4080, 6960, 9840, 14160, 18480, 24240, 30000, 37200});
const Fake_Map Offset = Map_Of_Simulated_Engine({1500, 3900, 6300, 8700, 12300, 15900, 20700, 25500, 31500});

std::array<uint8_t, 8> Factors(uint8_t first = 128)
{
    std::array<uint8_t, 8> f;
    f.fill(128);
    f[0] = first;
    return f;
}

Simulated_Engine Test_Engine(double flow_1 = 1.0)
{
    Simulated_Engine e;
    e.Flow[0] = flow_1;
    e.Wobble_Us = 0;
    return e;
}

} // namespace

// Fuel balance over the cylinders: petrol cylinders burn p, a gas cylinder burns the petrol time
// (g - 1000) / 1.2 of its gas time g, and the sum must be cylinders x 3000.
TEST(Simulated_Engine, Settled_Petrol_Time_By_Map_Factors_And_Cylinders_On_Gas)
{
    struct Row {
        const char* what;
        const Fake_Map* map;
        uint8_t on_gas;
        int cylinders;
        uint8_t factor_1;
        double flow_1;
        int rpm;
        int expected;
    };
    const Row rows[] = {
        {"all on petrol", &Lean_Simulated_Engine, 0x00, 4, 128, 1.0, 800, 3000},
        {"right map, all on gas", &Right, 0x0F, 4, 128, 1.0, 800, 3000},
        // (800 + 0.96 p - 1000) / 1.2 = 3000: p = 3958.3
        {"lean map raises it", &Lean_Simulated_Engine, 0x0F, 4, 128, 1.0, 800, 3958},
        // (1200 + 1.44 p - 1000) / 1.2 = 3000: p = 2361.1
        {"rich map lowers it", &Rich, 0x0F, 4, 128, 1.0, 800, 2361},
        // (500 + 1.2 p) / 1.2 = 3000: p = 2583.3
        {"offset map lowers it", &Offset, 0x0F, 4, 128, 1.0, 800, 2583},
        // 3 p + (0.96 p - 200) / 1.2 = 12000: 3.8 p = 12166.7, p = 3201.8
        {"lean map, cylinder 1 alone on gas", &Lean_Simulated_Engine, 0x01, 4, 128, 1.0, 800, 3202},
        // 4 p + 2 (0.8 p - 166.7) = 18000: 5.6 p = 18333.3, p = 3273.8
        {"lean map, cylinders 1 and 4 of six", &Lean_Simulated_Engine, 0x09, 6, 128, 1.0, 800, 3274},
        // cylinder 1's gas 1.25 (1000 + 1.2 p): 3 p + (250 + 1.5 p) / 1.2 = 12000, p = 2774.5
        {"factor 1.25 on cylinder 1", &Right, 0x01, 4, 160, 1.0, 800, 2775},
        // the factor makes up for an injector flowing 0.8 of the reference
        {"factor 1.25 against flow 0.8", &Right, 0x01, 4, 160, 0.8, 800, 3000},
        // flow 0.8 alone: 3 p + (0.8 (1000 + 1.2 p) - 1000) / 1.2 = 12000: 3.8 p = 12166.7
        {"slow injector, right map", &Right, 0x01, 4, 128, 0.8, 800, 3202},
        {"cylinders beyond the count stay on petrol", &Lean_Simulated_Engine, 0xF0, 4, 128, 1.0, 800, 3000},
        {"engine stopped", &Lean_Simulated_Engine, 0x0F, 4, 128, 1.0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Fake_Engine::Settled_Petrol(Test_Engine(r.flow_1), *r.map, Factors(r.factor_1), r.on_gas, r.cylinders, r.rpm),
                  r.expected);
    }
}

TEST(Simulated_Engine, Relations_Carried_On_Past_Their_Ends_And_Speed_Raises_The_Need)
{
    const Simulated_Engine e = Test_Engine();
    EXPECT_DOUBLE_EQ(Fake_Engine::True_Gas(e, 3000), 4600);
    EXPECT_DOUBLE_EQ(Fake_Engine::Petrol_Of_Gas(e, 4600), 3000);
    EXPECT_DOUBLE_EQ(Fake_Engine::Petrol_Of_Gas(e, 400), -500);  // below what opens the injector
    EXPECT_DOUBLE_EQ(Fake_Engine::Map_Gas_Exact(Lean_Simulated_Engine, 3000), 3680);   // 2720 + 1920 / 2
    EXPECT_DOUBLE_EQ(Fake_Engine::Map_Gas_Exact(Right, 30000), 37000);  // last segment's 1.2 on
    Fake_Map flagged = Right;
    flagged[4].Petrol |= 0x8000;  // the idle flag is no part of the petrol time
    EXPECT_DOUBLE_EQ(Fake_Engine::Map_Gas_Exact(flagged, 7500), 10000);
    // 2720 + 1920 x 1958 / 2000 = 4599.7
    EXPECT_EQ(Fake_Engine::Cylinder_Gas(Lean_Simulated_Engine, Factors(), 0, 3958), 4600);
    // 1.25 x (3400 + 2400 x 1000 / 2000) = 5750
    EXPECT_EQ(Fake_Engine::Cylinder_Gas(Right, Factors(160), 0, 3000), 5750);
    EXPECT_EQ(Fake_Engine::Cylinder_Gas(Right, Factors(160), 0, 0), 0);

    Simulated_Engine fast = e;
    fast.Speed = {{2, 800}, {3, 2800}};
    fast.Need_Per_1000_Rpm_Us = 500;
    const int speeds[] = {800, 800, 2800, 2800, 2800, 2800, 2800};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Fake_Engine::Speed_At(fast, i), speeds[i]) << "reply " << i;
    // 3000 + 500 x 2 at 2800 rpm
    EXPECT_EQ(Fake_Engine::Settled_Petrol(fast, Lean_Simulated_Engine, Factors(), 0, 4, 2800), 4000);
}

// The engine behind the replies: forcing injectors puts their cylinders on gas at once, releasing
// them puts them back; the reply shows the gas work state, the gas times the map gives and the
// settled petrol time; the trajectory and the engine stop; the wobble round the settled time.
TEST(Simulated_Engine, Replies_Follow_Forcing_Release_Speed_And_Stop)
{
    Fake_Engine engine;
    Simulated_Engine e = Test_Engine();
    e.Speed = {{1, 800}, {1, 2800}, {1, 800}};
    e.Need_Per_1000_Rpm_Us = 500;
    e.Wobble_Us = 0;
    engine.Start_Simulation(e);
    ASSERT_TRUE(engine.Active());

    Engine_State s = engine.Next_Reply(Lean_Simulated_Engine, 4, Factors());
    EXPECT_EQ(s.Rpm, 800);
    EXPECT_EQ(s.Work, Work_Petrol);
    EXPECT_EQ(s.Petrol[0], 3000);
    EXPECT_EQ(s.Petrol[3], 3000);
    EXPECT_EQ(s.Petrol[4], 0);
    EXPECT_EQ(s.Gas[0], 0);
    EXPECT_EQ(s.Injectors_On, 0);
    EXPECT_EQ(s.Press_Vap, 350);  // the sensors of the idle engine
    EXPECT_EQ(s.Status_B & B_Engine_Running, B_Engine_Running);

    engine.Mode_Frame(0, 0x14);  // cylinder 1 forced to gas
    s = engine.Next_Reply(Lean_Simulated_Engine, 4, Factors());
    EXPECT_EQ(s.Rpm, 2800);
    EXPECT_EQ(s.Work, Work_Gas);
    EXPECT_EQ(s.Injectors_On, 0x01);
    // 3 p + (0.96 p - 200) / 1.2 = 4 x 4000: 3.8 p = 16166.7, p = 4254.4; gas 4640 + 1920 x 254 / 2000
    EXPECT_EQ(s.Petrol[0], 4254);
    EXPECT_EQ(s.Petrol[1], 4254);
    EXPECT_EQ(s.Gas[0], 4884);
    EXPECT_EQ(s.Gas[1], 0);

    engine.Mode_Frame(0, 0x01);  // released
    s = engine.Next_Reply(Lean_Simulated_Engine, 4, Factors());
    EXPECT_EQ(s.Rpm, 800);
    EXPECT_EQ(s.Work, Work_Petrol);
    EXPECT_EQ(s.Injectors_On, 0);
    EXPECT_EQ(s.Petrol[0], 3000);

    engine.Mode_Frame(0, 0x04);  // gas mode with nothing forced: every cylinder
    s = engine.Next_Reply(Lean_Simulated_Engine, 4, Factors());
    EXPECT_EQ(s.Work, Work_Gas);
    EXPECT_EQ(s.Injectors_On, 0x0F);
    EXPECT_EQ(s.Petrol[2], 3958);
    EXPECT_EQ(s.Gas[2], 4600);

    engine.Set_Rpm(0);  // the engine stops: no pulses, the running bit clear
    s = engine.Next_Reply(Lean_Simulated_Engine, 4, Factors());
    EXPECT_EQ(s.Rpm, 0);
    EXPECT_EQ(s.Petrol[0], 0);
    EXPECT_EQ(s.Gas[0], 0);
    EXPECT_EQ(s.Status_B & B_Engine_Running, 0);

    engine.Set_Speed({{1, 2800}, {1, 800}});  // started again, raised, then let fall
    EXPECT_EQ(engine.Next_Reply(Lean_Simulated_Engine, 4, Factors()).Rpm, 2800);
    EXPECT_EQ(engine.Next_Reply(Lean_Simulated_Engine, 4, Factors()).Rpm, 800);
    EXPECT_EQ(engine.Next_Reply(Lean_Simulated_Engine, 4, Factors()).Rpm, 800);

    Fake_Engine wobbling;
    e.Speed.clear();
    e.Wobble_Us = 2;
    wobbling.Start_Simulation(e);
    const int expected[] = {3002, 2998, 3002, 2998};
    for (int w : expected)
        EXPECT_EQ(wobbling.Next_Reply(Right, 4, Factors()).Petrol[0], w);
}

// Through the newer generation's live frame (firmware 4.50: words low byte first): the fake's own
// injector factors make the gas time, the forcing frame takes cylinder 1 to gas.
TEST(Simulated_Engine, Live_Frame_Carries_The_Settled_Petrol_Time_And_The_Factored_Gas_Time)
{
    Fake_List list(List_Identity());
    Fake_Map map = Right;
    list.Set_Map(map);
    list.Set_Factors(Factors(160));
    Simulated_Engine e = Test_Engine();
    list.Start_Simulation(e);
    const auto ask = [&](uint8_t c, uint8_t p1, uint8_t p2) {
        Bytes r = {0x17, c, p1, p2};
        return *list.Answer(Close_Frame(r));
    };
    ask('"', 0, 0x14);
    const Bytes live = ask('#', '#', '#');
    ASSERT_GE(live.size(), 36u);
    // period 30000000 / 800 = 37500 = 0x927C; work state gas in status A (frame byte 4, sent
    // after byte 5 in the turned pair); petrol 2775 = 0x0AD7 and gas of 2775 us on the right map
    // times 1.25: 1.25 x (3400 + 2400 x 775 / 2000) = 5412.5, 5413 = 0x1525 (bytes 20, 28)
    EXPECT_EQ(live[2], 0x7C);
    EXPECT_EQ(live[3], 0x92);
    EXPECT_EQ(live[5] & 0x70, 0x40);
    EXPECT_EQ(live[20], 0xD7);
    EXPECT_EQ(live[21], 0x0A);
    EXPECT_EQ(live[28], 0x25);
    EXPECT_EQ(live[29], 0x15);
    EXPECT_EQ(live[30], 0x00);  // cylinder 2 on petrol: no gas time
    EXPECT_EQ(live[31], 0x00);
}
