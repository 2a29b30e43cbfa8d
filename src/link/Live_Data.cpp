#include "link/Live_Data.h"

#include <algorithm>
#include <cstring>

#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "link/Firmware_Features.h"
#include "link/Link_Connection.h"
#include "link/Link_Layer_State.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"

namespace comm {

int32_t Average_Append(Avg_Sample_Buffer& buffer, int32_t value) {
    if (value != 0 && buffer.Count < Avg_Sample_Capacity) {
        ++buffer.Count;
        buffer.Sample[size_t(buffer.Count)] = value;
    }
    return value;
}

int32_t Average_Roll(Avg_Sample_Buffer& buffer, int32_t value, int32_t n) {
    n = std::clamp(n, 1, Avg_Sample_Capacity);
    int64_t sum = 0;
    for (int i = 1; i <= n; ++i) sum += buffer.Sample[size_t(i)];
    for (int i = 1; i < n; ++i) buffer.Sample[size_t(i)] = buffer.Sample[size_t(i + 1)];
    buffer.Sample[size_t(n)] = value;
    return int32_t(sum / n);
}

void Live_Decoder::Clear_Sample_Counts() {
    for (auto& b : Avg_Sample_Buffers) b.Count = 0;
}

namespace {

// Mean of the non-zero values.
int32_t Mean_Of_Used(const std::array<int32_t, 8>& times) {
    int64_t sum = 0;
    int n = 0;
    for (int32_t t : times) {
        sum += t;
        if (t != 0) ++n;
    }
    return n == 0 ? 0 : int32_t(sum / n);
}

// Cylinders past the configured count hold nothing.
void Clear_Unused(std::array<int32_t, 8>& times, int32_t inject_num) {
    const int used = inject_num < 5 ? 4 : inject_num == 5 ? 5 : inject_num == 6 ? 6 : 8;
    for (int i = used; i < 8; ++i) times[size_t(i)] = 0;
}

} // namespace

namespace {

// Where one cylinder's values sit in the live reply.
struct Cylinder_Place {
    size_t Petrol;  // petrol injection time, a word
    size_t Gas;     // gas injection time, a word
    size_t Timing;  // injection-diagram timing, Timing_Width bytes
};

// The live reply's layout of one controller generation.
struct Live_Layout {
    bool Words_Low_First;           // every word comes low byte first
    size_t Level_Mode;
    size_t Software_Level_Count;    // 4 bytes
    size_t Timing_Width;            // 4 or 3 bytes
    bool Inject_Num_Cylinders;      // the reply carries Inject_Num cylinders; else four
    std::array<Cylinder_Place, 8> Cylinders;
};

// From 4.00.
constexpr Live_Layout Layout_400 = {
    true, 50, 46, 4, true,
    {{{20, 28, 52}, {22, 30, 56}, {24, 32, 60}, {26, 34, 64},
      {38, 42, 68}, {40, 44, 72}, {78, 82, 86}, {80, 84, 90}}},
};
// Before 4.00: four cylinders.
constexpr Live_Layout Layout_Older = {
    false, 39, 40, 3, false,
    {{{20, 28, 44}, {22, 30, 47}, {24, 32, 50}, {26, 34, 53}, {}, {}, {}, {}}},
};

const Live_Layout& Layout_Of(int32_t version) { return version >= 400 ? Layout_400 : Layout_Older; }

// The cylinders a reply is read for: 4, 5, 6 or 8.
size_t Cylinders_Read(int32_t count) { return count >= 8 ? 8 : count >= 6 ? 6 : count >= 5 ? 5 : 4; }

// Injector-on bits of the status bytes, per gas injector.
struct Bit_Place {
    size_t Byte;
    uint8_t Mask;
};
constexpr Bit_Place Injector_On_Bits[8] = {{8, 0x10}, {8, 0x20}, {8, 0x40}, {8, 0x80},
                                           {8, 0x04}, {8, 0x08}, {16, 0x40}, {16, 0x80}};

// The reply as the decoder reads it: positions it does not carry read as zero. Bits cleared
// here are cleared in the reply too, so later readers of the same reply see what the decoder saw.
struct Live_Bytes {
    std::array<uint8_t, Live_Frame_Span> b{};
    uint8_t* frame = nullptr;
    size_t data_end = 0;

    int32_t Word(size_t k) const { return Make_Word(b[k], b[k + 1]); }
    int32_t Int32(size_t k) const { return int32_t(Make_Int32(b[k], b[k + 1], b[k + 2], b[k + 3])); }
    int32_t Timing(size_t k, size_t width) const
    {
        return width == 4 ? Int32(k) : Make_Int24(b[k], b[k + 1], b[k + 2]);
    }
    void Clear_Bits(size_t k, uint8_t mask)
    {
        b[k] &= mask;
        if (k < data_end) frame[k] &= mask;
    }
};

// Data bytes are 2 .. 2 + length - 1; the sum follows them. Words low byte first are turned
// round in the reply itself.
Live_Bytes Take_Reply(uint8_t* frame, size_t frame_size, int32_t block_length, const Live_Layout& layout)
{
    Live_Bytes r;
    r.frame = frame;
    r.data_end = frame_size >= 3 ? 2 + std::min<size_t>(size_t(std::max<int32_t>(block_length, 0)), frame_size - 3) : 0;
    if (layout.Words_Low_First)
        for (size_t j = 2; j + 1 < r.data_end; j += 2) std::swap(frame[j], frame[j + 1]);
    if (r.data_end > 0) std::memcpy(r.b.data(), frame, std::min(r.data_end, r.b.size()));
    return r;
}

void Read_Work_State(Live_Decoder& d, const Live_Bytes& r)
{
    switch (r.b[4] & 0x70) {
    case 0x10: d.Work_State = Work_Petrol; break;
    case 0x20: d.Work_State = Work_Automat; break;
    case 0x40: d.Work_State = Work_Gas; break;
    default: break;
    }
}

// Which gas injectors work. The simulator's generation (160) flags them in the gas times' high bits.
void Read_Injectors_On(Live_Decoder& d, Live_Bytes& r, int32_t version, int32_t inject_num)
{
    d.Values.Injector_On_Flags.fill(false);
    if (version == 160) {
        for (size_t c = 0; c < 4; ++c) {
            d.Values.Injector_On_Flags[c] = (r.b[28 + 2 * c] & 0x80) != 0;
            r.Clear_Bits(28 + 2 * c, 0x7F);
        }
        return;
    }
    const size_t n = Cylinders_Read(inject_num);
    for (size_t c = 0; c < n; ++c)
        d.Values.Injector_On_Flags[c] = (r.b[Injector_On_Bits[c].Byte] & Injector_On_Bits[c].Mask) != 0;
}

void Read_Injection_Diagram(Live_Values& v, const Live_Bytes& r, const Live_Layout& layout, size_t cylinders)
{
    v.Diagram_Petrol_Times.fill(0);
    v.Diagram_Timings.fill(0);
    for (size_t c = 0; c < cylinders; ++c) {
        v.Diagram_Petrol_Times[c] = r.Word(layout.Cylinders[c].Petrol);
        v.Diagram_Timings[c] = r.Timing(layout.Cylinders[c].Timing, layout.Timing_Width);
    }
}

void Read_Measurements(Live_Values& v, const Live_Bytes& r, const Pressure_Scale& pressure)
{
    const auto& b = r.b;
    v.Live_Temp_Vap = Temperature_From_Code(b[4], b[5]);
    v.Live_Temp_Gas = Temperature_From_Code(b[6], b[7]);
    v.Live_Temp_Inside = Temperature_From_Code(b[16], b[17]);
    v.Live_Level_Code = (b[8] & 0x03) * 256 + b[9];
    v.Live_Press_Vap = Pressure_From_Code(b[10], b[11], pressure);
    v.Live_Press_Coll = Pressure_From_Code(b[12], b[13], pressure);
    v.Live_Press_Diff = std::max(0, v.Live_Press_Vap - v.Live_Press_Coll);
    v.Live_Lambda = Lambda_From_Code(b[14], b[15]);
    v.Live_Lambda_Output = Lambda_From_Code(b[76], b[77]);
    v.Live_Power = Voltage_From_Code(b[18], b[19]);
}

// Running means of the injection times, per cylinder.
void Update_Means(Live_Decoder& d, const Live_Inputs& in, Live_Participant* participant)
{
    Live_Values& v = d.Values;
    auto& buffers = d.Avg_Sample_Buffers;
    if (!in.GEN_Averaging) {
        v.Avg_Petrol_Times = v.Live_Petrol_Times;
        v.Avg_Gas_Times = v.Live_Gas_Times;
        return;
    }
    const int32_t n = std::clamp(in.GEN_Averaging_Num, 1, Avg_Sample_Capacity);
    if (!in.ACB_Run_Flag && participant) participant->Step(Live_Step::Idle_Correction, d.Values);
    for (size_t c = 0; c < 8; ++c)
        if (!d.Values.Injector_On_Flags[c]) buffers[8 + c].Count = 0;
    auto mean = [&](Avg_Sample_Buffer& buf, int32_t value) {
        return buf.Count < n ? Average_Append(buf, value) : Average_Roll(buf, value, n);
    };
    for (size_t c = 0; c < 8; ++c) v.Avg_Petrol_Times[c] = mean(buffers[c], v.Live_Petrol_Times[c]);
    if (d.Work_State == Work_Gas) {
        for (size_t c = 0; c < 8; ++c) v.Avg_Gas_Times[c] = mean(buffers[8 + c], v.Live_Gas_Times[c]);
    } else {
        v.Avg_Gas_Times = v.Live_Gas_Times;
        for (size_t c = 0; c < 8; ++c) buffers[8 + c].Count = 0;
    }
}

// Fuel cut-off: reported by the firmware's bit, or seen as petrol times that stay the same for
// the cut-off timer's span.
void Apply_Cut_Off(Live_Decoder& d, const Live_Inputs& in, Cut_Off_Timer* timer)
{
    Live_Values& v = d.Values;
    auto& petrol = v.Live_Petrol_Times;
    auto& gas = v.Live_Gas_Times;
    if (in.Has_Blow_Off) {
        if (d.Cut_Off_Reported) {
            d.Clear_Sample_Counts();
            v.Avg_Petrol_Times.fill(0);
            petrol.fill(0);
            if (!in.Blow_Off_Active) {
                v.Avg_Gas_Times.fill(0);
                gas.fill(0);
            }
        }
        return;
    }
    if (!timer) return;
    if (timer->Running()) {
        if (!std::equal(d.Cut_Off_Petrol_Times.begin(), d.Cut_Off_Petrol_Times.end(), petrol.begin())) {
            timer->Restart();
            std::copy_n(petrol.begin(), 4, d.Cut_Off_Petrol_Times.begin());
        }
    } else if (petrol[0] == d.Cut_Off_Petrol_Times[0]) {
        if (in.Sim_Checked) {
            d.Cut_Off_Petrol_Times[0] = petrol[0];
            timer->Restart();
        } else {
            // The petrol times have not changed for the timer's span: the engine is in cut-off.
            v.Avg_Petrol_Times.fill(0);
            v.Avg_Gas_Times.fill(0);
            petrol.fill(0);
            gas.fill(0);
            d.Clear_Sample_Counts();
        }
    } else {
        d.Cut_Off_Petrol_Times[0] = petrol[0];
        timer->Restart();
    }
}

// The mean petrol time, and the mean gas time while on gas.
void Mean_Times(Live_Decoder& d, int32_t inject_num)
{
    Live_Values& v = d.Values;
    Clear_Unused(v.Live_Petrol_Times, inject_num);
    v.Live_Petrol_Time = Mean_Of_Used(v.Live_Petrol_Times);
    v.Osc_Petrol_Time = v.Live_Petrol_Time / 10;
    if (d.Work_State == Work_Gas) {
        Clear_Unused(v.Live_Gas_Times, inject_num);
        v.Live_Gas_Time = Mean_Of_Used(v.Live_Gas_Times);
        v.Osc_Gas_Time = v.Live_Gas_Time / 10;
    } else {
        if (!d.Preheating_Flag) v.Avg_Gas_Times.fill(0);
        v.Live_Gas_Time = 0;
        v.Osc_Gas_Time = 0;
    }
}

} // namespace

int32_t Live_Decoder::Decode(uint8_t* frame, size_t frame_size, const Live_Inputs& in, Cut_Off_Timer* timer,
                             Live_Participant* participant) {
    auto step = [&](Live_Step s) {
        if (participant) participant->Step(s, Values);
    };
    const Live_Layout& layout = Layout_Of(in.Firmware_Version);
    Live_Bytes r = Take_Reply(frame, frame_size, in.Live_Block_Length, layout);
    Values.Reply_Bytes = r.b;

    // Level-sensor mode and the SOFTWARE level counter.
    Values.Level_Mode[1] = Values.Level_Mode[0];
    Values.Level_Mode[0] = r.b[layout.Level_Mode];
    Values.Software_Level_Count = uint32_t(r.Int32(layout.Software_Level_Count));

    Read_Work_State(*this, r);
    step(Live_Step::Work_Mode_Shown);
    step(Live_Step::Inject_Set_Mode);
    if (in.Has_Blow_Off) Cut_Off_Reported = (r.b[4] & 0x04) != 0;
    step(Live_Step::Clock_Texts);
    // Only the temperature bits stay in status byte A.
    r.Clear_Bits(4, 0x03);
    Values.Live_RPM = RPM_From_Period(r.b[2], r.b[3]);
    step(Live_Step::Engine_Speed);
    step(Live_Step::Status_Block);

    // The simulator runs as the 1.60 generation.
    const int32_t version = in.Sim_Checked ? 160 : in.Firmware_Version;
    Read_Injectors_On(*this, r, version, in.Inject_Num);
    // The layout the cylinders are read with follows the simulator too; below 4.00 the reply
    // has four cylinders.
    const Live_Layout& cylinder_layout = Layout_Of(version);
    const size_t cylinders = cylinder_layout.Inject_Num_Cylinders ? Cylinders_Read(in.Inject_Num) : 4;

    if (in.Injection_Diagram_Down) {
        Read_Injection_Diagram(Values, r, cylinder_layout, cylinders);
        step(Live_Step::Injection_Diagram);
    }

    auto& petrol = Values.Live_Petrol_Times;
    auto& gas = Values.Live_Gas_Times;
    petrol.fill(0);
    gas.fill(0);
    for (size_t c = 0; c < cylinders; ++c) {
        petrol[c] = r.Word(cylinder_layout.Cylinders[c].Petrol);
        gas[c] = r.Word(cylinder_layout.Cylinders[c].Gas);
    }
    if (participant)
        for (size_t c = 0; c < 4; ++c) participant->Short_Pulse(petrol[c]);
    step(Live_Step::Calibration_Trace);

    Read_Measurements(Values, r, in.Pressure);
    step(Live_Step::Sounds);

    Update_Means(*this, in, participant);
    Apply_Cut_Off(*this, in, timer);
    Mean_Times(*this, in.Inject_Num);
    if (Work_State == Work_Gas) step(Live_Step::Gas_Means);
    step(Live_Step::After_Means);

    // The SL controller has no such sensors.
    if (in.SL_Model_Flag) {
        Values.Live_Temp_Gas = 0;
        Values.Live_Temp_Inside = 0;
        Values.Live_Press_Vap = 0;
        Values.Live_Press_Coll = 0;
        Values.Live_Press_Diff = 0;
    }
    step(Live_Step::Displays);
    return version;
}

Live_Decoder& live_decoder() { return state().Live.Decoder; }
Live_Pass_Settings& live_pass_settings() { return state().Live.Pass; }

void reset_live_decoder() { state().Live = Live_State{}; }

const Live_Values& live_values() { return live_decoder().Values; }
uint8_t live_work_state() { return live_decoder().Work_State; }
int32_t live_sample_count(size_t buffer) { return live_decoder().Avg_Sample_Buffers[buffer].Count; }

void restart_live_samples(size_t first, size_t count)
{
    auto& buffers = live_decoder().Avg_Sample_Buffers;
    for (size_t k = first; k < first + count; ++k)
        buffers[k].Count = 0;
}

bool live_preheating() { return live_decoder().Preheating_Flag; }
void set_live_preheating(bool on) { live_decoder().Preheating_Flag = on; }

void level_mode_shown()
{
    auto& mode = live_decoder().Values.Level_Mode;
    mode[1] = mode[0];
}

void level_mode_unknown() { live_decoder().Values.Level_Mode[0] = 255; }

void set_software_level_count(uint32_t count) { live_decoder().Values.Software_Level_Count = count; }
void set_live_level_code(int32_t code) { live_decoder().Values.Live_Level_Code = code; }

void add_live_participant(int turn, Live_Participant* participant)
{
    std::vector<Live_Turn>& list = live_pass_settings().Participants;
    const auto at = std::lower_bound(list.begin(), list.end(), turn,
                                     [](const Live_Turn& t, int n) { return t.Turn < n; });
    if (at != list.end() && at->Turn == turn)
        at->Participant = participant;
    else
        list.insert(at, {turn, participant});
}

void remove_live_participant(const Live_Participant* participant)
{
    // A participant may outlive the program's state.
    if (!link_layer_if_made())
        return;
    std::erase_if(live_pass_settings().Participants,
                  [participant](const Live_Turn& t) { return t.Participant == participant; });
}

namespace {

// The program's pass as the decoder sees it: every participant at each step, in turn order.
class Program_Pass final : public Live_Participant {
public:
    Program_Pass(State& s, const Live_Decoder& d, const Live_Pass_Settings& ps, Live_Inputs& in)
        : S(s), D(d), PS(ps), In(in)
    {
    }
    void Step(Live_Step step, const Live_Values& values) override
    {
        // The participants read the link's work state: it follows the frame before they run.
        S.Work_State = D.Work_State;
        // Indexed: a participant may take a turn while the pass runs.
        for (size_t i = 0; i < PS.Participants.size(); ++i)
            if (Live_Participant* p = PS.Participants[i].Participant)
                p->Step(step, values);
        // The status block keeps the blow-off bit; the cut-off handling later in the same pass
        // reads it.
        In.Blow_Off_Active = PS.Blow_Off_Active;
    }
    void Short_Pulse(int32_t petrol_time) override
    {
        for (size_t i = 0; i < PS.Participants.size(); ++i)
            if (Live_Participant* p = PS.Participants[i].Participant)
                p->Short_Pulse(petrol_time);
        Check_Short_Pulse_On_Link(petrol_time);
    }

private:
    State& S;
    const Live_Decoder& D;
    const Live_Pass_Settings& PS;
    Live_Inputs& In;
};

} // namespace

void Run_Live_Data_Pass()
{
    State& s = state();
    Live_Pass_Settings& ps = live_pass_settings();
    const auto& cfg = configuration::state().Configuration;
    Live_Inputs in;
    in.Firmware_Version = s.Firmware_Version;
    in.Live_Block_Length = s.Live_Block_Length;
    in.Inject_Num = cfg.Inject_Num;
    in.Pressure = {cfg.Pressure_1_Bar, s.Pressure_Factor};
    in.GEN_Averaging = shell::Settings().GEN_Averaging != 0;
    in.GEN_Averaging_Num = shell::Settings().GEN_Averaging_Num;
    in.Sim_Checked = ps.Sim_Checked;
    in.SL_Model_Flag = s.SL_Model_Flag != 0;
    in.ACB_Run_Flag = calibration::state().ACB_Run_Flag != 0;
    in.Injection_Diagram_Down = ps.Injection_Diagram_Down;
    in.Has_Blow_Off = Has_Blow_Off();
    in.Blow_Off_Active = ps.Blow_Off_Active;
    Live_Decoder& d = live_decoder();
    d.Work_State = s.Work_State;
    Program_Pass pass(s, d, ps, in);
    s.Firmware_Version = d.Decode(s.Receive_Buf, sizeof s.Receive_Buf, in, ps.Timer_Cut_Off, &pass);
    s.Work_State = d.Work_State;
}

} // namespace comm

