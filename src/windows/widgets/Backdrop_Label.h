#pragma once
// Controls whose look changes often while what lies under them does not: each keeps a picture of
// the controls under it (windows/widgets/Parent_Backdrop) and paints itself whole from it, so a new text
// or state repaints the control alone and not every parent down from the window.
#include "windows/widgets/Parent_Backdrop.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>

namespace widgets {

class Backdrop_Label : public With_Backdrop<QLabel> {
public:
    explicit Backdrop_Label(QWidget* parent = nullptr) : With_Backdrop(parent) {}
};

// A small lamp, lit in one colour or dark (showing what lies under it). Lighting it in another
// colour repaints the lamp alone: no palette change goes through it. A style sheet that paints its
// background keeps that background, lit or dark.
class Lamp_Label : public Backdrop_Label {
public:
    explicit Lamp_Label(QWidget* parent = nullptr) : Backdrop_Label(parent) {}
    void Light(const QColor& color);
    void Put_Out();
    // Invalid while dark.
    QColor Lit_Color() const { return Lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor Lit_;
};

// A button whose caption or state changes while the page under it stays.
class Backdrop_Button : public With_Backdrop<QPushButton> {
public:
    explicit Backdrop_Button(const QString& text, QWidget* parent = nullptr) : With_Backdrop(text, parent) {}
};

} // namespace widgets
