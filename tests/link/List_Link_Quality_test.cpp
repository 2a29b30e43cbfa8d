// Link quality drain and the short-petrol-pulse status.
#include "link/Link_Events.h"
#include "link/Link_Quality.h"
#include "link/Link_State.h"
#include "link/List_Status.h"
#include "link/Port_Owner.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "model/Configuration_State.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <string>
#include <vector>

using namespace comm;

TEST(List_Link_Quality, Drain_Adapts_To_The_Reply_Delay)
{
    struct Case {
        int delay, step, interval;
    } cases[] = {{60, 2, 93}, {200, 2, 90}, {999, 2, 75}, {1, 2, 94}, {73, 2, 93}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        const auto d = Link_Quality_Adapt(5000, c.delay);
        EXPECT_EQ(d.Step_Size, c.step);
        EXPECT_EQ(d.Interval_Ms, c.interval);
        // From 100 to 0 before the watchdog's 5 s run out, counted from the reply.
        const int total = c.delay + 20 + (100 / d.Step_Size) * d.Interval_Ms;
        EXPECT_LT(total, 5000);
        EXPECT_GT(total, 4500);
    }
}

// Ticks driven by hand: 50 draining ticks for a reply delay of 60, the first 60 + 20 + 93 ms after
// the reply and the others 93 ms apart; with a delay whose adapted interval equals delay + 20
// (73 + 20 = 93) the quality must drain the same way, its first tick 73 + 20 + 93 ms after the reply.
namespace {

// The quality's end as the port's owner sees it.
struct Ran_Out_Count final : Port_Owner {
    int count = 0;
    Ran_Out_Count() { Set_Port_Owner(this); }
    ~Ran_Out_Count() { Set_Port_Owner(nullptr); }
    void Reply() override {}
    void Time_Out() override {}
    void Port_Reopened() override {}
    void Quality_Ran_Out() override { ++count; }
    void Watchdog() override {}
};

} // namespace

TEST(List_Link_Quality, Drains_To_Zero_Then_Stops)
{
    const struct {
        int delay, first_ms;
    } cases[] = {{60, 173}, {73, 186}};
    for (const auto [delay, first_ms] : cases) {
        SCOPED_TRACE(delay);
        shell::Reset_Settings();
        shell::Settings().Reply_Delay = delay;
        Link_Quality_Class q;
        Ran_Out_Count ran_out;
        std::vector<int> shown;
        int stopped = 0;
        QObject receiver;
        QObject::connect(&link_events(), &Link_Events::Show_Link_Quality, &receiver, [&](int32_t v, int bg, int text) {
            shown.push_back(v);
            EXPECT_EQ(text, bg + 1);
            EXPECT_EQ(bg, Link_Quality_Color_Slot(v));
        });
        QObject::connect(&link_events(), &Link_Events::Link_Quality_Stopped, &receiver, [&] { ++stopped; });
        // Running out with the link down forgets the firmware version.
        reset_state();
        state().Firmware_Version = 450;

        q.Link_Quality_Reset();
        EXPECT_EQ(q.Link_Quality, 100);
        EXPECT_EQ(q.Timer_Connect_Stabil.interval(), first_ms);
        EXPECT_TRUE(q.Timer_Connect_Stabil.isActive());
        q.Link_Quality_Step();
        EXPECT_EQ(q.Timer_Connect_Stabil.interval(), 93);
        EXPECT_TRUE(q.Timer_Connect_Stabil.isActive());
        EXPECT_EQ(q.Link_Quality, 98);
        int ticks = 1;
        while (q.Timer_Connect_Stabil.isActive() && ticks < 200) {
            q.Link_Quality_Step();
            ++ticks;
        }
        EXPECT_EQ(ticks, 50);
        EXPECT_EQ(q.Link_Quality, 0);
        EXPECT_EQ(ran_out.count, 1);
        EXPECT_EQ(stopped, 1);
        EXPECT_EQ(state().Firmware_Version, 0);
        EXPECT_EQ(shown.front(), 100);
        EXPECT_EQ(shown.back(), 0);
        // A reply brings it back to 100 and the next tick comes as late as the first.
        q.Link_Quality_Reset();
        EXPECT_EQ(q.Link_Quality, 100);
        EXPECT_EQ(q.Timer_Connect_Stabil.interval(), first_ms);
    }
}

// Replies lost at different rates, in virtual time with the ticks called by hand: a reply every
// 70 ms, a lost one costs its 500 ms time-out. The quality shows the time since the last accepted
// reply; only a silence longer than the watchdog's lets it run out.
TEST(List_Link_Quality, Under_Lost_Replies)
{
    struct Case {
        const char* pattern; // per exchange: '.' answered, 'x' lost
        int lowest;
        int ran_out;
    } cases[] = {
        {"..........", 100, 0},
        {"...x...x...x.", 90, 0},
        {".xx.xx.xx.", 80, 0},
        {".xxxx.", 58, 0},
        {".xxxxxxxxx.", 4, 0},
        {".xxxxxxxxxx.", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        shell::Reset_Settings();
        shell::Settings().Reply_Delay = 60;
        Link_Quality_Class q;
        Ran_Out_Count ran_out;
        int lowest = 100;
        QObject receiver;
        QObject::connect(&link_events(), &Link_Events::Show_Link_Quality, &receiver,
                         [&](int32_t v, int, int) { lowest = std::min<int>(lowest, v); });
        double now = 0, next_tick = -1;
        auto run_ticks_until = [&](double t) {
            while (q.Timer_Connect_Stabil.isActive() && next_tick <= t) {
                now = next_tick;
                q.Link_Quality_Step();
                next_tick = now + q.Timer_Connect_Stabil.interval();
            }
            now = t;
        };
        for (const char* e = c.pattern; *e; ++e) {
            run_ticks_until(now + (*e == '.' ? 70 : 500));
            if (*e == '.') {
                q.Link_Quality_Reset();
                next_tick = now + q.Timer_Connect_Stabil.interval();
            }
        }
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(ran_out.count, c.ran_out);
        EXPECT_EQ(q.Link_Quality, 100); // the last reply brought it back
    }
}

TEST(List_Link_Quality, Colour_Bands)
{
    const std::pair<int, int> cases[] = {{100, 36}, {91, 36}, {90, 38}, {81, 38}, {80, 40}, {71, 40}, {70, 42},
                                         {61, 42}, {60, 44}, {51, 44}, {50, 46}, {31, 46}, {30, 48}, {0, 48}};
    for (auto [q, slot] : cases)
        EXPECT_EQ(Link_Quality_Color_Slot(q), slot) << q;
}

namespace {

// The report reads the petrol filter from the configuration and the sound switch from the
// settings, lists its text in the status list and tells its sounds as link events; only its timer,
// the General page's, is given here.
struct Pulse_Fixture {
    Short_Pulse_Class p;
    QTimer timer;
    int sounds = 0, rearms = 0;
    QObject receiver;

    Pulse_Fixture()
    {
        shell::Reset_Settings();
        shell::Settings().Sound_ON = 1;
        configuration::reset_state();
        shell::Status_Messages = std::make_unique<shell::OstrelMSG_Class>();
        p.Take_Timer(&timer);
        QObject::connect(&link_events(), &Link_Events::Short_Pulse_Sounded, &receiver, [this] { ++sounds; });
        QObject::connect(&link_events(), &Link_Events::Short_Pulse_Sound_Rearmed, &receiver, [this] { ++rearms; });
    }
    ~Pulse_Fixture()
    {
        shell::Status_Messages.reset();
        shell::Status_Shown_Flag() = 0;
        configuration::reset_state();
        shell::Reset_Settings();
    }
    void Filter(bool on, int32_t microseconds)
    {
        configuration::state().Configuration.Petrol_Filter_ON = on ? 1 : 0;
        configuration::state().Configuration.Petrol_Filter = microseconds;
    }
    // The listed texts with their colour slots.
    std::vector<std::pair<int32_t, std::string>> Status() const
    {
        std::vector<std::pair<int32_t, std::string>> listed;
        const shell::OstrelMSG_Class& m = *shell::Status_Messages;
        for (int i = 0; i < std::min<int>(m.Msg_Count, shell::OstrelMSG_Class::Capacity); ++i)
            listed.emplace_back(m.Msg_Slot[size_t(i)], m.Msg_Text[size_t(i)]);
        return listed;
    }
};

using Listed = std::vector<std::pair<int32_t, std::string>>;

} // namespace

TEST(List_Link_Quality, Short_Pulse_Keeps_The_Longest)
{
    Pulse_Fixture f;
    f.p.Check_Short_Pulse(900);
    EXPECT_EQ(f.Status(), (Listed{{55, "Short impulse 0.9 ms"}}));
    EXPECT_EQ(f.sounds, 1);
    EXPECT_TRUE(f.timer.isActive());

    f.p.Check_Short_Pulse(500); // shorter: the text stays, no second sound
    EXPECT_EQ(f.Status(), (Listed{{55, "Short impulse 0.9 ms"}}));
    EXPECT_EQ(f.sounds, 1);

    f.p.Check_Short_Pulse(1150); // longer: the text is replaced
    EXPECT_EQ(f.Status(), (Listed{{55, "Short impulse 1.1 ms"}}));
    EXPECT_EQ(f.p.Max_Short_Pulse, 11);

    for (int t : {0, -5, 1200, 5000})
        f.p.Check_Short_Pulse(t);
    EXPECT_EQ(f.p.Max_Short_Pulse, 11);

    // A pulse the petrol filter takes away clears the warning.
    f.Filter(true, 600);
    f.p.Check_Short_Pulse(600);
    EXPECT_TRUE(f.Status().empty());
    EXPECT_FALSE(f.timer.isActive());
    EXPECT_EQ(f.rearms, 1);
}

// The page, and its timer with it, may go before the report: the report then times nothing, and
// each pulse sounds as a fresh warning, as with no timer handed.
TEST(List_Link_Quality, Short_Pulse_Outlives_Its_Timer)
{
    Pulse_Fixture f;
    auto page_timer = std::make_unique<QTimer>();
    f.p.Take_Timer(page_timer.get());
    f.p.Check_Short_Pulse(900);
    EXPECT_TRUE(page_timer->isActive());
    EXPECT_EQ(f.sounds, 1);

    page_timer.reset();
    f.p.Check_Short_Pulse(900);
    f.p.Stop_Timer();
    EXPECT_EQ(f.Status(), (Listed{{55, "Short impulse 0.9 ms"}}));
    EXPECT_EQ(f.sounds, 2);
}
