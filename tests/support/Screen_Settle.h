// Screenshot programs: a picture is taken once the windows on screen are exposed and painted.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace screen_settle {

// Counts the layout and paint work the event loop hands out while it is installed.
class Paint_Watch : public QObject {
public:
    int Work = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Expose:
        case QEvent::LayoutRequest:
        case QEvent::Paint:
        case QEvent::PolishRequest:
        case QEvent::Resize:
        case QEvent::UpdateLater:
        case QEvent::UpdateRequest: ++Work; break;
        default: break;
        }
        return false;
    }
};

// A window that never settles must not hang the program: the picture is then taken as it is.
inline constexpr int Settle_Limit_ms = 10000;

} // namespace screen_settle

// Waits until every shown window is exposed and a pass of the event loop hands out no layout or
// paint work any more. Returns false when that did not come within the limit.
inline bool Settle()
{
    QDeadlineTimer deadline(screen_settle::Settle_Limit_ms);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !QTest::qWaitForWindowExposed(w, int(deadline.remainingTime())))
            return false;
    screen_settle::Paint_Watch watch;
    qApp->installEventFilter(&watch);
    bool quiet = false;
    while (!quiet && !deadline.hasExpired()) {
        watch.Work = 0;
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
        quiet = watch.Work == 0;
    }
    qApp->removeEventFilter(&watch);
    return quiet;
}

// Lets the program's own timers run for `ms` (timed steps such as the skin's start-up), on the event
// loop without sleeping, then waits for the screen as Settle does.
inline bool Settle_For(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return Settle();
}
