/*
 * Sums the bytes of a Master System image as its size code directs, compares the result with the
 * stored checksum, and can save a copy that carries the computed one. A check picks a header,
 * looks up the ranges for its size code and adds them up; the result travels in a
 * MasterSystemHeader. The two fixes end in the same copying step but differ in where the sum comes
 * from: one takes it from an earlier check, the other computes it again from the file it has open.
 */
#include "romtools/core/sms.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orv::sms {
namespace fs = std::filesystem;

// Passing one call's result as `init` of the next chains separate ranges into one sum.
std::uint16_t SumBytesRange(std::span<const std::uint8_t> image, std::uint64_t first, std::uint64_t last,
                            std::uint16_t init)
{
    // Besides turning away a reversed range, this keeps `end - first` below from wrapping; an
    // empty image leaves here too.
    if (first > last || first >= image.size())
        return init;
    // `last` may be the largest value: no + 1 before the comparison.
    const std::uint64_t end = last < image.size() ? last + 1 : image.size();
    const std::uint8_t* p = image.data() + first;
    const auto n = static_cast<std::size_t>(end - first);
    // Only the low 16 bits are kept, so a 32-bit sum may wrap freely.
    std::uint32_t sum = init;
    for (std::size_t i = 0; i < n; ++i)
        sum += p[i];
    // The cast takes the sum modulo 65536: 0xFFFF plus a byte of 0x02 is 0x10001 and returns
    // 0x0001.
    return static_cast<std::uint16_t>(sum);
}

std::optional<SizeRule> sizeRuleOf(std::uint8_t sizeCode)
{
    // Ends at 0x1FEF, 0x3FEF and 0x7FEF stop just before a possible header block, which keeps the
    // stored checksum out of its own sum; a second range resumes at 0x8000, right after the block.
    // The page factor follows from the declared size: code 0xF ends at 0x1FFFF, which is 128 KB or
    // 8 pages.
    switch (sizeCode & 0x0F) {
    case 0xA: return SizeRule{0x1FEF, 0, 0};
    case 0xB: return SizeRule{0x3FEF, 0, 1};
    case 0xC: return SizeRule{0x7FEF, 0, 2};
    case 0xD: return SizeRule{0xBFEF, 0, 3}; // runs through the header
    case 0xE: return SizeRule{0x7FEF, 0xFFFF, 4};
    case 0xF: return SizeRule{0x7FEF, 0x1FFFF, 8};
    case 0x0: return SizeRule{0x7FEF, 0x3FFFF, 16};
    case 0x1: return SizeRule{0x7FEF, 0x7FFFF, 32};
    case 0x2: return SizeRule{0x7FEF, 0xFFFFF, 64};
    default: return std::nullopt;
    }
}

std::optional<MasterSystemHeader> CheckSmsHeaderAt(std::span<const std::uint8_t> image, std::uint64_t offset,
                                                   bool testSignature)
{
    if (image.size() < offset + kHeaderSize)
        return std::nullopt;
    const std::uint8_t* h = image.data() + offset;
    const bool signature = std::memcmp(h, kSignature, kSignatureSize) == 0;
    if (testSignature && !signature)
        return std::nullopt;

    MasterSystemHeader check;
    check.headerOffset = offset;
    check.signature = signature;
    check.stored = static_cast<std::uint16_t>(h[kStoredChecksumField] | (h[kStoredChecksumField + 1] << 8));
    check.sizeCode = h[kSizeCodeField] & 0x0F;
    const auto rule = sizeRuleOf(check.sizeCode);
    // A header without a rule is still returned, with `computed` left empty; callers test for that
    // and report NoChecksum.
    if (!rule)
        return check;

    // The ranges are file offsets whatever the header's place.
    std::uint16_t sum = SumBytesRange(image, 0, rule->firstEnd, 0);
    if (rule->secondEnd != 0)
        sum = SumBytesRange(image, 0x8000, rule->secondEnd, sum);
    if (sum != check.stored && rule->pageFactor >= 2) {
        // Some images count the first 16 KB page once per page of the declared size.
        const std::uint16_t page0 = SumBytesRange(image, 0x0000, 0x3FFF, 0);
        // With factor 8 the first page enters seven times, then 0x4000 to 0x7FEF once. With factor
        // 2 the result equals the plain sum over 0 to 0x7FEF, so it cannot settle a mismatch
        // there.
        const auto init = static_cast<std::uint16_t>(static_cast<std::uint32_t>(rule->pageFactor - 1) * page0);
        const std::uint16_t alt = SumBytesRange(image, 0x4000, 0x7FEF, init);
        if (alt == check.stored) {
            sum = alt;
            check.alternativeSum = true;
        }
    }
    // When neither sum matches, the plain one is kept, and that is the value a fix writes.
    check.computed = sum;
    return check;
}

std::optional<MasterSystemHeader> checkImage(std::span<const std::uint8_t> image)
{
    // The order decides when several blocks carry the signature: 0x7FF0 wins.
    for (const std::uint64_t offset : kHeaderOffsets)
        if (auto check = CheckSmsHeaderAt(image, offset, true))
            return check;
    // This fallback needs at least 0x8000 bytes, so a shorter image without a signature gives no
    // header.
    return CheckSmsHeaderAt(image, kHeaderOffsets[0], false);
}

CheckResult CheckSmsChecksum(const fs::path& path)
{
    CheckResult result;
    if (!io::fileExists(path)) {
        result.outcome = CheckOutcome::Missing;
        return result;
    }
    const io::Bytes image = io::readRange(path, 0, kLongestSummedImage);
    result.header = checkImage(image);
    if (!result.header)
        result.outcome = CheckOutcome::NoHeader;
    else if (!result.header->computed)
        result.outcome = CheckOutcome::NoChecksum;
    else
        result.outcome = result.header->correct() ? CheckOutcome::Correct : CheckOutcome::Wrong;
    return result;
}

fs::path fixedCopyPath(const fs::path& source)
{
    const std::string text = displayPath(source);
    const std::string name = FolderWithSeparator(text) + FileNameNoExt(text) + " FIX-CS-SMS.SMS";
    return pathFromUtf8(name);
}

namespace {

// The copy of `in` beside `source` with `computed` little-endian at 0x7FFA.
FixResult writeFixedCopy(const fs::path& source, const io::InputFile& in, std::uint16_t computed)
{
    FixResult result;
    result.target = fixedCopyPath(source);
    if (io::sameFile(result.target, source)) {
        result.outcome = FixOutcome::OutputIsSource;
        return result;
    }
    io::AtomicOutput out(result.target);
    std::vector<std::uint8_t> buffer(io::kStreamBufferSize);
    out.copyRange(in, 0, in.size(), buffer);
    const std::uint8_t fixed[2] = {static_cast<std::uint8_t>(computed), static_cast<std::uint8_t>(computed >> 8)};
    // Has to follow the full copy, which would otherwise put the old two bytes back.
    out.writeAt(kFixChecksumOffset, fixed);
    out.commit();
    result.outcome = FixOutcome::Written;
    return result;
}

} // namespace

FixResult fixSmsChecksum(const fs::path& source, const MasterSystemHeader& check)
{
    FixResult result;
    if (!io::fileExists(source)) {
        result.outcome = FixOutcome::Missing;
        return result;
    }
    if (!check.computed) {
        result.outcome = FixOutcome::NoChecksum;
        return result;
    }
    io::InputFile in(source);
    std::uint8_t field[2] = {0, 0};
    if (in.size() < kFixChecksumOffset + 2 || in.readAt(kFixChecksumOffset, field) != 2 ||
        (field[0] | (field[1] << 8)) != check.stored) {
        result.outcome = FixOutcome::StoredMismatch;
        return result;
    }

    return writeFixedCopy(source, in, *check.computed);
}

FixResult fixSmsChecksumFromFile(const fs::path& source, std::uint16_t checkedStored)
{
    FixResult result;
    if (!io::fileExists(source)) {
        result.outcome = FixOutcome::Missing;
        return result;
    }
    // One open file gives the header, the checksum and the bytes of the copy.
    io::InputFile in(source);
    io::Bytes head(static_cast<std::size_t>(std::min(in.size(), kLongestSummedImage)));
    // Cut to the bytes really read, so the size test and the sums below do not take unread zeros
    // for image data.
    head.resize(in.readAt(0, head));
    const bool holdsStored = head.size() >= kFixChecksumOffset + 2 &&
                             (head[kFixChecksumOffset] | (head[kFixChecksumOffset + 1] << 8)) == checkedStored;
    if (!holdsStored) {
        result.outcome = FixOutcome::StoredMismatch;
        return result;
    }
    const auto check = checkImage(head);
    if (!check || !check->computed) {
        result.outcome = FixOutcome::NoChecksum;
        return result;
    }

    return writeFixedCopy(source, in, *check->computed);
}

} // namespace orv::sms
