/*
 * Keeps a pixmap of what the owner's parents paint beneath it and draws the owner's background
 * from that copy. Changes arrive by two routes, an event filter on the parents and the owner's own
 * events through Owner_Event, and both end in Forget. The picture is not retaken there: the next
 * Paint finds it null and calls Take.
 */
#include "windows/Parent_Backdrop.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace monitoring {

Parent_Backdrop::Parent_Backdrop(QWidget* owner) : QObject(owner), Owner_(owner)
{
    Watch_Parents();
    Sync_Opaque();
}

void Parent_Backdrop::Sync_Opaque()
{
    // A styled background may leave parts of the owner unpainted, so the opaque promise is
    // withdrawn and Paint_Under leaves the work to Qt.
    Owner_->setAttribute(Qt::WA_OpaquePaintEvent, !Owner_->testAttribute(Qt::WA_StyledBackground));
}

void Parent_Backdrop::Forget()
{
    // With no picture held there is nothing stale to replace, so a run of events costs one update.
    if (!Picture_.isNull()) {
        Picture_ = QPixmap();
        Owner_->update();
    }
}

// What the parents show may change with their palette, style, size, place or state: each parent is
// watched up to the window.
void Parent_Backdrop::Watch_Parents()
{
    // The old chain is unhooked first, or parents the owner has left would go on dropping its
    // picture.
    for (QWidget* p : Parents_)
        p->removeEventFilter(this);
    Parents_.clear();
    for (QWidget* p = Owner_->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        p->installEventFilter(this);
        Parents_.push_back(p);
    }
}

bool Parent_Backdrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        Watch_Parents();
        Forget();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Polish:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
        Forget();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Parent_Backdrop::Owner_Event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        Watch_Parents();
        Forget();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        Sync_Opaque();
        Forget();
        break;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
        Forget();
        break;
    default:
        break;
    }
}

QPixmap Parent_Backdrop::Take()
{
    const qreal ratio = Owner_->devicePixelRatioF();
    // Sized in device pixels: at ratio 1.5 an owner of 200 by 100 gets 300 by 150.
    QPixmap picture(Owner_->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    Taking_ = true;
    // Parents_ runs from the nearest parent outwards, so the reverse walk paints the window first
    // and nearer parents over it.
    for (auto p = Parents_.rbegin(); p != Parents_.rend(); ++p) {
        const QRect under(Owner_->mapTo(*p, QPoint(0, 0)), Owner_->size());
        // The window paints its background whether it fills or not; the others as on the screen.
        (*p)->render(&picture, QPoint(), QRegion(under),
                     (*p)->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    Taking_ = false;
    return picture;
}

bool Parent_Backdrop::Paint_Under(QPaintEvent* event)
{
    if (Taking_)
        return false;
    if (Owner_->testAttribute(Qt::WA_OpaquePaintEvent)) {
        QPainter p(Owner_);
        if (Owner_->autoFillBackground())
            p.fillRect(event->rect(), Owner_->palette().brush(Owner_->backgroundRole()));
        else
            Paint(p, event->rect());
    }
    return true;
}

void Parent_Backdrop::Paint(QPainter& painter, const QRect& rect)
{
    // The size test also catches a resize whose event has not come yet.
    if (Picture_.isNull() || Picture_.deviceIndependentSize().toSize() != Owner_->size())
        Picture_ = Take();
    const qreal ratio = Picture_.devicePixelRatio();
    // The source rectangle is in device pixels: at ratio 1.5, (10, 20) sized 40 by 30 reads from
    // (15, 30) sized 60 by 45.
    painter.drawPixmap(rect, Picture_, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
}

} // namespace monitoring
