/*
 * Draws large one-line texts from kept pictures of their glyphs and leaves the rest to the base
 * style. drawItemText offers enabled text in a solid colour to Large_Glyphs::Draw, which checks
 * that painter and text are simple enough, takes the line from Lay_Out and copies one picture per
 * glyph. Layouts are kept by font and resolution, pictures by font and colour; both stores are
 * emptied when they outgrow their limits and fill again as texts are drawn. drawControl leaves out
 * a frame that Frame_Kept reports as still on the screen.
 */
#include "windows/widgets/Large_Text_Style.h"
#include "windows/widgets/Frame_Kept.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace widgets {

namespace {

// Qt keeps glyph pictures up to this pixel size itself.
constexpr qreal Cached_By_Qt = 64;
// Far above what a few fonts' digits and signs in a few colours take; past it the store starts again.
constexpr std::size_t Most_Bytes = 4u << 20;
// Limits both stores: the font and colour pairs with pictures, and the font and resolution pairs
// with laid out texts.
constexpr std::size_t Most_Fonts = 24;
// Texts laid out per font: the values a page shows come back again and again.
constexpr std::size_t Most_Texts = 1024;

// What the live values are drawn with: one line, aligned anywhere, left to right. Tabs are not
// taken, so expanding them changes nothing.
constexpr int Handled_Flags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignAbsolute
                              | Qt::AlignVertical_Mask | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextExpandTabs
                              | Qt::TextForceLeftToRight | Qt::TextIncludeTrailingSpaces;

// Rasterisation places outline points in 64ths of a pixel.
int To_64ths(qreal v) { return int(std::lround(v * 64)); }

// Texts whose glyphs follow one another left to right with nothing to break or reorder.
bool Plain_Line(const QString& text)
{
    // Control characters, tabs and line breaks among them, are refused. 0x0590 is where the Hebrew
    // block starts, so right-to-left scripts stay out, as do all later characters such as the
    // ellipsis.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x0590)
            return false;
    return true;
}

} // namespace

// True means the text is painted. False means nothing was painted and the painter is unchanged, so
// the caller can draw the text itself; that is why the refusals come before the first save.
bool Large_Glyphs::Draw(QPainter& p, const QRect& r, int flags, const QString& text, const QColor& color)
{
    QPaintDevice* device = p.device();
    if (text.isEmpty() || !device || (flags & ~Handled_Flags))
        return false;
    const QFont& font = p.font();
    // A cheap bound first: most texts are small.
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device->logicalDpiY() / 72.0;
    // The bound is 48 pixels, kept below the real limit since the size here is only an estimate.
    // At 96 dpi a 36-point font just passes it; Lay_Out then checks the pixel size of the fonts
    // actually used.
    if (size < Cached_By_Qt * 0.75)
        return false;
    if (!(flags & Qt::TextForceLeftToRight) && p.layoutDirection() != Qt::LeftToRight)
        return false;
    const QTransform& t = p.deviceTransform();
    // Pictures are copied pixel for pixel, so only a shift by whole pixels will do; a scale, a
    // rotation or a fraction of a pixel would need them drawn anew.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())
        || device->devicePixelRatio() != 1 || p.opacity() != 1 || p.compositionMode() != QPainter::CompositionMode_SourceOver
        || !p.testRenderHint(QPainter::TextAntialiasing) || (font.styleStrategy() & QFont::NoAntialias)
        || !Plain_Line(text))
        return false;

    const Laid_Line* laid = Lay_Out(text, font, device);
    if (!laid)
        return false;
    const QList<QGlyphRun>& runs = laid->Runs;

    // Placed as the painter places a text in a rectangle.
    const qreal height = laid->Height;
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        y = (r.height() - height) / 2;
    const auto x_for = [&](qreal width) {
        if (flags & Qt::AlignRight)
            return r.width() - width;
        if (flags & Qt::AlignHCenter)
            return (r.width() - width) / 2;
        return qreal(0);
    };
    const qreal natural = laid->Natural;
    // The clip is set only when the text stands out of the rectangle, which spares most fitting
    // texts a save and restore.
    const bool clip = !(flags & Qt::TextDontClip)
                      && !QRectF(r).contains(QRectF(r.x() + x_for(natural), r.y() + y, natural, height));
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    // Each font kept holds its engine too: a window resized through many sizes leaves them behind.
    if (Bytes_ > Most_Bytes || Fonts_.size() > Most_Fonts) {
        // Emptied before the glyph loop and not within it, where references into the store are in
        // use. One text may therefore carry the store past its limits until the next draw.
        Fonts_.clear();
        Bytes_ = 0;
    }
    // The line's origin, in 64ths as text positions are kept.
    const int x0 = int((r.x() + x_for(laid->Advance)) * 64);
    const int y0 = int((r.y() + y) * 64);
    for (const QGlyphRun& run : runs) {
        Font_Pictures& pictures = Pictures_For(run.rawFont(), color.rgba());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            // The sum splits into whole pixels and a remainder in 64ths: an origin at 10.5 (672)
            // and a glyph at 3.25 (208) give 880, pixel 13 and remainder 48. Left of zero this
            // still holds: -16 gives pixel -1 and remainder 48.
            const int gx = x0 + To_64ths(positions[i].x());
            const int gy = y0 + To_64ths(positions[i].y());
            const Picture& g = Glyph(pictures, indexes[i], gx & 63, gy & 63);
            if (!g.Image.isNull())
                p.drawImage(QPoint((gx >> 6) + g.Offset.x(), (gy >> 6) + g.Offset.y()), g.Image);
        }
    }
    if (clip)
        p.restore();
    return true;
}

// Null means the text is not taken. The pointer leads into the store, so it is good only until a
// later call empties that part of it.
const Large_Glyphs::Laid_Line* Large_Glyphs::Lay_Out(const QString& text, const QFont& font, QPaintDevice* device)
{
    const int dpi = device->logicalDpiY();
    Font_Lines* lines = nullptr;
    for (Font_Lines& l : Lines_)
        if (l.Dpi == dpi && l.Font == font)
            lines = &l;
    if (!lines) {
        if (Lines_.size() >= Most_Fonts)
            Lines_.clear();
        lines = &Lines_.emplace_back(Font_Lines{font, dpi, {}});
    }
    if (auto found = lines->Texts.find(text); found != lines->Texts.end())
        return found->second.Runs.isEmpty() ? nullptr : &found->second;
    if (lines->Texts.size() >= Most_Texts)
        lines->Texts.clear();
    // The entry is made before the layout, so the early returns below leave it without runs and
    // the next call refuses the text without laying it out again.
    Laid_Line& laid = lines->Texts[text];
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    // The width leaves no need to break the line, so a second line is valid only if text remains
    // after the first.
    const bool one_line = !layout.createLine().isValid();
    layout.endLayout();
    if (!one_line)
        return nullptr;
    QList<QGlyphRun> runs = layout.glyphRuns();
    // Fallback fonts can split a text into several runs; one run that is not above the limit
    // refuses the whole text.
    for (const QGlyphRun& run : runs)
        if (run.rawFont().pixelSize() <= Cached_By_Qt)
            return nullptr;
    // Kept empty of runs, the text is known not to be taken.
    laid.Runs = std::move(runs);
    laid.Height = line.ascent() + line.descent();
    laid.Natural = line.naturalTextWidth();
    laid.Advance = line.horizontalAdvance();
    return laid.Runs.isEmpty() ? nullptr : &laid;
}

// The colour is part of the key because it is painted into the pictures: the same font in two
// colours takes two entries.
Large_Glyphs::Font_Pictures& Large_Glyphs::Pictures_For(const QRawFont& font, QRgb color)
{
    for (Font_Pictures& f : Fonts_)
        if (f.Color == color && f.Font == font)
            return f;
    Fonts_.push_back({font, color, {}});
    return Fonts_.back();
}

const Large_Glyphs::Picture& Large_Glyphs::Glyph(Font_Pictures& font, quint32 index, int x64, int y64)
{
    // The glyph index sits above two 6-bit remainders, so both must lie in 0 to 63. Index 5 with
    // remainders 48 and 0 gives 20480 + 3072 = 23552.
    const std::uint64_t key = (std::uint64_t(index) << 12) | std::uint64_t(x64 << 6) | std::uint64_t(y64);
    if (auto found = font.Glyphs.find(key); found != font.Glyphs.end())
        return found->second;
    Picture picture;
    QPainterPath path = font.Font.pathForGlyph(index);
    path.setFillRule(Qt::WindingFill);
    path.translate(x64 / 64.0, y64 / 64.0);
    const QRectF box = path.boundingRect();
    // A glyph without an outline, such as a space, is stored with a null image, which Draw passes
    // over.
    if (!path.isEmpty() && !box.isEmpty()) {
        // Both corners belong to the rectangle, which leaves a spare pixel around the ink: an
        // outline from 0.75 to 30.2 gives columns -1 to 31, 33 in all.
        const QRect area(QPoint(int(std::floor(box.left())) - 1, int(std::floor(box.top())) - 1),
                         QPoint(int(std::ceil(box.right())), int(std::ceil(box.bottom()))));
        picture.Image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture.Image.fill(Qt::transparent);
        // This painter ends with the block, before the image is moved into the store.
        QPainter g(&picture.Image);
        g.setRenderHint(QPainter::Antialiasing);
        g.translate(-area.x(), -area.y());
        g.fillPath(path, QColor::fromRgba(font.Color));
        // Leads from the glyph's whole-pixel position to the picture's corner; Draw adds it back.
        picture.Offset = area.topLeft();
        Bytes_ += std::size_t(picture.Image.sizeInBytes());
    }
    return font.Glyphs.emplace(key, std::move(picture)).first->second;
}

// Counts blank glyphs too, and falls back to zero when Draw empties the store.
std::size_t Large_Glyphs::Pictures() const
{
    std::size_t n = 0;
    for (const Font_Pictures& f : Fonts_)
        n += f.Glyphs.size();
    return n;
}

void Large_Text_Style::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                                    const QString& text, QPalette::ColorRole textRole) const
{
    // Without a role the text takes the painter's pen, and disabled text is the base style's to
    // render, so neither is offered. A brush that is not solid has no single colour to key the
    // pictures by.
    if (painter && enabled && textRole != QPalette::NoRole) {
        const QBrush& brush = pal.brush(textRole);
        if (brush.style() == Qt::SolidPattern && Glyphs_.Draw(*painter, rect, flags, text, brush.color()))
            return;
    }
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
}

void Large_Text_Style::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    // Only the frame element is skipped, and only while a Frame_Kept for this widget is alive.
    if (element == CE_ShapedFrame && Frame_Kept::Holds(widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace widgets
