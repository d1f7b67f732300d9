#include "pins/core/datapins.h"

#include "platform/core/cp1252.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#endif

namespace orv::pins {

DataBitTables buildDataBitTables(DataWidth width, std::span<const int> pins)
{
    DataBitTables tables;
    const int count = dataPinCount(width);
    for (int value = 0; value < 256; ++value) {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        for (int k = 0; k < count; ++k) {
            const int s = pinSelection(pins, k);
            if (s < 0 || s >= count)
                continue;
            if (s < 8 && (value >> s & 1))
                low |= static_cast<std::uint16_t>(1u << k);
            if (s >= 8 && (value >> (s - 8) & 1))
                high |= static_cast<std::uint16_t>(1u << k);
        }
        tables.low[static_cast<std::size_t>(value)] = low;
        tables.high[static_cast<std::size_t>(value)] = high;
    }
    return tables;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define ORV_DATAPINS_SSSE3 1
// The share of one output byte that the two nibbles of each input byte give.
__attribute__((target("ssse3"))) inline __m128i lookup(__m128i bytes, const std::uint8_t* lowTable,
                                                       const std::uint8_t* highTable)
{
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i low = _mm_and_si128(bytes, nibble);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    return _mm_or_si128(_mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(lowTable)), low),
                        _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(highTable)), high));
}

// Sixteen units at a time: each input nibble looks up its share of the output
// byte in a 16-entry table (pshufb), and the shares are ORed. The machine's
// baseline lacks pshufb, so this is chosen at run time.
__attribute__((target("ssse3"))) std::size_t permuteNibbles(const DataBitTables& tables, DataWidth width,
                                                            std::uint8_t* p, std::size_t n)
{
    alignas(16) std::uint8_t share[4][2][16];
    for (int v = 0; v < 16; ++v) {
        const std::uint16_t parts[4] = {
            tables.low[static_cast<std::size_t>(v)], tables.low[static_cast<std::size_t>(v << 4)],
            tables.high[static_cast<std::size_t>(v)], tables.high[static_cast<std::size_t>(v << 4)]};
        for (int q = 0; q < 4; ++q) {
            share[q][0][v] = static_cast<std::uint8_t>(parts[q]);
            share[q][1][v] = static_cast<std::uint8_t>(parts[q] >> 8);
        }
    }
    std::size_t i = 0;
    if (width == DataWidth::Bits8) {
        for (; i + 16 <= n; i += 16) {
            const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), lookup(in, share[0][0], share[1][0]));
        }
        return i;
    }
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    for (; i + 32 <= n; i += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        const __m128i b0 = _mm_packus_epi16(_mm_and_si128(a, lowBytes), _mm_and_si128(b, lowBytes));
        const __m128i b1 = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
        const __m128i lo = _mm_or_si128(lookup(b0, share[0][0], share[1][0]), lookup(b1, share[2][0], share[3][0]));
        const __m128i hi = _mm_or_si128(lookup(b0, share[0][1], share[1][1]), lookup(b1, share[2][1], share[3][1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_unpacklo_epi8(lo, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 16), _mm_unpackhi_epi8(lo, hi));
    }
    return i;
}

bool hasNibbleShuffle()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

} // namespace

void permuteDataUnits(const DataBitTables& tables, DataWidth width, std::span<std::uint8_t> bytes)
{
    std::uint8_t* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
#ifdef ORV_DATAPINS_SSSE3
    if (hasNibbleShuffle())
        i = permuteNibbles(tables, width, p, n);
#endif
    if (width == DataWidth::Bits8) {
        for (; i < n; ++i)
            p[i] = static_cast<std::uint8_t>(tables.low[p[i]]);
        return;
    }
    const std::uint16_t* low = tables.low.data();
    const std::uint16_t* high = tables.high.data();
    for (; i + 1 < n; i += 2) {
        const auto w = static_cast<std::uint16_t>(low[p[i]] | high[p[i + 1]]);
        p[i] = static_cast<std::uint8_t>(w);
        p[i + 1] = static_cast<std::uint8_t>(w >> 8);
    }
}

PinRunOutcome checkDataPins(DataWidth width, std::span<const int> pins)
{
    const int count = dataPinCount(width);
    if (hasRepeatedPins(pins, count, count))
        return PinRunOutcome::RepeatedPins;
    // A pin left without a line would carry no image bit at all, and another
    // bit would be lost: refused like a repeated pin.
    if (hasPinWithoutLine(pins, count, count))
        return PinRunOutcome::PinWithoutLine;
    return PinRunOutcome::Done;
}

std::vector<std::string> dataMapLines(DataWidth width, std::span<const int> pins, std::string_view imagePath,
                                      std::string_view dateText)
{
    const bool wide = width == DataWidth::Bits16;
    std::vector<std::string> lines;
    lines.push_back(std::string(kGeneratedByText) + cp1252::fromUtf8(dateText));
    lines.insert(lines.end(), 2, "");
    lines.push_back(wide ? "MODE: 16bits" : "MODE: 8bits");
    lines.insert(lines.end(), 2, "");
    lines.push_back("::::::: DATA PIN MAP :::::::");
    lines.push_back("");
    lines.push_back("ORIGINAL PIN         NEW PIN");
    lines.push_back("");
    for (int k = 0; k < dataPinCount(width); ++k) {
        std::string prefix = "D";
        prefix += std::to_string(k);
        if (wide)
            prefix += k < 10 ? "  ---------------> D" : " ---------------> D";
        else
            prefix += " ----------------> D";
        lines.push_back(pinLine(prefix, pinSelection(pins, k)));
    }
    lines.insert(lines.end(), 3, "");
    lines.push_back("ROM: " + cp1252::fromUtf8(imagePath));
    return lines;
}

PinRunResult permuteDataLines(const DataRequest& request, const ProgressFn& progress)
{
    PinRunResult result = namedRunResult(request.source, request.tag, " D-MAP.TXT");

    result.outcome = checkDataPins(request.width, request.pins);
    if (result.outcome != PinRunOutcome::Done)
        return result;
    if (!io::fileExists(request.source)) {
        result.outcome = PinRunOutcome::MissingSource;
        return result;
    }

    if (writesOverSource(result, request.source)) {
        result.outcome = PinRunOutcome::OutputIsSource;
        return result;
    }

    io::InputFile in(request.source);
    const std::uint64_t total = in.size();
    const bool wide = request.width == DataWidth::Bits16;
    const DataBitTables tables = buildDataBitTables(request.width, request.pins);
    ProgressTicker ticker(progress, total);

    io::AtomicOutput image(result.imagePath);
    std::vector<std::uint8_t> buffer(io::kStreamBufferSize); // even, so only the last block can be odd
    constexpr std::size_t kStep = 64 * 1024;
    std::uint64_t done = 0;
    for (;;) {
        std::size_t n = in.read(buffer);
        if (n == 0)
            break;
        for (std::size_t at = 0; at < n; at += kStep) {
            const std::size_t len = std::min(kStep, n - at);
            permuteDataUnits(tables, request.width, std::span(buffer).subspan(at, len & ~std::size_t{wide}));
            if (!ticker.tick(done + at + len)) {
                result.outcome = PinRunOutcome::Stopped;
                return result;
            }
        }
        if (wide && n % 2 != 0) {
            // The last word of an odd image takes 0xFF as its high byte.
            buffer[n] = 0xFF;
            permuteDataUnits(tables, request.width, std::span(buffer).subspan(n - 1, 2));
            ++n;
        }
        image.write(std::span(buffer).first(n));
        done += n;
    }
    ticker.finish(total);

    result.imageSize = image.written();
    commitImageWithMap(image, result.mapPath,
                       dataMapLines(request.width, request.pins, displayPath(result.imagePath), request.dateText),
                       CommitOrder::MapFirst);
    return result;
}

} // namespace orv::pins
