#pragma once
// Byte swap, fill and extract part: one source in, one tagged copy beside it
// out, streamed through one reused buffer. The source is only ever read.
// File failures throw PlatformError and leave no output behind.

#include "platform/core/progress.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orv::rom {

// Asked with the output's path once a source has passed its own checks, just
// before its copy is written; false refuses the copy (OutputIsInput). A list
// run uses it to keep the sources it has still to read.
using OutputCheck = std::function<bool(const std::filesystem::path& output)>;

// Exchanges the two bytes of every whole word of `bytes` in place; a last odd
// byte stays where it is.
void swapBytePairs(std::span<std::uint8_t> bytes);

enum class SwapOutcome {
    Swapped,       // the copy is written, with the normal tag, or the inverted one when `inverted`
    Missing,       // no file at the path
    Empty,         // the source is empty; nothing written
    Stopped,       // the progress callback asked to stop; nothing written
    OutputIsInput, // the copy would replace the source (or `mayWrite` refused it); nothing written
};

struct SwapResult {
    SwapOutcome outcome = SwapOutcome::Missing;
    // The source's tag reads "ESAG": it was byte-swapped already, and the copy
    // takes the inverted tag.
    bool inverted = false;
    std::filesystem::path outputPath;
    std::uint64_t sourceSize = 0;
};

// Swaps the bytes of every word of `source`; an odd-sized source is first made
// even with `oddByte`, so AA BB CC gives BB AA <oddByte> CC. The copy is named
// with `invertedTag` when the source is byte-swapped already, else `normalTag`.
SwapResult byteSwapFile(const std::filesystem::path& source, std::string_view normalTag, std::string_view invertedTag,
                        std::uint8_t oddByte, const ProgressFn& progress = {}, const OutputCheck& mayWrite = {});

enum class FillOutcome {
    Filled,           // the filled copy is written
    Missing,          // no file at the path
    AlreadyThatSize,  // the source is exactly the target size
    LargerThanTarget, // the source is larger than the target size
    Stopped,          // the progress callback asked to stop; nothing written
    OutputIsInput,    // the copy would replace the source (or `mayWrite` refused it); nothing written
};

struct FillResult {
    FillOutcome outcome = FillOutcome::Missing;
    std::filesystem::path outputPath;
    std::uint64_t sourceSize = 0;
};

// The source followed by (targetSize - source size) copies of `fillByte`.
FillResult fillFile(const std::filesystem::path& source, std::uint64_t targetSize, std::uint8_t fillByte,
                    std::string_view tag, const ProgressFn& progress = {}, const OutputCheck& mayWrite = {});

enum class ExtractOutcome {
    Extracted,          // the part is written
    Missing,            // no file at the path
    PartLargerThanFile, // the part is larger than the file
    PastEndOfFile,      // start + part size runs past the end
    Stopped,            // the progress callback asked to stop; nothing written
    OutputIsInput,      // the copy would replace the source (or `mayWrite` refused it); nothing written
};

struct ExtractResult {
    ExtractOutcome outcome = ExtractOutcome::Missing;
    std::filesystem::path outputPath;
};

// Copies `partSize` bytes from offset `start` of the source.
ExtractResult extractPart(const std::filesystem::path& source, std::uint64_t start, std::uint64_t partSize,
                          std::string_view tag, const ProgressFn& progress = {}, const OutputCheck& mayWrite = {});

} // namespace orv::rom
