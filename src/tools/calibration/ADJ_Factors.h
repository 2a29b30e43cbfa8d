#pragma once
// The injector factors on the Adjustment sub-page: the factor formula, what each built row shows,
// the row handlers, and the factors' transfer to and from the controller in both protocols.
#include "model/ADJ_Data.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace calibration {

// What row k (1..8) shows: its three texts, the up-down position and the two highlighted labels.
struct ADJ_Row_Shown {
    std::string Petrol_Text;
    std::string Gas_Text;
    std::string Factor_Text;
    int Position = 100;
    bool Petrol_Marked = false;
    bool Gas_Marked = false;
};

struct ADJ_State {
    std::array<ADJ_Row_Shown, ADJ_Max_Rows> Rows;
};
ADJ_State& adj_state();
// The averages, the row count and the rows shown; the factors stay in the map state.
void reset_adj_state();

// The row panel redraws a row from adj_state() (row 1..8) when told tools::tools_events().ADJ_Row_Changed.

// ---- the formula, exact in integers ----
// The factor in percent from the gas-mode and the petrol sums (microseconds) and their counts:
// 100 without samples; else r = gas average / petrol average, f = 1 - (1 - r) * 4,
// Trunc((f + 0.005) * 100), clamped to 80..120. One cylinder of four on gas makes the petrol
// controller see a quarter of that cylinder's deviation: the 4 is fixed for every count.
int ADJ_Factor_Percent(int64_t gas_sum, int64_t gas_count, int64_t petrol_sum, int64_t petrol_count);
// Trunc(p * 1.28 + 0.5): the factor × 128 of a percentage.
int32_t ADJ_Percent_To_Factor(int percent);
// Trunc((factor / 128 + 0.005) * 100): the up-down's position for a factor × 128.
int ADJ_Factor_Position(int32_t factor);
// Hundredths as a number with two decimals ("3.03", "-0.50").
std::string ADJ_Two_Decimals(int64_t hundredths);
// factor / 128 with two decimals, rounded ("1.04" for 133).
std::string ADJ_Factor_Text(int32_t factor);

// ---- the data ----
void ADJ_Clear_Averages();
void ADJ_Default_Factors();
// Every built row's texts and up-down from the averages and the factors.
void ADJ_Show_Factors();
// Nothing when the count is 0; else the average of cylinder k (1..8) := sum div count div 10.
void ADJ_Set_Petrol_Average(int k, int64_t sum, int64_t count);
void ADJ_Set_Gas_Average(int k, int64_t sum, int64_t count);
void ADJ_Set_Factor_Percent(int k, int percent);
// Both number labels of every built row unmarked.
void ADJ_Unmark_Rows();
// The highlight of cylinder k's petrol and gas number labels.
void ADJ_Mark_Row(int k, bool petrol, bool gas);

// ---- handlers ----
// Row k's up-down (80..120) and its "C".
void ADJ_Factor_UpDown_Click(int k, int position);
void ADJ_Factor_Reset_Click(int k);
void Button_ACB_Test_ClearClick();
void Button_ACB_Test_ReceivClick();
void Button_ACB_Test_TransmittClick();
// Starts the factors' write to the controller (nothing without a link).
void ADJ_Transmit_Factors();

} // namespace calibration
