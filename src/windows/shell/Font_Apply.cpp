#include "windows/shell/Font_Apply.h"

#include "core/Font_Settings.h"
#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "platform/Win_Color.h"
#include "tools/calibration/ADJ_Factors.h"
#include "model/ADJ_Data.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/shell/Shell_Window_Events.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QStyleOptionGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QFrame>
#include <QLabel>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

// What the routines last set, before the 1-point floor: steps from a size below 1 point keep count.
constexpr const char* Points_Property = "drovan_font_points";
// The button face of the style in force.
using platform::cl::Button_Face;

// Settings files come from Windows, whose fonts a Linux system seldom has: a missing one takes a
// font of about its width, so texts sized for it still fit their controls.
void Substitute_Windows_Fonts()
{
    // A substitute already listed is not added again.
    const QStringList narrow = {"Liberation Sans", "Nimbus Sans", "Arial", "DejaVu Sans Condensed"};
    for (const char* name : {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Segoe UI"})
        QFont::insertSubstitutions(QString::fromLatin1(name), narrow);
}

int Panel_Scale(const QWidget* w)
{
    const QVariant v = w->window()->property(Panel_Scale_Property);
    return v.isValid() && v.toInt() > 0 ? v.toInt() : 10000;
}

// The status bar's panels are labels here.
const char* Widget_Name(const char* name)
{
    static const std::pair<const char*, const char*> aliases[] = {
        {"Panel_PortStatus", "Label_PortStatus"},
        {"Panel_ConnectStatus", "Label_ConnectStatus"},
    };
    for (const auto& [from, to] : aliases)
        if (std::string_view(name) == from)
            return to;
    return name;
}

// The main window's controls by name, found once per walk.
class Controls {
public:
    explicit Controls(QWidget* main)
    {
        if (!main)
            return;
        By_Name_.insert(main->objectName(), main);
        for (QWidget* w : main->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !By_Name_.contains(w->objectName()))
                By_Name_.insert(w->objectName(), w);
    }
    QWidget* operator()(const char* name) const { return By_Name_.value(QLatin1String(Widget_Name(name)), nullptr); }

private:
    QHash<QString, QWidget*> By_Name_;
};

void Set_Text_Color(QWidget* w, uint32_t color)
{
    if (color == Keep_Color)
        return;
    // Enabled text only: a disabled control keeps the style's grey.
    QPalette p = w->palette();
    const QColor c = platform::Win_Color(color);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(g, r, c);
    w->setPalette(p);
}

void Set_Style(QWidget* w, uint8_t style)
{
    QFont f = w->font();
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    w->setFont(f);
}

// The General page's injector rows; none without the page.
int Row_Count()
{
    int count = 0;
    Q_EMIT shell_window_events().General_Row_Count_Asked(count);
    return std::clamp(count, 0, 8);
}

// The injector adjustment's rows: the parts the font settings size.
QWidget* Adjustment_Row_Control(int row, Font_Row_Part part)
{
    QWidget* w = nullptr;
    Q_EMIT shell_window_events().Adjustment_Row_Control_Asked(row, part, w);
    return w;
}

// A row's part: the adjustment's, or the General page's two labels.
QWidget* Row_Control(int row, Font_Row_Part part)
{
    if (QWidget* w = Adjustment_Row_Control(row, part))
        return w;
    QWidget* w = nullptr;
    Q_EMIT shell_window_events().General_Row_Control_Asked(row, part, w);
    return w;
}

// The row parts whose size follows the graphic text size.
constexpr Font_Row_Part Row_Graph_Parts[] = {Font_Row_Part::ADJ_Number_1, Font_Row_Part::ADJ_Number_2,
                                             Font_Row_Part::ADJ_Petrol_Average, Font_Row_Part::ADJ_Gas_Average,
                                             Font_Row_Part::ADJ_Factor};

void Add_Points(QWidget* w, int64_t step)
{
    if (w)
        Set_Font_Points(w, static_cast<int>(std::clamp<int64_t>(Font_Points(w) + step, INT32_MIN, INT32_MAX)));
}

} // namespace

int Font_Points(const QWidget* control)
{
    const QVariant held = control->property(Points_Property);
    if (held.isValid())
        return held.toInt();
    const QVariant designed = control->property(Designed_Font_Property);
    if (designed.isValid() && designed.toDouble() > 0)
        return static_cast<int>(std::lround(designed.toDouble()));
    return static_cast<int>(std::lround(control->font().pointSizeF() * 10000.0 / Panel_Scale(control)));
}

namespace {

// The line's ink inside the box where the alignment puts it, and its width; a pixel row of
// anti-aliasing at an edge is let pass.
bool Line_Fits(const QFontMetrics& fm, const QString& text, const QRect& box, Qt::Alignment align, bool wrap)
{
    if (wrap) {
        const QRect need = fm.boundingRect(QRect(0, 0, box.width(), 100000), int(align | Qt::TextWordWrap), text);
        return need.width() <= box.width() && need.height() <= box.height();
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& l : lines)
        if (fm.horizontalAdvance(l) > box.width())
            return false;
    if (lines.size() > 1)
        return fm.lineSpacing() * int(lines.size() - 1) + fm.height() <= box.height();
    int top = 0;
    if (align & Qt::AlignBottom)
        top = box.height() - fm.height();
    else if (!(align & Qt::AlignTop))
        top = (box.height() - fm.height()) / 2;
    const QRect ink = fm.tightBoundingRect(text);
    return top + fm.ascent() + ink.top() >= -1 && top + fm.ascent() + ink.bottom() <= box.height();
}

} // namespace

void Place_Designed(QWidget* control, const QRect& designed)
{
    const int scale = Panel_Scale(control);
    control->setProperty(Designed_Rect_Property, designed);
    control->setGeometry(designed.x() * scale / 10000, designed.y() * scale / 10000, designed.width() * scale / 10000,
                         designed.height() * scale / 10000);
}

int Scaled_Length(const QWidget* control, int designed) { return designed * Panel_Scale(control) / 10000; }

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
    if (part == QStyle::SE_PushButtonContents && !b->icon().isNull())
        box.setLeft(box.left() + b->iconSize().width() + 4);
    return Line_Fits(fm, text, box, Qt::AlignCenter, false);
}

void Fit_Font_To_Box(const QWidget* control, QFont& font)
{
    const auto* box = qobject_cast<const QLabel*>(control);
    if (!box || !box->property(Fit_Font_Property).toBool()) {
        for (int i = 0; i < 20 && font.pointSizeF() > 4 && !Text_Fits_Box(control, font); ++i)
            font.setPointSizeF(font.pointSizeF() * 0.95);
        return;
    }
    const QRect room = box->contentsRect();
    if (room.height() <= 0 || room.width() <= 0)
        return;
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

void Set_Font_Size_Style_Color(QWidget* control, int size, uint8_t style, uint32_t color)
{
    if (!control)
        return;
    Set_Font_Points(control, size);
    Set_Style(control, style);
    Set_Text_Color(control, color);
}

void Apply_Fonts(QWidget* main)
{
    const Controls find(main);
    const bool tools_bar = Settings().Tools_Bar != 0;
    for (const User_Font_Row& row : User_Font_Table()) {
        if ((row.When == Tools_Bar_When::Off && tools_bar) || (row.When == Tools_Bar_When::On && !tools_bar))
            continue;
        const bool name = row.Parts & Part_Name_Set;
        const bool size = row.Parts & Part_Size;
        const bool style = row.Parts & Part_Style;
        const bool color = row.Parts & Part_Color;
        if (!row.Name) {
            for (int r = 1, n = Row_Count(); r <= n; ++r)
                Apply_User_Font(Row_Control(r, Font_Row_Part::ADJ_Reset), name, name, size, style, color);
            continue;
        }
        Apply_User_Font(find(row.Name), name, name, size, style, color);
    }
}

void Reset_Graph_Fonts(QWidget* main)
{
    const Controls find(main);
    for (const Graph_Font_Row& row : Graph_Font_Table()) {
        QWidget* w = find(row.Name);
        if (!w)
            continue;
        Set_Font_Points(w, row.Points);
        Set_Text_Color(w, row.Color);
        if (row.Value_Label) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, platform::Win_Color(Button_Face));
            w->setPalette(p);
        }
    }
    // The frames round the values: a lowered inner and a raised outer bevel.
    for (const char* name : Graph_Frame_Names())
        if (auto* frame = qobject_cast<QFrame*>(find(name))) {
            frame->setFrameShape(QFrame::Box);
            frame->setFrameShadow(QFrame::Raised);
        }
    // The jets bar: its label along the top, the picture under it filling the rest.
    if (QWidget* jets = find("Panel_GEN_Jets")) {
        QWidget* label = find("Label_GEN_Jets");
        QWidget* image = find("Image_GEN_Jets");
        if (label && image) {
            label->setGeometry(1, 1, jets->width() - 2, 16);
            image->setGeometry(1, label->height() + 1, label->width(), jets->height() - label->height() - 2);
        }
    }
    if (configuration::Has_Ctl("UpDown_CFG_Inject_Range")) {
        configuration::Ctl("UpDown_CFG_Inject_Range").Max = 32;
        configuration::Controls_Changed();
    }
    const int rows = Row_Count();
    for (int r = 1; r <= rows; ++r) {
        for (Font_Row_Part part : {Font_Row_Part::ADJ_Number_1, Font_Row_Part::ADJ_Number_2})
            if (QWidget* w = Row_Control(r, part))
                Set_Font_Points(w, 14);
        for (Font_Row_Part part :
             {Font_Row_Part::ADJ_Petrol_Average, Font_Row_Part::ADJ_Gas_Average, Font_Row_Part::ADJ_Factor})
            if (QWidget* w = Row_Control(r, part))
                Set_Font_Points(w, Cylinder_Font_Size());
        if (QWidget* w = Row_Control(r, Font_Row_Part::ADJ_Reset))
            Set_Font_Points(w, 10);
        if (const auto points = GEN_Row_Label_Points(rows))
            for (Font_Row_Part part : {Font_Row_Part::GEN_Label_1, Font_Row_Part::GEN_Label_2})
                if (QWidget* w = Row_Control(r, part))
                    Set_Font_Points(w, *points);
    }
}

namespace {

// The graphic-size list and the rows' parts that follow it, each by the step; the General page's
// row labels too when asked.
void Shift_Graph_Sizes(QWidget* main, int64_t step, bool row_labels)
{
    const Controls find(main);
    for (const char* name : Graph_Size_List(Settings().Tools_Bar != 0))
        Add_Points(find(name), step);
    for (int r = 1, n = Row_Count(); r <= n; ++r) {
        for (Font_Row_Part part : Row_Graph_Parts)
            Add_Points(Row_Control(r, part), step);
        if (row_labels)
            for (Font_Row_Part part : {Font_Row_Part::GEN_Label_1, Font_Row_Part::GEN_Label_2})
                Add_Points(Row_Control(r, part), step);
    }
}

} // namespace

void Apply_Graph_Text_Size(QWidget* main) { Shift_Graph_Sizes(main, Settings().Graph_Text_Size, false); }

void Step_Graph_Text_Size(QWidget* main, bool up)
{
    const int step = up ? 1 : -1;
    int32_t& size = Settings().Graph_Text_Size;
    // Unbounded, short of wrapping round.
    if ((up && size == INT32_MAX) || (!up && size == INT32_MIN))
        return;
    size += step;
    Shift_Graph_Sizes(main, step, true);
}

void Tools_Bar_Off_Fonts(QWidget* main)
{
    const Controls find(main);
    for (const Fixed_Font_Row& row : Tools_Bar_Off_Table())
        Set_Font_Size_Style_Color(find(row.Name), row.Points, fsBold, row.Color);
}

} // namespace shell
