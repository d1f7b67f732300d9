/*
 * Joins small scratch files and checks that the output holds the items' bytes in list order, and
 * that a refused, stopped or empty join leaves the output name as it was. Tests that touch files
 * make their own TempDir, so nothing carries over between them. One table of cases drives the
 * check made before a join and then the join itself, which must refuse for the same reason. A
 * second table drives the warnings, which are derived from the sizes and tags of generated images.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "platform/core/errors.h"
#include "romtools/core/join.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orv;
using orv::test::Bytes;
namespace fs = std::filesystem;

namespace {

// Builds the expected output independently of the joiner by appending the parts in order. A part
// listed twice is appended twice, and an empty list gives empty bytes.
Bytes concat(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(Join, OutputPath)
{
    EXPECT_EQ(rom::joinOutputPath("/out", "Joined_ROM.bin"), "/out/Joined_ROM.bin");
    EXPECT_EQ(rom::joinOutputPath("/out/", "x"), "/out/x");
    EXPECT_EQ(rom::joinDefaultFileName("Joined_ROM"), "Joined_ROM.bin");
}

TEST(Join, FilesInListOrder)
{
    test::TempDir dir;
    const Bytes a = test::patternBytes(3, 1), b = test::patternBytes(5, 2);
    test::writeBytes(dir / "a.bin", a);
    test::writeBytes(dir / "b.bin", b);
    // Overwriting can stay off here because out.bin does not exist yet. The second join below has
    // to turn it on, since this one leaves an 8-byte file (3 + 5) behind.
    rom::JoinResult r = rom::joinFiles({dir / "a.bin", dir / "b.bin"}, dir / "out.bin", false);
    ASSERT_EQ(r.outcome, rom::JoinOutcome::Done);
    EXPECT_EQ(r.written, 8u);
    EXPECT_FALSE(r.hadErrors());
    EXPECT_EQ(test::readBytes(dir / "out.bin"), concat({a, b}));
    r = rom::joinFiles({dir / "b.bin", dir / "a.bin"}, dir / "out.bin", true);
    ASSERT_EQ(r.outcome, rom::JoinOutcome::Done);
    EXPECT_EQ(test::readBytes(dir / "out.bin"), concat({b, a}));
    // The items are only read, so both must still hold their bytes after two joins.
    EXPECT_EQ(test::readBytes(dir / "a.bin"), a);
    EXPECT_EQ(test::readBytes(dir / "b.bin"), b);
}

TEST(Join, LargeFilesAndRepeatedItems)
{
    test::TempDir dir;
    // The extra 5 bytes keep the first file from being a multiple of any larger power-of-two
    // block, so a copy made in such blocks has a short piece in the middle of the output as well
    // as at its end.
    const Bytes a = test::patternBytes((2u << 20) + 5, 1), b = test::patternBytes(1u << 20, 2);
    test::writeBytes(dir / "a.bin", a);
    test::writeBytes(dir / "b.bin", b);
    // Keep the figures of the latest progress call. After a complete run the two must be equal,
    // and a repeated item counts each time it is listed: 2 * 2097157 + 1048576 = 5242890 bytes.
    std::uint64_t lastDone = 0, lastTotal = 0;
    const auto r = rom::joinFiles({dir / "a.bin", dir / "b.bin", dir / "a.bin"}, dir / "out.bin", false,
                                  [&](std::uint64_t done, std::uint64_t total) {
                                      lastDone = done;
                                      lastTotal = total;
                                      return true;
                                  });
    ASSERT_EQ(r.outcome, rom::JoinOutcome::Done);
    EXPECT_EQ(test::readBytes(dir / "out.bin"), concat({a, b, a}));
    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_EQ(lastTotal, 2 * a.size() + b.size());
}

using orv::test::PrintTo;

// One row of the start-check table. The row decides which files are listed and whether an old
// output is already there; the test body creates everything else.
struct StartCase {
    const char* name;
    std::vector<std::string> items; // names in the scratch folder; "" stands for the output's own spelling
    bool outputExists;
    bool overwrite;
    rom::JoinStart outcome;
    // Compared only when the outcome is OutputIsInput, as the zero-based position in items. In the
    // other rows the 0 is a filler.
    std::size_t conflictIndex;
};

class JoinStartTest : public ::testing::TestWithParam<StartCase> {};

// Each refusal is checked twice, once from checkJoinStart alone and once from joinFiles, which
// must make the same decision itself and touch neither the old output nor the first item.
TEST_P(JoinStartTest, RefusesBeforeWriting)
{
    const StartCase& c = GetParam();
    test::TempDir dir;
    fs::create_directory(dir / "sub");
    test::writeBytes(dir / "a.bin", {1, 2});
    test::writeBytes(dir / "b.bin", {3});
    // Four bytes that differ from the joined {1, 2, 3} in both length and content, so a partial or
    // complete overwrite would show.
    const Bytes old{9, 9, 9, 9};
    if (c.outputExists)
        test::writeBytes(dir / "out.bin", old);
    std::vector<fs::path> items;
    for (const auto& name : c.items)
        items.push_back(dir / name);
    const auto check = rom::checkJoinStart(items, dir / "out.bin", c.overwrite);
    EXPECT_EQ(check.outcome, c.outcome);
    if (c.outcome == rom::JoinStart::OutputIsInput) {
        EXPECT_EQ(check.conflictIndex, c.conflictIndex);
    }
    // Rows that are Ready end with the check; the actual joining is covered by the other tests.
    if (c.outcome != rom::JoinStart::Ready) {
        const auto r = rom::joinFiles(items, dir / "out.bin", c.overwrite);
        // Translates the start result into the matching join outcome. The last branch takes
        // whatever is left, which is OutputIsInput because Ready was excluded above; a new
        // JoinStart value needs its own branch here.
        const rom::JoinOutcome expected = c.outcome == rom::JoinStart::TooFewItems    ? rom::JoinOutcome::TooFewItems
                                          : c.outcome == rom::JoinStart::OutputExists ? rom::JoinOutcome::OutputExists
                                                                                      : rom::JoinOutcome::OutputIsInput;
        EXPECT_EQ(r.outcome, expected);
        if (c.outputExists) {
            EXPECT_EQ(test::readBytes(dir / "out.bin"), old);
        } else {
            EXPECT_FALSE(fs::exists(dir / "out.bin"));
        }
        EXPECT_EQ(test::readBytes(dir / "a.bin"), (Bytes{1, 2}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinStartTest,
    ::testing::Values(
        StartCase{"Ready", {"a.bin", "b.bin"}, false, false, rom::JoinStart::Ready, 0},
        StartCase{"ReadyOverwriting", {"a.bin", "b.bin"}, true, true, rom::JoinStart::Ready, 0},
        StartCase{"NoItems", {}, false, false, rom::JoinStart::TooFewItems, 0},
        StartCase{"OneItem", {"a.bin"}, false, false, rom::JoinStart::TooFewItems, 0},
        StartCase{"OutputExists", {"a.bin", "b.bin"}, true, false, rom::JoinStart::OutputExists, 0},
        StartCase{"OutputListedSameText", {"a.bin", "out.bin", "b.bin"}, true, true, rom::JoinStart::OutputIsInput, 1},
        StartCase{"OutputListedOtherSpelling",
                  {"a.bin", "b.bin", "sub/../out.bin"},
                  true,
                  true,
                  rom::JoinStart::OutputIsInput,
                  2},
        StartCase{"OutputListedDotSpelling", {"./out.bin", "a.bin"}, true, true, rom::JoinStart::OutputIsInput, 0}),
    [](const auto& info) { return info.param.name; });

TEST(Join, OutputThatIsAHardLinkOfAnItemIsRefused)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", {1, 2});
    test::writeBytes(dir / "b.bin", {3});
    // Both names now lead to one file, which no comparison of path texts can reveal. Writing to
    // out.bin in place would destroy the first item while it is still needed.
    fs::create_hard_link(dir / "a.bin", dir / "out.bin");
    // Overwriting is allowed, so the refusal cannot come from the output merely existing.
    const auto r = rom::joinFiles({dir / "a.bin", dir / "b.bin"}, dir / "out.bin", true);
    EXPECT_EQ(r.outcome, rom::JoinOutcome::OutputIsInput);
    EXPECT_EQ(r.conflictIndex, 0u);
    EXPECT_EQ(test::readBytes(dir / "a.bin"), (Bytes{1, 2}));
}

TEST(Join, MissingItemIsSkippedAndReported)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", {1, 2});
    test::writeBytes(dir / "b.bin", {3});
    const auto r = rom::joinFiles({dir / "a.bin", dir / "gone.bin", dir / "b.bin"}, dir / "out.bin", false);
    // A missing item does not fail the join: the outcome is still Done, and only hadErrors and the
    // per-item list, which follows the order of the input, tell that something was left out.
    ASSERT_EQ(r.outcome, rom::JoinOutcome::Done);
    EXPECT_TRUE(r.hadErrors());
    EXPECT_EQ(r.items, (std::vector<rom::JoinItemOutcome>{rom::JoinItemOutcome::Joined, rom::JoinItemOutcome::Missing,
                                                          rom::JoinItemOutcome::Joined}));
    EXPECT_EQ(test::readBytes(dir / "out.bin"), (Bytes{1, 2, 3}));
}

TEST(Join, NothingToJoinLeavesNoOutputAndAnExistingOneAsItWas)
{
    test::TempDir dir;
    const auto none = rom::joinFiles({dir / "gone1.bin", dir / "gone2.bin"}, dir / "out.bin", false);
    EXPECT_EQ(none.outcome, rom::JoinOutcome::NothingJoined);
    // The whole folder is listed, so an empty output or a leftover temporary file would fail the
    // test too.
    EXPECT_TRUE(dir.list().empty());
    test::writeBytes(dir / "out.bin", {9});
    // Permission to overwrite is not enough to lose the old file: with no item joined there is
    // nothing to replace it with.
    const auto kept = rom::joinFiles({dir / "gone1.bin", dir / "gone2.bin"}, dir / "out.bin", true);
    EXPECT_EQ(kept.outcome, rom::JoinOutcome::NothingJoined);
    EXPECT_EQ(test::readBytes(dir / "out.bin"), (Bytes{9}));
}

TEST(Join, StopLeavesNoOutput)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", test::patternBytes(3u << 20));
    test::writeBytes(dir / "b.bin", {3});
    // Returning false from the progress callback asks for a stop. It does so at the first call,
    // while the 3 MiB item gives the joiner plenty left to do.
    const auto r = rom::joinFiles({dir / "a.bin", dir / "b.bin"}, dir / "out.bin", false,
                                  [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_EQ(r.outcome, rom::JoinOutcome::Stopped);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.bin", "b.bin"}));
}

namespace {

using orv::test::PrintTo;

// One row of the warning table: the images to generate, and the two warnings, which are judged
// separately from each other.
struct WarningCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::string>> images; // size, tag
    bool mixedSizes;
    rom::JoinTypeWarning types;
};

class JoinWarningTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(JoinWarningTest, Warns)
{
    const WarningCase& c = GetParam();
    test::TempDir dir;
    std::vector<fs::path> items;
    for (std::size_t i = 0; i < c.images.size(); ++i) {
        // The index goes into the name so that images with equal size and tag still become
        // separate files.
        items.push_back(dir / ("r" + std::to_string(i) + ".bin"));
        test::writeBytes(items.back(), test::imageWithTag(c.images[i].first, c.images[i].second));
    }
    const auto w = rom::joinWarnings(items);
    EXPECT_EQ(w.mixedSizes, c.mixedSizes);
    EXPECT_EQ(w.types, c.types);
}

using TW = rom::JoinTypeWarning;

// "ESAG" is "SEGA" with the bytes of each pair swapped, which marks an inverted image. Normal and
// inverted images together have a warning of their own, but one untagged image among tagged ones
// turns the result into MixedTypes. Different unknown tags count as the same type, so "ABCD" with
// "EFGH" gives no warning, and letter case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinWarningTest,
    ::testing::Values(
        WarningCase{
            "TwoNormalOneInverted", {{0x200, "SEGA"}, {0x200, "SEGA"}, {0x200, "ESAG"}}, false, TW::NormalAndInverted},
        WarningCase{"NormalAndUntagged", {{0x200, "SEGA"}, {0x200, "ABCD"}}, false, TW::MixedTypes},
        WarningCase{"InvertedAndUntagged", {{0x200, "ESAG"}, {0x200, ""}}, false, TW::MixedTypes},
        WarningCase{"AllThree", {{0x200, "SEGA"}, {0x200, "ESAG"}, {0x200, "XXXX"}}, false, TW::MixedTypes},
        WarningCase{"TwoUntagged", {{0x200, "ABCD"}, {0x200, "EFGH"}}, false, TW::None},
        WarningCase{"LowerCaseTagIsNormal", {{0x200, "SEGA"}, {0x200, "sega"}}, false, TW::None},
        WarningCase{"MixedSizes", {{1 << 20, "SEGA"}, {2 << 20, "SEGA"}}, true, TW::None}),
    [](const auto& info) { return info.param.name; });

} // namespace

// Unlike joinFiles, which skips a missing item and reports it, joinWarnings throws, because it has
// to look into every listed image.
TEST(Join, WarningsFailOnAMissingItemBeforeAnyOutput)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", {1});
    EXPECT_THROW(rom::joinWarnings({dir / "a.bin", dir / "gone.bin"}), PlatformError);
}
