#pragma once
// The link's temperature table for tests that run without a temperature file.
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Temperature code i stands for i * tenths_per_code - 400 tenths of a degree, for all 1024 codes.
// With 1 it is the fake controller's own table.
std::vector<int16_t> Linear_Temperature_Values(int tenths_per_code = 10);

// Puts that table in the link with its warnings silenced.
void Use_Linear_Temperature_Table(int tenths_per_code = 10);

// Writes the fake controller's own table as a temperature file (two bytes a value, low byte first),
// so the program started beside it reads the stand-in's temperatures; false when it cannot be written.
bool Write_Fake_Temperature_File(const std::string& path);

} // namespace test_support
