#pragma once
// Pixels of exactly one colour, in a picture or in a control as it paints itself.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace test_support {

inline int Pixels_Of(const QImage& image, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == c;
    return n;
}

inline int Pixels_Of(QWidget* w, const QColor& c) { return Pixels_Of(w->grab().toImage(), c); }

} // namespace test_support
