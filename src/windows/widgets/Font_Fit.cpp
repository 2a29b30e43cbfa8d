/*
 * Sets a control's font, text colour and geometry at its window's scale, and shrinks fonts until
 * the text fits. What must outlast a call is kept in dynamic properties: the held size, designed
 * size and designed rectangle on the control, the scale in ten-thousandths on its window.
 * Apply_User_Font and Set_Font_Size_Style_Color both size through Set_Font_Points, which scales
 * the size and passes the font to Fit_Font_To_Box before setting it. Fitting measures the
 * control's text and geometry as they are at that moment, so both must be in place before the size
 * is set.
 */
#include "windows/widgets/Font_Fit.h"

#include "core/Font_Settings.h"
#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "platform/Win_Color.h"
#include "tools/shell/Font_Tables.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace widgets {

using shell::Decode_Text;
using shell::Keep_Color;
using shell::Settings;
using shell::Settings_Class;
using shell::Shown_Points;
using shell::font_state;
using shell::fsBold;
using shell::fsItalic;
using shell::fsStrikeOut;
using shell::fsUnderline;

namespace {

// What the routines last set, before the 1-point floor: steps from a size below 1 point keep count.
constexpr const char* Points_Property = "drovan_font_points";

// Settings files come from Windows, whose fonts a Linux system seldom has: a missing one takes a
// font of about its width, so texts sized for it still fit their controls.
void Substitute_Windows_Fonts()
{
    // A substitute already listed is not added again.
    const QStringList narrow = {"Liberation Sans", "Nimbus Sans", "Arial", "DejaVu Sans Condensed"};
    for (const char* name : {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Segoe UI"})
        QFont::insertSubstitutions(QString::fromLatin1(name), narrow);
}

// Ten-thousandths, so 12500 turns a designed 80 into 100. A window with no scale, or one of zero
// or less, counts as 10000, which also keeps the division in Font_Points from meeting a zero.
int Panel_Scale(const QWidget* w)
{
    const QVariant v = w->window()->property(Panel_Scale_Property);
    return v.isValid() && v.toInt() > 0 ? v.toInt() : 10000;
}

// Starts from the control's present font, so family and size stay. A flag missing from the style
// switches its attribute off as well.
void Set_Style(QWidget* w, uint8_t style)
{
    QFont f = w->font();
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    w->setFont(f);
}

} // namespace

void Set_Text_Color(QWidget* w, uint32_t color)
{
    if (color == Keep_Color)
        return;
    // Enabled text only: a disabled control keeps the style's grey.
    QPalette p = w->palette();
    const QColor c = platform::Win_Color(color);
    // Active and Inactive are both set so that the text keeps its colour when the window loses
    // focus. Labels, edits and buttons take their text from different roles, hence the three.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(g, r, c);
    w->setPalette(p);
}

int Font_Points(const QWidget* control)
{
    const QVariant held = control->property(Points_Property);
    // Tested for presence and not for a value above zero: a held size may lie below 1 point and
    // must still be returned, or stepping down would lose count.
    if (held.isValid())
        return held.toInt();
    const QVariant designed = control->property(Designed_Font_Property);
    if (designed.isValid() && designed.toDouble() > 0)
        return static_cast<int>(std::lround(designed.toDouble()));
    // With nothing recorded, the designed size is worked back from the font shown: 10 points at a
    // scale of 12500 give 8.
    return static_cast<int>(std::lround(control->font().pointSizeF() * 10000.0 / Panel_Scale(control)));
}

namespace {

// The line's ink inside the box where the alignment puts it, and its width; a pixel row of
// anti-aliasing at an edge is let pass.
bool Line_Fits(const QFontMetrics& fm, const QString& text, const QRect& box, Qt::Alignment align, bool wrap)
{
    if (wrap) {
        // The great height leaves only the width to limit the wrapping. A single word wider than
        // the box cannot be broken, so it shows up as a needed width above the box's.
        const QRect need = fm.boundingRect(QRect(0, 0, box.width(), 100000), int(align | Qt::TextWordWrap), text);
        return need.width() <= box.width() && need.height() <= box.height();
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& l : lines)
        if (fm.horizontalAdvance(l) > box.width())
            return false;
    // Several lines are judged by font height, not ink: three lines with a spacing of 15 and a
    // height of 14 need 44 pixels.
    if (lines.size() > 1)
        return fm.lineSpacing() * int(lines.size() - 1) + fm.height() <= box.height();
    int top = 0;
    if (align & Qt::AlignBottom)
        top = box.height() - fm.height();
    else if (!(align & Qt::AlignTop))
        top = (box.height() - fm.height()) / 2;
    // The ink counts here, so a font taller than the box can still fit. In a box 12 high, a font
    // of height 16 and ascent 13 is centred at top -2, its baseline at 11; digits reaching 9 above
    // the baseline start at row 2 and pass.
    const QRect ink = fm.tightBoundingRect(text);
    return top + fm.ascent() + ink.top() >= -1 && top + fm.ascent() + ink.bottom() <= box.height();
}

} // namespace

// The unscaled rectangle is stored, so a later rescale starts from it and rounding does not add
// up. Each value is cut down to whole pixels: a width of 75 at 12500 becomes 93.
void Place_Designed(QWidget* control, const QRect& designed)
{
    const int scale = Panel_Scale(control);
    control->setProperty(Designed_Rect_Property, designed);
    control->setGeometry(designed.x() * scale / 10000, designed.y() * scale / 10000, designed.width() * scale / 10000,
                         designed.height() * scale / 10000);
}

int Scaled_Length(const QWidget* control, int designed) { return designed * Panel_Scale(control) / 10000; }

// Tries the font on the control's present box without changing the control. True also stands for
// texts that are not judged, such as rich text, which would be measured with its tags, and texts
// holding an ellipsis (0x2026).
bool Text_Fits_Box(const QWidget* control, const QFont& font)
{
    const QFontMetrics fm(font);
    if (const auto* l = qobject_cast<const QLabel*>(control)) {
        const QString text = l->text();
        if (text.isEmpty() || text.contains(QChar(0x2026)) || l->property("drovan_fits_text").toBool() ||
            l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return true;
        const int m = l->margin();
        QRect box = l->contentsRect().adjusted(m, m, -m, -m);
        // Follows QLabel's own rule: a negative indent on a framed label means half the width of
        // an x. It is taken from the font on trial, so it shrinks along with it.
        int indent = l->indent();
        if (indent < 0 && l->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0 && (l->alignment() & Qt::AlignLeft))
            box.setLeft(box.left() + indent);
        else if (indent > 0 && (l->alignment() & Qt::AlignRight))
            box.setRight(box.right() - indent);
        return Line_Fits(fm, text, box, l->alignment(), l->wordWrap());
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(control)) {
        QString text = g->title();
        text.remove(QLatin1Char('&'));
        if (text.isEmpty())
            return true;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        // initFrom has filled in the control's own metrics; the trial font's must replace them, or
        // the style would place the caption for the wrong size.
        opt.fontMetrics = fm;
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.textAlignment = g->alignment();
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        return label.left() >= 0 && label.right() < g->width() && label.width() >= fm.horizontalAdvance(text);
    }
    const auto* b = qobject_cast<const QAbstractButton*>(control);
    if (!b)
        return true;
    QString text = b->text();
    // A doubled ampersand shows as one and a single one only marks the shortcut. The pairs are
    // parked as character 1 while the single ones go: "Save && &Close" ends as "Save & Close".
    text.replace(QLatin1String("&&"), QString(QChar(1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    if (text.isEmpty() || text.contains(QChar(0x2026)))
        return true;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement part = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        part = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        part = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(b))
        return true;
    QRect box = b->style()->subElementRect(part, &opt, b);
    // The icon and a gap of 4 pixels are taken from the text's room: a box 100 wide with a
    // 16-pixel icon leaves 80.
    if (part == QStyle::SE_PushButtonContents && !b->icon().isNull())
        box.setLeft(box.left() + b->iconSize().width() + 4);
    return Line_Fits(fm, text, box, Qt::AlignCenter, false);
}

void Fit_Font_To_Box(const QWidget* control, QFont& font)
{
    const auto* box = qobject_cast<const QLabel*>(control);
    if (!box || !box->property(Fit_Font_Property).toBool()) {
        // Each step takes off 5 percent. The size is tested before a step, so the last one may end
        // just under 4 points: 10 points stop at about 3.97 after 18 steps. A font sized in pixels
        // reports -1 points and is left alone.
        for (int i = 0; i < 20 && font.pointSizeF() > 4 && !Text_Fits_Box(control, font); ++i)
            font.setPointSizeF(font.pointSizeF() * 0.95);
        return;
    }
    const QRect room = box->contentsRect();
    // A box without room yet would fit no size and drive the font down to the floor.
    if (room.height() <= 0 || room.width() <= 0)
        return;
    // The height is judged on all the digits and signs, so it does not depend on the value shown;
    // the width is judged on the box's present text.
    const QString digits = QStringLiteral("0123456789.-");
    for (int i = 0; i < 60 && font.pointSizeF() > 4; ++i) {
        const QFontMetrics fm(font);
        // The digits' ink where a centred line puts it.
        const int top = (room.height() - fm.height()) / 2 + fm.ascent();
        const QRect ink = fm.tightBoundingRect(digits).translated(0, top);
        if (ink.top() >= 0 && ink.bottom() < room.height() && fm.horizontalAdvance(box->text()) <= room.width())
            return;
        font.setPointSizeF(font.pointSizeF() * 0.95);
    }
}

void Set_Font_Points(QWidget* control, int points)
{
    // The size asked for is held as it came, while the designed size below takes the shown one.
    // Eight points shown as 8 at a scale of 12500 give a 10-point font before fitting.
    control->setProperty(Points_Property, points);
    const int shown = Shown_Points(points);
    // The size before fitting is the one a rescale starts from.
    control->setProperty(Designed_Font_Property, double(shown));
    QFont f = control->font();
    f.setPointSizeF(shown * Panel_Scale(control) / 10000.0);
    Fit_Font_To_Box(control, f);
    control->setFont(f);
}

void Apply_User_Font(QWidget* control, bool set_name, bool set_charset, bool set_size, bool set_style, bool set_color)
{
    if (!control)
        return;
    const Settings_Class& s = Settings();
    // The family comes first because Set_Font_Points copies the control's font and measures the
    // fit with it. An empty name leaves the family alone.
    if (set_name && !s.Language_Font_Name.empty()) {
        Substitute_Windows_Fonts();
        QFont f = control->font();
        f.setFamily(Decode_Text(s.Language_Font_Name));
        control->setFont(f);
    }
    // Qt fonts carry no character set: the language's code page decodes the texts instead.
    (void)set_charset;
    if (!font_state().Apply_Font_Sizes_Flag)
        return;
    if (set_size)
        Set_Font_Points(control, s.Font_Size);
    if (set_style)
        Set_Style(control, s.Font_Style);
    if (set_color)
        Set_Text_Color(control, s.Font_Color);
}

// Works without looking at Apply_Font_Sizes_Flag, unlike Apply_User_Font.
void Set_Font_Size_Style_Color(QWidget* control, int size, uint8_t style, uint32_t color)
{
    if (!control)
        return;
    Set_Font_Points(control, size);
    Set_Style(control, style);
    Set_Text_Color(control, color);
}

} // namespace widgets
