/*
 * Builds firmware images in memory as a device letter followed by a list of byte pieces. The
 * record builders encode address and data, compute the sum or key, and hand a finished record to
 * Add, which stores it both as a structured record and as a flat piece; raw bytes become a piece
 * only. File and Size read just the pieces, so the methods that damage a record must rebuild its
 * piece afterwards. The free functions at the end chain these builders into ready-made images,
 * from a few records up to 64 KiB of data.
 */
#include "support/Hex_Files.h"

#include <algorithm>
#include <stdexcept>

namespace hex_files {

// Keeps only the low byte of the total: FF and 02 add up to 0x101 and give 01. An empty input
// gives 0.
uint8_t Sum8(const Bytes& bytes)
{
    unsigned s = 0;
    for (uint8_t b : bytes)
        s += b;
    return static_cast<uint8_t>(s);
}

// The mask depends on the key and the position, not on the data, so a second pass with the same
// key restores the plain bytes; Bad_Key relies on this. Key 01 gives the masks 01, 40, 7B for the
// first three bytes.
Bytes Scramble(uint8_t key, const Bytes& plain)
{
    Bytes out;
    out.reserve(plain.size());
    unsigned m = key;
    for (uint8_t b : plain) {
        out.push_back(static_cast<uint8_t>(b ^ m));
        m = (m * 5 + 0x3B) & 0xFF;
    }
    return out;
}

namespace {
void Put_Text(Bytes& out, const std::string& text, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : ' ');
}
} // namespace

// The widths add up to 15 + 1 + 10 + 2 + 4 = 32 bytes whatever the text lengths, so Plain gives an
// info record its full-length header.
Bytes Info_Data(const std::string& name, const std::string& date, const std::string& version)
{
    Bytes d;
    Put_Text(d, name, 15);
    d.push_back(0);
    Put_Text(d, date, 10);
    d.push_back(0);
    d.push_back(0);
    Put_Text(d, version, 4);
    return d;
}

// Values wrap after FF: three bytes from FE are FE, FF, 00.
Bytes Counting(size_t n, uint8_t start)
{
    Bytes d(n);
    for (size_t i = 0; i < n; ++i)
        d[i] = static_cast<uint8_t>(start + i);
    return d;
}

Hex_Image::Hex_Image(char device_letter) : letter_(device_letter) {}

Hex_Image& Hex_Image::Add(Record r)
{
    // Both the offset and the piece index must be taken before the piece is appended, as they
    // describe where it will land. The first record starts at 1, behind the device letter.
    r.Start = Size();
    record_piece_.push_back(pieces_.size());
    Bytes piece{r.Header};
    piece.insert(piece.end(), r.Stored.begin(), r.Stored.end());
    pieces_.push_back(piece);
    records_.push_back(std::move(r));
    return *this;
}

Hex_Image& Hex_Image::Plain(uint16_t address, const Bytes& data, uint8_t header_or_0)
{
    Record r;
    r.Kind = 0x40;
    r.Address = address;
    r.Data = data;
    r.Header = header_or_0 ? header_or_0 : (data.size() == 32 ? 0x60 : static_cast<uint8_t>(data.size()));
    // The full-length header 0x60 has bits 5 and 6 set, so a length of 96 to 127, which sets both
    // too, is refused, as is anything that needs bit 7. A header given by the caller skips this
    // check and may disagree with the data.
    if (!header_or_0 && data.size() != 32 && ((data.size() & 0x60) == 0x60 || data.size() > 0x7F))
        throw std::invalid_argument("no plain header for that length");
    Bytes body{static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF)};
    body.insert(body.end(), data.begin(), data.end());
    r.Payload = body;
    r.Stored = body;
    // The sum covers the address and data but not the header, and goes into Stored only.
    r.Stored.push_back(Sum8(body));
    return Add(std::move(r));
}

Hex_Image& Hex_Image::Short(const Bytes& data)
{
    if (data.size() > 15)
        throw std::invalid_argument("a short record holds at most 15 bytes");
    Record r;
    r.Kind = 0x80;
    r.Data = data;
    // The length has just the low four bits of the header, hence the limit of 15: three bytes give
    // F3.
    r.Header = static_cast<uint8_t>(0xF0 | data.size());
    r.Payload = data;
    r.Stored = data;
    r.Stored.push_back(Sum8(data));
    return Add(std::move(r));
}

Hex_Image& Hex_Image::Scrambled(uint16_t address, const Bytes& data, uint8_t header_or_0)
{
    const size_t full = letter_ == 'T' ? 96 : 64;
    Record r;
    r.Kind = 0xC0;
    r.Address = address;
    r.Data = data;
    r.Header = header_or_0 ? header_or_0 : (data.size() == full ? 0xE0 : static_cast<uint8_t>(0x80 | data.size()));
    if (!header_or_0 && data.size() != full && ((data.size() & 0x60) == 0x60 || data.size() > 0x7F))
        throw std::invalid_argument("no scrambled header for that length");
    Bytes plain{static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF)};
    plain.insert(plain.end(), data.begin(), data.end());
    // The key is summed over the plain bytes, so it must be computed before scrambling. It leads
    // the record in the file but trails it in Payload.
    const uint8_t key = Sum8(plain);
    const Bytes stored = Scramble(key, plain);
    r.Stored = {key};
    r.Stored.insert(r.Stored.end(), stored.begin(), stored.end());
    r.Payload = stored;
    r.Payload.push_back(key);
    return Add(std::move(r));
}

Hex_Image& Hex_Image::Info(const std::string& name, const std::string& date, const std::string& version)
{
    return Info_At(letter_ == 'T' ? 0xFF : 0xE0, name, date, version);
}

Hex_Image& Hex_Image::Info_At(uint8_t address_low, const std::string& name, const std::string& date,
                              const std::string& version)
{
    return Plain(address_low, Info_Data(name, date, version));
}

Hex_Image& Hex_Image::Raw(const Bytes& bytes)
{
    pieces_.push_back(bytes);
    return *this;
}

// Overwrites record pieces in place through their saved indexes, leaving raw pieces alone. The
// damaging methods change values, not lengths, so each record's Start stays valid.
void Hex_Image::Rebuild()
{
    for (size_t i = 0; i < records_.size(); ++i) {
        Bytes piece{records_[i].Header};
        piece.insert(piece.end(), records_[i].Stored.begin(), records_[i].Stored.end());
        pieces_[record_piece_[i]] = piece;
    }
}

Hex_Image& Hex_Image::Bad_Sum(size_t record)
{
    Record& r = records_.at(record);
    if (r.Kind == 0xC0)
        throw std::invalid_argument("a scrambled record has no sum");
    // Payload needs no change because it holds no sum; FF wraps to 00, which still differs.
    r.Stored.back() = static_cast<uint8_t>(r.Stored.back() + 1);
    Rebuild();
    return *this;
}

Hex_Image& Hex_Image::Bad_Key(size_t record)
{
    Record& r = records_.at(record);
    if (r.Kind != 0xC0)
        throw std::invalid_argument("only a scrambled record has a key");
    const Bytes stored(r.Stored.begin() + 1, r.Stored.end());
    // The first other key whose restored bytes do not sum to it.
    for (unsigned k = 1; k < 256; ++k) {
        // Adding 1 to 255 modulo 256 tries every key except the present one. The scrambled bytes
        // stay as they are, and the new key goes into both Stored and Payload so that the two
        // agree.
        const uint8_t key = static_cast<uint8_t>(r.Stored[0] + k);
        if (Sum8(Scramble(key, stored)) != key) {
            r.Stored[0] = key;
            r.Payload.back() = key;
            break;
        }
    }
    Rebuild();
    return *this;
}

Bytes Hex_Image::File() const
{
    Bytes out{static_cast<uint8_t>(letter_)};
    for (const Bytes& p : pieces_)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::string Hex_Image::Bytes_Text() const
{
    const Bytes f = File();
    return std::string(f.begin(), f.end());
}

size_t Hex_Image::Size() const
{
    size_t n = 1;
    for (const Bytes& p : pieces_)
        n += p.size();
    return n;
}

Hex_Image Example_110()
{
    Hex_Image img('E');
    img.Plain(0x0100, Counting(32, 0x10));
    img.Short({0x01, 0x02, 0x03});
    img.Scrambled(0x0200, Counting(64, 0x40));
    return img;
}

Hex_Image Small_Image(char letter, const std::string& controller_name, const std::string& version,
                      const std::string& date)
{
    Hex_Image img(letter);
    img.Info(controller_name, date, version);
    img.Plain(0x0400, Counting(8, 0xA0));
    img.Short({0x55, 0xAA});
    img.Scrambled(0x0480, Counting(12, 0x30));
    return img;
}

Hex_Image Full_Flash_Image(char letter, const std::string& controller_name, const std::string& version)
{
    Hex_Image img(letter);
    img.Info(controller_name, "2026.01.15", version);
    // Starts at 1 because the info record already supplies the first 32 data bytes: 32 + 2047 * 32
    // = 65536. The last address is 0xFFE0, which still fits 16 bits.
    for (unsigned r = 1; r < 2048; ++r)
        img.Plain(static_cast<uint16_t>(r * 32), Counting(32, static_cast<uint8_t>(r * 7)));
    return img;
}

Hex_Image Mixed_Flash_Image(char letter, const std::string& controller_name, const std::string& version)
{
    Hex_Image img(letter);
    img.Info(controller_name, "2026.01.15", version);
    const size_t full_scrambled = letter == 'T' ? 96 : 64;
    // Counts data bytes only, without headers, addresses, sums or keys; the 32 are those of the
    // info record.
    size_t data = 32;
    unsigned address = 0x0100;
    for (unsigned r = 0; data < 65536; ++r) {
        // Each case caps its length at what is left, so the total ends at exactly 65536. On "E" a
        // round of four records holds 32 + 12 + 64 + 20 = 128 bytes; after 511 rounds 96 are left,
        // taken as 32, 12 and a shortened scrambled record of 52.
        const size_t left = 65536 - data;
        switch (r % 4) {
        case 0: {
            const size_t n = std::min<size_t>(32, left);
            img.Plain(static_cast<uint16_t>(address), Counting(n, static_cast<uint8_t>(r)));
            data += n;
            address += static_cast<unsigned>(n);
            break;
        }
        case 1: {
            const size_t n = std::min<size_t>(12, left);
            img.Short(Counting(n, static_cast<uint8_t>(r)));
            // A short record carries no address, so only the data count moves on.
            data += n;
            break;
        }
        case 2: {
            const size_t n = std::min(full_scrambled, left);
            if (n == full_scrambled || ((n & 0x60) != 0x60 && n <= 0x7F))
                img.Scrambled(static_cast<uint16_t>(address), Counting(n, static_cast<uint8_t>(r)));
            else
                img.Plain(static_cast<uint16_t>(address), Counting(std::min<size_t>(n, 31), static_cast<uint8_t>(r)));
            data += (n == full_scrambled || ((n & 0x60) != 0x60 && n <= 0x7F)) ? n : std::min<size_t>(n, 31);
            address += static_cast<unsigned>(n);
            break;
        }
        default: {
            const size_t n = std::min<size_t>(20, left);
            img.Scrambled(static_cast<uint16_t>(address), Counting(n, static_cast<uint8_t>(r)));
            data += n;
            address += static_cast<unsigned>(n);
            break;
        }
        }
    }
    return img;
}

} // namespace hex_files
