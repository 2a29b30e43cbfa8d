#pragma once
// The two pressure layers a controller records while the simulated engine runs (Fake_Engine.h),
// per manifold-pressure cell: on petrol the petrol computer's injection time; on gas, with every
// cylinder on gas under the controller's map and injector factors, the petrol computer's time once
// it has settled the mixture. A lean map thus records longer times on gas than on petrol.
#include "support/Fake_Engine.h"

#include <array>
#include <vector>

namespace test_support {

// One cell byte: 128 µs each, rounded, at most 255 (the first cell holds 6 bits).
uint8_t Layer_Byte(int us, bool first_cell);

struct Engine_Layers {
    Bytes Gas;
    Bytes Petrol;
};
// `petrol_per_cell` gives each cell's load as the engine's settled petrol time on petrol at its
// idle speed (0: the engine never ran there, an empty cell in both layers); `cells` bytes per layer.
Engine_Layers Layers_From_Engine(const Simulated_Engine& engine, const Fake_Map& map,
                                 const std::array<uint8_t, 8>& factors, int cylinders,
                                 const std::vector<int>& petrol_per_cell, size_t cells);

} // namespace test_support
