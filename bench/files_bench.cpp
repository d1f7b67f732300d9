// Speed of the one-pass file tools against `cp` of the same bytes, measured in
// the same run on the same disk.

#include "benchutil.h"

#include "platform/core/helpers.h"
#include "romtools/core/join.h"
#include "romtools/core/split.h"
#include "romtools/core/swapfill.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
using namespace orv;

namespace {

constexpr std::uint64_t MiB = 1u << 20;
constexpr int kRuns = 7;

// Missing files are ignored, so this can serve as the preparation of a first run, when no output
// exists yet.
void removeAll(const std::vector<fs::path>& paths)
{
    for (const auto& p : paths) {
        std::error_code ec;
        fs::remove(p, ec);
    }
}

} // namespace

// Each block below measures one tool: its outputs are removed untimed before each run, and the
// median is divided by a cp that writes as many bytes as the tool does. Most blocks read src.bin,
// so no block may delete or change it.
int main()
{
    const fs::path dir = bench::scratchDir();
    const fs::path cpDir = dir / "cp";
    const fs::path src = dir / "src.bin";
    bench::writePatternFile(src, 64 * MiB, 1);
    // Measured once and reused by the byte swap, the HI/LO split and the equal parts, which all
    // turn these 64 MiB into 64 MiB of output.
    const double cp64 = bench::cpMs({src}, cpDir, kRuns);

    {
        // Must be the name the tool itself derives from the tag "S"; with another one the removals
        // would miss the file and later runs would meet an existing output.
        const fs::path out = TaggedOutputName(src.string(), "S");
        const double ms = bench::medianMs(
            kRuns, [&] { rom::byteSwapFile(src, "S", "N", 0xFF); }, [&] { removeAll({out}); });
        bench::report("byte swap 64 MiB (cp of 64 MiB)", ms, cp64, 1.2);
        removeAll({out});
    }
    {
        const fs::path big = dir / "big.bin";
        // The fill reads 64 MiB but writes 128, so its baseline is the copy of a file as large as
        // its output. That file is needed for the cp only and goes right after it.
        bench::writePatternFile(big, 128 * MiB, 2);
        const double cp128 = bench::cpMs({big}, cpDir, kRuns);
        removeAll({big});
        const fs::path out = TaggedOutputName(src.string(), "F");
        const double ms = bench::medianMs(
            kRuns, [&] { rom::fillFile(src, 128 * MiB, 0xFF, "F"); }, [&] { removeAll({out}); });
        bench::report("fill 64 -> 128 MiB (cp of 128 MiB written)", ms, cp128, 2.5);
        removeAll({out});
    }
    {
        // A run writes two files, so both names are needed to give the next run a fresh start.
        const std::vector<fs::path> outs{rom::hiPartName(src.string()), rom::loPartName(src.string())};
        const double ms = bench::medianMs(
            kRuns, [&] { rom::splitHiLo(src); }, [&] { removeAll(outs); });
        bench::report("HI/LO split 64 MiB (cp of 64 MiB)", ms, cp64, 1.25);
    }
    {
        // Halves of 32 MiB each, joined into 64 MiB.
        const fs::path half = dir / "halves";
        fs::create_directories(half);
        const fs::path hi = half / "hi.bin", lo = half / "lo.bin";
        bench::writePatternFile(hi, 32 * MiB, 3);
        bench::writePatternFile(lo, 32 * MiB, 4);
        // cp gets both halves in one command and so writes 64 MiB in total, like the join.
        const double cpHalves = bench::cpMs({hi, lo}, cpDir, kRuns);
        const fs::path out = rom::hiLoJoinOutputName(hi.string(), "J");
        const double ms = bench::medianMs(
            kRuns, [&] { rom::joinHiLo(hi, lo, "J"); }, [&] { removeAll({out}); });
        bench::report("HI/LO join 2 x 32 MiB (cp of both)", ms, cpHalves, 1.25);
        removeAll({hi, lo, out});
    }
    {
        std::vector<fs::path> parts;
        // Part numbers start at 1, and 64 MiB in parts of 8 MiB gives the numbers 1 to 8.
        for (int n = 1; n <= 8; ++n)
            parts.emplace_back(rom::equalPartName(src.string(), static_cast<std::uint64_t>(n)));
        const double ms = bench::medianMs(
            kRuns, [&] { rom::splitEqualParts(src, 8 * MiB); }, [&] { removeAll(parts); });
        bench::report("8 equal parts of 64 MiB (cp of 64 MiB)", ms, cp64, 1.1);
        removeAll(parts);
    }
    {
        std::vector<fs::path> items;
        for (int i = 0; i < 4; ++i) {
            items.push_back(dir / ("item" + std::to_string(i) + ".bin"));
            // Seeds 10 to 13 give each item different contents.
            bench::writePatternFile(items.back(), 16 * MiB, static_cast<std::uint32_t>(10 + i));
        }
        // The four items add up to 64 MiB, the size of the joined file.
        const double cpItems = bench::cpMs(items, cpDir, kRuns);
        const fs::path out = dir / "joined.bin";
        const double ms = bench::medianMs(
            kRuns, [&] { rom::joinFiles(items, out, true); }, [&] { removeAll({out}); });
        bench::report("join 4 x 16 MiB (cp of the 4 files)", ms, cpItems, 1.1);
        removeAll(items);
        removeAll({out});
    }
    return 0;
}
