/*
 * Chooses where a top-level window goes. Centring works out a wanted corner and hands it to the
 * placing step, which picks the available area for that frame, clamps the corner into it and moves
 * the window. Separate helpers tag a window through a dynamic property and tie it to an owner
 * through the native window handles.
 */
#include "windows/widgets/Window_Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace widgets {

QPoint Keep_Inside(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame.topLeft();
    // Works on one axis: at 1800, size 300, start 0 and length 1920 give an upper limit of 1620,
    // which is returned. The size test comes first because std::clamp needs its low bound not
    // above its high one.
    auto fit = [](int at, int size, int start, int length) {
        if (size >= length)
            return start;
        return std::clamp(at, start, start + length - size);
    };
    return {fit(frame.x(), frame.width(), area.x(), area.width()),
            fit(frame.y(), frame.height(), area.y(), area.height())};
}

QRect Available_Area_For(const QRect& frame, const QWidget* window)
{
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen && window)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void Place_Window(QWidget* window, const QPoint& top_left)
{
    if (!window)
        return;
    // A window never shown nor sized yet takes its size at showing: its size hint stands for it.
    const bool sized = window->isVisible() || window->testAttribute(Qt::WA_Resized);
    const QRect frame(top_left, sized ? window->frameGeometry().size() : window->sizeHint());
    window->move(Keep_Inside(frame, Available_Area_For(frame, window)));
}

void Place_Centred_On(QWidget* window, const QWidget* owner)
{
    if (!window || !owner)
        return;
    const QRect o = owner->frameGeometry();
    const QSize f = window->frameGeometry().size();
    Place_Window(window, {o.x() + (o.width() - f.width()) / 2, o.y() + (o.height() - f.height()) / 2});
}

namespace {
constexpr const char* Floating_Property = "drovan_floating";
}

void Mark_Floating(QWidget* window) { window->setProperty(Floating_Property, true); }

bool Is_Floating(const QWidget* window) { return window->property(Floating_Property).toBool(); }

void Keep_Above(QWidget* window, const QWidget* owner)
{
    if (!window || !owner || owner->window() == window->window() || !owner->windowHandle())
        return;
    // Asking for the id creates the native window; before that windowHandle() can be nullptr, and
    // the next line dereferences it.
    window->winId();
    window->windowHandle()->setTransientParent(owner->windowHandle());
}

} // namespace widgets
