#include "link/Block_Sequencer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/CFG_Limits.h"
#include "model/Calibration_Map.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "link/Block_Config.h"
#include "link/Block_Link.h"
#include "link/Link_Layer_State.h"
#include "link/Comm_Request.h"
#include "link/Link_Connection.h"
#include "link/Link_Events.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"

namespace comm {

void Remember_Sent_Command(std::vector<uint8_t>& sent, uint8_t command)
{
    sent.push_back(command);
    if (sent.size() > Sent_Commands_Limit)
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(Sent_Commands_Limit / 2));
}

bool Car_ID_Differs_From_File(int32_t mine, int32_t theirs)
{
    const auto& set = shell::Settings();
    auto& cs = configuration::state();
    cs.Car_File_Named_Flag = !set.CFG_File_Name.empty() && set.CFG_File_Name != "Default";
    auto known = [](int32_t id) { return id != 0 && id != 0xFFFF; };
    return known(mine) && known(theirs) && cs.Car_File_Named_Flag && mine != theirs && set.CFG_File_Name != "Temp.cfg";
}

namespace {

Block_Transport& Transport()
{
    Block_Transport* seam = block_state().Transport_Seam;
    return seam ? *seam : Link_Block_Transport();
}

bool Car_File_There()
{
    const auto& set = shell::Settings();
    return Car_File_Exists(set.CFG_File_Path + "/" + set.CFG_File_Name);
}

void Send_Now(const Block_Request& r)
{
    Block_State& b = block_state();
    Remember_Sent_Command(b.Sent_Commands, r.Command);
    Transport().Queue(r);
}

void Queue(const Block_Request& r)
{
    Block_State& b = block_state();
    if (b.In_Step) b.Pending = r;
    else Send_Now(r);
}

int32_t Version() { return state().Firmware_Version; }

// The car identifier frame exists from 2.20 and on the SL model.
bool Has_Car_ID(int32_t v) { return v >= 220 || (v >= 155 && v <= 199); }

Block_Codec_Context Codec_Context() { return {state().Firmware_Version, state().Pressure_Factor}; }

void Step() { ++block_state().CFG_Write_Step; }
void Complete() { block_state().CFG_Write_Step = block_state().Gauge_Transmit_Max; }
bool Chain() { return state().CFG_Write_Chain_Flag != 0; }

// "_" from 2.20, else live data.
void Car_ID_Or_Live() { Send_Car_ID(); }

// Any write frame of the configuration, map or factor letters.
void Send_Letter(uint8_t letter)
{
    if (letter == block_cmd::Car_ID) Send_Car_ID();
    else Send_Param_Write(letter);
}

// The first letter of each write run.
uint8_t First_Letter_Of_Run(uint8_t kind)
{
    switch (kind) {
    case Comm_Request_Write_Config: return 'A';
    case Comm_Request_Write_Map: return 'a';
    case Comm_Request_Write_Injector_Factors: return 's';
    default: return 0;
    }
}

void Serve_Code(uint8_t code)
{
    Block_State& b = block_state();
    switch (code) {
    case Comm_Request_Work_Mode: Queue(Next_Work_Mode_Request(state().Work_State)); break;
    case Comm_Request_Write_Config:
    case Comm_Request_Write_Map:
    case Comm_Request_Write_Injector_Factors: Send_Param_Write(First_Letter_Of_Run(code)); break;
    case Comm_Request_Read_Config: Request_Config_Block(); break;
    case Comm_Request_Read_Map: Request_Map_Block(); break;
    case Comm_Request_Force_Injectors: {
        std::array<bool, 8> down{};
        for (size_t i = 0; i < 8; ++i) down[i] = b.Gas_Fors_Down[i] != 0;
        Queue(Force_Injectors_Request(down, configuration::state().Configuration.Inject_Num));
        break;
    }
    case Comm_Request_Release_Injectors:
        Queue(Release_Injectors_Request(b.Inject_Set_Down, state().Cap_Map_Save, b.ACB_Running));
        break;
    case Comm_Request_Control_2: Queue(Control_2_Request()); break;
    case Comm_Request_Load_CFG_File:
        configuration::Load_Car_Config_File();
        Request_Live_Data();
        break;
    case Comm_Request_Save_CFG_File:
        configuration::Save_Car_Config_File();
        Request_Live_Data();
        break;
    case Comm_Request_Read_Map_Tables: Request_Gas_MAP_Layer(); break;
    case Comm_Request_Clear_Gas_Map: Queue(Read_Request(block_cmd::Clear_Gas_Layer, state().Table_Block_Length)); break;
    case Comm_Request_Clear_Petrol_Map: Queue(Read_Request(block_cmd::Clear_Petrol_Layer, state().Table_Block_Length)); break;
    case Comm_Request_Clear_Errors: Queue(Read_Request(block_cmd::Clear_Errors, 0)); break;
    case Comm_Request_Read_Injector_Factors: Request_Injector_Factors(); break;
    case Comm_Request_Write_Car_Number: Send_Config_Byte(); break;
    case Comm_Request_Read_Car_Number: Request_Car_Number(); break;
    default: Send_Param_Write(code); break;  // a parameter letter the Block protocol has: that letter alone
    }
}

// Codes the Block protocol serves: the jobs up to reading the car number, and its parameter letters
// "A".."^" but for "J", which goes only with the rest of its run.
bool Served_Here(uint8_t code)
{
    return (code >= Comm_Request_Work_Mode && code <= Comm_Request_Read_Car_Number) ||
           (code >= 'A' && code <= '^' && code != 'J');
}

// After a read reply: decode it, then go on with the initial read or back to polling. False for a
// command that is no read.
bool Continue_After_Read(uint8_t cmd, const uint8_t* reply, size_t length)
{
    Block_State& b = block_state();
    State& s = state();
    const int32_t v = Version();
    // Outside the initial read the car number is read again from 2.20 before polling goes on.
    auto car_number_or_live = [&] {
        if (v >= 220) Request_Car_Number();
        else Request_Live_Data();
    };
    switch (cmd) {
    case block_cmd::Identify:
        Decode_Reply_Identification();
        if (s.Protocol_Version == 255) return true;
        if (!s.Initial_Read_Flag) {
            // The version identification has just set.
            if (Version() > 205 && s.Protocol_Version > 40) {
                Show_Red_Key_Message("Error_Version");
                Active_Start_Connect_Program();
            }
            s.Initial_Read_Flag = 1;
        }
        Active_Link_Established();
        Request_Live_Data();
        return true;
    case block_cmd::Control: Request_Live_Data(); return true;
    case block_cmd::Live:
        Run_Live_Data_Pass();
        if (!s.Initial_Read_Flag) Request_Live_Data();
        else if (Version() >= 220) Request_Car_Number();
        else Request_Config_Block();
        if (b.Map_Button_Down) Request_MAP_Layer();
        if (configuration::state().CFG_Errors_Flag) Q_EMIT link_events().Config_Errors_Pending();
        return true;
    case block_cmd::Car_Number:
        Q_EMIT link_events().Car_Number_Decoded();
        if (s.Initial_Read_Flag) Request_Config_Block();
        else Request_Live_Data();
        return true;
    case block_cmd::Config:
        Decode_Config_Block(reply, length);
        if (s.Initial_Read_Flag || shell::Settings().Save_Load_Data) Request_Map_Block();
        else car_number_or_live();
        return true;
    case block_cmd::Map:
        Decode_Map_Reply(reply, length);
        if (s.Initial_Read_Flag) Request_Gas_MAP_Layer();
        else car_number_or_live();
        return true;
    case block_cmd::Gas_Layer:
        Decode_Layer_Reply(reply, length, true);
        if (s.Initial_Read_Flag) Request_Petrol_MAP_Layer();
        else Request_Live_Data();
        return true;
    case block_cmd::Petrol_Layer:
        Decode_Layer_Reply(reply, length, false);
        // The injector factors exist from 1.80; without them the initial read ends here.
        if (s.Initial_Read_Flag && v >= 180) {
            Request_Injector_Factors();
            return true;
        }
        Request_Live_Data();
        s.Initial_Read_Flag = 0;
        return true;
    case block_cmd::Clear_Gas_Layer:
    case block_cmd::Clear_Petrol_Layer:
        Decode_Layer_Reply(reply, length, cmd == block_cmd::Clear_Gas_Layer);
        Request_Live_Data();
        return true;
    case block_cmd::Injector_Factors:
        Decode_Factor_Reply(reply, length);
        Request_Live_Data();
        s.Initial_Read_Flag = 0;
        return true;
    case block_cmd::Clear_Errors: Request_Live_Data(); return true;
    case block_cmd::Car_Number_Byte:
        Step();
        // Eight characters, as the gauge counts them; the write run of the kind follows the eighth.
        if (b.Car_Name_Index < 8) Send_Config_Byte();
        else if (const uint8_t first = First_Letter_Of_Run(b.CFG_Write_Kind)) Send_Param_Write(first);
        else Request_Config_Block();
        return true;
    default: return false;
    }
}

// What follows the reply to a single write of a letter, outside a write run.
enum class Alone : uint8_t {
    Car_ID,  // the car identifier where the firmware has it, else live data
    Next,    // the next letter as well: the two share their data
    Letter,  // the row's alone_next from firmware alone_from, else live data
    Live,
};

// The write runs, letter by letter. In a run the gauge steps and `next` follows, when the firmware
// has it (next_from); otherwise the run is complete.
struct Write_Chain_Row {
    uint8_t letter;
    uint8_t next;
    int16_t next_from;
    Alone alone;
    uint8_t alone_next = 0;
    int16_t alone_from = 0;
};

constexpr Write_Chain_Row Write_Chain[] = {
    // The configuration, "A" to "_" (the car identifier). "O" goes between "M" and "N".
    {'A', 'B', 0, Alone::Car_ID}, {'B', 'C', 0, Alone::Car_ID}, {'C', 'D', 0, Alone::Car_ID},
    {'D', 'E', 0, Alone::Car_ID}, {'E', 'F', 0, Alone::Car_ID}, {'F', 'G', 0, Alone::Next},
    {'G', 'H', 0, Alone::Next},   {'H', 'I', 0, Alone::Next},   {'I', 'J', 0, Alone::Next},
    {'J', 'K', 0, Alone::Car_ID}, {'K', 'L', 0, Alone::Next},   {'L', 'M', 0, Alone::Next},
    {'M', 'O', 0, Alone::Letter, ']', 205},
    {'O', 'N', 0, Alone::Next},   {'N', 'P', 0, Alone::Car_ID}, {'P', 'Q', 0, Alone::Next},
    {'Q', 'R', 0, Alone::Car_ID}, {'R', 'S', 0, Alone::Car_ID}, {'S', 'T', 0, Alone::Next},
    {'T', 'U', 0, Alone::Next},   {'U', 'V', 0, Alone::Next},   {'V', 'W', 0, Alone::Next},
    {'W', 'X', 0, Alone::Next},   {'X', 'Y', 0, Alone::Car_ID}, {'Y', 'Z', 0, Alone::Car_ID},
    {'Z', '[', 0, Alone::Car_ID}, {'[', '\\', 205, Alone::Live}, {'\\', ']', 0, Alone::Car_ID},
    {']', '^', 0, Alone::Next},   {'^', '_', 220, Alone::Letter, '_', 220},
    {'_', 0, 0, Alone::Live},
    // The map, three letters per point, "a" to "r", then the injector factors "s" to "u" and the
    // car identifier.
    {'a', 'b', 0, Alone::Next}, {'b', 'c', 0, Alone::Next}, {'c', 'd', 0, Alone::Next},
    {'d', 'e', 0, Alone::Next}, {'e', 'f', 0, Alone::Next}, {'f', 'g', 0, Alone::Next},
    {'g', 'h', 0, Alone::Next}, {'h', 'i', 0, Alone::Next}, {'i', 'j', 0, Alone::Next},
    {'j', 'k', 0, Alone::Next}, {'k', 'l', 0, Alone::Next}, {'l', 'm', 0, Alone::Next},
    {'m', 'n', 0, Alone::Next}, {'n', 'o', 0, Alone::Next}, {'o', 'p', 0, Alone::Next},
    {'p', 'q', 0, Alone::Next}, {'q', 'r', 0, Alone::Next}, {'r', 's', 0, Alone::Next},
    {'s', 't', 0, Alone::Next}, {'t', 'u', 0, Alone::Live}, {'u', '_', 220, Alone::Live},
};

const Write_Chain_Row* Write_Chain_Row_Of(uint8_t letter)
{
    for (const Write_Chain_Row& r : Write_Chain)
        if (r.letter == letter) return &r;
    return nullptr;
}

// After the reply to a parameter write: the next letter of the run, or what follows a single write.
void Continue_Write_Chain(uint8_t letter)
{
    const Write_Chain_Row* row = Write_Chain_Row_Of(letter);
    if (!row) {
        // A reply this protocol does not chain from: keep polling.
        Request_Live_Data();
        return;
    }
    // Factors 5 and 6 ("u") go only to a controller with more than four cylinders.
    if (letter == 't' && Chain() && configuration::state().Configuration.Inject_Num <= 4) row = Write_Chain_Row_Of('u');
    const int32_t v = Version();
    if (Chain()) {
        Step();
        if (row->next && v >= row->next_from) Send_Letter(row->next);
        else Complete();
        return;
    }
    switch (row->alone) {
    case Alone::Car_ID: Car_ID_Or_Live(); break;
    case Alone::Next: Send_Letter(row->next); break;
    case Alone::Letter:
        if (v >= row->alone_from) Send_Letter(row->alone_next);
        else Request_Live_Data();
        break;
    case Alone::Live: Request_Live_Data(); break;
    }
}

// The older generation's request chain: the next request after the reply to cmd.
void Continue_From(uint8_t cmd, const uint8_t* reply, size_t length)
{
    if (!Continue_After_Read(cmd, reply, length)) Continue_Write_Chain(cmd);
}

} // namespace

Block_State& block_state() { return state().Block; }

void reset_block_state() { state().Block = Block_State{}; }

QTimer& Timer_Transmit_Now()
{
    // Made on first use, in the link layer's state: a renewed program has it stopped.
    std::unique_ptr<QTimer>& t = link_layer().Timer_Transmit_Now;
    if (!t) {
        t = std::make_unique<QTimer>();
        t->setInterval(700);
        t->setSingleShot(true);
        QObject::connect(t.get(), &QTimer::timeout, [] { Q_EMIT link_events().Transmit_Now_Elapsed(); });
    }
    return *t;
}

void Set_Block_Transport_Seam(Block_Transport* transport) { block_state().Transport_Seam = transport; }

bool Start_Write_Run(uint8_t code, int32_t gauge_max)
{
    Block_State& b = block_state();
    state().Request_Code = code;
    b.CFG_Write_Kind = code;
    b.CFG_Write_Step = 1;
    state().CFG_Write_Chain_Flag = 1;
    // The List_Protocol's programs report their own progress.
    if (Protocol_In_Use() == List_Protocol)
        return false;
    b.Gauge_Transmit_Max = gauge_max;
    Q_EMIT link_events().Transmit_Progress(0, gauge_max);
    return true;
}

namespace {

// After a write with the car number changed: the overwrite question, then, when the file now
// names another car, its number goes to the controller first (and the configuration is read
// back); the car file is saved either way.
void Car_File_Question()
{
    Block_State& b = block_state();
    b.Car_File_Question_Pending = 0;
    configuration::Ask_CFG_OverWrite();
    auto& cs = configuration::state();
    const std::string& name = shell::Settings().CFG_File_Name;
    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const int32_t v = Version();
    if ((v >= 220 && base != cs.Configuration.Car_File_Base) || (v >= 155 && v <= 199)) {
        b.Car_Name_Index = 0;
        b.CFG_Write_Kind = 0;
        cs.Configuration.Car_File_Base = base;
        Q_EMIT link_events().Car_File_Changed();
        // The car number goes out at the next reply, in place of the live request.
        state().Request_Code = 17;
    }
    configuration::Save_Car_Config_File();
}

} // namespace

void Request_Live_Data()
{
    Block_State& b = block_state();
    b.CFG_Write_Step = 0;
    Queue(Read_Request(block_cmd::Live, state().Live_Block_Length));
    auto& cs = configuration::state();
    if (!cs.Car_File_Named_Flag || !state().CFG_Unsaved_Flag || b.Car_File_Question_Pending) return;
    const auto& set = shell::Settings();
    if (cs.Car_Number_Changed_Flag && set.Transmit_Now && Car_File_There()) {
        b.Car_File_Question_Pending = 1;
        Transport().Post([] { Car_File_Question(); });
        return;
    }
    configuration::Save_Car_Config_File();
}

void Request_Config_Block() { Queue(Read_Request(block_cmd::Config, state().Config_Block_Length)); }
void Request_Map_Block() { Queue(Read_Request(block_cmd::Map, state().Map_Block_Length)); }
void Request_Injector_Factors() { Queue(Read_Request(block_cmd::Injector_Factors, state().Injector_Block_Length)); }
void Request_Gas_MAP_Layer() { Queue(Read_Request(block_cmd::Gas_Layer, state().Table_Block_Length)); }
void Request_Petrol_MAP_Layer() { Queue(Read_Request(block_cmd::Petrol_Layer, state().Table_Block_Length)); }

void Request_MAP_Layer()
{
    if (state().Work_State == Work_Gas) Request_Gas_MAP_Layer();
    else Request_Petrol_MAP_Layer();
}

void Request_Car_Number() { Queue(Car_Number_Request()); }

void Send_Config_Byte()
{
    Block_State& b = block_state();
    ++b.Car_Name_Index;
    Queue(Config_Byte_Request(b.Car_Name_Index, configuration::state().Configuration.Car_File_Base));
}

void Send_Param_Write(uint8_t letter)
{
    Byte_Pair data;
    if (Is_Config_Letter(letter)) {
        data = Encode_Config_Letter(letter, configuration::state().Configuration, Codec_Context());
    } else if (auto point = Map_Point_Of_Letter(letter)) {
        const auto [i, part] = *point;
        const calibration::CLB_Map& m = calibration::map_state().Map;
        if (part == 0) data = Encode_Map_Slope(m.CLB_Slopes[size_t(i)]);
        else if (part == 1) data = Split_Word(m.CLB_Gas_Points[size_t(i)]);
        else data = Encode_Map_Petrol(m.CLB_Petrol_Points[size_t(i)], i >= 1 && state().Cap_Point_Select && i == m.CLB_Idle_Point);
    } else if (auto pair = Factor_Pair_Of_Letter(letter)) {
        const auto& f = calibration::map_state().ADJ_Factors;
        data = {f[size_t(2 * *pair)], f[size_t(2 * *pair + 1)]};
    } else {
        Request_Live_Data();
        return;
    }
    state().CFG_Unsaved_Flag = 1;
    Queue(Write_Request(letter, data));
}

void Send_Car_ID()
{
    if (!Has_Car_ID(Version())) {
        Request_Live_Data();
        return;
    }
    Send_Param_Write(block_cmd::Car_ID);
}

void Decode_Config_Block(const uint8_t* reply, size_t length)
{
    Block_State& b = block_state();
    auto& cs = configuration::state();
    const size_t data = length >= 3 ? std::min<size_t>(length - 3, state().Config_Block_Length) : 0;
    if (!Decode_Config_Fields(reply, data, Codec_Context(), cs.Configuration, &b.Controller_Car_ID)) return;
    const int32_t v = Version();
    if (v < 210) configuration::Check_CFG_Range();
    else configuration::Tell_Values_Outside_Editors(temperature_source().Table.Loaded());
    if (v < 220) {
        configuration::Clear_Car_Record();
    } else {
        if (Car_ID_Differs_From_File(cs.Configuration.Car_ID & 0xFFFF, b.Controller_Car_ID) && Car_File_There())
            Show_Red_Key_Message("Error_ID");
    }
    Q_EMIT link_events().Config_Decoded();
    if (cs.Configuration.MonoInject) Q_EMIT link_events().Gas_Fors_Buttons_Enabled(false);
}

void Decode_Map_Reply(const uint8_t* reply, size_t length)
{
    Block_State& b = block_state();
    const size_t data = length >= 3 ? std::min<size_t>(length - 3, state().Map_Block_Length) : 0;
    calibration::CLB_Map& m = calibration::map_state().Map;
    const Map_Block mb = Decode_Map_Block(reply, data, std::min(m.CLB_Point_Count, 8), Version());
    for (size_t i = 0; i < mb.Petrol.size(); ++i) {
        m.CLB_Slopes[i] = mb.Slopes[i];
        m.CLB_Gas_Points[i] = mb.Gas[i];
        m.CLB_Petrol_Points[i] = mb.Petrol[i];
    }
    if (mb.Idle_Point) m.CLB_Idle_Point = *mb.Idle_Point;
    b.Map_Idle_Flagged = mb.Idle_Point.has_value();
    Q_EMIT link_events().Map_Decoded(b.Map_Idle_Flagged != 0);
}

void Decode_Layer_Reply(const uint8_t* reply, size_t length, bool gas)
{
    const size_t data = length >= 3 ? length - 3 : 0;
    calibration::CLB_Map& m = calibration::map_state().Map;
    // The controller's table length is a byte of its identification; the layer holds 32 cells.
    const std::vector<int32_t> cells = Decode_Table_Layer(reply, data, calibration::CLB_Layer_Cells);
    auto& layer = gas ? m.CLB_MAP_Gas_Layer : m.CLB_MAP_Petrol_Layer;
    layer.fill(0);
    std::copy(cells.begin(), cells.end(), layer.begin());
    if (gas) Q_EMIT link_events().Gas_Layer_Decoded();
}

void Decode_Factor_Reply(const uint8_t* reply, size_t length)
{
    const size_t data = length >= 3 ? length - 3 : 0;
    const auto f = Decode_Injector_Factors(reply, data, configuration::state().Configuration.Inject_Num);
    std::copy(f.begin(), f.end(), calibration::map_state().ADJ_Factors.begin());
    Q_EMIT link_events().Factors_Decoded();
}

void Transmit_Progress()
{
    Block_State& b = block_state();
    State& s = state();
    if (!s.CFG_Write_Chain_Flag) return;
    if (b.CFG_Write_Step == 0) {
        s.CFG_Write_Chain_Flag = 0;
        Q_EMIT link_events().Write_Run_Interrupted();
        return;
    }
    Q_EMIT link_events().Transmit_Progress(b.CFG_Write_Step, b.Gauge_Transmit_Max);
    if (b.CFG_Write_Step < b.Gauge_Transmit_Max) return;
    s.CFG_Write_Chain_Flag = 0;
    // A new injection kind has reached the controller: mono injection has no gas-forcing buttons.
    if (s.Inject_Mode_Changed_Flag) {
        s.Inject_Mode_Changed_Flag = 0;
        if (configuration::state().Configuration.MonoInject) Q_EMIT link_events().Gas_Fors_Buttons_Enabled(false);
    }
    Q_EMIT link_events().Write_Run_Complete();
    // The map write follows from this very reply: its first frame (or the car number's) goes out
    // now. Waiting for the next reply with nothing queued would send the last write frame again.
    const bool map_follows = b.Map_After_CFG_Flag;
    b.Map_After_CFG_Flag = 0;
    if (map_follows)
        Q_EMIT link_events().Map_Write_Due();
    const uint8_t code = s.Request_Code;
    if (map_follows && code != 0 && Served_Here(code)) {
        s.Request_Code = 0;
        Serve_Code(code);
    } else {
        Request_Live_Data();
    }
    Restart_Cut_Off_Timer();
}

void Restart_Cut_Off_Timer()
{
    if (Cut_Off_Timer* t = live_pass_settings().Timer_Cut_Off)
        t->Restart();
}

void Reply_Sequencer(const uint8_t* reply, size_t length)
{
    Block_State& b = block_state();
    State& s = state();
    Transport().Timers_Off();
    b.In_Step = true;
    b.Pending.reset();
    const std::unique_ptr<QTimer>& debounce = link_layer().Timer_Transmit_Now;
    const bool held = debounce && debounce->isActive();
    // Letters asked together leave one per reply, outside a write run: this protocol's own chain
    // (the List_Protocol installed beside it idles meanwhile).
    if (!held)
        Next_Pending_Param_Letter(s.CFG_Write_Chain_Flag != 0);
    const uint8_t code = s.Request_Code;
    if (code != 0 && !held && Served_Here(code)) {
        s.Request_Code = 0;
        Serve_Code(code);
    } else {
        if (code != 0 && !held) {
            // No frame of this protocol serves the code: drop it rather than repeat the last frame.
            s.Request_Code = 0;
            shell::Log_Step("Request dropped: the older protocol has no frame for its code");
        }
        if (length >= 2) Continue_From(reply[1], reply, length);
    }
    Transmit_Progress();
    b.In_Step = false;
    if (b.Pending) {
        const Block_Request r = *b.Pending;
        b.Pending.reset();
        Send_Now(r);
    }
    Transport().Connect_On();
}

} // namespace comm
