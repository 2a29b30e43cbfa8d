/*
 * Runs the link's conversations as small programs: rows of integer cells holding actions,
 * conditions, opcodes and their operands. A request code or a chain number picks a program,
 * Load_Program copies its cells into Current_Program from cell 1, and Run_Comm_Program executes
 * one step, moving Program_Counter cell by cell until the step-end flag is set. Actions and
 * conditions are carried out by host_, while jumps, loops and chaining are handled here.
 * Program_Counter keeps its place between steps, and cell 0 holds flags instead of program code. A
 * pending request code is taken at the start of a step and replaces the program then loaded.
 */
#include "link/Comm_Program.h"

namespace comm {

namespace {

using A = Comm_Action;
using C = Comm_Condition;
using O = Comm_Opcode;

// A cell as written in a program: an opcode, action or condition by name, or an operand.
struct Program_Cell {
    // Only the number is kept, so at run time nothing tells an operand from an action with the
    // same value. Offsets must therefore never land on an operand cell.
    int32_t value;
    constexpr Program_Cell(int32_t operand) : value(operand) {}
    constexpr Program_Cell(Comm_Opcode op) : value(int32_t(op)) {}
    constexpr Program_Cell(Comm_Action a) : value(int32_t(a)) {}
    constexpr Program_Cell(Comm_Condition c) : value(int32_t(c)) {}
};

// N is deduced from the list, so each array has exactly its program's length. The single-argument
// constructors of Program_Cell are implicit, which lets names and plain numbers stand in one list.
template <size_t N>
constexpr std::array<int32_t, N> Cells(const Program_Cell (&cells)[N])
{
    std::array<int32_t, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = cells[i].value;
    return out;
}

// Cells from cell 1. "Chain, 0" at the end goes back to the Monitoring_Loop.
constexpr auto P_Connect = Cells({
    A::Send_Identify, A::Request_Identification, A::Parse_Identification, C::Check_Protocol_Version, 4,
    A::Send_Identify, A::Request_Identification, A::Parse_Identification, C::Password_Check_Enabled, 3,
    A::Read_Device_Password, A::Decode_Device_Password, A::Show_Receive_Data_On, A::Link_Established,
    A::Request_Live_List, A::Set_Initial_Read, A::Decode_Live_Data, C::Has_Service_Time, 3,
    A::Request_Service_Time, A::Decode_Service_Time, A::Request_Car_Number, A::Car_Number_From_Reply,
    A::Request_Config_Block, A::Parse_Config_Reply, A::Request_Map_Block, A::Decode_Map_Block,
    A::Request_Gas_MAP_Layer, A::Decode_Gas_MAP_Layer, A::Request_Petrol_MAP_Layer, A::Decode_Petrol_MAP_Layer,
    A::Request_Injector_Factors, A::Decode_Injector_Factors, C::RPM_Map_Enabled, 8, A::Depend_Ask_Size,
    A::Depend_Store_Size, A::Depend_Ask_Chunk, A::Depend_Store_Chunk, C::Depend_Complete, -3,
    A::Depend_Decode_Block, A::Clear_Initial_Read, A::Show_Receive_Data_Off, O::Chain, 0
});
// The number after a condition counts from the condition's own cell: true goes on two cells
// further, false goes to that cell plus the number plus 1. Here Map_Reread is cell 4 with 3, so
// false leads to cell 8, Map_Button_Down; that one has -7, so false leads to 8 - 7 + 1 = 2, the
// next live request. Go_To takes the cell number itself, so 1 is the first cell.
constexpr auto P_Monitoring = Cells({
    A::Reset_Request_Length, A::Request_Live_List, A::Decode_Live_Data, C::Map_Reread, 3, A::Request_Map_Block,
    A::Decode_Map_Block, C::Map_Button_Down, -7, A::Request_MAP_Layer, A::Decode_MAP_Layer_By_State, O::Go_To,
    1
});
constexpr auto P_Control_Word = Cells({
    A::Reset_Request_Length, A::Send_Control_Word, O::Chain, 0
});
// Save_Reported is cell 11 with -3: while it is false, the program returns to cell 9 and asks for
// live data again. The detect bit is cleared and the results are read back only after it turns
// true, and this program sets no limit on the number of polls.
constexpr auto P_Inject_Detect = Cells({
    A::Reset_Request_Length, A::Send_Release_Injectors, A::Set_Config_Set_Length, A::Announce_Next_Length,
    A::Send_Config_Triplets, A::End_Of_Write, A::Reset_Request_Length, A::Send_Control_Word,
    A::Request_Live_List, A::Decode_Live_Data, C::Save_Reported, -3, A::Clear_Detect_Bit, A::Send_Control_Word,
    A::Request_Config_Block, A::Parse_Config_Reply, A::Request_Map_Block, A::Decode_Map_Block,
    A::Show_Inject_Detect_Result, O::Chain, 0
});
// Chain 2 is Read_Config_Program, so reading the car number goes on into a full configuration read
// instead of straight back to polling.
constexpr auto P_Read_Car_Number = Cells({
    A::Request_Car_Number, A::Car_Number_From_Reply, O::Chain, 2
});
// RPM_Map_Enabled at cell 6 skips the whole Depend block when false (6 + 8 + 1 = 15,
// Request_Map_Block). Depend_Complete at cell 12 returns to cell 10 for the next chunk until the
// block is whole, and only then is it decoded. Adding or removing a cell inside such a span means
// changing its offset as well.
constexpr auto P_Read_Config = Cells({
    A::Show_Receive_Data_On, A::Request_Car_Number, A::Car_Number_From_Reply, A::Request_Config_Block,
    A::Parse_Config_Reply, C::RPM_Map_Enabled, 8, A::Depend_Ask_Size, A::Depend_Store_Size,
    A::Depend_Ask_Chunk, A::Depend_Store_Chunk, C::Depend_Complete, -3, A::Depend_Decode_Block,
    A::Request_Map_Block, A::Decode_Map_Block, C::Has_Service_Time, 3, A::Request_Service_Time,
    A::Decode_Service_Time, A::Show_Receive_Data_Off, O::Chain, 0
});
constexpr auto P_Read_Injector_Factors = Cells({
    A::Show_Receive_Data_On, A::Request_Injector_Factors, A::Decode_Injector_Factors, A::Show_Receive_Data_Off,
    O::Chain, 0
});
// With Save_Load_Data the whole configuration follows the car number, except while an
// auto-calibration runs: the configuration write ends after its set then, so the pending write
// (the run's map or injector factors) follows by its kind instead of being lost.
constexpr auto P_Write_Car_Number = Cells({
    A::Set_Car_Number_Length, A::Announce_Next_Length, A::Send_Car_Number_Frame, C::Save_Load_Data, 5,
    C::No_Auto_Calibration, 3, O::Chain, 6, A::Continue_Write_Program
});
// A false No_Auto_Calibration jumps from cell 4 to 4 + 19 + 1 = 24, End_Of_Write, so that only the
// configuration set goes out. Otherwise the RPM map follows if enabled, and then, with
// Save_Load_Data, the map and the injector factors. Each chunk needs its own length announced, so
// an unfinished Depend_Complete goes back from cell 14 to cell 11, not to the send itself.
constexpr auto P_Write_Config = Cells({
    A::Set_Config_Set_Length, A::Announce_Next_Length, A::Send_Config_Triplets, C::No_Auto_Calibration, 19,
    C::RPM_Map_Enabled, 9, C::Depend_Begin_Write, 7, A::Depend_Send_Size, A::Depend_Next_Chunk_Length,
    A::Announce_Next_Length, A::Depend_Send_Chunk, C::Depend_Complete, -4, C::Save_Load_Data, 7,
    A::Set_Map_Set_Length, A::Announce_Next_Length, A::Send_Map_Triplets, A::Set_Injector_Set_Length,
    A::Announce_Next_Length, A::Send_Injector_Triplets, A::End_Of_Write, O::Chain, 0
});
// The injector factors follow the map whenever no auto-calibration runs, while the configuration
// needs Save_Load_Data too. All the early exits (cells 4, 9, 14 and 16) lead to cell 24,
// End_Of_Write, so the write is closed on each path.
constexpr auto P_Write_Map = Cells({
    A::Set_Map_Set_Length, A::Announce_Next_Length, A::Send_Map_Triplets, C::No_Auto_Calibration, 19,
    A::Set_Injector_Set_Length, A::Announce_Next_Length, A::Send_Injector_Triplets, C::Save_Load_Data, 14,
    A::Set_Config_Set_Length, A::Announce_Next_Length, A::Send_Config_Triplets, C::RPM_Map_Enabled, 9,
    C::Depend_Begin_Write, 7, A::Depend_Send_Size, A::Depend_Next_Chunk_Length, A::Announce_Next_Length,
    A::Depend_Send_Chunk, C::Depend_Complete, -4, A::End_Of_Write, O::Chain, 0
});
constexpr auto P_Write_Injector_Factors = Cells({
    A::Set_Injector_Set_Length, A::Announce_Next_Length, A::Send_Injector_Triplets, A::End_Of_Write, O::Chain,
    0
});
// Depend_Begin_Write has 8 here and 7 in the longer programs: false goes to 1 + 8 + 1 = 10, the
// Chain, and passes over End_Of_Write because nothing has been sent.
constexpr auto P_Write_RPM_Map = Cells({
    C::Depend_Begin_Write, 8, A::Depend_Send_Size, A::Depend_Next_Chunk_Length, A::Announce_Next_Length,
    A::Depend_Send_Chunk, C::Depend_Complete, -4, A::End_Of_Write, O::Chain, 0
});
constexpr auto P_Work_Mode = Cells({
    A::Send_Next_Work_Mode, O::Chain, 0
});
constexpr auto P_Force_Injectors = Cells({
    A::Send_Force_Injectors, O::Chain, 0
});
constexpr auto P_Release_Injectors = Cells({
    A::Send_Release_Injectors, O::Chain, 0
});
constexpr auto P_Control_2 = Cells({
    A::Send_Control_2, O::Chain, 0
});
constexpr auto P_Read_Map_Tables = Cells({
    A::Request_Gas_MAP_Layer, A::Decode_Gas_MAP_Layer, A::CLB_Copy_MAP_Layer, A::Request_Petrol_MAP_Layer,
    A::Decode_Petrol_MAP_Layer, A::CLB_Keep_MAP_Layer, O::Chain, 0
});
constexpr auto P_Clear_Gas_Map = Cells({
    A::Request_Clear_Gas_Layer, A::Decode_Gas_MAP_Layer, A::CLB_Copy_MAP_Layer, O::Chain, 0
});
constexpr auto P_Clear_Petrol_Map = Cells({
    A::Request_Clear_Petrol_Layer, A::Decode_Petrol_MAP_Layer, A::CLB_Keep_MAP_Layer, O::Chain, 0
});
constexpr auto P_Clear_Errors = Cells({
    A::Request_Clear_Errors, O::Chain, 0
});
// Unlike the other triplet writes, this one has no cell that sets a length before
// Announce_Next_Length. It relies on the length already being in place when the program runs.
constexpr auto P_Write_Param = Cells({
    A::Announce_Next_Length, A::Send_Config_Triplets, A::End_Of_Write, O::Chain, 0
});
constexpr auto P_RPM_Sensitivity = Cells({
    A::No_Effect_63, A::Write_RPM_Sensitivity, A::No_Effect_64, O::Chain, 0
});
// The four cells of Loop are the opcode, the distance back, the repeat count and a running
// counter. From cell 5 it goes back 2 to cell 3, seven times, so live data is requested eight
// times in all before Show_Loader at cell 9. The counter must start at 0.
constexpr auto P_To_Loader = Cells({
    A::Reset_Request_Length, A::Send_Release_Injectors, A::Request_Live_List, A::Decode_Live_Data, O::Loop, 2,
    7, 0, A::Show_Loader
});
constexpr auto P_Map_Control = Cells({
    A::Reset_Request_Length, A::Request_Clear_Gas_Layer, A::Decode_Gas_MAP_Layer, A::Set_Map_Set_Length,
    A::Announce_Next_Length, A::Send_Map_Triplets, A::End_Of_Write, O::Chain, 0
});
constexpr auto P_Service_Time = Cells({
    A::Set_Service_Time_Length, A::Announce_Next_Length, A::Send_Service_Time, O::Chain, 0
});
constexpr auto P_Read_Service_Time = Cells({
    A::Request_Service_Time, A::Decode_Service_Time, O::Chain, 0
});
constexpr auto P_Set_Password = Cells({
    A::Send_Release_Injectors, A::Set_Password_Length, A::Announce_Next_Length, A::Write_Device_Password,
    A::Remember_Device_Password, A::End_Of_Write, O::Chain, 0
});
// Begins with the same five cells as P_Set_Password, then writes the configuration, the RPM map if
// enabled, the map and the injector factors again. Save_Load_Data is not asked here, so map and
// factors go out in any case.
constexpr auto P_Clear_Password = Cells({
    A::Send_Release_Injectors, A::Set_Password_Length, A::Announce_Next_Length, A::Write_Device_Password,
    A::Remember_Device_Password, A::Set_Config_Set_Length, A::Announce_Next_Length, A::Send_Config_Triplets,
    C::RPM_Map_Enabled, 9, C::Depend_Begin_Write, 7, A::Depend_Send_Size, A::Depend_Next_Chunk_Length,
    A::Announce_Next_Length, A::Depend_Send_Chunk, C::Depend_Complete, -4, A::Set_Map_Set_Length,
    A::Announce_Next_Length, A::Send_Map_Triplets, A::Set_Injector_Set_Length, A::Announce_Next_Length,
    A::Send_Injector_Triplets, A::End_Of_Write, O::Chain, 0
});

struct Program_Row {
    const char* name;
    // A view, not a copy: it points into the P_ arrays above, which live as long as the program
    // does.
    std::span<const int32_t> cells;
};

// In the order of Comm_Program_Id.
const Program_Row Programs[] = {
    {"Connect_Program", P_Connect},
    {"Monitoring_Loop", P_Monitoring},
    {"Control_Word_Program", P_Control_Word},
    {"Inject_Detect_Program", P_Inject_Detect},
    {"Read_Car_Number_Program", P_Read_Car_Number},
    {"Read_Config_Program", P_Read_Config},
    {"Read_Injector_Factors_Program", P_Read_Injector_Factors},
    {"Write_Car_Number_Program", P_Write_Car_Number},
    {"Write_Config_Program", P_Write_Config},
    {"Write_Map_Program", P_Write_Map},
    {"Write_Injector_Factors_Program", P_Write_Injector_Factors},
    {"Write_RPM_Map_Program", P_Write_RPM_Map},
    {"Work_Mode_Program", P_Work_Mode},
    {"Force_Injectors_Program", P_Force_Injectors},
    {"Release_Injectors_Program", P_Release_Injectors},
    {"Control_2_Program", P_Control_2},
    {"Read_Map_Tables_Program", P_Read_Map_Tables},
    {"Clear_Gas_Map_Program", P_Clear_Gas_Map},
    {"Clear_Petrol_Map_Program", P_Clear_Petrol_Map},
    {"Clear_Errors_Program", P_Clear_Errors},
    {"Write_Param_Program", P_Write_Param},
    {"RPM_Sensitivity_Program", P_RPM_Sensitivity},
    {"To_Loader_Program", P_To_Loader},
    {"Map_Control_Program", P_Map_Control},
    {"Service_Time_Program", P_Service_Time},
    {"Read_Service_Time_Program", P_Read_Service_Time},
    {"Set_Password_Program", P_Set_Password},
    {"Clear_Password_Program", P_Clear_Password},
};
// Catches a missing or surplus row, but not two rows in the wrong order: the tables are indexed by
// the id's number, so a swapped pair would still compile and load the wrong conversation.
static_assert(std::size(Programs) == size_t(Comm_Program_Id::Count));

using P = Comm_Program_Id;
using R = Comm_Request;

} // namespace

// id must name a real program: Count is one past the last row. The cells returned are the constant
// originals; the interpreter works on its own copy.
std::span<const int32_t> Comm_Program_Cells(Comm_Program_Id id)
{
    return Programs[size_t(id)].cells;
}

const char* Comm_Program_Name(Comm_Program_Id id)
{
    return Programs[size_t(id)].name;
}

// Maps a request code to its program; on false, id is left untouched. Parameter letters are tested
// first, since they all share one program. The codes for loading and saving the car file have no
// program and give false; Take_Request_Code deals with them itself.
bool Program_For_Request(uint8_t code, Comm_Program_Id& id)
{
    if (Is_Param_Letter_Request(code)) {
        id = P::Write_Param_Program;
        return true;
    }
    switch (code) {
    case R::Comm_Request_Work_Mode: id = P::Work_Mode_Program; return true;
    case R::Comm_Request_Write_Config: id = P::Write_Config_Program; return true;
    // One program serves both codes, because it reads the configuration and the map together.
    case R::Comm_Request_Read_Config:
    case R::Comm_Request_Read_Map: id = P::Read_Config_Program; return true;
    case R::Comm_Request_Write_Map: id = P::Write_Map_Program; return true;
    case R::Comm_Request_Force_Injectors: id = P::Force_Injectors_Program; return true;
    case R::Comm_Request_Release_Injectors: id = P::Release_Injectors_Program; return true;
    case R::Comm_Request_Control_2: id = P::Control_2_Program; return true;
    case R::Comm_Request_Read_Map_Tables: id = P::Read_Map_Tables_Program; return true;
    case R::Comm_Request_Clear_Gas_Map: id = P::Clear_Gas_Map_Program; return true;
    case R::Comm_Request_Clear_Petrol_Map: id = P::Clear_Petrol_Map_Program; return true;
    case R::Comm_Request_Clear_Errors: id = P::Clear_Errors_Program; return true;
    case R::Comm_Request_Write_Injector_Factors: id = P::Write_Injector_Factors_Program; return true;
    case R::Comm_Request_Read_Injector_Factors: id = P::Read_Injector_Factors_Program; return true;
    case R::Comm_Request_Write_Car_Number: id = P::Write_Car_Number_Program; return true;
    case R::Comm_Request_Read_Car_Number: id = P::Read_Car_Number_Program; return true;
    case R::Comm_Request_RPM_Sensitivity: id = P::RPM_Sensitivity_Program; return true;
    case R::Comm_Request_To_Loader: id = P::To_Loader_Program; return true;
    case R::Comm_Request_Map_Control: id = P::Map_Control_Program; return true;
    case R::Comm_Request_Inject_Detect: id = P::Inject_Detect_Program; return true;
    case R::Comm_Request_Write_RPM_Map: id = P::Write_RPM_Map_Program; return true;
    case R::Comm_Request_Set_Password: id = P::Set_Password_Program; return true;
    case R::Comm_Request_Clear_Password: id = P::Clear_Password_Program; return true;
    case R::Comm_Request_Control_Word: id = P::Control_Word_Program; return true;
    case R::Comm_Request_Service_Time_Set: id = P::Service_Time_Program; return true;
    case R::Comm_Request_Service_Time_Read: id = P::Read_Service_Time_Program; return true;
    default: return false;
    }
}

// The numbers here are the operands of Chain and follow neither the request codes nor the order of
// Comm_Program_Id. For instance 0 is Monitoring_Loop, 2 is Read_Config_Program and 6 is
// Write_Config_Program. Inserting an entry would shift every later number used in the programs.
bool Program_For_Chain(int32_t number, Comm_Program_Id& id)
{
    static const Comm_Program_Id chain[] = {
        P::Monitoring_Loop, P::Read_Car_Number_Program, P::Read_Config_Program, P::Count,
        P::Read_Injector_Factors_Program, P::Write_Car_Number_Program, P::Write_Config_Program,
        P::Write_Map_Program, P::Write_Injector_Factors_Program, P::Work_Mode_Program,
        P::Force_Injectors_Program, P::Release_Injectors_Program, P::Control_2_Program,
        P::Read_Map_Tables_Program, P::Clear_Gas_Map_Program, P::Clear_Petrol_Map_Program,
        P::Clear_Errors_Program, P::Write_Param_Program, P::RPM_Sensitivity_Program,
    };
    // P::Count marks number 3 as a gap, refused in the same way as a number outside the table.
    if (number < 0 || number >= int32_t(std::size(chain)) || chain[number] == P::Count)
        return false;
    id = chain[number];
    return true;
}

bool Is_Comm_Action(int32_t v)
{
    // The ranges have holes, such as 76 and 90 to 149. Examine reports a value in a hole as a
    // script error instead of passing it to host_, so a new action number must be added here too.
    return (v >= 21 && v <= 75) || (v >= 77 && v <= 89) || v == 150;
}

bool Is_Comm_Condition(int32_t v)
{
    return v >= 200 && v <= 212;
}

void Comm_Interpreter::Load_Cells(std::span<const int32_t> cells)
{
    // Stale cells of a longer program must never run after a shorter one.
    for (int i = 1; i < Cell_Count; ++i)
        Current_Program[size_t(i)] = 0;
    // Push_Program_Cell advances before it stores, so starting from 0 puts the first value in cell
    // 1 and leaves the flags in cell 0 alone.
    Program_Counter = 0;
    for (int32_t v : cells)
        Push_Program_Cell(v);
    Program_Counter = 1;
}

void Comm_Interpreter::Push_Program_Cell(int32_t value)
{
    // Cells beyond the buffer are dropped; the highest index ever written is Cell_Count - 1.
    if (Program_Counter + 1 >= Cell_Count)
        return;
    ++Program_Counter;
    Current_Program[size_t(Program_Counter)] = value;
}

void Comm_Interpreter::Load_Program(Comm_Program_Id id)
{
    Load_Cells(Comm_Program_Cells(id));
    Loaded = id;
    host_.Program_Loaded(id);
}

void Comm_Interpreter::Start_Connect_Program()
{
    Load_Program(Comm_Program_Id::Connect_Program);
    // Run_Comm_Program advances the counter before reading a cell, so it has to stand at 0 for
    // cell 1 to run first.
    Program_Counter = 0;
    Run_Comm_Program();
}

// Sends a timed-out request again by moving the counter back and running a step at once. As the
// step advances first, going back by 1 repeats the current cell and going back by 2 repeats the
// one before it. For any other command it returns false, with the counter unmoved and no step run.
bool Comm_Interpreter::Timeout_Reentry(uint8_t cmd)
{
    if (cmd == '1') {
        Program_Counter -= 1;
    } else if (cmd >= '2' && cmd <= '4') {
        Program_Counter -= 2;
    } else if (cmd == Depend_Chunk_Read) {
        // Asking the same chunk again would get the next one and shift the rest of the map: the
        // size request takes the controller back to the block's first byte.
        int32_t ask = Program_Counter;
        while (ask >= 1 && Cell(ask) != int32_t(Comm_Action::Depend_Ask_Size))
            --ask;
        // One before the size request, so that the step's first advance lands on it: in P_Connect
        // that request is cell 36 and the counter becomes 35. If the program has no such cell,
        // only the current cell is repeated.
        Program_Counter = ask >= 1 ? ask - 1 : Program_Counter - 1;
    } else {
        return false;
    }
    // Holds only during this repeated step, and is taken back as soon as the step returns.
    Reentry_Step = true;
    Run_Comm_Program();
    Reentry_Step = false;
    return true;
}

void Comm_Interpreter::Comm_Program_Error()
{
    if (Comm_Error_Shown())
        return;
    // Loading a program clears cells from 1 upwards, so this mark in cell 0 outlasts a change of
    // program.
    Current_Program[0] |= 0x100;
    // The number shown as "Script number" is the cell index within the loaded program, and
    // "Script" is the value in that cell.
    std::string text = "Error In Script\n\rScript number : " + std::to_string(Program_Counter) +
                       "\n\rScript : " + std::to_string(Cell(Program_Counter));
    host_.Script_Error(text);
}

// Unlike a plain script error, this also ends the step and tells host_, even when the error text
// has been shown before.
void Comm_Interpreter::Runaway()
{
    Comm_Program_Error();
    Set_Step_End();
    host_.Program_Runaway();
}

// Runs the cell under the counter if it is End, an action (20 to 199) or a condition (200 to 254).
// Other opcodes are not handled here, so a jump must land on one of these three. A bad value is
// reported but does not end the step, which goes on with the next cell.
void Comm_Interpreter::Examine()
{
    const int32_t v = Cell(Program_Counter);
    if (v == int32_t(Comm_Opcode::End)) {
        Set_Step_End();
    } else if (v >= 20 && v <= 199) {
        // Tested ahead of Is_Comm_Action because the interpreter carries it out itself; host_ only
        // supplies the write kind. A kind that is none of the three writes falls back to polling.
        if (v == int32_t(Comm_Action::Continue_Write_Program)) {
            // Continue a write by its kind; the new program's cell 1 runs next in this step.
            switch (host_.CFG_Write_Kind()) {
            case Comm_Request_Write_Config: Load_Program(Comm_Program_Id::Write_Config_Program); break;
            case Comm_Request_Write_Map: Load_Program(Comm_Program_Id::Write_Map_Program); break;
            case Comm_Request_Write_Injector_Factors: Load_Program(Comm_Program_Id::Write_Injector_Factors_Program); break;
            default: Load_Program(Comm_Program_Id::Monitoring_Loop); break;
            }
            // The load left the counter at 1, and the loop in Run_Comm_Program will advance it
            // once more.
            Program_Counter = 0;
        } else if (Is_Comm_Action(v)) {
            host_.Run_Action(Comm_Action(v));
        } else {
            Comm_Program_Error();
        }
    } else if (v >= 200 && v <= 254) {
        bool result = true;
        if (Is_Comm_Condition(v))
            result = host_.Test_Condition(Comm_Condition(v));
        else
            Comm_Program_Error();
        // One cell passes over the operand, and the loop's own advance then reaches the cell
        // behind it. An unknown condition counts as true, so its operand is not run as code.
        if (result)
            Program_Counter += 1;
        else
            Program_Counter += Cell(Program_Counter + 1);
        // A condition takes no step of its own: the cell it selects runs in the same step.
        Clear_Step_End();
    } else {
        Comm_Program_Error();
    }
}

void Comm_Interpreter::Take_Request_Code()
{
    const uint8_t code = host_.Request_Code();
    if (code != 0) {
        Comm_Program_Id id;
        if (Program_For_Request(code, id)) {
            Load_Program(id);
        } else if (code == Comm_Request_Load_CFG_File) {
            // Clearing the code here keeps the block below from moving the counter, so the current
            // program simply goes on with its next cell after the file job.
            host_.Set_Request_Code(0);
            host_.Load_Car_Config_File();
        } else if (code == Comm_Request_Save_CFG_File) {
            host_.Set_Request_Code(0);
            host_.Save_Car_Config_File();
        }
    }
    // After a load the step starts at cell 1; a code without a program runs the cell of the last
    // request again, so that request goes out again.
    if (host_.Request_Code() != 0) {
        host_.Set_Request_Code(0);
        Program_Counter -= 1;
    }
}

// Returns true when the counter now stands on a cell that Examine should run in the same pass, and
// false when it stands on an operand that must be passed over.
bool Comm_Interpreter::Run_Opcode(Comm_Opcode op)
{
    const int32_t at = Program_Counter;
    switch (op) {
    case Comm_Opcode::Go_To: Program_Counter = Cell(at + 1); return true;
    case Comm_Opcode::Go_By: Program_Counter = at + Cell(at + 1); return true;
    case Comm_Opcode::Loop: {
        const int32_t k = Cell(at + 1), n = Cell(at + 2);
        if (!In_Range(at + 3)) {
            Runaway();
            return false;
        }
        // A reference into the working copy of the program, so the count survives from step to
        // step; loading the program again starts it from 0.
        int32_t& counter = Current_Program[size_t(at + 3)];
        if (counter < n) {
            ++counter;
            Program_Counter = at - k;
        } else {
            // Set back so that the loop counts in full if the program comes past it again.
            counter = 0;
            Program_Counter = at + 4;
        }
        return true;
    }
    case Comm_Opcode::Wait:
        host_.Start_Wait(Cell(at + 1));
        Program_Counter = at + 2;
        return true;
    case Comm_Opcode::Chain: {
        Program_Counter = at + 1;
        Comm_Program_Id id;
        if (Program_For_Chain(Cell(Program_Counter), id)) {
            // Loading leaves the counter at 1, and returning true makes Examine run that first
            // cell without another advance.
            Load_Program(id);
            return true;
        }
        // Go on after the operand; the operand itself is no cell to run.
        Comm_Program_Error();
        return false;
    }
    case Comm_Opcode::Write_Letter:
        Program_Counter = at + 1;
        host_.Write_Param(Cell(Program_Counter));
        return false;
    case Comm_Opcode::End: break;
    }
    return true;
}

// One step of the conversation. The timers are off while it runs and the watchdog is started on
// the way out, which the error exits reach too, since they only break out of the loop.
void Comm_Interpreter::Run_Comm_Program()
{
    host_.Step_Timers_Off();
    Take_Request_Code();

    // Bounds the cells run in one step, so a program that circles without ever ending its step
    // stops as a runaway instead of hanging the caller.
    int budget = Step_Cell_Budget;
    do {
        if (--budget < 0) {
            Runaway();
            break;
        }
        ++Program_Counter;
        if (!In_Range(Program_Counter)) {
            Runaway();
            break;
        }
        const int32_t v = Current_Program[size_t(Program_Counter)];
        if (v >= int32_t(Comm_Opcode::Go_To) && v <= int32_t(Comm_Opcode::Write_Letter)) {
            const bool examine = Run_Opcode(Comm_Opcode(v));
            if (Comm_Step_End())
                break;
            if (!examine)
                continue;
            // Go_To, Go_By and Loop take their target from program cells, so the counter needs a
            // second range check before it is used as an index.
            if (!In_Range(Program_Counter)) {
                Runaway();
                break;
            }
        }
        Examine();
    } while (!Comm_Step_End());

    // Left set, the flag would stop the next step after its first cell.
    Clear_Step_End();
    host_.Watchdog_On();
}

} // namespace comm
