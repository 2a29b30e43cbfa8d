// The Configuration page's level display at every live reply: the software sensor's counter in
// reference units, its LEDs against the reference in work mode, the marker's scale, the level
// code the marker and the indicators read afterwards, the sensor voltage and the image.
#include "link/Comm_Request.h"
#include "tools/monitoring/Live_Page_Displays.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using monitoring::Level_Display;
using monitoring::Level_Display_For;
using monitoring::Level_Display_In;

constexpr uint8_t Gas = comm::Work_Gas, Automat = comm::Work_Automat, Petrol = comm::Work_Petrol;

// A count after the shift by 21 as the reply's 32-bit counter carries it.
constexpr uint32_t Shifted(uint32_t count) { return count << 21; }

// Lit LEDs as seven characters, red first, then green 1..5, yellow last: 'o' lit, '.' dark;
// "" when the counter does not drive them.
std::string LEDs(const Level_Display& d)
{
    if (!d.Counter_LEDs)
        return "";
    std::string s;
    for (bool lit : d.Lit)
        s += lit ? 'o' : '.';
    return s;
}

struct Level_Row {
    const char* What;
    Level_Display_In In;
    std::optional<std::string> Current;
    std::string Lit;
    int32_t Scale;
    int32_t Level_Code;
    std::string Volts;
    bool Image;
    bool Threshold_LEDs;
};

// Hand-worked: the counter times 32 over 3.6e9 with five decimals; in gas the counter shifted
// right by 21 against d = reference div 6 (green 5 lit below d ... green 1 below 5d, red from 5d).
// 209715200 = 100 << 21: 209715200 x 32 / 3.6e9 = 1.8641351 -> "1.86414".
// 0xFFFFFFFF x 32 = 137438953440 (past 32 bits) / 3.6e9 = 38.1774871 -> "38.17749".
// Voltage: code x 5 / 1023: 300 -> 1.4663 "1.47", 512 -> 2.5024 "2.50", 1023 -> "5.00".
const Level_Row Level_Rows[] = {
    {"work mode, count 100 of steps of 100: green 5 out",
     {true, Shifted(100), 300, Gas, 8, 600}, "1.86414", ".oooo..", 600, 100, "1.47", true, false},
    {"one below the first step: all five greens",
     {true, Shifted(99), 300, Gas, 8, 600}, "1.84549", ".ooooo.", 600, 99, "1.47", true, false},
    {"one below five steps: green 1 alone",
     {true, Shifted(499), 300, Gas, 8, 600}, "9.30203", ".o.....", 600, 499, "1.47", true, false},
    {"five steps: reserve",
     {true, Shifted(500), 300, Gas, 8, 600}, "9.32068", "o......", 600, 500, "1.47", true, false},
    {"the counter's top: the product needs 64 bits; 2047 after the shift",
     {true, 0xFFFFFFFFu, 1023, Gas, 8, 600}, "38.17749", "o......", 600, 2047, "5.00", true, false},
    {"a reference above 32767 compares unsigned: d = 10000",
     {true, 0xFFFFFFFFu, 0, Gas, 8, 60000}, "38.17749", ".ooooo.", 60000, 2047, "0.00", true, false},
    {"reference 0: no steps, reserve; no scale, no image",
     {true, 0, 512, Gas, 8, 0}, "0.00000", "o......", 0, 0, "2.50", false, false},
    {"reference 5: d = 0 but a scale, so the image shows",
     {true, Shifted(3), 512, Gas, 8, 5}, "0.05592", "o......", 5, 3, "2.50", true, false},
    {"not in work mode: the count without LEDs",
     {true, Shifted(100), 512, Gas, 4, 600}, "1.86414", "", 600, 100, "2.50", true, false},
    {"automat: the count is 0 and the image hidden; the text still follows the counter",
     {true, Shifted(100), 512, Automat, 8, 600}, "1.86414", "", 600, 0, "2.50", false, false},
    {"petrol: likewise",
     {true, 0xFFFFFFFFu, 512, Petrol, 8, 600}, "38.17749", "", 600, 0, "2.50", false, false},
    {"a threshold sensor in gas: its own LEDs, the 10-bit scale",
     {false, Shifted(100), 512, Gas, 8, 600}, std::nullopt, "", 1023, 512, "2.50", true, true},
    {"a threshold sensor on petrol: no image, no LEDs",
     {false, Shifted(100), 1023, Petrol, 8, 600}, std::nullopt, "", 1023, 1023, "5.00", false, false},
};

TEST(Level_Display, Rows)
{
    for (const Level_Row& r : Level_Rows) {
        SCOPED_TRACE(r.What);
        const Level_Display d = Level_Display_For(r.In);
        EXPECT_EQ(d.Current_Text, r.Current);
        EXPECT_EQ(LEDs(d), r.Lit);
        EXPECT_EQ(d.Marker_Scale, r.Scale);
        EXPECT_EQ(d.Live_Level_Code, r.Level_Code);
        if (r.In.Software) {
            EXPECT_EQ(d.Count, static_cast<uint32_t>(r.Level_Code));
        }
        EXPECT_EQ(d.Voltage_Text, r.Volts);
        EXPECT_EQ(d.Image_Shown, r.Image);
        EXPECT_EQ(d.Threshold_LEDs, r.Threshold_LEDs);
    }
}

} // namespace
