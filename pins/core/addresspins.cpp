#include "pins/core/addresspins.h"

#include "platform/core/cp1252.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/mappedfile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <thread>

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

std::uint64_t lowMask(int count)
{
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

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
std::uint64_t nextSubset(std::uint64_t value, std::uint64_t mask)
{
    return ((value | ~mask) + 1) & mask;
}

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
    int bits = 0; // element address bits
    int elementShift = 0;
    std::array<int, 32> from{}; // destination bit k <- source bit from[k]
    int runBits = 0;
    int rowBits = 0;
    int blockBits = 0;                // rows are filled 2^blockBits elements at a time
    std::uint64_t tileMask = 0;       // destination bits of a tile
    std::uint64_t sourceMask = 0;     // source bits of a tile
    std::vector<std::uint64_t> runX;  // source offset of each run of a tile
    std::vector<std::uint64_t> rowAt; // block index of each row of a tile
    // The tile buffer index of row r's element i is rowTake[r] | columnTake[i]:
    // both halves of a destination address feed disjoint source bits.
    std::vector<std::uint32_t> rowTake;
    std::vector<std::uint32_t> columnTake;
    std::uint64_t chunkMask = 0;       // destination bits of a chunk
    int pieceBits = 0;                 // the chunk's lowest bits, which are the destination's too
    std::vector<std::uint64_t> pieceY; // destination offset of each piece of a chunk
    std::vector<std::uint32_t> xLow;   // source address of the destination's low 15 bits
    std::vector<std::uint32_t> xHigh;  // ... and of the rest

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
constexpr int kTileShift = 13;  // tile buffer bytes: both buffers of a tile stay in L1
constexpr int kChunkShift = 21; // output block bytes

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
    plan.rowTake.resize(std::size_t{1} << std::popcount(rowMask));
    for (std::uint64_t r = 0; r < plan.rowTake.size(); ++r)
        plan.rowTake[r] = static_cast<std::uint32_t>(packBits(plan.xDirect(expandBits(r, rowMask)), plan.sourceMask));
    plan.columnTake.resize(std::size_t{1} << plan.rowBits);
    for (std::uint64_t i = 0; i < plan.columnTake.size(); ++i)
        plan.columnTake[i] = static_cast<std::uint32_t>(packBits(plan.xDirect(i), plan.sourceMask));
    // Destination bits wired straight to the tile buffer's own low bits move together.
    while (plan.blockBits < plan.rowBits && plan.columnTake[std::size_t{1} << plan.blockBits] == std::uint32_t{1}
                                                                                                     << plan.blockBits)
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

// A block buffer from whole huge pages where the system gives them: a fresh
// heap block of a few MiB costs more in page faults than its permutation.
class BlockBuffer {
public:
    explicit BlockBuffer(std::size_t bytes)
    {
        constexpr std::size_t kHugePage = std::size_t{2} << 20;
        const std::size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        // One huge page more, to start on a huge-page boundary.
        void* p = ::mmap(nullptr, whole + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            heap_.resize(bytes);
            data_ = heap_.data();
            return;
        }
        base_ = p;
        mapped_ = whole + kHugePage;
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        data_ = static_cast<std::uint8_t*>(p) + ((kHugePage - address % kHugePage) % kHugePage);
#ifdef MADV_HUGEPAGE
        ::madvise(data_, whole, MADV_HUGEPAGE);
#endif
    }
    ~BlockBuffer()
    {
        if (base_ != nullptr)
            ::munmap(base_, mapped_);
    }
    BlockBuffer(const BlockBuffer&) = delete;
    BlockBuffer& operator=(const BlockBuffer&) = delete;
    std::uint8_t* data() const
    {
        return data_;
    }

private:
    void* base_ = nullptr;
    std::size_t mapped_ = 0;
    std::uint8_t* data_ = nullptr;
    std::vector<std::uint8_t> heap_;
};

// The buffers one thread permutes a tile through: its source runs, then its
// destination rows; both stay in L1, so that the rows reach the block as
// whole lines.
struct TileBuffers {
    explicit TileBuffers(std::size_t tileBytes) : runs(tileBytes), rows(tileBytes) {}
    std::vector<std::uint8_t> runs;
    std::vector<std::uint8_t> rows;
};

// Fills the block of the chunk whose destination bits outside the chunk are yc.
template <typename T>
void fillChunk(const TilePlan& plan, std::span<const std::uint8_t> source, std::uint64_t yc, std::uint8_t* block,
               TileBuffers& buffers)
{
    constexpr std::size_t E = sizeof(T);
    const std::uint64_t sourceBytes = source.size();
    const std::uint8_t* const src = source.data();
    const std::uint64_t tilesOfChunk = plan.chunkMask & ~plan.tileMask;
    const std::size_t runBytes = E << plan.runBits;
    const std::size_t rowElements = std::size_t{1} << plan.rowBits;
    const std::size_t rowBytes = rowElements * E;
    const std::size_t blockElements = std::size_t{1} << plan.blockBits;
    const std::uint32_t* const columnTake = plan.columnTake.data();
    std::uint8_t* const runs = buffers.runs.data();
    std::uint8_t* const rows = buffers.rows.data();

    for (std::uint64_t o = 0;;) {
        const std::uint64_t x0 = plan.xOf(yc | o);
        std::uint8_t* const at = block + packBits(o, plan.chunkMask) * E;
        if (x0 * E >= sourceBytes) {
            // No source unit reaches this tile: erased EPROM.
            for (const std::uint64_t row : plan.rowAt)
                std::memset(at + row * E, 0xFF, rowBytes);
        } else {
            const bool whole = ((x0 | plan.sourceMask) + 1) * E <= sourceBytes;
            for (std::size_t j = 0; j < plan.runX.size(); ++j) {
                const std::uint64_t begin = (x0 | plan.runX[j]) * E;
                std::uint8_t* const to = runs + j * runBytes;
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
            for (std::size_t r = 0; r < plan.rowTake.size(); ++r) {
                const std::uint8_t* const in = runs + std::size_t{plan.rowTake[r]} * E;
                std::uint8_t* const d = rows + r * rowBytes;
                if (blockElements == 1 && std::endian::native == std::endian::little) {
                    // Eight bytes assembled, then one store: single small stores
                    // between the scattered loads run at a third of the speed.
                    constexpr std::size_t perWord = 8 / E;
                    for (std::size_t i = 0; i < rowElements; i += perWord) {
                        std::uint64_t word = 0;
                        for (std::size_t k = 0; k < perWord; ++k) {
                            T v;
                            std::memcpy(&v, in + std::size_t{columnTake[i + k]} * E, E);
                            word |= std::uint64_t{v} << (8 * E * k);
                        }
                        std::memcpy(d + i * E, &word, 8);
                    }
                } else {
                    for (std::size_t i = 0; i < rowElements; i += blockElements)
                        std::memcpy(d + i * E, in + std::size_t{columnTake[i]} * E, blockElements * E);
                }
            }
            for (std::size_t r = 0; r < plan.rowAt.size(); ++r)
                std::memcpy(at + plan.rowAt[r] * E, rows + r * rowBytes, rowBytes);
        }
        if (o == tilesOfChunk)
            break;
        o = nextSubset(o, tilesOfChunk);
    }
}

constexpr std::size_t kWriteStep = 256 * 1024;      // progress is told per write of this much
constexpr std::uint64_t kThreadedFrom = 8ull << 20; // images from here on are permuted on worker threads
constexpr unsigned kMostWorkers = 4;

// The chunks of an image in destination order and how they reach the file.
template <typename T> class ChunkWriter {
public:
    ChunkWriter(const TilePlan& plan, std::uint64_t imageBytes, io::AtomicOutput& image, ProgressTicker& ticker)
        : plan_(plan), imageBytes_(imageBytes), image_(image), ticker_(ticker),
          outer_(lowMask(plan.bits) & ~plan.chunkMask)
    {
        // Chunk starts grow with their index; those at or past the image's
        // end (an 8-bit image shorter than the memory) hold nothing of it.
        std::uint64_t low = 0;
        std::uint64_t high = std::uint64_t{1} << std::popcount(outer_);
        while (low < high) {
            const std::uint64_t mid = low + (high - low) / 2;
            if (chunkStart(mid) * sizeof(T) < imageBytes)
                low = mid + 1;
            else
                high = mid;
        }
        count_ = low;
    }
    std::uint64_t count() const { return count_; }
    std::uint64_t chunkStart(std::uint64_t index) const { return expandBits(index, outer_); }
    std::size_t blockBytes() const { return sizeof(T) << std::popcount(plan_.chunkMask); }

    // Writes the block of chunk `index`; false when the callback asked to stop.
    bool write(std::uint64_t index, const std::uint8_t* block)
    {
        constexpr std::size_t E = sizeof(T);
        const std::size_t pieceBytes = E << plan_.pieceBits;
        const std::uint64_t yc = chunkStart(index);
        for (std::size_t p = 0; p < plan_.pieceY.size(); ++p) {
            const std::uint64_t offset = (yc | plan_.pieceY[p]) * E;
            if (offset >= imageBytes_)
                continue;
            const std::uint64_t length = std::min<std::uint64_t>(pieceBytes, imageBytes_ - offset);
            for (std::uint64_t part = 0; part < length; part += kWriteStep) {
                const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kWriteStep, length - part));
                image_.writeAt(offset + part, std::span(block + p * pieceBytes + part, n));
                written_ += n;
                if (!ticker_.tick(written_))
                    return false;
            }
        }
        return true;
    }

private:
    const TilePlan& plan_;
    std::uint64_t imageBytes_;
    io::AtomicOutput& image_;
    ProgressTicker& ticker_;
    std::uint64_t outer_;
    std::uint64_t count_ = 0;
    std::uint64_t written_ = 0;
};

// Worker threads fill the blocks of the chunks while this thread writes them
// in order: the permutation costs more than the write, and the chunks are
// independent. Worker w takes chunks w, w + W, ... into slot chunk % slots.
template <typename T> class ChunkPipeline {
public:
    ChunkPipeline(const TilePlan& plan, std::span<const std::uint8_t> source, ChunkWriter<T>& writer, unsigned workers)
        : plan_(plan), source_(source), writer_(writer), workers_(workers), slots_(2 * workers),
          blocks_(writer.blockBytes() * slots_.size())
    {
        const std::size_t tileBytes = sizeof(T) << std::popcount(plan.tileMask);
        for (std::size_t k = 0; k < slots_.size(); ++k)
            slots_[k].block = blocks_.data() + k * writer.blockBytes();
        buffers_.reserve(workers);
        for (unsigned w = 0; w < workers; ++w)
            buffers_.emplace_back(tileBytes);
        threads_.reserve(workers);
        try {
            for (unsigned w = 0; w < workers; ++w)
                threads_.emplace_back([this, w] { work(w); });
        } catch (...) {
            finish(); // the threads already started must not outlive their pipeline
            throw;
        }
    }
    ~ChunkPipeline() { finish(); }
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    bool run()
    {
        for (std::uint64_t c = 0; c < writer_.count(); ++c) {
            Slot& slot = slots_[c % slots_.size()];
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return slot.chunk == c; });
            }
            if (!writer_.write(c, slot.block))
                return false;
            {
                std::lock_guard lock(mutex_);
                slot.chunk = kFree;
                consumed_ = c + 1;
            }
            changed_.notify_all();
        }
        return true;
    }

private:
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};
    struct Slot {
        std::uint8_t* block = nullptr;
        std::uint64_t chunk = kFree; // the chunk whose block it holds
    };

    void work(unsigned w)
    {
        for (std::uint64_t c = w; c < writer_.count(); c += workers_) {
            Slot& slot = slots_[c % slots_.size()];
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || c < consumed_ + slots_.size(); });
                if (stop_)
                    return;
            }
            fillChunk<T>(plan_, source_, writer_.chunkStart(c), slot.block, buffers_[w]);
            {
                std::lock_guard lock(mutex_);
                slot.chunk = c;
            }
            changed_.notify_all();
        }
    }

    void finish()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
    }

    const TilePlan& plan_;
    std::span<const std::uint8_t> source_;
    ChunkWriter<T>& writer_;
    unsigned workers_;
    std::vector<Slot> slots_;
    BlockBuffer blocks_;
    std::vector<TileBuffers> buffers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t consumed_ = 0;
    bool stop_ = false;
};

template <typename T>
bool permuteTiles(const TilePlan& plan, std::span<const std::uint8_t> source, std::uint64_t imageBytes,
                  io::AtomicOutput& image, ProgressTicker& ticker)
{
    ChunkWriter<T> writer(plan, imageBytes, image, ticker);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto workers = static_cast<unsigned>(std::min<std::uint64_t>({kMostWorkers, cores - 1, writer.count()}));
    if (imageBytes >= kThreadedFrom && workers >= 2) {
        ChunkPipeline<T> pipeline(plan, source, writer, workers);
        return pipeline.run();
    }
    const BlockBuffer block(writer.blockBytes());
    TileBuffers buffers(sizeof(T) << std::popcount(plan.tileMask));
    for (std::uint64_t c = 0; c < writer.count(); ++c) {
        fillChunk<T>(plan, source, writer.chunkStart(c), block.data(), buffers);
        if (!writer.write(c, block.data()))
            return false;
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

PinRunOutcome checkAddressRun(const AddressRequest& request)
{
    if (!io::fileExists(request.source))
        return PinRunOutcome::MissingSource;
    if (io::fileSize(request.source) > addressMemoryBytes(request.sizeIndex))
        return PinRunOutcome::SourceTooLarge;
    const PinRunOutcome pins = checkAddressPins(request.width, request.sizeIndex, request.pins);
    if (pins != PinRunOutcome::Done)
        return pins;
    if (writesOverSource(namedRunResult(request.source, request.tag, " A-MAP.TXT"), request.source))
        return PinRunOutcome::OutputIsSource;
    return PinRunOutcome::Done;
}

PinRunResult permuteAddressLines(const AddressRequest& request, const ProgressFn& progress)
{
    PinRunResult result = namedRunResult(request.source, request.tag, " A-MAP.TXT");
    result.outcome = checkAddressRun(request);
    if (result.outcome != PinRunOutcome::Done)
        return result;

    const std::uint64_t memory = addressMemoryBytes(request.sizeIndex);
    const io::MappedFile source(request.source, io::MappedFile::Access::Populate);
    if (source.size() > memory) { // grown since the size check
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
    source.requireIntact(); // the source shrank under the run
    ticker.finish(imageBytes);
    result.imageSize = image.written();
    commitImageWithMap(image, result.mapPath, addressMapLines(request, displayPath(result.imagePath)),
                       CommitOrder::ImageFirst);
    return result;
}

} // namespace orv::pins
