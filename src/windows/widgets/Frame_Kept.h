#pragma once
// A framed control's frame lies on its edge. A repaint that stays inside it (a new text) leaves the
// frame on the screen as it was, yet the control's paint would still draw the whole frame, clipped
// away: the application's style asks here and skips it.
class QPaintEvent;
class QWidget;

namespace widgets {

class Frame_Kept {
public:
    // Holds for the frame's own painting during this event when the event stays inside the frame.
    Frame_Kept(const QWidget* widget, const QPaintEvent* event);
    ~Frame_Kept();
    Frame_Kept(const Frame_Kept&) = delete;
    Frame_Kept& operator=(const Frame_Kept&) = delete;

    // The widget's frame need not be drawn now.
    static bool Holds(const QWidget* widget);

private:
    const QWidget* Previous_;
};

} // namespace widgets
