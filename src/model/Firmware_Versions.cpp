/*
 * Answers which firmware versions may be used, updated or matched to an engine. Versions are whole
 * numbers in hundredths, so 4.43 is 443. Most answers come from looking the number up in the fixed
 * range tables below, so a change of policy is usually a change of table rows.
 */
#include "model/Firmware_Versions.h"

#include <iterator>

namespace firmware {

namespace {

constexpr int32_t Refused_Versions[] = {52};
constexpr int32_t Refused_Bases[] = {400, 500, 600, 800};

constexpr Version_Range Updatable[] = {
    {155, 157}, {301, 309}, {350, 357}, {400, 406}, {410, 443}, {500, 506},
    {510, 543}, {600, 606}, {610, 643}, {800, 806}, {810, 843},
};

constexpr Version_Range Families[] = {
    {155, 199}, {230, 299}, {310, 349}, {350, 399}, {400, 409}, {410, 499},
    {500, 509}, {510, 599}, {600, 609}, {610, 699}, {800, 809}, {810, 899},
};

constexpr Version_Range No_Comparator[] = {{400, 409}, {500, 509}, {600, 609}, {800, 809}};

// Version 450 fits 4, 5 and 6 cylinders, 520 only 4, and 810 all of the counts handled below.
constexpr Version_Range Four_Cylinders[] = {{155, 199}, {230, 299}, {310, 699}, {800, 899}};
constexpr Version_Range Five_Six_Cylinders[] = {{400, 499}, {600, 699}, {800, 899}};
constexpr Version_Range Eight_Cylinders[] = {{800, 899}};

template <size_t N> bool In_Any(const Version_Range (&table)[N], int32_t v)
{
    for (const Version_Range& r : table)
        if (r.Holds(v))
            return true;
    return false;
}

} // namespace

bool Firmware_Version_Allowed(int32_t version)
{
    // Each refused number is added to each base, which rules out 452, 552, 652 and 852. Any other
    // number passes, even one that no table lists.
    for (int32_t refused : Refused_Versions)
        for (int32_t base : Refused_Bases)
            if (version == base + refused)
                return false;
    return true;
}

bool Firmware_Updatable(int32_t firmware_version) { return In_Any(Updatable, firmware_version); }

Version_Range Select_Version_Family(int32_t firmware_version)
{
    // The rows do not overlap, so their order does not matter. A version in a gap, such as 700,
    // gets a default Version_Range.
    for (const Version_Range& r : Families)
        if (r.Holds(firmware_version))
            return r;
    return {};
}

bool Is_No_Comparator_Version(int32_t image_version) { return In_Any(No_Comparator, image_version); }

bool Version_Fits_Cylinders(int32_t image_version, int cylinders)
{
    switch (cylinders) {
    case 4:
        return In_Any(Four_Cylinders, image_version);
    case 5:
    case 6:
        return In_Any(Five_Six_Cylinders, image_version);
    case 8:
        return In_Any(Eight_Cylinders, image_version);
    default:
        return false;
    }
}

int Cylinders_From_Device_Name(const std::string& device_name)
{
    if (device_name.empty())
        return 0;
    // Only the last character counts, so a name ending in "16" gives 6.
    switch (device_name.back()) {
    case '4': return 4;
    case '5': return 5;
    case '6': return 6;
    case '8': return 8;
    default: return 0;
    }
}

bool Firmware_Not_Replaceable(int32_t v) { return (v >= 1 && v <= 154) || (v >= 200 && v <= 229); }

std::string Version_Two_Decimals(int32_t version)
{
    // The sign is taken off first because % would give a negative remainder: -5 becomes "-0.05".
    if (version < 0)
        return "-" + Version_Two_Decimals(-version);
    const int32_t minor = version % 100;
    // Without the padding zero, 405 would read "4.5" instead of "4.05".
    return std::to_string(version / 100) + "." + (minor < 10 ? "0" : "") + std::to_string(minor);
}

} // namespace firmware
