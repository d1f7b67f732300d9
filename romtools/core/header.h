#pragma once
// What the tools know of a Mega Drive / 32X image: the tag at 0x100, the 18
// header fields at 0x100..0x1FF, and the checksum over the words from 0x200.
// Numbers in the header are big-endian.

#include "platform/core/progress.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orv::md {

inline constexpr std::size_t kHeaderOffset = 0x100;
inline constexpr std::size_t kHeaderSize = 0x100;
inline constexpr std::size_t kTagOffset = 0x100;
inline constexpr std::size_t kTagSize = 4;
inline constexpr std::size_t kChecksumOffset = 0x18E;
inline constexpr std::size_t kRomStartOffset = 0x1A0;
inline constexpr std::size_t kRomEndOffset = 0x1A4;
inline constexpr std::size_t kChecksumStart = 0x200;

enum class FieldKind { Text, Number };

struct HeaderField {
    std::size_t offset;
    std::size_t size;
    FieldKind kind;
};

// The 18 fields in order; their sizes add up to 256.
inline constexpr std::array<HeaderField, 18> kHeaderFields{{
    {0x100, 16, FieldKind::Text},  // console name; starts with the tag
    {0x110, 16, FieldKind::Text},  // publisher and date
    {0x120, 48, FieldKind::Text},  // domestic name
    {0x150, 48, FieldKind::Text},  // overseas name
    {0x180, 14, FieldKind::Text},  // serial number
    {0x18E, 2, FieldKind::Number}, // checksum
    {0x190, 16, FieldKind::Text},  // I/O support
    {0x1A0, 4, FieldKind::Number}, // ROM start
    {0x1A4, 4, FieldKind::Number}, // ROM end
    {0x1A8, 4, FieldKind::Number}, // backup RAM start
    {0x1AC, 4, FieldKind::Number}, // backup RAM end
    {0x1B0, 2, FieldKind::Text},   // save-RAM marker "RA"
    {0x1B2, 2, FieldKind::Number}, // save-RAM kind
    {0x1B4, 4, FieldKind::Number}, // SRAM start
    {0x1B8, 4, FieldKind::Number}, // SRAM end
    {0x1BC, 12, FieldKind::Text},  // modem support
    {0x1C8, 40, FieldKind::Text},  // memo
    {0x1F0, 16, FieldKind::Text},  // region support
}};

enum class RomType { Normal, Inverted, Unknown };

// The four bytes at 0x100, letters a-z upper-cased. A missing byte repeats the
// one before it (0 before any), so short files can never read "SEGA"/"ESAG".
std::string headerTagOf(std::span<const std::uint8_t> image);
// Reads only bytes 0x100..0x103 of the file; throws "Cannot open file".
std::string ReadHeaderTag(const std::filesystem::path& path);
RomType romTypeOfTag(const std::string& tag);

std::uint16_t readBigEndian16(std::span<const std::uint8_t> image, std::size_t offset); // missing bytes read 0
std::uint32_t readBigEndian32(std::span<const std::uint8_t> image, std::size_t offset);

// Sums big-endian words of a stream of bytes that starts at an even file offset;
// an odd last byte b counts b * 257.
class ChecksumAccumulator {
public:
    void add(std::span<const std::uint8_t> bytes);
    std::uint64_t sum() const;
    std::uint16_t checksum() const { return static_cast<std::uint16_t>(sum()); }

private:
    std::uint64_t even_ = 0; // bytes at even offsets: high bytes of words
    std::uint64_t odd_ = 0;
    bool pendingOdd_ = false; // an even-offset byte waits for its partner
    std::uint8_t lastByte_ = 0;
};

// The low 16 bits of the sum of the words from 0x200 to the end of the image.
std::uint16_t MegaDriveChecksum(std::span<const std::uint8_t> image);
// The checksum as four upper-case hex digits.
std::string checksumText(std::uint16_t checksum);
// The real ROM end, size - 1, in upper-case hex with at least eight digits; an
// empty file gives sixteen F digits, as 64-bit arithmetic does.
std::string romEndText(std::uint64_t size);

// Writes into an image held in memory; a short image grows with zero bytes.
void writeChecksum(std::vector<std::uint8_t>& image, std::uint16_t checksum);
// ROM end := size - 1 (the size before any growth), big-endian at 0x1A4.
void setRomEndAddress(std::vector<std::uint8_t>& image);

enum class ChecksumCopyOutcome {
    Written,
    OutputIsSource, // the target is the source, however spelled; nothing written
    Stopped,        // the progress callback asked to stop; nothing written
};

struct ChecksumCopy {
    ChecksumCopyOutcome outcome = ChecksumCopyOutcome::Written;
    std::uint16_t oldChecksum = 0; // as stored in the source (after the ROM end write)
    std::uint16_t newChecksum = 0;
    std::uint64_t size = 0; // of the source
};

// Streams `source` into `target` with the checksum and, when asked, the ROM end
// address patched; the source is only read. Progress counts source bytes; a
// stop writes nothing.
// Throws PlatformError on file errors; nothing is left at `target` then.
ChecksumCopy copyWithFixedChecksum(const std::filesystem::path& source, const std::filesystem::path& target,
                                   bool setRomEnd, const ProgressFn& progress = {});

} // namespace orv::md
