#include "windows/Backdrop_Label.h"

#include "windows/Parent_Backdrop.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace monitoring {

Backdrop_Label::Backdrop_Label(QWidget* parent) : QLabel(parent), Backdrop_(new Parent_Backdrop(this))
{
    Sync_Opaque();
}

// A background of its own (filled, or from a style sheet) is painted by Qt: the label then works
// as any other.
void Backdrop_Label::Sync_Opaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, !testAttribute(Qt::WA_StyledBackground));
}

// After Qt's own handling: a skin's sheet that rounds the corners or leaves a margin clears the
// opaque mark while polishing.
bool Backdrop_Label::event(QEvent* event)
{
    const bool done = QLabel::event(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        Sync_Opaque();
        break;
    default:
        break;
    }
    Backdrop_->Owner_Event(event);
    return done;
}

void Backdrop_Label::paintEvent(QPaintEvent* event)
{
    if (Backdrop_->Taking())
        return;
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        QPainter p(this);
        if (autoFillBackground())
            p.fillRect(event->rect(), palette().brush(backgroundRole()));
        else
            Backdrop_->Paint(p, event->rect());
    }
    QLabel::paintEvent(event);
}

} // namespace monitoring
