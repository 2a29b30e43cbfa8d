#pragma once
// Controls looked up by name, many at a time, in one window: a batch walks the window once and
// answers every look-up while it lives as findChild would (the first object of that name and
// kind in findChild's order). A batch holds only while no control is made or taken down: code
// that may run handlers which do so drops the index (Name_Lookup_Batch::Drop) and the next
// look-up walks the window again. Without a batch each look-up walks the window.
#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>
#include <QWidget>

namespace shell {

class Name_Lookup_Batch {
public:
    explicit Name_Lookup_Batch(QWidget* window);
    ~Name_Lookup_Batch();
    Name_Lookup_Batch(const Name_Lookup_Batch&) = delete;
    Name_Lookup_Batch& operator=(const Name_Lookup_Batch&) = delete;

    // The innermost batch's index is dropped: controls may have been made or taken down.
    static void Drop();
    // The objects named `name` below `window` in findChild's order, when a batch holds `window`.
    static const QVector<QObject*>* Named(const QWidget* window, const QString& name);

private:
    Name_Lookup_Batch* outer_;
    QWidget* window_;
    QHash<QString, QVector<QObject*>> index_;
    bool built_ = false;
    bool pushed_ = false;
};

// window->findChild<T*>(name), through the batch that holds the window if there is one.
template <typename T> T* Find_Named(QWidget* window, const char* name)
{
    if (!window)
        return nullptr;
    const QString object = QString::fromLatin1(name);
    if (const QVector<QObject*>* named = Name_Lookup_Batch::Named(window, object)) {
        for (QObject* o : *named)
            if (T* t = qobject_cast<T*>(o))
                return t;
        return nullptr;
    }
    return window->findChild<T*>(object);
}

} // namespace shell
