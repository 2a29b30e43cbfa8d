#pragma once
// The engine behind the fake controller's live replies: what the controller measures at each
// reply (engine speed, work state, status bits, per-cylinder times, injector flags, diagram
// timings, level, temperatures, pressures, lambda), a script of such states over the replies, an
// idle run that follows the fake's calibration map, and the controller's reactions to the
// work-mode frame (next mode, forced injectors, release, injector-set mode).
//
// The live block is laid out from this file's own tables, written down by hand for the two
// layouts (below firmware 4.00 and from 4.00); nothing is shared with the program's decoder.
// Both Fake_Block and Fake_List hold one; a test drives it through them.
#include "support/Fake_Controller.h"

#include <array>
#include <cstdint>
#include <vector>

namespace test_support {

// One point of the fake's calibration map, as the controller keeps it.
struct Fake_Map_Point {
    uint16_t Slope = 128;  // slope * 128
    uint16_t Gas = 0;      // microseconds
    uint16_t Petrol = 0;   // microseconds; bit 15 marks the idle point
};
using Fake_Map = std::array<Fake_Map_Point, 9>;

// Work-state field of status byte A (bits 4-6) as the controller sends it.
constexpr uint8_t Work_Petrol = 0x10, Work_Automat = 0x20, Work_Gas = 0x40;

// What one live reply reports. Sensor values are the controller's raw codes (10 bits where the
// frame has 10 bits); times in microseconds; timings in microseconds.
struct Engine_State {
    int Rpm = 0;                  // 0: stopped (period 0)
    uint8_t Work = Work_Petrol;   // any byte: bad input goes out as it is (masked to bits 4-6)
    bool Cut_Off = false;         // status A bit 2
    bool Inject_Set = false;      // status A bit 3: the controller forces gas injectors by hand
    bool Quartz_Error = false;    // status A bit 7
    uint8_t Status_B = 0;         // bits 2-7 of status byte B (bits 0-1 come from Temp_Gas)
    bool Lanos = false;           // byte 16 bit 2
    uint16_t Temp_Vap = 0, Temp_Gas = 0, Temp_Inside = 0;  // temperature codes
    uint16_t Level = 0;                                    // level code
    uint16_t Press_Vap = 0, Press_Coll = 0;                // pressure codes
    uint16_t Lambda = 0, Lambda_Output = 0;                // lambda codes
    uint16_t Power = 0;                                    // supply voltage code
    std::array<uint16_t, 8> Petrol{};                      // petrol time per cylinder
    std::array<uint16_t, 8> Gas{};                         // gas time per cylinder
    uint8_t Injectors_On = 0;                              // bit n - 1: gas injector n works
    // Element 0: one injection cycle; 1..7: start of cylinder n + 1's petrol pulse after cylinder 1's.
    std::array<uint32_t, 8> Timings{};
    uint8_t Level_Mode = 0;
    uint32_t Level_Count = 0;     // SOFTWARE level counter
    uint8_t Errors_1 = 0, Errors_2 = 0;  // sensor error bytes
};

// Status byte B bits.
constexpr uint8_t B_Blow_Off = 0x04, B_Double_Injection = 0x08, B_Saved = 0x10, B_Not_Saved = 0x20,
                  B_Pressure_Normal = 0x40, B_Engine_Running = 0x80;

// The live data block (frame bytes 2 .. length + 1) of a state as a controller of this version
// sends it: the layout of the version, then from 4.00 every byte pair turned round.
Bytes Fake_Live_Block(const Engine_State& state, int version, size_t length);
// The block length that carries every field of the layout (76 below 4.00, 92 from 4.00).
size_t Fake_Live_Length(int version);

// A warm engine idling at `rpm` on `cylinders` cylinders: plausible sensor codes, timings spread
// evenly over the cycle (two turns), no injection times yet.
Engine_State Idle_Engine(int rpm = 800, int cylinders = 4);

// A petrol time that walks From_Us, From_Us + Step_Us, ... up to To_Us and starts again, one
// value per live reply, on every used cylinder. Step_Us 0: the state's own petrol times.
struct Petrol_Sweep {
    int From_Us = 0;
    int To_Us = 0;
    int Step_Us = 0;
};

// One step of a script: this state for `Replies` live replies. With Gas_From_Map the engine runs on
// the map the controller holds: each used cylinder's gas time is the map at its petrol time (a
// petrol time of 0 injects no gas). The sweep goes on after the last step, as the state stays.
struct Script_Step {
    Script_Step() = default;
    Script_Step(const Engine_State& state, int replies = 1, Petrol_Sweep sweep = {}, bool gas_from_map = false)
        : State(state), Replies(replies), Sweep(sweep), Gas_From_Map(gas_from_map)
    {
    }
    Engine_State State;
    int Replies = 1;
    Petrol_Sweep Sweep;
    bool Gas_From_Map = false;
};

// Status and error edges over the replies: each edge holds status byte B's bits, the LANOS bit and
// the sensor error bytes for so many replies on top of `base`. Without the engine-running bit the
// engine stands still (speed 0, no injection times).
struct Status_Edge {
    int Replies = 1;
    uint8_t Status_B = B_Engine_Running | B_Pressure_Normal;
    uint8_t Errors_1 = 0, Errors_2 = 0;
    bool Lanos = false;
};
std::vector<Script_Step> Status_Script(const Engine_State& base, const std::vector<Status_Edge>& edges);

// A driver's run-up in a fixed gear: the engine idles at Idle_Rpm for Idle_Replies replies, then
// its speed is From_Rpm at the next reply and rises by Step_Rpm at each reply after it until it
// reaches To_Rpm (the last step may be shorter), where it stays. Each reply holds one speed, so a
// test that counts between replies knows how long the climb took.
struct Run_Up_Profile {
    int Idle_Rpm = 1500;
    int Idle_Replies = 3;
    int From_Rpm = 2100;
    int To_Rpm = 4100;
    int Step_Rpm = 400;
};
// The profile as a script on `base` (its speed and timings replaced at each step).
std::vector<Script_Step> Run_Up_Script(const Engine_State& base, const Run_Up_Profile& profile);

// The idle run: the engine idles on petrol for `Petrol_Replies` replies, then on gas for good.
// On petrol every used cylinder reports Petrol_Us. On gas each reports the gas time the map gives
// for Petrol_Us (straight line between the two points around it), and the petrol computer, which
// still measures the mixture, answers a map short of the gas the engine needs by lengthening its
// own time by the shortage: petrol = Petrol_Us + (need - map gas). The need is the map's gas time
// at the start of the run plus Shortage_Us, so moving the map's points round the idle point by d
// shortens the petrol times on gas by d. With Preheat_Replies the switch goes through automat
// first: that many replies of short gas pulses (Preheat_Us) beside the petrol times, as a
// controller warms its injectors before it changes over; a requested automat does the same.
struct Idle_Settings {
    int Rpm = 800;
    int Petrol_Us = 0;        // 0: the idle point's own petrol time
    int Idle_Point = 0;       // 0: the point flagged in the map; else mark this one
    int Shortage_Us = 300;
    int Petrol_Replies = 30;
    int Preheat_Replies = 0;  // 0: straight to gas; a requested automat then stays on petrol
    int Preheat_Us = 600;
    uint32_t Level_Count_Step = 0;  // added to the SOFTWARE level counter at every reply on gas
    // A running engine's petrol times are never quite still: with a wobble every other reply
    // reports them this much longer. Without one they stay the same, and a program that takes
    // petrol times unchanged for two seconds for a fuel cut-off reads 0 after that long.
    int Petrol_Wobble_Us = 0;
};

// The engine a gas controller is calibrated on. The car's petrol computer keeps the mixture right
// in closed loop: it settles at the petrol time whose fuel, summed over the cylinders, is what the
// engine needs (Need_Us a cylinder on petrol alone). A cylinder forced to gas gets the gas time
// the controller's map gives for that petrol time, times its injector factor / 128; that gas
// delivers the fuel of the petrol time the true relation maps to it. So a map short of gas makes
// the petrol computer lengthen its time, and a map with too much gas shortens it: the settled
// petrol time on gas against the one on petrol is what auto-calibration compares.
struct Relation_Point {
    int Petrol_Us = 0;
    int Gas_Us = 0;
};
// One stretch of the engine-speed trajectory: this speed for so many live replies.
struct Speed_Segment {
    int Replies = 1;
    int Rpm = 800;
};
struct Simulated_Engine {
    // The gas time that gives a cylinder the fuel of each petrol time through a gas injector of
    // reference flow: a polyline of rising petrol times, carried on along its end segments.
    std::vector<Relation_Point> True_Gas = {{0, 1000}, {25000, 31000}};
    // Gas flow of each cylinder's injector against the reference: 1.25 flows a quarter more, so
    // a gas time t delivers the reference's fuel of 1.25 t.
    std::array<double, 8> Flow{1, 1, 1, 1, 1, 1, 1, 1};
    int Need_Us = 3000;              // settled petrol time at Idle_Rpm with every cylinder on petrol
    int Need_Per_1000_Rpm_Us = 0;    // and so much more per 1000 rpm above it
    int Idle_Rpm = 800;
    // Engine speed over the replies; after the last segment its speed stays, or with
    // Repeat_Speed the trajectory starts again. Empty: Idle_Rpm.
    std::vector<Speed_Segment> Speed;
    bool Repeat_Speed = false;
    // The controller changes over to gas by itself after so many replies on petrol (a warm
    // engine), unless the program chose a mode first; -1: only when the program asks.
    int Gas_After_Replies = -1;
    // The lambda sensor swings round 0.45 V from reply to reply as the petrol computer's closed
    // loop keeps the mixture; off: the sensors' fixed code.
    bool Lambda_Swing = false;
    // Every reported petrol time moves by +Wobble_Us and -Wobble_Us on alternate replies (a running
    // engine is never quite still: a program takes a still petrol time for a fuel cut-off), so
    // an even number of replies averages to the settled time exactly.
    int Wobble_Us = 1;
    // Pressures, temperatures, lambda, supply and level come from here, the same at every reply.
    Engine_State Sensors = Idle_Engine(800, 4);
};

class Fake_Engine {
public:
    // What the next reply reports while neither a script nor the idle run is active (the fakes
    // then keep their fixed bytes) and the base the reactions change.
    Engine_State State;

    // Plays the steps in order; after the last one its state stays.
    void Play(std::vector<Script_Step> steps);
    // Starts the idle run on this map (marks the idle point when the settings name one).
    void Start_Idle_Run(const Idle_Settings& settings, Fake_Map& map);
    void Stop();
    // Runs the simulated engine from the next reply on; its speed trajectory starts there.
    void Start_Simulation(const Simulated_Engine& engine);
    bool Simulating() const { return simulating_; }
    // The simulated engine follows this speed trajectory from the next reply on (an operator
    // raising the speed when asked, and letting it fall back later).
    void Set_Speed(std::vector<Speed_Segment> speed);
    // The engine speed of the run, 0 to stop the engine (no injection, the running bit clear).
    void Set_Rpm(int rpm);
    bool Active() const { return playing_ || idle_ || simulating_; }
    bool Idle_Running() const { return idle_; }

    // The state of the next live reply: advances the script or the idle run by one reply.
    // `cylinders` is the count in the controller's configuration.
    // `factors` are the controller's injector factors (128 = 1.00), which only the simulated
    // engine uses; without them every factor is 1.00.
    Engine_State Next_Reply(const Fake_Map& map, int cylinders);
    Engine_State Next_Reply(const Fake_Map& map, int cylinders, const std::array<uint8_t, 8>& factors);
    int Replies() const { return replies_; }

    // The work-mode frame ("\"", p1, p2). p2 1, 2 or 4 with p1 0: the next work mode; p2 with
    // 4 in its low bits and injector bits (0x10..0x80, p1 likewise for 5-8): those gas injectors
    // forced; p2 with 1 in its low bits and flags, or 1 alone while anything is forced or the
    // injector-set mode is on: the release (0x80 keeps the injector-set mode on).
    void Mode_Frame(uint8_t p1, uint8_t p2);
    uint8_t Forced() const { return forced_; }  // bit n - 1: injector n forced
    int Releases() const { return releases_; }
    int Forces() const { return forces_; }
    int Mode_Changes() const { return mode_changes_; }

    // The gas time the map gives for a petrol time (0 without two points around it).
    static int Map_Gas(const Fake_Map& map, int petrol_us);
    // The flagged idle point, 0 when none.
    static int Flagged_Idle_Point(const Fake_Map& map);

    // The simulated engine's parts, for tests of their own.
    // The map's gas time for a petrol time, carried on along the end segments (a fraction of a
    // microsecond kept); points whose petrol time does not rise are passed over.
    static double Map_Gas_Exact(const Fake_Map& map, double petrol_us);
    // The true relation and its inverse: the petrol time whose fuel a reference gas time gives.
    static double True_Gas(const Simulated_Engine& engine, double petrol_us);
    static double Petrol_Of_Gas(const Simulated_Engine& engine, double gas_us);
    // The petrol time the petrol computer settles at, rounded to a microsecond (0..65535), with
    // the cylinders of `on_gas` (bit n - 1: cylinder n) on gas among the first `cylinders`.
    static int Settled_Petrol(const Simulated_Engine& engine, const Fake_Map& map,
                              const std::array<uint8_t, 8>& factors, uint8_t on_gas, int cylinders, int rpm);
    // The gas time the controller gives cylinder `c` (0-based) for a petrol time.
    static int Cylinder_Gas(const Fake_Map& map, const std::array<uint8_t, 8>& factors, int c, int petrol_us);
    // The engine speed at a reply of the trajectory (0-based reply count since the start).
    static int Speed_At(const Simulated_Engine& engine, int reply);

private:
    void Apply_Idle(const Fake_Map& map, int cylinders);
    void Apply_Step(const Script_Step& step, const Fake_Map& map, int cylinders);
    Engine_State Simulate(const Fake_Map& map, int cylinders, const std::array<uint8_t, 8>& factors);

    std::vector<Script_Step> steps_;
    size_t step_ = 0;
    int step_left_ = 0;
    int step_reply_ = 0;  // replies played of the current step
    bool playing_ = false;
    bool idle_ = false;
    Idle_Settings idle_settings_;
    int idle_petrol_ = 0;
    int idle_need_ = 0;
    int idle_left_ = 0;       // petrol replies still to run
    int preheat_left_ = 0;    // automat replies with preheating pulses still to run
    bool preheat_then_gas_ = false;
    bool switched_ = false;   // the run has made its own switch
    bool mode_requested_ = false;
    uint8_t forced_ = 0;
    int releases_ = 0, forces_ = 0, mode_changes_ = 0;
    int replies_ = 0;
    bool simulating_ = false;
    Simulated_Engine sim_;
    int sim_reply_ = 0;
    int sim_rpm_ = -1;  // a speed set by Set_Rpm while simulating; -1 follows the trajectory
    int speed_from_ = 0;  // the reply the trajectory started at
};

} // namespace test_support
