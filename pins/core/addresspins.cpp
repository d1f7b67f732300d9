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

std::uint64_t lowMask(int count) { return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1; }

// The value whose bits at the set bits of `mask` (lowest first) are the low bits of `packed`.
std::uint64_t expandBits(std::uint64_t packed, std::uint64_t mask)
{
    std::uint64_t out = 0;
    for (std::uint64_t m = mask; m != 0 && packed != 0; m &= m - 1, packed >>= 1)
        if (packed & 1)
            out |= m & (~m + 1);
    return out;
}

// The reverse: the bits of `value` at the set bits of `mask`, packed low.
std::uint64_t packBits(std::uint64_t value, std::uint64_t mask)
{
    std::uint64_t out = 0;
    int bit = 0;
    for (std::uint64_t m = mask; m != 0; m &= m - 1, ++bit)
        if (value & m & (~m + 1))
            out |= std::uint64_t{1} << bit;
    return out;
}

// The next subset of `mask` above `value` (which is one), in increasing order.
std::uint64_t nextSubset(std::uint64_t value, std::uint64_t mask) { return ((value | ~mask) + 1) & mask; }

// The permutation in units of 2^elementShift bytes: the lowest unit lines that
// are wired to themselves travel together as one element of up to 8 bytes.
//
// A tile is the set of elements whose destinations differ only in the lowest
// `rowBits` destination bits and in the destination bits fed by the lowest
// `runBits` source bits. Its source is a set of runs of 2^runBits elements and
// its destination a set of rows of 2^rowBits elements, each at least a whole
// cache line. With every line reversed those runs and rows lie a power of two
// apart, where lines taken straight from one to the other evict each other in
// the cache and the TLB; so the runs are first copied into a small tile buffer
// that stays in L1, and the rows are then filled from it through one table.
//
// A chunk is a set of whole tiles that fills one reused output block: the tile
// bits plus the lowest destination bits that fit. Its block goes to the file
// as pieces of consecutive bytes, at most 2^runBits of them (one when the tile
// bits are all low ones), so the image never needs a whole-memory buffer.
struct TilePlan {
    int bits = 0;                        // element address bits
    int elementShift = 0;
    std::array<int, 32> from{};          // destination bit k <- source bit from[k]
    int runBits = 0;
    int rowBits = 0;
    int blockBits = 0;                   // rows are filled 2^blockBits elements at a time
    std::uint64_t tileMask = 0;          // destination bits of a tile
    std::uint64_t sourceMask = 0;        // source bits of a tile
    std::vector<std::uint64_t> runX;     // source offset of each run of a tile
    std::vector<std::uint64_t> rowAt;    // block index of each row of a tile
    std::vector<std::uint16_t> take;     // tile buffer index of each destination element, row by row
    std::uint64_t chunkMask = 0;         // destination bits of a chunk
    int pieceBits = 0;                   // the chunk's lowest bits, which are the destination's too
    std::vector<std::uint64_t> pieceY;   // destination offset of each piece of a chunk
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

constexpr int kLineShift = 6;    // 64-byte cache lines
constexpr int kTileShift = 14;   // tile buffer bytes: it and its table stay in L1 and L2
constexpr int kChunkShift = 20;  // output block bytes

TilePlan makePlan(std::span<const int> pins, int lines, int unitShift)
{
    int identity = 0;
    while (identity < lines && pinSelection(pins, identity) == identity && unitShift + identity < 3)
        ++identity;
    TilePlan plan;
    plan.elementShift = unitShift + identity;
    plan.bits = lines - identity;
    const int n = plan.bits;
    std::array<int, 32> to{};
    for (int k = 0; k < n; ++k) {
        plan.from[static_cast<std::size_t>(k)] = pinSelection(pins, k + identity) - identity;
        to[static_cast<std::size_t>(plan.from[static_cast<std::size_t>(k)])] = k;
    }
    const auto tileOf = [&](int rows, int runs) {
        std::uint64_t mask = lowMask(rows);
        for (int s = 0; s < runs; ++s)
            mask |= std::uint64_t{1} << to[static_cast<std::size_t>(s)];
        return mask;
    };

    // Whole cache lines on both sides at least; then longer runs and rows
    // while the tile buffer stays small.
    const int line = std::min(kLineShift - plan.elementShift, n);
    plan.rowBits = plan.runBits = line;
    const int tileLimit = std::max(kTileShift - plan.elementShift, std::popcount(tileOf(line, line)));
    for (bool grew = true; grew;) {
        grew = false;
        if (plan.rowBits < n && std::popcount(tileOf(plan.rowBits + 1, plan.runBits)) <= tileLimit) {
            ++plan.rowBits;
            grew = true;
        }
        if (plan.runBits < n && std::popcount(tileOf(plan.rowBits, plan.runBits + 1)) <= tileLimit) {
            ++plan.runBits;
            grew = true;
        }
    }
    plan.tileMask = tileOf(plan.rowBits, plan.runBits);
    for (int k = 0; k < n; ++k)
        if (plan.tileMask >> k & 1)
            plan.sourceMask |= std::uint64_t{1} << plan.from[static_cast<std::size_t>(k)];

    // The tile buffer holds the runs in order, so a source element's index in
    // it is its tile source bits packed.
    const std::uint64_t runMask = plan.sourceMask & ~lowMask(plan.runBits);
    plan.runX.resize(std::size_t{1} << std::popcount(runMask));
    for (std::uint64_t j = 0; j < plan.runX.size(); ++j)
        plan.runX[j] = expandBits(j, runMask);
    const std::uint64_t rowMask = plan.tileMask & ~lowMask(plan.rowBits);
    plan.take.resize(std::size_t{1} << std::popcount(plan.tileMask));
    for (std::uint64_t t = 0; t < plan.take.size(); ++t) {
        const std::uint64_t y = expandBits(t >> plan.rowBits, rowMask) | (t & lowMask(plan.rowBits));
        plan.take[t] = static_cast<std::uint16_t>(packBits(plan.xDirect(y), plan.sourceMask));
    }
    // Destination bits wired straight to the tile buffer's own low bits move together.
    const auto movesTogether = [&](int q) {
        for (std::uint64_t t = 0; t < plan.take.size(); ++t)
            if (plan.take[t] != plan.take[t & ~lowMask(q)] + (t & lowMask(q)))
                return false;
        return true;
    };
    while (plan.blockBits < plan.rowBits && movesTogether(plan.blockBits + 1))
        ++plan.blockBits;

    plan.chunkMask = plan.tileMask;
    const int chunkLimit = std::max(kChunkShift - plan.elementShift, std::popcount(plan.tileMask));
    for (int k = 0; k < n && std::popcount(plan.chunkMask) < chunkLimit; ++k)
        plan.chunkMask |= std::uint64_t{1} << k;
    plan.pieceBits = std::countr_one(plan.chunkMask);
    const std::uint64_t pieceMask = plan.chunkMask & ~lowMask(plan.pieceBits);
    plan.pieceY.resize(std::size_t{1} << std::popcount(pieceMask));
    for (std::uint64_t p = 0; p < plan.pieceY.size(); ++p)
        plan.pieceY[p] = expandBits(p, pieceMask);
    plan.rowAt.resize(std::size_t{1} << std::popcount(rowMask));
    for (std::uint64_t r = 0; r < plan.rowAt.size(); ++r)
        plan.rowAt[r] = packBits(expandBits(r, rowMask), plan.chunkMask);

    plan.xLow.resize(std::size_t{1} << std::min(n, 15));
    for (std::uint64_t y = 0; y < plan.xLow.size(); ++y)
        plan.xLow[y] = static_cast<std::uint32_t>(plan.xDirect(y));
    plan.xHigh.resize(std::size_t{1} << std::max(n - 15, 0));
    for (std::uint64_t h = 0; h < plan.xHigh.size(); ++h)
        plan.xHigh[h] = static_cast<std::uint32_t>(plan.xDirect(h << 15));
    return plan;
}

template <typename T>
bool permuteTiles(const TilePlan& plan, std::span<const std::uint8_t> source, std::uint64_t imageBytes,
                  io::AtomicOutput& image, ProgressTicker& ticker)
{
    constexpr std::size_t E = sizeof(T);
    const std::uint64_t sourceBytes = source.size();
    const std::uint8_t* const src = source.data();
    const std::uint64_t tilesOfChunk = plan.chunkMask & ~plan.tileMask;
    const std::uint64_t chunks = lowMask(plan.bits) & ~plan.chunkMask;
    const std::size_t runBytes = E << plan.runBits;
    const std::size_t rowElements = std::size_t{1} << plan.rowBits;
    const std::size_t blockElements = std::size_t{1} << plan.blockBits;
    const std::size_t pieceBytes = E << plan.pieceBits;
    const std::uint64_t tileBytes = E * plan.take.size();
    std::vector<std::uint8_t> block(E << std::popcount(plan.chunkMask));
    std::vector<std::uint8_t> tileBuffer(static_cast<std::size_t>(tileBytes));
    std::uint8_t* const tile = tileBuffer.data();
    std::uint64_t done = 0;

    for (std::uint64_t yc = 0; yc * E < imageBytes;) {
        for (std::uint64_t o = 0;;) {
            const std::uint64_t x0 = plan.xOf(yc | o);
            std::uint8_t* const at = block.data() + packBits(o, plan.chunkMask) * E;
            if (x0 * E >= sourceBytes) {
                // No source unit reaches this tile: erased EPROM.
                for (const std::uint64_t row : plan.rowAt)
                    std::memset(at + row * E, 0xFF, rowElements * E);
            } else {
                const bool whole = ((x0 | plan.sourceMask) + 1) * E <= sourceBytes;
                for (std::size_t j = 0; j < plan.runX.size(); ++j) {
                    const std::uint64_t begin = (x0 | plan.runX[j]) * E;
                    std::uint8_t* const to = tile + j * runBytes;
                    if (whole || begin + runBytes <= sourceBytes) {
                        std::memcpy(to, src + begin, runBytes);
                    } else {
                        // The end of the source: what is there, then the erased value.
                        const std::size_t have = begin < sourceBytes ? static_cast<std::size_t>(sourceBytes - begin) : 0;
                        if (have > 0)
                            std::memcpy(to, src + begin, have);
                        std::memset(to + have, 0xFF, runBytes - have);
                    }
                }
                const std::uint16_t* take = plan.take.data();
                for (const std::uint64_t row : plan.rowAt) {
                    std::uint8_t* const d = at + row * E;
                    if (blockElements == 1) {
                        for (std::size_t i = 0; i < rowElements; ++i)
                            std::memcpy(d + i * E, tile + std::size_t{take[i]} * E, E);
                    } else {
                        for (std::size_t i = 0; i < rowElements; i += blockElements)
                            std::memcpy(d + i * E, tile + std::size_t{take[i]} * E, blockElements * E);
                    }
                    take += rowElements;
                }
            }
            done += tileBytes;
            if (!ticker.tick(std::min(done, imageBytes)))
                return false;
            if (o == tilesOfChunk)
                break;
            o = nextSubset(o, tilesOfChunk);
        }
        for (std::size_t p = 0; p < plan.pieceY.size(); ++p) {
            const std::uint64_t offset = (yc | plan.pieceY[p]) * E;
            if (offset < imageBytes)
                image.writeAt(offset, std::span(block.data() + p * pieceBytes,
                                                static_cast<std::size_t>(std::min<std::uint64_t>(pieceBytes, imageBytes - offset))));
        }
        if (yc == chunks)
            break;
        yc = nextSubset(yc, chunks);
    }
    return true;
}

bool writeImage(std::span<const int> pins, int lines, int unitShift, std::span<const std::uint8_t> source,
                std::uint64_t imageBytes, io::AtomicOutput& image, ProgressTicker& ticker)
{
    if (imageBytes == 0)
        return true;
    const TilePlan plan = makePlan(pins, lines, unitShift);
    switch (plan.elementShift) {
    case 0: return permuteTiles<std::uint8_t>(plan, source, imageBytes, image, ticker);
    case 1: return permuteTiles<std::uint16_t>(plan, source, imageBytes, image, ticker);
    case 2: return permuteTiles<std::uint32_t>(plan, source, imageBytes, image, ticker);
    default: return permuteTiles<std::uint64_t>(plan, source, imageBytes, image, ticker);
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
