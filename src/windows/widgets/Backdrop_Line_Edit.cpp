#include "windows/widgets/Backdrop_Line_Edit.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace widgets {

namespace {

// The line edit keeps its text line this far inside the style's contents.
constexpr int Text_Margin_X = 2;
constexpr int Text_Margin_Y = 1;

// The text as the line edit lays it out: control characters and separators shown as spaces.
QString Display_Text(QString text)
{
    for (QChar& c : text)
        if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter)
            c = QChar(0x20);
    return text;
}

bool Opaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(line, line + image.width(), [](QRgb c) { return qAlpha(c) == 255; }))
            return false;
    }
    return true;
}

} // namespace

bool Backdrop_Line_Edit::event(QEvent* event)
{
    // What the mouse reaches in the text is found from where the line edit last scrolled it.
    bool reaches_text = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        reaches_text = true;
        break;
    case QEvent::MouseMove:
        reaches_text = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
        break;
    default:
        break;
    }
    // Anything but a paint may have changed what the box's paint over its panel relies on.
    if (event->type() != QEvent::Paint)
        Settled_ = false;
    // A new font, style or screen lays the texts out anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ScreenChangeInternal) {
        Laid_.clear();
        Next_Laid_ = 0;
    }
    if (reaches_text && Scroll_Stale_) {
        Whole_ = true;
        repaint();
        Whole_ = false;
    }
    return With_Backdrop::event(event);
}

void Backdrop_Line_Edit::paintEvent(QPaintEvent* event)
{
    if (Backdrop()->Taking())
        return;
    if (!Whole_ && Paint_Text(event)) {
        Scroll_Stale_ = true;
        return;
    }
    ++Whole_Paints;
    Scroll_Stale_ = false;
    With_Backdrop::paintEvent(event);
}

bool Backdrop_Line_Edit::Keep_Panel()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const Panel_Key key{option.rect,
                        option.state,
                        option.palette.cacheKey(),
                        int(option.palette.currentColorGroup()),
                        option.lineWidth,
                        devicePixelRatioF(),
                        style(),
                        Backdrop()->Generation()};
    if (key == Panel_Made_)
        return !Panel_.isNull();
    Panel_Made_ = key;
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // The state a painter on the widget starts with.
        p.setPen(QPen(palette().brush(foregroundRole()), 1));
        p.setBackground(palette().brush(backgroundRole()));
        p.setFont(QFont(font(), this));
        Backdrop()->Paint_Back(p, rect());
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    }
    // Only opaque pixels are copied as they were painted.
    Panel_ = Opaque(image) ? image.convertToFormat(QImage::Format_RGB32) : QImage();
    Contents_ = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return !Panel_.isNull();
}

bool Backdrop_Line_Edit::Paint_Text(QPaintEvent* event)
{
    const QString text = this->text();
    if (!testAttribute(Qt::WA_OpaquePaintEvent) || !isReadOnly() || hasSelectedText() ||
        echoMode() != QLineEdit::Normal || !inputMask().isEmpty() || !actions().isEmpty() ||
        layoutDirection() != Qt::LeftToRight || text.isRightToLeft() || (text.isEmpty() && !placeholderText().isEmpty()))
        return false;
    const auto quick = [this] {
        return Quick_Key{hasFrame(), window()->testAttribute(Qt::WA_KeyboardFocusChange), Backdrop()->Generation()};
    };
    if (!Settled_ || quick() != Quick_Made_) {
        Over_Panel_ = devicePixelRatioF() == 1 && !isClearButtonEnabled() && Keep_Panel();
        const QFontMetrics fm = fontMetrics();
        Ascent_ = fm.ascent();
        Font_Height_ = fm.height();
        // Made after the panel, which may have taken a new backdrop.
        Quick_Made_ = quick();
        Settled_ = true;
    }
    if (!Over_Panel_)
        return false;

    const Laid_Text& laid = Lay_Out(text);
    const QTextLine line = laid.Layout->lineAt(0);

    // The line edit's text line in its contents, its baseline where the font's ascent puts it.
    if (qRound(line.ascent()) != Ascent_ || int(line.ascent() - Ascent_) != 0)
        return false;
    const QRect r = Contents_.marginsRemoved(textMargins());
    const int height = std::max(laid.Ink_Height, Font_Height_);
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    int top = r.y() + (r.height() - height + 1) / 2;
    switch (align & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
        top = r.y() + r.height() - height - Text_Margin_Y;
        break;
    case Qt::AlignTop:
        top = r.y() + Text_Margin_Y;
        break;
    default:
        break;
    }
    const QRect line_rect(r.x() + Text_Margin_X, top, r.width() - 2 * Text_Margin_X, height);
    // A text wider than the line scrolls with the cursor.
    const int used = qRound(line.naturalTextWidth()) + 1;
    if (used > line_rect.width())
        return false;
    int scroll = 0;
    switch (align & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
    case Qt::AlignRight:
        scroll = used - line_rect.width() + 1;
        break;
    case Qt::AlignHCenter:
        scroll = (used - line_rect.width()) / 2;
        break;
    default:
        break;
    }

    QPainter p(this);
    const QRect area = event->rect();
    p.drawImage(area.topLeft(), Panel_, area);
    p.setClipRect(r);
    p.setPen(palette().text().color());
    laid.Layout->draw(&p, QPointF(line_rect.topLeft() - QPoint(scroll, 0)), {}, QRectF(r));
    return true;
}

const Backdrop_Line_Edit::Laid_Text& Backdrop_Line_Edit::Lay_Out(const QString& text)
{
    constexpr std::size_t Kept = 16;
    if (Laid_Font_ != font()) {
        Laid_.clear();
        Next_Laid_ = 0;
        Laid_Font_ = font();
    }
    for (const Laid_Text& t : Laid_)
        if (t.Text == text)
            return t;
    Laid_Text laid;
    laid.Text = text;
    // As the line edit lays out its text: one line, trailing spaces counted, glyphs kept.
    laid.Layout = std::make_unique<QTextLayout>(Display_Text(text), font());
    laid.Layout->setCacheEnabled(true);
    QTextOption option = laid.Layout->textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    laid.Layout->setTextOption(option);
    laid.Layout->beginLayout();
    laid.Layout->createLine();
    laid.Layout->endLayout();
    laid.Ink_Height = text.isEmpty() ? 0 : fontMetrics().boundingRect(text).height();
    if (Laid_.size() < Kept) {
        Laid_.push_back(std::move(laid));
        return Laid_.back();
    }
    Laid_[Next_Laid_] = std::move(laid);
    const Laid_Text& kept = Laid_[Next_Laid_];
    Next_Laid_ = (Next_Laid_ + 1) % Kept;
    return kept;
}

} // namespace widgets
