// Pin re-wiring engines against `cp` of the same bytes, measured in one run.

#include "benchutil.h"

#include "pins/core/addresspins.h"
#include "pins/core/datapins.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::pins;

namespace {

// Takes away both files of a run, the image and the map. Errors are ignored, since the first call
// comes before any run has filled in the paths.
void removeOutputs(const PinRunResult& r)
{
    std::error_code ec;
    fs::remove(r.imagePath, ec);
    fs::remove(r.mapPath, ec);
}

std::vector<int> linesReversed(int count, int lines)
{
    std::vector<int> pins(static_cast<std::size_t>(count));
    std::iota(pins.begin(), pins.end(), 0);
    std::reverse(pins.begin(), pins.begin() + lines);
    return pins;
}

// A board-style wiring: the low lines kept, a few upper lines crossed.
std::vector<int> fewLinesCrossed(int count, int lines)
{
    std::vector<int> pins(static_cast<std::size_t>(count));
    std::iota(pins.begin(), pins.end(), 0);
    // For 26 lines this crosses 25 with 24, and the next swap crosses 12 with 23. Index 12 is
    // fixed, so the table needs at least 13 entries.
    std::swap(pins[static_cast<std::size_t>(lines - 1)], pins[static_cast<std::size_t>(lines - 2)]);
    std::swap(pins[12], pins[static_cast<std::size_t>(lines - 3)]);
    return pins;
}

// Every line on a line drawn at random (a fixed seed, so runs compare).
std::vector<int> linesShuffled(int count, int lines)
{
    std::vector<int> pins(static_cast<std::size_t>(count));
    std::iota(pins.begin(), pins.end(), 0);
    std::mt19937 rng(20240601u);
    // Only the first `lines` entries are shuffled, so the result is still a permutation and the
    // unused upper lines keep their own number. The order repeats with the same standard library,
    // as std::shuffle may differ between libraries.
    std::shuffle(pins.begin(), pins.begin() + lines, rng);
    return pins;
}

double runAddress(const AddressRequest& r, int runs)
{
    // Declared outside the lambdas because the cleaning step needs the paths of the run before it.
    // Cleaning goes before each run, so the last run's files are removed separately at the end.
    PinRunResult last;
    const double ms = bench::medianMs(
        runs, [&] { last = permuteAddressLines(r); }, [&] { removeOutputs(last); });
    if (last.outcome != PinRunOutcome::Done)
        std::fprintf(stderr, "address run failed\n");
    removeOutputs(last);
    return ms;
}

// Linux reports ru_maxrss in KiB, hence the division. It is a high-water mark for the whole
// process and never falls, so a later figure shows only growth beyond all earlier steps.
long peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main()
{
    const fs::path dir = bench::scratchDir();
    const fs::path copies = dir / "cp";
    constexpr std::uint64_t k64MiB = 64ull << 20;

    const fs::path source64 = dir / "source64.bin";
    bench::writePatternFile(source64, k64MiB);
    const double cp64 = bench::cpMs({source64}, copies);

    {
        DataRequest r;
        r.source = source64;
        r.width = DataWidth::Bits16;
        // All 16 data lines are mirrored, so a word 0x0001 becomes 0x8000 and the other way round.
        r.pins = linesReversed(16, 16);
        PinRunResult last;
        const double ms = bench::medianMs(
            5, [&] { last = permuteDataLines(r); }, [&] { removeOutputs(last); });
        removeOutputs(last);
        bench::report("16-bit data-line permutation, 64 MiB", ms, cp64, 1.5);
    }

    {
        AddressRequest r;
        r.source = source64;
        r.width = AddressWidth::Bits8;
        // 26 lines address 2^26 bytes, exactly the 64 MiB of the source, so cp of the source moves
        // as many bytes as the image holds. The table has 30 entries, of which the upper four stay
        // unchanged.
        r.sizeIndex = 15; // 64MB, 26 lines
        r.pins = fewLinesCrossed(30, 26);
        bench::report("8-bit address permutation into 64 MB, lines crossed", runAddress(r, 5), cp64, 2.0);
        r.pins = linesReversed(30, 26);
        bench::report("8-bit address permutation into 64 MB, all reversed", runAddress(r, 5), cp64, 2.0);
        r.pins = linesShuffled(30, 26);
        bench::report("8-bit address permutation into 64 MB, random", runAddress(r, 5), cp64, 2.0);
    }
    std::error_code ec;
    fs::remove(source64, ec);
    // Printed before the 1 GiB part begins, since its peak would hide this one for good.
    std::printf("peak resident set so far: %ld MiB\n", peakRssMiB());

    {
        const fs::path source1G = dir / "source1g.bin";
        bench::writePatternFile(source1G, 1ull << 30);
        const double cp1G = bench::cpMs({source1G}, copies, 3);
        AddressRequest r;
        r.source = source1G;
        r.width = AddressWidth::Bits16;
        // 2^29 words of 2 bytes make 2^30 bytes, the size of the source, so here all 29 entries of
        // the table are in use.
        r.sizeIndex = 19; // 1GB, 29 word lines
        r.pins = fewLinesCrossed(29, 29);
        bench::report("16-bit address permutation into 1 GB, lines crossed", runAddress(r, 3), cp1G, 0);
        std::printf("peak resident set: %ld MiB (the source's mapped pages count in it)\n", peakRssMiB());
        r.pins = linesReversed(29, 29);
        bench::report("16-bit address permutation into 1 GB, all reversed", runAddress(r, 3), cp1G, 0);
        std::printf("peak resident set: %ld MiB\n", peakRssMiB());
        r.pins = linesShuffled(29, 29);
        bench::report("16-bit address permutation into 1 GB, random", runAddress(r, 3), cp1G, 0);
        std::printf("peak resident set: %ld MiB\n", peakRssMiB());
        fs::remove(source1G, ec);
    }
    return 0;
}
