// Header fields and checksum: the word sum, the big-endian reads and the
// header fields of any image, each against a plain loop over the bytes; and
// the header bytes of any field texts, or the platform's error for a digit.
#include "fuzz/fuzzsupport.h"
#include "platform/core/errors.h"
#include "romtools/core/header.h"
#include "romtools/core/headerfields.h"

#include <cstdint>
#include <cstring>

using namespace orv;

namespace {

// An odd last byte serves as both halves of its word: 12 34 56 gives 0x1234 + 0x5656 = 0x688A. The
// sum stays 64 bits wide, and callers cut it to 16 where they need to.
std::uint64_t wordSum(std::span<const std::uint8_t> bytes)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        sum += bytes[i] * 256u + (i + 1 < bytes.size() ? bytes[i + 1] : bytes[i]);
    return sum;
}

std::uint32_t bigEndian(std::span<const std::uint8_t> image, std::uint64_t offset, int bytes)
{
    std::uint32_t v = 0;
    // Bytes beyond the end count as 0, so a two-byte read at a last byte AB gives AB00. Comparing
    // with the remaining length avoids offset + i, which could wrap for offsets near the maximum.
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | (offset < image.size() && i < image.size() - offset ? image[offset + i] : 0);
    return v;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void checkImage(const fuzz::Bytes& image, fuzz::Input& in)
{
    const std::uint16_t whole =
        image.size() > 0x200 ? static_cast<std::uint16_t>(wordSum(std::span(image).subspan(0x200))) : 0;
    FUZZ_CHECK(md::MegaDriveChecksum(image) == whole);

    md::ChecksumAccumulator acc;
    for (std::size_t at = 0; at < image.size();) {
        // Pieces of 1 to 40 bytes often split a word between two calls, so the accumulator has to
        // carry the odd byte over. The added 1 guarantees progress.
        const std::size_t n = std::min<std::size_t>(image.size() - at, in.u8() % 40 + 1);
        acc.add(std::span(image).subspan(at, n));
        at += n;
    }
    FUZZ_CHECK(acc.sum() == wordSum(image));

    // These cover small, large and nearly overflowing offsets, and the last byte. For an empty
    // image the last entry wraps to the largest value, again an offset past the end.
    const std::uint64_t offsets[] = {in.u16(), in.u32(), SIZE_MAX - (in.u8() & 3), image.size() - 1};
    for (const std::uint64_t o : offsets) {
        FUZZ_CHECK(md::readBigEndian16(image, static_cast<std::size_t>(o)) == bigEndian(image, o, 2));
        FUZZ_CHECK(md::readBigEndian32(image, static_cast<std::size_t>(o)) == bigEndian(image, o, 4));
    }

    // Past the end each field byte repeats the last byte there is (0 before 0x100).
    const auto at = [&](std::size_t i) -> std::uint8_t {
        if (image.size() <= md::kHeaderOffset)
            return 0;
        return image[std::min(i, image.size() - 1)];
    };
    const md::HeaderFieldTexts texts = md::headerFieldTexts(image);
    md::HeaderFieldTexts padded = texts;
    md::padHeaderFields(padded);
    const auto bytes = md::headerBytesFromFields(padded);
    // Padding beforehand must make no difference to the bytes written.
    FUZZ_CHECK(bytes == md::headerBytesFromFields(texts));
    for (std::size_t f = 0; f < md::kFieldCount; ++f) {
        const md::HeaderField& field = md::kHeaderFields[f];
        bool ended = false;
        for (std::size_t i = 0; i < field.size; ++i) {
            const std::uint8_t b = at(field.offset + i);
            // The byte array begins at the header, while field offsets count from the start of the
            // image.
            const std::uint8_t got = bytes[field.offset - md::kHeaderOffset + i];
            if (field.kind == md::FieldKind::Number) {
                FUZZ_CHECK(got == b);
                continue;
            }
            // In a text field the first zero byte ends the text, and the rest becomes blanks: 41
            // 00 42 comes back as 41 20 20. Number fields must come back byte for byte.
            ended = ended || b == 0;
            FUZZ_CHECK(got == (ended ? ' ' : b));
        }
    }
}

void checkTexts(fuzz::Input& in)
{
    md::HeaderFieldTexts fields;
    for (auto& text : fields) {
        const fuzz::Bytes b = in.bytes(in.u8() % 20);
        text.assign(b.begin(), b.end());
    }
    md::HeaderFieldTexts padded = fields;
    md::padHeaderFields(padded);
    // Digits are judged after padding has brought each text to its exact field length, so
    // characters cut off there do not count. Text fields accept any byte.
    bool bad = false;
    for (std::size_t f = 0; f < md::kFieldCount; ++f) {
        FUZZ_CHECK(padded[f].size() == md::fieldTextLength(md::kHeaderFields[f]));
        if (md::kHeaderFields[f].kind == md::FieldKind::Number)
            for (const char c : padded[f])
                bad = bad || !isHexDigit(c);
    }
    // Checks both directions: texts with a bad digit must throw, and good ones must not. The image
    // starts empty, so writeHeaderFields also has to enlarge it to hold the header.
    try {
        const auto bytes = md::headerBytesFromFields(fields);
        FUZZ_CHECK(!bad);
        std::vector<std::uint8_t> image;
        md::writeHeaderFields(image, fields);
        FUZZ_CHECK(std::memcmp(image.data() + md::kHeaderOffset, bytes.data(), bytes.size()) == 0);
    } catch (const PlatformError&) {
        FUZZ_CHECK(bad);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    // The lowest bit of the first byte picks the test, so a single corpus feeds both.
    const bool texts = in.u8() & 1;
    if (texts) {
        checkTexts(in);
        return 0;
    }
    const std::uint16_t length = in.u16();
    const fuzz::Bytes image = in.bytes(length);
    // The input left after the image supplies the piece lengths and offsets, so the image must be
    // taken first.
    checkImage(image, in);
    return 0;
}
