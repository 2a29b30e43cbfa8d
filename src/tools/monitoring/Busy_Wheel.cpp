/*
 * Paints one frame of a spoked waiting wheel into a new image. It keeps no state between calls:
 * the caller holds the returned index and passes it back to move the highlight on. The index
 * advances even when the size or step count leaves nothing to draw.
 */
#include "tools/monitoring/Busy_Wheel.h"

#include "platform/Win_Color.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace monitoring {

int32_t Draw_Busy_Wheel(int32_t margin, int32_t start_angle, int32_t end_angle, int32_t steps, int32_t pen_width,
                        int32_t width, int32_t height, int32_t current, uint32_t color, uint32_t highlight,
                        QImage& bitmap)
{
    const int32_t next = current < steps ? current + 1 : 0;
    bitmap = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    if (steps < 0 || width <= 0 || height <= 0)
        return next;
    QPainter p(&bitmap);
    const int32_t c = width / 2;
    const int32_t r = c - margin;
    // A wheel of one step still has its two spokes; no step count divides by zero.
    auto spoke = [&](int32_t i) {
        // Spoke 0 lies at end_angle and spoke steps at start_angle: from 0 to 360 in 4 steps,
        // spoke 1 is at 270 degrees.
        const double deg = steps == 0 ? double(end_angle) : end_angle - double(i) * (end_angle - start_angle) / steps;
        const double a = deg * std::numbers::pi / 180.0;
        // Truncated toward zero, as the points were always placed.
        p.drawLine(c, c, c + int32_t(std::sin(a) * r), c + int32_t(std::cos(a) * r));
    };
    QPen pen(platform::Win_Color(color), pen_width, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    for (int32_t i = 0; i <= steps; ++i)
        spoke(i);
    pen.setColor(platform::Win_Color(highlight));
    p.setPen(pen);
    // Drawn last, so it covers the plain spoke already there.
    spoke(next);
    return next;
}

} // namespace monitoring
