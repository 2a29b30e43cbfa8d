/*
 * Computes both layers by asking Fake_Engine for each cell's settled petrol time twice, with no
 * cylinder on gas and with all of them, and packing the results through Layer_Byte.
 */
#include "support/Engine_Layers.h"

#include <algorithm>

namespace test_support {

uint8_t Layer_Byte(int us, bool first_cell)
{
    // Adding half a unit rounds to the nearest: 3000 gives 3064 / 128 = 23. Negative times count
    // as 0.
    const int b = (std::max(us, 0) + 64) / 128;
    return uint8_t(std::min(b, first_cell ? 0x3F : 0xFF));
}

Engine_Layers Layers_From_Engine(const Simulated_Engine& engine, const Fake_Map& map,
                                 const std::array<uint8_t, 8>& factors, int cylinders,
                                 const std::vector<int>& petrol_per_cell, size_t cells)
{
    Engine_Layers out;
    out.Gas.assign(cells, 0);
    out.Petrol.assign(cells, 0);
    const int used = std::clamp(cylinders, 1, 8);
    // One bit per cylinder: 4 gives 0x0F.
    const uint8_t all_on_gas = uint8_t((1u << used) - 1);
    // Cells beyond the given loads stay 0.
    for (size_t i = 0; i < cells && i < petrol_per_cell.size(); ++i) {
        if (petrol_per_cell[i] <= 0)
            continue;
        Simulated_Engine at = engine;
        at.Need_Us = petrol_per_cell[i];
        const int rpm = at.Idle_Rpm;
        out.Petrol[i] = Layer_Byte(Fake_Engine::Settled_Petrol(at, map, factors, 0, used, rpm), i == 0);
        out.Gas[i] = Layer_Byte(Fake_Engine::Settled_Petrol(at, map, factors, all_on_gas, used, rpm), i == 0);
    }
    return out;
}

} // namespace test_support
