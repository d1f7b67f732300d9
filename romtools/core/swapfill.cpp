/*
 * Turns one source file into one changed copy: words with their bytes exchanged, the file padded
 * to a target size, or a range cut out of it. The three file functions share one order: existence,
 * size checks, output name, refusal check, and only then the output file, which is streamed and
 * committed last. A return before the commit ends the run without a copy, so each new check or
 * stop belongs above it. The result starts as Missing and is filled in on the way, so a refusal
 * still carries the path it was about.
 */
#include "romtools/core/swapfill.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "platform/core/streampass.h"
#include "romtools/core/header.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orv::rom {
namespace fs = std::filesystem;

namespace {

fs::path taggedPath(const fs::path& source, std::string_view tag)
{
    return pathFromUtf8(TaggedOutputName(displayPath(source), tag));
}

// The caller's refusal first; the copy never replaces its own source in any case.
bool refused(const fs::path& output, const fs::path& source, const OutputCheck& mayWrite)
{
    // An empty `mayWrite` is skipped, since calling an empty std::function throws. The same-file
    // test stands outside that condition, so it also holds for callers that pass no check.
    return (mayWrite && !mayWrite(output)) || io::sameFile(output, source);
}

// Rotating each 16-bit lane by 8 exchanges its bytes whatever the host order;
// the simple word loop is what the compiler turns into vector shuffles.
void swapWordLanes(std::uint16_t* w, std::size_t n)
{
    // The shift works on a promoted int, and the cast drops the bits above 16: 0x1234 becomes
    // 0x123400 | 0x12 = 0x123412, then 0x3412.
    for (std::size_t i = 0; i < n; ++i)
        w[i] = static_cast<std::uint16_t>((w[i] << 8) | (w[i] >> 8));
}

// Goes through a local array because `p` may not be aligned for 16-bit access; memcpy takes any
// address. 5000 words run as blocks of 4096 and 904.
void swapWords(std::uint8_t* p, std::size_t words)
{
    constexpr std::size_t kBlock = 4096;
    std::uint16_t lanes[kBlock];
    while (words > 0) {
        const std::size_t n = std::min(words, kBlock);
        std::memcpy(lanes, p, 2 * n);
        swapWordLanes(lanes, n);
        std::memcpy(p, lanes, 2 * n);
        p += 2 * n;
        words -= n;
    }
}

} // namespace

void swapBytePairs(std::span<std::uint8_t> bytes)
{
    swapWords(bytes.data(), bytes.size() / 2);
}

SwapResult byteSwapFile(const fs::path& source, std::string_view normalTag, std::string_view invertedTag,
                        std::uint8_t oddByte, const ProgressFn& progress, const OutputCheck& mayWrite)
{
    SwapResult result;
    if (!io::fileExists(source))
        return result;
    io::InputFile in(source);
    result.sourceSize = in.size();
    // Decides only the flag and the tag of the name. The swap itself is the same both ways, as
    // exchanging the bytes twice gives the first order back.
    result.inverted = md::ReadHeaderTag(source) == "ESAG";
    if (result.sourceSize == 0) {
        result.outcome = SwapOutcome::Empty;
        return result;
    }
    result.outputPath = taggedPath(source, result.inverted ? invertedTag : normalTag);
    if (refused(result.outputPath, source, mayWrite)) {
        result.outcome = SwapOutcome::OutputIsInput;
        return result;
    }

    io::AtomicOutput out(result.outputPath);
    // Held as words so the swap loop needs no copy; the chunk is even-sized,
    // so only the last one can end on half a word, and one spare word takes
    // the odd-size byte.
    std::vector<std::uint16_t> words(io::kStreamBufferSize / 2 + 1);
    auto* bytes = reinterpret_cast<std::uint8_t*>(words.data());
    const std::span<std::uint8_t> chunk(bytes, io::kStreamBufferSize);
    ProgressTicker ticker(progress, result.sourceSize);
    const io::StreamPass pass = io::streamChunks(in, chunk, ticker, [&](std::size_t n) {
        // `n` is the lambda's own copy, so raising it changes just what is swapped and written
        // here. A last chunk of 3 bytes gets `oddByte` at index 3 and goes out as two words,
        // making the copy one byte larger than its source.
        if (n % 2 != 0)
            bytes[n++] = oddByte;
        swapWordLanes(words.data(), n / 2);
        out.write(std::span(bytes, n));
    });
    if (pass.stopped) {
        result.outcome = SwapOutcome::Stopped;
        return result;
    }
    out.commit();
    ticker.finish(pass.bytes);
    result.outcome = SwapOutcome::Swapped;
    return result;
}

FillResult fillFile(const fs::path& source, std::uint64_t targetSize, std::uint8_t fillByte, std::string_view tag,
                    const ProgressFn& progress, const OutputCheck& mayWrite)
{
    FillResult result;
    if (!io::fileExists(source))
        return result;
    io::InputFile in(source);
    result.sourceSize = in.size();
    // With equal and larger sources gone, `targetSize` is above the source size from here on. An
    // empty source is not refused: its copy consists of fill bytes alone.
    if (result.sourceSize == targetSize) {
        result.outcome = FillOutcome::AlreadyThatSize;
        return result;
    }
    if (result.sourceSize > targetSize) {
        result.outcome = FillOutcome::LargerThanTarget;
        return result;
    }
    result.outputPath = taggedPath(source, tag);
    if (refused(result.outputPath, source, mayWrite)) {
        result.outcome = FillOutcome::OutputIsInput;
        return result;
    }

    io::AtomicOutput out(result.outputPath);
    std::vector<std::uint8_t> buffer(io::kStreamBufferSize);
    // Counts against the target size, so the copy and the fill after it move one continuous gauge.
    ProgressTicker ticker(progress, targetSize);
    std::uint64_t done = 0;
    const auto stopped = [&] {
        result.outcome = FillOutcome::Stopped;
        return result;
    };
    // `n` is taken as the running total, not the chunk's size, so `done` stands at the end of the
    // source data when the fill loop takes over.
    if (!io::copyRangeInChunks(out, in, 0, result.sourceSize, buffer, [&](std::uint64_t n) {
            done = n;
            return ticker.tick(done);
        }))
        return stopped();
    // The buffer held source bytes until now; one fill is enough, as the loop below only reads
    // from it.
    std::fill(buffer.begin(), buffer.end(), fillByte);
    while (done < targetSize) {
        // The minimum is taken in 64 bits before the cast, so a large remainder is not cut down on
        // a host with a smaller size_t.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), targetSize - done));
        out.write(std::span(buffer.data(), n));
        done += n;
        if (!ticker.tick(done))
            return stopped();
    }
    out.commit();
    ticker.finish(done);
    result.outcome = FillOutcome::Filled;
    return result;
}

ExtractResult extractPart(const fs::path& source, std::uint64_t start, std::uint64_t partSize, std::string_view tag,
                          const ProgressFn& progress, const OutputCheck& mayWrite)
{
    ExtractResult result;
    if (!io::fileExists(source))
        return result;
    io::InputFile in(source);
    const std::uint64_t size = in.size();
    if (size < partSize) {
        result.outcome = ExtractOutcome::PartLargerThanFile;
        return result;
    }
    // `start > size` has to be tested first, or the unsigned subtraction would wrap to a huge
    // rest. Comparing the rest also avoids `start + partSize`, which could overflow. With size
    // 100, start 90 and part 20, the rest of 10 is too short.
    if (start > size || size - start < partSize) {
        result.outcome = ExtractOutcome::PastEndOfFile;
        return result;
    }
    result.outputPath = taggedPath(source, tag);
    if (refused(result.outputPath, source, mayWrite)) {
        result.outcome = ExtractOutcome::OutputIsInput;
        return result;
    }

    io::AtomicOutput out(result.outputPath);
    std::vector<std::uint8_t> buffer(io::kStreamBufferSize);
    ProgressTicker ticker(progress, partSize);
    if (!io::copyRangeInChunks(out, in, start, partSize, buffer, [&](std::uint64_t n) { return ticker.tick(n); })) {
        result.outcome = ExtractOutcome::Stopped;
        return result;
    }
    out.commit();
    ticker.finish(partSize);
    result.outcome = ExtractOutcome::Extracted;
    return result;
}

} // namespace orv::rom
