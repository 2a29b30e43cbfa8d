/*
 * Turns the raw bytes of an identify reply into a Controller_Identity. Each decoder reads its
 * numbers at fixed offsets and copies the 30 text bytes into a local buffer, which
 * Split_Identity_Text cuts into name, date and version. Version_From_Text and Model_Display_Name
 * then work on such strings alone. Nothing here keeps state between calls.
 */
#include "link/Identity_Reply.h"

#include "core/Controller_Models.h"

#include <cstdint>
#include <limits>

namespace comm {

namespace {

uint8_t At(std::span<const uint8_t> reply, size_t i)
{
    return i < reply.size() ? reply[i] : 0;
}

int32_t Int24_At(std::span<const uint8_t> reply, size_t i)
{
    // High byte first: 0x01 0x02 0x03 gives 66051. Three bytes stay below 2^24, so the result is
    // never negative.
    return (At(reply, i) << 16) | (At(reply, i + 1) << 8) | At(reply, i + 2);
}

// The returned span views the caller's array, which must outlive it.
std::span<const uint8_t> Text_At(std::span<const uint8_t> reply, size_t offset, uint8_t (&text)[30])
{
    for (size_t i = 0; i < 30; ++i)
        text[i] = At(reply, offset + i);
    return text;
}

// Control bytes can't be part of a name, date or version; they show as blanks.
std::string Field(std::span<const uint8_t> text, size_t from, size_t count)
{
    std::string s;
    for (size_t i = from; i < from + count && i < text.size(); ++i) {
        uint8_t c = text[i];
        s.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
    }
    return s;
}

std::string Trim_Blanks(const std::string& s)
{
    size_t b = s.find_first_not_of(' ');
    // A text of blanks only has no first character to cut from, so it ends here as empty.
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

std::string Squeeze_Upper(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == ' ')
            continue;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

// A whole decimal number of digits only; false when empty, not digits, or too large.
bool Whole_Number(const std::string& s, int64_t& value)
{
    // Nine digits at most keep the value below 10^9, so the sum below can't overflow; leading
    // zeros count too.
    if (s.empty() || s.size() > 9)
        return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

void Split_Identity_Text(std::span<const uint8_t> text, Controller_Identity& id)
{
    // Only the name is trimmed. A blank left in the version makes Version_From_Text give 0.
    id.Program_Name = Trim_Blanks(Field(text, 0, 16));
    id.Program_Date = Field(text, 16, 10);
    id.Program_Version = Field(text, 26, 4);
}

Controller_Identity Decode_Block_Identity(std::span<const uint8_t> reply)
{
    Controller_Identity id;
    id.Live_Block_Length = At(reply, 2);
    id.Config_Block_Length = At(reply, 3);
    id.Map_Block_Length = At(reply, 4);
    id.Table_Block_Length = At(reply, 5);
    id.Work_Gas = Int24_At(reply, 6);
    id.Work_Petrol = Int24_At(reply, 9);
    uint8_t text[30];
    // The name covers bytes 12 to 27, so the protocol byte lands in it too; a control value there
    // becomes a blank and is trimmed off.
    Split_Identity_Text(Text_At(reply, 12, text), id);
    // The last character of the name field carries the protocol version.
    id.Protocol_Version = At(reply, 27);
    return id;
}

Controller_Identity Decode_List_Identity(std::span<const uint8_t> reply)
{
    Controller_Identity id;
    id.Protocol_Version = At(reply, 2);
    uint8_t text[30];
    Split_Identity_Text(Text_At(reply, 3, text), id);
    id.Work_Gas = Int24_At(reply, 33);
    id.Work_Petrol = Int24_At(reply, 36);
    id.Live_Block_Length = At(reply, 39);
    id.Config_Block_Length = At(reply, 40);
    id.Map_Block_Length = At(reply, 41);
    id.Injector_Block_Length = At(reply, 42);
    id.Table_Block_Length = At(reply, 43);
    return id;
}

int32_t Version_From_Text(const std::string& text)
{
    size_t dot = text.find('.');
    int64_t major = 0;
    if (dot == std::string::npos)
        return Whole_Number(text, major) && major <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(major)
                                                                                        : 0;
    int64_t minor = 0;
    // A second dot falls into the minor part and fails as a non-digit.
    if (!Whole_Number(text.substr(0, dot), major) || !Whole_Number(text.substr(dot + 1), minor))
        return 0;
    // The minor is added unscaled: "2.30" gives 230, "2.3" gives 203. The 64-bit sum is checked
    // before it is narrowed.
    int64_t v = major * 100 + minor;
    return v <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(v) : 0;
}

std::string Model_Display_Name(const std::string& controller_name)
{
    std::string key = Squeeze_Upper(controller_name);
    if (key.empty())
        return "Unknow";
    // Case and blanks don't count on either side, and the first matching model wins.
    for (const shell::Controller_Model& m : shell::Controller_Models())
        if (key == Squeeze_Upper(m.Controller_Name) || key == Squeeze_Upper(m.Display_Name))
            return m.Display_Name;
    return "Unknow";
}

} // namespace comm
