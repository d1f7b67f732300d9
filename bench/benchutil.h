#pragma once
// Shared pieces of the benchmarks: scratch files, a median timer, and the
// `cp` baseline each figure is divided by.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orv::bench {

// A scratch folder under $ORV_BENCH_DIR or the system temp folder, removed at exit.
std::filesystem::path scratchDir();
// Writes n bytes of a repeatable pattern (fast) to path.
void writePatternFile(const std::filesystem::path& path, std::uint64_t n, std::uint32_t seed = 1);
// A multi-game image written to path: `games` Mega Drive images of size/games
// bytes back to back, each with its header (alternately "SEGA MEGA DRIVE " and
// "SEGA GENESIS    ", type GM, named "GAME NUMBER nn", ROM end = its size - 1).
void writeMultiGameFile(const std::filesystem::path& path, std::uint64_t size, std::uint64_t games,
                        std::uint32_t seed = 3);
// Median wall time in milliseconds of `runs` calls; `prepare` and a sync run untimed before each.
double medianMs(int runs, const std::function<void()>& body, const std::function<void()>& prepare = {});
// Median time of `cp src dst` (dst removed before each run).
double cpMs(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& destDir, int runs = 5);
// The median of a few timings.
double median(std::vector<double> values);
// Window benchmarks run offscreen unless a platform is set; call before the QApplication.
void preferOffscreen();
// One result line: name, median, cp median, ratio and the goal.
void report(const std::string& name, double ms, double cp, double goal);
// One result line against another baseline, with a goal in milliseconds.
void reportAgainst(const std::string& name, double ms, const std::string& baseline, double baselineMs, double goalMs);

} // namespace orv::bench
