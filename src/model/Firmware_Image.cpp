/*
 * Reads firmware files record by record, either to prove them whole or just to find their name,
 * date and version. Both walks start after the device letter, let Read_Record cut out one record,
 * and advance by its File_Bytes(). Verifying also runs Record_Agrees on each record and stops at
 * the first failure, while scanning skips that check. The overloads taking a path load the bytes
 * first and pass them to the same walks.
 */
#include "model/Firmware_Image.h"

#include "platform/File_System.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace firmware {

bool Known_Device_Letter(uint8_t letter)
{
    switch (letter) {
    case 'E': case 'L': case 'M': case 'P': case 'S': case 'T':
        return true;
    default:
        return false;
    }
}

uint8_t Info_Address_Low(uint8_t device_letter) { return device_letter == 'T' ? 0xFF : 0xE0; }

Record_Header Decode_Record_Header(uint8_t h, uint8_t device_letter)
{
    Record_Header r;
    // Tested first because these headers also have bit 7 and both 0x60 bits set, and would
    // otherwise pass for full-length scrambled records.
    if (h >= 0xF0) {
        r.Record_Kind = Kind_Short;
        r.Data_Length = h & 0x0F;
        r.Record_Length = r.Data_Length;
        return r;
    }
    r.Record_Kind = (h & 0x80) ? Kind_Scrambled : Kind_Plain;
    if ((h & 0x60) == 0x60) {
        if (r.Record_Kind == Kind_Plain)
            r.Data_Length = 32;
        else
            r.Data_Length = device_letter == 'T' ? 96 : 64;
    } else {
        // At most 0x5F (95) here, since 0x60 and above took the branch before. Header 0x10 gives
        // 16 data bytes, Record_Length 18 and 20 bytes in the file.
        r.Data_Length = h & 0x7F;
    }
    r.Record_Length = static_cast<uint8_t>(r.Data_Length + 2);
    return r;
}

bool Read_Record(std::span<const uint8_t> file, size_t offset, uint8_t device_letter, Firmware_Record& out)
{
    if (offset >= file.size())
        return false;
    out.Start = offset;
    out.Header = file[offset];
    out.Head = Decode_Record_Header(out.Header, device_letter);
    // The offset check above keeps this subtraction from wrapping. Once it passes, the reads below
    // stay inside the file, as header, check byte and body add up to File_Bytes().
    if (file.size() - offset < out.Head.File_Bytes())
        return false;
    if (out.Head.Record_Kind == Kind_Scrambled) {
        out.Check = file[offset + 1];
        out.Body = file.subspan(offset + 2, out.Head.Record_Length);
    } else {
        out.Body = file.subspan(offset + 1, out.Head.Record_Length);
        out.Check = file[offset + 1 + out.Head.Record_Length];
    }
    return true;
}

void Descramble_Record(uint8_t key, std::span<uint8_t> bytes)
{
    uint8_t m = key;
    for (uint8_t& b : bytes) {
        b ^= m;
        // The product is cut to 8 bits, so key 0x01 gives the masks 0x01, 0x40, 0x7B: 5 * 64 + 59
        // = 379, less 256 is 123. The mask depends on the key and position only, not on the data.
        m = static_cast<uint8_t>(5 * m + 0x3B);
    }
}

int32_t Image_Version_From_Text(const std::string& text)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() != 4 || !digit(text[0]) || text[1] != '.' || !digit(text[2]) || !digit(text[3]))
        return -1;
    return (text[0] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
}

namespace {

uint8_t Sum8(std::span<const uint8_t> bytes)
{
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return static_cast<uint8_t>(sum);
}

// A plain record at the info address fills the image fields; one whose version text is not
// "d.dd" leaves them empty.
void Take_Info(const Firmware_Record& r, Image_Info& info)
{
    if (r.Body.size() < 2 || r.Body[0] != 0x00 || r.Body[1] != Info_Address_Low(info.Image_Device_Letter))
        return;
    // Kept aside because the reset on the next line clears it. The reset also means that a later
    // info record replaces an earlier one, even when its own text is unusable.
    const uint8_t letter = info.Image_Device_Letter;
    info = Image_Info{};
    info.Image_Device_Letter = letter;
    const std::span<const uint8_t> data = r.Body.subspan(2);
    // The version text ends at data byte 31, so a shorter record cannot hold it.
    if (data.size() < 32)
        return;
    auto text = [&data](size_t from, size_t count) {
        return std::string(reinterpret_cast<const char*>(data.data() + from), count);
    };
    const std::string version = text(28, 4);
    const int32_t value = Image_Version_From_Text(version);
    if (value < 0)
        return;
    info.Image_Name = text(0, 15);
    info.Image_Date = text(16, 10);
    info.Image_Version_Text = version;
    info.Image_Version = value;
}

bool Record_Agrees(const Firmware_Record& r)
{
    if (r.Head.Record_Kind != Kind_Scrambled)
        return Sum8(r.Body) == r.Check;
    // Room for the longest body: 96 data bytes and 2 address bytes. The copy is needed because
    // Body points into the caller's read-only bytes.
    uint8_t restored[98];
    std::copy(r.Body.begin(), r.Body.end(), restored);
    const std::span<uint8_t> bytes(restored, r.Body.size());
    Descramble_Record(r.Check, bytes);
    return Sum8(bytes) == r.Check;
}

std::span<const uint8_t> Bytes_Of(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

} // namespace

bool Verify_Firmware_Image(std::span<const uint8_t> file, Image_Info& info)
{
    info = Image_Info{};
    if (file.empty())
        return false;
    info.Image_Device_Letter = file[0];
    if (!Known_Device_Letter(file[0]))
        return false;
    // At least one record, and the last one ends at the file's last byte.
    size_t at = 1;
    // The body runs before the size test, so a file holding only the letter fails in Read_Record
    // instead of passing with no records.
    do {
        Firmware_Record r;
        if (!Read_Record(file, at, info.Image_Device_Letter, r) || !Record_Agrees(r))
            return false;
        if (r.Head.Record_Kind == Kind_Plain)
            Take_Info(r, info);
        at += r.Head.File_Bytes();
    } while (at < file.size());
    return true;
}

void Scan_Firmware_Info(std::span<const uint8_t> file, Image_Info& info)
{
    info = Image_Info{};
    if (file.empty())
        return;
    info.Image_Device_Letter = file[0];
    if (!Known_Device_Letter(file[0]))
        return;
    Image_Info found = info;
    for (size_t at = 1; at < file.size();) {
        Firmware_Record r;
        // A cut record ends the walk, but info found before it is kept.
        if (!Read_Record(file, at, info.Image_Device_Letter, r))
            break;
        if (r.Head.Record_Kind == Kind_Plain)
            Take_Info(r, found);
        // Moves on by at least 2 bytes, even for an empty short record (0xF0), so the loop ends.
        at += r.Head.File_Bytes();
    }
    info = found;
}

bool Read_Firmware_File(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Only plain files: a folder or a pipe named "x.hex" is not firmware, and opening a pipe
    // would wait for a writer.
    if (ec || !std::filesystem::is_regular_file(status))
        return false;
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before reading so that an oversized file is not loaded; the size is tested again
    // afterwards because the file may have grown in between.
    if (ec || size > Max_Image_Size)
        return false;
    return platform::Read_File(path, bytes) && bytes.size() <= Max_Image_Size;
}

bool Verify_Firmware_Image(const std::string& path, Image_Info& info)
{
    std::string bytes;
    if (!Read_Firmware_File(path, bytes)) {
        info = Image_Info{};
        return false;
    }
    return Verify_Firmware_Image(Bytes_Of(bytes), info);
}

void Scan_Firmware_Info(const std::string& path, Image_Info& info)
{
    std::string bytes;
    if (!Read_Firmware_File(path, bytes)) {
        info = Image_Info{};
        return;
    }
    Scan_Firmware_Info(Bytes_Of(bytes), info);
}

} // namespace firmware
