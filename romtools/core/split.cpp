/*
 * Cuts a ROM file into equal parts or into its even and odd bytes, and joins such a HI and LO pair
 * again. Each of the three file operations turns away unsuitable input before it creates an
 * output, then streams the data through one reused buffer and commits an output once its bytes are
 * written. When the progress callback asks to stop, the run ends with a Stopped outcome and the
 * output in hand stays uncommitted.
 */
#include "romtools/core/split.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "platform/core/streampass.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace orv::rom {
namespace fs = std::filesystem;

namespace {

std::string fileNameWithExt(std::string_view path)
{
    return std::string(path.substr(FolderWithSeparator(path).size()));
}

} // namespace

// Zero-padding to six digits keeps the parts in order when sorted by name: part 1 of game.bin is
// 000001_game.bin. Six is a minimum width, and the buffer has room for the 20 digits of the
// largest 64-bit number.
std::string equalPartName(std::string_view sourcePath, std::uint64_t partNumber)
{
    char number[24];
    std::snprintf(number, sizeof number, "%06llu", static_cast<unsigned long long>(partNumber));
    return FolderWithSeparator(sourcePath) + number + "_" + fileNameWithExt(sourcePath);
}

// Rounds up by testing the remainder, as adding partSize - 1 first could wrap: 10 bytes in parts
// of 4 give 2 + 1 = 3.
std::uint64_t equalPartCount(std::uint64_t fileSize, std::uint64_t partSize)
{
    if (partSize == 0)
        return 0;
    return fileSize / partSize + (fileSize % partSize != 0 ? 1 : 0);
}

EqualPartsResult splitEqualParts(const fs::path& source, std::uint64_t partSize, const ProgressFn& progress)
{
    EqualPartsResult result;
    if (!io::fileExists(source))
        return result;
    io::InputFile in(source);
    const std::uint64_t size = in.size();
    if (size == 0) {
        result.outcome = EqualPartsOutcome::Empty;
        return result;
    }
    if (size == partSize) {
        result.outcome = EqualPartsOutcome::PartSizeIsFileSize;
        return result;
    }
    // A part size of zero shares this outcome. Past this point partSize lies between 1 and size -
    // 1, so there are at least two parts.
    if (size < partSize || partSize == 0) {
        result.outcome = EqualPartsOutcome::FileSmallerThanPart;
        return result;
    }
    const std::uint64_t count = equalPartCount(size, partSize);
    if (count > kMaxEqualParts) {
        result.outcome = EqualPartsOutcome::TooManyParts;
        return result;
    }

    const std::string sourceText = displayPath(source);
    // Tests every part name before the first part is written, so a clash at a late number cannot
    // leave earlier parts behind.
    for (std::uint64_t n = 1; n <= count; ++n)
        if (io::sameFile(pathFromUtf8(equalPartName(sourceText, n)), source)) {
            result.outcome = EqualPartsOutcome::OutputIsInput;
            return result;
        }
    std::vector<std::uint8_t> buffer(io::kStreamBufferSize);
    ProgressTicker ticker(progress, size);
    std::uint64_t done = 0;
    for (std::uint64_t n = 1; n <= count; ++n) {
        io::AtomicOutput out(pathFromUtf8(equalPartName(sourceText, n)));
        // `done` carries the file position from part to part, and `size` cuts the last one short:
        // 10 bytes in parts of 4 give 0 to 4, 4 to 8 and 8 to 10, ends excluded.
        const std::uint64_t start = done;
        const std::uint64_t end = std::min(size, start + partSize);
        // The callback's `n` counts bytes within this part and hides the part number; adding
        // `start` makes it a position in the whole file.
        if (!io::copyRangeInChunks(out, in, start, end - start, buffer, [&](std::uint64_t n) {
                done = start + n;
                return ticker.tick(done);
            })) {
            result.outcome = EqualPartsOutcome::Stopped;
            return result;
        }
        out.commit();
        // Set after the commit, so a stop during part 3 leaves it at 2.
        result.partCount = n;
    }
    ticker.finish(done);
    result.outcome = EqualPartsOutcome::Done;
    return result;
}

std::string hiPartName(std::string_view sourcePath)
{
    return FolderWithSeparator(sourcePath) + FileNameNoExt(sourcePath) + " ( HI ).bin";
}

std::string loPartName(std::string_view sourcePath)
{
    return FolderWithSeparator(sourcePath) + FileNameNoExt(sourcePath) + " ( LO ).bin";
}

namespace {

// Plain strided loops over non-aliasing arrays: the compiler packs them into
// vector shuffles.
void splitPairs(const std::uint8_t* __restrict in, std::size_t pairs, std::uint8_t* __restrict hi,
                std::uint8_t* __restrict lo)
{
    for (std::size_t i = 0; i < pairs; ++i) {
        hi[i] = in[2 * i];
        lo[i] = in[2 * i + 1];
    }
}

void joinPairs(const std::uint8_t* __restrict hi, const std::uint8_t* __restrict lo, std::size_t pairs,
               std::uint8_t* __restrict out)
{
    for (std::size_t i = 0; i < pairs; ++i) {
        out[2 * i] = hi[i];
        out[2 * i + 1] = lo[i];
    }
}

} // namespace

// HI takes the bytes at even offsets, LO those at odd ones. `hi` needs room for (size + 1) / 2
// bytes and `lo` for size / 2: 5 bytes in give 3 and 2.
void splitEvenOdd(std::span<const std::uint8_t> in, std::uint8_t* hi, std::uint8_t* lo)
{
    const std::size_t pairs = in.size() / 2;
    splitPairs(in.data(), pairs, hi, lo);
    if (in.size() % 2 != 0)
        hi[pairs] = in[in.size() - 1];
}

// The length comes from `hi` alone, so `lo` must hold as many bytes and `out` twice as many.
void interleave(std::span<const std::uint8_t> hi, const std::uint8_t* lo, std::uint8_t* out)
{
    joinPairs(hi.data(), lo, hi.size(), out);
}

HiLoSplitResult splitHiLo(const fs::path& source, const ProgressFn& progress)
{
    HiLoSplitResult result;
    if (!io::fileExists(source))
        return result;
    io::InputFile in(source);
    const std::uint64_t size = in.size();
    if (size == 0) {
        result.outcome = HiLoSplitOutcome::Empty;
        return result;
    }
    const std::string sourceText = displayPath(source);
    result.hiPath = pathFromUtf8(hiPartName(sourceText));
    result.loPath = pathFromUtf8(loPartName(sourceText));
    if (io::sameFile(result.hiPath, source) || io::sameFile(result.loPath, source)) {
        result.outcome = HiLoSplitOutcome::OutputIsInput;
        return result;
    }

    io::AtomicOutput hiOut(result.hiPath);
    io::AtomicOutput loOut(result.loPath);
    // One buffer: the source chunk, then its HI bytes (one spare for an odd
    // last chunk), then its LO bytes. The chunk is even-sized, so only the last
    // one can leave HI a byte ahead.
    constexpr std::size_t kChunk = io::kStreamBufferSize;
    std::vector<std::uint8_t> buffer(kChunk + (kChunk / 2 + 1) + kChunk / 2);
    std::uint8_t* const chunk = buffer.data();
    std::uint8_t* const hi = chunk + kChunk;
    std::uint8_t* const lo = hi + kChunk / 2 + 1;
    ProgressTicker ticker(progress, size);
    const io::StreamPass pass = io::streamChunks(in, std::span(chunk, kChunk), ticker, [&](std::size_t n) {
        splitEvenOdd(std::span(chunk, n), hi, lo);
        hiOut.write(std::span(hi, (n + 1) / 2));
        loOut.write(std::span(lo, n / 2));
    });
    if (pass.stopped) {
        result.outcome = HiLoSplitOutcome::Stopped;
        return result;
    }
    // Both commits wait for the whole pass, so a stop publishes neither half.
    hiOut.commit();
    loOut.commit();
    ticker.finish(pass.bytes);
    result.outcome = HiLoSplitOutcome::Done;
    return result;
}

// Only the folder of `hiPath` is used and the tag becomes the whole file name, so pairs joined in
// one folder under the same tag share an output name.
std::string hiLoJoinOutputName(std::string_view hiPath, std::string_view tag)
{
    return FolderWithSeparator(hiPath) + std::string(tag) + ".bin";
}

HiLoJoinResult joinHiLo(const fs::path& hiSource, const fs::path& loSource, std::string_view tag,
                        const ProgressFn& progress)
{
    HiLoJoinResult result;
    const auto refuse = [&](HiLoJoinOutcome outcome) {
        result.outcome = outcome;
        return result;
    };
    if (!io::fileExists(hiSource))
        return refuse(HiLoJoinOutcome::HiMissing);
    if (!io::fileExists(loSource))
        return refuse(HiLoJoinOutcome::LoMissing);
    io::InputFile hiIn(hiSource);
    io::InputFile loIn(loSource);
    const std::uint64_t hiSize = hiIn.size();
    const std::uint64_t loSize = loIn.size();
    if (hiSize == 0)
        return refuse(HiLoJoinOutcome::HiEmpty);
    if (loSize == 0)
        return refuse(HiLoJoinOutcome::LoEmpty);
    if (hiSize < loSize)
        return refuse(HiLoJoinOutcome::HiSmallerThanLo);
    // The subtraction cannot wrap, as HI is at least as large as LO here. A difference of one is
    // what splitting an odd-sized image gives.
    if (hiSize - loSize > 1)
        return refuse(HiLoJoinOutcome::HiMuchLarger);
    result.outputPath = pathFromUtf8(hiLoJoinOutputName(displayPath(hiSource), tag));
    if (io::sameFile(result.outputPath, hiSource) || io::sameFile(result.outputPath, loSource))
        return refuse(HiLoJoinOutcome::OutputIsInput);

    io::AtomicOutput out(result.outputPath);
    // HI and LO chunks of equal length side by side, the joined chunk after.
    constexpr std::size_t kHalf = io::kStreamBufferSize / 2;
    std::vector<std::uint8_t> buffer(4 * kHalf);
    std::uint8_t* const hi = buffer.data();
    std::uint8_t* const lo = hi + kHalf;
    std::uint8_t* const joined = lo + kHalf;
    const std::uint64_t total = hiSize + loSize;
    ProgressTicker ticker(progress, total);
    std::uint64_t hiDone = 0;
    std::uint64_t loDone = 0;
    while (hiDone < hiSize) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kHalf, hiSize - hiDone));
        // `m` falls one short of `n` only in the last chunk of an odd-sized pair, and may then be
        // 0. With 3 HI and 2 LO bytes, n is 3 and m is 2: six bytes are joined and five written.
        const auto m = static_cast<std::size_t>(std::min<std::uint64_t>(n, loSize - loDone));
        hiIn.readExact(std::span(hi, n));
        loIn.readExact(std::span(lo, m));
        // The LO image one byte short: even it with 0xFF, then leave that byte out.
        if (m < n)
            lo[m] = 0xFF;
        interleave(std::span(hi, n), lo, joined);
        out.write(std::span(joined, n + m));
        hiDone += n;
        loDone += m;
        // Asked after the last chunk as well, so a stop there still leaves the joined file
        // uncommitted.
        if (!ticker.tick(hiDone + loDone))
            return refuse(HiLoJoinOutcome::Stopped);
    }
    out.commit();
    ticker.finish(hiDone + loDone);
    result.outcome = HiLoJoinOutcome::Done;
    return result;
}

} // namespace orv::rom
