/*
 * Builds controls with a parent, an object name and a fixed geometry, then adds the look and focus
 * rule each kind needs. A non-null parent owns the new control, so callers do not delete the
 * pointer they get. The value labels share one styling step, and the up-down builder ends in the
 * same arrows step that callers can run on a spin box of their own. The setters at the end change
 * state with the control's signals blocked.
 */
#include "windows/widgets/Widget_Factory.h"

#include "windows/widgets/Backdrop_Label.h"

#include "core/Translate.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace widgets {

QFont Bold(int points)
{
    QFont f;
    f.setPointSize(points);
    f.setBold(true);
    return f;
}

QLabel* Label(QWidget* parent, const char* name, const char* key, const char* fallback, QRect g)
{
    auto* l = new QLabel(shell::Ui_Text_Or(key, fallback), parent);
    l->setObjectName(name);
    l->setGeometry(g);
    return l;
}

namespace {

// Styles a label its caller has already constructed, so a plain QLabel and a Backdrop_Label come
// out with the same frame, alignment and font.
QLabel* Style_Value(QLabel* l, const char* name, QRect g, int points)
{
    l->setObjectName(name);
    l->setGeometry(g);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(Bold(points));
    return l;
}

} // namespace

QLabel* Value(QWidget* parent, const char* name, QRect g, int points, const QString& text)
{
    return Style_Value(new QLabel(text, parent), name, g, points);
}

QLabel* Live_Value(QWidget* parent, const char* name, QRect g, int points)
{
    return Style_Value(new Backdrop_Label(parent), name, g, points);
}

QFrame* Panel(QWidget* parent, const char* name, QRect g)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setGeometry(g);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    return p;
}

QPushButton* Button(QWidget* parent, const char* name, const char* key, const char* fallback, QRect g, bool checkable)
{
    auto* b = new QPushButton(shell::Ui_Text_Or(key, fallback), parent);
    b->setObjectName(name);
    b->setGeometry(g);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCheckable(checkable);
    return b;
}

QCheckBox* Check(QWidget* parent, const char* name, QRect g)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(name);
    c->setGeometry(g);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* key, const char* fallback, QRect g)
{
    auto* b = new QGroupBox(shell::Ui_Text_Or(key, fallback), parent);
    b->setObjectName(name);
    b->setGeometry(g);
    return b;
}

QSpinBox* Up_Down(QWidget* parent, const char* name, QRect g, int min, int max, int step, int position)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setGeometry(g);
    // The range must be set before the value, because QSpinBox clamps: under its default range of
    // 0 to 99 a position of 500 would be stored as 99.
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setValue(position);
    s->setFocusPolicy(Qt::NoFocus);
    Arrows_Only(s);
    return s;
}

// The spin box keeps its range, step and value; the line edit inside it is hidden, so the number
// needs a separate edit, such as one from Buddy.
void Arrows_Only(QSpinBox* updown)
{
    updown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    updown->setProperty("drovan_arrows_only", true);
    // Hidden once, it stays hidden: the main window's rescaling leaves Qt's own parts of a
    // control to the control.
    if (auto* own_edit = updown->findChild<QLineEdit*>())
        own_edit->hide();
}

QLineEdit* Buddy(QWidget* parent, const char* name, QRect g)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(g);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    // The edit only shows its up-down's position: a click leaves the focus where it was.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QLineEdit* Position_Edit(QWidget* parent, const char* name, QRect g)
{
    // Unlike Buddy, this edit keeps QLineEdit's default focus policy, so a click or Tab can bring
    // the focus here.
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(g);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

void Set_Checked(QAbstractButton* b, bool on)
{
    // The block lasts until the function returns, so whatever depends on the toggled signal has to
    // be updated by the caller.
    const QSignalBlocker block(b);
    b->setChecked(on);
}

void Set_Position(QSpinBox* updown, QLineEdit* edit, int position)
{
    // The up-down is blocked, not the edit: setText below still emits the edit's textChanged.
    const QSignalBlocker block(updown);
    updown->setValue(position);
    // The text is read back from the up-down, not taken from the argument: with a range of 0 to
    // 100, position 120 shows as 100.
    if (edit)
        edit->setText(QString::number(updown->value()));
}

} // namespace widgets
