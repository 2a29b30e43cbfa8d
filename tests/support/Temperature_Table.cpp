/*
 * Builds a straight-line temperature table and either puts it in the link or writes it to a file.
 */
#include "support/Temperature_Table.h"

#include "link/Value_Codecs.h"

#include <fstream>

namespace test_support {

std::vector<int16_t> Linear_Temperature_Values(int tenths_per_code)
{
    std::vector<int16_t> table;
    // With 10 tenths per code, code 0 gives -400 and code 1023 gives 9830. Above 32 tenths per
    // code the last values would no longer fit int16_t.
    for (int i = 0; i < 1024; ++i)
        table.push_back(int16_t(i * tenths_per_code - 400));
    return table;
}

void Use_Linear_Temperature_Table(int tenths_per_code)
{
    comm::reset_temperature_source();
    comm::temperature_source().Table.Set_Values(Linear_Temperature_Values(tenths_per_code));
}

bool Write_Fake_Temperature_File(const std::string& path)
{
    std::string bytes;
    for (int16_t v : Linear_Temperature_Values(1)) {
        // For example, -400 is 0xFE70 and goes out as 70 FE.
        bytes.push_back(char(uint16_t(v) & 0xFF));
        bytes.push_back(char(uint16_t(v) >> 8));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a failure of the last write also shows in the result.
    out.close();
    return bool(out);
}

} // namespace test_support
