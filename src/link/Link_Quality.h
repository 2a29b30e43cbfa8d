#pragma once
// The link quality percentage: 100 after every accepted reply, draining to 0 in about the time the
// 5 s watchdog waits.
#include <QTimer>
#include <cstdint>

namespace comm {

struct Link_Quality_Drain {
    int32_t Step_Size;   // points lost per tick
    int32_t Interval_Ms; // tick interval
};
// The drain that takes the quality from 100 to 0 shortly before the watchdog fires.
Link_Quality_Drain Link_Quality_Adapt(int32_t watchdog_ms, int32_t reply_delay_ms);
// Background colour slot of a quality; its text slot is the next one.
int Link_Quality_Color_Slot(int32_t quality);

class Link_Quality_Class {
public:
    // The drain fits the interval of the link's watchdog (Timer_Connect); 5 s without one. The
    // percentage and its stop go out as Link_Events; at 0 the port's owner is told and, while the
    // link is down, the firmware version is forgotten.
    explicit Link_Quality_Class(const QTimer* watchdog = nullptr);

    void Link_Quality_Reset();
    void Link_Quality_Step(); // Timer_Connect_StabilTimer
    void Link_Quality_Stop();

    QTimer Timer_Connect_Stabil;
    int32_t Link_Quality = 0;
    int32_t Link_Quality_Step_Size = 0;

private:
    static int32_t Delay();
    const QTimer* watchdog_ = nullptr;
    // The interval of the steps after the first.
    int32_t drain_interval_ = 0;
};

} // namespace comm
