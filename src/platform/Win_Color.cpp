#include "platform/Win_Color.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace platform {

namespace {

struct System_Role {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

constexpr QPalette::ColorGroup Active = QPalette::Active;

// System colour index -> palette role. The button face is the form's own background, as in the
// windows whose colours the settings files carry.
constexpr std::array<System_Role, 31> System_Roles = {{
    {Active, QPalette::Button},           // 0 scroll bar
    {Active, QPalette::Dark},             // 1 desktop background
    {Active, QPalette::Highlight},        // 2 active caption
    {Active, QPalette::Mid},              // 3 inactive caption
    {Active, QPalette::Window},           // 4 menu
    {Active, QPalette::Base},             // 5 window background
    {Active, QPalette::Shadow},           // 6 window frame
    {Active, QPalette::WindowText},       // 7 menu text
    {Active, QPalette::WindowText},       // 8 window text
    {Active, QPalette::HighlightedText},  // 9 caption text
    {Active, QPalette::Window},           // 10 active border
    {Active, QPalette::Window},           // 11 inactive border
    {Active, QPalette::Dark},             // 12 application work space
    {Active, QPalette::Highlight},        // 13 highlight
    {Active, QPalette::HighlightedText},  // 14 highlighted text
    {Active, QPalette::Window},           // 15 button face
    {Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text}, // 17 grey text
    {Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::WindowText}, // 19 inactive caption text
    {Active, QPalette::Light},            // 20 button highlight
    {Active, QPalette::Shadow},           // 21 3D dark shadow
    {Active, QPalette::Midlight},         // 22 3D light
    {Active, QPalette::ToolTipText},      // 23 info text
    {Active, QPalette::ToolTipBase},      // 24 info background
    {Active, QPalette::Window},           // 25 (no colour of its own)
    {Active, QPalette::Link},             // 26 hot light
    {Active, QPalette::Highlight},        // 27 gradient active caption
    {Active, QPalette::Mid},              // 28 gradient inactive caption
    {Active, QPalette::Highlight},        // 29 menu highlight
    {Active, QPalette::Window},           // 30 menu bar
}};

constexpr uint32_t None_Value = 0x1FFFFFFF;
constexpr uint32_t Default_Value = 0x20000000;

} // namespace

QColor Win_Color(uint32_t value)
{
    if (value == None_Value)
        return QColor(Qt::transparent);
    const bool system = (value & 0xFF000000u) == 0xFF000000u;
    if (system || value == Default_Value) {
        const uint32_t index = system ? value & 0xFFu : 5u;
        const System_Role r = index < System_Roles.size() ? System_Roles[index] : System_Roles[15];
        return QGuiApplication::palette().color(r.Group, r.Role);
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
