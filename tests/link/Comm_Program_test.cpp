// The communication-program interpreter, stepped with replies fed directly: which request each step
// queues, for every built-in program and the language's corner cases.
#include "link/Comm_Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace comm;

namespace {

// Actions that build and queue a request frame (and so end a step).
const std::set<int> Queuing = {21, 22, 25, 29, 31, 33, 35, 37, 39, 41, 47, 48, 49, 50, 51, 55, 56, 57,
                               58, 59, 60, 61, 62, 66, 69, 70, 71, 72, 80, 81, 87, 88};

struct Host : Comm_Host {
    Comm_Interpreter* interp = nullptr;
    uint8_t code = 0;
    uint8_t write_kind = 0;
    std::map<int, std::deque<bool>> answers; // per condition, consumed in order
    std::map<int, bool> fixed;               // per condition, when no queued answer
    std::vector<int> queued;                 // request actions (and 1000 + L for opcode 6)
    std::vector<int> ran;                    // every action and condition, in order
    std::vector<std::string> errors;
    int runaways = 0, loads = 0, saves = 0, watchdog = 0, timers_off = 0, waits = 0;

    uint8_t Request_Code() const override { return code; }
    void Set_Request_Code(uint8_t c) override { code = c; }
    void Load_Car_Config_File() override { ++loads; }
    void Save_Car_Config_File() override { ++saves; }
    void Step_Timers_Off() override { ++timers_off; }
    void Watchdog_On() override { ++watchdog; }
    void Run_Action(Comm_Action action) override
    {
        const int32_t a = int32_t(action);
        ran.push_back(a);
        if (Queuing.count(a) || a == 65) {
            if (a != 65)
                queued.push_back(a);
            interp->Set_Step_End();
        }
    }
    bool Test_Condition(Comm_Condition condition) override
    {
        const int32_t c = int32_t(condition);
        ran.push_back(c);
        auto& q = answers[c];
        if (!q.empty()) {
            bool v = q.front();
            q.pop_front();
            return v;
        }
        return fixed.count(c) ? fixed[c] : false;
    }
    void Write_Param(int32_t letter) override
    {
        queued.push_back(1000 + letter);
        interp->Set_Step_End();
    }
    void Start_Wait(int32_t) override { ++waits; }
    uint8_t CFG_Write_Kind() const override { return write_kind; }
    void Script_Error(const std::string& text) override { errors.push_back(text); }
    void Program_Runaway() override { ++runaways; }
};

struct Fixture {
    Host host;
    Comm_Interpreter interp{host};
    Fixture() { host.interp = &interp; }

    // Runs steps until `count` requests have been queued in all (or 200 steps).
    std::vector<int> Steps_Until(size_t count)
    {
        for (int i = 0; i < 200 && host.queued.size() < count; ++i)
            interp.Run_Comm_Program();
        return host.queued;
    }
};

} // namespace

TEST(Comm_Program, Monitoring_Loop_Polls_And_Reads_Layers)
{
    Fixture f;
    f.interp.Load_Program(Comm_Program_Id::Monitoring_Loop);
    f.interp.Program_Counter = 0;
    // Map button down on the second pass: "#", then the layer of the work state, then "#" again.
    f.host.answers[201] = {false, true, false};
    f.host.answers[206] = {false, false, true, false};
    EXPECT_EQ(f.Steps_Until(6), (std::vector<int>{25, 25, 41, 25, 33, 25}));
    // Every step switches the clocks off first and the watchdog on at its end.
    EXPECT_EQ(f.host.timers_off, f.host.watchdog);
    EXPECT_TRUE(f.host.errors.empty());
}

TEST(Comm_Program, Connect_Program_Reads_Everything_Then_Polls)
{
    Fixture f;
    f.host.fixed = {{200, false}, {211, true}, {212, true}, {208, true}};
    f.host.answers[209] = {false, false, true};
    f.interp.Start_Connect_Program();
    EXPECT_EQ(f.Steps_Until(17),
              (std::vector<int>{21, 22, 81, 25, 88, 29, 31, 33, 35, 37, 39, 70, 72, 72, 72, 25, 25}));
    // The decoders ran between the requests, in the program's order.
    const std::vector<int> ran(f.host.ran.begin(), f.host.ran.begin() + 10);
    EXPECT_EQ(ran, (std::vector<int>{21, 22, 23, 200, 211, 81, 83, 77, 24, 25}));
    EXPECT_EQ(f.interp.Loaded, Comm_Program_Id::Monitoring_Loop);
}

TEST(Comm_Program, Connect_Program_Identifies_Again_On_A_Newer_Protocol)
{
    Fixture f;
    f.host.answers[200] = {true};
    f.interp.Start_Connect_Program();
    EXPECT_EQ(f.Steps_Until(5), (std::vector<int>{21, 22, 21, 22, 25}));
}

// Each request code runs its program: the requests it queues up to the first live poll of the
// Monitoring_Loop, with every condition false unless given.
TEST(Comm_Program, Each_Request_Code_Runs_Its_Program)
{
    struct Case {
        uint8_t code;
        std::map<int, bool> fixed;
        std::vector<int> expect;
    } cases[] = {
        {1, {}, {55, 25}},
        {2, {{203, true}}, {47, 49, 25}},
        {2, {{203, true}, {202, true}}, {47, 49, 47, 50, 47, 51, 25}},
        {2, {{203, false}, {202, true}}, {47, 49, 25}}, // an auto-calibration runs: configuration only
        {3, {}, {29, 31, 33, 25}},
        {3, {{212, true}}, {29, 31, 33, 88, 25}},
        {4, {{203, true}}, {47, 50, 47, 51, 25}},
        {4, {{203, true}, {202, true}}, {47, 50, 47, 51, 47, 49, 25}},
        {5, {}, {29, 31, 33, 25}},
        {6, {}, {56, 25}},
        {7, {}, {57, 25}},
        {8, {}, {58, 25}},
        {11, {}, {35, 37, 25}},
        {12, {}, {59, 25}},
        {13, {}, {60, 25}},
        {14, {}, {61, 25}},
        {15, {}, {47, 51, 25}},
        {16, {}, {39, 25}},
        {17, {}, {47, 48, 25}},
        {17, {{202, true}, {203, true}}, {47, 48, 47, 49, 47, 50, 47, 51, 25}},
        {18, {}, {29, 29, 31, 33, 25}},
        {20, {}, {62, 25}},
        {23, {}, {59, 47, 50, 25}},
        {25, {}, {25}},
        {25, {{210, true}, {209, true}}, {69, 47, 71, 25}},
        {26, {}, {57, 47, 80, 25}},
        {27, {}, {57, 47, 80, 47, 49, 47, 50, 47, 51, 25}},
        {28, {}, {66, 25}},
        {29, {}, {47, 87, 25}},
        {30, {}, {88, 25}},
        {66, {}, {47, 49, 25}},
        {173, {}, {47, 49, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        Fixture f;
        f.interp.Load_Program(Comm_Program_Id::Monitoring_Loop);
        f.interp.Program_Counter = 2; // waiting for a "#" reply
        f.host.fixed = c.fixed;
        f.host.code = c.code;
        EXPECT_EQ(f.Steps_Until(c.expect.size()), c.expect);
        EXPECT_EQ(f.host.code, 0);
        EXPECT_TRUE(f.host.errors.empty());
    }
}

// Without Save_Load_Data the pending write follows the car number by its kind. With it the whole
// configuration follows (the first table), except during an auto-calibration run, whose
// configuration write would stop after its set: there the run's own write follows, the map alone
// or the injector factors.
TEST(Comm_Program, Write_Car_Number_Continues_By_Write_Kind)
{
    struct Row {
        uint8_t kind;
        bool save_load_data;
        bool no_run;
        std::vector<int> expect;
    };
    const Row rows[] = {
        {2, false, true, {47, 48, 47, 49, 25}},
        {4, false, true, {47, 48, 47, 50, 47, 51, 25}},
        {15, false, true, {47, 48, 47, 51, 25}},
        {0, false, true, {47, 48, 25}},
        {15, true, false, {47, 48, 47, 51, 25}},
        {4, true, false, {47, 48, 47, 50, 25}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + (r.save_load_data ? " save-load" : "") + (r.no_run ? "" : " run"));
        Fixture f;
        f.host.fixed = {{202, r.save_load_data}, {203, r.no_run}};
        f.host.write_kind = r.kind;
        f.host.code = 17;
        EXPECT_EQ(f.Steps_Until(r.expect.size()), r.expect);
    }
}

TEST(Comm_Program, Time_Out_Repeats_The_Announcement)
{
    Fixture f;
    f.host.code = 'B';
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.queued.back(), 47);
    EXPECT_TRUE(f.interp.Timeout_Reentry('1')); // "1" lost: announce again
    EXPECT_EQ(f.host.queued.back(), 47);
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.queued.back(), 49);
    EXPECT_TRUE(f.interp.Timeout_Reentry('2')); // "2" lost: announce, then the frame
    EXPECT_EQ(f.host.queued.back(), 47);
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.queued.back(), 49);
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.queued, (std::vector<int>{47, 47, 49, 47, 49, 25}));
    // End_Of_Write ran once, after the frame was answered.
    EXPECT_EQ(std::count(f.host.ran.begin(), f.host.ran.end(), 54), 1);
    EXPECT_FALSE(f.interp.Timeout_Reentry('#'));
}

TEST(Comm_Program, To_Loader_Polls_Eight_Times_Then_Hands_Over)
{
    Fixture f;
    f.host.code = 22;
    for (int i = 0; i < 12; ++i)
        f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.queued, (std::vector<int>{57, 25, 25, 25, 25, 25, 25, 25, 25}));
    EXPECT_EQ(f.host.ran.back(), 65);
    EXPECT_EQ(f.interp.Current_Program[8], 0);
}

TEST(Comm_Program, Inject_Detect_Polls_Until_The_Report)
{
    Fixture f;
    f.host.answers[207] = {false, false, true};
    f.host.code = 24;
    EXPECT_EQ(f.Steps_Until(11), (std::vector<int>{57, 47, 49, 66, 25, 25, 25, 66, 31, 33, 25}));
    EXPECT_EQ(f.host.ran[f.host.ran.size() - 3], 150); // the result shown before the loop
}

TEST(Comm_Program, Codes_Without_Program)
{
    Fixture f;
    f.interp.Load_Program(Comm_Program_Id::Monitoring_Loop);
    f.interp.Program_Counter = 0;
    f.interp.Run_Comm_Program();
    ASSERT_EQ(f.host.queued, (std::vector<int>{25}));
    f.host.code = 21; // repeats the last request
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.queued, (std::vector<int>{25, 25}));
    f.host.code = 9; // the file is loaded and the live reply is decoded as usual
    f.host.ran.clear();
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.loads, 1);
    EXPECT_EQ(f.host.ran.front(), 26);
    f.host.code = 10;
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.saves, 1);
    EXPECT_EQ(f.host.code, 0);
    EXPECT_TRUE(f.host.errors.empty());
}

TEST(Comm_Program, Script_Errors_Are_Shown_Once_And_Skipped)
{
    Fixture f;
    // Chain to 3 (no program), action 20, cell 7, condition 230 (counts as true), then a request.
    const int32_t cells[] = {5, 3, 20, 7, 230, 5, 25};
    f.interp.Load_Cells(cells);
    f.interp.Program_Counter = 0;
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.queued, (std::vector<int>{25}));
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_EQ(f.host.errors[0], "Error In Script\n\rScript number : 2\n\rScript : 3");
    EXPECT_TRUE(f.interp.Comm_Error_Shown());
    EXPECT_EQ(f.host.runaways, 0);
}

TEST(Comm_Program, Unused_Opcodes_Behave_As_Stated)
{
    Fixture f;
    // Wait 50 ms, decode, write letter 66, then condition 205 with the wait over: the "#" request.
    const int32_t cells[] = {4, 50, 26, 6, 66, 205, 3, 25, 0, 31};
    f.interp.Load_Cells(cells);
    f.interp.Program_Counter = 0;
    f.host.fixed[205] = true;
    f.interp.Run_Comm_Program();
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.waits, 1);
    EXPECT_EQ(f.host.queued, (std::vector<int>{1066, 25}));
    f.host.fixed[205] = false; // and with the wait running: on to the "$" request
    f.interp.Program_Counter = 5;
    f.interp.Run_Comm_Program();
    EXPECT_EQ(f.host.queued.back(), 31);
    EXPECT_TRUE(f.host.errors.empty());
}

TEST(Comm_Program, A_Step_That_Never_Ends_Is_Stopped)
{
    struct Case {
        const char* what;
        std::vector<int32_t> cells;
    } cases[] = {
        {"condition looping on itself", {205, -1}},
        {"go to itself through a decoder", {26, 1, 1}},
        {"jump past the last cell", {1, 100}},
        {"jump before the first cell", {2, -50}},
        {"loop counter beyond the cells", {}},
    };
    cases[4].cells.assign(100, 0);
    cases[4].cells[0] = 1;
    cases[4].cells[1] = 97;
    cases[4].cells[96] = 26;
    cases[4].cells[97] = 3;
    cases[4].cells[98] = 1;
    cases[4].cells[99] = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.interp.Load_Cells(c.cells);
        f.interp.Program_Counter = 0;
        for (int i = 0; i < 3; ++i)
            f.interp.Run_Comm_Program();
        EXPECT_GE(f.host.runaways, 1);
        EXPECT_EQ(f.host.errors.size(), 1u);
        EXPECT_TRUE(f.host.queued.empty());
    }
}

TEST(Comm_Program, Loading_Clears_The_Cells_Of_A_Longer_Program)
{
    Fixture f;
    f.interp.Load_Program(Comm_Program_Id::Connect_Program);
    f.interp.Load_Program(Comm_Program_Id::Work_Mode_Program);
    EXPECT_EQ(f.interp.Program_Counter, 1);
    for (int i = 4; i < Comm_Interpreter::Cell_Count; ++i)
        ASSERT_EQ(f.interp.Current_Program[size_t(i)], 0) << i;
}

// Every built-in program's announcement sits directly before each "2", "3" and "4" frame, so the
// time-out rule always lands on it; and every program fits the cells.
TEST(Comm_Program, Built_In_Programs_Are_Well_Formed)
{
    for (int i = 0; i < int(Comm_Program_Id::Count); ++i) {
        const auto id = Comm_Program_Id(i);
        const auto cells = Comm_Program_Cells(id);
        SCOPED_TRACE(Comm_Program_Name(id));
        EXPECT_LT(cells.size(), size_t(Comm_Interpreter::Cell_Count));
        for (size_t c = 0; c < cells.size(); ++c) {
            if (cells[c] == 49 || cells[c] == 50 || cells[c] == 51) {
                EXPECT_EQ(cells[c - 1], 47) << c;
            }
        }
    }
}
