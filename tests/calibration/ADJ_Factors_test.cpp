// The injector factors as plain logic: the factor formula, the texts and up-down positions a row
// shows, the averages, and the car file's factor keys.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Map.h"
#include "model/Car_Calibration_Keys.h"
#include "support/Temp_Folder.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/Tools_Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calibration;

namespace {

class ADJ_Factors_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_map_state();
        reset_adj_state();
        rows_ = QObject::connect(&tools::tools_events(), &tools::Tools_Events::ADJ_Row_Changed,
                                 [this](int k) { shown_.push_back(k); });
        adj_data().ADJ_Row_Count = 4;
        shell::Reset_Settings();
        shell::Param_File() = shell::Param_File_Class{};
    }
    void TearDown() override
    {
        QObject::disconnect(rows_);
        reset_adj_state();
        reset_map_state();
        shell::Param_File() = shell::Param_File_Class{};
    }
    static const ADJ_Row_Shown& Shown(int k) { return adj_state().Rows[size_t(k - 1)]; }
    static int Factor(int k) { return map_state().ADJ_Factors[size_t(k - 1)]; }

    std::vector<int> shown_;
    QMetaObject::Connection rows_;
    Temp_Folder folder_;
};

// Sums in microseconds; every expected value worked out from r = g / p, f = 1 - (1 - r) * 4,
// Trunc((f + 0.005) * 100), 80..120, then Trunc(p * 1.28 + 0.5).
TEST_F(ADJ_Factors_Test, Factor_Formula)
{
    struct Row {
        const char* name;
        int64_t gas_sum, gas_count, petrol_sum, petrol_count;
        int percent;
        int factor;
        const char* text;
    };
    const Row rows[] = {
        {"r = 1.01", 30300, 10, 30000, 10, 104, 133, "1.04"},
        {"r = 0.97", 29100, 10, 30000, 10, 88, 113, "0.88"},
        {"r = 0.90 clamps up", 27000, 10, 30000, 10, 80, 102, "0.80"},
        {"r = 1.10 clamps down", 33000, 10, 30000, 10, 120, 154, "1.20"},
        {"no gas, five samples", 0, 5, 30000, 10, 80, 102, "0.80"},
        {"no gas sample", 30300, 0, 30000, 10, 100, 128, "1.00"},
        {"no petrol sample", 30300, 10, 30000, 0, 100, 128, "1.00"},
        {"petrol sum 0", 30300, 10, 0, 10, 100, 128, "1.00"},
        {"petrol average 0 (5 div 10)", 30300, 10, 5, 10, 100, 128, "1.00"},
        // 807 / 800: f = 1.035 and (f + 0.005) * 100 is exactly 104.
        {"an exact hundredth", 8070, 10, 8000, 10, 104, 133, "1.04"},
        // Averages are whole microseconds: 30399 div 10 = 3039, 29999 div 10 = 2999, r = 1.01334,
        // f = 1.05336.
        {"averages truncated", 30399, 10, 29999, 10, 105, 134, "1.05"},
        {"r = 1.0", 30000, 10, 30000, 10, 100, 128, "1.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int percent = ADJ_Factor_Percent(row.gas_sum, row.gas_count, row.petrol_sum, row.petrol_count);
        EXPECT_EQ(percent, row.percent);
        ADJ_Set_Factor_Percent(2, percent);
        EXPECT_EQ(Factor(2), row.factor);
        EXPECT_EQ(Shown(2).Factor_Text, row.text);
        EXPECT_EQ(Shown(2).Position, row.percent);
    }
}

// What a row shows for a factor × 128: factor / 128 to two decimals, and
// Trunc((factor / 128 + 0.005) * 100) on the up-down.
TEST_F(ADJ_Factors_Test, Shown_Factor_And_Up_Down_Position)
{
    struct Row {
        int factor;
        const char* text;
        int position;
    };
    const Row rows[] = {
        {128, "1.00", 100}, {133, "1.04", 104},  // 1.0390625
        {122, "0.95", 95},                       // 0.953125
        {112, "0.88", 88},                       // 0.875: the half rounds up
        {154, "1.20", 120},                      // 1.203125
        {102, "0.80", 80},                       // 0.796875
        {255, "1.99", 199},                      // 1.9921875
        {0, "0.00", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.factor);
        map_state().ADJ_Factors[0] = uint8_t(row.factor);
        ADJ_Show_Factors();
        EXPECT_EQ(Shown(1).Factor_Text, row.text);
        EXPECT_EQ(Shown(1).Position, row.position);
    }
}

TEST_F(ADJ_Factors_Test, Row_Handlers)
{
    // The up-down at 95: Trunc(95 * 1.28 + 0.5) = 122, shown as 0.95 at 95.
    ADJ_Factor_UpDown_Click(3, 95);
    EXPECT_EQ(Factor(3), 122);
    EXPECT_EQ(Shown(3).Factor_Text, "0.95");
    EXPECT_EQ(Shown(3).Position, 95);
    // The up-down's own range: 80..120.
    ADJ_Factor_UpDown_Click(1, 130);
    EXPECT_EQ(Factor(1), 154);
    ADJ_Factor_UpDown_Click(1, 10);
    EXPECT_EQ(Factor(1), 102);
    // "C" puts one row back to 1.00; Clear every factor, also of rows not built.
    ADJ_Factor_Reset_Click(3);
    EXPECT_EQ(Factor(3), 128);
    EXPECT_EQ(Shown(3).Factor_Text, "1.00");
    map_state().ADJ_Factors = {150, 140, 130, 120, 110, 100, 90, 80};
    Button_ACB_Test_ClearClick();
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Factor(k), 128) << k;
    // Only built rows are shown.
    shown_.clear();
    ADJ_Show_Factors();
    EXPECT_EQ(shown_, (std::vector<int>{1, 2, 3, 4}));
    // Rows out of 1..8 change nothing.
    ADJ_Factor_UpDown_Click(0, 95);
    ADJ_Factor_UpDown_Click(9, 95);
    ADJ_Factor_Reset_Click(9);
    ADJ_Set_Factor_Percent(9, 90);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Factor(k), 128) << k;
}

// Averages: sum div count div 10, in hundredths of a millisecond; a count of 0 leaves them.
TEST_F(ADJ_Factors_Test, Averages)
{
    ADJ_Set_Petrol_Average(1, 90000, 30);  // 3000 us
    ADJ_Set_Gas_Average(1, 90999, 30);     // 3033 us
    EXPECT_EQ(adj_data().ADJ_Petrol_Averages[0], 300);
    EXPECT_EQ(adj_data().ADJ_Gas_Averages[0], 303);
    EXPECT_EQ(Shown(1).Petrol_Text, "3.00");
    EXPECT_EQ(Shown(1).Gas_Text, "3.03");
    ADJ_Set_Petrol_Average(1, 12345, 0);
    ADJ_Set_Gas_Average(1, 12345, 0);
    EXPECT_EQ(Shown(1).Petrol_Text, "3.00");
    EXPECT_EQ(Shown(1).Gas_Text, "3.03");
    ADJ_Set_Petrol_Average(4, 499, 1);  // 499 div 1 div 10 = 49 hundredths
    EXPECT_EQ(Shown(4).Petrol_Text, "0.49");
    ADJ_Clear_Averages();
    ADJ_Show_Factors();
    EXPECT_EQ(Shown(1).Petrol_Text, "0.00");
    EXPECT_EQ(Shown(1).Gas_Text, "0.00");
    // Marks: set per row, cleared for every built row.
    ADJ_Mark_Row(2, true, false);
    EXPECT_TRUE(Shown(2).Petrol_Marked);
    ADJ_Mark_Row(2, false, true);
    EXPECT_FALSE(Shown(2).Petrol_Marked);
    EXPECT_TRUE(Shown(2).Gas_Marked);
    ADJ_Unmark_Rows();
    EXPECT_FALSE(Shown(2).Gas_Marked);
}

// The keys of the built rows only; a value outside a byte, or no integer, is no value.
TEST_F(ADJ_Factors_Test, Reading_Keys)
{
    struct Row {
        const char* name;
        int rows;
        std::string file;
        std::array<int, 8> factors;
    };
    const Row rows[] = {
        {"six rows", 6,
         "ACB_Inject_Factor1 140\r\nACB_Inject_Factor2 abc\r\nACB_Inject_Factor3 -1\r\nACB_Inject_Factor4 0\r\n"
         "ACB_Inject_Factor5 300\r\nACB_Inject_Factor6 255\r\nACB_Inject_Factor7 99\r\n",
         // 0 and 255 lie outside what the editor shows (80..120 %: 102..154) and are refused too.
         {140, 128, 128, 128, 128, 128, 128, 128}},
        {"four rows", 4, "ACB_Inject_Factor4 110\r\nACB_Inject_Factor5 120\r\n", {128, 128, 128, 110, 128, 128, 128, 128}},
        {"eight rows", 8, "ACB_Inject_Factor8 $7F\r\nACB_Inject_Factor7 256\r\n", {128, 128, 128, 128, 128, 128, 128, 127}},
        {"no rows built", 0, "ACB_Inject_Factor1 140\r\n", {128, 128, 128, 128, 128, 128, 128, 128}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset_map_state();
        adj_data().ADJ_Row_Count = uint8_t(row.rows);
        ASSERT_TRUE(shell::Param_File().Load(folder_.Write("car.cfg", row.file)));
        ADJ_Read_Factors();
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(Factor(k), row.factors[size_t(k - 1)]) << k;
    }
}

TEST_F(ADJ_Factors_Test, Writing_Keys)
{
    // Keys are padded to 29 characters; remarks in braces; cylinders 7 and 8 have none.
    auto line = [](int k, const char* value, const char* remark) {
        std::string key = "ACB_Inject_Factor" + std::to_string(k);
        return key + std::string(29 - key.size(), ' ') + value + " {" + remark + "}\r\n";
    };
    map_state().ADJ_Factors = {133, 122, 128, 154, 102, 140, 90, 200};
    adj_data().ADJ_Row_Count = 4;
    ASSERT_TRUE(shell::Param_File().Open(folder_.Write("car.cfg", "")));
    ADJ_Write_Factors();
    EXPECT_EQ(shell::Param_File().Serialize(),
              line(1, "133", "Adjustment : Injector 1 factor") + line(2, "122", "Adjustment : Injector 2 factor") +
                  line(3, "128", "Adjustment : Injector 3 factor") + line(4, "154", "Adjustment : Injector 4 factor"));

    adj_data().ADJ_Row_Count = 8;
    shell::Param_File() = shell::Param_File_Class{};
    ASSERT_TRUE(shell::Param_File().Open(folder_.Write("car.cfg", line(2, "1", "old"))));
    ADJ_Write_Factors();
    EXPECT_EQ(shell::Param_File().Serialize(),
              line(2, "122", "Adjustment : Injector 2 factor") + line(1, "133", "Adjustment : Injector 1 factor") +
                  line(3, "128", "Adjustment : Injector 3 factor") + line(4, "154", "Adjustment : Injector 4 factor") +
                  line(5, "102", "Adjustment : Injector 5 factor") + line(6, "140", "Adjustment : Injector 6 factor") +
                  line(7, "90", "") + line(8, "200", ""));
}

} // namespace
