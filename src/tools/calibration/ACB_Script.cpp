/*
 * Holds the built-in calibration scripts and derives from them what a run needs. ACB_Copy_Script
 * puts a script's cylinder order and stage values into the settings, ACB_Compute_Ticks turns the
 * times into reply counts, and ACB_Gauge_Maximum adds those up for the progress bar.
 * ACB_Listing_For and ACB_Listing_Cells choose the cells the interpreter executes. Times are
 * tabled in seconds, copied as ms and waited for in ticks.
 */
#include "tools/calibration/ACB_Script.h"

#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "model/Configuration_State.h"

namespace calibration {

namespace {

using Script_Row = std::array<int32_t, 6>;

// Rows 0, 1 and 2 serve 4, 5, and 6 or 8 cylinders; the switch in ACB_Copy_Script relies on this
// order.
void Fill(int32_t (&table)[3][6], const Script_Row& r4, const Script_Row& r5, const Script_Row& r6)
{
    for (int s = 0; s < 6; ++s) {
        table[0][s] = r4[size_t(s)];
        table[1][s] = r5[size_t(s)];
        table[2][s] = r6[size_t(s)];
    }
}

ACB_SCR_Class Staged(const char* name)
{
    ACB_SCR_Class c;
    c.Script_Name = name;
    // A plus sign parts the stages: 14+25+36 is three stages of two cylinders each. Row entries
    // beyond the last stage are not needed by that order.
    c.Order_4 = "1+2+3+4";
    c.Order_5 = "1+2+3+4+5";
    c.Order_6 = "14+25+36";
    c.Order_8 = "15+26+37+48";
    return c;
}

// Progressive and Fast calibration share their timings; pause and stabilisation are equal.
ACB_SCR_Class Standard(const char* name)
{
    ACB_SCR_Class c = Staged(name);
    const Script_Row r4{2, 3, 4, 8, 0, 0}, r5{2, 3, 4, 4, 8, 0}, r6{2, 4, 8, 8, 8, 8};
    Fill(c.Pause_Sec, r4, r5, r6);
    Fill(c.Stabil_Sec, r4, r5, r6);
    // The range narrows towards the last stage, for 4 cylinders 300, 300, 200, 150, so early
    // stages accept a larger difference.
    Fill(c.Compar_Range, {300, 300, 200, 150, 0, 0}, {300, 300, 200, 200, 150, 0}, {300, 200, 150, 150, 150, 150});
    return c;
}

std::array<ACB_SCR_Class, ACB_Script_Count> Build_Table()
{
    ACB_SCR_Class offset = Staged("Only OFFSET calibration");
    const Script_Row o4{2, 2, 2, 10, 0, 0}, o5{2, 2, 2, 2, 10, 0}, o6{2, 2, 5, 5, 5, 10};
    Fill(offset.Pause_Sec, o4, o5, o6);
    Fill(offset.Stabil_Sec, o4, o5, o6);
    Fill(offset.Compar_Range, {100, 100, 100, 50, 0, 0}, {100, 100, 100, 100, 50, 0}, {100, 100, 50, 50, 50, 50});

    // One stage with every cylinder: only step 1 counts.
    ACB_SCR_Class high;
    high.Script_Name = "High R.P.M. calibration";
    high.Order_4 = "1234";
    high.Order_5 = "12345";
    high.Order_6 = "142536";
    high.Order_8 = "12345678";
    const Script_Row h{10, 0, 0, 0, 0, 0};
    Fill(high.Pause_Sec, h, h, h);
    Fill(high.Stabil_Sec, h, h, h);
    const Script_Row hc{100, 0, 0, 0, 0, 0};
    Fill(high.Compar_Range, hc, hc, hc);

    // The position is the item number ACB_Copy_Script takes, so a new order here changes which
    // script a number selects.
    return {Standard("Progressive"), offset, Standard("Fast calibration"), high};
}

// Offsets count from the cell of the jump or condition itself. The jump at cell 18 with -7 runs
// cell 11 (31); the 203 at cell 4 with 18 sets the counter to 22 when it fails and goes on at cell
// 23 (34). A cell inserted or removed means adjusting each offset that spans it.
constexpr int32_t Progressive_Cells[] = {21, 22, 53, 203, 18, 23, 24, 27, 56, 28, 31, 201, -10, 208, 5, 32, 29,
                                         2,  -7, 33, 2,   -17, 34, 35, 37, 38, 3,  1,  30, 0,   39, 199, 99};
// Progressive without action 56, so the offsets spanning its place are one shorter: 17, -9 and -16
// for 18, -10 and -17.
constexpr int32_t Fast_Cells[] = {21, 22, 53, 203, 17, 23, 24,  27, 28, 31, 201, -9, 208, 5, 32, 29,
                                  2,  -7, 33, 2,   -16, 34, 35, 37, 38, 3,  1,   30, 0,   39, 199, 99};
// The Fast listing with 54, 213 and 55 in place of 21, 208 and 33: the curve is shifted instead of
// scaled.
constexpr int32_t Offset_Cells[] = {54, 22, 53, 203, 17, 23, 24,  27, 28, 31, 201, -9, 213, 5, 32, 29,
                                    2,  -7, 55, 2,   -16, 34, 35, 37, 38, 3,  1,   30, 0,   39, 199, 99};
// The 210 at cell 12 with -2 sets the counter to 10 when it fails, so 47 at cell 11 repeats until
// the condition holds. A 4 gives its operand to the action right behind it, as in 4, 6, 48.
constexpr int32_t High_RPM_Cells[] = {21, 22, 50,  24, 27, 51,  4,  0,  45, 44, 47, 210, -2, 23, 49,
                                      46, 44, 4,   6,  48, 210, -15, 212, -4, 4,  0,  43, 39, 47, 211,
                                      -2, 43, 40,  52, 29, 31,  201, 10, 209, 4, 33, 2,  7,  32, 29,
                                      2,  -10, 53, 34, 35, 37,  38, 3,  1,  30, 0,  39, 199, 99};
// In 38, 3, 1, 30, 0 the loop repeats 38 another 30 times, 31 runs in all. The final 0 is the
// loop's counter, not a stop.
constexpr int32_t Stop_Cells[] = {40, 36, 37, 38, 3, 1, 30, 0, 39, 199, 99};
// The jump at cell 12 returns to the 205 at cell 2; once that fails, its 11 leads on to cell 14
// (20).
constexpr int32_t ADJ_Cells[] = {100, 205, 11, 104, 24, 27, 102, 28, 31, 103, 101, 2, -10, 20, 105, 106, 199, 99};
constexpr int32_t ADJ_Stop_Cells[] = {42, 199, 149};

// Prompt n is element n - 1, so a key inserted in the middle renumbers all that follow it.
constexpr const char* Prompt_Keys[] = {
    "ACB_Prompt_Run_AutoCalibration", "ACB_Prompt_Start", "ACB_Prompt_Sec", "ACB_Prompt_Wait",
    "ACB_Prompt_Petrol_Pause", "ACB_Prompt_Petrol_Sample", "ACB_Prompt_Petrol_Stabil", "ACB_Prompt_Gas_Pause",
    "ACB_Prompt_Gas_Sample", "ACB_Prompt_Gas_Stabil", "ACB_Prompt_CLB_Transmitt", "ACB_Prompt_CLB_Idling",
    "ACB_Prompt_CFG_Transmitt", "ACB_Prompt_Clear_Influence", "ACB_Prompt_Restore_Influence",
    "ACB_Prompt_Restore_CLB", "ACB_Prompt_Support_Sample", "ACB_Prompt_Support_Transmitt", "ACB_Prompt_Stoped",
    "ACB_Prompt_Failed", "ACB_Prompt_Min_Range", "ACB_Prompt_Max_Range", "ACB_Prompt_Stage_1",
    "ACB_Prompt_Stage_2", "ACB_Prompt_Stage_3", "ACB_Prompt_Point5", "ACB_Prompt_Point5_Max",
    "ACB_Prompt_Point5_Min", "ACB_Prompt_Point5_Current", "ACB_Prompt_Point5_Optimal", "ACB_Prompt_Connect",
    "ACB_Prompt_Completion", "ACB_Prompt_Finish", "ACB_Prompt_Recommend_Min", "ACB_Prompt_Recommend_Max",
    "ACB_Prompt_Not_Petrol", "ACB_Prompt_set_RPM", "ACB_Prompt_raised_RPM", "ACB_Prompt_set_RPM_xx",
    "ACB_Prompt_ACB_Continue"};
static_assert(std::size(Prompt_Keys) == 40);

} // namespace

const std::array<ACB_SCR_Class, ACB_Script_Count>& ACB_Script_Table()
{
    static const std::array<ACB_SCR_Class, ACB_Script_Count> table = Build_Table();
    return table;
}

// Both checks come before the first write, so a false result leaves order and steps untouched. 8
// cylinders have their own order but share the times of 6: item 0 gives 15+26+37+48 with pauses of
// 2000, 4000, 8000 and 8000 ms. Only the first six of the eight steps are written.
bool ACB_Copy_Script(int item, int inject_num, std::string& order, std::array<shell::ACB_Step, 8>& steps)
{
    if (item < 0 || item >= ACB_Script_Count)
        return false;
    const ACB_SCR_Class& c = ACB_Script_Table()[size_t(item)];
    int row = 0;
    switch (inject_num) {
    case 4: row = 0; order = c.Order_4; break;
    case 5: row = 1; order = c.Order_5; break;
    case 6: row = 2; order = c.Order_6; break;
    case 8: row = 2; order = c.Order_8; break;
    default: return false;
    }
    for (int s = 0; s < 6; ++s) {
        steps[size_t(s)].Pause = c.Pause_Sec[row][s] * 1000;
        steps[size_t(s)].Stabil = c.Stabil_Sec[row][s] * 1000;
        steps[size_t(s)].Compar = c.Compar_Range[row][s];
    }
    return true;
}

bool ACB_Copy_Script(int item)
{
    shell::Settings_Class& s = shell::Settings();
    return ACB_Copy_Script(item, configuration::state().Configuration.Inject_Num, s.ACB_Script_Order, s.ACB_Steps);
}

int32_t ACB_Ticks_Of(int32_t ms, int32_t reply_ms)
{
    if (reply_ms <= 0)
        reply_ms = 1;
    const int32_t t = ms / reply_ms;
    // At least 3 replies are waited for, however slow the link: 500 ms at 200 ms a reply divides
    // to 2 and becomes 3, while 2000 ms gives 10.
    return t < 3 ? 3 : t;
}

ACB_Tick_Times ACB_Compute_Ticks(int32_t reply_delay, int32_t delay_compensation, int32_t adj_pause,
                                 int32_t adj_stabil, const std::array<shell::ACB_Step, 8>& steps)
{
    // The sum in 64 bits: two settings near the int32 limit must not wrap to a small reply time.
    const int64_t sum = int64_t(reply_delay) + int64_t(delay_compensation);
    // A sum of 0 or less counts as 1 ms per reply, which keeps the divisor positive.
    const int32_t t = sum <= 0 ? 1 : sum > INT32_MAX ? INT32_MAX : int32_t(sum);
    ACB_Tick_Times r;
    r.ACB_Default_Ticks = ACB_Ticks_Of(500, t);
    r.ACB_Stop_Ticks = ACB_Ticks_Of(2000, t);
    r.ADJ_Pause_Ticks = ACB_Ticks_Of(adj_pause, t);
    r.ADJ_Stabil_Ticks = ACB_Ticks_Of(adj_stabil, t);
    for (size_t s = 0; s < 6; ++s) {
        r.Stage_Pause[s] = ACB_Ticks_Of(steps[s].Pause, t);
        r.Stage_Stabil[s] = ACB_Ticks_Of(steps[s].Stabil, t);
    }
    r.ACB_Second_Ticks = ACB_Ticks_Of(1000, t);
    return r;
}

int32_t ACB_Gauge_Maximum(const ACB_Tick_Times& t, int stage_count)
{
    if (stage_count <= 0)
        return 0;
    int64_t sum = 0;
    // Each stage counts its pause and stabilisation twice. One stage of 10 and 10 ticks with a
    // default of 3 gives 2 * 20 + 3 * 3 = 49. Repeats after a correction are not included; the
    // gauge is stepped back for them.
    for (int s = 0; s < stage_count && s < 6; ++s)
        sum += 2 * (int64_t(t.Stage_Pause[size_t(s)]) + t.Stage_Stabil[size_t(s)]);
    sum += 3 * int64_t(t.ACB_Default_Ticks);
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// The span points into constant tables that last as long as the program, so it may be kept; a
// value outside the enumeration gives an empty one.
std::span<const int32_t> ACB_Listing_Cells(ACB_Listing which)
{
    switch (which) {
    case ACB_Listing::Progressive: return Progressive_Cells;
    case ACB_Listing::Fast: return Fast_Cells;
    case ACB_Listing::Offset: return Offset_Cells;
    case ACB_Listing::High_RPM: return High_RPM_Cells;
    case ACB_Listing::Stop: return Stop_Cells;
    case ACB_Listing::ADJ: return ADJ_Cells;
    case ACB_Listing::ADJ_Stop: return ADJ_Stop_Cells;
    }
    return {};
}

ACB_Listing ACB_Listing_For(const std::string& script_type)
{
    if (script_type == "High R.P.M. calibration")
        return ACB_Listing::High_RPM;
    if (script_type == "Only OFFSET calibration")
        return ACB_Listing::Offset;
    if (script_type == "Progressive")
        return ACB_Listing::Progressive;
    // Any other name, "ANOTHER" included, runs the Fast listing, with whatever order and steps the
    // settings hold.
    return ACB_Listing::Fast;
}

const char* ACB_Prompt_Key(int n)
{
    // A number outside 1..40 gives an empty string, never a null pointer.
    return n >= 1 && n <= 40 ? Prompt_Keys[n - 1] : "";
}

std::string ACB_Prompt_Text(int n)
{
    return n >= 1 && n <= 40 ? shell::Translate(Prompt_Keys[n - 1]) : std::string();
}

} // namespace calibration
