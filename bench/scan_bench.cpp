// The long scans against `cp` of the same bytes: the compare tool with 1 % of
// the bytes differing and its full report written, and the smart split over a
// 64 MiB multi-game image holding 64 games.

#include "benchutil.h"
#include "romtools/core/compare.h"
#include "romtools/core/smartsplit.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using namespace orv;

namespace {

// 67,108,864 bytes, a multiple of 8, so randomBytes fills the buffer to its end.
constexpr std::uint64_t kSize = 64ull << 20;

// The stream is closed on return, so the data has been handed to the system before cp or an engine
// opens the file.
void writeFile(const fs::path& path, const std::vector<std::uint8_t>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Fills eight bytes per draw from a fixed seed, so every run gets the same data. A size that is
// not a multiple of 8 leaves the tail zero: for n = 20, bytes 16 to 19 stay 0.
std::vector<std::uint8_t> randomBytes(std::uint64_t n, std::uint32_t seed)
{
    std::vector<std::uint8_t> data(n);
    std::mt19937_64 rng(seed);
    for (std::uint64_t i = 0; i + 8 <= n; i += 8) {
        const std::uint64_t w = rng();
        std::memcpy(data.data() + i, &w, 8);
    }
    return data;
}

void benchCompare(const fs::path& dir)
{
    const fs::path a = dir / "rom1.bin", b = dir / "rom2.bin", report = dir / "report.txt";
    std::vector<std::uint8_t> data = randomBytes(kSize, 1);
    writeFile(a, data);
    std::mt19937 rng(2);
    std::uint64_t changed = 0;
    // The step is 1 to 199, so no position is visited twice, and about 671,000 of the bytes are
    // changed.
    for (std::uint64_t i = rng() % 100; i < kSize; i += 1 + rng() % 199) { // on average every 100th byte
        // The XOR value is 1 to 255 and never 0, so the byte is sure to differ and `changed` is
        // the exact count the compare has to find.
        data[i] = static_cast<std::uint8_t>(data[i] ^ (1 + rng() % 255));
        ++changed;
    }
    writeFile(b, data);
    data = {};

    const compare::ReportTexts texts{"ROM Type:",
                                     "Differences between ROMS:",
                                     "Bytes (different), more than",
                                     "ROMS are the equals...",
                                     "Normal ( SEGA )",
                                     "with inverted bytes ( SEGA )",
                                     "Unknown"};
    // The baseline copies one of the two images, 64 MiB, although the compare reads both and
    // writes a report as well.
    const double cp = bench::cpMs({a}, dir / "cp");
    std::uint64_t lines = 0;
    const double ms = bench::medianMs(5, [&] {
        lines = compare::compareRoms(a, b, report, texts, {}, [](std::uint64_t, std::uint64_t) {
                    return true;
                }).differences;
    });
    std::printf("  (%llu of %llu bytes differ, report %llu bytes)\n", static_cast<unsigned long long>(lines),
                static_cast<unsigned long long>(kSize), static_cast<unsigned long long>(fs::file_size(report)));
    // Checks the last timed run against the count made above, so that a fast but wrong compare
    // does not go unnoticed.
    if (lines != changed)
        std::printf("  unexpected difference count %llu\n", static_cast<unsigned long long>(changed));
    bench::report("compare, 1 % differ, full report", ms, cp, 4.3);
    fs::remove(a);
    fs::remove(b);
    fs::remove(report);
}

void benchSmartSplit(const fs::path& dir)
{
    constexpr std::uint64_t kGames = 64;
    const fs::path input = dir / "multi.bin";
    const fs::path outDir = dir / "split";
    fs::create_directories(outDir);
    const fs::path inside = outDir / "multi.bin";
    bench::writeMultiGameFile(inside, kSize, kGames);
    // cp reads this copy outside the split folder. copy_file throws if the target exists, so the
    // removal at the end of the function matters when the folder is used again.
    fs::copy_file(inside, input);

    smartsplit::Options options; // the tab's defaults, the first header not skipped
    options.kinds[0] = options.kinds[1] = options.kinds[2] = true;
    options.skipMenuHeader = false;
    // The outputs land beside the image, so everything in the folder goes except the image itself,
    // which each run reads again.
    const auto clean = [&] {
        for (const auto& e : fs::directory_iterator(outDir))
            if (e.path().filename() != "multi.bin")
                fs::remove(e.path());
    };
    const double cp = bench::cpMs({input}, dir / "cp", 9);
    std::uint64_t written = 0;
    const double ms = bench::medianMs(
        9,
        [&] {
            written =
                smartsplit::runSmartSplit(inside, options, {[](std::uint64_t, std::uint64_t) { return true; }, {}, {}})
                    .written;
        },
        clean);
    // Cleaning comes before each run, so the outputs of the ninth are still there.
    clean();
    std::printf("  (%llu games written)\n", static_cast<unsigned long long>(written));
    bench::report("smart-split scan, 64 games in 64 MiB", ms, cp, 1.0);
    fs::remove_all(outDir);
    fs::remove(input);
}

} // namespace

int main()
{
    const fs::path dir = bench::scratchDir();
    // Removes its 64 MiB images before it returns, so the split does not need disk space on top of
    // them.
    benchCompare(dir);
    benchSmartSplit(dir);
    return 0;
}
