#include "support/Qt_Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace test_support {

bool Wait_Until(const std::function<bool()>& condition, int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

void Pump_Events(int ms)
{
    Wait_Until([] { return false; }, ms);
}

} // namespace test_support
