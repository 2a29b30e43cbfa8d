#pragma once
// What a widget's parents paint under it (their own painting, from the window down, without their
// other children), kept as a picture: a widget that changes often while what lies under it does not
// paints itself whole from it and repaints alone, not every parent down from the window.
#include <QObject>
#include <QPixmap>

#include <vector>

class QPaintEvent;
class QPainter;
class QRect;
class QWidget;

namespace monitoring {

// The owner is opaque unless a style sheet paints its background: then Qt paints what lies under
// it as for any other control.
class Parent_Backdrop : public QObject {
public:
    explicit Parent_Backdrop(QWidget* owner);

    // The owner passes each of its events here after its own handling: a skin's sheet that rounds
    // the corners or leaves a margin clears the opaque mark while polishing.
    void Owner_Event(QEvent* event);
    // Paints what lies under the event's rectangle; false while the picture is being taken, when
    // the owner paints nothing of its own.
    bool Paint_Under(QPaintEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Forget();
    void Watch_Parents();
    void Sync_Opaque();
    QPixmap Take();
    void Paint(QPainter& painter, const QRect& rect);

    QWidget* Owner_;
    QPixmap Picture_;
    std::vector<QWidget*> Parents_;
    bool Taking_ = false;
};

} // namespace monitoring
