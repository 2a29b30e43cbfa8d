#include "support/Engine_Layers.h"

#include <algorithm>

namespace test_support {

int True_Relation::Gas(int petrol_us) const
{
    if (Points.size() < 2)
        return Points.empty() ? 0 : Points[0].second;
    size_t i = 1;
    while (i + 1 < Points.size() && petrol_us > Points[i].first)
        ++i;
    const auto [p0, g0] = Points[i - 1];
    const auto [p1, g1] = Points[i];
    if (p1 == p0)
        return g1;
    return g0 + int(int64_t(g1 - g0) * (petrol_us - p0) / (p1 - p0));
}

int Petrol_On_Gas(const Fake_Map& map, int need_us)
{
    // The map's gas rises with petrol time: the first microsecond that reaches the need.
    int lo = 0, hi = 0;
    for (const Fake_Map_Point& p : map)
        hi = std::max(hi, int(p.Petrol & 0x7FFF));
    if (Fake_Engine::Map_Gas(map, hi) < need_us)
        return 0;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (Fake_Engine::Map_Gas(map, mid) >= need_us)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

uint8_t Layer_Byte(int us, bool first_cell)
{
    const int b = (std::max(us, 0) + 64) / 128;
    return uint8_t(std::min(b, first_cell ? 0x3F : 0xFF));
}

Engine_Layers Layers_From_Engine(const Fake_Map& map, const True_Relation& truth, const std::vector<int>& petrol_per_cell,
                                 size_t cells)
{
    Engine_Layers out;
    out.Gas.assign(cells, 0);
    out.Petrol.assign(cells, 0);
    for (size_t i = 0; i < cells && i < petrol_per_cell.size(); ++i) {
        const int p = petrol_per_cell[i];
        if (p <= 0)
            continue;
        out.Petrol[i] = Layer_Byte(p, i == 0);
        out.Gas[i] = Layer_Byte(Petrol_On_Gas(map, truth.Gas(p)), i == 0);
    }
    return out;
}

} // namespace test_support
