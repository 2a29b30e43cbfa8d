#include "tools/monitoring/Lambda_Trend.h"
#include "tools/Tools_Layer_State.h"
#include "tools/monitoring/Reply_Turns.h"
#include "tools/Tools_Events.h"

#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace monitoring {

namespace {

using platform::cl::Button_Face;
using platform::cl::White;
constexpr int Color_Lambda = 3;

// The names as the places and the pictures go by them, made once: each is too long to be kept
// inside a string.
const std::string GEN_Name = Image_GEN_Lambda;
const std::string CLB_Name = Image_CLB_Lambda;
const std::string ACB_Name = Image_ACB_Lambda;

// Its own name: a unity build may join this file with the jets bar's, which has the same helper.
int32_t Trunc_Clamped(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), double(INT_MIN / 2), double(INT_MAX / 2)));
}

void Show(const std::string& image, const QImage& picture, const Lambda_Trend::Change& change)
{
    Q_EMIT tools::tools_events().Monitor_Picture_Drawn(image, picture, change.Rect, change.Since);
}

QSize Size_Of(const std::string& image, QSize known)
{
    const QSize s = Picture_Place_Size(image);
    return s.isEmpty() ? known : s;
}

int32_t& Divisor() { return configuration::state().Configuration.Lambda_Divisor; }

void Draw(Lambda_Trend& t, const std::string& image)
{
    // The picture fills its place as the place is now.
    t.Fit_To(Size_Of(image, QSize(t.W, t.H)));
    const shell::Settings_Class& st = shell::Settings();
    const QImage picture = t.Draw(shell::Scheme_Color(Color_Lambda), st.Skin_On != 0 && st.Colors_ON == 0);
    Show(image, picture, t.Last_Change());
}

void Push(Lambda_Trend& t) { t.Push(comm::live_values().Live_Lambda); }

} // namespace

void Lambda_Trend::Setup(QSize size, int32_t divisor)
{
    if (!size.isEmpty()) {
        W = size.width();
        H = size.height();
    }
    // 500 hundredths of a volt over the divisor fill the height; no full-scale value is drawn
    // as one hundredth, so a divisor beyond 500 cannot divide by zero.
    const int32_t full = std::max<int32_t>(1, 500 / std::max<int32_t>(1, divisor));
    Scale = (H - 4) / static_cast<double>(full);
    Step = W / static_cast<double>(Capacity);
    std::fill(Points.begin(), Points.end(), 0);
    Count = -1;
}

void Lambda_Trend::Fit_To(QSize size)
{
    if (size.isEmpty() || (size.width() == W && size.height() == H))
        return;
    const int old_h = H;
    const double old_scale = Scale;
    W = size.width();
    H = size.height();
    Scale = old_h > 4 ? Scale * (H - 4) / (old_h - 4) : Scale;
    Step = W / static_cast<double>(Capacity);
    if (old_scale <= 0)
        return;
    for (int32_t k = 0; k <= Count; ++k) {
        int32_t& y = Points[static_cast<size_t>(k)];
        y = H - Trunc_Clamped((old_h - 2 - y) * Scale / old_scale) - 2;
    }
}

void Lambda_Trend::Push(int32_t lambda)
{
    ++Count;
    if (Count > Capacity - 1) {
        Count = Capacity - 1;
        std::copy(Points.begin() + 1, Points.end(), Points.begin());
        Points.back() = 0;
    }
    Points[static_cast<size_t>(Count)] = H - Trunc_Clamped(lambda * Scale) - 2;
}

QImage Lambda_Trend::Draw(uint32_t color, bool button_face) const
{
    const auto drawn_end = Points.begin() + std::max<int32_t>(1, Count + 1);
    const size_t drawn = static_cast<size_t>(drawn_end - Points.begin());
    if (Last_.Same_Ground(color, button_face, W, H, Step) &&
        std::equal(Points.begin(), drawn_end, Last_.Points.begin(), Last_.Points.end())) {
        Change_ = {QRect(), Last_.Picture.cacheKey()};
        return Last_.Picture;
    }
    // The picture before the last one is ours alone again once its page took the last: drawn over,
    // it spares a new picture and its painter's set-up at every reply. While the line only grows,
    // it already holds all but its newest segments, which are drawn onto it as they would be over
    // the whole line: each segment sets its own pixels whatever lies under it.
    const QSize size(std::max(1, W), std::max(1, H));
    Drawn d = std::move(Spare_);
    const bool grows = d.Picture.isDetached() && d.Same_Ground(color, button_face, W, H, Step) &&
                       d.Points.size() <= drawn && std::equal(d.Points.begin(), d.Points.end(), Points.begin());
    if (!grows) {
        if (d.Picture.size() != size || !d.Picture.isDetached())
            d.Picture = QImage(size, QImage::Format_RGB32);
        d.Picture.fill(platform::Win_Color(button_face ? Button_Face : White));
        d.End = QPoint(0, Points[0]);
        d.X = Step;
        d.Points.assign(Points.begin(), Points.begin() + 1);
    }
    if (d.Points.size() < drawn) {
        const QColor line_color = platform::Win_Color(color);
        const QRgb line_rgb = line_color.rgb();
        std::optional<QPainter> p;
        for (size_t k = d.Points.size(); k < drawn; ++k) {
            d.X += Step;
            const QPoint to(Trunc_Clamped(d.X), Points[k]);
            if (!Copy_Segment(d.Picture, d.End, to, line_rgb)) {
                if (!p) {
                    p.emplace(&d.Picture);
                    p->setPen(QPen(line_color, 2, Qt::SolidLine));
                }
                p->drawLine(d.End, to);
            }
            d.End = to;
        }
    }
    d.Color = color;
    d.Button_Face = button_face;
    d.W = W;
    d.H = H;
    d.Step = Step;
    d.Points.assign(Points.begin(), drawn_end);
    // Told to the page, which then paints that part again without comparing the pictures.
    Change_ = Last_.Same_Ground(color, button_face, W, H, Step) ? Change{Changed_Part(Last_.Points, d.Points), Last_.Picture.cacheKey()}
                                                                 : Change{};
    Spare_ = std::move(Last_);
    Last_ = std::move(d);
    return Last_.Picture;
}

namespace {

// Room for the pen's width and square caps on every side.
constexpr int Pad = 4;

// The pixels the painter sets for a line drawn from `from` to `to` on a black picture of `size`, as
// runs along rows, from `from`. Only the band the pen can reach is cleared and read: a cut segment's
// picture is as wide as the columns it is copied to.
Lambda_Trend_Shape Painted_Shape(QSize size, QPoint from, QPoint to)
{
    QImage scratch(size, QImage::Format_RGB32);
    const int x0 = std::max(0, std::min(from.x(), to.x()) - Pad), x1 = std::min(size.width() - 1, std::max(from.x(), to.x()) + Pad);
    const int y0 = std::max(0, std::min(from.y(), to.y()) - Pad), y1 = std::min(size.height() - 1, std::max(from.y(), to.y()) + Pad);
    for (int y = y0; y <= y1 && x0 <= x1; ++y) {
        auto* row = reinterpret_cast<QRgb*>(scratch.scanLine(y));
        std::fill(row + x0, row + x1 + 1, QRgb(0));
    }
    {
        QPainter p(&scratch);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine));
        p.drawLine(from, to);
    }
    Lambda_Trend_Shape shape;
    shape.Left = shape.Top = INT_MAX;
    shape.Right = shape.Bottom = INT_MIN;
    for (int y = y0; y <= y1; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = x0; x <= x1;) {
            if ((row[x] & 0xFFFFFFu) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x <= x1 && (row[x] & 0xFFFFFFu) != 0)
                ++x;
            const Lambda_Trend_Shape::Run r{y - from.y(), start - from.x(), x - start};
            shape.Runs.push_back(r);
            shape.Left = std::min(shape.Left, r.Dx);
            shape.Right = std::max(shape.Right, r.Dx + r.Length - 1);
            shape.Top = std::min(shape.Top, r.Dy);
            shape.Bottom = std::max(shape.Bottom, r.Dy);
        }
    }
    // A segment the painter sets no pixel of (cut away whole) has no bounds either.
    if (shape.Runs.empty())
        shape = Lambda_Trend_Shape();
    return shape;
}

std::uint64_t Key(int dx, int dy) { return std::uint64_t(std::uint32_t(dx)) << 32 | std::uint32_t(dy); }

// The store's shape for the key, made the first time; a store grown past its bound starts again.
template <class Store, class Make>
const Lambda_Trend_Shape& Kept_Shape(Store& store, const typename Store::key_type& key, const Make& make)
{
    if (auto found = store.find(key); found != store.end())
        return found->second;
    if (store.size() > 4096)
        store.clear();
    return store.emplace(key, make()).first->second;
}

// A shape painted at the top of its scratch picture, moved to the rows it stands for.
Lambda_Trend_Shape Moved_Down(Lambda_Trend_Shape shape, int rows)
{
    if (!shape.Runs.empty()) {
        for (auto& r : shape.Runs)
            r.Dy += rows;
        shape.Top += rows;
        shape.Bottom += rows;
    }
    return shape;
}

} // namespace

const Lambda_Trend_Shape& Lambda_Trend::Segment_Shape(int dx, int dy) const
{
    return Kept_Shape(Shapes_, Key(dx, dy), [&] {
        const QPoint from(Pad + std::max(0, -dx), Pad + std::max(0, -dy));
        const QSize size(std::abs(dx) + 2 * Pad + 1, std::abs(dy) + 2 * Pad + 1);
        return Painted_Shape(size, from, from + QPoint(dx, dy));
    });
}

const Lambda_Trend_Shape& Lambda_Trend::Cut_Segment_Shape(int dx, int y0, int y1, int height, int power) const
{
    return Kept_Shape(Cut_Shapes_, std::make_tuple(dx, y0, y1, height, power), [&] {
        // Drawn where its columns have the same power of two as where it is copied to.
        const QPoint from((1 << power) + Pad + std::max(0, -dx), y0);
        const QSize size(from.x() + std::max(0, dx) + Pad + 1, height);
        return Moved_Down(Painted_Shape(size, from, QPoint(from.x() + dx, y1)), y0);
    });
}

const Lambda_Trend_Shape& Lambda_Trend::Edge_Segment_Shape(int x, int dx, int dy, int width) const
{
    // Columns, width and steps each fit in 16 bits.
    const std::uint64_t key = std::uint64_t(std::uint16_t(x)) << 48 | std::uint64_t(std::uint16_t(width)) << 32
                              | std::uint64_t(std::uint16_t(dx)) << 16 | std::uint16_t(dy);
    return Kept_Shape(Edge_Shapes_, key, [&] {
        const QPoint from(x, Pad + std::max(0, -dy));
        const QSize size(width, std::abs(dy) + 2 * Pad + 1);
        return Painted_Shape(size, from, from + QPoint(dx, dy));
    });
}

const Lambda_Trend_Shape& Lambda_Trend::Placed_Segment_Shape(QPoint from, QPoint to, QSize size) const
{
    return Kept_Shape(Placed_Shapes_, std::make_tuple(from.x(), from.y(), to.x(), to.y(), size.width(), size.height()),
                      [&] { return Moved_Down(Painted_Shape(size, from, to), from.y()); });
}

QRect Lambda_Trend::Changed_Part(const std::vector<int32_t>& before, const std::vector<int32_t>& now) const
{
    // Either picture is its ground with each segment's pixels set over it, and a segment's pixels
    // follow from its two ends alone: a pixel can differ only under a segment one line has and the
    // other has not, which lies within its ends and the pen's reach. The columns are the drawing's,
    // from left to right.
    const size_t nb = before.size(), nn = now.size(), n = std::max(nb, nn);
    int left = 0, right = -1, top = INT_MAX, bottom = INT_MIN;
    const auto rows = [&](int32_t a, int32_t b) {
        top = std::min(top, std::min(a, b));
        bottom = std::max(bottom, std::max(a, b));
    };
    double x = Step;
    int from_x = 0;
    for (size_t k = 1; k < n; ++k) {
        x += Step;
        const int to_x = Trunc_Clamped(x);
        if (k >= nb || k >= nn || before[k - 1] != now[k - 1] || before[k] != now[k]) {
            if (right < left)
                left = from_x;
            right = to_x;
            if (k < nb)
                rows(before[k - 1], before[k]);
            if (k < nn)
                rows(now[k - 1], now[k]);
        }
        from_x = to_x;
    }
    if (right < left)
        return {};
    return QRect(QPoint(left - Pad, top - Pad), QPoint(right + Pad, bottom + Pad)) &
           QRect(0, 0, std::max(1, W), std::max(1, H));
}

bool Lambda_Trend::Copy_Segment(QImage& picture, QPoint from, QPoint to, QRgb color) const
{
    const int w = picture.width(), h = picture.height();
    const int left = std::min(from.x(), to.x()), right = std::max(from.x(), to.x());
    if (picture.format() != QImage::Format_RGB32 || w > 16384 || h > 16384)
        return false;
    const Shape* shape = nullptr;
    int top = from.y();
    if (std::min(from.y(), to.y()) >= 2 && std::max(from.y(), to.y()) <= h - 3) {
        // Ends a pixel of pen and cap away from the left and right edges: the shape is the same
        // wherever it lies. Nearer, the painter cuts it at the edge, the same way at every height.
        if (left >= 2 && right <= w - 3)
            shape = &Segment_Shape(to.x() - from.x(), to.y() - from.y());
        else if (left >= 0 && right <= w)
            shape = &Edge_Segment_Shape(from.x(), to.x() - from.x(), to.y() - from.y(), w);
    }
    if (!shape) {
        // The columns the pen may touch, within one power of two.
        const int first = left - Pad, last = right + Pad;
        if (left >= 2 && right <= w - 3 && first >= 8 && std::bit_width(unsigned(first)) == std::bit_width(unsigned(last))
            && std::min(from.y(), to.y()) >= -4 * h && std::max(from.y(), to.y()) <= 5 * h)
            shape = &Cut_Segment_Shape(to.x() - from.x(), from.y(), to.y(), h, std::bit_width(unsigned(first)) - 1);
        else
            shape = &Placed_Segment_Shape(from, to, QSize(w, h));
        top = 0;
    }
    if (shape->Runs.empty())
        return true;
    if (from.x() + shape->Left < 0 || from.x() + shape->Right >= w || top + shape->Top < 0 || top + shape->Bottom >= h)
        return false;
    const qsizetype stride = picture.bytesPerLine();
    uchar* const origin = picture.bits() + top * stride + qsizetype(from.x()) * qsizetype(sizeof(QRgb));
    if (shape->Stride != stride) {
        shape->Spans.clear();
        for (const Run& r : shape->Runs)
            shape->Spans.emplace_back(r.Dy * stride + qsizetype(r.Dx) * qsizetype(sizeof(QRgb)), r.Length);
        shape->Stride = stride;
    }
    // Most runs of a 2-pixel pen are two pixels: one store.
    const std::uint64_t pair = std::uint64_t(color) << 32 | color;
    for (const auto& [offset, length] : shape->Spans) {
        if (length == 2) {
            std::memcpy(origin + offset, &pair, sizeof pair);
            continue;
        }
        auto* pixel = reinterpret_cast<QRgb*>(origin + offset);
        auto* const end = pixel + length;
        do
            *pixel++ = color;
        while (pixel < end);
    }
    return true;
}

Trend_State& trend_state() { return tools::tools_layer().Trends; }

Picture_Places& picture_places() { return tools::tools_layer().Picture_Places; }

QSize Picture_Place_Size(const std::string& image)
{
    const Picture_Places& places = picture_places();
    const auto it = places.find(image);
    return it == places.end() ? QSize() : tools::Place_Size(it->second);
}

void Init_GEN_Lambda_Trend()
{
    shell::Log_Step("Init_GEN_Lambda_Trend");
    // The General trend mends a divisor the type table never gives.
    if (Divisor() == 0 || Divisor() > 10)
        Divisor() = 1;
    const int32_t* size = shell::state().Lambda_Image_Size;
    Lambda_Trend& t = trend_state().GEN;
    t.Setup(Size_Of(GEN_Name, size[0] > 0 && size[1] > 0 ? QSize(size[0], size[1]) : QSize(t.W, t.H)),
            Divisor());
}

void Init_CLB_Lambda_Trend()
{
    Lambda_Trend& t = trend_state().CLB;
    t.Setup(Size_Of(CLB_Name, QSize(t.W, t.H)), Divisor());
}

void Init_ACB_Lambda_Trend()
{
    Lambda_Trend& t = trend_state().ACB;
    t.Setup(Size_Of(ACB_Name, QSize(t.W, t.H)), Divisor());
}

void Push_GEN_Lambda_Trend() { Push(trend_state().GEN); }
void Push_CLB_Lambda_Trend() { Push(trend_state().CLB); }
void Push_ACB_Lambda_Trend() { Push(trend_state().ACB); }

void Draw_GEN_Lambda_Trend() { Draw(trend_state().GEN, GEN_Name); }
void Draw_CLB_Lambda_Trend() { Draw(trend_state().CLB, CLB_Name); }
void Draw_ACB_Lambda_Trend() { Draw(trend_state().ACB, ACB_Name); }

void Restart_Lambda_Trends()
{
    Init_GEN_Lambda_Trend();
    Init_CLB_Lambda_Trend();
    Init_ACB_Lambda_Trend();
}

void Lambda_Trends_Tick()
{
    if (!configuration::state().Configuration.Liambda_Sensor)
        return;
    Trend_State& s = trend_state();
    // A trend on a page not shown is not drawn: nobody would see it.
    const auto tick = [](Lambda_Trend& t, const std::string& image, bool shown, bool& stale) {
        Push(t);
        if (shown)
            Draw(t, image);
        else
            t.Fit_To(Size_Of(image, QSize(t.W, t.H)));
        stale = !shown;
    };
    tick(s.GEN, GEN_Name, s.GEN_Shown, s.GEN_Stale);
    tick(s.CLB, CLB_Name, s.CLB_Shown, s.CLB_Stale);
    tick(s.ACB, ACB_Name, s.ACB_Shown, s.ACB_Stale);
}

void Lambda_Trends_Shown(bool gen, bool clb, bool acb)
{
    Trend_State& s = trend_state();
    const auto show = [](Lambda_Trend& t, const std::string& image, bool shown, bool& flag, bool& stale) {
        flag = shown;
        if (shown && stale) {
            Draw(t, image);
            stale = false;
        }
    };
    show(s.GEN, GEN_Name, gen, s.GEN_Shown, s.GEN_Stale);
    show(s.CLB, CLB_Name, clb, s.CLB_Shown, s.CLB_Stale);
    show(s.ACB, ACB_Name, acb, s.ACB_Shown, s.ACB_Stale);
}

void Lambda_Trends_Take_Turn() { Take_Reply_Turn(Reply_Turn::Lambda_Trends, Lambda_Trends_Tick); }

} // namespace monitoring
