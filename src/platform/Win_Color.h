#pragma once
// Colours are stored as Windows values: 00BBGGRR for RGB, FF0000nn for system colour nn.
#include <QColor>
#include <cstdint>

namespace platform {

QColor Win_Color(uint32_t value);
uint32_t To_Win_Color(const QColor& color);

} // namespace platform
