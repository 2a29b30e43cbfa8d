#pragma once
// A scrolling line of the live lambda voltage: the General and Calibration pages keep 100 points,
// the AutoCalibration page 400. Each trend draws into its own picture, which its page shows.
#include "tools/Places.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

namespace monitoring {

// The pixels the painter sets for one 2-pixel segment of a trend, as runs along rows.
struct Lambda_Trend_Shape {
    struct Run {
        int Dy, Dx, Length;
    };
    std::vector<Run> Runs;
    // Around the runs.
    int Left = 0, Top = 0, Right = -1, Bottom = -1;
    // The runs as byte offsets from the start's pixel and lengths, for rows `Stride` bytes apart:
    // worked out at the first copy into a picture of that width, not at every copy.
    mutable qsizetype Stride = 0;
    mutable std::vector<std::pair<qsizetype, int>> Spans;
};

class Lambda_Trend {
public:
    explicit Lambda_Trend(int points) : Capacity(points), Points(static_cast<size_t>(points) + 1, 0) {}

    // Scale from the lambda divisor (500 div divisor hundredths of a volt fill the height less 4
    // pixels), step from the width, and the trend emptied. A divisor below 1 is taken as 1.
    void Setup(QSize size, int32_t divisor);
    // A new size of the trend's place (the window rescaled): the points drawn so far are kept,
    // scaled to the new height, and the step follows the new width.
    void Fit_To(QSize size);
    // Appends a lambda value (hundredths of a volt); a full trend drops its oldest point.
    void Push(int32_t lambda);
    // The line over a fresh picture of the trend's size.
    QImage Draw(uint32_t color, bool button_face) const;
    // What the last Draw changed: every pixel of its picture that may differ from the picture drawn
    // before it lies in `Rect`; `Since` is that picture's cache key, 0 when not known.
    struct Change {
        QRect Rect;
        qint64 Since = 0;
    };
    const Change& Last_Change() const { return Change_; }

    int Capacity;
    int W = 100;
    int H = 50;
    double Scale = 0.0;
    double Step = 0.0;
    int32_t Count = -1;
    std::vector<int32_t> Points;

private:
    // A picture drawn and what it was drawn from: the replies of a steady lambda ask for the same
    // picture again and again, and a trend that grows asks for it with one more segment.
    struct Drawn {
        uint32_t Color = 0;
        bool Button_Face = false;
        int W = 0, H = 0;
        double Step = 0.0;
        std::vector<int32_t> Points;
        // Where the line's last segment ended: the next one goes on from there.
        QPoint End;
        double X = 0.0;
        QImage Picture;
        bool Same_Ground(uint32_t color, bool button_face, int w, int h, double step) const
        {
            return !Picture.isNull() && Color == color && Button_Face == button_face && W == w && H == h && Step == step;
        }
    };
    mutable Drawn Last_;
    // The picture before the last one, with what it shows.
    mutable Drawn Spare_;
    mutable Change Change_;
    // The part of a picture whose line goes through `now` that may differ from one on the same
    // ground whose line goes through `before`.
    QRect Changed_Part(const std::vector<int32_t>& before, const std::vector<int32_t>& now) const;

    // The pixels the painter sets for a 2-pixel segment between whole-pixel ends, from the
    // segment's start. They are the same wherever the segment lies, so each shape is painted once
    // and copied at every other place: a full line repainted at every reply would otherwise go
    // through the painter's stroker for each of its segments.
    using Shape = Lambda_Trend_Shape;
    using Run = Lambda_Trend_Shape::Run;
    const Shape& Segment_Shape(int dx, int dy) const;
    // A segment that runs past the top or the bottom is cut there by the painter, which works out
    // where in floating point: the pixels are the same wherever it lies across only while its
    // columns keep the same power of two, so the shape is kept for that power, with its rows as
    // they are in a picture `height` high.
    const Shape& Cut_Segment_Shape(int dx, int y0, int y1, int height, int power) const;
    // A segment whose pen reaches the left or the right edge of a picture `width` wide, from the
    // column `x` of its start: the painter cuts it there, but the same way at every height.
    const Shape& Edge_Segment_Shape(int x, int dx, int dy, int width) const;
    // Any other segment the painter cuts, as it is at its very place in a picture of `size`: the
    // lines of a steady lambda bring the same ones back at the same places.
    const Shape& Placed_Segment_Shape(QPoint from, QPoint to, QSize size) const;
    // Sets the segment's pixels in `color`; false, having set none, for a picture it cannot hold.
    bool Copy_Segment(QImage& picture, QPoint from, QPoint to, QRgb color) const;
    mutable std::unordered_map<std::uint64_t, Shape> Shapes_;
    mutable std::map<std::tuple<int, int, int, int, int>, Shape> Cut_Shapes_;
    mutable std::unordered_map<std::uint64_t, Shape> Edge_Shapes_;
    mutable std::map<std::tuple<int, int, int, int, int, int>, Shape> Placed_Shapes_;
};

struct Trend_State {
    Lambda_Trend GEN{100};
    Lambda_Trend CLB{100};
    Lambda_Trend ACB{400};
    // Whose page shows (all while the main window has not said): the replies draw only those;
    // the others keep their points and are drawn when their page shows.
    bool GEN_Shown = true, CLB_Shown = true, ACB_Shown = true;
    bool GEN_Stale = false, CLB_Stale = false, ACB_Stale = false;
};
Trend_State& trend_state();

inline constexpr const char* Image_GEN_Lambda = "Image_GEN_Lambda";
inline constexpr const char* Image_CLB_Lambda = "Image_CLB_Lambda";
inline constexpr const char* Image_ACB_Lambda = "Image_ACB_Lambda";

// The pictures' places by image name, as the main window hands them from its pages; the pictures
// go out as Tools_Events::Monitor_Picture_Drawn, the jets panel's showing as Jets_Panel_Shown.
using Picture_Places = std::map<std::string, tools::Place, std::less<>>;
Picture_Places& picture_places();
// The size of a picture's place; empty while its place is not handed, or gone, and the picture
// then keeps the size known.
QSize Picture_Place_Size(const std::string& image);

// Set-up at start-up and at a lambda-type change. The General one puts a divisor of 0 or above
// 10 right in the configuration; the other two draw a divisor of 0 as 1 and leave it.
void Init_GEN_Lambda_Trend();
void Init_CLB_Lambda_Trend();
void Init_ACB_Lambda_Trend();
void Push_GEN_Lambda_Trend();
void Push_CLB_Lambda_Trend();
void Push_ACB_Lambda_Trend();
void Draw_GEN_Lambda_Trend();
void Draw_CLB_Lambda_Trend();
void Draw_ACB_Lambda_Trend();
// All three set up again (the lambda type changed).
void Restart_Lambda_Trends();
// The per-reply work: while the configuration's lambda sensor is on, each trend takes the live
// lambda and is drawn.
void Lambda_Trends_Tick();
// Takes its turn after every reply: first of the page work.
void Lambda_Trends_Take_Turn();
// The main window's page changed: which trends' pages now show. A trend whose page shows again
// after replies it was not drawn at is drawn now, with every point it kept.
void Lambda_Trends_Shown(bool gen, bool clb, bool acb);

} // namespace monitoring
