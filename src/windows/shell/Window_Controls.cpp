/*
 * Keeps a by-name index of a window's widgets, so that a lookup need not walk the object tree. The
 * constructor fills the index and enters it in Tables, where Of finds it by window until the
 * destructor removes it.
 */
#include "windows/shell/Window_Controls.h"

#include <algorithm>

namespace shell {

namespace {

// Holds the tables without owning them; no lock guards it, so use it from one thread.
std::vector<const Window_Controls*> Tables;

// findChild's order: a parent's own children first, then each child's tree in turn.
template <typename Add> void Take_Below(const QObject* parent, Add& add)
{
    const QObjectList& children = parent->children();
    for (QObject* child : children)
        if (child->isWidgetType() && !child->objectName().isEmpty())
            add(static_cast<QWidget*>(child));
    // Descends into unnamed children too, so their named widgets are still taken. With A1 inside
    // A, and B beside A, the order is A, B, A1.
    for (QObject* child : children)
        Take_Below(child, add);
}

} // namespace

bool In_Window(const QObject* w, const QObject* window)
{
    // Starts at the parent, so a window does not count as inside itself.
    for (const QObject* p = w->parent(); p; p = p->parent())
        if (p == window)
            return true;
    return false;
}

Window_Controls::Window_Controls(QWidget* window) : window_(window)
{
    auto add = [this](QWidget* w) { Add(w); };
    Take_Below(window, add);
    Tables.push_back(this);
}

Window_Controls::~Window_Controls() { Tables.erase(std::remove(Tables.begin(), Tables.end(), this), Tables.end()); }

void Window_Controls::Add(QWidget* w) { named_[w->objectName().toStdString()].emplace_back(w); }

const Window_Controls* Window_Controls::Of(const QWidget* window)
{
    for (const Window_Controls* t : Tables)
        if (t->window_ == window)
            return t;
    return nullptr;
}

const std::vector<QPointer<QWidget>>* Window_Controls::Taken(const char* name) const
{
    auto it = named_.find(std::string_view(name));
    return it == named_.end() ? nullptr : &it->second;
}

bool Window_Controls::Still_Here(const QWidget* w, const char* name) const
{
    return w->objectName() == QLatin1String(name) && In_Window(w, window_);
}

} // namespace shell
