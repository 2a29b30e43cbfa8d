#pragma once
// The two pressure layers a controller records while a simulated engine runs, per manifold-pressure
// cell: on petrol the petrol computer's injection time; on gas, with every cylinder on gas under the
// controller's map, the petrol computer's time once it has settled the mixture, that is the petrol
// time whose map gas equals the gas the engine truly needs. A lean map thus records longer times on
// gas than on petrol.
#include "support/Fake_Engine.h"

#include <utility>
#include <vector>

namespace test_support {

// The gas the engine needs for a petrol time: a polyline of (petrol µs, gas µs) points in rising
// petrol order, carried straight on past its ends.
struct True_Relation {
    std::vector<std::pair<int, int>> Points;
    int Gas(int petrol_us) const;
};

// The petrol time the petrol computer settles at on gas under the map: the shortest whose map gas
// reaches the need (0 when the map never does).
int Petrol_On_Gas(const Fake_Map& map, int need_us);

// One cell byte: 128 µs each, rounded, at most 255 (the first cell holds 6 bits).
uint8_t Layer_Byte(int us, bool first_cell);

struct Engine_Layers {
    Bytes Gas;
    Bytes Petrol;
};
// `petrol_per_cell` gives each cell's petrol time on petrol (0: the engine never ran there, an empty
// cell in both layers); `cells` bytes per layer.
Engine_Layers Layers_From_Engine(const Fake_Map& map, const True_Relation& truth, const std::vector<int>& petrol_per_cell,
                                 size_t cells);

} // namespace test_support
