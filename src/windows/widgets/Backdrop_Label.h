#pragma once
// Controls whose look changes often while what lies under them does not: each keeps a picture of
// the controls under it (windows/widgets/Parent_Backdrop) and paints itself whole from it, so a new text
// or state repaints the control alone and not every parent down from the window.
#include "windows/widgets/Parent_Backdrop.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QStyle>

class QPainter;

#include <array>

namespace widgets {

// A value label: what lies under it and its frame are kept as one picture, made again when its
// state, palette, style, frame or size or anything under it changes; a new text paints only itself
// over it, as the label places and colours it. A label Qt lays out as a document (rich or
// selectable text, a mnemonic, wrapped lines) or that shows a picture is painted by the label itself.
//
// A style sheet may colour the text otherwise than the label's palette, at the moment it paints:
// each panel's first text is therefore drawn both ways off the screen and compared, and only a
// panel whose texts come out the same paints them itself. A palette set after the sheet's is
// painted in the sheet's colours, so the palette the sheet left is tried as well.
class Backdrop_Label : public With_Backdrop<QLabel> {
public:
    explicit Backdrop_Label(QWidget* parent = nullptr) : With_Backdrop(parent) {}
    // Paints the label has made itself (for the tests and the bench).
    int Whole_Paints = 0;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The text over the kept panel on `ground` (invalid: what lies under the label); false, having
    // painted nothing, when the label must paint itself.
    bool Paint_Text(QPaintEvent* event, const QColor& ground);

private:
    struct Panel_Key {
        QRect Rect;
        QStyle::State State;
        qint64 Palette = 0;
        int Color_Group = 0;
        int Shape = 0;
        int Line_Width = 0;
        int Mid_Line_Width = 0;
        qreal Ratio = 0;
        const QStyle* Style = nullptr;
        quint64 Backdrop = 0;
        QRgb Ground = 0;
        bool Ground_Valid = false;
        bool Fill = false;
        qint64 Sheet_Palette = 0;
        bool operator==(const Panel_Key&) const = default;
    };
    enum class Check { Unknown, Same, Differs };
    struct Panel {
        Panel_Key Key;
        QImage Picture;
        unsigned Used = 0;
        Check Text = Check::Unknown;
        // The text is coloured from the palette the sheet left, not the label's own.
        bool Sheet_Colours = false;
    };
    // A lamp flips between its grounds several times a second: each keeps its panel.
    std::array<Panel, 3> Panels_;
    unsigned Uses_ = 0;
    Panel* Keep_Panel(const QColor& ground);
    void Draw_Text(QPainter& painter, bool sheet_colours);
    // The label's own painting and the text over the panel, compared off the screen.
    void Check_Text(QColor ground);
    bool Check_Pending_ = false;
    QPalette Sheet_Palette_;
    // The label paints itself whole, whatever its panel.
    bool Whole_ = false;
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
