#pragma once
// Int-coded communication programs of the List_Protocol and the interpreter that runs them.
//
// A program is a list of 32-bit cells: control opcodes 0..6, actions 20..199 and conditions 200..254
// with a jump operand. Each call of Run_Comm_Program runs cells until a request frame has been queued
// (the step ends), so the next reply continues the program at the next cell.
#include "link/Comm_Request.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace comm {

// Control opcodes; each but End takes the operands given with it.
enum class Comm_Opcode : int32_t {
    End = 0,           // ends the step
    Go_To = 1,         // n: go to cell n
    Go_By = 2,         // k: go to the cell k after this one
    Loop = 3,          // k, n, c: while counter c < n, c += 1 and go back k cells; else c := 0, go on
    Wait = 4,          // t: start Timer_Wait for t ms
    Chain = 5,         // p: load the program of chain number p
    Write_Letter = 6,  // L: queue the single write of letter L; the step ends
};

// Actions (cells 20..199).
enum class Comm_Action : int32_t {
    Send_Identify = 21,
    Request_Identification = 22,
    Parse_Identification = 23,
    Link_Established = 24,
    Request_Live_List = 25,
    Decode_Live_Data = 26,
    Set_Initial_Read = 27,
    Clear_Initial_Read = 28,
    Request_Car_Number = 29,
    Car_Number_From_Reply = 30,
    Request_Config_Block = 31,
    Parse_Config_Reply = 32,
    Request_Map_Block = 33,
    Decode_Map_Block = 34,
    Request_Gas_MAP_Layer = 35,
    Decode_Gas_MAP_Layer = 36,
    Request_Petrol_MAP_Layer = 37,
    Decode_Petrol_MAP_Layer = 38,
    Request_Injector_Factors = 39,
    Decode_Injector_Factors = 40,
    Request_MAP_Layer = 41,
    Decode_MAP_Layer_By_State = 42,
    Set_Car_Number_Length = 43,
    Set_Config_Set_Length = 44,
    Set_Map_Set_Length = 45,
    Set_Injector_Set_Length = 46,
    Announce_Next_Length = 47,
    Send_Car_Number_Frame = 48,
    Send_Config_Triplets = 49,
    Send_Map_Triplets = 50,
    Send_Injector_Triplets = 51,
    Reset_Request_Length = 52,
    Continue_Write_Program = 53,
    End_Of_Write = 54,
    Send_Next_Work_Mode = 55,
    Send_Force_Injectors = 56,
    Send_Release_Injectors = 57,
    Send_Control_2 = 58,
    Request_Clear_Gas_Layer = 59,
    Request_Clear_Petrol_Layer = 60,
    Request_Clear_Errors = 61,
    Write_RPM_Sensitivity = 62,
    No_Effect_63 = 63,  // kept in the RPM-sensitivity program, does nothing
    No_Effect_64 = 64,
    Show_Loader = 65,
    Send_Control_Word = 66,
    Clear_Detect_Bit = 67,
    Depend_Next_Chunk_Length = 68,
    Depend_Send_Size = 69,
    Depend_Ask_Size = 70,
    Depend_Send_Chunk = 71,
    Depend_Ask_Chunk = 72,
    Depend_Store_Size = 73,
    Depend_Store_Chunk = 74,
    Depend_Decode_Block = 75,
    Show_Receive_Data_On = 77,
    Show_Receive_Data_Off = 78,
    Set_Password_Length = 79,
    Write_Device_Password = 80,
    Read_Device_Password = 81,
    Remember_Device_Password = 82,
    Decode_Device_Password = 83,
    CLB_Copy_MAP_Layer = 84,
    CLB_Keep_MAP_Layer = 85,
    Set_Service_Time_Length = 86,
    Send_Service_Time = 87,
    Request_Service_Time = 88,
    Decode_Service_Time = 89,
    Show_Inject_Detect_Result = 150,
};

// Conditions (cells 200..254), each followed by its jump: true goes on after the jump operand,
// false goes to the condition's cell + jump + 1.
enum class Comm_Condition : int32_t {
    Check_Protocol_Version = 200,
    Map_Button_Down = 201,
    Save_Load_Data = 202,
    No_Auto_Calibration = 203,
    Saved_Bit_Clear = 204,
    Wait_Over = 205,
    Map_Reread = 206,
    Save_Reported = 207,
    RPM_Map_Enabled = 208,
    Depend_Complete = 209,
    Depend_Begin_Write = 210,
    Password_Check_Enabled = 211,
    Has_Service_Time = 212,
};

// Built-in programs. The number is internal; chain numbers and request codes map onto it.
enum class Comm_Program_Id : uint8_t {
    Connect_Program,
    Monitoring_Loop,
    Control_Word_Program,
    Inject_Detect_Program,
    Read_Car_Number_Program,
    Read_Config_Program,
    Read_Injector_Factors_Program,
    Write_Car_Number_Program,
    Write_Config_Program,
    Write_Map_Program,
    Write_Injector_Factors_Program,
    Write_RPM_Map_Program,
    Work_Mode_Program,
    Force_Injectors_Program,
    Release_Injectors_Program,
    Control_2_Program,
    Read_Map_Tables_Program,
    Clear_Gas_Map_Program,
    Clear_Petrol_Map_Program,
    Clear_Errors_Program,
    Write_Param_Program,
    RPM_Sensitivity_Program,
    To_Loader_Program,
    Map_Control_Program,
    Service_Time_Program,
    Read_Service_Time_Program,
    Set_Password_Program,
    Clear_Password_Program,
    Count
};

// The cells of a built-in program, from cell 1.
std::span<const int32_t> Comm_Program_Cells(Comm_Program_Id id);
const char* Comm_Program_Name(Comm_Program_Id id);

// Program for a pending Request_Code; false for codes without one (9 and 10 included).
bool Program_For_Request(uint8_t code, Comm_Program_Id& id);
// Program for a chain number (operand of opcode 5); false for numbers without one.
bool Program_For_Chain(int32_t number, Comm_Program_Id& id);

// Action and condition numbers the interpreter knows.
bool Is_Comm_Action(int32_t v);
bool Is_Comm_Condition(int32_t v); // 200..212

// What actions, conditions and the other cells do outside the interpreter.
class Comm_Host {
public:
    virtual ~Comm_Host() = default;
    virtual uint8_t Request_Code() const = 0;
    virtual void Set_Request_Code(uint8_t code) = 0;
    virtual void Load_Car_Config_File() = 0; // code 9
    virtual void Save_Car_Config_File() = 0; // code 10
    // Switch Timer_Sending and Timer_Connect off at the start of a step; Timer_Connect on at its end.
    virtual void Step_Timers_Off() = 0;
    virtual void Watchdog_On() = 0;
    virtual void Run_Action(Comm_Action action) = 0;       // as Is_Comm_Action holds, not Continue_Write_Program
    virtual bool Test_Condition(Comm_Condition condition) = 0;
    virtual void Write_Param(int32_t letter) = 0;      // opcode 6: queue the single write of a letter
    virtual void Start_Wait(int32_t ms) = 0;           // opcode 4: Timer_Wait
    virtual uint8_t CFG_Write_Kind() const = 0;        // read by Continue_Write_Program
    virtual void Program_Loaded(Comm_Program_Id id) {} // e.g. Write_Param_Program builds its set
    virtual void Script_Error(const std::string& text) = 0;
    // The program ran out of its cells or looped without queuing a request; the host recovers.
    virtual void Program_Runaway() = 0;
};

class Comm_Interpreter {
public:
    static constexpr int Cell_Count = 101;     // cell 0 holds the step-end and error-shown bytes
    static constexpr int Step_Cell_Budget = 2000; // cells one step may run before it counts as a runaway

    // Program_Counter and Comm_Step_End live where the frame layer reaches them (its time-out rule
    // steps the counter back, Queue_Tx_Frame ends the step); by default in the interpreter itself.
    explicit Comm_Interpreter(Comm_Host& host) : Comm_Interpreter(host, own_counter_, own_step_end_) {}
    Comm_Interpreter(Comm_Host& host, int32_t& program_counter, uint8_t& step_end)
        : Program_Counter(program_counter), step_end_(step_end), host_(host)
    {
    }

    // One step (called after an accepted 0x17 reply, after a time-out re-entry, and at connect).
    void Run_Comm_Program();
    // Builds the Connect_Program cell by cell and runs its first step.
    void Start_Connect_Program();
    // Time-out of a 0x17 frame with command cmd: "1" repeats the announcement, "2".."4" the announcement
    // and then the frame, a lost RPM-dependence chunk ("7") starts the map read again at its size
    // request. Returns false for other commands (the caller sends the frame again).
    bool Timeout_Reentry(uint8_t cmd);

    // Loads a built-in program at cell 1 (cells past it cleared) with Program_Counter := 1.
    void Load_Program(Comm_Program_Id id);
    // Loads arbitrary cells (tests, and the pushed programs).
    void Load_Cells(std::span<const int32_t> cells);
    void Push_Program_Cell(int32_t value);

    // Queue_Tx_Frame ends the step through this.
    void Set_Step_End() { step_end_ = 1; }
    bool Comm_Step_End() const { return step_end_ != 0; }
    // Kept in the second byte of cell 0.
    bool Comm_Error_Shown() const { return (Current_Program[0] & 0x100) != 0; }

    std::array<int32_t, Cell_Count> Current_Program{};
    Comm_Program_Id Loaded = Comm_Program_Id::Monitoring_Loop;
    // Set while a time-out re-entry runs its step. Such a step answers no reply, so it must not
    // restart the link watchdog: a dead line would otherwise repeat "1" for ever unreported.
    bool Reentry_Step = false;

private:
    int32_t own_counter_ = 0;
    uint8_t own_step_end_ = 0;

public:
    int32_t& Program_Counter;

private:
    uint8_t& step_end_;
    void Clear_Step_End() { step_end_ = 0; }
    void Comm_Program_Error();
    bool In_Range(int32_t pc) const { return pc >= 1 && pc < Cell_Count; }
    int32_t Cell(int32_t pc) const { return In_Range(pc) ? Current_Program[size_t(pc)] : 0; }
    void Examine();
    void Runaway();
    // A pending Request_Code loads its program (or loads or saves the car file) at a step's start.
    void Take_Request_Code();
    // Carries out the control opcode at Program_Counter; true when the cell it leads to runs now.
    bool Run_Opcode(Comm_Opcode op);

    Comm_Host& host_;
};

} // namespace comm
