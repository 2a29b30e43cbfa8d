#pragma once
// The built-in auto-calibration scripts (order strings and timing tables per cylinder row), the
// wait table counted in replies, and the int-coded listings the run loads.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace shell {
struct ACB_Step;
}

namespace calibration {

// One built-in script. Rows 0, 1, 2 of the tables are the 4-, 5- and 6-cylinder rows (8 cylinders
// use row 6), columns steps 1..6; seconds, and the compare range in microseconds.
struct ACB_SCR_Class {
    std::string Script_Name;
    std::string Order_4;
    std::string Order_5;
    std::string Order_6;
    std::string Order_8;
    int32_t Pause_Sec[3][6] = {};
    int32_t Stabil_Sec[3][6] = {};
    int32_t Compar_Range[3][6] = {};
};

inline constexpr int ACB_Script_Count = 4;
// Items of the script list: the built-in scripts, then the user's own.
inline constexpr int ACB_Another_Item = 4;
inline constexpr const char* ACB_Another = "ANOTHER";

// Index 0..3 as the script list's items.
const std::array<ACB_SCR_Class, ACB_Script_Count>& ACB_Script_Table();

// The built-in script of list item `item` (0..3) for `inject_num` cylinders into the order and the
// six steps (seconds turned into ms). Counts other than 4, 5, 6 and 8 have no row: nothing is
// copied and the result is false, as for an item outside 0..3.
bool ACB_Copy_Script(int item, int inject_num, std::string& order, std::array<shell::ACB_Step, 8>& steps);
// The same into the settings, for the configuration's injector count.
bool ACB_Copy_Script(int item);

// Waits in replies (one reply = Reply_Delay + Delay_Compensation ms).
struct ACB_Tick_Times {
    int32_t ACB_Default_Ticks = 3;  // 500 ms
    int32_t ACB_Second_Ticks = 3;   // 1000 ms
    int32_t ACB_Stop_Ticks = 3;     // 2000 ms
    int32_t ADJ_Pause_Ticks = 3;
    int32_t ADJ_Stabil_Ticks = 3;
    // Steps 1..6 at index 0..5: pause and stabilisation.
    std::array<int32_t, 6> Stage_Pause{3, 3, 3, 3, 3, 3};
    std::array<int32_t, 6> Stage_Stabil{3, 3, 3, 3, 3, 3};
};
// ms div the reply time, at least 3; a reply time of 0 or less counts as 1 ms.
int32_t ACB_Ticks_Of(int32_t ms, int32_t reply_ms);
ACB_Tick_Times ACB_Compute_Ticks(int32_t reply_delay, int32_t delay_compensation, int32_t adj_pause,
                                 int32_t adj_stabil, const std::array<shell::ACB_Step, 8>& steps);
// The progress gauge's maximum for a run of `stage_count` stages (0: none known, 0 returned).
int32_t ACB_Gauge_Maximum(const ACB_Tick_Times& t, int stage_count);

// The listings, cell 1 first.
enum class ACB_Listing { Progressive, Fast, Offset, High_RPM, Stop, ADJ, ADJ_Stop };
std::span<const int32_t> ACB_Listing_Cells(ACB_Listing which);
// The listing a script name builds: exact names; anything else (the user's script included) Fast.
ACB_Listing ACB_Listing_For(const std::string& script_type);

// Prompt n (1..40): its text key, and its translated text; other n give "".
const char* ACB_Prompt_Key(int n);
std::string ACB_Prompt_Text(int n);

} // namespace calibration
