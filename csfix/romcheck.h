#pragma once
// What the fixer shows for one image: the checksum and ROM end address stored
// in its header beside the values the file itself gives. Plain C++, no Qt.

#include <cstdint>
#include <filesystem>
#include <string>

namespace orv::fixer {

struct RomCheck {
    std::string storedChecksum;   // bytes 0x18E, 0x18F: four upper-case digits
    std::string computedChecksum; // MegaDriveChecksum of the file
    std::string storedEnd;        // bytes 0x1A4..0x1A7 in file order: eight digits
    std::string realEnd;          // size - 1, at least eight digits (64-bit)
    std::uint64_t size = 0;

    bool checksumMatches() const { return storedChecksum == computedChecksum; }
    bool endMatches() const { return storedEnd == realEnd; }
};

// Streams the file once; header bytes a short file lacks count as 0.
// Throws PlatformError ("Cannot open file", "Stream read error").
RomCheck checkRom(const std::filesystem::path& path);

} // namespace orv::fixer
