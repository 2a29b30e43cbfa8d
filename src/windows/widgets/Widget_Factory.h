#pragma once
// The controls the pages place at fixed geometry, made one way: each gets its object name (tests
// and the font tables find controls by it) and its place; texts come from the language file with
// the built-in text as fallback.
#include <QRect>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QFont;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace widgets {

// A control of type W (complete where this is used) with its name, at its place.
template <typename W>
W* Placed(QWidget* parent, const char* name, QRect g)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(g);
    return w;
}

// The application font in bold at the given size.
QFont Bold(int points);

QLabel* Label(QWidget* parent, const char* name, const char* key, const char* fallback, QRect g);
// A live value: a sunken box with the number centred, bold at the given size.
QLabel* Value(QWidget* parent, const char* name, QRect g, int points, const QString& text = {});
// The same for a value that changes at every reply: it keeps a picture of what lies under it and
// repaints alone, not its panel, the page and the window under it.
QLabel* Live_Value(QWidget* parent, const char* name, QRect g, int points);
// A raised panel that holds other controls.
QFrame* Panel(QWidget* parent, const char* name, QRect g);
// Buttons and check boxes leave the keyboard focus where it was: the pages' keys stay with them.
QPushButton* Button(QWidget* parent, const char* name, const char* key, const char* fallback, QRect g,
                    bool checkable = false);
QCheckBox* Check(QWidget* parent, const char* name, QRect g);
QGroupBox* Group(QWidget* parent, const char* name, const char* key, const char* fallback, QRect g);
// An up-down with its read-only edit: the edit shows the position, the arrows change it.
QSpinBox* Up_Down(QWidget* parent, const char* name, QRect g, int min, int max, int step, int position);
// An up-down that stands beside the edit showing its number: the arrows only, no number of its own.
void Arrows_Only(QSpinBox* updown);
QLineEdit* Buddy(QWidget* parent, const char* name, QRect g);
// A read-only edit showing a chosen point's position.
QLineEdit* Position_Edit(QWidget* parent, const char* name, QRect g);

// Set from code without running the click or change handlers.
void Set_Checked(QAbstractButton* b, bool on);
// The up-down's position and its edit's text (edit may be null).
void Set_Position(QSpinBox* updown, QLineEdit* edit, int position);

} // namespace widgets
