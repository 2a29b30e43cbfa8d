#pragma once
// Every window the program places itself (centred on the main window, from stored settings, below
// another window) goes through here, so that none opens where the fitter cannot reach it.

#include <QPoint>
#include <QRect>

class QWidget;

namespace widgets {

// The top-left corner that keeps a window's outer frame inside `area`, as near the wanted place as it
// can: a frame that fits keeps its place or slides in just far enough; one larger than the area keeps
// its top-left corner (title bar and first controls) in the area. An empty area changes nothing.
QPoint Keep_Inside(const QRect& frame, const QRect& area);

// The available area (without panels and task bars) of the screen that holds the centre of `frame`;
// when no screen does, that of the window's own screen, else of the primary screen.
QRect Available_Area_For(const QRect& frame, const QWidget* window);

// Moves a top-level window so that its frame's corner is at `top_left`, kept inside the available
// area of its screen.
void Place_Window(QWidget* window, const QPoint& top_left);

// The frame's corner that centres `window` on `owner`, then kept inside the screen.
void Place_Centred_On(QWidget* window, const QWidget* owner);

// The window stands above `owner` as long as both are shown, as a window the owner owns (its
// transient parent); nothing for no owner or an owner not yet made.
void Keep_Above(QWidget* window, const QWidget* owner);

// A floating value window: minimised and restored with the main window by the skin's steps.
void Mark_Floating(QWidget* window);
bool Is_Floating(const QWidget* window);

} // namespace widgets
