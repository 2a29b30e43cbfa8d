#pragma once
// Paint events each watched widget received, for tests that check what a change repaints.
#include <QEvent>
#include <QObject>

#include <map>

namespace test_support {

struct Paint_Count : QObject {
    std::map<QObject*, int> count;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count[watched];
        return false;
    }
};

} // namespace test_support
