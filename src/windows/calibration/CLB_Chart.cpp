#include "windows/calibration/CLB_Chart.h"

#include "windows/calibration/CLB_Chart_Edit.h"

#include <QMouseEvent>
#include <QPainter>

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

void CLB_Chart::Set_Picture(const QImage& picture)
{
    Picture_ = picture;
    update();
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

void CLB_Chart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (Picture_.isNull()) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    // Drawn at its design size; a scaled page shows it stretched.
    if (Picture_.hasAlphaChannel())
        p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawImage(rect(), Picture_);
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
