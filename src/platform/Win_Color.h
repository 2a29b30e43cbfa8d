#pragma once
// Colours are stored as Windows values: 00BBGGRR for RGB, FF0000nn for system colour nn.
#include <QColor>
#include <cstdint>

namespace platform {

// An RGB value as it is; a system colour as the palette role of the style in force that plays its
// part (button face, window, window text, ...); "none" as transparent.
QColor Win_Color(uint32_t value);
uint32_t To_Win_Color(const QColor& color);

} // namespace platform
