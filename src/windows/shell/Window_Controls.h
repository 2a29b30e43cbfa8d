#pragma once
// A window's named controls, taken once when the window has made them: the hint tables and the
// Settings page reach a control of any page by its name without walking the window each time.
// A control taken down since, renamed, or moved out of the window is not handed out (one made
// again under its name is searched for); a name the table never took has no control: the hint
// tables name many controls no page makes, and searching the window for each would cost more
// than all the rest. A control made later under a new name is added by whoever makes it.
#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace shell {

class Window_Controls {
public:
    explicit Window_Controls(QWidget* window);
    ~Window_Controls();
    Window_Controls(const Window_Controls&) = delete;
    Window_Controls& operator=(const Window_Controls&) = delete;

    // A control made after the table was taken.
    void Add(QWidget* w);

    // The table a window keeps, or null.
    static const Window_Controls* Of(const QWidget* window);

    // What window->findChild<T*>(name) gives.
    template <typename T> T* Get(const char* name) const
    {
        const std::vector<QPointer<QWidget>>* named = Taken(name);
        if (!named)
            return nullptr;
        for (const QPointer<QWidget>& w : *named)
            if (T* t = qobject_cast<T*>(w.data()); t && Still_Here(t, name))
                return t;
        return window_->findChild<T*>(QString::fromLatin1(name));
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // The controls taken under that name, in findChild's order, or null.
    const std::vector<QPointer<QWidget>>* Taken(const char* name) const;
    // Still of that name and in the window.
    bool Still_Here(const QWidget* w, const char* name) const;

    QWidget* window_;
    std::unordered_map<std::string, std::vector<QPointer<QWidget>>, Hash, std::equal_to<>> named_;
};

// w is below window (in it or in a window it owns), as findChild would search it.
bool In_Window(const QObject* w, const QObject* window);

// window->findChild<T*>(name), through the window's table when it keeps one.
template <typename T> T* Find_Control(QWidget* window, const char* name)
{
    if (!window)
        return nullptr;
    if (const Window_Controls* table = Window_Controls::Of(window))
        return table->Get<T>(name);
    return window->findChild<T*>(QString::fromLatin1(name));
}

} // namespace shell
