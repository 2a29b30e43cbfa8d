// The indicator windows' slot table (texts, colours, value formats, replay rule, help types), their
// settings keys read from damaged files, window places brought back onto the desktop, and the
// bounded font fitting. Logic without a window.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "link/Live_Data.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/Indicator_Slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

class Indicator_Slots_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::Reset_Settings();
        shell::Param_Release();
    }
    void TearDown() override
    {
        shell::Reset_Settings();
        shell::Param_Release();
    }
    // Loads a settings file made of the given lines.
    void Load(const std::string& text)
    {
        folder.Write("Settings.ini", text);
        ASSERT_TRUE(shell::Param_Load(folder.Path("Settings.ini")));
    }
    Temp_Folder folder;
};

// One line as the settings file holds it.
std::string Line(const std::string& key, const std::string& value)
{
    return shell::Pad_Key(key) + value + " {}\r\n";
}

TEST_F(Indicator_Slots_Test, Each_Slot_Has_Its_Texts_Colour_Replay_Box_And_Help)
{
    shell::Settings().Colors_ON = 1;  // slot 1 takes the RPM colour slot: blue with colours on
    struct Case {
        int slot;
        const char* caption;
        const char* unit_line;
        uint32_t color;  // Windows 00BBGGRR
        const char* replay_box;
        int help;
    };
    // English built-in texts; "Dim_Volt_Long" has no English text, so the volt lines end in the joiner.
    const std::vector<Case> cases = {
        {1, "R.P.M.", "r.p.m.", 0xFF0000, "Edit_OSC_RPM", 19},
        {2, "Petrol", "ms", 0x008080, "Edit_OSC_Petrol", 5},
        {3, "Gas", "ms", 0x008000, "Edit_OSC_Gas", 27},
        {4, "Temperature(\xB0" "C)", "Vaporizer temperature,  \xB0" "C", 0x000080, "Edit_OSC_TempVap", 23},
        {5, "Temperature(\xB0" "C)", "Gas temperature,  \xB0" "C", 0x000080, "Edit_OSC_TempGas", 22},
        {6, "Temperature(\xB0" "C)", "Inside temperature,  \xB0" "C", 0x000080, nullptr, 0},
        {7, "Pressure", "Vaporizer pressure,  bar", 0x808000, nullptr, 0},
        {8, "Pressure", "Manifold pressure,  bar", 0x808000, "Edit_OSC_Collector", 26},
        {9, "Pressure", "Differential pressure,  bar", 0x808000, "Edit_OSC_Differential", 21},
        {10, "Power", "Voltage,  ", 0x800000, nullptr, 24},
        {11, "Lambda sensor", "Lambda sensor,  ", 0x800080, "Edit_OSC_Liambda", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const Indicator_Slot* row = Indicator_Slot_Row(c.slot);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Indicator_Caption(c.slot), c.caption);
        EXPECT_EQ(Indicator_Unit_Line(c.slot), c.unit_line);
        EXPECT_EQ(Indicator_Color(c.slot), c.color);
        EXPECT_EQ(row->Replay_Box ? std::string(row->Replay_Box) : "", c.replay_box ? c.replay_box : "");
        EXPECT_EQ(Indicator_Follows_Replay(c.slot), c.replay_box != nullptr);
        EXPECT_EQ(Indicator_Help_Type(c.slot, 0), c.help);
    }
    for (int outside : {0, 12, -1}) {
        EXPECT_EQ(Indicator_Slot_Row(outside), nullptr);
        EXPECT_EQ(Indicator_Caption(outside), "");
        EXPECT_EQ(Indicator_Live_Text(outside, {}), "");
        EXPECT_EQ(Indicator_Help_Type(outside, 0), 0);
    }
    // Window 1's right clicks alternate between the two RPM help types.
    EXPECT_EQ(Indicator_Help_Type(1, 19), 20);
    EXPECT_EQ(Indicator_Help_Type(1, 20), 19);
    EXPECT_EQ(Indicator_Help_Type(2, 19), 5);
}

TEST_F(Indicator_Slots_Test, Value_Text_Is_Live_Or_Replay_By_Slot)
{
    comm::Live_Values v;
    v.Live_RPM = 2450;
    v.Live_Petrol_Time = 12345;  // thousandths, truncated to hundredths
    v.Live_Gas_Time = 9876;
    v.Live_Temp_Vap = 853;
    v.Live_Temp_Gas = -15;
    v.Live_Temp_Inside = 250;
    v.Live_Press_Vap = 12344;
    v.Live_Press_Coll = 105;
    v.Live_Press_Diff = 12345;
    v.Live_Power = 1387;
    v.Live_Lambda = 45;
    struct Case {
        int slot;
        const char* live;
        const char* replaying;  // with the replay box holding "R"
    };
    const std::vector<Case> cases = {
        {1, "2450", "R"},       {2, "12.34", "R"},  {3, "9.87", "R"},    {4, "85.3", "R"},
        {5, "-1.5", "R"},       {6, "25.0", "25.0"}, {7, "123.40", "123.40"}, {8, "1.05", "R"},
        {9, "123.50", "R"},     {10, "13.87", "13.87"}, {11, "0.45", "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(Indicator_Live_Text(c.slot, v), c.live);
        EXPECT_EQ(Indicator_Value_Text(c.slot, false, "R", v), c.live);
        EXPECT_EQ(Indicator_Value_Text(c.slot, true, "R", v), c.replaying);
    }
    // An empty replay box stays empty (the window then skips fitting).
    EXPECT_EQ(Indicator_Value_Text(4, true, "", v), "");
}

TEST_F(Indicator_Slots_Test, Seven_Keys_Per_Slot_In_Order_And_Deleted_Together)
{
    Load(Line("Other_Key", "5"));
    Save_Indicator_Keys(4, {10, 20, 300, 200, 48, 12});
    Save_Indicator_Keys(3, {-7, 1900, 150, 100, 1, 400});
    const std::vector<std::string> expected = {
        "OTHER_KEY",          "Form_ICO_Flag_4",    "Form_ICO_Top_4",     "Form_ICO_Left_4",
        "Form_ICO_Width_4",   "Form_ICO_Height_4",  "Form_ICO_Size_Dig_4", "Form_ICO_Size_Dim_4",
        "Form_ICO_Flag_3",    "Form_ICO_Top_3",     "Form_ICO_Left_3",    "Form_ICO_Width_3",
        "Form_ICO_Height_3",  "Form_ICO_Size_Dig_3", "Form_ICO_Size_Dim_3",
    };
    EXPECT_EQ(shell::Param_File().Keys(), expected);
    const std::vector<std::string> values = {"5", "True", "10", "20", "300", "200", "48", "12",
                                             "True", "-7", "1900", "150", "100", "1", "400"};
    EXPECT_EQ(shell::Param_File().Values(), values);
    for (const std::string& remark : shell::Param_File().Remarks())
        EXPECT_EQ(remark, "");

    const Indicator_Stored s = Read_Indicator_Keys(4);
    EXPECT_TRUE(s.Open);
    EXPECT_EQ(s.Top, 10);
    EXPECT_EQ(s.Left, 20);
    EXPECT_EQ(s.Width, 300);
    EXPECT_EQ(s.Height, 200);
    EXPECT_EQ(s.Size_Dig, 48);
    EXPECT_EQ(s.Size_Dim, 12);

    Delete_Indicator_Keys(4);
    const std::vector<std::string> left = {"OTHER_KEY",         "Form_ICO_Flag_3",   "Form_ICO_Top_3",
                                           "Form_ICO_Left_3",   "Form_ICO_Width_3",  "Form_ICO_Height_3",
                                           "Form_ICO_Size_Dig_3", "Form_ICO_Size_Dim_3"};
    EXPECT_EQ(shell::Param_File().Keys(), left);
    EXPECT_FALSE(Read_Indicator_Keys(4).Open);
    EXPECT_TRUE(Read_Indicator_Keys(3).Open);
}

TEST_F(Indicator_Slots_Test, Damaged_Keys_Keep_The_Window_Closed_Or_The_Made_Values)
{
    struct Case {
        const char* flag;
        const char* width;
        const char* height;
        const char* font;
        const char* top;
        bool open;
        std::optional<int> width_read, height_read, font_read, top_read;
    };
    const std::vector<Case> cases = {
        {"TRUE", "90", "60", "48", "10", true, 150, 100, 48, 10},
        {"true", "0", "0", "0", "-30000", true, 150, 100, std::nullopt, -30000},
        {"True", "-5", "-5", "-5", "x", true, 150, 100, std::nullopt, std::nullopt},
        {"True", "10000", "10000", "10000", "", true, 8192, 8192, std::nullopt, std::nullopt},
        {"True", "wide", "$C8", "400", "0x10", true, std::nullopt, 200, 400, 16},
        {"yes", "300", "200", "20", "10", false, {}, {}, {}, {}},
        {"1", "300", "200", "20", "10", false, {}, {}, {}, {}},
        {"False", "300", "200", "20", "10", false, {}, {}, {}, {}},
        {"", "300", "200", "20", "10", false, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.width);
        Load(Line("Form_ICO_Flag_7", c.flag) + Line("Form_ICO_Width_7", c.width) +
             Line("Form_ICO_Height_7", c.height) + Line("Form_ICO_Size_Dig_7", c.font) +
             Line("Form_ICO_Top_7", c.top));
        const Indicator_Stored s = Read_Indicator_Keys(7);
        EXPECT_EQ(s.Open, c.open);
        if (!c.open)
            continue;
        EXPECT_EQ(s.Width, c.width_read);
        EXPECT_EQ(s.Height, c.height_read);
        EXPECT_EQ(s.Size_Dig, c.font_read);
        EXPECT_EQ(s.Top, c.top_read);
        EXPECT_EQ(s.Left, std::nullopt);      // missing key
        EXPECT_EQ(s.Size_Dim, std::nullopt);  // missing key
    }
    // No flag key at all.
    Load(Line("Form_ICO_Width_2", "300"));
    EXPECT_FALSE(Read_Indicator_Keys(2).Open);
}

TEST_F(Indicator_Slots_Test, Far_Off_Places_Come_Back_Onto_The_Desktop)
{
    const Indicator_Rect desk{0, 0, 1366, 768};
    struct Case {
        Indicator_Rect in;
        int x, y;
    };
    // A 200-wide window may hang off the left by 160 and off the right to 40 pixels of its top edge.
    const std::vector<Case> cases = {
        {{100, 50, 200, 120}, 100, 50},         // on screen: unchanged
        {{-30000, -30000, 200, 120}, -160, 0},  // far up-left
        {{30000, 30000, 200, 120}, 1326, 728},  // far down-right
        {{-160, 728, 200, 120}, -160, 728},     // at the limits: unchanged
        {{1200, -1, 200, 120}, 1200, 0},        // title bar above the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.X) + "," + std::to_string(c.in.Y));
        const Indicator_Rect r = Keep_On_Desktop(c.in, desk);
        EXPECT_EQ(r.X, c.x);
        EXPECT_EQ(r.Y, c.y);
        EXPECT_EQ(r.Width, c.in.Width);
        EXPECT_EQ(r.Height, c.in.Height);
    }
    // A second screen to the left (negative coordinates) is a desktop like any other.
    const Indicator_Rect r = Keep_On_Desktop({-1500, 100, 200, 120}, {-1920, 0, 3286, 1080});
    EXPECT_EQ(r.X, -1500);
}

TEST_F(Indicator_Slots_Test, Font_Fitting_Follows_The_Margins_And_Stays_Bounded)
{
    struct Case {
        const char* name;
        int start, w, h, offset;
        int per_point_w, per_point_h;  // text extent = size x these
        int expected;
    };
    // Worked by hand:
    // wide panel 160x84, text 10s x 2s, from 40: height first, 2s-2 < 84 grows to 43, less 5 is 38;
    //   380 > 160, so shrink by width while 150 < 10s: stops at 15, less 5 is 10.
    // tall panel 100x200, text 2s x 3s: width first, 2s-10 < 100 grows to 55, less 5 is 50; 150 <= 200.
    // tall panel 100x120, same text: 50 as above, then 150 > 120: shrink while 118 < 3s to 39, less 5: 34.
    // unit line, offset 3, 160x36 text 4s x 2s from 10: grow while 2s-2 < 36 to 19, less 3: 16; 64 <= 160.
    const std::vector<Case> cases = {
        {"wide", 40, 160, 84, 5, 10, 2, 10},
        {"tall", 40, 100, 200, 5, 2, 3, 50},
        {"tall, then height", 40, 100, 120, 5, 2, 3, 34},
        {"unit", 10, 160, 36, 3, 4, 2, 16},
        // Text that never grows (measures nothing) stops at the upper bound, less the offset.
        {"nothing to measure", 40, 160, 84, 5, 0, 0, Indicator_Max_Font - 5},
        // A panel no size fits stops at 1 point.
        {"panel too small", 40, 0, 0, 5, 1000, 1000, 1},
        {"negative panel", 40, -5, -5, 3, 1, 1, 1},
        {"start out of range", 100000, 160, 84, 5, 10, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const int size = Fit_Font_Size(c.start, c.w, c.h, c.offset, [&](int s) {
            ++calls;
            EXPECT_GE(s, Indicator_Min_Font);
            EXPECT_LE(s, Indicator_Max_Font);
            return Text_Extent{s * c.per_point_w, s * c.per_point_h};
        });
        EXPECT_EQ(size, c.expected);
        EXPECT_LT(calls, 4 * Indicator_Max_Font);
    }
}

// Real glyph extents grow in uneven steps. Against the fitting rule walked one point at a time (a
// reference written out here), on a staircase measure: the same size for panels from tiny to full
// screen and starts from 1 to 400, and a full-screen fit from 20 points measures far fewer sizes
// than the ~250 the walk would.
TEST_F(Indicator_Slots_Test, Font_Fitting_Leaps_To_The_Same_Size_As_The_Walk)
{
    const auto measure = [](int s) { return Text_Extent{s * 37 / 10 + (s % 7 == 0 ? 2 : 0), s * 3 / 2 + s / 9}; };
    const auto walk = [&](int start, int W, int H, int offset) {
        auto clamp = [](int v) { return std::clamp(v, Indicator_Min_Font, Indicator_Max_Font); };
        auto tw = [&](int v) { return measure(v).Width; };
        auto th = [&](int v) { return measure(v).Height; };
        auto grow_w = [&](int v) { while (v < Indicator_Max_Font && tw(v) - 10 < W) ++v; return v; };
        auto shrink_w = [&](int v) { while (v > Indicator_Min_Font && W - 10 < tw(v)) --v; return v; };
        auto grow_h = [&](int v) { while (v < Indicator_Max_Font && th(v) - 2 < H) ++v; return v; };
        auto shrink_h = [&](int v) { while (v > Indicator_Min_Font && H - 2 < th(v)) --v; return v; };
        int v = clamp(start);
        if (H > W) {
            v = clamp((tw(v) < W ? grow_w(v) : shrink_w(v)) - offset);
            if (th(v) > H)
                v = clamp(shrink_h(v) - offset);
        } else {
            v = clamp((th(v) < H ? grow_h(v) : shrink_h(v)) - offset);
            if (tw(v) > W)
                v = clamp(shrink_w(v) - offset);
        }
        return v;
    };
    int differ = 0;
    for (int W : {0, 12, 150, 333, 1000, 1920, 4000})
        for (int H : {0, 9, 70, 100, 490, 700, 1200, 3000})
            for (int start : {1, 2, 10, 20, 40, 133, 259, 399, 400})
                for (int offset : {3, 5}) {
                    const int got = Fit_Font_Size(start, W, H, offset, measure);
                    differ += got != walk(start, W, H, offset);
                    EXPECT_EQ(got, walk(start, W, H, offset)) << W << "x" << H << " from " << start;
                }
    EXPECT_EQ(differ, 0);
    int calls = 0;
    const int size = Fit_Font_Size(20, 1000, 490, 5, [&](int s) {
        ++calls;
        return measure(s);
    });
    EXPECT_EQ(size, walk(20, 1000, 490, 5));
    EXPECT_LT(calls, 40);
}

} // namespace
