#pragma once
// What a widget's parents paint under it (their own painting, from the window down, without their
// other children), kept as a picture: a widget that changes often while what lies under it does not
// paints itself whole from it and repaints alone, not every parent down from the window.
#include <QObject>
#include <QPixmap>

#include <vector>

class QPainter;
class QRect;
class QWidget;

namespace monitoring {

class Parent_Backdrop : public QObject {
public:
    explicit Parent_Backdrop(QWidget* owner);

    // The part of the picture under rect (the owner's coordinates), taken first when it is missing.
    void Paint(QPainter& painter, const QRect& rect);
    // The owner is painted into the picture's parents: it draws nothing then.
    bool Taking() const { return Taking_; }
    // The owner's own events that move it or change what lies under it.
    void Owner_Event(QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Forget();
    void Watch_Parents();
    QPixmap Take();

    QWidget* Owner_;
    QPixmap Picture_;
    std::vector<QWidget*> Parents_;
    bool Taking_ = false;
};

} // namespace monitoring
