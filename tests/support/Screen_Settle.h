// Screenshot programs: let the event loop lay out and paint before a picture is taken.
#pragma once

#include <QApplication>
#include <QThread>

// Runs the event loop for about `ms` milliseconds, in steps of `step` ms.
inline void Settle_For(int ms, int step = 20)
{
    for (int i = 0; i < ms / step; ++i) {
        QApplication::processEvents();
        QThread::msleep(static_cast<unsigned long>(step));
    }
}

inline void Settle() { Settle_For(200, 10); }
