// Screenshot programs: let the event loop lay out and paint before a picture is taken.
#pragma once

#include <QApplication>
#include <QThread>

inline void Settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}
