#include "windows/Backdrop_Label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace monitoring {

Backdrop_Label::Backdrop_Label(QWidget* parent) : QLabel(parent)
{
    Watch_Parents();
    Sync_Opaque();
}

// A background of its own (filled, or from a style sheet) is painted by Qt: the label then works
// as any other.
void Backdrop_Label::Sync_Opaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, !testAttribute(Qt::WA_StyledBackground));
}

void Backdrop_Label::Forget_Backdrop()
{
    if (!Backdrop_.isNull()) {
        Backdrop_ = QPixmap();
        update();
    }
}

// What the parents show may change with their palette, style, size or place: each parent is
// watched up to the window.
void Backdrop_Label::Watch_Parents()
{
    for (QWidget* p : Parents_)
        p->removeEventFilter(this);
    Parents_.clear();
    for (QWidget* p = parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        p->installEventFilter(this);
        Parents_.push_back(p);
    }
}

bool Backdrop_Label::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Polish:
    case QEvent::ParentChange:
        Forget_Backdrop();
        if (event->type() == QEvent::ParentChange)
            Watch_Parents();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

bool Backdrop_Label::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        Watch_Parents();
        Forget_Backdrop();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        Sync_Opaque();
        Forget_Backdrop();
        break;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
        Forget_Backdrop();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

// The parents' own painting under the label, from the window down, without their other children.
QPixmap Backdrop_Label::Take_Backdrop()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    Taking_ = true;
    for (auto p = Parents_.rbegin(); p != Parents_.rend(); ++p) {
        const QRect under(mapTo(*p, QPoint(0, 0)), size());
        // The window paints its background whether it fills or not; the others as on the screen.
        (*p)->render(&picture, QPoint(), QRegion(under),
                     (*p)->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    Taking_ = false;
    return picture;
}

void Backdrop_Label::paintEvent(QPaintEvent* event)
{
    if (Taking_)
        return;
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        if (autoFillBackground()) {
            QPainter p(this);
            p.fillRect(event->rect(), palette().brush(backgroundRole()));
        } else {
            if (Backdrop_.isNull() || Backdrop_.deviceIndependentSize().toSize() != size())
                Backdrop_ = Take_Backdrop();
            QPainter p(this);
            p.drawPixmap(event->rect(), Backdrop_,
                         QRectF(QPointF(event->rect().topLeft()) * Backdrop_.devicePixelRatio(),
                                QSizeF(event->rect().size()) * Backdrop_.devicePixelRatio()));
        }
    }
    QLabel::paintEvent(event);
}

} // namespace monitoring
