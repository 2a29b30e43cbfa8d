#include "windows/Backdrop_Label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace monitoring {

Backdrop::Backdrop(QWidget* owner) : QObject(owner), Owner_(owner)
{
    Watch_Parents();
    Sync_Opaque();
}

// A background of its own (from a style sheet) is painted by Qt: the owner then works as any
// other control.
void Backdrop::Sync_Opaque()
{
    Owner_->setAttribute(Qt::WA_OpaquePaintEvent, !Owner_->testAttribute(Qt::WA_StyledBackground));
}

void Backdrop::Forget()
{
    if (!Picture_.isNull()) {
        Picture_ = QPixmap();
        Owner_->update();
    }
}

// What the parents show may change with their palette, style, size or place: each parent is
// watched up to the window.
void Backdrop::Watch_Parents()
{
    for (QWidget* p : Parents_)
        p->removeEventFilter(this);
    Parents_.clear();
    for (QWidget* p = Owner_->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        p->installEventFilter(this);
        Parents_.push_back(p);
    }
}

bool Backdrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Polish:
    case QEvent::ParentChange:
        Forget();
        if (event->type() == QEvent::ParentChange)
            Watch_Parents();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Backdrop::Owner_Event(QEvent* event)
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

// The parents' own painting under the owner, from the window down, without their other children.
QPixmap Backdrop::Take()
{
    const qreal ratio = Owner_->devicePixelRatioF();
    QPixmap picture(Owner_->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    Taking_ = true;
    for (auto p = Parents_.rbegin(); p != Parents_.rend(); ++p) {
        const QRect under(Owner_->mapTo(*p, QPoint(0, 0)), Owner_->size());
        // The window paints its background whether it fills or not; the others as on the screen.
        (*p)->render(&picture, QPoint(), QRegion(under),
                     (*p)->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    Taking_ = false;
    return picture;
}

void Backdrop::Paint(QPainter& painter, const QRect& rect)
{
    if (Picture_.isNull() || Picture_.deviceIndependentSize().toSize() != Owner_->size())
        Picture_ = Take();
    const qreal ratio = Picture_.devicePixelRatio();
    painter.drawPixmap(rect, Picture_, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
}

// The picture's keeper is a child: the owner's events reach it only once it is there.
Backdrop_Label::Backdrop_Label(QWidget* parent) : QLabel(parent) { Backdrop_ = new Backdrop(this); }

bool Backdrop_Label::event(QEvent* event)
{
    if (Backdrop_)
        Backdrop_->Owner_Event(event);
    return QLabel::event(event);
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
    Backdrop_ = new Backdrop(this);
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
    if (Backdrop_->Taking())
        return;
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        QPainter p(this);
        if (autoFillBackground())
            p.fillRect(event->rect(), palette().brush(backgroundRole()));
        else
            Backdrop_->Paint(p, event->rect());
    }
    QPushButton::paintEvent(event);
}

} // namespace monitoring
