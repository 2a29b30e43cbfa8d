#pragma once
// Takes a fuzz input apart: leading option bytes, then the rest, or length-prefixed chunks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next byte, 0 once the input is used up.
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // One of the n values; the first when the input is used up.
    template <typename T, size_t N>
    T Pick(const T (&values)[N]) { return values[Byte() % N]; }
    bool Empty() const { return pos_ >= size_; }
    // Up to n next bytes.
    std::vector<uint8_t> Bytes(size_t n)
    {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return out;
    }
    // A chunk: one length byte, then up to that many bytes.
    std::vector<uint8_t> Chunk() { return Bytes(Byte()); }
    std::vector<uint8_t> Rest() { return Bytes(size_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The program hands its decoders a buffer, never a null pointer: an empty input gets one too.
inline const uint8_t* Buffer(const std::vector<uint8_t>& bytes)
{
    static const uint8_t none = 0;
    return bytes.empty() ? &none : bytes.data();
}
inline uint8_t* Buffer(std::vector<uint8_t>& bytes)
{
    static uint8_t none = 0;
    return bytes.empty() ? &none : bytes.data();
}

} // namespace fuzz
