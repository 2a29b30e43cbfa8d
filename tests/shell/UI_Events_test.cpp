/*
 * Checks the queue of delayed window events twice, first alone and then inside the running
 * program. The first fixture swaps in a fake timer and replaces the receivers of the queue's
 * signals with recorders, so each post or tick can be compared with the exact list of requests it
 * made. The second starts the real main window from a settings file and follows the startup
 * sequence through window state, skin and timer. Ticks are direct calls in both, so no test waits
 * for real time. A small table between them checks the dates of the greeting.
 */
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "core/UI_Events.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/shell/Skins.h"
#include "windows/shell/TForm_NY.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::UI_Event_Queue;

// The queue on its own: a timer and listeners that record what the queue asks of the windows,
// the program's own set aside.
class UI_Queue : public ::testing::Test {
protected:
    std::vector<std::string> log;
    bool timer_on = false;
    int interval = 0;
    // Context object of the connections made in SetUp. They end when it is destroyed with the
    // fixture, so no recorder is called with a fixture that is gone.
    QObject listener;

    // Stands in for the main window's Timer_Event.
    struct Fake_Timer : shell::UI_Event_Timer_Seam {
        UI_Queue& t;
        explicit Fake_Timer(UI_Queue& test) : t(test) {}
        bool Active() const override { return t.timer_on; }
        // Every call is logged, even one that repeats the running delay; the interval alone could
        // not show a second arming with the same 500.
        void Arm(int32_t d) override
        {
            t.timer_on = true;
            t.interval = d;
            t.log.push_back("arm " + std::to_string(d));
        }
        // Leaves the interval as it was, which is why a step that empties the queue still expects
        // the last armed delay.
        void Stop() override { t.timer_on = false; }
    } timer{*this};

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Set_UI_Event_Timer(&timer);
        using E = shell::Shell_Events;
        E& events = shell::shell_events();
        const std::pair<void (E::*)(), const char*> steps[] = {
            {&E::Skin_Start_Posted, "prepare 1"}, {&E::Skin_Switch_Posted, "prepare 2"},
            {&E::Skin_Switch_Due, "finish 2"},    {&E::General_Page_Due, "General"},
            {&E::Greeting_Due, "greeting"},
        };
        for (const auto& [signal, text] : steps) {
            // Null receiver and slot remove every connection of this signal, so the program's own
            // handlers do not run and only the recorder below answers.
            QObject::disconnect(&events, signal, nullptr, nullptr);
            QObject::connect(&events, signal, &listener, [this, text = text] { log.push_back(text); });
        }
    }
    void TearDown() override { program::Reset_Program_State(); }

    std::vector<int> Kinds() const
    {
        std::vector<int> k;
        for (int i = 0; i < UI_Event_Queue().Count; ++i)
            k.push_back(UI_Event_Queue().Entries[static_cast<size_t>(i)].Kind);
        return k;
    }
};

// One action on the queue: a post (kind, delay) or a tick of Timer_Event (kind 0); then what it
// asked of the windows, the queue's kinds and the timer.
struct Queue_Step {
    int kind;
    int delay;
    // Compared whole and in order, so an extra, missing or swapped request fails the step.
    std::vector<std::string> asked;
    std::vector<int> queue;
    bool timer_on;
    int interval;
};
constexpr int Tick = 0;

struct Queue_Case {
    const char* name;
    // Goes into Settings().Skin_On before the steps run. It decides what kind 1 does when due:
    // post the switch, or ask for the greeting.
    int skin_on;
    std::vector<Queue_Step> steps;
};

TEST_F(UI_Queue, Posts_And_Ticks)
{
    // Second case, traced: posting kind 4 arms 200, and kind 3 joins behind it without touching
    // the timer. The first tick removes kind 4, which asks nothing of the windows, and arms 3000
    // for kind 3; the second asks for the General page and stops the timer.
    const Queue_Case cases[] = {
        {"a second recolour within its wait is ignored and leaves the timer",
         1,
         {{4, 200, {"arm 200"}, {4}, true, 200},
          {4, 200, {}, {4}, true, 200},
          {Tick, 0, {}, {}, false, 200}}},
        {"a running timer is not re-armed by a later post; the next entry's delay follows the tick",
         1,
         {{4, 200, {"arm 200"}, {4}, true, 200},
          {3, 3000, {}, {4, 3}, true, 200},
          {Tick, 0, {"arm 3000"}, {3}, true, 3000},
          {Tick, 0, {"General"}, {}, false, 3000}}},
        {"a switch waiting ignores a second toggle: prepared once, finished once",
         1,
         {{2, 500, {"prepare 2", "arm 500"}, {2}, true, 500},
          {2, 500, {}, {2}, true, 500},
          {Tick, 0, {"finish 2"}, {}, false, 500}}},
        {"skins on: kind 1 due posts the switch, which runs 500 ms after it",
         1,
         {{1, 500, {"prepare 1", "arm 500"}, {1}, true, 500},
          {Tick, 0, {"prepare 2", "arm 500", "arm 500"}, {2}, true, 500},
          {Tick, 0, {"finish 2"}, {}, false, 500}}},
        {"skins off: kind 1 due arms only the greeting",
         0,
         {{1, 500, {"prepare 1", "arm 500"}, {1}, true, 500}, {Tick, 0, {"greeting"}, {}, false, 500}}},
        {"a tick with nothing queued runs nothing", 1, {{Tick, 0, {}, {}, false, 0}}},
    };
    for (const Queue_Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::Reset_UI_Event_Queue();
        timer_on = false;
        // The cases share one fixture, so the last delay must be cleared by hand: the fifth case
        // leaves 500, and the last one expects 0.
        interval = 0;
        shell::Settings().Skin_On = static_cast<uint8_t>(c.skin_on);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Queue_Step& s = c.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i);
            log.clear();
            if (s.kind == Tick)
                shell::Run_UI_Event();
            else
                shell::Post_UI_Event(s.kind, s.delay);
            EXPECT_EQ(log, s.asked);
            EXPECT_EQ(Kinds(), s.queue);
            EXPECT_EQ(timer_on, s.timer_on);
            EXPECT_EQ(interval, s.interval);
        }
    }
}

TEST_F(UI_Queue, Holds_Ten_Entries_And_Drops_The_Eleventh_Unprepared)
{
    // Ten different kinds fill it (kinds without a step of their own run nothing when due).
    for (int kind = 3; kind <= 12; ++kind)
        shell::Post_UI_Event(kind, 100 * kind);
    ASSERT_EQ(UI_Event_Queue().Count, 10);
    log.clear();
    // A post of kind 1 normally logs "prepare 1" at once. When the queue is full the entry must be
    // refused before that, or a start would be prepared that no tick ever carries out.
    shell::Post_UI_Event(1, 500);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << "the dropped skin start was prepared: " << log.front();
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The timer waits for the first entry; each tick arms it for the next one's delay.
    EXPECT_EQ(interval, 300);
    shell::Run_UI_Event();
    // Kind 3 has run and kind 4 is first, posted with 100 * 4 = 400.
    EXPECT_EQ(interval, 400);
    EXPECT_EQ(UI_Event_Queue().Count, 9);
    // With room again, a new kind is taken.
    shell::Post_UI_Event(1, 500);
    EXPECT_EQ(UI_Event_Queue().Count, 10);
    // The timer is still running for kind 4, so this post adds no "arm" after its preparation and
    // "prepare 1" is the last entry.
    EXPECT_EQ(log.back(), "prepare 1");
}

TEST(UI_Greeting_Season, From_The_Twenty_First_Of_December_To_The_Fourteenth_Of_January)
{
    // Both end days are inside and their outer neighbours outside. 21 June and 30 November show
    // that a late day of the month is not enough without the right month.
    const struct {
        int month, day;
        bool shown;
    } cases[] = {{12, 20, false}, {12, 21, true}, {12, 31, true}, {1, 1, true},
                 {1, 14, true},   {1, 15, false}, {6, 21, false}, {11, 30, false}};
    for (const auto& c : cases)
        EXPECT_EQ(shell::Greeting_Season(c.month, c.day), c.shown) << c.day << "." << c.month;
}


// The real main window: its first show starts the sequence, and its Timer_Event handler runs it.
class UI_Startup : public ::testing::Test {
protected:
    // Declared before cwd, which is built from its root; members are destroyed in reverse, so cwd
    // goes first.
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
    }
    void Start(const std::string& settings)
    {
        // The settings reach the program through this file, so it is written before the windows
        // are created.
        dir.Write(Exe_Base() + ".ini", settings);
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
    }
    std::vector<int> Kinds() const
    {
        std::vector<int> k;
        for (int i = 0; i < UI_Event_Queue().Count; ++i)
            k.push_back(UI_Event_Queue().Entries[static_cast<size_t>(i)].Kind);
        return k;
    }
};

TEST_F(UI_Startup, Skins_On_Run_Kinds_One_Two_And_Four_Five_Hundred_Five_Hundred_And_Two_Hundred_Apart)
{
    Start("Full_Screen False\r\nSkin_On True\r\nSkin_Data Mint (internal)\r\n");
    auto* w = test_support::Main_Window();
    w->show();
    // Shown, then hidden while the skin loads.
    EXPECT_EQ(Kinds(), std::vector<int>{1});
    EXPECT_TRUE(w->Timer_Event.isActive());
    EXPECT_EQ(w->Timer_Event.interval(), 500);
    EXPECT_TRUE(w->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(shell::Skin_Manager().Active);

    // Kind 1 comes due and posts kind 2. The skin is active from here on, while the window's
    // return is checked after the next tick.
    w->Timer_EventTimer();
    EXPECT_EQ(Kinds(), std::vector<int>{2});
    EXPECT_EQ(w->Timer_Event.interval(), 500);
    EXPECT_TRUE(shell::Skin_Manager().Active);
    EXPECT_EQ(shell::Skin_Manager().Sheet_Source, shell::Skin_Mint);

    w->Timer_EventTimer();
    // Kind 4 is posted by the program's own handler of the finished switch: with the handlers
    // replaced, the same tick leaves the queue empty.
    EXPECT_EQ(Kinds(), std::vector<int>{4});
    EXPECT_EQ(w->Timer_Event.interval(), 200);
    EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
    // Mint's labels are dark green, #1d4a35.
    EXPECT_EQ(shell::color_state().Skin_Text_Color, 0x354A1Du);

    w->Timer_EventTimer();
    EXPECT_TRUE(Kinds().empty());
    EXPECT_FALSE(w->Timer_Event.isActive());
}

TEST_F(UI_Startup, Skins_Off_Run_Kind_One_Alone_And_Leave_The_Window_As_It_Is)
{
    Start("Full_Screen False\r\nSkin_On False\r\n");
    auto* w = test_support::Main_Window();
    w->show();
    EXPECT_EQ(Kinds(), std::vector<int>{1});
    EXPECT_EQ(w->Timer_Event.interval(), 500);
    // Kind 1 is queued as with skins on, but its preparation does not minimize the window.
    EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
    w->Timer_EventTimer();
    EXPECT_TRUE(Kinds().empty());
    EXPECT_FALSE(w->Timer_Event.isActive());
    EXPECT_FALSE(shell::Skin_Manager().Active);
    EXPECT_EQ(shell::Skin_Caption_Labels().Count, 0);
}

TEST_F(UI_Startup, Kind_Three_Brings_Back_The_General_Page)
{
    Start("Full_Screen False\r\nSkin_On False\r\n");
    auto* w = test_support::Main_Window();
    w->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Calibration);
    // The window has not been shown, so no kind 1 waits ahead; the post finds the timer idle and
    // arms it with its own 3000.
    shell::Post_UI_Event(3, 3000);
    EXPECT_EQ(w->Timer_Event.interval(), 3000);
    w->Timer_EventTimer();
    EXPECT_EQ(w->PageControl_OstrelGAS->currentIndex(), shell::TForm_OstrelGAS::General);
}

} // namespace
