#include "windows/Backdrop_Label.h"

#include "windows/Parent_Backdrop.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace monitoring {

// The picture's keeper is a child: the owner's events reach it only once it is there.
Backdrop_Label::Backdrop_Label(QWidget* parent) : QLabel(parent) { Backdrop_ = new Parent_Backdrop(this); }

bool Backdrop_Label::event(QEvent* event)
{
    const bool done = QLabel::event(event);
    if (Backdrop_)
        Backdrop_->Owner_Event(event);
    return done;
}

void Backdrop_Label::paintEvent(QPaintEvent* event)
{
    if (Backdrop_->Paint_Under(event))
        QLabel::paintEvent(event);
}

Lamp_Label::Lamp_Label(QWidget* parent) : Backdrop_Label(parent) {}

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

Backdrop_Button::Backdrop_Button(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    Backdrop_ = new Parent_Backdrop(this);
}

bool Backdrop_Button::event(QEvent* event)
{
    // After the button's own handling: its style's polish may set what the picture needs.
    const bool done = QPushButton::event(event);
    if (Backdrop_)
        Backdrop_->Owner_Event(event);
    return done;
}

void Backdrop_Button::paintEvent(QPaintEvent* event)
{
    if (Backdrop_->Paint_Under(event))
        QPushButton::paintEvent(event);
}

} // namespace monitoring
