// Pictures of the data folders (option rows, injectors, logos): JPEG through libjpeg, the rest
// through Qt's image reader, told apart by their first bytes.
#include "Fuzz_Support.h"

#include "platform/Picture_Loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::Text(data, size);
    const QImage image = platform::Decode_Picture(bytes);
    if (!image.isNull() && (image.width() <= 0 || image.height() <= 0))
        __builtin_trap();
    platform::Decode_Jpeg(bytes);
    return 0;
}
