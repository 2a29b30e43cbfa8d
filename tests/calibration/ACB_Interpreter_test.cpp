// The auto-calibration interpreter on its own: small programs walked by a dispatcher that records
// every action and answers the conditions from a script, then each built-in listing walked to its
// end; the script error reported once since start.
#include "tools/calibration/ACB_Interpreter.h"
#include "tools/calibration/ACB_Script.h"
#include "tools/calibration/ACB_Steps.h"
#include "core/Show_Message.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace calibration;

namespace {

// Records "A<op>" per action (with the operand of 43), "C<base>=<0|1>" per condition and
// "E<pc>:<value>" per script error; "F" when the program faults. Action 60 waits; in walk mode
// every action waits, so each call of the interpreter dispatches one step.
class Scripted final : public ACB_Dispatch {
public:
    std::deque<bool> answers;
    std::vector<std::string> trace;
    std::vector<int32_t> actions;
    bool walk = false;
    bool ended = false;

    bool Action(ACB_Machine& m, int32_t op) override
    {
        if (op == 43) {
            m.ACB_PC += 1;
            trace.push_back("A43:" + std::to_string(m.Cell(m.ACB_PC)));
            actions.push_back(op * 1000 + m.Cell(m.ACB_PC));
        } else {
            trace.push_back("A" + std::to_string(op));
            actions.push_back(op);
        }
        if (op == 99 || op == 149)
            ended = true;
        if (op == 60 || walk || ended)
            m.ACB_Step_Wait = 1;
        return op != 77;  // 77: a number without a step
    }
    bool Condition(ACB_Machine&, int32_t base) override
    {
        bool r = false;
        if (!answers.empty()) {
            r = answers.front();
            answers.pop_front();
        }
        trace.push_back("C" + std::to_string(base) + "=" + (r ? "1" : "0"));
        return r;
    }
    void Script_Error(ACB_Machine&, int32_t pc, int32_t value) override
    {
        trace.push_back("E" + std::to_string(pc) + ":" + std::to_string(value));
    }
    void Program_Fault(ACB_Machine& m) override
    {
        trace.push_back("F");
        ended = true;
    }
};

ACB_Machine Machine_With(const std::vector<int32_t>& cells)
{
    ACB_Machine m;
    m.ACB_Second_Ticks = 16;
    ACB_Load_Listing(m, cells);
    return m;
}

std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& x : v)
        s += (s.empty() ? "" : " ") + x;
    return s;
}

struct Program_Row {
    const char* name;
    std::vector<int32_t> cells;
    std::deque<bool> answers;
    std::string trace;  // one call of the interpreter
    int32_t pc_after;
};

} // namespace

TEST(ACB_Interpreter, Small_Programs_Table)
{
    const std::vector<Program_Row> rows = {
        // Jump: cell 1 jumps by 3 and cell 4 runs in the same pass; cell 3 is never run.
        {"jump forward", {2, 3, 21, 22, 23, 0}, {}, "A22 A23", 6},
        // Loop k=1 n=2 at cell 2: cell 1 runs once before and twice through the loop.
        {"loop with counter", {21, 3, 1, 2, 0, 22, 0}, {}, "A21 A21 A21 A22", 7},
        // Condition at 1, operand 3: true goes on at 3, false at 1 + 3 + 1 = 5.
        {"true target", {200, 3, 21, 0, 22, 0}, {true}, "C200=1 A21", 4},
        {"false target", {200, 3, 21, 0, 22, 0}, {false}, "C200=0 A22", 6},
        // Operand: 4 stores 7 and the cell after its operand runs directly.
        {"operand then action", {4, 7, 21, 0}, {}, "A21", 4},
        // A waiting action returns; the rest waits for the next call.
        {"wait leaves", {21, 60, 22, 0}, {}, "A21 A60", 2},
        // Cells without meaning are reported and skipped: 5, 1, 255, -3, 77 (no step).
        {"bad cells skipped", {5, 21, 1, 255, -3, 77, 0}, {}, "E1:5 A21 E3:1 E4:255 E5:-3 A77 E6:77", 7},
        // A jump landing on a control cell reports it instead of running it.
        {"jump onto control cell", {2, 2, 4, 7, 22, 0}, {}, "E3:4 E4:7 A22", 6},
        // 215..254: reported, its operand skipped.
        {"unknown condition", {215, 9, 21, 0}, {}, "E1:215 A21", 4},
        // The counter leaving cells 1..100 ends the run with the error.
        {"jump below cell 1", {21, 2, -5}, {}, "A21 E-3:0 F", -3},
        {"jump above cell 100", {2, 150}, {}, "E151:0 F", 151},
        // A condition that keeps sending the counter back without a wait runs away.
        {"runaway without wait", {212, -1}, {}, "", 0},
    };
    for (const Program_Row& row : rows) {
        SCOPED_TRACE(row.name);
        ACB_Machine m = Machine_With(row.cells);
        Scripted d;
        d.answers = row.answers;
        Run_ACB_Program(m, d);
        if (std::string(row.name) == "runaway without wait") {
            ASSERT_FALSE(d.trace.empty());
            EXPECT_EQ(d.trace.back(), "F");
            EXPECT_EQ(d.trace.size(), size_t(ACB_Max_Cells_Per_Run) + 2);  // conditions, error, fault
            continue;
        }
        EXPECT_EQ(Join(d.trace), row.trace);
        EXPECT_EQ(m.ACB_PC, row.pc_after);
        EXPECT_EQ(m.ACB_Step_Wait, 0) << "the wait is cleared on return";
    }
}

TEST(ACB_Interpreter, Loop_Counter_Lives_In_The_Cell_And_Returns_To_Zero)
{
    ACB_Machine m = Machine_With({60, 3, 1, 2, 0, 0});
    Scripted d;
    Run_ACB_Program(m, d);
    EXPECT_EQ(m.ACB_Program[5], 0);
    Run_ACB_Program(m, d);  // loop: counter 1, back to cell 1
    EXPECT_EQ(m.ACB_Program[5], 1);
    Run_ACB_Program(m, d);
    EXPECT_EQ(m.ACB_Program[5], 2);
    Run_ACB_Program(m, d);  // done: counter back to 0, cell 5's stop
    EXPECT_EQ(m.ACB_Program[5], 0);
    EXPECT_EQ(Join(d.trace), "A60 A60 A60");
}

TEST(ACB_Interpreter, Operand_Sets_Register_And_One_Second_Wait)
{
    ACB_Machine m = Machine_With({4, -6, 60, 0});
    Scripted d;
    Run_ACB_Program(m, d);
    EXPECT_EQ(m.ACB_Operand, -6);
    EXPECT_EQ(m.ACB_Wait_Ticks, 16);
    EXPECT_EQ(m.ACB_PC, 3);
}

TEST(ACB_Interpreter, Each_Condition_And_Its_Negation)
{
    // (cell value, base asked, negated)
    struct Pair {
        int32_t op;
        int32_t base;
        bool negated;
    };
    const Pair pairs[] = {{200, 200, false}, {201, 200, true}, {202, 202, false}, {203, 202, true},
                          {204, 204, false}, {205, 204, true}, {206, 206, false}, {207, 206, true},
                          {208, 208, false}, {209, 208, true}, {210, 210, false}, {211, 210, true},
                          {212, 212, false}, {213, 213, false}, {214, 213, true}};
    for (const Pair& p : pairs) {
        for (bool base_result : {true, false}) {
            SCOPED_TRACE(std::to_string(p.op) + (base_result ? " base true" : " base false"));
            ACB_Machine m = Machine_With({p.op, 3, 21, 0, 22, 0});
            Scripted d;
            d.answers = {base_result};
            Run_ACB_Program(m, d);
            const bool taken = base_result != p.negated;
            EXPECT_EQ(Join(d.trace), "C" + std::to_string(p.base) + "=" + (base_result ? "1" : "0") +
                                         (taken ? " A21" : " A22"));
        }
    }
}

namespace {

struct Walk_Row {
    ACB_Listing listing;
    std::deque<bool> answers;
    std::vector<int32_t> actions;  // 43 with operand n as 43000 + n
};

std::vector<int32_t> Seq(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

const std::vector<int32_t> Supports = Seq({{37}, std::vector<int32_t>(31, 38), {39, 199}});

} // namespace

TEST(ACB_Interpreter, Built_In_Listings_Walked)
{
    const std::vector<Walk_Row> rows = {
        // Fast: stage 1 in range at once; stage 2 out, one correction, then in range; order done.
        {ACB_Listing::Fast,
         {false, true, false, false, true, true, true},
         Seq({{21, 22, 53, 23, 24, 27, 28, 31, 53, 23, 24, 27, 28, 31, 32, 29, 31, 53, 34, 35}, Supports, {99}})},
        // Fast: the correction refused keeps the best curve (33) and goes to the next stage.
        {ACB_Listing::Fast,
         {false, false, false, true},
         Seq({{21, 22, 53, 23, 24, 27, 28, 31, 33, 34, 35}, Supports, {99}})},
        // Progressive: the idle fit after each petrol sample; a correction, then in range; then a
        // refused correction.
        {ACB_Listing::Progressive,
         {false, false, true, true, false, false, false, true},
         Seq({{21, 22, 53, 23, 24, 27, 56, 28, 31, 32, 29, 31, 53, 23, 24, 27, 56, 28, 31, 33, 34, 35}, Supports, {99}})},
        // Only OFFSET: shifted once, then the shift refused keeps the best offset curve (55).
        {ACB_Listing::Offset,
         {false, false, true, false, false, true},
         Seq({{54, 22, 53, 23, 24, 27, 28, 31, 32, 29, 31, 55, 34, 35}, Supports, {99}})},
        // High R.P.M.: the speed asked until above 2000, held for the count-down (once too low
        // and asked again would go to cell 7), back to idle, one correction, then in range.
        {ACB_Listing::High_RPM,
         {false, true, true, false, true, true, true, false, false, true, true},
         Seq({{21, 22, 50, 24, 27, 51, 45, 44, 47, 47, 23, 49, 46, 44, 48, 48, 43039, 47, 47, 43040, 52, 29, 31, 32, 29,
               31, 53, 34, 35},
              Supports,
              {99}})},
        // The stop program: gauge, start map back, supports, final step.
        {ACB_Listing::Stop, {}, Seq({{40, 36}, Supports, {99}})},
        // The adjustment: one group, then done.
        {ACB_Listing::ADJ, {false, true}, {100, 104, 24, 27, 102, 28, 31, 103, 101, 20, 105, 106, 199, 99}},
        {ACB_Listing::ADJ_Stop, {}, {42, 199, 149}},
    };
    for (const Walk_Row& row : rows) {
        SCOPED_TRACE(int(row.listing));
        ACB_Machine m;
        ACB_Load_Listing(m, ACB_Listing_Cells(row.listing));
        Scripted d;
        d.walk = true;
        d.answers = row.answers;
        for (int calls = 0; !d.ended && calls < 500; ++calls)
            Run_ACB_Program(m, d);
        EXPECT_TRUE(d.ended);
        EXPECT_EQ(d.actions, row.actions);
        EXPECT_TRUE(d.answers.empty()) << "every scripted condition was asked";
    }
}

TEST(ACB_Interpreter, Listing_Lengths_And_Later_Cells_Kept)
{
    EXPECT_EQ(ACB_Listing_Cells(ACB_Listing::Progressive).size(), 33u);
    EXPECT_EQ(ACB_Listing_Cells(ACB_Listing::Fast).size(), 32u);
    EXPECT_EQ(ACB_Listing_Cells(ACB_Listing::Offset).size(), 32u);
    EXPECT_EQ(ACB_Listing_Cells(ACB_Listing::High_RPM).size(), 59u);
    EXPECT_EQ(ACB_Listing_Cells(ACB_Listing::Stop).size(), 11u);
    EXPECT_EQ(ACB_Listing_Cells(ACB_Listing::ADJ).size(), 18u);
    EXPECT_EQ(ACB_Listing_Cells(ACB_Listing::ADJ_Stop).size(), 3u);
    // A shorter listing over a longer one leaves the longer one's tail.
    ACB_Machine m;
    ACB_Load_Listing(m, ACB_Listing_Cells(ACB_Listing::High_RPM));
    ACB_Load_Listing(m, ACB_Listing_Cells(ACB_Listing::Stop));
    EXPECT_EQ(m.ACB_Program[11], 99);
    EXPECT_EQ(m.ACB_Program[12], 210);  // High R.P.M.'s cell 12
    EXPECT_EQ(m.ACB_PC, 0);
    // Emitting past cell 100 writes nothing.
    m.ACB_PC = 100;
    ACB_Emit(m, 5);
    EXPECT_EQ(m.ACB_PC, 101);
}

TEST(ACB_Interpreter, Listing_By_Script_Name)
{
    EXPECT_EQ(ACB_Listing_For("Progressive"), ACB_Listing::Progressive);
    EXPECT_EQ(ACB_Listing_For("Only OFFSET calibration"), ACB_Listing::Offset);
    EXPECT_EQ(ACB_Listing_For("High R.P.M. calibration"), ACB_Listing::High_RPM);
    for (const char* other : {"Fast calibration", "ANOTHER", "Default", "progressive", ""})
        EXPECT_EQ(ACB_Listing_For(other), ACB_Listing::Fast) << other;
}

TEST(ACB_Interpreter, Script_Error_Reported_Once_Since_Start)
{
    reset_acb_run();
    shell::reset_message_state();
    ACB_Machine& m = acb_run().M;
    ACB_Load_Listing(m, std::vector<int32_t>{21, 6, 0});
    m.ACB_PC = 1;  // as if cell 1 had run
    Run_ACB_Program();
    EXPECT_EQ(shell::message_state().Message_Kind, shell::Kind_Text);
    EXPECT_EQ(shell::message_state().Message_Text, "Error In Script\n\rScript number : 2\n\rScript : 6");
    EXPECT_EQ(shell::message_state().Message_Color, 255u);
    // A later bad cell, in this run or the next, is not reported again.
    shell::reset_message_state();
    reset_acb_run(false);
    ACB_Load_Listing(acb_run().M, std::vector<int32_t>{19, 0});
    Run_ACB_Program();
    EXPECT_TRUE(shell::message_state().Message_Text.empty());
    reset_acb_run();
}
