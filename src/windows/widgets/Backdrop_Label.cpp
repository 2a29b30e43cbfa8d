#include "windows/widgets/Backdrop_Label.h"

#include <QPaintEvent>
#include <QPainter>

namespace widgets {

void Lamp_Label::Light(const QColor& color)
{
    if (Lit_ != color) {
        Lit_ = color;
        update();
    }
}

void Lamp_Label::Put_Out()
{
    if (Lit_.isValid()) {
        Lit_ = QColor();
        update();
    }
}

void Lamp_Label::paintEvent(QPaintEvent* event)
{
    if (testAttribute(Qt::WA_StyledBackground)) {
        Backdrop_Label::paintEvent(event);
        return;
    }
    // A lamp with no frame, text or picture is its colour alone: the label's own painting would
    // draw nothing, yet it sets up a frame and a text each time.
    const bool bare = frameWidth() == 0 && text().isEmpty() && pixmap().isNull();
    if (!Lit_.isValid()) {
        if (bare)
            Backdrop()->Paint_Under(event);
        else
            Backdrop_Label::paintEvent(event);
        return;
    }
    {
        QPainter p(this);
        p.fillRect(event->rect(), Lit_);
    }
    if (!bare) {
        const Frame_Kept kept(this, event);
        QLabel::paintEvent(event);
    }
}

} // namespace widgets
