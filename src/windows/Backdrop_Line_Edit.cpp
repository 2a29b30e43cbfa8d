#include "windows/Backdrop_Line_Edit.h"

#include "windows/Parent_Backdrop.h"

#include <QEvent>

namespace monitoring {

// The picture's keeper is a child: the owner's events reach it only once it is there.
Backdrop_Line_Edit::Backdrop_Line_Edit(QWidget* parent) : QLineEdit(parent) { Backdrop_ = new Parent_Backdrop(this); }

bool Backdrop_Line_Edit::event(QEvent* event)
{
    const bool done = QLineEdit::event(event);
    if (Backdrop_)
        Backdrop_->Owner_Event(event);
    return done;
}

void Backdrop_Line_Edit::paintEvent(QPaintEvent* event)
{
    if (Backdrop_->Paint_Under(event))
        QLineEdit::paintEvent(event);
}

} // namespace monitoring
