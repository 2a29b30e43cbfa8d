#pragma once
// Where the main window's controls lie on the screen, for the journeys that click them. The window
// lays its controls out at fixed design places and scales every one of them, each relative to its
// parent, by one factor that follows the client area it has (restored it keeps its design size;
// maximised it grows with the screen). A control's place is therefore its design rectangle and its
// parents', each scaled, from the origin of the page that holds it. That origin lies where the
// style puts the tab control's pages and is read from the screen: the Calibration page's chart,
// whose background fills its top row, is found on a screenshot.
//
// The chart is drawn at its design size and stretched to the size the window gives it; a pointer
// position is taken back to the picture's pixels by the program's own rule (the picture's size
// x 1000 / the shown size, in whole numbers), which Chart_Point inverts.
#include "Journey_Rig.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <initializer_list>
#include <optional>
#include <string>

namespace journey {

// The main window's designed client area.
constexpr int Designed_Client_Width = 785;
constexpr int Designed_Client_Height = 517;
// The chart's picture, at its design size.
constexpr int Chart_Width = 500;
constexpr int Chart_Height = 400;
// The chart's background in the program's default colour scheme.
constexpr QRgb Chart_Background = 0xC0DCC0;

// The panel's scale (10000 = design size) for a client area: by its height, or by its width where
// the panel so scaled would not fit across.
int Panel_Scale_For(int client_width, int client_height);

class Main_Window_Places {
public:
    // From the main window's client area and a screenshot of the whole screen while the window
    // shows its Calibration page; nothing (and `why` says so) when the chart is not where the
    // window's scale puts it.
    static std::optional<Main_Window_Places> Find(const Window_Geometry& client, const QImage& screen,
                                                  std::string* why);

    int Scale() const { return scale_; }
    int At(int design) const { return int(static_cast<long long>(design) * scale_ / 10000); }
    // A control's rectangle in the window's client coordinates: the design rectangles of the
    // control and its parents below the page, outermost first.
    QRect On_Page(std::initializer_list<QRect> chain) const;
    QPoint Centre_On_Page(std::initializer_list<QRect> chain) const { return On_Page(chain).center(); }
    // The chart as shown, in client coordinates.
    QRect Chart() const { return chart_; }
    // The client position whose pointer the program takes for this pixel of the chart's picture.
    QPoint Chart_Point(int picture_x, int picture_y) const;
    // The client position where the picture's pixel is shown (its stretched place).
    QPoint Chart_Shown(int picture_x, int picture_y) const;

private:
    QPoint page_;
    int scale_ = 10000;
    QRect chart_;
};

// The screen grabbed into an image (empty when it could not be).
QImage Grab_Screen(const X_Display& display, const std::string& png_path);

// Whether a pixel lies within `tolerance` of a colour in each of red, green and blue.
bool Near_Colour(QRgb pixel, QRgb colour, int tolerance = 24);
// How many pixels of the rectangle (screen coordinates) are near the colour.
int Count_Colour(const QImage& screen, const QRect& area, QRgb colour, int tolerance = 24);
// How many pixels of the rectangle are dark (each of red, green and blue below 128): a usable
// control's caption; a disabled control's caption is greyed.
int Count_Dark(const QImage& screen, const QRect& area);

} // namespace journey
