#pragma once
// A picture's place on a page, handed down by the window that holds it: the logic draws at the size
// the place gives through a Qt property, "size" for a plain widget (what its size() gives, shown or
// hidden). A place not handed, or gone, gives no size.
#include <QObject>
#include <QPointer>
#include <QSize>

namespace tools {

using Place = QPointer<QObject>;

inline QSize Place_Size(const QObject* place, const char* property = "size")
{
    return place ? place->property(property).toSize() : QSize();
}

// A window that goes takes back the place it handed, and leaves another's.
inline void Take_Back(Place& place, const QObject* own)
{
    if (place == own)
        place = nullptr;
}

} // namespace tools
