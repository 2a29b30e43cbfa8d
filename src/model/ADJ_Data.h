#pragma once
// The injector adjustment's measured averages and the rows built for them; the factors themselves
// are the one array of Map_State that both protocols read and write. The car file keeps a factor
// key per built row.
#include <array>
#include <cstdint>

namespace calibration {

inline constexpr int ADJ_Max_Rows = 8;
// The factor bytes the adjustment editor shows within its 80..120 % (a factor f shows as
// (100 f + 64) div 128 %): 102 shows 80, 154 shows 120.
inline constexpr int ADJ_Factor_Min = 102;
inline constexpr int ADJ_Factor_Max = 154;

struct ADJ_Data {
    // Per cylinder, hundredths of a millisecond: all cylinders on petrol, and this one on gas.
    std::array<int32_t, ADJ_Max_Rows> ADJ_Petrol_Averages{};
    std::array<int32_t, ADJ_Max_Rows> ADJ_Gas_Averages{};
    // The cylinder count at the last build of the rows, 0..8.
    uint8_t ADJ_Row_Count = 0;
};

ADJ_Data& adj_data();
void reset_adj_data();

// The rows a cylinder count builds: the count within 1..8. A configuration reply can carry any
// byte, and the rows' geometry divides by the count.
int ADJ_Rows_For(int inject_num);

} // namespace calibration
