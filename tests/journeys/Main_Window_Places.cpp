/*
 * Works out where the main window's controls lie from its client size and a screenshot, and counts
 * pixels by colour. Find fixes the scale first, then looks for the chart's top row to get the
 * page's origin; On_Page, Chart_Point and Chart_Shown build on these results. Their places are
 * relative to the client area, while the counting functions take screen coordinates, so a caller
 * has to add the client's origin in between.
 */
#include "Main_Window_Places.h"

#include <algorithm>
#include <cstdlib>

namespace journey {

int Panel_Scale_For(int client_width, int client_height)
{
    const long long w = std::max(client_width, 1);
    const long long h = std::max(client_height, 1);
    long long scale = h * 10000 / Designed_Client_Height;
    const long long panel_width = std::max<long long>(Designed_Client_Width * scale / 10000, 1);
    // Too narrow a client lowers the scale: 1000 x 1080 gives 20889 by height and a panel 1639
    // wide, so the scale becomes 20889 * 6101 / 10000 = 12744.
    if (w <= panel_width)
        scale = scale * (w * 10000 / panel_width) / 10000;
    return int(std::max<long long>(scale, 1));
}

std::optional<Main_Window_Places> Main_Window_Places::Find(const Window_Geometry& client, const QImage& screen,
                                                           std::string* why)
{
    Main_Window_Places p;
    p.scale_ = Panel_Scale_For(client.Width, client.Height);
    const int width = p.At(Chart_Width);
    const int height = p.At(Chart_Height);
    // The chart's top row: the first row of the client area with a run of its background as wide
    // as the scaled chart.
    const int x_end = std::min(client.X + client.Width, screen.width());
    const int y_end = std::min(client.Y + client.Height, screen.height());
    for (int y = std::max(client.Y, 0); y < y_end; ++y) {
        int run = 0;
        for (int x = std::max(client.X, 0); x < x_end; ++x) {
            // The mask drops the alpha byte, which Chart_Background does not carry.
            run = (screen.pixel(x, y) & 0xFFFFFF) == Chart_Background ? run + 1 : 0;
            if (run < width)
                continue;
            const bool longer = x + 1 < x_end && (screen.pixel(x + 1, y) & 0xFFFFFF) == Chart_Background;
            if (longer) {
                if (why)
                    *why = "a run of the chart's background wider than the chart at row " + std::to_string(y);
                return std::nullopt;
            }
            // x is the run's last pixel: a 500 wide run ending at 511 starts at 12, from which the
            // client's origin is taken.
            p.chart_ = QRect(x + 1 - width - client.X, y - client.Y, width, height);
            // The chart lies at (4, 4) of its page.
            p.page_ = p.chart_.topLeft() - QPoint(p.At(4), p.At(4));
            return p;
        }
    }
    if (why)
        *why = "no chart " + std::to_string(width) + " pixels wide (scale " + std::to_string(p.scale_) +
               ") on the screen";
    return std::nullopt;
}

QRect Main_Window_Places::On_Page(std::initializer_list<QRect> chain) const
{
    QPoint at = page_;
    QSize size;
    for (const QRect& r : chain) {
        // Each level is cut to whole pixels before it is added: at scale 12744 two nested offsets
        // of 3 give 3 + 3 = 6, where 6 scaled at once gives 7. Only the last rectangle's size is
        // kept.
        at += QPoint(At(r.x()), At(r.y()));
        size = QSize(At(r.width()), At(r.height()));
    }
    return QRect(at, size);
}

QPoint Main_Window_Places::Chart_Point(int picture_x, int picture_y) const
{
    // The program takes a pointer at x to the picture's x * (500 x 1000 div shown width) div 1000:
    // the first shown pixel that comes to the wanted one.
    const auto back = [](int wanted, int design, int shown) {
        const long long k = static_cast<long long>(design) * 1000 / shown;
        // Shown 1044 wide, k is 478, so picture x 100 is first met at s = 210 (209 still gives
        // 99). Some pixels are never met, such as 499 here, and give -1, a point just outside the
        // chart.
        for (int s = 0; s < shown; ++s)
            if (s * k / 1000 == wanted)
                return s;
        return -1;
    };
    return chart_.topLeft() + QPoint(back(picture_x, Chart_Width, chart_.width()),
                                     back(picture_y, Chart_Height, chart_.height()));
}

QPoint Main_Window_Places::Chart_Shown(int picture_x, int picture_y) const
{
    return chart_.topLeft() + QPoint(picture_x * chart_.width() / Chart_Width, picture_y * chart_.height() / Chart_Height);
}

QImage Grab_Screen(const X_Display& display, const std::string& png_path)
{
    if (!display.Screenshot(png_path))
        return {};
    return QImage(QString::fromStdString(png_path));
}

bool Near_Colour(QRgb pixel, QRgb colour, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance && std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

int Count_Colour(const QImage& screen, const QRect& area, QRgb colour, int tolerance)
{
    // Clipping keeps pixel() inside the image; an area wholly off the screen, or a null image,
    // counts 0.
    const QRect a = area.intersected(screen.rect());
    int n = 0;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += Near_Colour(screen.pixel(x, y), colour, tolerance);
    return n;
}

int Count_Dark(const QImage& screen, const QRect& area)
{
    const QRect a = area.intersected(screen.rect());
    int n = 0;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            n += qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128;
        }
    return n;
}

} // namespace journey
