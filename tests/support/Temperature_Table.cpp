#include "support/Temperature_Table.h"

#include "link/Value_Codecs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

void Use_Linear_Temperature_Table(int tenths_per_code)
{
    comm::reset_temperature_source();
    std::vector<int16_t> table;
    for (int i = 0; i < 1024; ++i)
        table.push_back(int16_t(i * tenths_per_code - 400));
    comm::temperature_source().Table.Set_Values(table);
    comm::temperature_source().Warn = [](const std::string&) {};
}

} // namespace test_support
