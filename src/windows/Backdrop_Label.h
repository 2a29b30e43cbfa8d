#pragma once
// A label whose value changes often while what lies under it does not: it keeps a picture of the
// controls under it (its parents' own painting, drawn once) and paints itself whole from it, so a
// new text repaints the label alone and not every parent down from the window.
#include <QLabel>

namespace monitoring {

class Parent_Backdrop;

class Backdrop_Label : public QLabel {
public:
    explicit Backdrop_Label(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Sync_Opaque();

    Parent_Backdrop* Backdrop_;
};

} // namespace monitoring
