#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "tools/Tools_Events.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/widgets/Widget_Factory.h"

#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Live_Data.h"
#include "platform/Win_Color.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/OSC_Replay.h"
#include "tools/monitoring/Oscilloscope.h"
#include "tools/monitoring/Reply_Turns.h"
#include "windows/widgets/Backdrop_Line_Edit.h"
#include "windows/monitoring/Monitoring_Window_Events.h"
#include "windows/monitoring/TForm_OG_Drive.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace monitoring {

namespace {

using platform::cl::Button_Face;
constexpr uint32_t Window_Color = 0xFF000005;
using platform::cl::White;
using platform::cl::Lime;
using platform::cl::Red;
constexpr int Osc_Color_RPM = 0;
constexpr int Osc_Color_Pressure = 4;
constexpr int Osc_Color_Temperature = 8;
constexpr int Osc_Color_Pet_Gas = 21;

// Object names of each channel's box, label and value edit, in channel order.
constexpr const char* Channel_Names[OSC_Channel_Count] = {"RPM",       "Gas",          "Petrol",    "TempVap",
                                                          "TempGas",   "Differential", "Collector", "Liambda"};

// A text of the strip in the menu's language (English with the English menu), decoded for display.
std::string Menu_Text(const std::string& key)
{
    return shell::Decode_Text(shell::Translate_For_File(key)).toStdString();
}

void Set_Back(QWidget* w, uint32_t color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, platform::Win_Color(color));
    pal.setColor(QPalette::Window, platform::Win_Color(color));
    w->setPalette(pal);
}

void Set_Checked(QCheckBox* box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

} // namespace

// ---- OSC_Image ----

OSC_Image::OSC_Image(QWidget* parent) : QWidget(parent)
{
    // The picture paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OSC_Image::Redraw_Scales(const OSC_Scope& scope, const OSC_Paint_Style& style)
{
    // What the strip is drawn for is kept; a hidden picture (the page not shown, the window being
    // placed and scaled at start-up) draws it when first painted or asked for.
    scales_geometry_ = scope.Geometry;
    scales_labels_ = scope.Labels;
    scales_style_ = style;
    // The strip's rows are 15 pixels whatever the window's scale: its font keeps its pixel size.
    scales_font_ = font();
    scales_font_.setPixelSize(11);
    scales_ = QPixmap();
    scales_stale_ = true;
    if (isVisible())
        Render_Scales();
    // The traces' colours come with the strip's.
    Redraw_Traces();
}

const QPixmap& OSC_Image::Scales()
{
    if (scales_stale_)
        Render_Scales();
    return scales_;
}

void OSC_Image::Render_Scales()
{
    const OSC_Geometry& g = scales_geometry_;
    scales_ = QPixmap(std::max(1, g.Image_Width), std::max(1, g.Image_Height));
    QPainter p(&scales_);
    p.setFont(scales_font_);
    Paint_OSC_Scales(p, g, scales_labels_, scales_style_);
    p.end();
    scales_stale_ = false;
    ++Scale_Renders;
}

void OSC_Image::Redraw_Traces()
{
    traces_stale_ = true;
    update();
}

namespace {

// The trace area in the picture.
QRect Area_Rect(const OSC_Geometry& g) { return QRect(OSC_Area_Left, OSC_Area_Top, g.W, g.H + 1); }

// A painter on a layer, its origin at the trace area and clipped to it as a whole redraw is: the
// layers are the picture's size, for a line that leaves the area is clipped by where the picture
// ends, and its pixels inside can depend on that.
void Begin_Area(QPainter& p, QImage& layer, const OSC_Geometry& g)
{
    p.begin(&layer);
    p.translate(OSC_Area_Left, OSC_Area_Top);
    p.setClipRect(0, 0, g.W, g.H + 1);
}

// A rectangle of a layer made transparent, row by row: a painter's fill costs far more for a
// narrow band.
void Clear_Columns(QImage& layer, const QRect& r, qreal dpr)
{
    const QRect d = QRect(QPoint(int(r.left() * dpr), int(r.top() * dpr)),
                          QPoint(int(std::ceil((r.right() + 1) * dpr)) - 1, int(std::ceil((r.bottom() + 1) * dpr)) - 1))
                        .intersected(layer.rect());
    if (d.isEmpty())
        return;
    uchar* bits = layer.bits();
    const qsizetype stride = layer.bytesPerLine();
    for (int y = d.top(); y <= d.bottom(); ++y)
        std::memset(bits + y * stride + static_cast<size_t>(d.left()) * 4, 0, static_cast<size_t>(d.width()) * 4);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same eight pixels at a time, where the processor can.
__attribute__((target("avx2"))) void Over_Grid_8(uint32_t* out, const uint32_t* lines, const uint32_t* grid,
                                                 int count)
{
    int k = 0;
    const __m256i zero = _mm256_setzero_si256();
    for (; k + 8 <= count; k += 8) {
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines + k));
        const __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(grid + k));
        const __m256i empty = _mm256_cmpeq_epi32(l, zero);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_blendv_epi8(l, g, empty));
    }
    for (; k < count; ++k)
        out[k] = lines[k] ? lines[k] : grid[k];
}

const bool Has_Avx2 = __builtin_cpu_supports("avx2");
#endif

// Pixel k of `out` is pixel k of `lines` where that holds a trace, else pixel k of `grid`: a trace
// pixel is whole (opaque or transparent), so this is what drawing the traces over the grid gives.
void Over_Grid(uint32_t* out, const uint32_t* lines, const uint32_t* grid, int count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (Has_Avx2 && count >= 8) {
        Over_Grid_8(out, lines, grid, count);
        return;
    }
#endif
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; k + 4 <= count; k += 4) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines + k));
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + k));
        const __m128i empty = _mm_cmpeq_epi32(l, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_or_si128(l, _mm_and_si128(empty, g)));
    }
#endif
    for (; k < count; ++k)
        out[k] = lines[k] ? lines[k] : grid[k];
}

// Whether every trace colour paints whole pixels (opaque, or nothing at all).
bool Whole_Pixels(const OSC_Paint_Style& style)
{
    for (uint32_t c : style.Channel_Colors) {
        const int alpha = platform::Win_Color(c).alpha();
        if (alpha != 0 && alpha != 255)
            return false;
    }
    return true;
}

} // namespace

void OSC_Image::Rebuild_Traces()
{
    const OSC_Scope& scope = osc_scope();
    const OSC_Geometry& g = scope.Geometry;
    traces_stale_ = false;
    drawn_index_ = scope.Point_Index;
    drawn_background_ = Style.Background;
    drawn_plan_ = Plan;
    turn_ = 0;
    whole_pixels_ = false;
    if (g.W <= 0 || width() <= 0 || height() <= 0) {
        grid_ = lines_ = QImage();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    const QSize size = (QSizeF(this->size()) * dpr).toSize();
    // An opaque grid is copied under the traces, not blended, and hides what lies under it.
    const QImage::Format grid_format = platform::Win_Color(Style.Background).alpha() == 255
                                           ? QImage::Format_RGB32
                                           : QImage::Format_ARGB32_Premultiplied;
    if (grid_.size() != size || grid_.devicePixelRatio() != dpr || grid_.format() != grid_format) {
        grid_ = QImage(size, grid_format);
        lines_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        grid_.setDevicePixelRatio(dpr);
        lines_.setDevicePixelRatio(dpr);
    }
    QPainter p;
    Begin_Area(p, grid_, g);
    Paint_OSC_Grid(p, scope, Style);
    p.end();
    lines_.fill(Qt::transparent);
    Begin_Area(p, lines_, g);
    Paint_OSC_Lines(p, scope, Style, Plan);
    p.end();
    whole_pixels_ = grid_format == QImage::Format_RGB32 && dpr == 1 && rect().contains(Area_Rect(g)) &&
                    Whole_Pixels(Style);
    if (!whole_pixels_) {
        composed_ = QImage();
        return;
    }
    if (composed_.size() != QSize(g.W, g.H + 1))
        composed_ = QImage(g.W, g.H + 1, QImage::Format_RGB32);
    Compose(composed_.rect());
    // The rows each column's traces take: those of the segments that reach it.
    trace_top_.assign(static_cast<size_t>(g.W), g.H + 1);
    trace_bottom_.assign(static_cast<size_t>(g.W), -1);
    for (int k = 0; k < scope.Point_Index; ++k) {
        const auto [top, bottom] = Segment_Rows(k, k + 1);
        if (top > bottom)
            continue;
        constexpr int Spare = 4;
        const int left = std::max(0, scope.X[static_cast<size_t>(k)] - Spare);
        const int right = std::min(g.W - 1, scope.X[static_cast<size_t>(k + 1)] + Spare);
        for (int x = left; x <= right; ++x) {
            trace_top_[static_cast<size_t>(x)] = std::min(trace_top_[static_cast<size_t>(x)], top);
            trace_bottom_[static_cast<size_t>(x)] = std::max(trace_bottom_[static_cast<size_t>(x)], bottom);
        }
    }
    dot_rows_.clear();
    std::vector<int> columns(scope.Timebase.Grid_X.begin(), scope.Timebase.Grid_X.end());
    columns.push_back(0);
    columns.push_back(g.W - 1);
    const QRgb background = platform::Win_Color(Style.Background).rgb();
    for (int row = 0; row <= g.H; ++row) {
        if ((g.H - row) % OSC_Row_Pixels == 0)
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(grid_.constScanLine(OSC_Area_Top + row)) + OSC_Area_Left;
        const auto dot = [&](int x) { return x >= 0 && x < g.W && line[x] != background; };
        if (std::any_of(columns.begin(), columns.end(), dot))
            dot_rows_.push_back(row);
    }
}

void OSC_Image::Compose_Column(int x, const std::vector<int>& rows)
{
    const int W = composed_.width();
    if (x < 0 || x >= W)
        return;
    const int t = x + turn_ < W ? x + turn_ : x + turn_ - W;
    const qsizetype grid_stride = grid_.bytesPerLine(), lines_stride = lines_.bytesPerLine(),
                    out_stride = composed_.bytesPerLine();
    const uchar* grid = grid_.constBits() + OSC_Area_Top * grid_stride + (OSC_Area_Left + x) * 4;
    const uchar* lines = lines_.constBits() + OSC_Area_Top * lines_stride + (OSC_Area_Left + t) * 4;
    uchar* out = composed_.bits() + t * 4;
    for (int row : rows) {
        const uint32_t l = *reinterpret_cast<const uint32_t*>(lines + row * lines_stride);
        *reinterpret_cast<uint32_t*>(out + row * out_stride) =
            l ? l : *reinterpret_cast<const uint32_t*>(grid + row * grid_stride);
    }
}

void OSC_Image::Compose(const QRect& rect)
{
    const int W = composed_.width();
    const QRect r = rect & composed_.rect();
    if (r.isEmpty())
        return;
    const uchar* grid_bits = grid_.constBits() + OSC_Area_Top * grid_.bytesPerLine() + OSC_Area_Left * 4;
    const uchar* lines_bits = lines_.constBits() + OSC_Area_Top * lines_.bytesPerLine() + OSC_Area_Left * 4;
    uchar* out_bits = composed_.bits();
    const qsizetype grid_stride = grid_.bytesPerLine(), lines_stride = lines_.bytesPerLine(),
                    out_stride = composed_.bytesPerLine();
    // Area column x of the traces and of the shown area is at turn_ + x, coming round at W.
    const int before_end = std::min(r.right(), W - 1 - turn_);
    const int after_start = std::max(r.left(), W - turn_);
    for (int row = r.top(); row <= r.bottom(); ++row) {
        const auto* grid = reinterpret_cast<const uint32_t*>(grid_bits + row * grid_stride);
        const auto* lines = reinterpret_cast<const uint32_t*>(lines_bits + row * lines_stride);
        auto* out = reinterpret_cast<uint32_t*>(out_bits + row * out_stride);
        if (r.left() <= before_end)
            Over_Grid(out + r.left() + turn_, lines + r.left() + turn_, grid + r.left(), before_end - r.left() + 1);
        if (after_start <= r.right())
            Over_Grid(out + after_start + turn_ - W, lines + after_start + turn_ - W, grid + after_start,
                      r.right() - after_start + 1);
    }
}

void OSC_Image::Redraw_Band(int left, int right)
{
    const OSC_Scope& scope = osc_scope();
    const int W = scope.Geometry.W, H = scope.Geometry.H;
    left = std::max(left, 0);
    right = std::min(right, W);
    if (left >= right)
        return;
    // The segments that reach the band, with pixels to spare for their ends: a trace's end is drawn
    // a little past its point.
    constexpr int Spare = 4;
    const auto& X = scope.X;
    int from = 0, to = scope.Point_Index;
    while (from < to && X[static_cast<size_t>(from + 1)] < left - Spare)
        ++from;
    while (to > from && X[static_cast<size_t>(to - 1)] > right + Spare)
        --to;
    // They are drawn clipped as a whole redraw clips them (a line clipped elsewhere may take other
    // pixels), on a scratch layer, and only the band is taken from it.
    if (scratch_.size() != lines_.size() || scratch_.devicePixelRatio() != lines_.devicePixelRatio()) {
        scratch_ = QImage(lines_.size(), lines_.format());
        scratch_.setDevicePixelRatio(lines_.devicePixelRatio());
    }
    const qreal dpr = lines_.devicePixelRatio();
    QPainter p;
    if (!whole_pixels_) {
        const int clear_left = std::max(0, std::min(left, X[static_cast<size_t>(from)] - Spare));
        const int clear_right = std::min(W, std::max(right, X[static_cast<size_t>(std::max(to, 0))] + Spare + 1));
        Clear_Columns(scratch_, QRect(OSC_Area_Left + clear_left, OSC_Area_Top, clear_right - clear_left, H + 1), dpr);
        Begin_Area(p, scratch_, scope.Geometry);
        Paint_OSC_Lines(p, scope, Style, Plan, from, to);
        p.end();
        const QRect band(OSC_Area_Left + left, OSC_Area_Top, right - left, H + 1);
        p.begin(&lines_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(band, scratch_, QRectF(QPointF(band.topLeft()) * dpr, QSizeF(band.size()) * dpr));
        return;
    }
    // Only the rows the segments drawn take, and those the band's columns held traces on, change:
    // elsewhere the layer stays empty and the shown area the grid.
    const auto [top, bottom] = Segment_Rows(from, to);
    const auto ring = [&](int x) { return x + turn_ < W ? x + turn_ : x + turn_ - W; };
    int first = top, last = bottom;
    for (int x = left; x < right; ++x) {
        first = std::min(first, trace_top_[static_cast<size_t>(ring(x))]);
        last = std::max(last, trace_bottom_[static_cast<size_t>(ring(x))]);
    }
    for (int x = left; x < right; ++x) {
        trace_top_[static_cast<size_t>(ring(x))] = top;
        trace_bottom_[static_cast<size_t>(ring(x))] = bottom;
    }
    if (first > last)
        return;
    Clear_Columns(scratch_, QRect(OSC_Area_Left + left, OSC_Area_Top + first, right - left, last - first + 1), dpr);
    if (top <= bottom) {
        Begin_Area(p, scratch_, scope.Geometry);
        Paint_OSC_Lines(p, scope, Style, Plan, from, to);
        p.end();
    }
    // The band into the turned layer, and the traces over the grid into the shown area.
    const qsizetype scratch_stride = scratch_.bytesPerLine(), lines_stride = lines_.bytesPerLine(),
                    grid_stride = grid_.bytesPerLine(), out_stride = composed_.bytesPerLine();
    const uchar* scratch_bits = scratch_.constBits() + OSC_Area_Top * scratch_stride + OSC_Area_Left * 4;
    const uchar* grid_bits = grid_.constBits() + OSC_Area_Top * grid_stride + OSC_Area_Left * 4;
    uchar* lines_bits = lines_.bits() + OSC_Area_Top * lines_stride + OSC_Area_Left * 4;
    uchar* out_bits = composed_.bits();
    const int before_end = std::min(right, W - turn_);  // [left, before_end) does not come round
    const int wrapped = std::max(left, before_end);
    for (int row = first; row <= last; ++row) {
        const auto* source = reinterpret_cast<const uint32_t*>(scratch_bits + row * scratch_stride);
        const auto* grid = reinterpret_cast<const uint32_t*>(grid_bits + row * grid_stride);
        auto* target = reinterpret_cast<uint32_t*>(lines_bits + row * lines_stride);
        auto* out = reinterpret_cast<uint32_t*>(out_bits + row * out_stride);
        if (left < before_end) {
            const int count = before_end - left;
            std::memcpy(target + left + turn_, source + left, static_cast<size_t>(count) * 4);
            Over_Grid(out + left + turn_, source + left, grid + left, count);
        }
        if (wrapped < right) {
            const int count = right - wrapped;
            std::memcpy(target + wrapped + turn_ - W, source + wrapped, static_cast<size_t>(count) * 4);
            Over_Grid(out + wrapped + turn_ - W, source + wrapped, grid + wrapped, count);
        }
    }
}

namespace {

// The rows of the trace area a segment's two-pixel pen may take between the rows `top` and
// `bottom` of its points, in an area of rows 0 to h ({h + 1, -1}: none).
std::pair<int, int> Pen_Rows(int top, int bottom, int h)
{
    // How far past its points' rows the pen may reach.
    constexpr int Spare_Rows = 3;
    top = std::clamp(top - Spare_Rows, 0, h + 1);
    bottom = std::clamp(bottom + 1 + Spare_Rows, -1, h);
    if (top > bottom)
        return {h + 1, -1};
    return {top, bottom};
}

} // namespace

std::pair<int, int> OSC_Image::Segment_Rows(int from, int to) const
{
    const OSC_Scope& scope = osc_scope();
    const int H = scope.Geometry.H;
    to = std::min(to, scope.Point_Index);
    int top = INT_MAX, bottom = INT_MIN;
    for (int set = 1; set <= 2; ++set) {
        if (!(set == 1 ? Plan.Set_1 : Plan.Set_2))
            continue;
        for (int c = 0; c < OSC_Channel_Count; ++c) {
            if (!scope.View(set)[static_cast<size_t>(c)])
                continue;
            const auto& y = scope.Trace(set, c).Points;
            for (int k = std::max(from, 0); k <= to; ++k) {
                top = std::min(top, y[static_cast<size_t>(k)]);
                bottom = std::max(bottom, y[static_cast<size_t>(k)]);
            }
        }
    }
    if (top > bottom || to - std::max(from, 0) < 1)
        return {H + 1, -1};
    return Pen_Rows(top, bottom, H);
}

void OSC_Image::Draw_New_Sample(int shift)
{
    const OSC_Scope& scope = osc_scope();
    const int n = scope.Point_Index;
    const OSC_Geometry& g = scope.Geometry;
    // Anything else changed since the traces were drawn (or a second set, whose dashes run from
    // the trace's start, or a scaled screen, whose pixels do not scroll whole): all of them again.
    const bool follows = shift == 0 ? n == drawn_index_ + 1 : n == drawn_index_;
    if (traces_stale_ || lines_.isNull() || !follows || Style.Background != drawn_background_ ||
        Plan.Set_1 != drawn_plan_.Set_1 || Plan.Set_2 || drawn_plan_.Set_2 ||
        (shift > 0 && (!whole_pixels_ || shift >= g.W)) || lines_.size() != size() * lines_.devicePixelRatio() ||
        !rect().contains(Area_Rect(g)) || (whole_pixels_ && composed_.size() != QSize(g.W, g.H + 1))) {
        Redraw_Traces();
        return;
    }
    drawn_index_ = n;
    // How far from a point its segments' pixels may reach.
    constexpr int Margin = 2;
    if (shift > 0) {
        // The kept traces move left by turning their layer: its columns that come round hold what
        // left the view, and are the new right end, which the newest segment's band (from the
        // point before the newest, at most W - shift) draws again whole.
        const int W = g.W;
        turn_ = (turn_ + shift) % W;
        const int band_left = std::min(scope.X[static_cast<size_t>(n - 1)] - Margin, W - shift);
        // The shown area turned with the traces; what differs from the traces over the grid then
        // is the two bands (made again with them) and where the grid has lines: the rows and
        // columns of the grid lines, and where the columns' pixels went.
        Redraw_Band(0, Margin + 1);
        Redraw_Band(band_left, W);
        if (scope.View_Grid) {
            for (int i = 0; i <= g.Rows; ++i)
                Compose(QRect(0, g.H - OSC_Row_Pixels * i, W, 1));
            // Off the horizontal lines a column differs from where its pixels came from only at
            // a vertical line's dots.
            auto column = [&](int x) {
                Compose_Column(x, dot_rows_);
                Compose_Column(x >= shift ? x - shift : x - shift + W, dot_rows_);
            };
            column(0);
            for (int x : scope.Timebase.Grid_X)
                column(x);
            column(W - 1);
        }
        update(Scrolled_Region(shift, band_left));
        return;
    }
    // A single point draws nothing.
    if (n < 1)
        return;
    const int left = std::max(0, scope.X[static_cast<size_t>(n - 1)] - Margin);
    const int right = std::min(g.W, scope.X[static_cast<size_t>(n)] + Margin + 1);
    Redraw_Band(left, right);
    update(QRect(OSC_Area_Left + left, OSC_Area_Top, right - left, g.H + 1));
}

QRegion OSC_Image::Scrolled_Region(int shift, int band_left)
{
    // On the screen the grid stays where it is and the traces move: apart from the two ends, a
    // row changes only where a sloping segment crosses it (a level one scrolled over itself leaves
    // the same pixels, and its ends are on a sloping neighbour's rows or in an end band). The left
    // band holds what the segment that left the view drew; the right one the newest segment.
    const OSC_Scope& scope = osc_scope();
    const OSC_Geometry& g = scope.Geometry;
    const int n = scope.Point_Index;
    row_marks_.assign(static_cast<size_t>(g.H) + 2, 0);
    for (int c = 0; c < OSC_Channel_Count; ++c) {
        if (!Plan.Set_1 || !scope.View_1[static_cast<size_t>(c)])
            continue;
        const auto& y = scope.Trace(1, c).Points;
        for (int k = 0; k < n; ++k) {
            const int a = y[static_cast<size_t>(k)], b = y[static_cast<size_t>(k + 1)];
            if (a == b)
                continue;
            const auto [top, bottom] = Pen_Rows(std::min(a, b), std::max(a, b), g.H);
            if (top > bottom)
                continue;
            ++row_marks_[static_cast<size_t>(top)];
            --row_marks_[static_cast<size_t>(bottom) + 1];
        }
    }
    const QPoint at(OSC_Area_Left, OSC_Area_Top);
    constexpr int Margin = 2;
    QRegion changed(QRect(at, QSize(std::min(shift + Margin + 1, g.W), g.H + 1)));
    changed += QRect(at + QPoint(band_left, 0), QSize(g.W - band_left, g.H + 1));
    int depth = 0, first = -1;
    for (int row = 0; row <= g.H + 1; ++row) {
        depth += row <= g.H ? row_marks_[static_cast<size_t>(row)] : 0;
        const bool crossed = row <= g.H && depth > 0;
        if (crossed && first < 0)
            first = row;
        if (!crossed && first >= 0) {
            changed += QRect(at + QPoint(0, first), QSize(g.W, row - first));
            first = -1;
        }
    }
    return changed;
}

void OSC_Image::resizeEvent(QResizeEvent*)
{
    Q_EMIT Resized();
}

void OSC_Image::changeEvent(QEvent* event)
{
    // The background may be a system colour, which a new palette or skin changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        Redraw_Traces();
    QWidget::changeEvent(event);
}

void OSC_Image::paintEvent(QPaintEvent* event)
{
    ++Paints;
    if (traces_stale_)
        Rebuild_Traces();
    // Painting is clipped to the repainted region: the kept pictures cost only their part of it.
    QPainter p(this);
    const QRect area = Area_Rect(osc_scope().Geometry);
    // A live reply repaints inside the trace area, where an opaque grid hides the background and
    // the strip (on a scaled screen the area's edges may take part of a pixel).
    if (grid_.format() != QImage::Format_RGB32 || grid_.devicePixelRatio() != 1 || !area.contains(event->rect())) {
        p.fillRect(rect(), platform::Win_Color(Style.Background));
        p.drawPixmap(0, 0, Scales());
    }
    if (whole_pixels_) {
        // The shown area from its column 0 on, then what came round; a rectangle of the repainted
        // region at a time, for a clip of several rectangles copies span by span, not row by row.
        const int W = composed_.width();
        for (const QRect& r : event->region()) {
            const QRect part = r & area;
            if (part.isEmpty())
                continue;
            p.setClipRect(part);
            p.drawImage(area.topLeft(), composed_, QRect(turn_, 0, W - turn_, composed_.height()));
            if (turn_ > 0)
                p.drawImage(area.topLeft() + QPoint(W - turn_, 0), composed_, QRect(0, 0, turn_, composed_.height()));
        }
    } else if (!grid_.isNull()) {
        const qreal dpr = grid_.devicePixelRatio();
        const QRectF source(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr);
        p.drawImage(area, grid_, source);
        p.drawImage(area, lines_, source);
    }
}

// ---- the page ----

TabSheet_Oscilloscope::TabSheet_Oscilloscope(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Oscilloscope");
    setFocusPolicy(Qt::StrongFocus);
    Build_Controls();
    Timer_OSC_Record.setInterval(2000);
    Timer_OSC_Record.setSingleShot(false);
    Connect_OSC_Record_Controls();
    connect(&monitoring_window_events(), &Monitoring_Window_Events::OSC_Settings_Asked, this,
            [this] { Apply_OSC_Settings(); });
}

TabSheet_Oscilloscope::~TabSheet_Oscilloscope()
{
    // The program closing stops a recording too.
    Stop_OSC_Recording();
}

void TabSheet_Oscilloscope::Build_Controls()
{
    Image_OSC = new OSC_Image(this);
    Image_OSC->setObjectName("Image_OSC");
    Image_OSC->setGeometry(4, 2, 767, 295);
    connect(Image_OSC, &OSC_Image::Resized, this, [this] { Image_OSC_Resized(); });

    auto group = [this](const char* name, const char* fallback, QRect g) {
        auto* b = new QGroupBox(shell::Ui_Text_Or(name, fallback), this);
        b->setObjectName(name);
        b->setGeometry(g);
        return b;
    };
    // The cells are as wide as their captions need: the temperatures' are long.
    GroupBox_OSC_RPM = group("GroupBox_OSC_RPM", "R.P.M.", {4, 292, 68, 64});
    GroupBox_OSC_Injection = group("GroupBox_OSC_Injection", "Injection", {76, 292, 128, 64});
    GroupBox_OSC_Temperature = group("GroupBox_OSC_Temperature", "Temperature", {208, 292, 294, 64});
    GroupBox_OSC_Pressure = group("GroupBox_OSC_Pressure", "Pressure", {506, 292, 177, 64});
    GroupBox_OSC_Voltage = group("GroupBox_OSC_Voltage", "Voltage", {687, 292, 84, 64});
    QGroupBox* owner[OSC_Channel_Count] = {GroupBox_OSC_RPM,         GroupBox_OSC_Injection, GroupBox_OSC_Injection,
                                           GroupBox_OSC_Temperature, GroupBox_OSC_Temperature, GroupBox_OSC_Pressure,
                                           GroupBox_OSC_Pressure,    GroupBox_OSC_Voltage};
    // Each channel's cell: its left and width inside the group.
    const int cell[OSC_Channel_Count] = {0, 0, 64, 0, 164, 0, 97, 0};
    const int cell_width[OSC_Channel_Count] = {68, 64, 64, 164, 130, 97, 80, 84};
    for (int c = 0; c < OSC_Channel_Count; ++c) {
        const std::string n = Channel_Names[c];
        QGroupBox* box = owner[c];
        const int x = cell[c];
        auto* check = new QCheckBox(box);
        check->setObjectName(QString::fromStdString("CheckBox_OSC_" + n));
        check->setGeometry(x + 6, 18, 16, 16);
        check->setFocusPolicy(Qt::NoFocus);
        connect(check, &QCheckBox::clicked, this, [this, c] { CheckBox_OSC_ChannelClick(c); });
        auto* label = new QLabel(shell::Ui_Text_Or("CheckBox_OSC_" + n, Channel_Names[c]), box);
        label->setObjectName(QString::fromStdString("Label_OSC_" + n));
        label->setGeometry(x + 24, 18, cell_width[c] - 26, 16);
        label->installEventFilter(this);
        // The values change with every reply: each box repaints alone.
        auto* edit = new widgets::Backdrop_Line_Edit(box);
        edit->setObjectName(QString::fromStdString("Edit_OSC_" + n));
        edit->setGeometry(x + 6, 36, cell_width[c] - 12, 20);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->installEventFilter(this);
        Channel_Box[static_cast<size_t>(c)] = check;
        Channel_Label[static_cast<size_t>(c)] = label;
        Channel_Edit[static_cast<size_t>(c)] = edit;
    }
    // The vaporizer temperature's right button opens its configuration help.
    Channel_Box[OSC_Channel_TempVap]->installEventFilter(this);

    auto label = [this](const char* name, const QString& text, QRect g) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(g);
        return l;
    };
    auto edit = [this](const char* name, QRect g) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(g);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        return e;
    };
    auto updown = [this](const char* name, QRect g, int max, int step) {
        auto* u = new QSpinBox(this);
        u->setObjectName(name);
        u->setGeometry(g);
        u->setRange(1, max);
        u->setSingleStep(step);
        widgets::Arrows_Only(u);
        u->setFocusPolicy(Qt::NoFocus);
        return u;
    };
    Label_OSC_Scale_mls = label("Label_OSC_Scale_mls", shell::Ui_Text_Or("Text_mls", "ms"), {4, 366, 28, 18});
    Edit_OSC_Scale_mls = edit("Edit_OSC_Scale_mls", {34, 364, 40, 22});
    UpDown_OSC_Scale_mls = updown("UpDown_OSC_Scale_mls", {74, 364, 16, 22}, 32, 1);
    Label_OSC_Scale_RPM = label("Label_OSC_Scale_RPM", shell::Ui_Text_Or("Text_RPM", "RPM"), {96, 366, 30, 18});
    Edit_OSC_Scale_RPM = edit("Edit_OSC_Scale_RPM", {128, 364, 44, 22});
    UpDown_OSC_Scale_RPM = updown("UpDown_OSC_Scale_RPM", {172, 364, 16, 22}, 8000, 100);
    UpDown_OSC_Scale_RPM->setMinimum(500);
    Label_OSC_Scale_Bar = label("Label_OSC_Scale_Bar", shell::Ui_Text_Or("Text_Bar", "Bar"), {194, 366, 30, 18});
    Edit_OSC_Scale_Bar = edit("Edit_OSC_Scale_Bar", {226, 364, 44, 22});
    UpDown_OSC_Scale_Bar = updown("UpDown_OSC_Scale_Bar", {270, 364, 16, 22}, 255, 10);
    Label_OSC_Scale_Degree = label("Label_OSC_Scale_Degree", shell::Ui_Text_Or("Text_Degree", "\xb0" "C"), {292, 366, 30, 18});
    Edit_OSC_Scale_Degree = edit("Edit_OSC_Scale_Degree", {324, 364, 44, 22});
    UpDown_OSC_Scale_Degree = updown("UpDown_OSC_Scale_Degree", {368, 364, 16, 22}, 1540, 10);
    connect(UpDown_OSC_Scale_mls, &QSpinBox::valueChanged, this, [this] { UpDown_OSC_Scale_mlsClick(); });
    connect(UpDown_OSC_Scale_RPM, &QSpinBox::valueChanged, this, [this] { UpDown_OSC_Scale_RPMClick(); });
    connect(UpDown_OSC_Scale_Bar, &QSpinBox::valueChanged, this, [this] { UpDown_OSC_Scale_BarClick(); });
    connect(UpDown_OSC_Scale_Degree, &QSpinBox::valueChanged, this, [this] { UpDown_OSC_Scale_DegreeClick(); });

    Label_OSC_Step_Grid = label("Label_OSC_Step_Grid", shell::Ui_Text_Or("Label_OSC_Step_Grid", "Grid step"), {396, 366, 64, 18});
    TrackBar_OSC_Step_Grid = new QSlider(Qt::Horizontal, this);
    TrackBar_OSC_Step_Grid->setObjectName("TrackBar_OSC_Step_Grid");
    TrackBar_OSC_Step_Grid->setGeometry(462, 364, 110, 22);
    TrackBar_OSC_Step_Grid->setRange(1, 7);
    TrackBar_OSC_Step_Grid->setPageStep(1);
    TrackBar_OSC_Step_Grid->setTickPosition(QSlider::TicksBelow);
    TrackBar_OSC_Step_Grid->setFocusPolicy(Qt::NoFocus);
    connect(TrackBar_OSC_Step_Grid, &QSlider::valueChanged, this, [this] { TrackBar_OSC_Step_GridChange(); });
    Edit_OSC_One_Pixel = edit("Edit_OSC_One_Pixel", {576, 364, 40, 22});
    Label_OSC_Scale_Sec = label("Label_OSC_Scale_Sec", shell::Ui_Text_Or("Text_Sec", "Sec"), {620, 366, 30, 18});
    CheckBox_OSC_View_Grid = new QCheckBox(this);
    CheckBox_OSC_View_Grid->setObjectName("CheckBox_OSC_View_Grid");
    CheckBox_OSC_View_Grid->setGeometry(656, 367, 16, 16);
    CheckBox_OSC_View_Grid->setFocusPolicy(Qt::NoFocus);
    connect(CheckBox_OSC_View_Grid, &QCheckBox::clicked, this, [this] { CheckBox_OSC_View_GridClick(); });

    // Files: the slots' names and track bars, "Both".
    Edit_OSC_FileName_1 = edit("Edit_OSC_FileName_1", {4, 394, 130, 22});
    Edit_OSC_FileName_1->setAlignment(Qt::AlignLeft);
    TrackBar_OSC_1 = new QSlider(Qt::Horizontal, this);
    TrackBar_OSC_1->setObjectName("TrackBar_OSC_1");
    TrackBar_OSC_1->setGeometry(138, 394, 220, 22);
    TrackBar_OSC_1->setRange(0, 0);
    TrackBar_OSC_1->setEnabled(false);
    Edit_OSC_FileName_2 = edit("Edit_OSC_FileName_2", {364, 394, 130, 22});
    Edit_OSC_FileName_2->setAlignment(Qt::AlignLeft);
    TrackBar_OSC_2 = new QSlider(Qt::Horizontal, this);
    TrackBar_OSC_2->setObjectName("TrackBar_OSC_2");
    TrackBar_OSC_2->setGeometry(498, 394, 220, 22);
    TrackBar_OSC_2->setRange(0, 0);
    TrackBar_OSC_2->setEnabled(false);

    auto button = [this](const char* name, const QString& text, QRect g, bool checkable) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(g);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Button_OSC_StartStop = button("Button_OSC_StartStop", shell::Ui_Text_Or("Button_OSC_Start", "&Start"), {4, 426, 90, 30}, true);
    connect(Button_OSC_StartStop, &QPushButton::clicked, this, [this] { Button_OSC_StartStopClick(); });
    Button_OSC_Clear = button("Button_OSC_Clear", shell::Ui_Text_Or("Button_OSC_Clear", "Clear"), {98, 426, 90, 30}, false);
    connect(Button_OSC_Clear, &QPushButton::clicked, this, [this] { Button_OSC_ClearClick(); });
    Button_OSC_Record = button("Button_OSC_Record", shell::Ui_Text_Or("Button_OSC_Record", "Record"), {192, 426, 90, 30}, true);
    Button_OSC_FromFile = button("Button_OSC_FromFile", shell::Ui_Text_Or("Button_OSC_FromFile", "From file"), {286, 426, 90, 30}, false);
    Button_OSC_Test_Drive =
        button("Button_OSC_Test_Drive", shell::Ui_Text_Or("Button_OSC_Test_Drive", "Test drive"), {380, 426, 90, 30}, false);
    connect(Button_OSC_Test_Drive, &QPushButton::clicked, this, [this] { Button_OSC_Test_DriveClick(); });
    Label_OSC_Record = label("Label_OSC_Record", QStringLiteral("rec"), {476, 432, 30, 18});
    Label_OSC_Record->setAutoFillBackground(true);
    Label_OSC_Record->setAlignment(Qt::AlignCenter);
    Label_OSC_Record->hide();
    CheckBox_OSC_File_Both = new QCheckBox(this);
    CheckBox_OSC_File_Both->setObjectName("CheckBox_OSC_File_Both");
    CheckBox_OSC_File_Both->setGeometry(520, 433, 16, 16);
    CheckBox_OSC_File_Both->setFocusPolicy(Qt::NoFocus);
    CheckBox_OSC_File_Both->setEnabled(false);
    Label_OSC_File_Both =
        label("Label_OSC_File_Both", shell::Ui_Text_Or("CheckBox_OSC_File_Both", "Both traces"), {540, 432, 140, 18});
    Label_OSC_File_Both->setEnabled(false);
    Label_OSC_File_Both->installEventFilter(this);

    for (int c = 0; c < OSC_Channel_Count; ++c)
        Channel_Box[static_cast<size_t>(c)]->setToolTip(Channel_Label[static_cast<size_t>(c)]->toolTip());
}

bool TabSheet_Oscilloscope::Is_Current_Page() const
{
    const QWidget* stack = parentWidget();
    const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
    return !tabs || tabs->currentWidget() == this;
}

bool TabSheet_Oscilloscope::Start_Down() const { return Button_OSC_StartStop->isChecked(); }
bool TabSheet_Oscilloscope::Record_Down() const { return Button_OSC_Record->isChecked(); }

std::array<bool, OSC_Channel_Count> TabSheet_Oscilloscope::Box_States() const
{
    std::array<bool, OSC_Channel_Count> on{};
    for (size_t c = 0; c < on.size(); ++c)
        on[c] = Channel_Box[c]->isChecked();
    return on;
}

void TabSheet_Oscilloscope::Paint_Style_From_Scheme()
{
    const shell::Settings_Class& s = shell::Settings();
    const auto& on = shell::color_state().Color_Palette_ON;
    OSC_Paint_Style& st = Image_OSC->Style;
    st.Background = s.Skin_On != 0 && s.Colors_ON == 0 ? Button_Face : White;
    // The traces keep their own colours whatever the scheme shows.
    for (size_t c = 0; c < st.Channel_Colors.size(); ++c)
        st.Channel_Colors[c] = on[static_cast<size_t>(OSC_Channel_Slots[c])];
    st.Color_Pet_Gas = on[Osc_Color_Pet_Gas];
    st.Color_RPM = on[Osc_Color_RPM];
    st.Color_Pressure = on[Osc_Color_Pressure];
    st.Color_Temperature = on[Osc_Color_Temperature];
}

// ---- start-up and settings ----

void TabSheet_Oscilloscope::Init_Oscilloscope()
{
    OSC_Scope& scope = osc_scope();
    scope.OSC_Active_Slot = 1;
    scope.OSC_Set_1_In_Use = false;
    scope.OSC_File_2_Loaded = false;
    scope.OSC_Boxes_Updating = false;
    scope.Set_Geometry(Image_OSC->width(), Image_OSC->height());
    // The picture ends with its last whole row.
    Image_OSC->resize(Image_OSC->width(), scope.Geometry.Image_Height);
    Apply_OSC_Settings();
    Show_Active_OSC_Slot();
}

void TabSheet_Oscilloscope::Apply_OSC_Settings()
{
    shell::Settings_Class& s = shell::Settings();
    OSC_Scope& scope = osc_scope();
    // A hand-edited file may hold any number: the editors' ranges hold.
    Limit_OSC_Settings(s);
    scope.OSC_Ready = false;
    scope.View_1 = OSC_View_Keys(s);
    scope.Copy_OSC_View_Flags();
    for (size_t c = 0; c < Channel_Box.size(); ++c)
        Set_Checked(Channel_Box[c], scope.View_1[c]);
    {
        const QSignalBlocker b1(UpDown_OSC_Scale_mls), b2(UpDown_OSC_Scale_RPM), b3(UpDown_OSC_Scale_Bar),
            b4(UpDown_OSC_Scale_Degree), b5(TrackBar_OSC_Step_Grid);
        UpDown_OSC_Scale_mls->setMaximum(32);
        UpDown_OSC_Scale_RPM->setMaximum(8000);
        UpDown_OSC_Scale_Degree->setMaximum(1540);
        UpDown_OSC_Scale_Bar->setMaximum(255);
        UpDown_OSC_Scale_mls->setValue(s.OSC_Max_mls);
        UpDown_OSC_Scale_RPM->setValue(s.OSC_Max_RPM);
        UpDown_OSC_Scale_Degree->setValue(s.OSC_Max_Deg);
        UpDown_OSC_Scale_Bar->setValue(s.OSC_Max_Bar);
        TrackBar_OSC_Step_Grid->setValue(s.OSC_Step_Grid);
    }
    Edit_OSC_Scale_mls->setText(QString::number(s.OSC_Max_mls));
    Edit_OSC_Scale_RPM->setText(QString::number(s.OSC_Max_RPM));
    Edit_OSC_Scale_Degree->setText(QString::number(s.OSC_Max_Deg / 10.0));
    Edit_OSC_Scale_Bar->setText(QString::number(s.OSC_Max_Bar / 100.0));
    Set_Checked(CheckBox_OSC_View_Grid, s.OSC_View_Grid != 0);
    scope.View_Grid = s.OSC_View_Grid != 0;
    Set_OSC_Grid_Step();
    Rescale_Oscilloscope();
    scope.OSC_Ready = true;
}

void TabSheet_Oscilloscope::Set_OSC_Grid_Step()
{
    shell::Settings_Class& s = shell::Settings();
    s.OSC_Step_Grid = TrackBar_OSC_Step_Grid->value();
    osc_scope().Set_Grid_Step(s.OSC_Step_Grid);
    // Seconds per division.
    Edit_OSC_One_Pixel->setText(QString::number(osc_scope().Timebase.Step_Ms / 1000.0));
}

void TabSheet_Oscilloscope::Rescale_Oscilloscope()
{
    const shell::Settings_Class& s = shell::Settings();
    OSC_Scope& scope = osc_scope();
    scope.Keys = {s.OSC_Max_mls, s.OSC_Max_RPM, s.OSC_Max_Deg, s.OSC_Max_Bar};
    Recreate_OSC_Traces();
    Draw_OSC_Scales();
    if (TrackBar_OSC_1->isEnabled() || TrackBar_OSC_2->isEnabled())
        Replay_OSC_File();
    Draw_Oscilloscope();
}

void TabSheet_Oscilloscope::Recreate_OSC_Traces() { osc_scope().Recreate_Traces(); }

void TabSheet_Oscilloscope::Draw_OSC_Scales()
{
    OSC_Scope& scope = osc_scope();
    scope.Update_Scale_Labels(Menu_Text("Text_Lean"), Menu_Text("Text_Rich"));
    Paint_Style_From_Scheme();
    OSC_Paint_Style& st = Image_OSC->Style;
    st.Text_mls = Menu_Text("Text_mls");
    st.Text_RPM = Menu_Text("Text_RPM");
    st.Text_Bar = Menu_Text("Text_Bar");
    st.Text_Degree = Menu_Text("Text_Degree");
    Image_OSC->Redraw_Scales(scope, st);
}

void TabSheet_Oscilloscope::Set_Draw_Plan()
{
    const OSC_Scope& scope = osc_scope();
    const shell::Settings_Class& s = shell::Settings();
    Image_OSC->Style.Background = s.Skin_On != 0 && s.Colors_ON == 0 ? Button_Face : White;
    Image_OSC->Plan = OSC_Plan(Start_Down(), scope.OSC_Set_1_In_Use, scope.OSC_File_2_Loaded);
}

void TabSheet_Oscilloscope::Draw_Oscilloscope()
{
    Set_Draw_Plan();
    // One repaint, whenever the event loop comes to it.
    Image_OSC->Redraw_Traces();
}

// ---- view flags ----

void TabSheet_Oscilloscope::Show_Active_OSC_Slot()
{
    if (Start_Down() || Record_Down())
        return;
    const int slot = osc_scope().OSC_Active_Slot;
    Set_Back(Edit_OSC_FileName_1, slot == 1 ? Lime : Window_Color);
    Set_Back(Edit_OSC_FileName_2, slot == 2 ? Lime : Window_Color);
    Load_OSC_Check_Boxes(slot);
}

void TabSheet_Oscilloscope::Load_OSC_Check_Boxes(int slot)
{
    OSC_Scope& scope = osc_scope();
    if (!scope.OSC_Ready)
        return;
    scope.OSC_Boxes_Updating = true;
    const auto& view = scope.View(slot == 2 ? 2 : 1);
    for (size_t c = 0; c < Channel_Box.size(); ++c)
        Set_Checked(Channel_Box[c], view[c]);
    scope.OSC_Boxes_Updating = false;
}

void TabSheet_Oscilloscope::Store_OSC_Check_Boxes()
{
    OSC_Scope& scope = osc_scope();
    if (!scope.OSC_Ready || scope.OSC_Boxes_Updating)
        return;
    scope.Store_View_Flags(Box_States(), CheckBox_OSC_File_Both->isChecked());
    Set_OSC_View_Keys(shell::Settings(), scope.View_1);
}

void TabSheet_Oscilloscope::Clear_OSC_Fields()
{
    for (QLineEdit* e : Channel_Edit)
        e->clear();
}

// ---- per reply ----

void TabSheet_Oscilloscope::OSC_Sample_Tick()
{
    if (!Start_Down())
        return;
    OSC_Scope& scope = osc_scope();
    // A full view moves every point left by its first step.
    const int shift = scope.Point_Index >= scope.Timebase.Capacity ? scope.X[1] : 0;
    scope.Append_OSC_Sample(OSC_Live_Values());
    Set_Draw_Plan();
    Image_OSC->Draw_New_Sample(shift);
}

QLineEdit* TabSheet_Oscilloscope::Channel_Edit_Named(const char* name) const
{
    for (QLineEdit* e : Channel_Edit)
        if (e && e->objectName() == QLatin1String(name))
            return e;
    return nullptr;
}

void TabSheet_Oscilloscope::Take_Reply_Turn(std::function<TabSheet_Oscilloscope*()> page)
{
    monitoring::Take_Reply_Turn(Reply_Turn::OSC_Sample, [page = std::move(page)] {
        if (TabSheet_Oscilloscope* p = page())
            p->OSC_Sample_Tick();
    });
}

void TabSheet_Oscilloscope::Set_Test_Drive_Window(TForm_OG_Drive* window) { Test_Drive_Window_ = window; }

void TabSheet_Oscilloscope::Redraw_Oscilloscope()
{
    Draw_OSC_Scales();
    Draw_Oscilloscope();
}

void TabSheet_Oscilloscope::Image_OSC_Resized()
{
    OSC_Scope& scope = osc_scope();
    // Before start-up the picture is still being placed.
    if (!scope.OSC_Ready)
        return;
    if (scope.Geometry.Image_Width == Image_OSC->width() &&
        OSC_Geometry_For(Image_OSC->width(), Image_OSC->height()).Rows == scope.Geometry.Rows)
        return;
    scope.Set_Geometry(Image_OSC->width(), Image_OSC->height());
    Rescale_Oscilloscope();
}

void TabSheet_Oscilloscope::Show_OSC_Live_Values(const comm::Live_Values& v)
{
    if (!Is_Current_Page() || !Button_OSC_StartStop->isEnabled())
        return;
    const int32_t raw[OSC_Channel_Count] = {v.Live_RPM,      v.Osc_Gas_Time,    v.Osc_Petrol_Time, v.Live_Temp_Vap,
                                            v.Live_Temp_Gas, v.Live_Press_Diff, v.Live_Press_Coll, v.Live_Lambda};
    // A box is written only when its text changes: setting a line edit's text repaints it even
    // when the text is the same.
    auto show = [](QLineEdit* box, const QString& text) {
        if (box->text() != text)
            box->setText(text);
    };
    show(Channel_Edit[OSC_Channel_RPM], QString::number(v.Live_RPM));
    for (int c = 1; c < OSC_Channel_Count; ++c) {
        const bool tenths = c == OSC_Channel_TempVap || c == OSC_Channel_TempGas;
        show(Channel_Edit[static_cast<size_t>(c)], OSC_Value_Text(raw[c], tenths ? 1 : 2));
    }
}

// ---- handlers ----

void TabSheet_Oscilloscope::Button_OSC_Test_DriveClick()
{
    if (TForm_OG_Drive* f = Test_Drive_Window_)
        f->show();
}

void TabSheet_Oscilloscope::Button_OSC_StartStopClick()
{
    OSC_Scope& scope = osc_scope();
    if (Start_Down()) {
        Button_OSC_ClearClick();
        scope.OSC_Active_Slot = 1;
        scope.OSC_Set_1_In_Use = true;
        Button_OSC_StartStop->setText(shell::Ui_Text_Or("Button_OSC_Stop", "&Stop"));
        if (Record_Down()) {
            Set_Back(Label_OSC_Record, Red);
            Label_OSC_Record->show();
        }
    } else {
        Stop_OSC_Recording();
        Set_Back(Label_OSC_Record, Button_Face);
        Label_OSC_Record->hide();
        Button_OSC_StartStop->setText(shell::Ui_Text_Or("Button_OSC_Start", "&Start"));
    }
    Button_OSC_Record->setEnabled(!Start_Down());
}

void TabSheet_Oscilloscope::Button_OSC_ClearClick()
{
    Stop_OSC_Recording();
    OSC_Scope& scope = osc_scope();
    scope.OSC_Active_Slot = 0;
    scope.OSC_Set_1_In_Use = false;
    scope.OSC_File_2_Loaded = false;
    for (QSlider* t : {TrackBar_OSC_1, TrackBar_OSC_2}) {
        const QSignalBlocker block(t);
        t->setValue(0);
        t->setEnabled(false);
    }
    if (!Record_Down())
        Edit_OSC_FileName_1->clear();
    Edit_OSC_FileName_2->clear();
    Set_Back(Edit_OSC_FileName_1, Window_Color);
    Set_Back(Edit_OSC_FileName_2, Window_Color);
    Button_OSC_StartStop->setEnabled(true);
    Button_OSC_Record->setEnabled(true);
    CheckBox_OSC_File_Both->setEnabled(false);
    Label_OSC_File_Both->setEnabled(false);
    Clear_OSC_Fields();
    Rescale_Oscilloscope();
}

void TabSheet_Oscilloscope::UpDown_OSC_Scale_mlsClick()
{
    shell::Settings().OSC_Max_mls = UpDown_OSC_Scale_mls->value();
    Edit_OSC_Scale_mls->setText(QString::number(UpDown_OSC_Scale_mls->value()));
    Rescale_Oscilloscope();
}

void TabSheet_Oscilloscope::UpDown_OSC_Scale_RPMClick()
{
    shell::Settings().OSC_Max_RPM = UpDown_OSC_Scale_RPM->value();
    Edit_OSC_Scale_RPM->setText(QString::number(UpDown_OSC_Scale_RPM->value()));
    Rescale_Oscilloscope();
}

void TabSheet_Oscilloscope::UpDown_OSC_Scale_BarClick()
{
    shell::Settings().OSC_Max_Bar = UpDown_OSC_Scale_Bar->value();
    Edit_OSC_Scale_Bar->setText(QString::number(UpDown_OSC_Scale_Bar->value() / 100.0));
    Rescale_Oscilloscope();
}

void TabSheet_Oscilloscope::UpDown_OSC_Scale_DegreeClick()
{
    shell::Settings().OSC_Max_Deg = UpDown_OSC_Scale_Degree->value();
    Edit_OSC_Scale_Degree->setText(QString::number(UpDown_OSC_Scale_Degree->value() / 10.0));
    Rescale_Oscilloscope();
}

void TabSheet_Oscilloscope::CheckBox_OSC_ChannelClick(int)
{
    Store_OSC_Check_Boxes();
    Draw_Oscilloscope();
}

void TabSheet_Oscilloscope::Label_OSC_ChannelClick(int channel)
{
    QCheckBox* box = Channel_Box[static_cast<size_t>(channel)];
    box->setChecked(!box->isChecked());
    CheckBox_OSC_ChannelClick(channel);
}

void TabSheet_Oscilloscope::Label_OSC_File_BothClick()
{
    if (CheckBox_OSC_File_Both->isEnabled())
        CheckBox_OSC_File_Both->setChecked(!CheckBox_OSC_File_Both->isChecked());
}

void TabSheet_Oscilloscope::TrackBar_OSC_Step_GridChange()
{
    Set_OSC_Grid_Step();
    Rescale_Oscilloscope();
}

void TabSheet_Oscilloscope::CheckBox_OSC_View_GridClick()
{
    shell::Settings().OSC_View_Grid = CheckBox_OSC_View_Grid->isChecked() ? 1 : 0;
    osc_scope().View_Grid = CheckBox_OSC_View_Grid->isChecked();
    Draw_Oscilloscope();
}

void TabSheet_Oscilloscope::Edit_OSC_RPMClick() { setFocus(); }

void TabSheet_Oscilloscope::Edit_OSC_TempVapDblClick() { Show_Indicator(4); }
void TabSheet_Oscilloscope::Edit_OSC_TempGasDblClick() { Show_Indicator(5); }

void TabSheet_Oscilloscope::Edit_OSC_TempVapMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        Q_EMIT tools::tools_events().MiniCFG_Asked(23);
}

bool TabSheet_Oscilloscope::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    const QEvent::Type type = event->type();
    // The box's right press opens its help: the line edit's own menu would open over it.
    if (type == QEvent::ContextMenu && name == "Edit_OSC_TempVap")
        return true;
    if (type == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (name == "Label_OSC_TempVap" || name == "Edit_OSC_TempVap" || name == "CheckBox_OSC_TempVap")
            Edit_OSC_TempVapMouseDown(me->button());
        if (me->button() == Qt::LeftButton) {
            for (int c = 0; c < OSC_Channel_Count; ++c)
                if (watched == Channel_Label[static_cast<size_t>(c)]) {
                    Label_OSC_ChannelClick(c);
                    return true;
                }
            if (watched == Label_OSC_File_Both) {
                Label_OSC_File_BothClick();
                return true;
            }
            if (qobject_cast<QLineEdit*>(watched) && !name.startsWith("Edit_OSC_FileName"))
                Edit_OSC_RPMClick();
        }
    } else if (type == QEvent::MouseButtonDblClick) {
        if (name == "Edit_OSC_TempVap")
            Edit_OSC_TempVapDblClick();
        else if (name == "Edit_OSC_TempGas")
            Edit_OSC_TempGasDblClick();
    }
    return QWidget::eventFilter(watched, event);
}

// Recording and replay: TabSheet_Oscilloscope_Record.cpp.

void Init_Oscilloscope(TabSheet_Oscilloscope* page)
{
    shell::Log_Step("Init_Oscilloscope");
    if (page)
        page->Init_Oscilloscope();
}

void Apply_OSC_Settings() { Q_EMIT monitoring_window_events().OSC_Settings_Asked(); }

} // namespace monitoring
