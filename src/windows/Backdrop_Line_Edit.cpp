#include "windows/Backdrop_Line_Edit.h"

#include "windows/Parent_Backdrop.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace monitoring {

Backdrop_Line_Edit::Backdrop_Line_Edit(QWidget* parent) : QLineEdit(parent), Backdrop_(new Parent_Backdrop(this))
{
    Sync_Opaque();
}

// A background a style sheet paints as the widget's own is left to Qt.
void Backdrop_Line_Edit::Sync_Opaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, !testAttribute(Qt::WA_StyledBackground));
}

// After Qt's own handling: a skin's sheet that rounds the corners or leaves a margin clears the
// opaque mark while polishing.
bool Backdrop_Line_Edit::event(QEvent* event)
{
    const bool done = QLineEdit::event(event);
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

void Backdrop_Line_Edit::paintEvent(QPaintEvent* event)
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
    QLineEdit::paintEvent(event);
}

} // namespace monitoring
