#include "link/Link_Quality.h"

#include "link/Link_Events.h"
#include "link/Link_State.h"
#include "link/Port_Owner.h"
#include "core/Settings_Class.h"

namespace comm {

Link_Quality_Drain Link_Quality_Adapt(int32_t watchdog_ms, int32_t reply_delay_ms)
{
    const int32_t w = watchdog_ms - reply_delay_ms;
    int32_t n = 0, v = 0;
    while (v < 60 && n < 100) {
        ++n;
        v = ((w - 600 / n) * n) / 100;
    }
    while ((v * 100) / n < w - 600 / n)
        ++v;
    if (v < 1)
        v = 1;
    return {n, v};
}

int Link_Quality_Color_Slot(int32_t q)
{
    if (q >= 91) return 36;
    if (q >= 81) return 38;
    if (q >= 71) return 40;
    if (q >= 61) return 42;
    if (q >= 51) return 44;
    if (q >= 31) return 46;
    return 48;
}

Link_Quality_Class::Link_Quality_Class(const QTimer* watchdog) : watchdog_(watchdog)
{
    QObject::connect(&Timer_Connect_Stabil, &QTimer::timeout, [this] { Link_Quality_Step(); });
}

void Link_Quality_Class::Link_Quality_Reset()
{
    // The first step comes Reply_Delay + 20 ms and one drain interval after the reply, the others
    // one interval apart: one timer run to the first step, with no wake-up before it.
    const auto d = Link_Quality_Adapt(watchdog_ ? watchdog_->interval() : 5000, Delay());
    Link_Quality_Step_Size = d.Step_Size;
    drain_interval_ = d.Interval_Ms;
    Timer_Connect_Stabil.stop();
    Timer_Connect_Stabil.setInterval(Delay() + 20 + d.Interval_Ms);
    Timer_Connect_Stabil.start();
    Link_Quality = 100;
    Q_EMIT link_events().Show_Link_Quality(100, 36, 37);
}

void Link_Quality_Class::Link_Quality_Step()
{
    // Setting the interval restarts a running timer: only at the first step.
    if (Timer_Connect_Stabil.interval() != drain_interval_ && drain_interval_ > 0)
        Timer_Connect_Stabil.setInterval(drain_interval_);
    Link_Quality -= Link_Quality_Step_Size;
    if (Link_Quality < 0)
        Link_Quality = 0;
    const int slot = Link_Quality_Color_Slot(Link_Quality);
    Q_EMIT link_events().Show_Link_Quality(Link_Quality, slot, slot + 1);
    if (Link_Quality <= 0) {
        if (Port_Owner* owner = Current_Port_Owner())
            owner->Quality_Ran_Out();
        // While the link is up a reply may still come before the watchdog; the replies that follow
        // must not be read as coming from firmware 0.
        if (!state().Link_Up_Flag)
            state().Firmware_Version = 0;
        Link_Quality_Stop();
    }
}

void Link_Quality_Class::Link_Quality_Stop()
{
    Timer_Connect_Stabil.stop();
    Q_EMIT link_events().Link_Quality_Stopped();
}

int32_t Link_Quality_Class::Delay() { return int32_t(shell::Settings().Reply_Delay); }

} // namespace comm
