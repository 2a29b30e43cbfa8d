#pragma once
// Controls whose look changes often while what lies under them does not: each keeps a picture of
// the controls under it (its parents' own painting, drawn once) and paints itself whole from it,
// so a new text or state repaints the control alone and not every parent down from the window.
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <vector>

class QPainter;

namespace monitoring {

// The picture of what the owner's parents paint under it, kept until one of them (or the owner)
// changes palette, style, size or place. The owner is opaque unless a style sheet paints its
// background: then Qt paints what lies under it as for any other control.
class Backdrop : public QObject {
public:
    explicit Backdrop(QWidget* owner);
    // The owner passes its own events here before handling them.
    void Owner_Event(QEvent* event);
    // True while the picture is being taken: the owner then paints nothing of its own.
    bool Taking() const { return Taking_; }
    // Paints the picture's part under rect (owner coordinates), taking it first if need be.
    void Paint(QPainter& painter, const QRect& rect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Forget();
    void Watch_Parents();
    void Sync_Opaque();
    QPixmap Take();

    QWidget* Owner_;
    QPixmap Picture_;
    std::vector<QWidget*> Parents_;
    bool Taking_ = false;
};

class Backdrop_Label : public QLabel {
public:
    explicit Backdrop_Label(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Backdrop* Backdrop_ = nullptr;
};

// A small lamp, lit in one colour or dark (showing what lies under it). Lighting it in another
// colour repaints the lamp alone: no palette change goes through it. A style sheet that paints its
// background keeps that background, lit or dark.
class Lamp_Label : public Backdrop_Label {
public:
    explicit Lamp_Label(QWidget* parent = nullptr);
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
class Backdrop_Button : public QPushButton {
public:
    explicit Backdrop_Button(const QString& text, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Backdrop* Backdrop_ = nullptr;
};

} // namespace monitoring
