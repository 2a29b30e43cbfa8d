#pragma once
// A read-only value box whose text changes often inside controls that do not: the skins round its
// corners, so Qt would repaint everything under it for each new value. It paints its parents'
// kept picture under itself instead and repaints alone.
#include "windows/widgets/Parent_Backdrop.h"

#include <QLineEdit>

namespace widgets {

class Backdrop_Line_Edit : public With_Backdrop<QLineEdit> {
public:
    explicit Backdrop_Line_Edit(QWidget* parent = nullptr) : With_Backdrop(parent) {}
};

} // namespace widgets
