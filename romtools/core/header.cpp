#include "romtools/core/header.h"

#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "platform/core/mappedfile.h"
#include "platform/core/vectorstate.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace orv::md {

namespace {

// `bytes` are what the file holds from 0x100 on, at most four.
std::string tagFromBytes(std::span<const std::uint8_t> bytes)
{
    std::string tag;
    std::uint8_t last = 0;
    for (std::size_t i = 0; i < kTagSize; ++i) {
        if (i < bytes.size())
            last = bytes[i];
        char c = static_cast<char>(last);
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        tag += c;
    }
    return tag;
}

} // namespace

std::string headerTagOf(std::span<const std::uint8_t> image)
{
    if (image.size() <= kTagOffset)
        return tagFromBytes({});
    return tagFromBytes(image.subspan(kTagOffset, std::min(kTagSize, image.size() - kTagOffset)));
}

std::string ReadHeaderTag(const std::filesystem::path& path)
{
    return tagFromBytes(io::readRange(path, kTagOffset, kTagSize));
}

RomType romTypeOfTag(const std::string& tag)
{
    if (tag == "SEGA")
        return RomType::Normal;
    if (tag == "ESAG")
        return RomType::Inverted;
    return RomType::Unknown;
}

std::uint16_t readBigEndian16(std::span<const std::uint8_t> image, std::size_t offset)
{
    // Byte k of the field, 0 past the image; offset + k never wraps back to its start.
    const auto at = [&](std::size_t k) -> std::uint16_t {
        return offset < image.size() && k < image.size() - offset ? image[offset + k] : 0;
    };
    return static_cast<std::uint16_t>((at(0) << 8) | at(1));
}

std::uint32_t readBigEndian32(std::span<const std::uint8_t> image, std::size_t offset)
{
    const std::uint32_t high = readBigEndian16(image, offset);
    const std::uint32_t low = offset > SIZE_MAX - 2 ? 0 : readBigEndian16(image, offset + 2);
    return (high << 16) | low;
}

namespace {

// Sums the even- and odd-offset bytes of an even-length run. Eight bytes are
// loaded at once and split into four 16-bit lanes per parity; 255 adds at most
// 255 each keep a lane below 65536, so lanes are folded every 255 loads.
void sumPairs(const std::uint8_t* p, std::size_t n, std::uint64_t& even, std::uint64_t& odd)
{
    constexpr std::uint64_t kLow = 0x00FF00FF00FF00FFull;
    const auto fold = [](std::uint64_t lanes) {
        return (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
    };
    while (n >= 8) {
        const std::size_t words = std::min<std::size_t>(n / 8, 255);
        std::uint64_t e = 0, o = 0;
        for (std::size_t i = 0; i < words; ++i) {
            std::uint64_t x;
            std::memcpy(&x, p + 8 * i, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            x = __builtin_bswap64(x);
#endif
            e += x & kLow;        // bytes 0,2,4,6 of the run
            o += (x >> 8) & kLow; // bytes 1,3,5,7
        }
        even += fold(e);
        odd += fold(o);
        p += 8 * words;
        n -= 8 * words;
    }
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        even += p[i];
        odd += p[i + 1];
    }
}

} // namespace

void ChecksumAccumulator::add(std::span<const std::uint8_t> bytes)
{
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    if (n == 0)
        return;
    // The loop below is SSE code: whatever ran before (a repaint, a caller's
    // string routines) may have left AVX state that would halve its speed.
    clearUpperVectorState();
    if (pendingOdd_) {
        odd_ += p[0];
        pendingOdd_ = false;
        ++p;
        --n;
    }
    sumPairs(p, n & ~std::size_t{1}, even_, odd_);
    if (n & 1) {
        lastByte_ = p[n - 1];
        even_ += lastByte_;
        pendingOdd_ = true;
    }
}

std::uint64_t ChecksumAccumulator::sum() const
{
    // A byte without a partner counts a second time as the low byte.
    return even_ * 256 + odd_ + (pendingOdd_ ? lastByte_ : 0);
}

std::uint16_t MegaDriveChecksum(std::span<const std::uint8_t> image)
{
    if (image.size() <= kChecksumStart)
        return 0;
    ChecksumAccumulator acc;
    acc.add(image.subspan(kChecksumStart));
    return acc.checksum();
}

std::string checksumText(std::uint16_t checksum)
{
    return ByteToHex2(static_cast<std::uint8_t>(checksum >> 8)) + ByteToHex2(static_cast<std::uint8_t>(checksum));
}

std::string romEndText(std::uint64_t size)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%08llX", static_cast<unsigned long long>(size - 1));
    return digits;
}

namespace {

void putBigEndian(std::vector<std::uint8_t>& image, std::size_t offset, std::uint32_t value, int bytes)
{
    if (image.size() < offset + static_cast<std::size_t>(bytes))
        image.resize(offset + static_cast<std::size_t>(bytes), 0);
    for (int i = 0; i < bytes; ++i)
        image[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

} // namespace

void writeChecksum(std::vector<std::uint8_t>& image, std::uint16_t checksum)
{
    putBigEndian(image, kChecksumOffset, checksum, 2);
}

void setRomEndAddress(std::vector<std::uint8_t>& image)
{
    // An empty image gives -1, whose low 32 bits are FF FF FF FF.
    const auto end = static_cast<std::uint32_t>(static_cast<std::uint64_t>(image.size()) - 1);
    putBigEndian(image, kRomEndOffset, end, 4);
}

ChecksumCopy copyWithFixedChecksum(const std::filesystem::path& source, const std::filesystem::path& target,
                                   bool setRomEnd, const ProgressFn& progress)
{
    io::InputFile in(source);
    ChecksumCopy result;
    result.size = in.size();
    if (io::sameFile(target, source)) {
        result.outcome = ChecksumCopyOutcome::OutputIsSource;
        return result;
    }

    // The header lies before the summed words: keep it aside, copy the rest,
    // then write the patched header over the front of the copy.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(in.size(), kChecksumStart)));
    in.readExact(head);
    if (setRomEnd)
        putBigEndian(head, kRomEndOffset, static_cast<std::uint32_t>(result.size - 1), 4);
    result.oldChecksum = readBigEndian16(head, kChecksumOffset);

    io::AtomicOutput out(target);
    out.write(head);
    // The words are summed from the file cache through a read-only mapping and
    // copied inside the kernel, so no byte passes through a buffer of ours twice.
    const io::MappedFile image(source);
    const std::span<const std::uint8_t> bytes = image.bytes();
    ChecksumAccumulator acc;
    std::vector<std::uint8_t> buffer(io::kStreamBufferSize);
    ProgressTicker ticker(progress, result.size, 1);
    constexpr std::size_t kStep = 8u << 20;
    for (std::uint64_t at = kChecksumStart; at < bytes.size();) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kStep, bytes.size() - at));
        acc.add(bytes.subspan(static_cast<std::size_t>(at), n));
        out.copyRange(in, at, n, buffer);
        at += n;
        if (!ticker.tick(at)) {
            result.outcome = ChecksumCopyOutcome::Stopped;
            return result; // the output is discarded
        }
    }
    image.requireIntact(); // the source shrank under the run
    result.newChecksum = result.size > kChecksumStart ? acc.checksum() : 0;
    writeChecksum(head, result.newChecksum);
    out.writeAt(0, head);
    out.commit();
    ticker.finish(result.size);
    return result;
}

} // namespace orv::md
