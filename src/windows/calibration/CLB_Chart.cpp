#include "windows/calibration/CLB_Chart.h"

#include "tools/calibration/CLB_Draw.h"
#include "windows/calibration/CLB_Chart_Edit.h"
#include "windows/widgets/Picture_View.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace calibration {

CLB_Chart::CLB_Chart(QWidget* parent) : QWidget(parent)
{
    setObjectName("Image_CLB");
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hovering selects the point under the pointer, so moves count without a button.
    setMouseTracking(true);
    Timer_KnikPoint.setObjectName("Timer_KnikPoint");
    Timer_KnikPoint.setSingleShot(true);
    Timer_KnikPoint.setInterval(200);
    connect(&Timer_KnikPoint, &QTimer::timeout, this, [this] { Timer_KnikPointTimer(); });
}

namespace {

// The place's picture as a paint shows it: filled first when the picture may be transparent.
void Paint_Picture(QPainter& p, const QRect& place, const QImage& picture, const QColor& window)
{
    if (picture.hasAlphaChannel())
        p.fillRect(place, window);
    p.drawImage(place, picture);
}

} // namespace

void CLB_Chart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A chart asked for while the page was hidden is drawn now.
    CLB_Chart_Shown();
}

void CLB_Chart::Set_Picture(const QImage& picture)
{
    const QImage last = Picture_;
    Picture_ = picture;
    if (!Shown_.isNull() && last.size() == picture.size() && last.format() == QImage::Format_ARGB32_Premultiplied &&
        picture.format() == QImage::Format_ARGB32_Premultiplied) {
        // The drawing says where the chart it showed last changed; any other picture is compared.
        std::array<QRect, 2> changed;
        if (!Chart_Changed_Areas(last, picture, changed))
            changed = {widgets::Changed_Rect(last, picture), QRect()};
        // Two areas that overlap (a point moved a little) are refreshed as one when that is no larger.
        const QRect both = changed[0] | changed[1];
        const auto pixels = [](const QRect& r) { return r.isEmpty() ? 0ll : qint64(r.width()) * r.height(); };
        if (changed[0].intersects(changed[1]) && pixels(both) <= pixels(changed[0]) + pixels(changed[1]))
            changed = {both, QRect()};
        bool refreshed = true;
        std::array<QRect, 2> shown_areas;
        for (size_t i = 0; i < changed.size() && refreshed; ++i)
            refreshed = changed[i].isEmpty() || Refresh_Shown(changed[i], shown_areas[i]);
        if (refreshed) {
            for (const QRect& r : shown_areas)
                if (!r.isEmpty())
                    update(r);
            return;
        }
    }
    Shown_ = QImage();
    update();
}

void CLB_Chart::Make_Shown()
{
    Shown_ = QImage();
    // A place drawn at another pixel ratio paints the picture itself.
    if (Picture_.isNull() || size().isEmpty() || devicePixelRatioF() != 1.0)
        return;
    const QColor window = palette().color(QPalette::Window);
    Shown_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&Shown_);
        Paint_Picture(p, rect(), Picture_, window);
    }
    if (Source_Of_ == Picture_.size() && Source_X_.size() == size_t(width()) && Source_Y_.size() == size_t(height()))
        return;
    // Which picture pixel each place pixel takes: a picture of its own coordinates, stretched the
    // same way. A stretch that mixes pixels (none of one column and one row), or turns their order,
    // leaves the lists empty.
    Source_X_.clear();
    Source_Y_.clear();
    Source_Of_ = Picture_.size();
    if (Picture_.width() > 4096 || Picture_.height() > 4096)
        return;
    QImage index(Picture_.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < index.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(index.scanLine(y));
        for (int x = 0; x < index.width(); ++x)
            line[x] = 0xFF000000u | quint32(x) | (quint32(y) << 12);
    }
    QImage stretched(size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&stretched);
        Paint_Picture(p, rect(), index, window);
    }
    std::vector<int> xs(static_cast<size_t>(width())), ys(static_cast<size_t>(height()));
    for (int x = 0; x < width(); ++x)
        xs[size_t(x)] = int(stretched.pixel(x, 0) & 0xFFF);
    for (int y = 0; y < height(); ++y)
        ys[size_t(y)] = int((stretched.pixel(0, y) >> 12) & 0xFFF);
    for (int y = 0; y < height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(stretched.constScanLine(y));
        for (int x = 0; x < width(); ++x)
            if (line[x] != (0xFF000000u | quint32(xs[size_t(x)]) | (quint32(ys[size_t(y)]) << 12)))
                return;
    }
    if (!std::is_sorted(xs.begin(), xs.end()) || !std::is_sorted(ys.begin(), ys.end()))
        return;
    Source_X_ = std::move(xs);
    Source_Y_ = std::move(ys);
}

bool CLB_Chart::Refresh_Shown(const QRect& changed, QRect& shown)
{
    if (Shown_.size() != size() || Source_Of_ != Picture_.size() || Source_X_.size() != size_t(width()) ||
        Source_Y_.size() != size_t(height()))
        return false;
    // The first and last place pixels taken from the changed columns (rows); a stretch keeps their
    // order, so a search finds them.
    const auto span = [](const std::vector<int>& source, int from, int to, int& first, int& last) {
        const auto lo = std::lower_bound(source.begin(), source.end(), from);
        const auto hi = std::upper_bound(lo, source.end(), to);
        first = int(lo - source.begin());
        last = int(hi - source.begin()) - 1;
        return first <= last;
    };
    int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
    if (!span(Source_X_, changed.left(), changed.right(), x0, x1) ||
        !span(Source_Y_, changed.top(), changed.bottom(), y0, y1))
        return false;
    // An opaque pixel covers the fill: the place shows the picture's pixel itself.
    for (int y = y0; y <= y1; ++y) {
        const auto* source = reinterpret_cast<const quint32*>(Picture_.constScanLine(Source_Y_[size_t(y)]));
        auto* line = reinterpret_cast<quint32*>(Shown_.scanLine(y));
        for (int x = x0; x <= x1; ++x) {
            const quint32 pixel = source[Source_X_[size_t(x)]];
            if ((pixel >> 24) != 0xFF)
                return false;
            line[x] = pixel;
        }
    }
    shown = QRect(QPoint(x0, y0), QPoint(x1, y1));
    return true;
}

QColor CLB_Chart::Pixel_At(int x, int y) const
{
    if (Picture_.isNull() || width() <= 0 || height() <= 0)
        return Qt::transparent;
    const int px = int(int64_t(x) * Picture_.width() / width());
    const int py = int(int64_t(y) * Picture_.height() / height());
    if (px < 0 || py < 0 || px >= Picture_.width() || py >= Picture_.height())
        return Qt::transparent;
    return Picture_.pixelColor(px, py);
}

void CLB_Chart::Image_CLBMouseDown(Qt::MouseButton button, int x, int y)
{
    CLB_Chart_Mouse_Down(*this, button, x, y);
}

void CLB_Chart::Image_CLBMouseMove(int x, int y)
{
    CLB_Chart_Mouse_Move(*this, x, y);
}

void CLB_Chart::Image_CLBMouseUp(Qt::MouseButton button, int x, int y)
{
    CLB_Chart_Mouse_Up(*this, button, x, y);
}

void CLB_Chart::Timer_KnikPointTimer()
{
    // The timer's own handler stops it; nothing more waits for it.
    Timer_KnikPoint.stop();
}

void CLB_Chart::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (Picture_.isNull()) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    if (Shown_.size() != size())
        Make_Shown();
    if (Shown_.isNull()) {
        // Drawn at its design size; a scaled page shows it stretched.
        Paint_Picture(p, rect(), Picture_, palette().color(QPalette::Window));
        return;
    }
    const QRect r = event->rect();
    p.drawImage(r, Shown_, r);
}

void CLB_Chart::changeEvent(QEvent* event)
{
    // The fill under the picture is the palette's.
    if (event->type() == QEvent::PaletteChange)
        Shown_ = QImage();
    QWidget::changeEvent(event);
}

void CLB_Chart::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    Image_CLBMouseDown(event->button(), pos.x(), pos.y());
}

void CLB_Chart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    Image_CLBMouseMove(pos.x(), pos.y());
}

void CLB_Chart::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    Image_CLBMouseUp(event->button(), pos.x(), pos.y());
}

QSize CLB_Chart::Designed_Size() const
{
    const QVariant designed = property("drovan_designed_rect");
    return designed.isValid() ? designed.toRect().size() : size();
}
} // namespace calibration
