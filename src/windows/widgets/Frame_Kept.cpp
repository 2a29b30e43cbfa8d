#include "windows/widgets/Frame_Kept.h"

#include <QFrame>
#include <QPaintEvent>

namespace widgets {

namespace {

// Painting runs on the GUI thread alone, one widget's paint event at a time.
const QWidget* Kept = nullptr;

} // namespace

Frame_Kept::Frame_Kept(const QWidget* widget, const QPaintEvent* event) : Previous_(Kept)
{
    const auto* frame = qobject_cast<const QFrame*>(widget);
    const int width = frame ? frame->frameWidth() : 0;
    const bool inside =
        width > 0 && frame->frameRect().adjusted(width, width, -width, -width).contains(event->rect());
    Kept = inside ? widget : nullptr;
}

Frame_Kept::~Frame_Kept() { Kept = Previous_; }

bool Frame_Kept::Holds(const QWidget* widget) { return widget && widget == Kept; }

} // namespace widgets
