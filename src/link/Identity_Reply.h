#pragma once
// The controller's answer to the identify request, in either protocol, as plain values.
#include <cstdint>
#include <span>
#include <string>

namespace comm {

// What one identify reply says. Texts are the controller's 8-bit bytes; control bytes (a zero
// padding, a stray 0x07) are shown as blanks so that they never reach a label or a file.
struct Controller_Identity {
    std::string Program_Name;    // at most 16 characters, blanks trimmed
    std::string Program_Date;    // 10 characters
    std::string Program_Version; // 4 characters: major, ".", two-digit minor
    int32_t Work_Gas = 0;        // minutes on gas
    int32_t Work_Petrol = 0;     // minutes on petrol
    int32_t Protocol_Version = 0;
    uint8_t Live_Block_Length = 0;
    uint8_t Config_Block_Length = 0;
    uint8_t Map_Block_Length = 0;
    uint8_t Injector_Block_Length = 0; // the older generation does not send it
    uint8_t Table_Block_Length = 0;
};

// Lengths of the identify replies: the older generation answers "!" with everything at once; the
// newer one answers "!" with the data length of its "0" identification frame.
inline constexpr int Block_Identity_Length = 43;
inline constexpr int List_Identify_Answer_Length = 4;
// The data length the newer generation must announce to carry every field of its "0" frame.
inline constexpr int List_Identity_Data_Length = 42;

// Decodes the older generation's 43-byte "!" reply. A position the reply does not carry reads as
// zero.
Controller_Identity Decode_Block_Identity(std::span<const uint8_t> reply);
// Decodes the newer generation's "0" reply (data length n, n + 3 bytes in all).
Controller_Identity Decode_List_Identity(std::span<const uint8_t> reply);

// The 30-character identification text: characters 1-16 name, 17-26 date, 27-30 version.
void Split_Identity_Text(std::span<const uint8_t> text, Controller_Identity& id);

// Major * 100 + minor from a version text such as "2.30"; a text with any part that is not a whole
// decimal number gives 0, as does a number too large for a version.
int32_t Version_From_Text(const std::string& text);

// The model's display name for a controller name ("kelvor sl" gives "Klv SL"); "Unknow" when it is
// none of the models. A display name gives itself, so a name stored after identification reads back.
std::string Model_Display_Name(const std::string& controller_name);

} // namespace comm
