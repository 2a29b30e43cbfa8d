#include "windows/widgets/Backdrop_Label.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextDocument>

#include <algorithm>

namespace widgets {

namespace {

// A label Qt paints as plain text with one call to the style, and nothing else.
bool Plain_Text_Label(const QLabel& l)
{
    const QString text = l.text();
    if (!l.pixmap().isNull() || l.movie() || l.wordWrap() || l.focusPolicy() != Qt::NoFocus || l.buddy() ||
        (l.textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) ||
        l.layoutDirection() != Qt::LeftToRight || text.isRightToLeft())
        return false;
    switch (l.textFormat()) {
    case Qt::PlainText:
        return true;
    case Qt::AutoText:
        return !Qt::mightBeRichText(text);
    default:
        return false;
    }
}

} // namespace

bool Backdrop_Label::event(QEvent* event)
{
    const bool done = With_Backdrop::event(event);
    // A style polishes the label before it is told: the palette is then the sheet's.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        Sheet_Palette_ = palette();
    return done;
}

void Backdrop_Label::paintEvent(QPaintEvent* event)
{
    if (Backdrop()->Taking())
        return;
    if (Paint_Text(event, QColor()))
        return;
    ++Whole_Paints;
    With_Backdrop::paintEvent(event);
}

Backdrop_Label::Panel* Backdrop_Label::Keep_Panel(const QColor& ground)
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const Panel_Key key{option.rect,
                        option.state,
                        option.palette.cacheKey(),
                        int(option.palette.currentColorGroup()),
                        int(option.frameShape),
                        option.lineWidth,
                        option.midLineWidth,
                        devicePixelRatioF(),
                        style(),
                        Backdrop()->Generation(),
                        ground.isValid() ? ground.rgba() : 0,
                        ground.isValid(),
                        autoFillBackground(),
                        Sheet_Palette_.cacheKey()};
    ++Uses_;
    Panel* slot = &Panels_[0];
    for (Panel& p : Panels_) {
        if (p.Key == key) {
            p.Used = Uses_;
            return p.Picture.isNull() ? nullptr : &p;
        }
        if (p.Used < slot->Used)
            slot = &p;
    }
    slot->Key = key;
    slot->Used = Uses_;
    slot->Text = Check::Unknown;
    slot->Sheet_Colours = false;
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // The state a painter on the widget starts with.
        p.setPen(QPen(palette().brush(foregroundRole()), 1));
        p.setBackground(palette().brush(backgroundRole()));
        p.setFont(QFont(font(), this));
        if (ground.isValid())
            p.fillRect(rect(), ground);
        else
            Backdrop()->Paint_Back(p, rect());
        drawFrame(&p);
    }
    // Only opaque pixels are copied as they were painted.
    slot->Picture = Opaque_Picture(image) ? image.convertToFormat(QImage::Format_RGB32) : QImage();
    return slot->Picture.isNull() ? nullptr : slot;
}

void Backdrop_Label::Draw_Text(QPainter& painter, bool sheet_colours)
{
    // Where the label lays its text out: inside its margin, and an indent where it has a frame.
    QRect r = contentsRect();
    const int m = margin();
    r.adjust(m, m, -m, -m);
    const int align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    int indent = this->indent();
    if (indent < 0 && frameWidth())
        indent = fontMetrics().horizontalAdvance(u'x') / 2 - m;
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            r.setLeft(r.left() + indent);
        if (align & Qt::AlignRight)
            r.setRight(r.right() - indent);
        if (align & Qt::AlignTop)
            r.setTop(r.top() + indent);
        if (align & Qt::AlignBottom)
            r.setBottom(r.bottom() - indent);
    }
    QStyleOption option;
    option.initFrom(this);
    if (sheet_colours) {
        const QPalette::ColorGroup group = option.palette.currentColorGroup();
        option.palette = Sheet_Palette_;
        option.palette.setCurrentColorGroup(group);
    }
    style()->drawItemText(&painter, r, align | Qt::TextForceLeftToRight, option.palette, isEnabled(), text(), foregroundRole());
}

bool Backdrop_Label::Paint_Text(QPaintEvent* event, const QColor& ground)
{
    if (Whole_ || !testAttribute(Qt::WA_OpaquePaintEvent) || devicePixelRatioF() != 1 || !Plain_Text_Label(*this))
        return false;
    Panel* panel = Keep_Panel(ground);
    if (!panel || panel->Text == Check::Differs)
        return false;
    // An empty text is the panel alone.
    if (panel->Text == Check::Unknown && !text().isEmpty()) {
        if (!Check_Pending_) {
            Check_Pending_ = true;
            QMetaObject::invokeMethod(this, [this, ground] { Check_Text(ground); }, Qt::QueuedConnection);
        }
        return false;
    }
    QPainter p(this);
    const QRect area = event->rect();
    p.drawImage(area.topLeft(), panel->Picture, area);
    Draw_Text(p, panel->Sheet_Colours);
    return true;
}

void Backdrop_Label::Check_Text(QColor ground)
{
    Check_Pending_ = false;
    // A text with no ink would pass in any colour.
    if (!isVisible() || text().trimmed().isEmpty() || !testAttribute(Qt::WA_OpaquePaintEvent) ||
        devicePixelRatioF() != 1 || !Plain_Text_Label(*this))
        return;
    Panel* panel = Keep_Panel(ground);
    if (!panel || panel->Text != Check::Unknown)
        return;
    QImage label(size(), QImage::Format_RGB32);
    label.fill(Qt::black);
    Whole_ = true;
    render(&label, QPoint(), QRegion(), QWidget::RenderFlags());
    Whole_ = false;
    panel->Text = Check::Differs;
    for (bool sheet : {false, true}) {
        if (sheet && Sheet_Palette_.resolveMask() == 0)
            break;
        QImage own(size(), QImage::Format_RGB32);
        {
            QPainter p(&own);
            p.setFont(QFont(font(), this));
            p.drawImage(0, 0, panel->Picture);
            Draw_Text(p, sheet);
        }
        if (own == label) {
            panel->Text = Check::Same;
            panel->Sheet_Colours = sheet;
            break;
        }
    }
}

void Lamp_Label::Light(const QColor& color)
{
    if (Lit_ != color) {
        Lit_ = color;
        update();
    }
}

void Lamp_Label::Put_Out()
{
    if (Lit_.isValid()) {
        Lit_ = QColor();
        update();
    }
}

void Lamp_Label::paintEvent(QPaintEvent* event)
{
    if (!Lit_.isValid() || testAttribute(Qt::WA_StyledBackground)) {
        Backdrop_Label::paintEvent(event);
        return;
    }
    if (Paint_Text(event, Lit_))
        return;
    ++Whole_Paints;
    {
        QPainter p(this);
        p.fillRect(event->rect(), Lit_);
    }
    QLabel::paintEvent(event);
}

} // namespace widgets
