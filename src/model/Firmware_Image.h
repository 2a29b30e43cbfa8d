#pragma once
// Firmware files (".hex"): byte 0 is the device letter, the rest are records back to back.
//
//   header h >= 0xF0            short:     h, n = h & 0x0F data bytes, sum
//   bit 7 clear, below 0xF0     plain:     h, address high, address low, n data bytes, sum
//   bit 7 set, below 0xF0       scrambled: h, key, n + 2 stored bytes (address and data)
//
// n of plain and scrambled records is h & 0x7F, except when (h & 0x60) == 0x60: then the record is
// full length (32 data bytes plain; 64 scrambled, 96 scrambled on device "T"). Sums are 8-bit sums
// of the bytes between header and sum. A scrambled record carries no sum: its key byte must equal
// the 8-bit sum of the restored address and data bytes.
//
// Everything here works on the file's bytes in memory; the walk never reads past the end, so a cut
// file fails instead of taking stale bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace firmware {

inline constexpr uint8_t Kind_Plain = 0x40;
inline constexpr uint8_t Kind_Short = 0x80;
inline constexpr uint8_t Kind_Scrambled = 0xC0;

// A controller is never flashed from a file bigger than this: anything larger is not firmware.
inline constexpr size_t Max_Image_Size = 4u << 20;

// "E", "L", "M", "P", "S" and "T": the devices whose records have a defined full length.
bool Known_Device_Letter(uint8_t letter);

// Low address byte of the info record: 0xFF on device "T", 0xE0 on the others (high byte 0).
uint8_t Info_Address_Low(uint8_t device_letter);

struct Record_Header {
    uint8_t Record_Kind = 0;
    uint8_t Data_Length = 0;   // n: the data bytes, without the address
    uint8_t Record_Length = 0; // n + 2 for plain and scrambled (address counted), n for short
    // Bytes the whole record takes in the file, header and sum or key included.
    size_t File_Bytes() const { return size_t(Record_Length) + 2; }
};
Record_Header Decode_Record_Header(uint8_t h, uint8_t device_letter);

// One record as it lies in the file.
struct Firmware_Record {
    size_t Start = 0; // offset of the header byte
    uint8_t Header = 0;
    Record_Header Head;
    // Plain: address high, address low and the data. Short: the data. Scrambled: the n + 2 stored
    // (still scrambled) bytes. Points into the file's bytes.
    std::span<const uint8_t> Body;
    uint8_t Check = 0; // the sum byte (plain, short) or the key byte (scrambled)
};

// Reads the record whose header sits at offset. False when the file ends inside it.
bool Read_Record(std::span<const uint8_t> file, size_t offset, uint8_t device_letter, Firmware_Record& out);

// Restores a scrambled record's stored address and data bytes in place.
//
// The scheme, ours: a mask byte m runs along the record, starting at the key and stepping
// m := (5 * m + 0x3B) mod 256 after each byte; each restored byte is the stored byte XOR m. The
// steps visit all 256 values, so no key gives a constant mask, and applying the same XOR stream
// again scrambles: the files of the tests are made that way. Maker files whose scrambled records
// use another scheme fail the key check and are not offered.
void Descramble_Record(uint8_t key, std::span<uint8_t> bytes);

// What a file's info record said (the plain record at address 0x00 Info_Address_Low). Empty when
// the file has none, or when its version text is not "d.dd" with digits.
struct Image_Info {
    uint8_t Image_Device_Letter = 0;
    std::string Image_Name;         // 15 characters, as stored
    std::string Image_Date;         // 10 characters, shown unchanged
    std::string Image_Version_Text; // "d.dd"
    int32_t Image_Version = 0;      // "3.58" gives 358; 0 without an info record
    bool Has_Info() const { return !Image_Version_Text.empty(); }
};

// "d.dd" with digits gives d * 100 + d * 10 + d; anything else gives -1.
int32_t Image_Version_From_Text(const std::string& text);

// The verify pass: every record's sum (or key) agrees and the last record ends at the file's
// last byte. A file of an unknown device, empty, holding the letter only or cut inside a record
// fails. Takes the info record on the way; info is emptied first, so a file without one never
// carries another file's name or version.
bool Verify_Firmware_Image(std::span<const uint8_t> file, Image_Info& info);
bool Verify_Firmware_Image(const std::string& path, Image_Info& info);

// The quick scan: walks the headers and reads only the plain records, to take the info record
// without checking sums. A record cut by the file's end gives nothing.
void Scan_Firmware_Info(std::span<const uint8_t> file, Image_Info& info);
void Scan_Firmware_Info(const std::string& path, Image_Info& info);

// A firmware file's bytes; false when it cannot be read, is a folder, or is too large.
bool Read_Firmware_File(const std::string& path, std::string& bytes);

} // namespace firmware
