#pragma once
// A read-only value box whose text changes often inside controls that do not: the skins round its
// corners, so Qt would repaint everything under it for each new value. It paints its parents'
// kept picture under itself instead and repaints alone.
//
// A skin's rounded panel costs several times the text, and neither the panel nor what lies under it
// changes with the value: both are kept as one picture, made again when the box's state, palette,
// style or size or anything under it changes, and a new value paints only its text over it, as the
// line edit places and colours it. A box being edited, selected, or whose text does not fit is
// painted by the line edit itself.
#include "windows/widgets/Parent_Backdrop.h"

#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QRect>
#include <QStyle>
#include <QTextLayout>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace widgets {

class Backdrop_Line_Edit : public With_Backdrop<QLineEdit> {
public:
    explicit Backdrop_Line_Edit(QWidget* parent = nullptr) : With_Backdrop(parent) {}
    // Paints the line edit has made itself (for the tests and the bench).
    int Whole_Paints = 0;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The text over the kept panel; false, having painted nothing, when the line edit must.
    bool Paint_Text(QPaintEvent* event);
    bool Keep_Panel();

    // What lies under the box with its panel, and what it was made for.
    QImage Panel_;
    struct Panel_Key {
        QRect Rect;
        QStyle::State State;
        qint64 Palette = 0;
        int Color_Group = 0;
        int Line_Width = 0;
        qreal Ratio = 0;
        const QStyle* Style = nullptr;
        quint64 Backdrop = 0;
        bool operator==(const Panel_Key&) const = default;
    } Panel_Made_;
    // The text's clip, as the style gives the contents for the key above.
    QRect Contents_;
    // The last texts shown, laid out in the box's font: a value seldom takes many texts in a row.
    struct Laid_Text {
        QString Text;
        std::unique_ptr<QTextLayout> Layout;
        // The height of the text's ink, as the line edit measures it.
        int Ink_Height = 0;
    };
    const Laid_Text& Lay_Out(const QString& text);
    std::vector<Laid_Text> Laid_;
    std::size_t Next_Laid_ = 0;
    QFont Laid_Font_;
    // A value painted over the panel leaves the line edit's own scroll of its text where the last
    // whole paint put it: the mouse finds its characters there, so the line edit paints once more
    // before a press.
    bool Scroll_Stale_ = false;
    bool Whole_ = false;
    // What the box's settings allow, looked at again after any event but a paint: nothing else
    // changes the panel's style option, the clear button or the font without an event to the box,
    // but for what the quick key holds.
    struct Quick_Key {
        bool Frame = false;
        bool Keyboard_Focus = false;
        quint64 Backdrop = 0;
        bool operator==(const Quick_Key&) const = default;
    } Quick_Made_;
    bool Settled_ = false;
    bool Over_Panel_ = false;
    int Ascent_ = 0;
    int Font_Height_ = 0;
};

} // namespace widgets
