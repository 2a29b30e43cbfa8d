#pragma once
// A read-only value box whose text changes often inside controls that do not: the skins round its
// corners, so Qt would repaint everything under it for each new value. It paints its parents'
// kept picture under itself instead and repaints alone.
#include <QLineEdit>

namespace monitoring {

class Parent_Backdrop;

class Backdrop_Line_Edit : public QLineEdit {
public:
    explicit Backdrop_Line_Edit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Parent_Backdrop* Backdrop_ = nullptr;
};

} // namespace monitoring
