#include "pins/core/addresspins.h"

#include "platform/core/cp1252.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/mappedfile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace orv::pins {

int addressLineCount(AddressWidth width, int sizeIndex)
{
    if (sizeIndex < 0 || sizeIndex >= kMemorySizeCount)
        return 0;
    return width == AddressWidth::Bits8 ? addressLines8(sizeIndex) : addressLines16(sizeIndex);
}

std::uint64_t addressMemoryBytes(int sizeIndex)
{
    if (sizeIndex < 0 || sizeIndex >= kMemorySizeCount)
        return 0;
    return memorySizeBytes(sizeIndex);
}

PinRunOutcome checkAddressPins(AddressWidth width, int sizeIndex, std::span<const int> pins)
{
    if (hasRepeatedPins(pins, addressPinCount(width), addressPinsAlwaysListed(width)))
        return PinRunOutcome::RepeatedPins;
    // Every address line needs a pin, or part of the source would land on
    // another part: refused like a repeated pin.
    const int lines = addressLineCount(width, sizeIndex);
    if (hasPinWithoutLine(pins, lines, lines))
        return PinRunOutcome::PinWithoutLine;
    return PinRunOutcome::Done;
}

std::vector<std::string> addressMapLines(const AddressRequest& request, std::string_view imagePath)
{
    const bool alias = request.width == AddressWidth::Bits8 && request.names == AddressNames::Memory16In8Bit;
    const int listedAlways = addressPinsAlwaysListed(request.width);
    const int lines = addressLineCount(request.width, request.sizeIndex);
    std::vector<std::string> out;
    out.push_back(std::string(kGeneratedByText) + cp1252::fromUtf8(request.dateText));
    out.insert(out.end(), 3, "");
    out.push_back("::::::: ADDRESS PIN MAP :::::::");
    out.push_back("");
    out.push_back("ORIGINAL PIN            NEW PIN");
    out.push_back("");
    for (int k = 0; k < addressPinCount(request.width); ++k) {
        bool listed = k < listedAlways;
        if (!listed) {
            if (request.shownColumns.empty())
                listed = k < lines;
            else
                listed = static_cast<std::size_t>(k) < request.shownColumns.size() &&
                         request.shownColumns[static_cast<std::size_t>(k)];
        }
        if (!listed)
            continue;
        std::string prefix = "A";
        prefix += std::to_string(alias ? k - 1 : k);
        prefix.resize(4, ' ');
        prefix += "------------------> A";
        const int s = pinSelection(request.pins, k);
        out.push_back(pinLine(prefix, alias ? s - 1 : s));
    }
    out.insert(out.end(), 3, "");
    out.push_back("FILE: " + cp1252::fromUtf8(imagePath));
    return out;
}

std::uint64_t addressImageLength8(std::span<const int> pins, int lines, std::uint64_t sourceBytes)
{
    if (sourceBytes == 0)
        return 0;
    // Highest destination first: a destination bit can be 1 when some source
    // offset below the size has its line set together with the lines already
    // chosen, and the smallest such offset has only those lines set.
    std::uint64_t forced = 0;
    std::uint64_t highest = 0;
    for (int k = lines - 1; k >= 0; --k) {
        const std::uint64_t candidate = forced | (std::uint64_t{1} << pinSelection(pins, k));
        if (candidate < sourceBytes) {
            forced = candidate;
            highest |= std::uint64_t{1} << k;
        }
    }
    return highest + 1;
}

namespace {

// The permutation in units of 2^elementShift bytes: the lowest unit lines that
// are wired to themselves travel together as one element of up to 8 bytes.
// A tile is the set of elements that share all address bits except the
// destination's cache-line bits and the destination bits fed by the source's
// cache-line bits, so a tile reads and writes whole cache lines on both sides.
// Destination blocks (chunks) hold whole tiles and are written in order.
struct GatherPlan {
    int bits = 0;                        // element address bits
    int elementShift = 0;
    std::array<int, 32> from{};          // destination bit k <- source bit from[k]
    int rowBits = 0;                     // tile bits that are destination bits 0..rowBits-1
    std::vector<std::uint32_t> rowY;     // destination offset of each tile row
    std::vector<std::uint32_t> tileX;    // source offset of each tile element
    std::uint64_t tileXOr = 0;
    std::uint64_t tileYMax = 0;
    int chunkBits = 0;
    std::uint64_t outerMask = 0;         // chunk bits that are not tile bits
    std::vector<std::uint32_t> xLow;     // source address of the destination's low 15 bits
    std::vector<std::uint32_t> xHigh;    // ... and of the rest

    std::uint64_t xDirect(std::uint64_t y) const
    {
        std::uint64_t x = 0;
        for (int k = 0; k < bits; ++k)
            x |= ((y >> k) & 1) << from[static_cast<std::size_t>(k)];
        return x;
    }
    std::uint64_t xOf(std::uint64_t y) const { return xLow[y & 0x7FFF] | xHigh[y >> 15]; }
};

constexpr int kLineShift = 6;   // 64-byte cache lines

GatherPlan makePlan(std::span<const int> pins, int lines, int unitShift)
{
    int identity = 0;
    while (identity < lines && pinSelection(pins, identity) == identity && unitShift + identity < 3)
        ++identity;
    GatherPlan plan;
    plan.elementShift = unitShift + identity;
    plan.bits = lines - identity;
    for (int k = 0; k < plan.bits; ++k)
        plan.from[static_cast<std::size_t>(k)] = pinSelection(pins, k + identity) - identity;

    const int lineBits = std::min(kLineShift - plan.elementShift, plan.bits);
    std::uint64_t tileMask = (std::uint64_t{1} << lineBits) - 1;
    for (int k = 0; k < plan.bits; ++k)
        if (plan.from[static_cast<std::size_t>(k)] < lineBits)
            tileMask |= std::uint64_t{1} << k;
    plan.rowBits = lineBits;
    const int tileBits = std::popcount(tileMask);
    plan.tileX.resize(std::size_t{1} << tileBits);
    plan.rowY.resize(std::size_t{1} << (tileBits - lineBits));
    for (std::uint64_t t = 0; t < plan.tileX.size(); ++t) {
        std::uint64_t y = 0;
        int bit = 0;
        for (int k = 0; k < plan.bits; ++k)
            if (tileMask >> k & 1)
                y |= ((t >> bit++) & 1) << k;
        plan.tileX[t] = static_cast<std::uint32_t>(plan.xDirect(y));
        plan.tileXOr |= plan.tileX[t];
        if ((t & ((std::uint64_t{1} << lineBits) - 1)) == 0)
            plan.rowY[t >> lineBits] = static_cast<std::uint32_t>(y);
    }
    plan.tileYMax = tileMask;

    const int topTileBit = 63 - std::countl_zero(tileMask | 1);
    const int targetBits = std::countr_zero(io::kStreamBufferSize) - plan.elementShift;
    plan.chunkBits = std::min(plan.bits, std::max(targetBits, topTileBit + 1));
    plan.outerMask = ((std::uint64_t{1} << plan.chunkBits) - 1) & ~tileMask;

    plan.xLow.resize(std::size_t{1} << std::min(plan.bits, 15));
    for (std::uint64_t y = 0; y < plan.xLow.size(); ++y)
        plan.xLow[y] = static_cast<std::uint32_t>(plan.xDirect(y));
    plan.xHigh.resize(std::size_t{1} << std::max(plan.bits - 15, 0));
    for (std::uint64_t h = 0; h < plan.xHigh.size(); ++h)
        plan.xHigh[h] = static_cast<std::uint32_t>(plan.xDirect(h << 15));
    return plan;
}

template <typename T>
bool gatherImage(const GatherPlan& plan, std::span<const std::uint8_t> source, std::uint64_t imageBytes,
                 io::AtomicOutput& image, ProgressTicker& ticker)
{
    constexpr std::uint64_t E = sizeof(T);
    const std::uint64_t sourceBytes = source.size();
    const std::uint64_t wholeElements = sourceBytes / E;
    const std::uint64_t anyElements = (sourceBytes + E - 1) / E;
    const std::uint64_t imageElements = (imageBytes + E - 1) / E;
    const std::uint64_t chunkElements = std::uint64_t{1} << plan.chunkBits;
    // Units that no source unit reaches keep the erased-EPROM value.
    const bool fill = imageBytes != sourceBytes;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(chunkElements, imageElements) * E));
    const std::size_t rowLength = std::size_t{1} << plan.rowBits;
    const std::uint8_t* src = source.data();

    for (std::uint64_t base = 0; base < imageElements; base += chunkElements) {
        const std::uint64_t valid = std::min(chunkElements, imageElements - base);
        std::uint8_t* dst = buffer.data();
        if (fill)
            std::memset(dst, 0xFF, static_cast<std::size_t>(valid * E));
        for (std::uint64_t o = 0; o < valid;) {
            const std::uint64_t ox = plan.xOf(base | o);
            if (ox < anyElements) {
                if ((ox | plan.tileXOr) < wholeElements && o + plan.tileYMax < valid) {
                    const std::uint8_t* s = src + ox * E;
                    for (std::size_t j = 0; j < plan.rowY.size(); ++j) {
                        std::uint8_t* d = dst + (o + plan.rowY[j]) * E;
                        const std::uint32_t* xs = plan.tileX.data() + (j << plan.rowBits);
                        for (std::size_t i = 0; i < rowLength; ++i) {
                            T v;
                            std::memcpy(&v, s + std::uint64_t{xs[i]} * E, E);
                            std::memcpy(d + i * E, &v, E);
                        }
                    }
                } else {
                    // A tile at the end of the source or of the image.
                    for (std::size_t t = 0; t < plan.tileX.size(); ++t) {
                        const std::uint64_t y = o + plan.rowY[t >> plan.rowBits] + (t & (rowLength - 1));
                        const std::uint64_t at = (ox + plan.tileX[t]) * E;
                        if (y < valid && at < sourceBytes)
                            std::memcpy(dst + y * E, src + at, static_cast<std::size_t>(std::min(E, sourceBytes - at)));
                    }
                }
            }
            if (!ticker.tick((base + o) * E))
                return false;
            if (o == plan.outerMask)
                break;
            o = ((o | ~plan.outerMask) + 1) & plan.outerMask;
        }
        image.write(std::span(buffer.data(), static_cast<std::size_t>(std::min(valid * E, imageBytes - base * E))));
    }
    return true;
}

bool writeImage(std::span<const int> pins, int lines, int unitShift, std::span<const std::uint8_t> source,
                std::uint64_t imageBytes, io::AtomicOutput& image, ProgressTicker& ticker)
{
    if (imageBytes == 0)
        return true;
    const GatherPlan plan = makePlan(pins, lines, unitShift);
    switch (plan.elementShift) {
    case 0: return gatherImage<std::uint8_t>(plan, source, imageBytes, image, ticker);
    case 1: return gatherImage<std::uint16_t>(plan, source, imageBytes, image, ticker);
    case 2: return gatherImage<std::uint32_t>(plan, source, imageBytes, image, ticker);
    default: return gatherImage<std::uint64_t>(plan, source, imageBytes, image, ticker);
    }
}

} // namespace

PinRunResult permuteAddressLines(const AddressRequest& request, const ProgressFn& progress)
{
    PinRunResult result;
    const std::string sourceText = displayPath(request.source);
    const std::string imageName = taggedImageName(sourceText, request.tag);
    result.imagePath = pathFromUtf8(imageName);
    result.mapPath = pathFromUtf8(mapNameFor(imageName, " A-MAP.TXT"));

    if (!io::fileExists(request.source)) {
        result.outcome = PinRunOutcome::MissingSource;
        return result;
    }
    const std::uint64_t memory = addressMemoryBytes(request.sizeIndex);
    if (io::fileSize(request.source) > memory) {
        result.outcome = PinRunOutcome::SourceTooLarge;
        return result;
    }
    result.outcome = checkAddressPins(request.width, request.sizeIndex, request.pins);
    if (result.outcome != PinRunOutcome::Done)
        return result;

    const io::MappedFile source(request.source, io::MappedFile::Access::Populate);
    if (source.size() > memory) {   // grown since the size check
        result.outcome = PinRunOutcome::SourceTooLarge;
        return result;
    }
    const int lines = addressLineCount(request.width, request.sizeIndex);
    const bool wide = request.width == AddressWidth::Bits16;
    const std::uint64_t imageBytes = wide ? memory : addressImageLength8(request.pins, lines, source.size());

    ProgressTicker ticker(progress, imageBytes);
    io::AtomicOutput image(result.imagePath);
    if (!writeImage(request.pins, lines, wide ? 1 : 0, source.bytes(), imageBytes, image, ticker)) {
        result.outcome = PinRunOutcome::Stopped;
        return result;
    }
    ticker.finish(imageBytes);
    result.imageSize = image.written();
    image.commit();
    writeMapText(result.mapPath, addressMapLines(request, imageName));
    return result;
}

} // namespace orv::pins
