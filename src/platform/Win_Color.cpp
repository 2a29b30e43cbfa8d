#include "platform/Win_Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

QColor Win_Color(uint32_t value)
{
    if ((value & 0xFF000000u) == 0xFF000000u) {
        // System colours follow the platform palette; only the common ones matter here.
        QPalette pal = QGuiApplication::palette();
        switch (value & 0xFFu) {
        case 5: return pal.color(QPalette::Base);         // window background
        case 8: return pal.color(QPalette::WindowText);   // window text
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 18: return pal.color(QPalette::ButtonText);
        default: return pal.color(QPalette::Window);      // button face and the rest
        }
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

uint32_t To_Win_Color(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

} // namespace platform
