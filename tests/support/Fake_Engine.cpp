/*
 * Works out what the engine reports at each live reply and packs such a state into the bytes of a
 * live block. Next_Reply picks the source: the simulated engine first, then a script, then the
 * idle run, and with none of them active it hands back State unchanged. State is shared by them
 * all: a run writes its result there, and Mode_Frame changes it between replies, so a mode request
 * shows at the next reply. The block packer keeps nothing between calls and builds every version
 * from one frame image with a table of field places. Nothing here takes a lock.
 */
#include "support/Fake_Engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace test_support {

namespace {

// Frame positions (byte 0 the header, 1 "#") of the fields whose place depends on the version.
// Every multi-byte field is written high byte first; from 4.00 the pairs are turned round after.
struct Place {
    // Zero can mean "absent" because byte 0 of a frame is the header, where no field can lie.
    size_t At = 0;   // 0: not in this layout
    int Width = 0;
};
struct Layout {
    Place Petrol[8];
    Place Gas[8];
    Place Timing[8];
    Place Level_Mode;
    Place Level_Count;
    // Places count from the frame's start but data begins at byte 2, so the length is the last
    // field's end less 2: below 4.00 the lambda output ends at byte 77, giving 76; from 4.00 the
    // last timing ends at byte 93, giving 92.
    size_t Length;   // data bytes that carry every field
};

// Below 4.00: four cylinders, 24-bit timings of cylinders 1-4 after the level counter.
const Layout Old_Layout = {
    {{20, 2}, {22, 2}, {24, 2}, {26, 2}, {}, {}, {}, {}},
    {{28, 2}, {30, 2}, {32, 2}, {34, 2}, {}, {}, {}, {}},
    {{44, 3}, {47, 3}, {50, 3}, {53, 3}, {}, {}, {}, {}},
    {39, 1},
    {40, 4},
    76,
};

// From 4.00: cylinders 5 and 6 after the error bytes, 7 and 8 after the lambda-corrector output;
// 32-bit timings.
const Layout New_Layout = {
    {{20, 2}, {22, 2}, {24, 2}, {26, 2}, {38, 2}, {40, 2}, {78, 2}, {80, 2}},
    {{28, 2}, {30, 2}, {32, 2}, {34, 2}, {42, 2}, {44, 2}, {82, 2}, {84, 2}},
    {{52, 4}, {56, 4}, {60, 4}, {64, 4}, {68, 4}, {72, 4}, {86, 4}, {90, 4}},
    {50, 1},
    {46, 4},
    92,
};

// The version is in hundredths: 160 is 1.60, and 399 still gets the old layout.
const Layout& Layout_Of(int version) { return version >= 400 ? New_Layout : Old_Layout; }

// Lambda codes the idle run's sensor swings through, one per reply: a closed loop round 0.45 V.
constexpr uint16_t Idle_Lambda[] = {41, 164, 328, 369, 246, 82};

// A whole frame, header bytes included, so that the tables' places index it directly. Put does not
// check bounds; the furthest byte in the tables is 93, and a new field must end below 96.
struct Image {
    std::array<uint8_t, 96> b{};
    void Put(Place p, uint32_t v)
    {
        if (p.At == 0) return;
        // The high byte goes first and bits above the width are dropped: 0x012345 at {44, 3}
        // writes 01, 23, 45 to bytes 44 to 46.
        for (int k = 0; k < p.Width; ++k) b[p.At + size_t(k)] = uint8_t(v >> (8 * (p.Width - 1 - k)));
    }
};

} // namespace

size_t Fake_Live_Length(int version) { return Layout_Of(version).Length; }

// Fills the frame image high byte first, copies it from byte 2 on, and turns the pairs round last,
// so the field code is the same for both layouts. A length beyond the image is padded with zeros;
// a shorter one cuts off the fields at the end.
Bytes Fake_Live_Block(const Engine_State& s, int version, size_t length)
{
    const Layout& lay = Layout_Of(version);
    Image im;
    // 800 rpm gives 37500. From 457 rpm down the quotient no longer fits and is held at 0xFFFE; 0
    // is kept for a stopped engine, which also avoids dividing by zero.
    const uint16_t period = s.Rpm > 0 ? uint16_t(std::min(30000000 / s.Rpm, 0xFFFE)) : 0;
    im.Put({2, 2}, period);
    // The 10-bit codes are split: the top two bits share a byte with flags and the low eight
    // follow. A Temp_Vap of 1000 (0x3E8) puts 3 here and 0xE8 in byte 5.
    im.b[4] = uint8_t(((s.Temp_Vap >> 8) & 3) | (s.Cut_Off ? 0x04 : 0) | (s.Inject_Set ? 0x08 : 0) | (s.Work & 0x70) |
                      (s.Quartz_Error ? 0x80 : 0));
    im.b[5] = uint8_t(s.Temp_Vap);
    im.b[6] = uint8_t((s.Status_B & 0xFC) | ((s.Temp_Gas >> 8) & 3));
    im.b[7] = uint8_t(s.Temp_Gas);
    const uint8_t on = s.Injectors_On;
    // The injector flags are scattered: 1 to 4 in the upper half of this byte, 5 and 6 in bits 2
    // and 3, and 7 and 8 in the top bits of byte 16. Level 600 (0x258) with injectors 1 and 6 on
    // gives 0x1A.
    im.b[8] = uint8_t(((s.Level >> 8) & 3) | ((on >> 4) & 1) << 2 | ((on >> 5) & 1) << 3 | (on & 0x0F) << 4);
    im.b[9] = uint8_t(s.Level);
    im.Put({10, 2}, s.Press_Vap);
    im.Put({12, 2}, s.Press_Coll);
    im.Put({14, 2}, s.Lambda);
    im.b[16] = uint8_t(((s.Temp_Inside >> 8) & 3) | (s.Lanos ? 0x04 : 0) | ((on >> 6) & 1) << 6 | ((on >> 7) & 1) << 7);
    im.b[17] = uint8_t(s.Temp_Inside);
    im.Put({18, 2}, s.Power & 0x3FF);
    im.b[36] = s.Errors_1;
    im.b[37] = s.Errors_2;
    im.Put({76, 2}, s.Lambda_Output);
    // All eight cylinders are offered to either layout; below 4.00 the places of 5 to 8 are empty
    // and Put drops them.
    for (size_t c = 0; c < 8; ++c) {
        im.Put(lay.Petrol[c], s.Petrol[c]);
        uint16_t gas = s.Gas[c];
        // Firmware 1.60 carries each injector's working flag in the top bit of its gas time.
        if (version == 160 && c < 4) gas = uint16_t((gas & 0x7FFF) | ((on >> c) & 1) << 15);
        im.Put(lay.Gas[c], gas);
        im.Put(lay.Timing[c], s.Timings[c]);
    }
    im.Put(lay.Level_Mode, s.Level_Mode);
    im.Put(lay.Level_Count, s.Level_Count);

    Bytes block(length, 0);
    for (size_t j = 0; j < length && j + 2 < im.b.size(); ++j) block[j] = im.b[j + 2];
    // Pairs are counted from the start of the data, and single-byte fields trade places too. A
    // 32-bit timing keeps its high word first: 150000 (00 02 49 F0) goes out as 02 00 F0 49. The
    // last byte of an odd length stays where it is.
    if (version >= 400)
        for (size_t j = 0; j + 1 < block.size(); j += 2) std::swap(block[j], block[j + 1]);
    return block;
}

// Sensor codes read with the fake's own tables: temperature code i is i - 400 tenths of a degree
// (the test temperature table), 269 pressure codes make a bar (Pressure_1_Bar 1315), lambda codes
// are 1023 to 5 V, the supply code is half the hundredths of a volt.
std::vector<Script_Step> Status_Script(const Engine_State& base, const std::vector<Status_Edge>& edges)
{
    std::vector<Script_Step> steps;
    for (const Status_Edge& e : edges) {
        // Each step starts from base again, so the errors of one edge do not carry over into the
        // next. The edge's status byte replaces the base's whole.
        Engine_State s = base;
        s.Status_B = e.Status_B;
        s.Errors_1 = e.Errors_1;
        s.Errors_2 = e.Errors_2;
        s.Lanos = e.Lanos;
        // Speed, injection times and injector flags are cleared together so that the reply agrees
        // with itself; the timings stay those of base.
        if (!(e.Status_B & B_Engine_Running)) {
            s.Rpm = 0;
            s.Petrol.fill(0);
            s.Gas.fill(0);
            s.Injectors_On = 0;
        }
        steps.emplace_back(s, e.Replies);
    }
    return steps;
}

// With the defaults the cycle is 150000 us and the pulses of cylinders 2 to 4 start at 37500,
// 75000 and 112500. At speed 0 the timings stay zero.
Engine_State Idle_Engine(int rpm, int cylinders)
{
    Engine_State s;
    s.Rpm = rpm;
    s.Work = Work_Petrol;
    s.Status_B = B_Engine_Running | B_Pressure_Normal;
    s.Temp_Vap = 1000;     // 60.0 degrees
    s.Temp_Gas = 700;      // 30.0
    s.Temp_Inside = 620;   // 22.0
    s.Level = 600;
    s.Level_Mode = 8;
    s.Press_Vap = 350;     // 1.30 bar
    s.Press_Coll = 94;     // 0.35 bar
    s.Lambda = 92;         // 0.44 V
    s.Lambda_Output = 92;
    s.Power = 690;         // 13.80 V
    cylinders = std::clamp(cylinders, 1, 8);
    if (rpm > 0) {
        // One injection cycle is two turns; the cylinders' pulses are spread evenly over it.
        const uint32_t cycle = uint32_t(120000000 / rpm);
        s.Timings[0] = cycle;
        // Each start is worked out from the whole cycle, not from the one before, so rounding does
        // not add up.
        for (int c = 1; c < cylinders; ++c) s.Timings[size_t(c)] = uint32_t(uint64_t(cycle) * uint32_t(c) / uint32_t(cylinders));
    }
    return s;
}

// State is untouched until the next reply: with no replies left of a current step, Next_Reply
// loads the first one. An empty script leaves nothing playing.
void Fake_Engine::Play(std::vector<Script_Step> steps)
{
    steps_ = std::move(steps);
    step_ = 0;
    step_left_ = 0;
    playing_ = !steps_.empty();
    idle_ = false;
    simulating_ = false;
}

// State, the forced injectors and the counters stay, so later replies repeat the last state until
// something new starts.
void Fake_Engine::Stop()
{
    playing_ = false;
    idle_ = false;
    simulating_ = false;
}

// The speed is stored in three places because each source reads its own: the idle run takes its
// settings anew at every reply, the simulation its override, and otherwise State is reported. A
// script's next step replaces it.
void Fake_Engine::Set_Rpm(int rpm)
{
    idle_settings_.Rpm = std::max(rpm, 0);
    State.Rpm = idle_settings_.Rpm;
    if (simulating_)
        sim_rpm_ = idle_settings_.Rpm;
}

// Clearing mode_requested_ lets Gas_After_Replies work again after an earlier mode choice.
// Injectors already forced stay forced.
void Fake_Engine::Start_Simulation(const Simulated_Engine& engine)
{
    sim_ = engine;
    sim_reply_ = 0;
    sim_rpm_ = -1;
    speed_from_ = 0;
    playing_ = false;
    idle_ = false;
    simulating_ = true;
    mode_requested_ = false;
    State.Work = Work_Petrol;
}

// The new trajectory counts from the current reply, while sim_reply_ runs on, so the gas
// change-over and the lambda swing are not started afresh. A speed held by Set_Rpm is given up.
void Fake_Engine::Set_Speed(std::vector<Speed_Segment> speed)
{
    sim_.Speed = std::move(speed);
    speed_from_ = sim_reply_;
    sim_rpm_ = -1;
}

// Linear between the two points around x, carried on along the first or last segment outside
// them; points whose x does not rise are passed over. Fewer than two usable points: the one y.
template <typename X, typename Y>
static double Polyline(size_t count, X x_of, Y y_of, double x)
{
    // Keeping just the points with rising x means x1 - x0 below cannot be zero.
    std::vector<std::pair<double, double>> pts;
    for (size_t i = 0; i < count; ++i) {
        const double px = x_of(i);
        if (pts.empty() || px > pts.back().first)
            pts.emplace_back(px, y_of(i));
    }
    if (pts.empty())
        return 0;
    if (pts.size() == 1)
        return pts[0].second;
    size_t k = 1;
    // Stops at the last segment at the latest, and an x before the first point stays on segment 1;
    // that is how both ends are carried on.
    while (k + 1 < pts.size() && x > pts[k].first)
        ++k;
    const auto& [x0, y0] = pts[k - 1];
    const auto& [x1, y1] = pts[k];
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

// The idle mark in bit 15 is masked off; left in, it would add 32768 us to that point and upset
// the rising order.
double Fake_Engine::Map_Gas_Exact(const Fake_Map& map, double petrol_us)
{
    return Polyline(
        map.size(), [&](size_t i) { return double(map[i].Petrol & 0x7FFF); }, [&](size_t i) { return double(map[i].Gas); },
        petrol_us);
}

// With the default relation, 3000 us of petrol needs 1000 + 30000 * 3000 / 25000 = 4600 us of gas.
double Fake_Engine::True_Gas(const Simulated_Engine& e, double petrol_us)
{
    const auto& t = e.True_Gas;
    return Polyline(
        t.size(), [&](size_t i) { return double(t[i].Petrol_Us); }, [&](size_t i) { return double(t[i].Gas_Us); }, petrol_us);
}

// The same points with the axes exchanged, so it undoes True_Gas as long as the gas times rise
// too: 4600 gives 3000 back. Below the first gas time the result goes negative (400 gives -500),
// and callers must clamp it.
double Fake_Engine::Petrol_Of_Gas(const Simulated_Engine& e, double gas_us)
{
    const auto& t = e.True_Gas;
    return Polyline(
        t.size(), [&](size_t i) { return double(t[i].Gas_Us); }, [&](size_t i) { return double(t[i].Petrol_Us); }, gas_us);
}

// A map time of 4000 us with factor 160 gives 5000. Without petrol time there is no gas, even
// where the map's first point has some.
int Fake_Engine::Cylinder_Gas(const Fake_Map& map, const std::array<uint8_t, 8>& factors, int c, int petrol_us)
{
    if (petrol_us <= 0 || c < 0 || c > 7)
        return 0;
    const double gas = std::max(Map_Gas_Exact(map, petrol_us), 0.0) * factors[size_t(c)] / 128.0;
    return int(std::clamp(std::lround(gas), 0L, 0xFFFFL));
}

std::vector<Script_Step> Run_Up_Script(const Engine_State& base, const Run_Up_Profile& p)
{
    auto at = [&](int rpm) {
        Engine_State s = base;
        s.Rpm = rpm;
        // The cycle and the pulses' places shrink as the speed rises.
        if (base.Rpm > 0 && rpm > 0)
            for (uint32_t& t : s.Timings) t = uint32_t(uint64_t(t) * uint32_t(base.Rpm) / uint32_t(rpm));
        return s;
    };
    std::vector<Script_Step> steps;
    if (p.Idle_Replies > 0)
        steps.emplace_back(at(p.Idle_Rpm), p.Idle_Replies);
    // A step of at least 1 keeps the loop below finite.
    const int step = std::max(p.Step_Rpm, 1);
    // Stops short of To_Rpm, which is added on its own, so the climb ends exactly there: 2100 to
    // 4000 by 400 runs 2100, 2500, 2900, 3300, 3700, 4000. A start at or above the end yields the
    // end speed alone.
    for (int rpm = p.From_Rpm; rpm < p.To_Rpm; rpm += step)
        steps.emplace_back(at(rpm), 1);
    steps.emplace_back(at(p.To_Rpm), 1);
    return steps;
}

// Uses up the segments one by one. With 3 replies at 800 and 2 at 1500, reply 4 gives 1500; reply
// 5 stays at 1500, or is 800 again when the trajectory repeats.
int Fake_Engine::Speed_At(const Simulated_Engine& e, int reply)
{
    if (e.Speed.empty())
        return e.Idle_Rpm;
    if (e.Repeat_Speed) {
        int total = 0;
        for (const Speed_Segment& s : e.Speed)
            total += std::max(s.Replies, 0);
        // A trajectory whose segments hold no replies has no length to repeat by, and the
        // remainder would divide by zero.
        if (total > 0)
            reply %= total;
    }
    for (const Speed_Segment& s : e.Speed) {
        if (reply < s.Replies)
            return std::max(s.Rpm, 0);
        reply -= std::max(s.Replies, 0);
    }
    return std::max(e.Speed.back().Rpm, 0);
}

// Finds by bisection the petrol time whose fuel meets the need, which relies on fuel growing with
// petrol time. With four cylinders needing 3000 us each and one whose gas falls 300 us short, 4p -
// 300 = 12000 settles at 3075; with all four short it is 3300.
int Fake_Engine::Settled_Petrol(const Simulated_Engine& e, const Fake_Map& map, const std::array<uint8_t, 8>& factors,
                                uint8_t on_gas, int cylinders, int rpm)
{
    if (rpm <= 0)
        return 0;
    cylinders = std::clamp(cylinders, 1, 8);
    const double need = e.Need_Us + e.Need_Per_1000_Rpm_Us * (rpm - e.Idle_Rpm) / 1000.0;
    const double target = need * cylinders;
    // The fuel of all cylinders at petrol time p, in microseconds of petrol; gas below what
    // opens the injector gives none.
    const auto fuel = [&](double p) {
        double sum = 0;
        for (int c = 0; c < cylinders; ++c) {
            if (on_gas & (1u << c)) {
                const double gas = std::max(Map_Gas_Exact(map, p), 0.0) * factors[size_t(c)] / 128.0;
                // Flow scales the gas before it is turned back into petrol time: 4000 us through
                // an injector of flow 1.25 counts as 5000.
                sum += std::max(Petrol_Of_Gas(e, gas * e.Flow[size_t(c)]), 0.0);
            } else {
                sum += p;
            }
        }
        return sum;
    };
    // From here on the fuel at lo is below the target and the fuel at hi reaches it; the two
    // checks set this up and each halving keeps it. A need out of reach returns the upper limit.
    double lo = 0, hi = 65535;
    if (fuel(hi) < target)
        return 65535;
    if (fuel(lo) >= target)
        return 0;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (fuel(mid) < target ? lo : hi) = mid;
    }
    return int(std::lround((lo + hi) / 2));
}

Engine_State Fake_Engine::Simulate(const Fake_Map& map, int cylinders, const std::array<uint8_t, 8>& factors)
{
    cylinders = std::clamp(cylinders, 1, 8);
    const int rpm = sim_rpm_ >= 0 ? sim_rpm_ : Speed_At(sim_, sim_reply_ - speed_from_);
    const uint8_t used = uint8_t((1u << cylinders) - 1);
    // Matches at a single reply, so the engine changes over by itself once. With 5, replies 0 to 4
    // run on petrol and the next on gas; -1 matches no reply.
    if (sim_reply_ == sim_.Gas_After_Replies && !mode_requested_)
        State.Work = Work_Gas;
    // Forced injectors run their cylinders on gas whatever the mode; nothing forced, the mode
    // the program chose: gas runs every cylinder on gas.
    const uint8_t requested = State.Work & 0x70;
    // Forced injectors override the mode altogether: with injector 2 forced, cylinder 2 alone runs
    // on gas even when gas was requested.
    const uint8_t on_gas = forced_ ? uint8_t(forced_ & used) : requested == Work_Gas ? used : 0;

    Engine_State out = sim_.Sensors;
    out.Rpm = rpm;
    out.Timings = Idle_Engine(rpm, cylinders).Timings;
    out.Inject_Set = State.Inject_Set;
    out.Work = on_gas ? Work_Gas : requested == Work_Automat ? Work_Automat : Work_Petrol;
    out.Status_B = uint8_t(rpm > 0 ? out.Status_B | B_Engine_Running : out.Status_B & ~B_Engine_Running);
    out.Petrol.fill(0);
    out.Gas.fill(0);
    out.Injectors_On = on_gas;
    if (sim_.Lambda_Swing)
        out.Lambda = Idle_Lambda[size_t(sim_reply_) % std::size(Idle_Lambda)];
    if (rpm > 0) {
        const int wobble = sim_reply_ % 2 ? -sim_.Wobble_Us : sim_.Wobble_Us;
        const int petrol =
            std::clamp(Settled_Petrol(sim_, map, factors, on_gas, cylinders, rpm) + wobble, 0, 0xFFFF);
        // Gas follows the petrol time after the wobble, so the two times in a reply belong
        // together.
        for (int c = 0; c < cylinders; ++c) {
            out.Petrol[size_t(c)] = uint16_t(petrol);
            if (on_gas & (1u << c))
                out.Gas[size_t(c)] = uint16_t(Cylinder_Gas(map, factors, c, petrol));
        }
    }
    ++sim_reply_;
    State = out;
    // Without this a forced injector would leave gas behind as the requested mode, and the engine
    // would stay on gas after the release.
    State.Work = requested;  // the mode asked for stays; the reply shows the one in force
    return out;
}

// Point 0 is not looked at, which leaves 0 free to mean "none"; the first flagged point wins.
int Fake_Engine::Flagged_Idle_Point(const Fake_Map& map)
{
    for (size_t i = 1; i < map.size(); ++i)
        if (map[i].Petrol & 0x8000) return int(i);
    return 0;
}

// Whole-number interpolation, cut off towards zero, with no extension beyond the points: between
// (2000, 3000) and (4000, 6000) a petrol time of 2500 gives 3750.
int Fake_Engine::Map_Gas(const Fake_Map& map, int petrol_us)
{
    for (size_t i = 1; i < map.size(); ++i) {
        const int p0 = map[i - 1].Petrol & 0x7FFF, p1 = map[i].Petrol & 0x7FFF;
        if (p1 <= p0 || petrol_us < p0 || petrol_us > p1) continue;
        const int g0 = map[i - 1].Gas, g1 = map[i].Gas;
        return g0 + (g1 - g0) * (petrol_us - p0) / (p1 - p0);
    }
    return 0;
}

void Fake_Engine::Start_Idle_Run(const Idle_Settings& settings, Fake_Map& map)
{
    idle_settings_ = settings;
    int point = settings.Idle_Point;
    if (point >= 1 && point <= 8) {
        // All marks are cleared first so that exactly one point carries the flag.
        for (auto& p : map) p.Petrol &= 0x7FFF;
        map[size_t(point)].Petrol |= 0x8000;
    } else {
        point = Flagged_Idle_Point(map);
    }
    idle_petrol_ = settings.Petrol_Us > 0 ? settings.Petrol_Us : point > 0 ? (map[size_t(point)].Petrol & 0x7FFF) : 2500;
    // Fixed for the whole run, while the map is read again at each reply. With a map time of 4000
    // and a shortage of 300 the need is 4300: 2500 us on petrol becomes 2800 on gas, and 2700 once
    // the map is raised by 100.
    idle_need_ = Map_Gas(map, idle_petrol_) + settings.Shortage_Us;
    idle_left_ = settings.Petrol_Replies;
    preheat_left_ = 0;
    preheat_then_gas_ = false;
    switched_ = false;
    State = Idle_Engine(settings.Rpm, 4);
    State.Work = Work_Petrol;
    mode_requested_ = false;
    playing_ = false;
    idle_ = true;
}

void Fake_Engine::Apply_Idle(const Fake_Map& map, int cylinders)
{
    cylinders = std::clamp(cylinders, 1, 8);
    // Just the timings and speed are taken from here, so sensor codes a test puts into State last
    // through the run.
    const Engine_State base = Idle_Engine(idle_settings_.Rpm, cylinders);
    State.Timings = base.Timings;
    State.Rpm = base.Rpm;
    State.Lambda = Idle_Lambda[size_t(replies_) % std::size(Idle_Lambda)];
    // The run switches over once, after its petrol replies, unless the program chose a mode
    // first: to gas, or to automat when it preheats; automat goes on to gas after its preheating.
    if (idle_left_ > 0) {
        --idle_left_;
    } else if (!mode_requested_ && !switched_) {
        switched_ = true;
        State.Work = idle_settings_.Preheat_Replies > 0 ? Work_Automat : Work_Gas;
        preheat_left_ = idle_settings_.Preheat_Replies;
        preheat_then_gas_ = preheat_left_ > 0;
    }
    bool preheating = false;
    // With three preheat replies, three replies report automat with short gas pulses and the
    // fourth is on gas. Automat without preheating stays on petrol.
    if ((State.Work & 0x70) == Work_Automat) {
        if (preheat_left_ > 0) {
            --preheat_left_;
            preheating = true;
        } else if (preheat_then_gas_) {
            preheat_then_gas_ = false;
            State.Work = Work_Gas;
        }
    }
    const bool gas = (State.Work & 0x70) == Work_Gas;
    const int map_gas = Map_Gas(map, idle_petrol_);
    const int wobble = replies_ % 2 ? idle_settings_.Petrol_Wobble_Us : 0;
    const int petrol = std::clamp((gas ? idle_petrol_ + idle_need_ - map_gas : idle_petrol_) + wobble, 0, 0xFFFF);
    State.Petrol.fill(0);
    State.Gas.fill(0);
    uint8_t on = 0;
    for (int c = 0; c < cylinders; ++c) {
        State.Petrol[size_t(c)] = uint16_t(petrol);
        if (gas) {
            State.Gas[size_t(c)] = uint16_t(std::clamp(map_gas, 0, 0xFFFF));
            on = uint8_t(on | 1u << c);
        } else if (preheating) {
            State.Gas[size_t(c)] = uint16_t(std::clamp(idle_settings_.Preheat_Us, 0, 0xFFFF));
        }
    }
    // In this run forced injectors show in the flags alone; the injection times follow the mode.
    State.Injectors_On = uint8_t(on | forced_);
    // A stopped engine injects nothing and says so.
    State.Status_B = uint8_t(State.Rpm > 0 ? State.Status_B | B_Engine_Running : State.Status_B & ~B_Engine_Running);
    if (State.Rpm == 0) {
        State.Petrol.fill(0);
        State.Gas.fill(0);
    }
    if (gas)
        State.Level_Count += idle_settings_.Level_Count_Step;
}

void Fake_Engine::Apply_Step(const Script_Step& step, const Fake_Map& map, int cylinders)
{
    cylinders = std::clamp(cylinders, 1, 8);
    const Petrol_Sweep& w = step.Sweep;
    if (w.Step_Us > 0 && w.To_Us >= w.From_Us) {
        // From 2000 to 3000 by 400 makes three values, 2000, 2400 and 2800, and then starts again;
        // the end is reported only when a step lands on it.
        const int values = (w.To_Us - w.From_Us) / w.Step_Us + 1;
        const int petrol = std::clamp(w.From_Us + (step_reply_ % values) * w.Step_Us, 0, 0xFFFF);
        for (int c = 0; c < cylinders; ++c)
            State.Petrol[size_t(c)] = uint16_t(petrol);
    }
    // Must come after the sweep, because it reads the petrol times the sweep has just set.
    if (step.Gas_From_Map)
        for (int c = 0; c < cylinders; ++c) {
            const int petrol = State.Petrol[size_t(c)];
            State.Gas[size_t(c)] = uint16_t(petrol > 0 ? std::clamp(Map_Gas(map, petrol), 0, 0xFFFF) : 0);
        }
}

Engine_State Fake_Engine::Next_Reply(const Fake_Map& map, int cylinders)
{
    std::array<uint8_t, 8> factors;
    factors.fill(128);
    return Next_Reply(map, cylinders, factors);
}

Engine_State Fake_Engine::Next_Reply(const Fake_Map& map, int cylinders, const std::array<uint8_t, 8>& factors)
{
    if (simulating_) {
        ++replies_;
        return Simulate(map, cylinders, factors);
    }
    if (playing_) {
        // A loop, so that steps of 0 replies are passed over. A step's state is loaded once, so
        // changes made by Mode_Frame last until the next step.
        while (step_left_ == 0 && step_ < steps_.size()) {
            State = steps_[step_].State;
            step_left_ = steps_[step_].Replies;
            step_reply_ = 0;
            ++step_;
        }
        if (step_left_ > 0) --step_left_;
        // step_ already points past the current step. After the script's end this keeps applying
        // the last one, with step_reply_ still rising, so its sweep goes on.
        if (step_ > 0)
            Apply_Step(steps_[step_ - 1], map, cylinders);
        ++step_reply_;
    } else if (idle_) {
        Apply_Idle(map, cylinders);
    }
    ++replies_;
    return State;
}

void Fake_Engine::Mode_Frame(uint8_t p1, uint8_t p2)
{
    const uint8_t mode = p2 & 0x0F;
    // p2 0x24 forces injector 2, and p1 0x10 adds injector 5. The new set replaces the one forced
    // before.
    if (mode == 4 && ((p2 & 0xF0) || p1)) {
        // Forced gas injectors: 1-4 from p2, 5-8 from p1.
        forced_ = uint8_t((p2 >> 4) | (p1 & 0xF0));
        State.Injectors_On = uint8_t(State.Injectors_On | forced_);
        ++forces_;
        return;
    }
    // A bare 1 has two meanings: it releases while something is forced or the injector-set mode is
    // on, and otherwise falls through as a request for petrol. Leaving forced gas for petrol mode
    // can thus take two frames. 0x81 releases but keeps the injector-set mode.
    if (mode == 1 && (p2 != 1 || p1 != 0 || forced_ || State.Inject_Set)) {
        State.Injectors_On = uint8_t(State.Injectors_On & ~forced_);
        forced_ = 0;
        State.Inject_Set = (p2 & 0x80) != 0;
        ++releases_;
        return;
    }
    if (p1 == 0 && (p2 == 1 || p2 == 2 || p2 == 4)) {
        State.Work = p2 == 1 ? Work_Petrol : p2 == 2 ? Work_Automat : Work_Gas;
        // Keeps the idle run and the simulation from making their own change-over later.
        // Requesting automat starts a full preheating; petrol or gas cancels one under way.
        mode_requested_ = true;
        preheat_left_ = p2 == 2 ? idle_settings_.Preheat_Replies : 0;
        preheat_then_gas_ = preheat_left_ > 0;
        ++mode_changes_;
    }
}

} // namespace test_support
