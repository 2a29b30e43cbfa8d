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
    if (!Lit_.isValid() || testAttribute(Qt::WA_StyledBackground)) {
        Backdrop_Label::paintEvent(event);
        return;
    }
    {
        QPainter p(this);
        p.fillRect(event->rect(), Lit_);
    }
    QLabel::paintEvent(event);
}

} // namespace widgets
