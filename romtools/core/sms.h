#pragma once
// What the tools know of a Master System image: the 16-byte header with the
// signature "TMR SEGA", the size code that chooses the summed ranges, the two
// ways of summing, and the fixed copy with the checksum written at 0x7FFA.
// Numbers in this header are little-endian.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace orv::sms {

inline constexpr std::array<std::uint64_t, 3> kHeaderOffsets{0x7FF0, 0x3FF0, 0x1FF0};
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kSignatureSize = 8;
inline constexpr char kSignature[] = "TMR SEGA";
inline constexpr std::size_t kStoredChecksumField = 0x0A; // little-endian 16-bit
inline constexpr std::size_t kSizeCodeField = 0x0F;       // low 4 bits
// The fix writes here whichever header was read.
inline constexpr std::uint64_t kFixChecksumOffset = 0x7FFA;
// No range of any size code reaches this far; the check reads no more.
inline constexpr std::uint64_t kLongestSummedImage = 0x100000;

// Init plus every byte from `first` to `last` (both included) modulo 65536;
// bytes beyond the image add nothing.
std::uint16_t SumBytesRange(std::span<const std::uint8_t> image, std::uint64_t first, std::uint64_t last,
                            std::uint16_t init);

struct SizeRule {
    std::uint64_t firstEnd;  // first range 0 .. firstEnd
    std::uint64_t secondEnd; // second range 0x8000 .. secondEnd; 0 when there is none
    int pageFactor;          // declared size in 16 KB pages (0 for 8 KB)
};
// The rule of a size code (low 4 bits); codes 3 to 9 have none.
std::optional<SizeRule> sizeRuleOf(std::uint8_t sizeCode);

// The 16-byte header as the check read it, with the checksum computed for its size code.
struct MasterSystemHeader {
    std::uint64_t headerOffset = 0;
    bool signature = false; // false: the 0x7FF0 block read without it
    std::uint8_t sizeCode = 0;
    std::uint16_t stored = 0;
    std::optional<std::uint16_t> computed; // none for a size code without a rule
    bool alternativeSum = false;           // the computed value is the page-factor sum
    bool correct() const { return computed && *computed == stored; }
};

// The header at `offset`, with its stored and computed checksums; empty when
// the image is shorter than offset + 16 or, with `testSignature`, the block
// does not start with the signature.
std::optional<MasterSystemHeader> CheckSmsHeaderAt(std::span<const std::uint8_t> image, std::uint64_t offset,
                                                   bool testSignature);

// The header at 0x7FF0, 0x3FF0 or 0x1FF0 (the first with the signature), else
// the 0x7FF0 block without it. Empty when the image is too short for any of
// them: such an image has no stored or computed value at all.
std::optional<MasterSystemHeader> checkImage(std::span<const std::uint8_t> image);

enum class CheckOutcome {
    Correct,    // the stored checksum is the computed one
    Wrong,      // the stored checksum differs from the computed one
    NoChecksum, // the size code names no size, so no checksum is computed
    NoHeader,   // the image is too short for any header
    Missing,    // no file at the path
};

struct CheckResult {
    CheckOutcome outcome = CheckOutcome::NoHeader;
    std::optional<MasterSystemHeader> header; // set for Correct, Wrong and NoChecksum
};

// Reads at most the first kLongestSummedImage bytes of the file.
// Throws PlatformError when an existing file cannot be opened.
CheckResult CheckSmsChecksum(const std::filesystem::path& path);

// Folder + name without extension + " FIX-CS-SMS.SMS".
std::filesystem::path fixedCopyPath(const std::filesystem::path& source);

enum class FixOutcome {
    Written,        // the fixed copy is saved
    Missing,        // no file at the path
    StoredMismatch, // 0x7FFA does not hold the checked stored value; nothing written
    NoChecksum,     // the check computed no value to write; nothing written
    OutputIsSource, // the copy would replace the source; nothing written
};

struct FixResult {
    FixOutcome outcome = FixOutcome::Missing;
    std::filesystem::path target;
};

// Writes a copy of `source` with the computed checksum of `check` little-endian
// at 0x7FFA and 0x7FFB, when those bytes still hold the stored value of the
// check. The source is only read. Throws PlatformError on file errors.
FixResult fixSmsChecksum(const std::filesystem::path& source, const MasterSystemHeader& check);

// The same fix working from the file it writes: the header of `source` is read
// afresh and its own computed checksum is written, when the bytes at 0x7FFA
// hold `checkedStored` (the stored value the last check showed). So a path typed
// after the check never receives another image's checksum. NoChecksum when the
// file has no header with a computed value.
FixResult fixSmsChecksumFromFile(const std::filesystem::path& source, std::uint16_t checkedStored);

} // namespace orv::sms
