/*
 * Supplies the benchmarks with repeatable input files, a timer and result lines. medianMs is the
 * core: callers hand it the work and an untimed preparation, usually the removal of old outputs.
 * cpMs sends a shell cp through that same timer, so the baseline is taken under the same
 * conditions as the tool, and report divides one by the other. The scratch folder is the only
 * shared state: it is created on first request and deleted by a static object's destructor.
 */
#include "benchutil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <unistd.h>

namespace orv::bench {
namespace fs = std::filesystem;

namespace {
struct Scratch {
    fs::path path;
    ~Scratch()
    {
        std::error_code ec;
        // The path stays empty when no scratch folder was requested, and then there is nothing to
        // delete.
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};
// Being static, it is destroyed on a return from main or a call to exit, but not when the process
// is killed or aborts.
Scratch g_scratch;
} // namespace

fs::path scratchDir()
{
    if (g_scratch.path.empty()) {
        const char* base = std::getenv("ORV_BENCH_DIR");
        fs::path root = base ? fs::path(base) : fs::temp_directory_path();
        // The random number keeps benchmarks that run at the same time in separate folders.
        g_scratch.path = root / ("orvbench-" + std::to_string(std::random_device{}()));
        fs::create_directories(g_scratch.path);
    }
    return g_scratch.path;
}

void writePatternFile(const fs::path& path, std::uint64_t n, std::uint32_t seed)
{
    // 2^17 words of 8 bytes make a block of 1 MiB.
    std::vector<std::uint64_t> block(1 << 17);
    std::mt19937_64 rng(seed);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    while (n > 0) {
        for (auto& w : block)
            w = rng();
        // The last block is cut to what is left: 2.5 MiB is written as 1, 1 and 0.5 MiB. So n ends
        // at exactly 0 and the unsigned subtraction cannot wrap.
        const auto bytes = std::min<std::uint64_t>(n, block.size() * 8);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(bytes));
        n -= bytes;
    }
}

void writeMultiGameFile(const fs::path& path, std::uint64_t size, std::uint64_t games, std::uint32_t seed)
{
    std::vector<std::uint8_t> data(size);
    std::mt19937_64 rng(seed);
    // Only whole 8-byte words are filled; a shorter tail stays zero.
    for (std::uint64_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t w = rng();
        std::memcpy(data.data() + i, &w, 8);
    }
    // The number of games must not be 0, and each share needs at least 0x200 bytes for its header.
    // Bytes left over by the division follow the last image as plain pattern.
    const std::uint64_t gameSize = size / games;
    for (std::uint64_t g = 0; g < games; ++g) {
        std::uint8_t* h = data.data() + g * gameSize;
        // Blanks go in first, so the shorter texts written over them are padded with spaces.
        std::memset(h + 0x100, ' ', 0x100);
        std::memcpy(h + 0x100, g % 2 ? "SEGA GENESIS    " : "SEGA MEGA DRIVE ", 16);
        std::memcpy(h + 0x110, "(C)SEGA 1992.JUN", 16);
        char name[48];
        std::snprintf(name, sizeof name, "GAME NUMBER %02llu", static_cast<unsigned long long>(g));
        std::memcpy(h + 0x120, name, std::strlen(name));
        std::memcpy(h + 0x150, name, std::strlen(name));
        std::memcpy(h + 0x180, "GM 00004049-01", 14);
        const auto end = static_cast<std::uint32_t>(gameSize - 1);
        // ROM start and end as big-endian 32-bit numbers. A game of 0x100000 bytes ends at
        // 0x000FFFFF, stored as 00 0F FF FF after four zero bytes for the start.
        const std::uint8_t field[8] = {0,
                                       0,
                                       0,
                                       0,
                                       static_cast<std::uint8_t>(end >> 24),
                                       static_cast<std::uint8_t>(end >> 16),
                                       static_cast<std::uint8_t>(end >> 8),
                                       static_cast<std::uint8_t>(end)};
        std::memcpy(h + 0x1A0, field, 8);
        std::memcpy(h + 0x1F0, "JUE             ", 16);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

double medianMs(int runs, const std::function<void()>& body, const std::function<void()>& prepare)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        // Every run starts with no dirty pages waiting: otherwise the later
        // measurements pay for the writeback of the earlier ones.
        ::sync();
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    // At least one run is needed for this element to exist. For an even count it is the upper of
    // the two middle values.
    return times[times.size() / 2];
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double cpMs(const std::vector<fs::path>& sources, const fs::path& destDir, int runs)
{
    fs::create_directories(destDir);
    std::string cmd = "cp";
    // The single quotes keep a path with spaces in one piece for the shell; the path itself must
    // not contain one.
    for (const auto& s : sources)
        cmd += " '" + s.string() + "'";
    cmd += " '" + destDir.string() + "/'";
    const auto clean = [&] {
        for (const auto& s : sources) {
            std::error_code ec;
            fs::remove(destDir / s.filename(), ec);
        }
    };
    const double ms = medianMs(
        runs,
        [&] {
            if (std::system(cmd.c_str()) != 0)
                std::fprintf(stderr, "cp failed\n");
        },
        clean);
    // medianMs cleans only before each run, so the copies of the last one are removed here.
    clean();
    return ms;
}

void report(const std::string& name, double ms, double cp, double goal)
{
    // 60 ms against a cp of 50 ms is 1.20: ok for a goal of 1.25, MISSED for 1.10. A goal of 0 or
    // less prints no verdict.
    const double ratio = ms / cp;
    std::printf("%-48s %9.1f ms   cp %8.1f ms   %5.2f x cp   goal <= %.2f  %s\n", name.c_str(), ms, cp, ratio, goal,
                goal <= 0 ? "" : (ratio <= goal ? "ok" : "MISSED"));
    std::fflush(stdout);
}

void reportAgainst(const std::string& name, double ms, const std::string& baseline, double baselineMs, double goalMs)
{
    std::printf("%-48s %9.1f ms   %s %8.1f ms   %5.3f x   goal <= %.0f ms  %s\n", name.c_str(), ms, baseline.c_str(),
                baselineMs, ms / baselineMs, goalMs, ms <= goalMs ? "ok" : "MISSED");
    std::fflush(stdout);
}

void preferOffscreen()
{
    // A variable that is set but empty is treated like an unset one.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace orv::bench
