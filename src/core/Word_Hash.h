#pragma once
// The steps of the hash that names and keys are looked up by, eight bytes at a time: a start from
// the length, each word mixed in, a finish that mixes the high bits into the low ones, which pick
// the place. The name index and the car file's keys take the same steps.
#include <cstddef>
#include <cstdint>

namespace shell {

constexpr uint64_t Hash_Start(size_t length) { return 0x9E3779B97F4A7C15ull ^ length; }

constexpr uint64_t Hash_Word(uint64_t h, uint64_t word)
{
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

constexpr uint32_t Hash_Finish(uint64_t h)
{
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

} // namespace shell
