/*
 * Walks the widgets below a root and gathers findings as text, each with the window state, the
 * control's object name and its rectangle in window coordinates. Two passes fill one Checker: the
 * first takes the looked-at controls one by one for clipping, screen bounds and text, the second
 * goes down the tree comparing overlapping siblings. Text is judged by asking the widget's style
 * for the rectangle it leaves for text and measuring the string with the widget's font. The window
 * has to be shown and laid out beforehand, since hidden widgets are passed over and the geometry
 * is read as it stands.
 */
#include "support/Layout_Check.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <cstring>
#include <sstream>

namespace test_support {

namespace {

// Qt gives its internal helper widgets names that begin with "qt_", such as a spin box's inner
// edit, so those count as unnamed.
bool Named(const QWidget* w)
{
    const QString n = w->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

// Plain panels: what matters is what they hold.
bool Plain_Container(const QWidget* w)
{
    // The class name is compared exactly, since a cast would take in subclasses too: QLabel
    // derives from QFrame and would be dropped as a plain panel.
    static const char* const plain[] = {"QWidget", "QFrame", "QStackedWidget", "QTabWidget", "QScrollArea", "QSplitter"};
    const char* c = w->metaObject()->className();
    for (const char* p : plain)
        if (!std::strcmp(c, p))
            return true;
    // A tab's page holds the page's controls.
    const QWidget* parent = w->parentWidget();
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is known by its parent and
    // grandparent, whatever its own class is.
    return parent && qobject_cast<const QStackedWidget*>(parent) && qobject_cast<const QTabWidget*>(parent->parentWidget());
}

// A widget that is a part of a composite control (a spin box's edit, a combo box's list, a tab bar's
// scroll buttons): the composite is looked at instead.
bool Inside_Composite(const QWidget* w, const QWidget* window)
{
    // The walk begins at the parent, so a combo box or spin box is not inside itself and is still
    // looked at.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    return false;
}

// True for the widget a scroll area scrolls: its parent is the viewport, and the viewport's parent
// is the area.
bool In_Scroll_Viewport(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    const auto* area = p ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
    return area && area->viewport() == p;
}

QRect Rect_In(const QWidget* w, const QWidget* window) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }

// What of the control its parents show; a scroll area's contents can be scrolled to.
QRect Visible_Part(const QWidget* w, const QWidget* window)
{
    // Each ancestor cuts the rectangle further, in window coordinates. On reaching scrolled
    // contents the walk stops, so cuts made inside the contents count while the viewport and what
    // lies above it do not.
    QRect r = Rect_In(w, window);
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (In_Scroll_Viewport(p))
            return r;
        r &= Rect_In(p, window);
    }
    return r & window->rect();
}

// Turns a caption with mnemonic marks into what is drawn: "Save && &Exit" becomes "Save & Exit".
// Doubled ampersands are parked as character 1 first, or removing the single marks would take them
// too.
QString Shown_Text(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// Elided with "…", or a control that makes its font smaller until its text fits.
bool Fits_On_Purpose(const QWidget* w, const QString& text)
{
    return text.contains(QChar(0x2026)) || w->property("drovan_fits_text").toBool();
}

// Width x height + x + y, so a 40 by 20 control at (10, 5) reads "40x20+10+5".
std::string Size_Text(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

// The text's ink rows inside `box` at the alignment's place; empty when the text fits.
std::string Text_Fit(const QFontMetrics& fm, const QString& text, const QRect& box, Qt::Alignment align,
                     bool wrap)
{
    if (text.isEmpty())
        return {};
    if (wrap) {
        // The height of 100000 leaves the wrapping free to grow downwards, so the result is the
        // height the text wants at this width. The width can still come out too large when a
        // single word is wider than the box.
        const QRect need = fm.boundingRect(QRect(0, 0, box.width(), 100000), int(align | Qt::TextWordWrap), text);
        if (need.width() > box.width() || need.height() > box.height())
            return "wrapped text needs " + std::to_string(need.width()) + "x" + std::to_string(need.height()) +
                   ", has " + std::to_string(box.width()) + "x" + std::to_string(box.height());
        return {};
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& l : lines)
        width = std::max(width, fm.horizontalAdvance(l));
    if (width > box.width())
        return "text needs " + std::to_string(width) + " px wide, has " + std::to_string(box.width());
    if (lines.size() > 1) {
        // Line spacing counts between lines and the last line adds its full height: three lines
        // with spacing 18 and font height 16 need 2 x 18 + 16 = 52.
        const int height = fm.lineSpacing() * int(lines.size() - 1) + fm.height();
        if (height > box.height())
            return "text needs " + std::to_string(height) + " px high, has " + std::to_string(box.height());
        return {};
    }
    // One line: its ink must lie inside the box where the alignment puts the line.
    int top = 0;
    if (align & Qt::AlignBottom)
        top = box.height() - fm.height();
    else if (!(align & Qt::AlignTop))
        top = (box.height() - fm.height()) / 2;
    const QRect ink = fm.tightBoundingRect(text);
    // tightBoundingRect is relative to the baseline, with negative values above it, so the line's
    // top and the ascent are added to get rows of the box.
    const int ink_top = top + fm.ascent() + ink.top();
    const int ink_bottom = top + fm.ascent() + ink.bottom();
    // A pixel row of anti-aliasing at an edge is let pass.
    if (ink_top < -1 || ink_bottom > box.height())
        return "text cut: its ink spans rows " + std::to_string(ink_top) + ".." + std::to_string(ink_bottom) +
               " of " + std::to_string(box.height());
    return {};
}

// The text the control shows and whether it fits; empty problem when it does.
struct Text_Look {
    QString Text;
    std::string Problem;
};

// Picks the measurement by widget type. An empty Text makes the caller skip its text checks
// altogether; a Text with an empty Problem is still compared with the object name.
Text_Look Look_At_Text(QWidget* w)
{
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        const QString text = l->text();
        // Rich text is laid out by a document with its own fonts and tags, so plain font metrics
        // would measure the markup.
        if (text.isEmpty() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return {text, {}};
        QRect box = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int indent = l->indent();
        // QLabel's own rule for a negative indent: a framed label is indented by half the width of
        // an "x", a frameless one not at all.
        if (indent < 0 && l->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0) {
            if (l->alignment() & Qt::AlignLeft)
                box.setLeft(box.left() + indent);
            else if (l->alignment() & Qt::AlignRight)
                box.setRight(box.right() - indent);
        }
        return {text, Text_Fit(fm, text, box, l->alignment(), l->wordWrap())};
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString text = Shown_Text(b->text());
        if (text.isEmpty())
            return {text, {}};
        // The style works out the contents rectangle from this option, so it gets the raw text
        // with its marks, while the measuring below uses the text as drawn.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle::SubElement part = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b))
            part = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(b))
            part = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(b))
            return {text, {}};
        QRect box = b->style()->subElementRect(part, &opt, b);
        // The icon shares the contents rectangle with the text: a 16 px icon leaves the text 20 px
        // less.
        if (part == QStyle::SE_PushButtonContents && !b->icon().isNull())
            box.setLeft(box.left() + b->iconSize().width() + 4);
        return {text, Text_Fit(fm, text, box, Qt::AlignCenter, false)};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        const QString text = Shown_Text(g->title());
        if (text.isEmpty())
            return {text, {}};
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int need = fm.horizontalAdvance(text);
        // QRect::right() is the last column inside, so a label ending at the box's width is
        // already one column out. In a box 90 wide, a label from column 8 to 107 shows 89 - 8 + 1
        // = 82 px.
        if (label.left() < 0 || label.right() >= g->width() || label.width() < need)
            return {text, "caption needs " + std::to_string(need) + " px, the box shows " +
                              std::to_string(std::min(label.right(), g->width() - 1) - std::max(label.left(), 0) + 1)};
        return {text, {}};
    }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        // An arrows-only up-down shows no number; one that shows its number must show it whole.
        const QLineEdit* own = s->findChild<QLineEdit*>();
        if (!own || own->isHidden() || own->width() == 0 || s->text().isEmpty())
            return {};
        QStyleOptionSpinBox opt;
        opt.initFrom(s);
        opt.buttonSymbols = s->buttonSymbols();
        opt.subControls = QStyle::SC_All;
        opt.frame = s->hasFrame();
        const QRect field = s->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, s);
        // Four pixels are kept beyond the digits, so a number 30 px wide needs a field of 34.
        const int need = fm.horizontalAdvance(s->text()) + 4;
        if (need > field.width())
            return {s->text(), "number needs " + std::to_string(need) + " px wide, has " + std::to_string(field.width())};
        return {s->text(), {}};
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString text = c->currentText();
        if (text.isEmpty())
            return {text, {}};
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.currentText = text;
        opt.subControls = QStyle::SC_All;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        // Only an editable combo box needs the extra four pixels; a read-only one is held to the
        // bare text width.
        const int need = fm.horizontalAdvance(text) + (c->isEditable() ? 4 : 0);
        if (need > field.width())
            return {text, "text needs " + std::to_string(need) + " px wide, has " + std::to_string(field.width())};
        return {text, {}};
    }
    return {};
}

// The object name's last words with spaces for underscores ("Label_CFG_Inject_Num" ends in
// "Inject Num"): a caption that is a key shown untranslated.
bool Text_Is_Name(const QString& text, const QString& name)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t == name)
        return true;
    // A single word that merely ends the name is let pass, since "Start" on "Button_Start" is an
    // ordinary caption.
    if (!t.contains(QLatin1Char(' ')))
        return false;
    QString as_key = t;
    as_key.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.endsWith(QLatin1Char('_') + as_key);
}

// Collects the findings of one run. Check_Layout fills it by position, so the order of the fields
// matters.
struct Checker {
    QWidget* window;
    std::string where;
    std::vector<Layout_Offender> out;

    void Add(QWidget* w, const std::string& problem)
    {
        out.push_back({where, w->objectName().toStdString(), problem, Rect_In(w, window)});
    }

    // isVisible() also needs the ancestors to be shown, so controls on a tab page that is not
    // current are left out. Both passes use this test.
    bool Looked_At(const QWidget* w) const
    {
        return w != window && w->isVisible() && Named(w) && !Plain_Container(w) && !Inside_Composite(w, window);
    }

    void Look(QWidget* w)
    {
        const QRect full = Rect_In(w, window);
        // A disabled control is spared the clipping and screen checks, but its text must still be
        // readable.
        if (w->isEnabled()) {
            const QRect seen = Visible_Part(w, window);
            if (seen != full)
                Add(w, "clipped by its parents: " + std::to_string(seen.width()) + "x" +
                           std::to_string(seen.height()) + " of it shows");
            // A control with nothing left showing has been reported as clipped, so it is not
            // measured against the screen as well.
            if (const QScreen* screen = window->screen(); screen && !seen.isEmpty()) {
                const QRect global = seen.translated(window->mapToGlobal(QPoint(0, 0)));
                if (!screen->availableGeometry().contains(global))
                    Add(w, "off the screen at " + Size_Text(global));
            }
        }
        const Text_Look text = Look_At_Text(w);
        if (!text.Text.isEmpty()) {
            if (!text.Problem.empty() && !Fits_On_Purpose(w, text.Text))
                Add(w, "\"" + text.Text.toStdString() + "\": " + text.Problem);
            if (Text_Is_Name(Shown_Text(text.Text), w->objectName()))
                Add(w, "\"" + text.Text.toStdString() + "\" is its own name");
        }
    }

    // Every shown child lower than a sibling it overlaps has whatever it holds there covered.
    void Look_For_Cover(QWidget* parent)
    {
        // Qt keeps child widgets in stacking order, and raise() and lower() move them in this
        // list, so a later entry lies above an earlier one.
        std::vector<QWidget*> kids;
        for (QObject* o : parent->children())
            if (auto* k = qobject_cast<QWidget*>(o); k && !k->isWindow() && k->isVisible())
                kids.push_back(k);
        // The parts of a composite control overlap by design and are not compared with each other;
        // the descent below still goes through them.
        if (!Inside_Composite(parent, window) && !qobject_cast<QAbstractSpinBox*>(parent) &&
            !qobject_cast<QComboBox*>(parent))
            for (size_t i = 0; i < kids.size(); ++i)
                for (size_t j = i + 1; j < kids.size(); ++j) {
                    // Sibling geometries are both in the parent's coordinates, so they intersect
                    // directly, and the overlap is handed on in that same system.
                    const QRect over = kids[i]->geometry() & kids[j]->geometry();
                    if (over.isEmpty())
                        continue;
                    Covered_In(kids[i], parent, over, kids[j]);
                }
        for (QWidget* k : kids)
            Look_For_Cover(k);
    }

    void Covered_In(QWidget* low, QWidget* parent, const QRect& over, QWidget* high)
    {
        // Writing over a display, see-through and letting the mouse through, hides and blocks nothing.
        if (high->testAttribute(Qt::WA_TransparentForMouseEvents) && !high->autoFillBackground() &&
            !qobject_cast<QAbstractButton*>(low) && !qobject_cast<QLabel*>(low))
            return;
        // The lower sibling may be a mere panel, so its descendants are tested too and the finding
        // names the control that is really covered.
        std::vector<QWidget*> under{low};
        for (QWidget* d : low->findChildren<QWidget*>())
            under.push_back(d);
        for (QWidget* u : under) {
            if (!Looked_At(u) || !u->isEnabled())
                continue;
            // A picture under a control is the control's background.
            if (auto* l = qobject_cast<QLabel*>(u); l && l->text().isEmpty())
                continue;
            // Mapped to the common parent to match the overlap. A control 50x20 at (10, 10) under
            // an overlap 60x60 at (40, 0) has columns 40 to 59 hidden, reported as 20x20.
            const QRect r(u->mapTo(parent, QPoint(0, 0)), u->size());
            const QRect hidden = r & over;
            // A shared pixel row or column of frames is let pass.
            if (hidden.width() <= 1 || hidden.height() <= 1)
                continue;
            // A stand-in: a control laid wholly over another in its place, showing its text (a
            // skin's button over its caption).
            if (u == low && high->geometry().contains(low->geometry()) && Shown_Text(Look_At_Text(high).Text) == Shown_Text(Look_At_Text(low).Text) &&
                !Look_At_Text(low).Text.isEmpty())
                continue;
            const QString by = Named(high) ? high->objectName() : QString::fromLatin1(high->metaObject()->className());
            Add(u, "under " + by.toStdString() + " (" + std::to_string(hidden.width()) + "x" +
                       std::to_string(hidden.height()) + " of it)");
        }
    }
};

} // namespace

// Coordinates refer to the root's window even when the root is only a panel in it. The root itself
// is not examined, nor are its siblings, so something lying over the whole panel shows up only
// when the check starts higher. One control can appear several times, once for each problem found.
std::vector<Layout_Offender> Check_Layout(QWidget* root, const std::string& where)
{
    Checker c{root->window(), where, {}};
    for (QWidget* w : root->findChildren<QWidget*>())
        if (c.Looked_At(w))
            c.Look(w);
    c.Look_For_Cover(root);
    return c.out;
}

// No offenders give an empty string.
std::string Describe(const std::vector<Layout_Offender>& offenders)
{
    std::ostringstream s;
    for (const Layout_Offender& o : offenders)
        s << o.Window << " | " << o.Control << " | " << Size_Text(o.Rect) << " | " << o.Problem << "\n";
    return s.str();
}

} // namespace test_support
