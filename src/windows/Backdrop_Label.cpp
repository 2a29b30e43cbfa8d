#include "windows/Backdrop_Label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace monitoring {

// What a widget shows may change with its palette, style, size or place: one watch per widget
// tells every label under it, so that an event of the window is seen once and not once per label.
class Backdrop_Watch : public QObject {
public:
    // The widget's watch, made when it has none.
    static Backdrop_Watch* Of(QWidget* widget)
    {
        for (QObject* child : widget->children())
            if (auto* watch = dynamic_cast<Backdrop_Watch*>(child))
                return watch;
        return new Backdrop_Watch(widget);
    }

    void Add(Backdrop_Label* label) { Labels_.push_back(label); }

    // A label is added before it is dropped when it watches the widget again: the watch goes with
    // the widget's last label only.
    void Drop(Backdrop_Label* label)
    {
        Labels_.erase(std::find(Labels_.begin(), Labels_.end(), label));
        if (Labels_.empty())
            delete this;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Polish:
        case QEvent::ParentChange: {
            // Watching the parents again adds to the list.
            const std::vector<Backdrop_Label*> labels = Labels_;
            for (Backdrop_Label* label : labels) {
                label->Forget_Backdrop();
                if (event->type() == QEvent::ParentChange)
                    label->Watch_Parents();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    explicit Backdrop_Watch(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

    std::vector<Backdrop_Label*> Labels_;
};

Backdrop_Label::Backdrop_Label(QWidget* parent) : QLabel(parent)
{
    Watch_Parents();
    Sync_Opaque();
}

Backdrop_Label::~Backdrop_Label()
{
    for (const Parent& p : Parents_)
        if (p.Watch)
            p.Watch->Drop(this);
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

// Each parent up to the window is watched.
void Backdrop_Label::Watch_Parents()
{
    std::vector<Parent> old = std::move(Parents_);
    Parents_.clear();
    for (QWidget* p = parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        Backdrop_Watch* watch = Backdrop_Watch::Of(p);
        watch->Add(this);
        Parents_.push_back({p, watch});
    }
    for (const Parent& p : old)
        if (p.Watch)
            p.Watch->Drop(this);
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
        QWidget* w = p->Widget;
        const QRect under(mapTo(w, QPoint(0, 0)), size());
        // The window paints its background whether it fills or not; the others as on the screen.
        w->render(&picture, QPoint(), QRegion(under),
                  w->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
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
