#pragma once
// The link's temperature table for tests that run without a temperature file.

namespace test_support {

// Temperature code i stands for i * tenths_per_code - 400 tenths of a degree; table warnings are
// silenced. With 1 it is the fake controller's own table.
void Use_Linear_Temperature_Table(int tenths_per_code = 10);

} // namespace test_support
