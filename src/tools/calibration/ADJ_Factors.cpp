/*
 * Keeps the injector factors and the measured averages, and turns both into the texts and up-down
 * positions of the adjustment rows. Factors are stored in the map state scaled by 128, so 128
 * means 1.00, while the rows and the formula work in percent. A setter changes the data first,
 * then the row's shown state, and then signals the redraw. Cylinder numbers run from 1 and array
 * indexes from 0. Transfers need the link and are started either by a button or by a running
 * adjustment, which has to avoid a blocking question.
 */
#include "tools/calibration/ADJ_Factors.h"
#include "tools/Tools_Layer_State.h"
#include "tools/Tools_Events.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Block_Sequencer.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "platform/File_System.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Transfer.h"

#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace calibration {

namespace {

// The older generation writes the factors in six steps.
inline constexpr int32_t Factor_Gauge_Max = 6;
inline constexpr int Min_Percent = 80;
inline constexpr int Max_Percent = 120;

bool Linked() { return comm::view().Link_Up_Flag != 0; }

bool Built(int k) { return k >= 1 && k <= adj_data().ADJ_Row_Count; }

// Rows above the built count still take new state, but no signal goes out for them because the
// panel has nothing to redraw.
void Show_Row(int k)
{
    if (Built(k))
        Q_EMIT tools::tools_events().ADJ_Row_Changed(k);
}

// Callers keep k within 1..8, since 0 would turn into a huge unsigned index.
ADJ_Row_Shown& Row(int k) { return adj_state().Rows[size_t(k - 1)]; }

// Percentages of 80..120 give factors of 102..154, well inside a byte; the clamp matters only when
// a caller passes a percentage outside that range.
uint8_t Byte_Factor(int32_t factor) { return uint8_t(std::clamp(factor, 0, 255)); }

} // namespace

ADJ_State& adj_state() { return tools::tools_layer().ADJ; }

void reset_adj_state()
{
    adj_state() = ADJ_State{};
    reset_adj_data();
}


// (f + 0.005) * 100 with f = 4r - 3 and r = g / p is (800g - 599p) / 2p; integer division
// truncates towards zero as Trunc does, and no rounding of r can tip the result.
int ADJ_Factor_Percent(int64_t gas_sum, int64_t gas_count, int64_t petrol_sum, int64_t petrol_count)
{
    if (gas_count == 0 || petrol_count == 0 || petrol_sum == 0)
        return 100;
    const int64_t g = gas_sum / gas_count;
    const int64_t p = petrol_sum / petrol_count;
    // A sum smaller than its count averages to 0 in integer division, so the divisor needs this
    // second test.
    if (p == 0)
        return 100;
    // Averages of 2970 on gas and 3000 on petrol give 579000 / 6000 = 96: a deviation of 1 % moves
    // the factor by 4 %.
    const int64_t percent = (800 * g - 599 * p) / (2 * p);
    // A gas average 10 % above petrol gives 140 and is cut to 120.
    return int(std::clamp<int64_t>(percent, Min_Percent, Max_Percent));
}

// Adding 50 before the division rounds to the nearest factor: 104 gives 13362 / 100 = 133, and
// ADJ_Factor_Position turns 133 back into 104. Whole percentages in 80..120 all survive this round
// trip.
int32_t ADJ_Percent_To_Factor(int percent) { return int32_t((int64_t(percent) * 128 + 50) / 100); }

int ADJ_Factor_Position(int32_t factor) { return int((int64_t(factor) * 100 + 64) / 128); }

std::string ADJ_Two_Decimals(int64_t hundredths)
{
    // The sign is taken off first because -50 / 100 is 0 and would lose it. The padding zero makes
    // 305 read 3.05 and not 3.5.
    const uint64_t a = uint64_t(hundredths < 0 ? -hundredths : hundredths);
    const uint64_t cents = a % 100;
    return std::string(hundredths < 0 ? "-" : "") + std::to_string(a / 100) + "." + (cents < 10 ? "0" : "") +
           std::to_string(cents);
}

std::string ADJ_Factor_Text(int32_t factor) { return ADJ_Two_Decimals(ADJ_Factor_Position(factor)); }

void ADJ_Clear_Averages()
{
    adj_data().ADJ_Petrol_Averages.fill(0);
    adj_data().ADJ_Gas_Averages.fill(0);
}

void ADJ_Default_Factors()
{
    // Fills the whole array, so factors of cylinders without a built row go back to 1.00 too.
    map_state().ADJ_Factors.fill(128);
    ADJ_Show_Factors();
}

void ADJ_Show_Factors()
{
    const ADJ_Data& d = adj_data();
    const auto& factors = map_state().ADJ_Factors;
    for (int k = 1; k <= d.ADJ_Row_Count; ++k) {
        ADJ_Row_Shown& r = Row(k);
        r.Petrol_Text = ADJ_Two_Decimals(d.ADJ_Petrol_Averages[size_t(k - 1)]);
        r.Gas_Text = ADJ_Two_Decimals(d.ADJ_Gas_Averages[size_t(k - 1)]);
        r.Factor_Text = ADJ_Factor_Text(factors[size_t(k - 1)]);
        r.Position = ADJ_Factor_Position(factors[size_t(k - 1)]);
        Show_Row(k);
    }
}

void ADJ_Set_Petrol_Average(int k, int64_t sum, int64_t count)
{
    if (count == 0 || k < 1 || k > ADJ_Max_Rows)
        return;
    // Microseconds become hundredths of a millisecond: a sum of 12136 over 4 samples gives 3034,
    // then 303, shown as 3.03. Both divisions truncate.
    const int32_t average = int32_t(sum / count / 10);
    adj_data().ADJ_Petrol_Averages[size_t(k - 1)] = average;
    Row(k).Petrol_Text = ADJ_Two_Decimals(average);
    Show_Row(k);
}

void ADJ_Set_Gas_Average(int k, int64_t sum, int64_t count)
{
    if (count == 0 || k < 1 || k > ADJ_Max_Rows)
        return;
    const int32_t average = int32_t(sum / count / 10);
    adj_data().ADJ_Gas_Averages[size_t(k - 1)] = average;
    Row(k).Gas_Text = ADJ_Two_Decimals(average);
    Show_Row(k);
}

void ADJ_Set_Factor_Percent(int k, int percent)
{
    if (k < 1 || k > ADJ_Max_Rows)
        return;
    map_state().ADJ_Factors[size_t(k - 1)] = Byte_Factor(ADJ_Percent_To_Factor(percent));
    // The percentage is shown as given. Within 80..120 this matches what ADJ_Show_Factors derives
    // from the stored factor, so a later full refresh does not change the text.
    Row(k).Factor_Text = ADJ_Two_Decimals(percent);
    Row(k).Position = percent;
    Show_Row(k);
}

void ADJ_Unmark_Rows()
{
    for (int k = 1; k <= adj_data().ADJ_Row_Count; ++k) {
        Row(k).Petrol_Marked = false;
        Row(k).Gas_Marked = false;
        Show_Row(k);
    }
}

void ADJ_Mark_Row(int k, bool petrol, bool gas)
{
    if (k < 1 || k > ADJ_Max_Rows)
        return;
    Row(k).Petrol_Marked = petrol;
    Row(k).Gas_Marked = gas;
    Show_Row(k);
}

void ADJ_Factor_UpDown_Click(int k, int position)
{
    if (k < 1 || k > ADJ_Max_Rows)
        return;
    // The limit is applied before the conversion, so the stored factor stays within 102..154; the
    // refresh then derives the text and position from that stored value.
    position = std::clamp(position, Min_Percent, Max_Percent);
    map_state().ADJ_Factors[size_t(k - 1)] = Byte_Factor(ADJ_Percent_To_Factor(position));
    ADJ_Show_Factors();
}

void ADJ_Factor_Reset_Click(int k)
{
    if (k < 1 || k > ADJ_Max_Rows)
        return;
    map_state().ADJ_Factors[size_t(k - 1)] = 128;
    ADJ_Show_Factors();
}

void Button_ACB_Test_ClearClick()
{
    shell::Log_Step("Button_ACB_Test_ClearClick");
    ADJ_Default_Factors();
}

void Button_ACB_Test_ReceivClick()
{
    shell::Log_Step("Button_ACB_Test_ReceivClick");
    if (Linked())
        comm::Request_Job(comm::Comm_Request_Read_Injector_Factors);
}

void Button_ACB_Test_TransmittClick()
{
    shell::Log_Step("Button_ACB_Test_TransmittClick");
    ADJ_Transmit_Factors();
}

void ADJ_Transmit_Factors()
{
    if (!Linked())
        return;
    const comm::Block_State& b = comm::view().Block;
    configuration::State& cs = configuration::state();
    const shell::Settings_Class& set = shell::Settings();
    // The question comes up only if a car file is named, the car number has changed and the file
    // exists on disk. Its answer is not used here: the write below starts either way.
    if (cs.Car_File_Named_Flag && cs.Car_Number_Changed_Flag &&
        platform::File_Exists(platform::Find_File_No_Case(configuration::CFG_Folder(), set.CFG_File_Name))) {
        // A run reaches here from a reply: the question, a nested event loop, waits until the reply
        // has been dealt with.
        if (b.ACB_Running)
            QTimer::singleShot(0, [] { configuration::Ask_CFG_OverWrite(); });
        else
            configuration::Ask_CFG_OverWrite();
    }
    configuration::Start_Write_Run_With_Gauge(comm::Comm_Request_Write_Injector_Factors, Factor_Gauge_Max);
    configuration::Stamp_Car_ID();
    if (b.ACB_Running)
        configuration::Request_Car_Name_Write_ACB();
    else
        configuration::Request_Car_Name_Write();
    configuration::Controls_Changed();
}

} // namespace calibration
