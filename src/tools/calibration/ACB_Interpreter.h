#pragma once
// The interpreter of the auto-calibration and adjustment programs: 100 int32 cells, a program
// counter, the jump, loop and operand opcodes, and the dispatch of actions (20..199) and
// conditions (200..254) to the steps. Separate from the link's communication programs.
#include <array>
#include <cstdint>
#include <span>

namespace calibration {

inline constexpr int32_t ACB_Program_Cells = 100;

// Control opcodes.
inline constexpr int32_t ACB_Op_Stop = 0;
inline constexpr int32_t ACB_Op_Jump = 2;
inline constexpr int32_t ACB_Op_Loop = 3;
inline constexpr int32_t ACB_Op_Operand = 4;

struct ACB_Machine {
    // Cells 1..100 (index 0 unused).
    std::array<int32_t, ACB_Program_Cells + 1> ACB_Program{};
    int32_t ACB_PC = 0;            // the cell last dispatched
    uint8_t ACB_Step_Wait = 0;     // a step waits: the interpreter returns
    int32_t ACB_Wait_Ticks = 0;    // replies to wait; below 0 while a transmission is under way
    int32_t ACB_Operand = 0;
    int32_t ACB_Second_Ticks = 3;  // the wait opcode 4 sets
    // The first script error since program start is the only one reported.
    uint8_t ACB_Error_Shown = 0;

    int32_t Cell(int32_t n) const { return n >= 1 && n <= ACB_Program_Cells ? ACB_Program[size_t(n)] : 0; }
};

// What the cells call.
class ACB_Dispatch {
public:
    virtual ~ACB_Dispatch() = default;
    // Runs action op (20..199); false when the number has no action.
    virtual bool Action(ACB_Machine& m, int32_t op) = 0;
    // Evaluates the condition of base number `base` (200, 202, 204, 206, 208, 210, 212, 213);
    // the interpreter negates it for the paired number.
    virtual bool Condition(ACB_Machine& m, int32_t base) = 0;
    // A cell without meaning (`pc`, `value`), reported once since program start.
    virtual void Script_Error(ACB_Machine& m, int32_t pc, int32_t value) = 0;
    // The counter left cells 1..100, or the program ran on without ever waiting: the run ends.
    virtual void Program_Fault(ACB_Machine& m) = 0;
};

// ACB_PC := ACB_PC + 1, then cell ACB_PC := value (nothing beyond cell 100).
void ACB_Emit(ACB_Machine& m, int32_t value);
// Writes the listing from cell 1; cells past it keep what they held. ACB_PC ends at 0.
void ACB_Load_Listing(ACB_Machine& m, std::span<const int32_t> cells);

// The base condition of a condition number and whether it is negated; false for 215..254 and
// anything outside 200..214.
bool ACB_Condition_Base(int32_t op, int32_t& base, bool& negated);

// Runs from the cell after ACB_PC until a step waits (then clears the wait).
void Run_ACB_Program(ACB_Machine& m, ACB_Dispatch& d);

// Cells one call may dispatch before the program counts as running away.
inline constexpr int32_t ACB_Max_Cells_Per_Run = 10000;

} // namespace calibration
