#include "link/Live_Data.h"

#include <algorithm>
#include <cstring>

#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "link/Firmware_Features.h"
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

int32_t Live_Decoder::Decode(uint8_t* frame, size_t frame_size, const Live_Inputs& in, Cut_Off_Timer* timer,
                             const Live_Hooks& hooks) {
    auto step = [&](Live_Step s) {
        if (hooks.Step) hooks.Step(s);
    };
    int32_t version = in.Firmware_Version;
    // Data bytes are 2 .. 2 + length - 1; the sum follows them.
    const size_t data_end =
        frame_size >= 3 ? 2 + std::min<size_t>(size_t(std::max<int32_t>(in.Live_Block_Length, 0)), frame_size - 3) : 0;

    // 1. Words low byte first from 4.00: exchange every pair that lies inside the data.
    if (version >= 400)
        for (size_t j = 2; j + 1 < data_end; j += 2) std::swap(frame[j], frame[j + 1]);

    // Positions the reply does not carry read as zero.
    std::array<uint8_t, Live_Frame_Span> b{};
    if (data_end > 0) std::memcpy(b.data(), frame, std::min(data_end, b.size()));
    auto word = [&](size_t k) { return Make_Word(b[k], b[k + 1]); };
    auto clear_bits = [&](size_t k, uint8_t mask) {
        b[k] &= mask;
        if (k < data_end) frame[k] &= mask;
    };

    // 2. Level-sensor mode and the SOFTWARE level counter.
    Values.Level_Mode[1] = Values.Level_Mode[0];
    Values.Level_Mode[0] = version >= 400 ? b[50] : b[39];
    Values.Software_Level_Count =
        version >= 400 ? Make_Int32(b[46], b[47], b[48], b[49]) : Make_Int32(b[40], b[41], b[42], b[43]);

    // 3. Work state from status byte A.
    switch (b[4] & 0x70) {
    case 0x10: Work_State = 1; break;
    case 0x20: Work_State = 2; break;
    case 0x40: Work_State = 4; break;
    default: break;
    }
    step(Live_Step::Work_Mode_Shown);
    step(Live_Step::Inject_Set_Mode);
    // 6. Fuel cut-off bit.
    if (in.Has_Blow_Off) Cut_Off_Reported = (b[4] & 0x04) != 0;
    step(Live_Step::Clock_Texts);
    // 8. Only the temperature bits stay in status byte A.
    clear_bits(4, 0x03);
    // 9.
    Values.Live_RPM = RPM_From_Period(b[2], b[3]);
    step(Live_Step::Engine_Speed);
    step(Live_Step::Status_Block);

    // 12, 13. Which gas injectors work.
    Injector_On_Flags.fill(false);
    if (in.Sim_Checked) version = 160;
    if (version == 160) {
        for (size_t c = 0; c < 4; ++c) {
            Injector_On_Flags[c] = (b[28 + 2 * c] & 0x80) != 0;
            clear_bits(28 + 2 * c, 0x7F);
        }
    } else {
        for (size_t c = 0; c < 4; ++c) Injector_On_Flags[c] = (b[8] & (0x10 << c)) != 0;
        if (in.Inject_Num >= 5) Injector_On_Flags[4] = (b[8] & 0x04) != 0;
        if (in.Inject_Num >= 6) Injector_On_Flags[5] = (b[8] & 0x08) != 0;
        if (in.Inject_Num >= 8) {
            Injector_On_Flags[6] = (b[16] & 0x40) != 0;
            Injector_On_Flags[7] = (b[16] & 0x80) != 0;
        }
    }
    // Below 4.00 the controller has four cylinders and its frame no others.
    const int32_t cylinders = version >= 400 ? in.Inject_Num : 4;

    // 14. Injection diagram.
    if (in.Injection_Diagram_Down) {
        auto& dp = Values.Diagram_Petrol_Times;
        auto& dt = Values.Diagram_Timings;
        dp.fill(0);
        dt.fill(0);
        for (size_t c = 0; c < 4; ++c) dp[c] = word(20 + 2 * c);
        if (version >= 400) {
            for (size_t c = 0; c < 4; ++c) {
                const size_t k = 52 + 4 * c;
                dt[c] = int32_t(Make_Int32(b[k], b[k + 1], b[k + 2], b[k + 3]));
            }
            if (cylinders >= 5) {
                dp[4] = word(38);
                dt[4] = int32_t(Make_Int32(b[68], b[69], b[70], b[71]));
            }
            if (cylinders >= 6) {
                dp[5] = word(40);
                dt[5] = int32_t(Make_Int32(b[72], b[73], b[74], b[75]));
            }
            if (cylinders >= 8) {
                dp[6] = word(78);
                dp[7] = word(80);
                dt[6] = int32_t(Make_Int32(b[86], b[87], b[88], b[89]));
                dt[7] = int32_t(Make_Int32(b[90], b[91], b[92], b[93]));
            }
        } else {
            for (size_t c = 0; c < 4; ++c) {
                const size_t k = 44 + 3 * c;
                dt[c] = Make_Int24(b[k], b[k + 1], b[k + 2]);
            }
        }
        step(Live_Step::Injection_Diagram);
    }

    // 15, 16. Injection times per cylinder.
    auto& petrol = Values.Live_Petrol_Times;
    auto& gas = Values.Live_Gas_Times;
    petrol.fill(0);
    gas.fill(0);
    for (size_t c = 0; c < 4; ++c) {
        petrol[c] = word(20 + 2 * c);
        if (hooks.Short_Pulse_Check) hooks.Short_Pulse_Check(petrol[c]);
    }
    for (size_t c = 0; c < 4; ++c) gas[c] = word(28 + 2 * c);
    if (cylinders >= 5) {
        petrol[4] = word(38);
        gas[4] = word(42);
    }
    if (cylinders >= 6) {
        petrol[5] = word(40);
        gas[5] = word(44);
    }
    if (cylinders >= 8) {
        petrol[6] = word(78);
        petrol[7] = word(80);
        gas[6] = word(82);
        gas[7] = word(84);
    }
    step(Live_Step::Calibration_Trace);

    // 18. Measurements.
    Values.Live_Temp_Vap = Temperature_From_Code(b[4], b[5]);
    Values.Live_Temp_Gas = Temperature_From_Code(b[6], b[7]);
    Values.Live_Temp_Inside = Temperature_From_Code(b[16], b[17]);
    Values.Live_Level_Code = (b[8] & 0x03) * 256 + b[9];
    Values.Live_Press_Vap = Pressure_From_Code(b[10], b[11], in.Pressure);
    Values.Live_Press_Coll = Pressure_From_Code(b[12], b[13], in.Pressure);
    Values.Live_Press_Diff = std::max(0, Values.Live_Press_Vap - Values.Live_Press_Coll);
    Values.Live_Lambda = Lambda_From_Code(b[14], b[15]);
    Values.Live_Lambda_Output = Lambda_From_Code(b[76], b[77]);
    Values.Live_Power = Voltage_From_Code(b[18], b[19]);
    step(Live_Step::Sounds);

    // 20. Running means.
    auto& petrol_buf = Avg_Sample_Buffers;
    if (in.GEN_Averaging) {
        const int32_t n = std::clamp(in.GEN_Averaging_Num, 1, Avg_Sample_Capacity);
        if (!in.ACB_Run_Flag && hooks.Check_Idle_Correction_Ready) hooks.Check_Idle_Correction_Ready();
        for (size_t c = 0; c < 8; ++c)
            if (!Injector_On_Flags[c]) petrol_buf[8 + c].Count = 0;
        auto mean = [&](Avg_Sample_Buffer& buf, int32_t v) {
            return buf.Count < n ? Average_Append(buf, v) : Average_Roll(buf, v, n);
        };
        for (size_t c = 0; c < 8; ++c) Values.Avg_Petrol_Times[c] = mean(petrol_buf[c], petrol[c]);
        if (Work_State == 4) {
            for (size_t c = 0; c < 8; ++c) Values.Avg_Gas_Times[c] = mean(petrol_buf[8 + c], gas[c]);
        } else {
            Values.Avg_Gas_Times = gas;
            for (size_t c = 0; c < 8; ++c) petrol_buf[8 + c].Count = 0;
        }
    } else {
        Values.Avg_Petrol_Times = petrol;
        Values.Avg_Gas_Times = gas;
    }

    // 21. Fuel cut-off.
    if (in.Has_Blow_Off) {
        if (Cut_Off_Reported) {
            Clear_Sample_Counts();
            Values.Avg_Petrol_Times.fill(0);
            petrol.fill(0);
            if (!in.Blow_Off_Active) {
                Values.Avg_Gas_Times.fill(0);
                gas.fill(0);
            }
        }
    } else if (timer) {
        if (timer->Running()) {
            if (!std::equal(Cut_Off_Petrol_Times.begin(), Cut_Off_Petrol_Times.end(), petrol.begin())) {
                timer->Restart();
                std::copy_n(petrol.begin(), 4, Cut_Off_Petrol_Times.begin());
            }
        } else if (petrol[0] == Cut_Off_Petrol_Times[0]) {
            if (in.Sim_Checked) {
                Cut_Off_Petrol_Times[0] = petrol[0];
                timer->Restart();
            } else {
                // The petrol times have not changed for the timer's span: the engine is in cut-off.
                Values.Avg_Petrol_Times.fill(0);
                Values.Avg_Gas_Times.fill(0);
                petrol.fill(0);
                gas.fill(0);
                Clear_Sample_Counts();
            }
        } else {
            Cut_Off_Petrol_Times[0] = petrol[0];
            timer->Restart();
        }
    }

    // 22. Mean petrol time.
    Clear_Unused(petrol, in.Inject_Num);
    Values.Live_Petrol_Time = Mean_Of_Used(petrol);
    Values.Osc_Petrol_Time = Values.Live_Petrol_Time / 10;

    // 23. Mean gas time.
    if (Work_State == 4) {
        Clear_Unused(gas, in.Inject_Num);
        Values.Live_Gas_Time = Mean_Of_Used(gas);
        Values.Osc_Gas_Time = Values.Live_Gas_Time / 10;
    } else {
        if (!Preheating_Flag) Values.Avg_Gas_Times.fill(0);
        Values.Live_Gas_Time = 0;
        Values.Osc_Gas_Time = 0;
    }
    step(Live_Step::After_Means);

    // 25. The SL controller has no such sensors.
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
    in.GEN_Averaging_Num = ps.GEN_Averaging_Num;
    in.Sim_Checked = ps.Sim_Checked;
    in.SL_Model_Flag = s.SL_Model_Flag != 0;
    in.ACB_Run_Flag = calibration::state().ACB_Run_Flag != 0;
    in.Injection_Diagram_Down = ps.Injection_Diagram_Down;
    in.Has_Blow_Off = Has_Blow_Off();
    in.Blow_Off_Active = ps.Blow_Off_Active;
    Live_Decoder& d = live_decoder();
    d.Work_State = s.Work_State;
    s.Firmware_Version = d.Decode(s.Receive_Buf, sizeof s.Receive_Buf, in, ps.Timer_Cut_Off, ps.Hooks);
    s.Work_State = d.Work_State;
}

} // namespace comm

