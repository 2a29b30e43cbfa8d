#pragma once
// A picture's place on a page, handed down by the window that holds it: the logic draws at the size
// the place gives through a Qt property, "size" for a plain widget (what its size() gives, shown or
// hidden). A place not handed, or gone, gives no size.
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <algorithm>
#include <string>
#include <vector>

namespace tools {

using Place = QPointer<QObject>;

// The trends ask at every reply: the property is found once per class of place and name, not
// looked up by its name each time. A place that has it only as a dynamic property is asked by name.
inline QSize Place_Size(const QObject* place, const char* property = "size")
{
    if (!place)
        return QSize();
    struct Found {
        const QMetaObject* meta;
        std::string name;
        int index;
    };
    static std::vector<Found> found;
    const QMetaObject* meta = place->metaObject();
    auto known = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.meta == meta && f.name == property; });
    if (known == found.end())
        known = found.insert(found.end(), {meta, property, meta->indexOfProperty(property)});
    return known->index >= 0 ? meta->property(known->index).read(place).toSize() : place->property(property).toSize();
}

// A window that goes takes back the place it handed, and leaves another's.
inline void Take_Back(Place& place, const QObject* own)
{
    if (place == own)
        place = nullptr;
}

} // namespace tools
