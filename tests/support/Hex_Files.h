#pragma once
// Firmware files for tests, put together byte by byte here and never with the program's reader:
// a device letter, then plain, short and scrambled records, info records, and broken variants.
//
// Scrambled records use the program's documented scheme, written out again here: the key is the
// 8-bit sum of the plain address and data bytes; a mask byte starts at the key and steps
// m := 5 * m + 0x3B (mod 256) after each byte; each stored byte is the plain byte XOR m.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hex_files {

using Bytes = std::vector<uint8_t>;

uint8_t Sum8(const Bytes& bytes);
// The stored bytes of a scrambled record whose plain address and data bytes are given.
Bytes Scramble(uint8_t key, const Bytes& plain);

// The 32 data bytes of an info record: name (15, blank-padded), one unused, date (10), two unused,
// version text (4). Longer texts are cut, shorter ones padded with blanks.
Bytes Info_Data(const std::string& name, const std::string& date, const std::string& version);

class Hex_Image {
public:
    struct Record {
        size_t Start = 0;     // offset of the header in the file
        uint8_t Header = 0;
        uint8_t Kind = 0;     // 0x40 plain, 0x80 short, 0xC0 scrambled
        uint16_t Address = 0; // plain and scrambled
        Bytes Data;           // the plain data bytes (restored, for scrambled)
        Bytes Stored;         // what follows the header in the file (sum or key included)
        // What a boot loader receives in the data frame: plain address and data, short data, or
        // the stored scrambled bytes followed by the key; never the file's sum byte.
        Bytes Payload;
        size_t File_Bytes() const { return Stored.size() + 1; }
    };

    explicit Hex_Image(char device_letter = 'E');

    // A plain record. With 32 data bytes the full-length header 0x60 is used unless header_or_0
    // gives one; otherwise the header is the data length.
    Hex_Image& Plain(uint16_t address, const Bytes& data, uint8_t header_or_0 = 0);
    Hex_Image& Short(const Bytes& data); // at most 15 bytes; header 0xF0 | n
    // A scrambled record. 64 data bytes (96 on "T") take the full-length header 0xE0 unless
    // header_or_0 gives one; otherwise 0x80 | n.
    Hex_Image& Scrambled(uint16_t address, const Bytes& data, uint8_t header_or_0 = 0);
    // The info record at the device's own address (0x00FF on "T", else 0x00E0), or at another.
    Hex_Image& Info(const std::string& name, const std::string& date, const std::string& version);
    Hex_Image& Info_At(uint8_t address_low, const std::string& name, const std::string& date,
                       const std::string& version);
    // Bytes appended as they are, as no record.
    Hex_Image& Raw(const Bytes& bytes);

    // Broken variants of record i (in the order added).
    Hex_Image& Bad_Sum(size_t record);  // the sum byte of a plain or short record, plus one
    Hex_Image& Bad_Key(size_t record);  // a key of a scrambled record that its bytes do not sum to

    std::string Bytes_Text() const; // the whole file
    Bytes File() const;
    size_t Size() const;
    const std::vector<Record>& Records() const { return records_; }
    char Device_Letter() const { return letter_; }

private:
    Hex_Image& Add(Record r);
    void Rebuild();
    char letter_;
    std::vector<Record> records_;
    std::vector<Bytes> pieces_;          // the file after the letter, piece by piece
    std::vector<size_t> record_piece_;   // piece index of each record
};

// Data bytes 0, 1, 2 ... n-1 plus a start value: easy to recognise in a boot loader's memory.
Bytes Counting(size_t n, uint8_t start = 0);

// The 110-byte file of device "E": one full plain record (36 bytes), one short record of 3 data
// bytes (5) and one full scrambled record (68).
Hex_Image Example_110();

// A small listable image: an info record for the controller name and version, then a plain, a
// short and a scrambled record.
Hex_Image Small_Image(char letter, const std::string& controller_name, const std::string& version,
                      const std::string& date = "2026.01.15");

// 64 KiB of data in 2048 full-length plain records, plus the info record.
Hex_Image Full_Flash_Image(char letter, const std::string& controller_name, const std::string& version);
// 64 KiB of data in plain, short and scrambled records of varied lengths, plus the info record.
Hex_Image Mixed_Flash_Image(char letter, const std::string& controller_name, const std::string& version);

} // namespace hex_files
