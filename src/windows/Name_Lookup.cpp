#include "windows/Name_Lookup.h"

namespace shell {

namespace {

Name_Lookup_Batch* Innermost = nullptr;

// findChild's order: a parent's own children first, then each child's tree in turn.
void Index_Below(const QObject* parent, QHash<QString, QVector<QObject*>>& index)
{
    const QObjectList& children = parent->children();
    for (QObject* child : children) {
        const QString name = child->objectName();
        if (!name.isEmpty())
            index[name].append(child);
    }
    for (QObject* child : children)
        Index_Below(child, index);
}

} // namespace

Name_Lookup_Batch::Name_Lookup_Batch(QWidget* window) : outer_(Innermost), window_(window)
{
    // A batch inside another of the same window uses the outer one's index.
    for (Name_Lookup_Batch* b = Innermost; b; b = b->outer_)
        if (b->window_ == window)
            return;
    pushed_ = true;
    Innermost = this;
}

Name_Lookup_Batch::~Name_Lookup_Batch()
{
    if (pushed_)
        Innermost = outer_;
}

void Name_Lookup_Batch::Drop()
{
    // Every batch open sees the same controls.
    for (Name_Lookup_Batch* b = Innermost; b; b = b->outer_) {
        b->index_.clear();
        b->built_ = false;
    }
}

const QVector<QObject*>* Name_Lookup_Batch::Named(const QWidget* window, const QString& name)
{
    for (Name_Lookup_Batch* b = Innermost; b; b = b->outer_) {
        if (b->window_ != window)
            continue;
        if (!b->built_) {
            Index_Below(b->window_, b->index_);
            b->built_ = true;
        }
        static const QVector<QObject*> none;
        auto it = b->index_.constFind(name);
        return it == b->index_.constEnd() ? &none : &*it;
    }
    return nullptr;
}

} // namespace shell
