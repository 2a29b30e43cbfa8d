#pragma once
// The link's temperature table for tests that run without a temperature file.

namespace test_support {

// Temperature code i stands for i - 40 degrees; table warnings are silenced.
void Use_Linear_Temperature_Table();

} // namespace test_support
