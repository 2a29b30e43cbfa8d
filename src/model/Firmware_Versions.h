#pragma once
// Which firmware may replace which. Versions are major * 100 + minor, as identification gives
// them ("3.58" is 358); all ranges are inclusive.
#include <cstdint>
#include <string>

namespace firmware {

struct Version_Range {
    int32_t Lo = 0;
    int32_t Hi = -1; // empty until set
    bool Holds(int32_t v) const { return Lo <= v && v <= Hi; }
    bool Empty() const { return Hi < Lo; }
};

// False for the refused versions 452, 552, 652 and 852.
bool Firmware_Version_Allowed(int32_t version);

// The connected firmware may be offered a newer one of its family.
bool Firmware_Updatable(int32_t firmware_version);

// The family that holds the connected version: the range of image versions that may replace it.
// Empty when the version is in no family, so no file then fits.
Version_Range Select_Version_Family(int32_t firmware_version);

// Images built for controllers without the comparator: 400-409, 500-509, 600-609, 800-809.
bool Is_No_Comparator_Version(int32_t image_version);

// The image version suits a controller of that many cylinders (4, 5, 6 or 8; any other: none).
bool Version_Fits_Cylinders(int32_t image_version, int cylinders);

// The cylinder count a device name ends in ("Clv 6" gives 6): 4, 5, 6 or 8; 0 for any other end.
int Cylinders_From_Device_Name(const std::string& device_name);

// Firmware that cannot be replaced through the boot loader: 1..154 and 200..229.
bool Firmware_Not_Replaceable(int32_t firmware_version);

// The version as the message shows it: 358 gives "3.58", 1205 "12.05".
std::string Version_Two_Decimals(int32_t version);

} // namespace firmware
