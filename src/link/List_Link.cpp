/*
 * Runs the link as a set of stepwise programs: the interpreter holds the loaded program, and its
 * steps call back here to queue request frames, decode replies and test conditions. An answered
 * request comes in through List_Reply_Received and a timeout through List_Timeout_Reentry; both
 * hand control to the interpreter. Decoded values reach the configuration through the field
 * accessors, which look a key up in the parameter table, and the encoders read them back the same
 * way. Buffers, lengths and flags live in the shared state, so order matters: a set or length
 * action must come before the announcement and the data frame that use its result, and a decoder
 * must run before the next frame is queued.
 */
#include "link/List_Link.h"

#include "model/CFG_Limits.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "model/Model_Events.h"
#include "model/Parameter_Table.h"
#include "link/Block_Requests.h"
#include "link/Block_Sequencer.h"
#include "link/Comm_Request.h"
#include "link/Firmware_Features.h"
#include "link/Identity_Reply.h"
#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Events.h"
#include "link/Link_State.h"
#include "link/List_Builders.h"
#include "link/List_Letters.h"
#include "link/Live_Data.h"
#include "link/Value_Codecs.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Show_Message.h"
#include "core/Translate.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <span>

namespace comm {

namespace {

// Returned by reference so that Install_List_Protocol and Remove_List_Protocol can replace the
// owner itself. It holds null while nothing is installed.
std::unique_ptr<List_Protocol_Class>& Installed()
{
    return state().List_Protocol;
}

// May be null, so each caller tests it and falls back to a value or to doing nothing.
List_Partner* Partner() { return list_state().Partner; }

configuration::Configuration_Class& Config()
{
    return configuration::state().Configuration;
}

// The power input uses the lambda fields under other keys.
std::string_view Model_Name(std::string_view key)
{
    if (key == "Supp_Power")
        return "Supp_Lambda";
    if (key == "Infl_Power")
        return "Infl_Lambda";
    return key;
}

// Gives null for a key that has no row; the accessors then read 0 or leave the configuration
// alone.
const configuration::Param_Desc* Row_Of(std::string_view key)
{
    return configuration::Find_Param(Model_Name(key));
}

// Null means that the key has no counted list here. "Level_Type" is one of these: Name_Index and
// Set_Name_Index deal with it before they ask for a list. The spelling "Liambda_Type" is the key
// itself and must stay the same as in the parameter table.
const configuration::Counted_Name_List* List_Of(std::string_view key)
{
    auto& c = configuration::state();
    if (key == "Inject_Type")
        return &c.Inject_Type_List;
    if (key == "RPM_Source")
        return &c.RPM_Source_List;
    if (key == "Liambda_Type")
        return &c.Lambda_Type_List;
    return nullptr;
}

void Status_Add(int slot, const char* key)
{
    shell::Add_Status_Message(slot, shell::Translate(key));
}

// Removal goes by the translated text and not by the slot, so it needs the same key that
// Status_Add was given.
void Status_Remove(const char* key)
{
    shell::Remove_Status_Message(shell::Translate(key));
}

} // namespace

List_State& list_state()
{
    return state().List;
}

// Replaces the whole structure, so the Partner pointer, the current set and the flags all go back
// to their initial values together.
void reset_list_state()
{
    state().List = List_State{};
}

// The interpreter gets this object as its host and is handed the program counter and step end of
// the shared state. Quality and link_ work on the caller's Link, which must therefore outlive this
// object.
List_Protocol_Class::List_Protocol_Class(Link& link)
    : Interpreter(*this, state().Program_Counter, state().Comm_Step_End), Quality(&link.Timer_Connect), link_(link)
{
    // Wait_Over only asks whether this timer is still active. A repeating timer would stay active
    // for good and the wait would never end.
    Timer_Wait.setSingleShot(true);
}

List_Protocol_Class::~List_Protocol_Class() = default;

// Takes the header byte from the frame in the sending buffer, so a new request keeps the header of
// the one sent before it.
uint8_t List_Protocol_Class::Header() const
{
    return state().Sending_Buf[0];
}

// Copies the frame to the request buffer, sets both lengths and queues it. The frame is passed
// without its sum byte. A request_length of 0 means "derive it from the frame". The reply length
// set here is also what the decoders later take as the size of the reply.
void List_Protocol_Class::Queue_Frame(const std::vector<uint8_t>& frame, uint8_t request_length, uint8_t reply_length)
{
    State& s = state();
    // Leaves one byte of the buffer free for the sum behind the frame.
    const size_t n = std::min(frame.size(), size_t(Link_Buffer_Size - 1));
    std::memcpy(s.Request_Buf, frame.data(), n);
    // The extra byte is the sum: a frame of 4 bytes gives a request length of 5, the figure that
    // the fixed-size requests pass directly.
    s.Request_Length = request_length ? request_length : uint8_t(n + 1);
    s.Rx_Expected_Length = reply_length;
    if (n >= 2)
        Remember_Sent_Command(list_state().Sent_Commands, frame[1]);
    link_.Queue_Tx_Frame();
}

// The cap keeps the reply length within one byte. A block of 30 bytes expects 33, and 252 expects
// 255; without the cap, 253 + 3 = 256 would wrap to 0.
void List_Protocol_Class::Queue_Read(uint8_t command, int data_length)
{
    Queue_Frame({Header(), command, command, command}, 5, uint8_t(std::min(data_length, 252) + 3));
}

// ---- Comm_Host ----

uint8_t List_Protocol_Class::Request_Code() const
{
    return state().Request_Code;
}

void List_Protocol_Class::Set_Request_Code(uint8_t code)
{
    state().Request_Code = code;
}

void List_Protocol_Class::Load_Car_Config_File()
{
    configuration::Load_Car_Config_File();
}

void List_Protocol_Class::Save_Car_Config_File()
{
    configuration::Save_Car_Config_File();
}

void List_Protocol_Class::Step_Timers_Off()
{
    link_.Timer_Sending.stop();
    // A re-entry step leaves the watchdog running, which is what lets Watchdog_On keep its elapsed
    // time.
    if (!Interpreter.Reentry_Step)
        link_.Timer_Connect.stop();
}

void List_Protocol_Class::Watchdog_On()
{
    // A re-entry step keeps the watchdog's running time; only an answered step restarts it.
    if (Interpreter.Reentry_Step && link_.Timer_Connect.isActive())
        return;
    link_.Timer_Connect.start();
}

uint8_t List_Protocol_Class::CFG_Write_Kind() const
{
    return block_state().CFG_Write_Kind;
}

// Only the parameter write program needs its set at load time. The set is built from the request
// code, so Set_Request_Code has to come before the program is loaded. The length is kept for the
// announcement that goes out ahead of the triplets.
void List_Protocol_Class::Program_Loaded(Comm_Program_Id id)
{
    if (id != Comm_Program_Id::Write_Param_Program)
        return;
    List_State& l = list_state();
    l.Current_Set = Build_Write_Request_Set(state().Request_Code, Write_Inputs());
    l.Next_Frame_Length = l.Current_Set.Frame_Length();
}

void List_Protocol_Class::Script_Error(const std::string& text)
{
    shell::Show_Message(shell::Kind_Text, text, 255);
}

void List_Protocol_Class::Program_Runaway()
{
    // A program that lost its way starts the link over, as the watchdog would.
    Interpreter.Load_Program(Comm_Program_Id::Connect_Program);
    Interpreter.Program_Counter = 0;
}

void List_Protocol_Class::Start_Wait(int32_t ms)
{
    // A negative time is treated as 0. Even then the timer counts as active until the event loop
    // has fired it, so Wait_Over does not hold at once.
    Timer_Wait.start(std::max(0, ms));
}

// Queues the write of one letter. The letter "_" is only sent to firmware 155..199 or 220 and up;
// for 210, say, a live read goes out in its place, so the program still has a request to be
// answered.
void List_Protocol_Class::Write_Param(int32_t letter)
{
    const uint8_t l = uint8_t(letter);
    const int32_t fw = state().Firmware_Version;
    if (l == '_' && !(fw >= 220 || (fw >= 155 && fw <= 199))) {
        Queue_Read('#', state().Live_Block_Length);
        return;
    }
    // When no request can be built for the letter, nothing is queued and the configuration is not
    // marked as unsaved.
    if (auto r = Param_Request(Header(), l, *this)) {
        state().CFG_Unsaved_Flag = 1;
        Queue_Frame(r->Frame, 5, 3);
    }
}

// Gathers the conditions that decide which letters a write set contains. The inputs that come from
// the Partner are false when there is none.
Write_Set_Inputs List_Protocol_Class::Write_Inputs() const
{
    const List_Partner* p = Partner();
    Write_Set_Inputs in;
    in.GP_TempVap_Enabled = p && p->GP_TempVap_Label_Enabled();
    in.Inject_Auto_Enabled = p && p->Inject_Auto_Label_Enabled();
    in.GP_RPM_Petrol_Idle_Enabled = p && p->GP_RPM_Petrol_Idle_Enabled();
    in.Has_Blow_Off = Has_Blow_Off();
    in.Has_Service_Time = comm::Has_Service_Time();
    return in;
}

namespace {

using A = Comm_Action;
using C = Comm_Condition;

// Block reads: [command] three times; the reply is the block and its three framing bytes.
struct Block_Read_Row {
    Comm_Action action;
    uint8_t command;
    // A member pointer, so the length is read from the state when the request is made.
    // Parse_Identification may have changed it since the last connection.
    uint8_t State::*length;
};
constexpr Block_Read_Row Block_Reads[] = {
    {A::Request_Config_Block, block_cmd::Config, &State::Config_Block_Length},
    {A::Request_Map_Block, block_cmd::Map, &State::Map_Block_Length},
    {A::Request_Gas_MAP_Layer, block_cmd::Gas_Layer, &State::Table_Block_Length},
    {A::Request_Petrol_MAP_Layer, block_cmd::Petrol_Layer, &State::Table_Block_Length},
    {A::Request_Injector_Factors, block_cmd::Injector_Factors, &State::Injector_Block_Length},
    {A::Request_Clear_Gas_Layer, block_cmd::Clear_Gas_Layer, &State::Table_Block_Length},
    {A::Request_Clear_Petrol_Layer, block_cmd::Clear_Petrol_Layer, &State::Table_Block_Length},
};

// Tests a range of enumerators, so the order in Comm_Action matters: an action placed between
// these two bounds is passed to the Partner as well.
bool Is_Depend_Action(Comm_Action a)
{
    return a >= A::Depend_Next_Chunk_Length && a <= A::Depend_Decode_Block;
}

// The layer of the current work state: petrol and automatic read the petrol layer, gas the gas
// layer; other states none.
std::optional<bool> Layer_Of_Work_State(uint8_t work_state)
{
    // False stands for petrol and true for gas. With an empty result the callers neither request
    // nor decode a layer.
    if (work_state == Work_Petrol || work_state == Work_Automat)
        return false;
    if (work_state == Work_Gas)
        return true;
    return std::nullopt;
}

} // namespace

// Offers the action to the block read table first, then to the direct calls and the Partner, then
// to the frame, decode and set handlers. Each of those handlers returns false for an action it
// does not know, and what remains goes to Run_State_Action.
void List_Protocol_Class::Run_Action(Comm_Action action)
{
    calibration::CLB_Map& map = calibration::map_state().Map;
    // The point count sizes the map request set, so it is brought into range before any action can
    // use it: 12 becomes 8 and -1 becomes 0.
    map.CLB_Point_Count = std::clamp(map.CLB_Point_Count, 0, 8);

    for (const Block_Read_Row& r : Block_Reads) {
        if (r.action == action) {
            Queue_Read(r.command, state().*r.length);
            return;
        }
    }
    switch (action) {
    case A::Link_Established: Active_Link_Established(); return;
    case A::Car_Number_From_Reply: Q_EMIT link_events().Car_Number_Decoded(); return;
    case A::CLB_Copy_MAP_Layer: calibration::CLB_Copy_MAP_Layer(); return;
    case A::CLB_Keep_MAP_Layer: calibration::CLB_Keep_MAP_Layer(); return;
    case A::Remember_Device_Password: Q_EMIT link_events().Device_Password_Written(); return;
    case A::Decode_Device_Password: Q_EMIT link_events().Device_Password_Read(); return;
    default: break;
    }
    // Work of other parts of the program, and nothing else.
    if (action == A::Write_Device_Password || action == A::Read_Device_Password || Is_Depend_Action(action)) {
        if (List_Partner* p = Partner()) {
            if (action == A::Write_Device_Password)
                p->Write_Device_Password();
            else if (action == A::Read_Device_Password)
                p->Read_Device_Password();
            else
                p->Depend_Action(int(action));
        }
        // Returns even without a Partner, so these actions never reach the handlers below.
        return;
    }
    if (Run_Frame_Action(action) || Run_Decode_Action(action) || Run_Set_Action(action))
        return;
    Run_State_Action(action);
}

// True means that the action belongs here, not that a frame was queued: Request_MAP_Layer returns
// true in a work state without a layer and sends nothing.
bool List_Protocol_Class::Run_Frame_Action(Comm_Action action)
{
    State& s = state();
    List_State& l = list_state();
    auto queue = [&](const auto& r) { Queue_Frame(r.Frame, r.Request_Length, r.Rx_Expected_Length); };
    auto queue_control = [&](const Block_Request& r) { Queue_Frame({Header(), r.Command, r.P1, r.P2}, 5, 3); };
    switch (action) {
    case A::Send_Identify: link_.Send_Identify(); return true;
    case A::Request_Identification: {
        // Uses byte 2 of the reply that is still in the receive buffer, so this step must follow
        // that reply directly.
        const auto r = Identification_Request(Header(), s.Receive_Buf[2]);
        Queue_Frame(r.Frame, 5, r.Rx_Expected_Length);
        return true;
    }
    case A::Request_Live_List:
        block_state().CFG_Write_Step = 0;
        Queue_Read(block_cmd::Live, s.Live_Block_Length);
        // The write frames only set the unsaved flag. The file is written here, at the next live
        // request, and only when a car file has been named.
        if (configuration::state().Car_File_Named_Flag && s.CFG_Unsaved_Flag)
            configuration::Save_Car_Config_File();
        return true;
    case A::Request_Car_Number: Queue_Frame({Header(), block_cmd::Car_Number, 8, 8}, 5, 11); return true;
    case A::Request_MAP_Layer:
        if (const auto gas = Layer_Of_Work_State(s.Work_State))
            Queue_Read(*gas ? block_cmd::Gas_Layer : block_cmd::Petrol_Layer, s.Table_Block_Length);
        return true;
    case A::Announce_Next_Length:
        // The message stays up until End_Of_Write or Send_Service_Time removes it, so a write that
        // stops halfway leaves it in view.
        Status_Add(61, "Error_Transmission");
        queue(Announce_Request(Header(), l.Next_Frame_Length));
        return true;
    case A::Send_Car_Number_Frame: queue(Car_Number_Frame(Header(), Config().Car_File_Base, l.Next_Frame_Length)); return true;
    case A::Send_Config_Triplets:
    case A::Send_Map_Triplets:
    case A::Send_Injector_Triplets: {
        // Map_Slope_128 reads the stored slopes while the triplets are encoded, so they have to be
        // brought up to date first.
        if (action == A::Send_Map_Triplets)
            Compute_Map_Slopes();
        s.CFG_Unsaved_Flag = 1;
        // Frames "2", "3" and "4" in the order of the three actions.
        const uint8_t command = uint8_t('2' + (int(action) - int(A::Send_Config_Triplets)));
        // Copied out now because Queue_Frame is about to overwrite the request buffer.
        const std::array<uint8_t, 3> before = {s.Request_Buf[1], s.Request_Buf[2], s.Request_Buf[3]};
        queue(Triplet_Frame(Header(), command, l.Current_Set, *this, l.Next_Frame_Length, before));
        return true;
    }
    case A::Send_Next_Work_Mode: queue_control(Next_Work_Mode_Request(s.Work_State)); return true;
    case A::Send_Force_Injectors: {
        const auto& b = block_state();
        std::array<bool, 8> down{};
        for (size_t i = 0; i < 8; ++i)
            down[i] = b.Gas_Fors_Down[i] != 0;
        queue_control(Force_Injectors_Request(down, Config().Inject_Num));
        return true;
    }
    case A::Send_Release_Injectors: {
        const auto& b = block_state();
        queue_control(Release_Injectors_Request(b.Inject_Set_Down, s.Cap_Map_Save, b.ACB_Running));
        return true;
    }
    case A::Send_Control_2: Queue_Frame({Header(), block_cmd::Control, 0, 2}, 5, 3); return true;
    case A::Request_Clear_Errors:
        Queue_Frame({Header(), block_cmd::Clear_Errors, block_cmd::Clear_Errors, block_cmd::Clear_Errors}, 5, 3);
        return true;
    case A::Write_RPM_Sensitivity: Write_Param(128); return true;
    case A::Send_Control_Word:
        // Cleared before the word goes out, so that Save_Reported answers for a save reported
        // after this frame and not for an earlier one.
        l.Save_Report_Flag = 0;
        queue(Control_Word_Frame(Header(), l.Control_Word));
        return true;
    case A::Send_Service_Time:
        s.CFG_Unsaved_Flag = 1;
        queue(Service_Time_Frame(Header(), *this));
        Status_Remove("Error_Transmission");
        return true;
    case A::Request_Service_Time: queue(Service_Time_Request(Header(), *this)); return true;
    default: return false;
    }
}

// The decoders take Rx_Expected_Length as the size of the reply. Queue_Frame overwrites that
// value, so decoding has to be done before the next request is queued.
bool List_Protocol_Class::Run_Decode_Action(Comm_Action action)
{
    State& s = state();
    switch (action) {
    case A::Parse_Identification: Parse_Identification(); return true;
    case A::Decode_Live_Data: Decode_Live(); return true;
    case A::Parse_Config_Reply: Parse_Config_Reply(); return true;
    case A::Decode_Map_Block: Decode_Map_Reply(s.Receive_Buf, s.Rx_Expected_Length); return true;
    case A::Decode_Gas_MAP_Layer: Decode_Layer_Reply(s.Receive_Buf, s.Rx_Expected_Length, true); return true;
    case A::Decode_Petrol_MAP_Layer: Decode_Layer_Reply(s.Receive_Buf, s.Rx_Expected_Length, false); return true;
    case A::Decode_Injector_Factors: Decode_Factor_Reply(s.Receive_Buf, s.Rx_Expected_Length); return true;
    case A::Decode_MAP_Layer_By_State:
        if (const auto gas = Layer_Of_Work_State(s.Work_State))
            Decode_Layer_Reply(s.Receive_Buf, s.Rx_Expected_Length, *gas);
        return true;
    case A::Decode_Service_Time: Decode_Service_Time(); return true;
    default: return false;
    }
}

// The Request_Set and the length of the next frame, which the "1" announcement carries.
bool List_Protocol_Class::Run_Set_Action(Comm_Action action)
{
    State& s = state();
    List_State& l = list_state();
    switch (action) {
    case A::Set_Car_Number_Length: l.Next_Frame_Length = 11; return true;
    case A::Set_Password_Length: l.Next_Frame_Length = 67; return true;
    case A::Set_Service_Time_Length:
        l.Next_Frame_Length = Service_Time_Length(Service_Time_Block_Option(), s.Firmware_Version);
        return true;
    case A::Set_Config_Set_Length: l.Current_Set = Build_Request_Set(s.Firmware_Version); break;
    case A::Set_Map_Set_Length: l.Current_Set = Build_Map_Request_Set(calibration::map_state().Map.CLB_Point_Count); break;
    case A::Set_Injector_Set_Length: l.Current_Set = Build_Factor_Request_Set(Config().Inject_Num); break;
    default: return false;
    }
    // Reached only by the cases that built a set. The cases with a length of their own have
    // already returned, since Current_Set says nothing about their frames.
    l.Next_Frame_Length = l.Current_Set.Frame_Length();
    return true;
}

// Flags, status messages and the end of a write.
void List_Protocol_Class::Run_State_Action(Comm_Action action)
{
    State& s = state();
    List_State& l = list_state();
    switch (action) {
    case A::Set_Initial_Read: s.Initial_Read_Flag = 1; break;
    case A::Clear_Initial_Read: s.Initial_Read_Flag = 0; break;
    case A::Reset_Request_Length: s.Request_Length = 5; break;
    case A::End_Of_Write: End_Of_Write(); break;
    case A::Show_Loader:
        Interpreter.Set_Step_End();
        Q_EMIT link_events().Loader_Asked();
        break;
    // Clears bit 0 alone. Bit 1 of the same word is cleared in List_Reply_Received once the frame
    // that carried it has been answered.
    case A::Clear_Detect_Bit: l.Control_Word &= ~1u; break;
    case A::Show_Receive_Data_On: Status_Add(61, "Error_Receiv_Data_On"); break;
    case A::Show_Receive_Data_Off:
        Status_Remove("Error_Receiv_Data_On");
        Status_Add(57, "Error_Receiv_Data_Off");
        break;
    case A::Show_Inject_Detect_Result:
        l.Save_Report_Flag = 0;
        Q_EMIT link_events().Inject_Detect_Ended();
        break;
    default: break;  // No_Effect_63, No_Effect_64
    }
}

// Some tests change state: Check_Protocol_Version shows a message and emits a signal, and
// Map_Reread uses up its flag. A program should therefore test them once per decision. A condition
// without a case counts as true.
bool List_Protocol_Class::Test_Condition(Comm_Condition condition)
{
    State& s = state();
    List_State& l = list_state();
    List_Partner* p = l.Partner;
    switch (condition) {
    case C::Check_Protocol_Version: {
        s.Close_After_Reply_Flag = 0;
        // Version 40 is still accepted and 41 is not. The condition is true for the version that
        // is too new, while the signal carries the opposite sense.
        const bool newer = s.Protocol_Version > 40;
        if (newer)
            shell::Show_Message(shell::Kind_Version_Error, "", 255);
        Q_EMIT link_events().Protocol_Version_Checked(!newer);
        return newer;
    }
    case C::Map_Button_Down: return block_state().Map_Button_Down != 0;
    case C::Save_Load_Data: return shell::Settings().Save_Load_Data != 0;
    case C::No_Auto_Calibration: return block_state().ACB_Running == 0;
    // Looks at the same status byte as Decode_Live, so it must be tested after that pass and while
    // the live reply is still in the buffer.
    case C::Saved_Bit_Clear: return (s.Receive_Buf[6] & 0x10) == 0;
    case C::Wait_Over: return !Timer_Wait.isActive();
    case C::Map_Reread: {
        const bool r = Config().Auto_Corr_MAP && l.Map_Reread_Flag;
        // Cleared whatever the result, so a save reported while Auto_Corr_MAP is off does not
        // cause a reread when it is switched on later.
        l.Map_Reread_Flag = 0;
        return r;
    }
    case C::Save_Reported: return l.Save_Report_Flag != 0;
    // Without the block transfer in place the programs skip the RPM-dependence map.
    case C::RPM_Map_Enabled: return calibration::state().RPM_Map_Enabled && p;
    // True without a Partner, unlike its neighbours, because a program that waits for completion
    // would otherwise never get past this test.
    case C::Depend_Complete: return !p || p->Depend_Complete();
    case C::Depend_Begin_Write: return p && p->Depend_Begin_Write();
    case C::Password_Check_Enabled: return p && p->Password_Check_Enabled();
    case C::Has_Service_Time: return comm::Has_Service_Time();
    default: return true;
    }
}

// ---- decoders ----

void List_Protocol_Class::Decode_Live()
{
    State& s = state();
    List_State& l = list_state();
    Run_Live_Data_Pass();
    // The controller reports with bit 0x10 of status byte B that it saved data in its memory. Read
    // after the pass: from 4.00 the words come low byte first and the pass has turned them round
    // in the reply, so byte 6 is the status byte only now (before, it is the gas temperature code).
    const uint8_t status = s.Rx_Expected_Length > 6 ? s.Receive_Buf[6] : 0;
    // Acts on the change from 0 to 1 only. Status 0x00 followed by 0x10 sets both flags; a further
    // 0x10 sets nothing, so one save is not reported again with each live reply.
    if ((status & 0x10) && !(l.Last_Live_Status & 0x10)) {
        l.Map_Reread_Flag = 1;
        l.Save_Report_Flag = 1;
    }
    l.Last_Live_Status = status;
}

// Takes over the controller's identity: first the block lengths that later reads ask for, then the
// names and versions, and last the values that depend on the firmware version.
void List_Protocol_Class::Parse_Identification()
{
    State& s = state();
    const Controller_Identity id =
        Decode_List_Identity(std::span<const uint8_t>(s.Receive_Buf, s.Rx_Expected_Length));
    s.Protocol_Version = id.Protocol_Version;
    s.Live_Block_Length = std::min<uint8_t>(id.Live_Block_Length, 252);
    s.Config_Block_Length = std::min<uint8_t>(id.Config_Block_Length, 252);
    s.Map_Block_Length = std::min<uint8_t>(id.Map_Block_Length, 252);
    s.Injector_Block_Length = std::min<uint8_t>(id.Injector_Block_Length, 252);
    s.Table_Block_Length = std::min<uint8_t>(id.Table_Block_Length, 252);
    auto& c = Config();
    c.Program_Name = Model_Display_Name(id.Program_Name);
    c.Program_Date = id.Program_Date;
    c.Program_Version = id.Program_Version;
    c.Work_Gas = id.Work_Gas;
    c.Work_Petrol = id.Work_Petrol;
    // An empty version text counts as 0. It then falls below every version limit, including the
    // one for the injector block just below.
    s.Firmware_Version = c.Program_Version.empty() ? 0 : Version_From_Text(c.Program_Version);
    s.Model_Caption = "\"" + c.Program_Name + "\"";
    // Overrides the length taken from the reply above, so it has to come after it. The injector
    // request then expects 4 + 3 = 7 bytes.
    if (s.Firmware_Version < 400)
        s.Injector_Block_Length = 4;
    // Both ends belong to the range: 155 and 199 set the flag, 200 does not.
    s.SL_Model_Flag = s.Firmware_Version >= 155 && s.Firmware_Version <= 199;
    Parse_Reply_Identification();
}

void List_Protocol_Class::Parse_Config_Reply()
{
    State& s = state();
    List_State& l = list_state();
    // The reply carries value pairs without their letters, so each pair is recognised by its
    // position alone. The set must be built for the firmware that answered, or values would land
    // in the wrong fields.
    l.Current_Set = Build_Request_Set(s.Firmware_Version);
    Decode_Config_Pairs(s.Receive_Buf, s.Rx_Expected_Length, l.Current_Set, *this);
    configuration::Tell_Values_Outside_Editors(temperature_source().Table.Loaded());

    const auto& settings = shell::Settings();
    // The controller's ID is held apart from the configuration's Car_ID, so decoding does not
    // overwrite the one with the other and they can be compared here. The message is shown only if
    // the configured file exists.
    if (Car_ID_Differs_From_File(Config().Car_ID, block_state().Controller_Car_ID)) {
        const std::string path = settings.CFG_File_Path + "/" + settings.CFG_File_Name;
        const bool exists = QFileInfo::exists(QString::fromStdString(path));
        if (exists)
            shell::Show_Message(shell::Kind_Text_Key, "Error_ID", 255);
    }
    Q_EMIT link_events().Config_Decoded();
    if (Config().MonoInject) {
        // The buttons are switched off right here. With the flag down, End_Of_Write does not send
        // its own button signal for the same change.
        s.Inject_Mode_Changed_Flag = 0;
        Q_EMIT link_events().Gas_Fors_Buttons_Enabled(false);
    }
}

void List_Protocol_Class::Decode_Service_Time()
{
    State& s = state();
    // A reply that is too short changes nothing, so neither the message nor the signal follows.
    if (!Decode_Service_Time_Reply(s.Receive_Buf, s.Rx_Expected_Length, *this))
        return;
    // A count of 0 matters only when a service time is set; with both at 0 no message appears.
    if (Config().Service_Time > 0 && Config().Service_Time_Cnt == 0)
        Status_Add(63, "ST_Message_Din_Indic");
    Q_EMIT link_events().Service_Time_Decoded();
}

// Closes a write run. The chain flag goes down before the signals, so a receiver that calls
// Write_Run_Under_Way no longer finds it set.
void List_Protocol_Class::End_Of_Write()
{
    state().CFG_Write_Chain_Flag = 0;
    if (state().Inject_Mode_Changed_Flag) {
        state().Inject_Mode_Changed_Flag = 0;
        Q_EMIT link_events().Gas_Fors_Buttons_Enabled(!Config().MonoInject);
    }
    Q_EMIT link_events().End_Of_Write();
    Restart_Cut_Off_Timer();
    Status_Remove("Error_Transmission");
}

// ---- List_Env ----

int32_t List_Protocol_Class::Field(std::string_view key) const
{
    // An unknown key reads as 0, which the caller cannot tell from a stored 0.
    const auto* row = Row_Of(key);
    return row ? row->field.Get_Int(Config()) : 0;
}

void List_Protocol_Class::Set_Field(std::string_view key, int32_t value)
{
    if (const auto* row = Row_Of(key))
        row->field.Set_Int(Config(), value);
}

// Turns the stored name into the index that is sent. "Level_Type" has its own lookup, other keys
// use their counted list, and a key without a row or a list gives 0.
int32_t List_Protocol_Class::Name_Index(std::string_view key) const
{
    const auto* row = Row_Of(key);
    if (!row)
        return 0;
    const std::string& name = row->field.Get_Text(Config());
    if (key == "Level_Type")
        return configuration::Level_Type_Index(name);
    const auto* list = List_Of(key);
    return list ? configuration::List_Index_Of(name, *list) : 0;
}

void List_Protocol_Class::Set_Name_Index(std::string_view key, int32_t index)
{
    const auto* row = Row_Of(key);
    if (!row)
        return;
    if (key == "Level_Type") {
        row->field.Set_Text(Config(), configuration::Level_Type_Name(index));
        return;
    }
    if (const auto* list = List_Of(key))
        row->field.Set_Text(Config(), configuration::List_Name_At(index, *list));
    // Set_Lambda_Type takes no argument and works from what is stored, so the new name must be set
    // before the call.
    if (key == "Liambda_Type")
        configuration::Set_Lambda_Type();
}

void List_Protocol_Class::Set_Inject_Num(int32_t n)
{
    configuration::Set_Inject_Num(uint8_t(n));
}

void List_Protocol_Class::Set_Controller_Car_ID(int32_t id)
{
    block_state().Controller_Car_ID = id;
}

int32_t List_Protocol_Class::Firmware_Version() const
{
    return state().Firmware_Version;
}

bool List_Protocol_Class::Has_Service_Time() const
{
    // The qualifier is needed: without it the name would find this member and the call would never
    // return.
    return comm::Has_Service_Time();
}

bool List_Protocol_Class::Power_Input_Flag() const
{
    return state().Power_Input_Flag != 0;
}

bool List_Protocol_Class::SL_Model_Flag() const
{
    return state().SL_Model_Flag != 0;
}

bool List_Protocol_Class::RPM_Button_Down() const
{
    const List_Partner* p = Partner();
    return p && p->RPM_Button_Down();
}

// Decides the length of the service-time frames. Without a Partner the answer follows the general
// service-time test instead of simply being false.
bool List_Protocol_Class::Service_Time_Block_Option() const
{
    const List_Partner* p = Partner();
    return p ? p->Service_Time_Block_Option() : comm::Has_Service_Time();
}

// Joins the two code bytes with p1 as the high byte: 0x02 and 0x1F give 0x021F. A temperature that
// cannot be coded stays empty, so the caller can tell it from code 0.
std::optional<uint16_t> List_Protocol_Class::Code_From_Temperature(int32_t degrees)
{
    if (auto p = comm::Code_From_Temperature(degrees))
        return uint16_t(p->p1 << 8 | p->p2);
    return std::nullopt;
}

// Splits the word in the same order, high byte first, so it undoes Code_From_Temperature.
int32_t List_Protocol_Class::Temperature_From_Code(uint16_t word)
{
    return comm::Temperature_From_Code(uint8_t(word >> 8), uint8_t(word));
}

// Uses the same base value and factor as Pressure_From_Code. Both directions must agree on them,
// or a value read and written back would change.
uint16_t List_Protocol_Class::Code_From_Pressure(int32_t scale, int32_t value)
{
    return uint16_t(comm::Code_From_Pressure(scale, value, {Config().Pressure_1_Bar, state().Pressure_Factor}));
}

int32_t List_Protocol_Class::Pressure_From_Code(uint16_t word)
{
    return comm::Pressure_From_Code(uint8_t(word >> 8), uint8_t(word), {Config().Pressure_1_Bar, state().Pressure_Factor});
}

Byte_Pair List_Protocol_Class::Encode_Influence(int32_t influence, int32_t support, int32_t scale)
{
    return comm::Encode_Influence(influence, support, scale, state().Firmware_Version);
}

void List_Protocol_Class::Limit_Influence(uint8_t letter)
{
    if (List_Partner* p = Partner())
        p->Limit_Influence(letter);
}

void List_Protocol_Class::Prepare_Lambda_Words()
{
    // While the form is not shown no signal is sent, and the encoder uses the words as they stand.
    if (calibration::state().Lambda_Form_Shown)
        Q_EMIT configuration::model_events().Lambda_Words_Due();
}

void List_Protocol_Class::Compute_Map_Slopes()
{
    calibration::Compute_Map_Slopes(calibration::map_state().Map);
}

// Gives the slope in steps of 1/128, with the fraction cut off: 1.0 gives 128 and 1.3 gives 166
// (from 166.4). The slopes must have been computed before, and the caller must keep point within
// the map's arrays.
int32_t List_Protocol_Class::Map_Slope_128(int point) const
{
    return int32_t(calibration::map_state().Map.CLB_Slopes[size_t(point)] * 128);
}

int32_t List_Protocol_Class::Map_Gas(int point) const
{
    return calibration::map_state().Map.CLB_Gas_Points[size_t(point)];
}

int32_t List_Protocol_Class::Map_Petrol(int point) const
{
    return calibration::map_state().Map.CLB_Petrol_Points[size_t(point)];
}

int32_t List_Protocol_Class::CLB_Idle_Point() const
{
    return calibration::map_state().Map.CLB_Idle_Point;
}

bool List_Protocol_Class::Cap_Point_Select() const
{
    return state().Cap_Point_Select != 0;
}

int32_t List_Protocol_Class::Injector_Factor(int index) const
{
    return calibration::map_state().ADJ_Factors[size_t(index)];
}

// ---- installation ----

List_Protocol_Class* Active_List_Protocol()
{
    return Installed().get();
}

// Any loaded program other than the monitoring loop and the connect program counts as a run, not
// only those that write.
bool Write_Run_Under_Way()
{
    // The older protocol's chain first: this protocol is installed beside it on every link, and
    // its interpreter then idles in the live loop while the chain runs.
    if (state().CFG_Write_Chain_Flag != 0)
        return true;
    // The initial read gives way: the configuration it reads would overwrite the edit before the
    // letter went out.
    if (List_Protocol_Class* lp = Active_List_Protocol())
        return lp->Interpreter.Loaded != Comm_Program_Id::Monitoring_Loop &&
               lp->Interpreter.Loaded != Comm_Program_Id::Connect_Program;
    return false;
}

List_Protocol_Class& Install_List_Protocol(Link& link)
{
    auto& p = Installed();
    // The new object is complete before the old one is destroyed, so for a moment both exist and
    // share the same state.
    p = std::make_unique<List_Protocol_Class>(link);
    return *p;
}

void Remove_List_Protocol()
{
    Installed().reset();
}

// Entry point for an answered request. The sending buffer is examined first, while it still holds
// the request that was answered; running the program may put the next one in its place. A pending
// letter is also taken up before the program runs on.
void List_Reply_Received()
{
    List_Protocol_Class* lp = Active_List_Protocol();
    if (!lp)
        return;
    State& s = state();
    List_State& l = list_state();
    // The counter reset rides in the "5" frame once; once it is answered it must not repeat.
    if (s.Sending_Buf[0] == List_Protocol && s.Sending_Buf[1] == '5' && (s.Sending_Buf[3] & 0x02))
        l.Control_Word &= ~2u;
    // Letters asked together leave one per reply, each after the previous one's write and none
    // inside another run.
    Next_Pending_Param_Letter(Write_Run_Under_Way());
    ++l.Steps;
    lp->Run_Comm_Program();
}

// Entry point after a timeout. The command is passed on to the interpreter's re-entry, and the
// step is counted just like an answered one.
void List_Timeout_Reentry(uint8_t command)
{
    if (List_Protocol_Class* lp = Active_List_Protocol()) {
        ++list_state().Steps;
        lp->Interpreter.Timeout_Reentry(command);
    }
}

// With neither the protocol installed nor a link active, nothing is sent.
void List_Start_Connect_Program()
{
    // A link without the newer protocol identifies by its own request.
    if (List_Protocol_Class* lp = Active_List_Protocol())
        lp->Start_Connect_Program();
    else if (Link* link = Link::Active())
        link->Send_Identify();
}

// Does nothing without an installed protocol, because the quality counter belongs to that object;
// the same holds for List_Link_Quality_Stop.
void List_Link_Quality_Reset()
{
    if (List_Protocol_Class* lp = Active_List_Protocol())
        lp->Quality.Link_Quality_Reset();
}

void List_Link_Quality_Stop()
{
    if (List_Protocol_Class* lp = Active_List_Protocol())
        lp->Quality.Link_Quality_Stop();
}

} // namespace comm
