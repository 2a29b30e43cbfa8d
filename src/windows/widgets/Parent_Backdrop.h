#pragma once
// What a widget's parents paint under it (their own painting, from the window down, without their
// other children), kept as a picture: a widget that changes often while what lies under it does not
// paints itself whole from it and repaints alone, not every parent down from the window.
#include "windows/widgets/Frame_Kept.h"

#include <QColor>
#include <QEvent>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>

#include <utility>
#include <vector>

class QPaintEvent;
class QPainter;
class QRect;
class QWidget;

namespace widgets {

class Backdrop_Watch;

// The owner is opaque unless a style sheet paints its background: then Qt paints what lies under
// it as for any other control.
class Parent_Backdrop : public QObject {
public:
    explicit Parent_Backdrop(QWidget* owner);
    ~Parent_Backdrop() override;

    // The owner passes each of its events here after its own handling: a skin's sheet that rounds
    // the corners or leaves a margin clears the opaque mark while polishing.
    void Owner_Event(QEvent* event);
    // Paints what lies under the event's rectangle; false while the picture is being taken, when
    // the owner paints nothing of its own.
    bool Paint_Under(QPaintEvent* event);
    // While the picture is being taken the owner paints nothing.
    bool Taking() const { return Taking_; }
    // What lies under a rectangle of the owner, with the given painter (the owner being opaque).
    void Paint_Back(QPainter& painter, const QRect& rect);
    // Counts the pictures let go: a picture the owner made over this one is made again when it
    // changed.
    quint64 Generation() const { return Generation_; }

private:
    friend class Backdrop_Watch;
    void Forget();
    void Watch_Parents();
    void Sync_Opaque();
    QPixmap Take();
    void Paint(QPainter& painter, const QRect& rect);

    QWidget* Owner_;
    // What lies under the owner, taken for the size it had then; the picture is not kept when it
    // is one plain opaque colour, which is painted as a fill.
    bool Taken_ = false;
    QSize Taken_Size_;
    QPixmap Picture_;
    QColor Plain_;
    struct Parent {
        QWidget* Widget;
        // Null once the widget, being destroyed, has deleted its watch before this owner.
        QPointer<Backdrop_Watch> Watch;
    };
    // From the owner's parent up to its window.
    std::vector<Parent> Parents_;
    bool Taking_ = false;
    quint64 Generation_ = 0;
};

// A control of Base that paints its parents' kept picture under itself.
template <class Base>
class With_Backdrop : public Base {
public:
    // The picture's keeper is a child: the control's events reach it only once it is there.
    template <class... Args>
    explicit With_Backdrop(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        Backdrop_ = new Parent_Backdrop(this);
    }

protected:
    bool event(QEvent* event) override
    {
        const bool done = Base::event(event);
        if (Backdrop_)
            Backdrop_->Owner_Event(event);
        return done;
    }
    void paintEvent(QPaintEvent* event) override
    {
        if (Backdrop_->Paint_Under(event)) {
            // A new text repaints inside the frame, which the screen keeps.
            const Frame_Kept kept(this, event);
            Base::paintEvent(event);
        }
    }
    Parent_Backdrop* Backdrop() const { return Backdrop_; }

private:
    Parent_Backdrop* Backdrop_ = nullptr;
};

} // namespace widgets
