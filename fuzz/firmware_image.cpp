// Firmware files: the verify pass, the quick scan and the record walk over any bytes.
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "Fuzz_Support.h"

#include "model/Firmware_Image.h"

#include <span>

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> file(data, size);
    firmware::Image_Info verified, scanned;
    const bool ok = firmware::Verify_Firmware_Image(file, verified);
    firmware::Scan_Firmware_Info(file, scanned);
    for (const firmware::Image_Info* info : {&verified, &scanned}) {
        if (!info->Has_Info())
            continue;
        // An info record is all or nothing: 15 + 10 characters and a "d.dd" version.
        if (info->Image_Name.size() != 15 || info->Image_Date.size() != 10 || info->Image_Version < 0 ||
            info->Image_Version > 999 || firmware::Image_Version_From_Text(info->Image_Version_Text) != info->Image_Version)
            __builtin_trap();
    }
    // A verified file is a whole number of records of a known device, and its scan agrees.
    if (ok) {
        if (size < 2 || !firmware::Known_Device_Letter(data[0]) || scanned.Image_Version != verified.Image_Version)
            __builtin_trap();
        size_t at = 1;
        while (at < size) {
            firmware::Firmware_Record r;
            if (!firmware::Read_Record(file, at, data[0], r))
                __builtin_trap();
            at += r.Head.File_Bytes();
        }
        if (at != size)
            __builtin_trap();
    }
    return 0;
}
