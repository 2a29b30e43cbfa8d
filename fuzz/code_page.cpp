// Texts of language files and of the controller decoded by each character set and encoded back.
// The first byte picks the character set.
#include "Fuzz_Support.h"

#include "platform/Code_Page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int charsets[] = {0, 1, 2, 161, 162, 177, 178, 186, 204, 238, 255};
    if (size < 1)
        return 0;
    const int charset = charsets[data[0] % (sizeof charsets / sizeof charsets[0])];
    const std::string bytes = fuzz::Text(data + 1, size - 1);
    const QString text = platform::To_Unicode(bytes, charset);
    // No single byte decodes to more than two characters.
    if (text.size() > 2 * static_cast<qsizetype>(bytes.size()))
        __builtin_trap();
    platform::From_Unicode(text, charset);
    // The input taken as UTF-8 text typed by the user.
    platform::From_Unicode(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())), charset);
    return 0;
}
