#pragma once
// Simple split into equal parts, HI/LO split into the even- and odd-offset
// bytes, and the HI/LO join that puts them back together. Each streams through
// one reused buffer into outputs that appear only when complete. Sources are
// only read; file failures throw PlatformError and leave no partial output
// behind (parts already committed stay, as each part is its own file).

#include "platform/core/progress.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace orv::rom {

// Most parts a split writes: the names carry six digits and the count was
// made for 16 bits. A larger count is refused, never wrapped to a small one.
inline constexpr std::uint64_t kMaxEqualParts = 65535;

// Folder + part number in six digits + "_" + the source's file name with its
// extension: part 1 of /roms/game.bin is /roms/000001_game.bin.
std::string equalPartName(std::string_view sourcePath, std::uint64_t partNumber);
// The number of parts: whole parts plus one for a rest.
std::uint64_t equalPartCount(std::uint64_t fileSize, std::uint64_t partSize);

enum class EqualPartsOutcome {
    Done,                // every part is written
    Missing,             // no file at the source path
    Empty,               // the source is empty
    PartSizeIsFileSize,  // the part size is the file's size: one part would be the file
    FileSmallerThanPart, // the file is smaller than one part
    TooManyParts,        // more than kMaxEqualParts; nothing written
    Stopped,             // the progress callback asked to stop; the parts written so far stay
    OutputIsInput,       // a part would replace the source; nothing written
};

struct EqualPartsResult {
    EqualPartsOutcome outcome = EqualPartsOutcome::Missing;
    std::uint64_t partCount = 0; // parts written
};

// `partSize` must be above 0 (the size field refuses a zero size before).
// Progress counts source bytes.
EqualPartsResult splitEqualParts(const std::filesystem::path& source, std::uint64_t partSize,
                                 const ProgressFn& progress = {});

// Folder + name without extension + " ( HI ).bin" / " ( LO ).bin".
std::string hiPartName(std::string_view sourcePath);
std::string loPartName(std::string_view sourcePath);

// The even-offset bytes to `hi`, the odd-offset ones to `lo`; `hi` takes
// (n + 1) / 2 bytes and `lo` n / 2.
void splitEvenOdd(std::span<const std::uint8_t> in, std::uint8_t* hi, std::uint8_t* lo);
// The inverse for equal halves: hi[0] lo[0] hi[1] lo[1] ...
void interleave(std::span<const std::uint8_t> hi, const std::uint8_t* lo, std::uint8_t* out);

enum class HiLoSplitOutcome {
    Done,          // both halves are written at hiPath and loPath
    Missing,       // no file at the source path
    Empty,         // the source is empty
    Stopped,       // the progress callback asked to stop; nothing written
    OutputIsInput, // the HI or LO part would replace the source; nothing written
};

struct HiLoSplitResult {
    HiLoSplitOutcome outcome = HiLoSplitOutcome::Missing;
    std::filesystem::path hiPath;
    std::filesystem::path loPath;
};

HiLoSplitResult splitHiLo(const std::filesystem::path& source, const ProgressFn& progress = {});

// Folder of the HI image + tag + ".bin".
std::string hiLoJoinOutputName(std::string_view hiPath, std::string_view tag);

enum class HiLoJoinOutcome {
    Done,            // the joined image is written at outputPath
    HiMissing,       // no file at the HI path
    LoMissing,       // no file at the LO path
    HiEmpty,         // the HI image is empty
    LoEmpty,         // the LO image is empty
    HiSmallerThanLo, // the HI image is shorter than the LO image
    HiMuchLarger,    // HI may be at most one byte longer than LO
    OutputIsInput,   // the output would replace the HI or LO image; nothing written
    Stopped,         // the progress callback asked to stop; nothing written
};

struct HiLoJoinResult {
    HiLoJoinOutcome outcome = HiLoJoinOutcome::HiMissing;
    std::filesystem::path outputPath;
};

// HI and LO bytes in turn; a LO image one byte short is evened with 0xFF and
// that byte cut again, so the output is always HI size + LO size.
HiLoJoinResult joinHiLo(const std::filesystem::path& hi, const std::filesystem::path& lo, std::string_view tag,
                        const ProgressFn& progress = {});

} // namespace orv::rom
