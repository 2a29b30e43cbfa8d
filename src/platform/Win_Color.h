#pragma once
// Colours are stored as Windows values: 00BBGGRR for RGB, FF0000nn for system colour nn.
#include <QColor>
#include <cstdint>

namespace platform {

// An RGB value as it is; a system colour as the palette role of the style in force that plays its
// part (button face, window, window text, ...); "none" as transparent.
QColor Win_Color(uint32_t value);
uint32_t To_Win_Color(const QColor& color);

// The named colours the windows use, as stored values.
namespace cl {
inline constexpr uint32_t Black = 0x000000, Maroon = 0x000080, Green = 0x008000, Olive = 0x008080,
                          Navy = 0x800000, Purple = 0x800080, Teal = 0x808000, Gray = 0x808080,
                          Silver = 0xC0C0C0, Red = 0x0000FF, Lime = 0x00FF00, Yellow = 0x00FFFF,
                          Blue = 0xFF0000, Fuchsia = 0xFF00FF, Aqua = 0xFFFF00, White = 0xFFFFFF;
inline constexpr uint32_t Button_Face = 0xFF00000F;
} // namespace cl

} // namespace platform
