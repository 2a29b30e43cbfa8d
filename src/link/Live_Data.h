#pragma once
// Decoding of the controller's live-data reply ("#") into the live values and the work state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/Comm_Request.h"
#include "link/Value_Codecs.h"

namespace comm {

// Highest frame position the decoder reads (the last timing byte of cylinder 8).
inline constexpr size_t Live_Frame_Span = 94;
inline constexpr int Avg_Sample_Capacity = 100;

struct Live_Values {
    int32_t Live_RPM = 0;
    int32_t Live_Temp_Vap = 0;
    int32_t Live_Temp_Gas = 0;
    int32_t Live_Temp_Inside = 0;
    int32_t Live_Level_Code = 0;
    int32_t Live_Press_Vap = 0;
    int32_t Live_Press_Coll = 0;
    int32_t Live_Press_Diff = 0;
    int32_t Live_Lambda = 0;
    int32_t Live_Lambda_Output = 0;
    int32_t Live_Power = 0;
    std::array<int32_t, 8> Live_Petrol_Times{};
    std::array<int32_t, 8> Live_Gas_Times{};
    int32_t Live_Petrol_Time = 0;
    int32_t Live_Gas_Time = 0;
    int32_t Osc_Petrol_Time = 0;
    int32_t Osc_Gas_Time = 0;
    std::array<int32_t, 8> Avg_Petrol_Times{};
    std::array<int32_t, 8> Avg_Gas_Times{};
    std::array<int32_t, 8> Diagram_Petrol_Times{};
    std::array<int32_t, 8> Diagram_Timings{};
    uint32_t Software_Level_Count = 0;
    std::array<uint8_t, 2> Level_Mode{};  // current, previous
    std::array<bool, 8> Injector_On_Flags{};
    // The reply's data as this pass read it, before the status bits are masked (positions past the
    // block read 0): the status bytes for the steps that act on them.
    std::array<uint8_t, Live_Frame_Span> Reply_Bytes{};
};

// A sample count followed by room for 100 samples (sample[1..100]; index 0 unused).
struct Avg_Sample_Buffer {
    int32_t Count = 0;
    std::array<int32_t, Avg_Sample_Capacity + 1> Sample{};
};

// Running means: the value while the buffer fills (zeros do not fill it).
int32_t Average_Append(Avg_Sample_Buffer& buffer, int32_t value);
// The mean of the n samples held before the value, which then enters at the end.
int32_t Average_Roll(Avg_Sample_Buffer& buffer, int32_t value, int32_t n);

// The 2 s one-shot that detects a fuel cut-off on firmware without the cut-off bit.
class Cut_Off_Timer {
public:
    virtual ~Cut_Off_Timer() = default;
    virtual bool Running() const = 0;
    virtual void Restart() = 0;
};

// Places in the pass where the pages do their part.
enum class Live_Step {
    Work_Mode_Shown = 4,
    Inject_Set_Mode = 5,
    Clock_Texts = 7,
    Engine_Speed = 10,
    Status_Block = 11,
    Injection_Diagram = 14,
    Calibration_Trace = 17,
    Sounds = 19,
    Idle_Correction = 20,  // only while averaging and no auto-calibration runs
    Gas_Means = 23,  // only in gas work state, after the mean gas time
    After_Means = 24,
    Displays = 26,
};

// What a pass reads besides the frame.
struct Live_Inputs {
    int32_t Firmware_Version = 0;
    int32_t Live_Block_Length = 36;
    int32_t Inject_Num = 4;
    Pressure_Scale Pressure;
    bool GEN_Averaging = false;
    int32_t GEN_Averaging_Num = 1;
    bool Sim_Checked = false;           // CheckBox_Sim
    bool SL_Model_Flag = false;
    bool ACB_Run_Flag = false;
    bool Injection_Diagram_Down = false;  // Button_GEN_Injection_Diagram
    bool Has_Blow_Off = false;            // the firmware reports fuel cut-off and blow-off
    bool Blow_Off_Active = false;         // status bit kept by the status block
};

// Takes part in a pass: told each step as the pass reaches it, with the values decoded so far.
class Live_Participant {
public:
    virtual ~Live_Participant() = default;
    virtual void Step(Live_Step step, const Live_Values& values) = 0;
    // Step 15, once per cylinder 1..4 with its petrol time.
    virtual void Short_Pulse(int32_t petrol_time) { (void)petrol_time; }
};


class Live_Decoder {
public:
    Live_Values Values;
    uint8_t Work_State = Work_Automat;
    std::array<Avg_Sample_Buffer, 16> Avg_Sample_Buffers{};  // petrol 1-8, then gas 1-8
    bool Cut_Off_Reported = false;
    std::array<int32_t, 4> Cut_Off_Petrol_Times{};
    bool Preheating_Flag = false;

    // Decodes the reply in frame[0 .. frame_size). Firmware from 4.00 sends words low byte first:
    // the pairs are exchanged in the frame itself, and the masked status bits are cleared there, so
    // later readers of the same reply see what the decoder saw. Positions past the data block read 0.
    // Returns the firmware version the pass ended with (160 while the simulator box is checked).
    int32_t Decode(uint8_t* frame, size_t frame_size, const Live_Inputs& in, Cut_Off_Timer* timer,
                   Live_Participant* participant = nullptr);

    void Clear_Sample_Counts();
};

} // namespace comm

namespace comm {

// A participant of the program's pass at its turn.
struct Live_Turn {
    int Turn = 0;
    Live_Participant* Participant = nullptr;
};

// The program's decoder and what the pages contribute to each pass.
struct Live_Pass_Settings {
    bool Sim_Checked = false;
    bool Injection_Diagram_Down = false;
    bool Blow_Off_Active = false;
    Cut_Off_Timer* Timer_Cut_Off = nullptr;
    // Who takes part in each pass, in the order of their turns.
    std::vector<Live_Turn> Participants;
};
// The decoder and its pass settings, part of the link's state.
struct Live_State {
    Live_Decoder Decoder;
    Live_Pass_Settings Pass;
};
Live_Decoder& live_decoder();
Live_Pass_Settings& live_pass_settings();
void reset_live_decoder();

// The last pass's values, for readers outside a pass (a pass hands them to its participants).
const Live_Values& live_values();
// The work state as the decoder keeps it between passes.
uint8_t live_work_state();
// Samples held for a running mean (petrol 1-8, then gas 1-8).
int32_t live_sample_count(size_t buffer);
// The means start again: the buffers first .. first + count - 1 drop their samples.
void restart_live_samples(size_t first, size_t count);
// The pages' pre-heating display, which the next pass's mean gas times follow.
bool live_preheating();
void set_live_preheating(bool on);
// The level mode as shown: the current one becomes the previous one.
void level_mode_shown();
// The software level sensor starts learning: its mode is unknown until it reports.
void level_mode_unknown();
// The level readout as the Configuration page shows it; the marker and the indicators read it after.
void set_software_level_count(uint32_t count);
void set_live_level_code(int32_t code);

// The program's pass: a participant takes its turn (a lower turn runs first) and is told every
// step of every pass; one at a turn already taken takes its place, so a second start-up does not
// double the work. The link knows none of them.
void add_live_participant(int turn, Live_Participant* participant);
void remove_live_participant(const Live_Participant* participant);

// One pass over the reply in Receive_Buf with the program's globals: at each step the participants
// in their order; at step 15 the link's own short-pulse check after them.
void Run_Live_Data_Pass();

} // namespace comm
