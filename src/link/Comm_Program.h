#pragma once
// Int-coded communication programs of the List_Protocol and the interpreter that runs them.
//
// A program is a list of 32-bit cells: control opcodes 0..6, actions 20..199 and conditions 200..254
// with a jump operand. Each call of Run_Comm_Program runs cells until a request frame has been queued
// (the step ends), so the next reply continues the program at the next cell.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace comm {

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

// Action and condition numbers the language knows.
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
    virtual void Run_Action(int32_t action) = 0;       // 21..150 as Is_Comm_Action holds, not 53
    virtual bool Test_Condition(int32_t condition) = 0; // 200..212
    virtual void Write_Param(int32_t letter) = 0;      // opcode 6: queue the single write of a letter
    virtual void Start_Wait(int32_t ms) = 0;           // opcode 4: Timer_Wait
    virtual uint8_t CFG_Write_Kind() const = 0;        // action 53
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
    // and then the frame. Returns false for other commands (the caller sends the frame again).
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

    Comm_Host& host_;
};

} // namespace comm
