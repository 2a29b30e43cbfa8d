#include "windows/widgets/Parent_Backdrop.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace widgets {

// What a widget shows may change with its palette, style, size, place or state: one watch per
// widget tells every backdrop under it, so that an event of the window is seen once and not once
// per control.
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

    void Add(Parent_Backdrop* backdrop) { Backdrops_.push_back(backdrop); }

    // A backdrop is added before it is dropped when it watches the widget again: the watch goes
    // with the widget's last backdrop only.
    void Drop(Parent_Backdrop* backdrop)
    {
        Backdrops_.erase(std::find(Backdrops_.begin(), Backdrops_.end(), backdrop));
        if (Backdrops_.empty())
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
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
        case QEvent::ParentChange: {
            // Watching the parents again adds to the list.
            const std::vector<Parent_Backdrop*> backdrops = Backdrops_;
            for (Parent_Backdrop* b : backdrops) {
                if (event->type() == QEvent::ParentChange)
                    b->Watch_Parents();
                b->Forget();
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

    std::vector<Parent_Backdrop*> Backdrops_;
};

namespace {

// Rendering a shown widget first sends every pending move and resize of its window, hidden
// controls and windows included: the hidden pages would be laid out, measured for the skin's style
// and draw their pictures now (some megabytes kept), not when they show. Their pending events are
// held back while the parents are rendered and stay pending for their show. A hidden window renders
// as Qt prepares it, its controls' events sent.
class Hidden_Pending_Held {
public:
    explicit Hidden_Pending_Held(QWidget* window)
    {
        if (window->isVisible())
            Hold(window);
    }
    ~Hidden_Pending_Held()
    {
        for (const auto& [w, resize, move] : Held_) {
            if (resize)
                w->setAttribute(Qt::WA_PendingResizeEvent);
            if (move)
                w->setAttribute(Qt::WA_PendingMoveEvent);
        }
    }
    Hidden_Pending_Held(const Hidden_Pending_Held&) = delete;
    Hidden_Pending_Held& operator=(const Hidden_Pending_Held&) = delete;

private:
    struct Held {
        QWidget* Widget;
        bool Resize;
        bool Move;
    };

    void Hold(QWidget* w)
    {
        for (QObject* child : w->children()) {
            if (!child->isWidgetType())
                continue;
            auto* c = static_cast<QWidget*>(child);
            if (!c->isVisible()) {
                const bool resize = c->testAttribute(Qt::WA_PendingResizeEvent);
                const bool move = c->testAttribute(Qt::WA_PendingMoveEvent);
                if (resize || move) {
                    Held_.push_back({c, resize, move});
                    c->setAttribute(Qt::WA_PendingResizeEvent, false);
                    c->setAttribute(Qt::WA_PendingMoveEvent, false);
                }
            }
            Hold(c);
        }
    }

    std::vector<Held> Held_;
};

// The colour of a picture all of one opaque colour; invalid for any other.
QColor Plain_Color(const QPixmap& picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const QRgb first = image.pixel(0, 0);
    if (qAlpha(first) != 255)
        return {};
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first)
                return {};
    }
    return QColor::fromRgb(first);
}

} // namespace

Parent_Backdrop::Parent_Backdrop(QWidget* owner) : QObject(owner), Owner_(owner)
{
    Watch_Parents();
    Sync_Opaque();
}

Parent_Backdrop::~Parent_Backdrop()
{
    for (const Parent& p : Parents_)
        if (p.Watch)
            p.Watch->Drop(this);
}

void Parent_Backdrop::Sync_Opaque()
{
    Owner_->setAttribute(Qt::WA_OpaquePaintEvent, !Owner_->testAttribute(Qt::WA_StyledBackground));
}

void Parent_Backdrop::Forget()
{
    if (Taken_) {
        Taken_ = false;
        ++Generation_;
        Picture_ = QPixmap();
        Plain_ = QColor();
        Owner_->update();
    }
}

// Each parent up to the window is watched.
void Parent_Backdrop::Watch_Parents()
{
    std::vector<Parent> old = std::move(Parents_);
    Parents_.clear();
    for (QWidget* p = Owner_->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        Backdrop_Watch* watch = Backdrop_Watch::Of(p);
        watch->Add(this);
        Parents_.push_back({p, watch});
    }
    for (const Parent& p : old)
        if (p.Watch)
            p.Watch->Drop(this);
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
    QPixmap picture(Owner_->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    Taking_ = true;
    const Hidden_Pending_Held held(Owner_->window());
    for (auto p = Parents_.rbegin(); p != Parents_.rend(); ++p) {
        QWidget* w = p->Widget;
        const QRect under(Owner_->mapTo(w, QPoint(0, 0)), Owner_->size());
        // The window paints its background whether it fills or not; the others as on the screen.
        w->render(&picture, QPoint(), QRegion(under), w->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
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
        Paint_Back(p, event->rect());
    }
    return true;
}

void Parent_Backdrop::Paint_Back(QPainter& painter, const QRect& rect)
{
    if (Owner_->autoFillBackground())
        painter.fillRect(rect, Owner_->palette().brush(Owner_->backgroundRole()));
    else
        Paint(painter, rect);
}

void Parent_Backdrop::Paint(QPainter& painter, const QRect& rect)
{
    if (!Taken_ || Taken_Size_ != Owner_->size()) {
        Picture_ = Take();
        Plain_ = Plain_Color(Picture_);
        if (Plain_.isValid())
            Picture_ = QPixmap();
        // An owner of no size has nothing taken: it takes again at the next paint.
        Taken_ = Plain_.isValid() || !Picture_.isNull();
        Taken_Size_ = Owner_->size();
    }
    if (Plain_.isValid()) {
        painter.fillRect(rect, Plain_);
        return;
    }
    const qreal ratio = Picture_.devicePixelRatio();
    painter.drawPixmap(rect, Picture_, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
}

} // namespace widgets
