#pragma once
// The memory sizes of the address-pin tools: "2KB" to "1GB", 20 powers of two.

#include <cstdint>
#include <string>

namespace orv::pins {

inline constexpr int kMemorySizeCount = 20;

// Index i means 2048 << i bytes.
constexpr std::uint64_t memorySizeBytes(int index)
{
    return std::uint64_t{2048} << index;
}
// Address lines of an 8-bit memory of that size, and word-address lines of a 16-bit one.
constexpr int addressLines8(int index)
{
    return 11 + index;
}
constexpr int addressLines16(int index)
{
    return 10 + index;
}
// "2KB", "4KB", ..., "512KB", "1MB", ..., "512MB", "1GB".
std::string memorySizeText(int index);

} // namespace orv::pins
