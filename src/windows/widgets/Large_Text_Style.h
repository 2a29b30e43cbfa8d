#pragma once
// Qt keeps the pictures of glyphs up to 64 pixels high and fills every larger glyph from its
// outline at each paint. The live value panels of a maximised window show their digits at about
// 70 pixels, so each new value cost outline loads and path fills. This style draws such single-line
// texts from pictures of their glyphs, each filled once per position within the pixel, colour and
// font; every other call passes to the application's style. It also leaves out a control's frame
// while the control repaints inside it (windows/widgets/Frame_Kept).
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPoint>
#include <QProxyStyle>
#include <QRawFont>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QPainter;

namespace widgets {

// Draws a text as QPainter::drawText(rect, flags, text) would with the pen in `color`, when the
// font is one Qt fills from outlines; false, having drawn nothing, for any other text.
class Large_Glyphs {
public:
    bool Draw(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color);
    // Pictures kept, across every font and colour.
    std::size_t Pictures() const;

private:
    struct Picture {
        QImage Image;
        // From the glyph's whole-pixel origin to the picture's corner.
        QPoint Offset;
    };
    struct Font_Pictures {
        QRawFont Font;
        QRgb Color;
        // Glyph index, then the origin's 64ths of a pixel across and down.
        std::unordered_map<std::uint64_t, Picture> Glyphs;
    };
    // A text laid out in one line from the layout's origin, as the painter lays it out.
    struct Laid_Line {
        QList<QGlyphRun> Runs;
        qreal Height = 0, Natural = 0, Advance = 0;
    };
    struct Font_Lines {
        QFont Font;
        int Dpi;
        std::unordered_map<QString, Laid_Line> Texts;
    };
    // Null for a text this does not draw.
    const Laid_Line* Lay_Out(const QString& text, const QFont& font, QPaintDevice* device);
    const Picture& Glyph(Font_Pictures& font, quint32 index, int x64, int y64);
    Font_Pictures& Pictures_For(const QRawFont& font, QRgb color);

    std::vector<Font_Pictures> Fonts_;
    std::vector<Font_Lines> Lines_;
    std::size_t Bytes_ = 0;
};

class Large_Text_Style : public QProxyStyle {
public:
    Large_Text_Style() = default;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    const Large_Glyphs& Glyphs() const { return Glyphs_; }

private:
    mutable Large_Glyphs Glyphs_;
};

} // namespace widgets
