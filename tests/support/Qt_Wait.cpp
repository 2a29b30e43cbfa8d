#include "support/Qt_Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace test_support {

bool Wait_Until(const std::function<bool()>& condition, int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The thread sleeps until an event comes (a receive event, a timer, a posted call). Some
    // conditions change on the fake controller's thread without an event here, so a short timer
    // wakes the loop to look again.
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.start(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void Pump_Events(int ms)
{
    Wait_Until([] { return false; }, ms);
}

} // namespace test_support
