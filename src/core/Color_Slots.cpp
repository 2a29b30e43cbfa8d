#include "core/Color_Slots.h"

#include "core/Settings_Class.h"

#include <array>

namespace shell {

namespace {

struct Slot_Range {
    int first;
    const uint32_t* on;
    const uint32_t* off;
    int count;
};

constexpr uint32_t Link_On[] = {0xFF0000, 0x00FF00, 0x00FF00, 0xFF0000, 0x0000FF, 0xFFFFFF, 0x00FF00,
                                0xFF0000, 0x00FFB9, 0xFF0000, 0x01FEDE, 0xFF0000, 0x00C6FF, 0xFF0000,
                                0x00ACFF, 0xFFFFFF, 0x0080FF, 0xFFFFFF, 0x0000FF, 0xFFFFFF};
constexpr uint32_t Link_Off[] = {0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x000000, 0xFFFFFF, 0xC0C0C0,
                                 0x000000, 0xAAAAAA, 0x000000, 0x9B9B9B, 0x000000, 0x858585, 0x000000,
                                 0x626262, 0xFFFFFF, 0x414141, 0xFFFFFF, 0x000000, 0xFFFFFF};
constexpr uint32_t Status_On[] = {0x0000FF, 0xFFFFFF, 0x00FF00, 0xFF0000, 0x8080FF,
                                  0xFF0000, 0xFFFF00, 0x000000, 0xFF00FF, 0x000000};
constexpr uint32_t Status_Off[] = {0x808080, 0xFFFFFF, 0xC0C0C0, 0x000000, 0xC0C0C0,
                                   0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000};

constexpr uint32_t Gas_On[] = {0x00FF00, 0x000000, 0x00FFFF, 0x000000};
constexpr uint32_t Gas_Off[] = {0x808080, 0x000000, 0xC0C0C0, 0x000000};
constexpr uint32_t Mark_On[] = {0xB0B0FF, 0x95FF95, 0x00C6FF};
constexpr uint32_t Mark_Off[] = {0xC0C0C0, 0xFF00000F, 0x808080};
constexpr uint32_t Rpm_Cell_On[] = {0xF0CAA6};
constexpr uint32_t Rpm_Cell_Off[] = {0x808080};

// The level sensor's LEDs: a green lit, the yellow lit, the red lit, any LED dark.
constexpr uint32_t Level_Led_On[] = {0x00FF00, 0x00FFFF, 0x0000FF, 0xC0C0C0};
constexpr uint32_t Level_Led_Off[] = {0x808080, 0xC0C0C0, 0x000000, 0xFFFFFF};

constexpr std::array<Slot_Range, 6> Ranges = {{
    {12, Gas_On, Gas_Off, int(std::size(Gas_On))},
    {30, Link_On, Link_Off, int(std::size(Link_On))},
    {52, Mark_On, Mark_Off, int(std::size(Mark_On))},
    {55, Status_On, Status_Off, int(std::size(Status_On))},
    {93, Rpm_Cell_On, Rpm_Cell_Off, int(std::size(Rpm_Cell_On))},
    {100, Level_Led_On, Level_Led_Off, int(std::size(Level_Led_On))},
}};

} // namespace

uint32_t Scheme_Color(int slot)
{
    for (const Slot_Range& r : Ranges)
        if (slot >= r.first && slot < r.first + r.count)
            return Settings().Colors_ON ? r.on[slot - r.first] : r.off[slot - r.first];
    return 0x000000;
}

} // namespace shell
