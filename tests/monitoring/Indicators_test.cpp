// The work-mode label and the seven level LEDs over a change of work state, with and without the
// software level sensor and its mode; the automat blink; a repeated frame repainting nothing.
// Control states and the model, without a window; the LEDs are read from their colour cache.
#include "configuration/Cfg_Test_Fixture.h"

#include "core/Translate.h"
#include "link/Comm_Request.h"
#include "link/Link_Services.h"
#include "link/Live_Data.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/Tools_Events.h"
#include "tools/monitoring/Work_Mode_Display.h"
#include "tools/monitoring/Live_Pass.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <algorithm>
#include <vector>

using namespace configuration;

namespace {

constexpr uint32_t Green = 0x00FF00;   // slot 100, colours on
constexpr uint32_t Yellow = 0x00FFFF;  // slot 101
constexpr uint32_t Red = 0x0000FF;     // slot 102
constexpr uint32_t Dark = 0xC0C0C0;    // slot 103
// A colour no slot has: an LED still showing it was not painted.
constexpr uint32_t Untouched = 0x123456;

class Indicators : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        Paints.clear();
        Label.reset();
        Slots = {};
        Timer.reset();
        Buttons_Down.reset();
        Layer.reset();
        Restarts = 0;
        shell::Settings().Colors_ON = 1;
        // A case that sets up again listens once.
        QObject::disconnect(&tools::tools_events(), nullptr, &Context, nullptr);
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Level_Picture_Drawn, &Context,
                         [this](const std::string& image, const QImage&) { ++Paints[image]; });
        using tools::Tools_Events;
        Tools_Events* e = &tools::tools_events();
        QObject::connect(e, &Tools_Events::Work_Label_Changed, &Context, [this](const std::string& text, int back, int font) {
            Label = text;
            Slots = {back, font};
        });
        QObject::connect(e, &Tools_Events::Automat_Blink_Changed, &Context, [this](bool on) { Timer = on; });
        QObject::connect(e, &Tools_Events::Averaging_Restarted, &Context, [this] { ++Restarts; });
        QObject::connect(e, &Tools_Events::Gas_Fors_Buttons_Changed, &Context, [this](bool down) { Buttons_Down = down; });
        QObject::connect(e, &Tools_Events::Map_Top_Layer_Changed, &Context, [this](int layer) { Layer = layer; });
    }
    // Every LED painted in a colour no slot has, and the counts cleared.
    void Paint_All_Untouched()
    {
        for (int i = 0; i < 7; ++i)
            Paint_Level_LED(Level_LED_Images[size_t(i)], Untouched, i);
        Paints.clear();
    }
    int Total_Paints() const
    {
        int n = 0;
        for (const auto& [image, count] : Paints)
            n += count;
        return n;
    }
    std::map<std::string, int> Paints;
    std::optional<std::string> Label;
    std::array<int, 2> Slots{};
    std::optional<bool> Timer;
    std::optional<bool> Buttons_Down;
    std::optional<int> Layer;
    int Restarts = 0;
    QObject Context;  // the display's connections end with the test
};

// The lit pattern as text: R red, 1..5 greens, Y yellow, '.' dark, '?' still untouched, '-' colour
// forgotten (the next paint of any colour happens).
std::string Pattern()
{
    const auto& c = level_state().Level_LED_Colors;
    std::string p;
    const char lit[] = {'R', '1', '2', '3', '4', '5', 'Y'};
    const uint32_t on[] = {Red, Green, Green, Green, Green, Green, Yellow};
    for (size_t i = 0; i < 7; ++i)
        p += c[i] == on[i] ? lit[i] : c[i] == Dark ? '.' : c[i] == Untouched ? '?' : c[i] == 0 ? '-' : '!';
    return p;
}

TEST_F(Indicators, Work_State_And_Level_Mode_Table)
{
    const char* no_label = "";
    const char* keep = "<kept>";
    enum Timer_Call { Off, On, None };
    struct Row {
        const char* what;
        uint8_t shown, state;
        bool software;
        uint8_t old_mode, mode;
        const char* label;  // "" no label call
        int back, font;
        const char* leds;
        Timer_Call timer;
        int paints;  // all seven after a new state, then what the mode changes
        const char* mode_label;  // Label_CFG_Level_Mode afterwards
    } rows[] = {
        {"start -> petrol", 0, 1, false, 0, 0, "Petrol", 14, 15, "......Y", Off, 7, keep},
        {"start -> automat", 0, 2, false, 0, 0, "Automatic", 16, 17, "......Y", On, 7, keep},
        {"petrol -> gas", 1, 4, false, 0, 0, "Gas", 12, 13, ".12345.", Off, 7, keep},
        {"gas -> petrol", 4, 1, false, 0, 0, "Petrol", 14, 15, "......Y", Off, 7, keep},
        // The software sensor's mode decides the LEDs in gas.
        {"petrol -> gas, software mode 4: only red", 1, 4, true, 4, 4, "Gas", 12, 13, "R......", Off, 13, keep},
        {"petrol -> gas, software mode 1", 1, 4, true, 1, 1, "Gas", 12, 13, ".12345.", Off, 7, keep},
        {"petrol -> gas, software mode 2", 1, 4, true, 2, 2, "Gas", 12, 13, "R12345.", Off, 8, keep},
        {"petrol -> gas, software mode 8", 1, 4, true, 8, 8, "Gas", 12, 13, ".12345Y", Off, 8, keep},
        {"petrol -> gas, software mode 3", 1, 4, true, 3, 3, "Gas", 12, 13, ".12345.", Off, 7, keep},
        {"petrol -> automat, software", 1, 2, true, 8, 8, "Automatic", 16, 17, "......Y", On, 7, keep},
        // A repeated state repaints nothing...
        {"gas again", 4, 4, false, 0, 0, no_label, 0, 0, "???????", None, 0, keep},
        {"gas again, mode changed, plain sensor", 4, 4, false, 1, 2, no_label, 0, 0, "???????", None, 0, keep},
        {"gas again, software, same mode", 4, 4, true, 8, 8, no_label, 0, 0, "???????", None, 0, keep},
        // ... unless the software sensor's mode changes: in gas the LEDs follow it.
        {"gas again, software mode 1 -> 2", 4, 4, true, 1, 2, no_label, 0, 0, "R12345.", None, 7,
         "Mode: standart measurement"},
        {"gas again, software mode 8 -> 0", 4, 4, true, 8, 0, no_label, 0, 0, ".12345.", None, 7, ""},
        // In petrol only the label follows.
        {"petrol again, software mode 2 -> 8", 1, 1, true, 2, 8, no_label, 0, 0, "???????", None, 0, "Mode: work"},
        {"petrol again, software mode 0 -> 1", 1, 1, true, 0, 1, no_label, 0, 0, "???????", None, 0,
         "Mode: wait standart measurement"},
        {"petrol again, software mode 1 -> 4", 1, 1, true, 1, 4, no_label, 0, 0, "???????", None, 0,
         "Mode: wait of work mode"},
        {"petrol again, software mode 4 -> 3", 1, 1, true, 4, 3, no_label, 0, 0, "???????", None, 0, keep},
        {"petrol again, software mode 4 -> 255", 1, 1, true, 4, 255, no_label, 0, 0, "???????", None, 0, keep},
        {"gas again, software mode 4 -> 255", 4, 4, true, 4, 255, no_label, 0, 0, ".12345.", None, 7, keep},
        // Unknown states: the label, the LED pictures and the blink stay; the LEDs' colours are
        // forgotten, so the next known state paints all seven.
        {"petrol -> state 0", 1, 0, false, 0, 0, no_label, 0, 0, "-------", None, 0, keep},
        {"automat -> state 3", 2, 3, true, 8, 8, no_label, 0, 0, "-------", None, 0, keep},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        Ctl("ComboBox_CFG_Level_Type").Text = r.software ? "SOFTWARE" : "AEB 1050";
        Ctl("Label_CFG_Level_Mode").Text = keep;
        Paint_All_Untouched();
        monitoring::work_mode_state().Work_State_Shown = r.shown;
        comm::state().Work_State = r.state;
        comm::live_decoder().Values.Level_Mode = {r.mode, r.old_mode};

        monitoring::Show_Work_Mode(comm::live_values());

        EXPECT_EQ(Label.value_or(""), r.label);
        if (*r.label) {
            EXPECT_EQ(Slots, (std::array<int, 2>{r.back, r.font}));
        }
        EXPECT_EQ(Pattern(), r.leds);
        EXPECT_EQ(Total_Paints(), r.paints);
        EXPECT_EQ(Timer.has_value() ? (*Timer ? On : Off) : None, r.timer);
        EXPECT_EQ(Ctl("Label_CFG_Level_Mode").Text, r.mode_label);
        EXPECT_EQ(monitoring::work_mode_state().Work_State_Shown, r.state);
        // A new state, known or not, starts the averaging over.
        EXPECT_EQ(Restarts, r.shown != r.state ? 1 : 0);
    }
}

// Petrol and automat release the gas buttons and show the petrol layer of the map; gas shows
// the gas layer and leaves the buttons.
TEST_F(Indicators, Gas_Buttons_And_Map_Layer_By_State)
{
    struct Row {
        uint8_t state;
        std::optional<bool> buttons;
        std::optional<int> layer;
    } rows[] = {{1, false, 0}, {2, false, 0}, {4, std::nullopt, 1}, {0, std::nullopt, std::nullopt}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.state));
        SetUp();
        monitoring::work_mode_state().Work_State_Shown = 0xFF;
        comm::state().Work_State = r.state;
        monitoring::Show_Work_Mode(comm::live_values());
        EXPECT_EQ(Buttons_Down, r.buttons);
        EXPECT_EQ(Layer, r.layer);
    }
}

// The mode label's hint follows its text; 0 empties both.
TEST_F(Indicators, Level_Mode_Label_Hint)
{
    comm::state().Work_State = comm::Work_Petrol;
    comm::live_decoder().Values.Level_Mode = {2, 0};
    monitoring::Show_Level_Mode();
    EXPECT_EQ(Ctl("Label_CFG_Level_Mode").Hint, shell::Translate_Once("Level_Mode_Etalon_Hint"));
    EXPECT_FALSE(Ctl("Label_CFG_Level_Mode").Hint.empty());
    EXPECT_EQ(comm::live_decoder().Values.Level_Mode[1], 2);
    comm::live_decoder().Values.Level_Mode = {0, 2};
    monitoring::Show_Level_Mode();
    EXPECT_EQ(Ctl("Label_CFG_Level_Mode").Text, "");
    EXPECT_EQ(Ctl("Label_CFG_Level_Mode").Hint, "");
}

// The automat blink: the third green steady, the fourth toggling, every other LED dark; entering
// automat starts the phase from dark.
TEST_F(Indicators, Automat_Blink)
{
    comm::state().Work_State = comm::Work_Automat;
    monitoring::work_mode_state().Automat_Blink = true;
    monitoring::Show_Work_Mode(comm::live_values());
    EXPECT_FALSE(monitoring::work_mode_state().Automat_Blink);
    EXPECT_EQ(Timer, std::optional<bool>(true));
    const char* expected[] = {"...34..", "...3...", "...34.."};
    for (const char* e : expected) {
        monitoring::Timer_Led_AutomatTimer();
        EXPECT_EQ(Pattern(), e);
    }
    // Gas stops it.
    comm::state().Work_State = comm::Work_Gas;
    monitoring::Show_Work_Mode(comm::live_values());
    EXPECT_EQ(Timer, std::optional<bool>(false));
}

// The program's live pass, as wired, shows the frame's work state at step 4: a frame with work
// state gas shows gas the first time, and the same frame again repaints nothing. Work-state fields
// 0, 0x30 and 0x70 leave the state and the LEDs.
TEST_F(Indicators, Live_Pass_Shows_The_Frames_State)
{
    const std::vector<comm::Live_Turn>& turns = comm::live_pass_settings().Participants;
    ASSERT_TRUE(std::any_of(turns.begin(), turns.end(),
                            [](const comm::Live_Turn& t) { return t.Turn == monitoring::Live_Pass_Turn; }));
    comm::State& s = comm::state();
    s.Work_State = comm::Work_Petrol;
    monitoring::work_mode_state().Work_State_Shown = comm::Work_Petrol;
    Paint_All_Untouched();
    struct Row {
        uint8_t status_a;
        const char* label;
        const char* leds;
        int paints;
    } rows[] = {
        {0x40, "Gas", ".12345.", 7},
        {0x40, "", "???????", 0},
        {0x00, "", "???????", 0},
        {0x30, "", "???????", 0},
        {0x70, "", "???????", 0},
        {0x10, "Petrol", "......Y", 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.status_a));
        Label.reset();
        Paint_All_Untouched();
        std::fill(std::begin(s.Receive_Buf), std::end(s.Receive_Buf), uint8_t(0));
        s.Receive_Buf[4] = r.status_a;
        comm::Run_Live_Data_Pass();
        EXPECT_EQ(Label.value_or(""), r.label);
        EXPECT_EQ(Pattern(), r.leds);
        EXPECT_EQ(Total_Paints(), r.paints);
    }
}

} // namespace
