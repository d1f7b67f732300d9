// Master System check and fix: the header found, the stored value and the sums
// of the size code's ranges against plain loops; the fixed copy is the image
// with the computed value at 0x7FFA, or nothing when the stored value is not there.
#include "fuzz/fuzzsupport.h"
#include "romtools/core/sms.h"

#include <cstring>
#include <optional>

using namespace orv;

namespace {

// `last` is inclusive and the image's end cuts the range, so UINT64_MAX means up to the end. A
// range that starts past the end or after `last` sums to 0.
std::uint32_t plainSum(const fuzz::Bytes& image, std::uint64_t first, std::uint64_t last)
{
    std::uint32_t sum = 0;
    for (std::uint64_t i = first; i <= last && i < image.size(); ++i)
        sum += image[i];
    return sum;
}

// All 16 header bytes must fit, not just the 8 of the text, because the size code is read at
// offset + 0x0F.
bool hasSignatureAt(const fuzz::Bytes& image, std::uint64_t offset)
{
    return image.size() >= offset + 16 && std::memcmp(image.data() + offset, "TMR SEGA", 8) == 0;
}

fuzz::Bytes makeImage(fuzz::Input& in)
{
    static const std::size_t sizes[] = {0x1FFF, 0x2000, 0x4000, 0x7FFB, 0x8000, 0x8010, 0xC000, 0x10000, 0x20000};
    const std::uint8_t choice = in.u8();
    // Choices 0 to 143 pick from the list, 10 giving 0x2000; the others take any 16-bit length.
    // 0x7FFB is one byte too short to hold the value at 0x7FFA.
    const std::size_t size = choice < 9 * 16 ? sizes[choice % 9] : in.u16();
    const int header = in.u8() % 4; // 0..2: a signature at that header offset, 3: none
    const std::uint8_t code = in.u8(), storedLow = in.u8(), storedHigh = in.u8();
    const fuzz::Bytes fill = in.rest();
    // The fill repeats, so a few input bytes can make a large image.
    fuzz::Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = fill.empty() ? 0 : fill[i % fill.size()];
    // The header goes in after the fill, which would otherwise overwrite it. One that does not fit
    // is left out.
    if (header < 3) {
        const std::uint64_t at = sms::kHeaderOffsets[static_cast<std::size_t>(header)];
        if (image.size() >= at + 16) {
            std::memcpy(image.data() + at, "TMR SEGA", 8);
            image[at + 0x0A] = storedLow;
            image[at + 0x0B] = storedHigh;
            image[at + 0x0F] = code;
        }
    }
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const bool throughFile = in.u8() & 1;
    // Both bounds are read before makeImage, which takes all the remaining input.
    const std::uint64_t first = in.u32(), last = in.u32();
    const fuzz::Bytes image = makeImage(in);

    FUZZ_CHECK(sms::SumBytesRange(image, first, last, 7) ==
               static_cast<std::uint16_t>(7 + plainSum(image, first, last)));
    FUZZ_CHECK(sms::SumBytesRange(image, first, UINT64_MAX, 0) ==
               static_cast<std::uint16_t>(plainSum(image, first, UINT64_MAX)));

    // The first offset in the table's order with a signature wins. Without one, the first offset
    // still serves if 16 bytes fit there, and the signature is reported as absent.
    std::optional<std::uint64_t> at;
    for (const std::uint64_t o : sms::kHeaderOffsets)
        if (!at && hasSignatureAt(image, o))
            at = o;
    const bool signature = at.has_value();
    if (!at && image.size() >= sms::kHeaderOffsets[0] + 16)
        at = sms::kHeaderOffsets[0];
    const auto check = sms::checkImage(image);
    FUZZ_CHECK(check.has_value() == at.has_value());
    if (!check)
        return 0;
    FUZZ_CHECK(check->headerOffset == *at && check->signature == signature);
    const std::uint8_t* h = image.data() + *at;
    FUZZ_CHECK(check->stored == (h[0x0A] | (h[0x0B] << 8)));
    // Only the low four bits are the size code: 0x4C gives 0x0C.
    FUZZ_CHECK(check->sizeCode == (h[0x0F] & 0x0F));
    const auto rule = sms::sizeRuleOf(check->sizeCode);
    FUZZ_CHECK(check->computed.has_value() == rule.has_value());
    if (rule) {
        // Both ends are inclusive, and a secondEnd of 0 means there is no second range.
        std::uint32_t sum = plainSum(image, 0, rule->firstEnd);
        if (rule->secondEnd != 0)
            sum += plainSum(image, 0x8000, rule->secondEnd);
        // The alternative counts the first 0x4000 bytes pageFactor - 1 times, then 0x4000 to
        // 0x7FEF once. With a factor of 2 that is the plain sum up to 0x7FEF.
        const auto alt = static_cast<std::uint16_t>((rule->pageFactor - 1) * plainSum(image, 0, 0x3FFF) +
                                                    plainSum(image, 0x4000, 0x7FEF));
        const auto plain = static_cast<std::uint16_t>(sum);
        // The alternative may stand in only when the plain sum misses the stored value and it
        // matches.
        if (check->alternativeSum)
            FUZZ_CHECK(rule->pageFactor >= 2 && plain != check->stored && alt == check->stored &&
                       *check->computed == alt);
        else
            FUZZ_CHECK(*check->computed == plain);
    }

    if (!throughFile)
        return 0;
    const auto source = fuzz::scratchDir() / "game.sms";
    fuzz::writeFile(source, image);
    const auto fixed = sms::fixSmsChecksum(source, *check);
    // The fix looks at 0x7FFA wherever the header was found, and needs 0x7FFC bytes to hold both
    // halves.
    const bool storedThere = image.size() >= 0x7FFC && (image[0x7FFA] | (image[0x7FFB] << 8)) == check->stored;
    // A missing computed value comes before a mismatch, so it decides the outcome when both hold.
    if (!check->computed) {
        FUZZ_CHECK(fixed.outcome == sms::FixOutcome::NoChecksum);
    } else if (!storedThere) {
        FUZZ_CHECK(fixed.outcome == sms::FixOutcome::StoredMismatch);
    } else {
        FUZZ_CHECK(fixed.outcome == sms::FixOutcome::Written);
        fuzz::Bytes expected = image;
        // Low byte first: 0xABCD is written as CD, AB.
        expected[0x7FFA] = static_cast<std::uint8_t>(*check->computed);
        expected[0x7FFB] = static_cast<std::uint8_t>(*check->computed >> 8);
        FUZZ_CHECK(fuzz::readFile(fixed.target) == expected);
        std::filesystem::remove(fixed.target);
    }
    // The source file must be untouched whatever the outcome.
    FUZZ_CHECK(fuzz::readFile(source) == image);
    return 0;
}
