/*
 * Executes a cell program as a resumable machine: a call dispatches cells until a step sets
 * ACB_Step_Wait, and the next call goes on after ACB_PC. Jump, loop and operand cells only move
 * the counter, and the cell they land on is dispatched in the same pass. Loop counters live in the
 * program's own cells, so loading a listing sets them afresh.
 */
#include "tools/calibration/ACB_Interpreter.h"


namespace calibration {

void ACB_Emit(ACB_Machine& m, int32_t value)
{
    m.ACB_PC += 1;
    if (m.ACB_PC >= 1 && m.ACB_PC <= ACB_Program_Cells)
        m.ACB_Program[size_t(m.ACB_PC)] = value;
}

void ACB_Load_Listing(ACB_Machine& m, std::span<const int32_t> cells)
{
    m.ACB_PC = 0;
    for (int32_t v : cells)
        ACB_Emit(m, v);
    // The interpreter advances before it reads, so 0 makes cell 1 the first one run.
    m.ACB_PC = 0;
}

bool ACB_Condition_Base(int32_t op, int32_t& base, bool& negated)
{
    negated = false;
    // Up to 211 an odd number negates the even one below it: 203 gives base 202, negated. 212 has
    // no partner, which shifts the last pair to 213 and 214.
    if (op >= 200 && op <= 211) {
        base = op & ~1;
        negated = (op & 1) != 0;
        return true;
    }
    if (op == 212 || op == 213) {
        base = op;
        return true;
    }
    if (op == 214) {
        base = 213;
        negated = true;
        return true;
    }
    return false;
}

namespace {

bool In_Cells(int32_t n) { return n >= 1 && n <= ACB_Program_Cells; }

void Error(ACB_Machine& m, ACB_Dispatch& d, int32_t pc)
{
    d.Script_Error(m, pc, m.Cell(pc));
}

void Fault(ACB_Machine& m, ACB_Dispatch& d)
{
    Error(m, d, m.ACB_PC);
    // A wait left set would make the next program return after its first cell.
    m.ACB_Step_Wait = 0;
    d.Program_Fault(m);
}

} // namespace

void Run_ACB_Program(ACB_Machine& m, ACB_Dispatch& d)
{
    for (int32_t count = 0;; ++count) {
        if (count >= ACB_Max_Cells_Per_Run) {
            Fault(m, d);
            return;
        }
        m.ACB_PC += 1;
        const int32_t p = m.ACB_PC;
        if (!In_Cells(p)) {
            Fault(m, d);
            return;
        }
        const int32_t c = m.ACB_Program[size_t(p)];
        if (c == ACB_Op_Jump || c == ACB_Op_Operand) {
            if (!In_Cells(p + 1)) {
                Fault(m, d);
                return;
            }
            const int32_t v = m.ACB_Program[size_t(p + 1)];
            if (c == ACB_Op_Jump) {
                m.ACB_PC = p + v;
            } else {
                m.ACB_Operand = v;
                m.ACB_Wait_Ticks = m.ACB_Second_Ticks;
                m.ACB_PC = p + 2;
            }
        } else if (c == ACB_Op_Loop) {
            if (!In_Cells(p + 3)) {
                Fault(m, d);
                return;
            }
            const int32_t k = m.ACB_Program[size_t(p + 1)];
            const int32_t n = m.ACB_Program[size_t(p + 2)];
            int32_t& counter = m.ACB_Program[size_t(p + 3)];
            // The cells are 3, k, n, counter. The k cells before the loop run n more times, then
            // the counter returns to 0 so that the loop can be entered again.
            if (counter < n) {
                counter += 1;
                m.ACB_PC = p - k;
            } else {
                counter = 0;
                m.ACB_PC = p + 4;
            }
        }
        const int32_t at = m.ACB_PC;
        if (!In_Cells(at)) {
            Fault(m, d);
            return;
        }
        const int32_t v = m.ACB_Program[size_t(at)];
        if (v == ACB_Op_Stop) {
            // Stop only pauses: ACB_PC stays on this cell and the next call continues behind it.
            m.ACB_Step_Wait = 1;
        } else if (v >= 20 && v <= 199) {
            if (!d.Action(m, v))
                Error(m, d, at);
        } else if (v >= 200 && v <= 254) {
            int32_t base = 0;
            bool negated = false;
            if (!ACB_Condition_Base(v, base, negated)) {
                Error(m, d, at);
                // Without this the operand would be dispatched as an opcode of its own.
                m.ACB_PC = at + 1;  // over the operand
            } else {
                const int32_t k = m.Cell(at + 1);
                const bool result = d.Condition(m, base) != negated;
                m.ACB_PC = at + 1;
                // The pass begins by adding 1, so a failed condition goes on at cell at + k + 1,
                // whereas a jump runs its target cell itself.
                if (!result)
                    m.ACB_PC = at + k;
                m.ACB_Step_Wait = 0;
            }
        } else {
            Error(m, d, at);
        }
        if (m.ACB_Step_Wait) {
            m.ACB_Step_Wait = 0;
            return;
        }
    }
}

} // namespace calibration
