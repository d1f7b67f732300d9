/*
 * Runs the data-pin permutation on small files in temporary folders and compares the outcome, the
 * image bytes and the folder listing with what is expected. A pin vector is read as output line to
 * source bit: pins[k] names the source bit that line k carries, and the expected bytes rest on
 * that direction. runOn writes the source, starts the run and gathers what it left behind;
 * referenceThroughText works out the same image slowly, as text, for the randomly wired cases. The
 * map tests check the text lines on their own and then the written file. No state passes between
 * tests.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "pins/core/datapins.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

using namespace orv;
using namespace orv::pins;
using orv::test::Bytes;

namespace {

using orv::test::PrintTo;

// Sixteen entries even for 8-bit runs, where the upper eight stay in place but take no part. The
// vector is the straight wiring, pins[k] == k, from which the tests depart.
std::vector<int> identity16()
{
    std::vector<int> pins(16);
    std::iota(pins.begin(), pins.end(), 0);
    return pins;
}

// Sets one pin per entry and leaves its partner alone, so a true swap needs both directions: {{0,
// 8}, {8, 0}}. With {{12, 3}} alone, pins 3 and 12 both name bit 3 and bit 12 is lost, which is
// how the refusal cases get a repeat. An item of -1 stands for a pin without a line.
std::vector<int> withSwaps(std::vector<int> pins, const std::map<int, int>& wiring)
{
    // The key is used as an index without a check, so it must lie within the vector, 0 to 15 here.
    for (const auto& [pin, item] : wiring)
        pins[static_cast<std::size_t>(pin)] = item;
    return pins;
}

// The bit rule as the tab states it, through texts of '0' and '1'.
Bytes referenceThroughText(DataWidth width, const std::vector<int>& pins, Bytes source)
{
    const int count = dataPinCount(width);
    // A 16-bit run needs whole words. The pad byte is added before the wiring, so its bits are
    // permuted along with those of the last real byte.
    if (width == DataWidth::Bits16 && source.size() % 2 != 0)
        source.push_back(0xFF);
    Bytes out;
    for (std::size_t i = 0; i < source.size(); i += count / 8) {
        // The word is low byte first in the file: source[i] holds D0 to D7 and source[i + 1] holds
        // D8 to D15. The high byte is put in front so that the text reads from D15 down to D0.
        std::string t =
            width == DataWidth::Bits16 ? ByteToBin8(source[i + 1]) + ByteToBin8(source[i]) : ByteToBin8(source[i]);
        // After the reversal, t[n] is bit n, so a pin's item can be used directly as the index.
        t = ReverseText(t);
        std::string wired;
        for (int k = count - 1; k >= 0; --k)
            wired += t[static_cast<std::size_t>(pins[static_cast<std::size_t>(k)])];
        if (width == DataWidth::Bits16) {
            // Characters 8 to 15 of the text are D7 to D0, the low byte, which goes out first to
            // keep the byte order of the source.
            out.push_back(static_cast<std::uint8_t>(BinTextToInt(wired.substr(8, 8))));
            out.push_back(static_cast<std::uint8_t>(BinTextToInt(wired.substr(0, 8))));
        } else {
            out.push_back(static_cast<std::uint8_t>(BinTextToInt(wired)));
        }
    }
    return out;
}

// What one run left behind. The image stays empty when no image file exists, so a test must look
// at the outcome or the file list to tell a refusal from an empty image.
struct RunOutput {
    PinRunResult result;
    Bytes image;
    std::vector<std::string> files;
};

// Writes the source as game.md, runs the permutation and reads the folder back. The listing is
// taken after the run, so leftover temporary files would show in it. An empty progress function
// means that nothing asks the run to stop.
RunOutput runOn(const test::TempDir& dir, const Bytes& source, DataWidth width, std::vector<int> pins,
                const ProgressFn& progress = {})
{
    DataRequest r;
    r.source = dir / "game.md";
    r.width = width;
    r.pins = std::move(pins);
    r.dateText = "01/02/2024";
    test::writeBytes(r.source, source);
    RunOutput run;
    run.result = permuteDataLines(r, progress);
    if (io::fileExists(run.result.imagePath))
        run.image = test::readBytes(run.result.imagePath);
    run.files = dir.list();
    // Checked here so that refused and stopped runs are covered as well as finished ones. EXPECT
    // lets the caller's own checks go on after a failure.
    EXPECT_EQ(test::readBytes(r.source), source) << "the source must stay as it was";
    return run;
}

// A wiring given as changes to the identity, with source and image bytes written out by hand. The
// expected bytes therefore do not depend on the reference function.
struct ExampleCase {
    const char* name;
    DataWidth width;
    std::map<int, int> wiring;
    Bytes source;
    Bytes image;
};

class DataExampleTest : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(DataExampleTest, GivesTheImage)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const RunOutput run = runOn(dir, c.source, c.width, withSwaps(identity16(), c.wiring));
    ASSERT_EQ(run.result.outcome, PinRunOutcome::Done);
    EXPECT_EQ(run.image, c.image);
    // The size is that of the image, pad byte included: three source bytes in 16-bit mode give 4.
    EXPECT_EQ(run.result.imageSize, c.image.size());
    // The vectors are compared in order. After the common start, the space of " D-MAP" sorts
    // before the dot of ".bin".
    EXPECT_EQ(run.files, (std::vector<std::string>{"game ( Swapped D-pins ) D-MAP.TXT", "game ( Swapped D-pins ).bin",
                                                   "game.md"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataExampleTest,
    ::testing::Values(
        ExampleCase{"Word_Identity", DataWidth::Bits16, {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        ExampleCase{"Word_IdentityOdd", DataWidth::Bits16, {}, {0x0A, 0x0B, 0x0C}, {0x0A, 0x0B, 0x0C, 0xFF}},
        ExampleCase{"Word_D0D8Swapped_Low", DataWidth::Bits16, {{0, 8}, {8, 0}}, {0x01, 0x00}, {0x00, 0x01}},
        ExampleCase{"Word_D0D8Swapped_High", DataWidth::Bits16, {{0, 8}, {8, 0}}, {0x00, 0x01}, {0x01, 0x00}},
        ExampleCase{"Byte_Rotated", DataWidth::Bits8, {{0, 1}, {1, 2}, {2, 0}}, {0x01, 0x02, 0x04}, {0x04, 0x01, 0x02}},
        ExampleCase{"Byte_D0D7Swapped", DataWidth::Bits8, {{0, 7}, {7, 0}}, {0x01, 0x80}, {0x80, 0x01}},
        // In 8-bit mode the hidden pins 8 to 15 take no part.
        ExampleCase{"Byte_HiddenPinsIgnored", DataWidth::Bits8, {{8, 3}, {9, 3}, {15, -1}}, {0x5A}, {0x5A}},
        ExampleCase{"Word_Empty", DataWidth::Bits16, {}, {}, {}},
        ExampleCase{"Byte_Empty", DataWidth::Bits8, {}, {}, {}}),
    [](const auto& info) { return info.param.name; });

// The seed drives both the shuffled wiring and the source pattern, so a failing case can be run
// again with the same data.
struct WiringCase {
    const char* name;
    DataWidth width;
    std::size_t size;
    std::uint32_t seed;
};

class DataWiringTest : public ::testing::TestWithParam<WiringCase> {};

// Two independent checks: the text rule catches a wrong direction or byte order, and the round
// trip shows that no bit was lost or doubled.
TEST_P(DataWiringTest, MatchesTheTextRuleAndItsInverseRestoresTheSource)
{
    const auto& c = GetParam();
    const int count = dataPinCount(c.width);
    std::vector<int> pins = identity16();
    std::mt19937 rng(c.seed);
    // Shuffles just the lines in use. The first count entries stay a permutation of 0 to count -
    // 1, which the run demands; shuffling all sixteen in 8-bit mode could bring in items above 7
    // and have the run refused.
    std::shuffle(pins.begin(), pins.begin() + count, rng);
    Bytes source = test::patternBytes(c.size, c.seed);
    if (c.size >= 131072) // every word value once
        for (std::size_t w = 0; w < 65536; ++w) {
            // Low byte first, as the run reads words: w = 0x0102 puts 02 at offset 0x204 and 01 at
            // 0x205.
            source[2 * w] = static_cast<std::uint8_t>(w);
            source[2 * w + 1] = static_cast<std::uint8_t>(w >> 8);
        }
    test::TempDir dir;
    const RunOutput run = runOn(dir, source, c.width, pins);
    ASSERT_EQ(run.result.outcome, PinRunOutcome::Done);
    ASSERT_EQ(run.image, referenceThroughText(c.width, pins, source));

    std::vector<int> inverse = identity16();
    for (int k = 0; k < count; ++k)
        inverse[static_cast<std::size_t>(pins[static_cast<std::size_t>(k)])] = k;
    test::TempDir back;
    const RunOutput again = runOn(back, run.image, c.width, inverse);
    // The pad byte was part of the first image and is restored like any other byte. That image is
    // already even, so the second run adds nothing.
    Bytes expected = source;
    if (c.width == DataWidth::Bits16 && source.size() % 2 != 0)
        expected.push_back(0xFF);
    EXPECT_EQ(again.image, expected);
}

// 131072 bytes are exactly the 65536 word values. The odd sizes make the 16-bit run pad its last
// word, while the 8-bit runs must keep the size as it is.
INSTANTIATE_TEST_SUITE_P(Cases, DataWiringTest,
                         ::testing::Values(WiringCase{"Word_AllWords", DataWidth::Bits16, 131072, 1},
                                           WiringCase{"Word_SeveralBlocksOdd", DataWidth::Bits16, (3u << 20) + 1, 2},
                                           WiringCase{"Word_Small", DataWidth::Bits16, 10, 3},
                                           WiringCase{"Byte_SeveralBlocks", DataWidth::Bits8, (2u << 20) + 3, 4},
                                           WiringCase{"Byte_Small", DataWidth::Bits8, 257, 5}),
                         [](const auto& info) { return info.param.name; });

struct RefusalCase {
    const char* name;
    DataWidth width;
    std::map<int, int> wiring;
    PinRunOutcome expected;
};

class DataRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The listing must hold the source alone: neither an image nor a map may be left by a refused run.
TEST_P(DataRefusalTest, WritesNothing)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const RunOutput run = runOn(dir, {1, 2, 3, 4}, c.width, withSwaps(identity16(), c.wiring));
    EXPECT_EQ(run.result.outcome, c.expected);
    EXPECT_EQ(run.files, std::vector<std::string>{"game.md"});
}

// Two pins at -1 count as a repeat, since they share a value, and the repeat is reported ahead of
// the missing line. Item 9 on an 8-bit pin is unique among the first eight entries, so it passes
// the repeat test and is then refused as lying outside 0 to 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataRefusalTest,
    ::testing::Values(RefusalCase{"Word_D3D12OnOneBit", DataWidth::Bits16, {{12, 3}}, PinRunOutcome::RepeatedPins},
                      RefusalCase{
                          "Word_TwoWithoutItem", DataWidth::Bits16, {{1, -1}, {14, -1}}, PinRunOutcome::RepeatedPins},
                      RefusalCase{"Byte_D0D7OnOneBit", DataWidth::Bits8, {{7, 0}}, PinRunOutcome::RepeatedPins},
                      // Mend: a single pin without an item passes the pair test but carries no bit.
                      RefusalCase{"Word_OneWithoutItem", DataWidth::Bits16, {{5, -1}}, PinRunOutcome::PinWithoutLine},
                      RefusalCase{"Byte_OneWithoutItem", DataWidth::Bits8, {{0, -1}}, PinRunOutcome::PinWithoutLine},
                      RefusalCase{"Byte_ItemPastEightBits", DataWidth::Bits8, {{2, 9}}, PinRunOutcome::PinWithoutLine}),
    [](const auto& info) { return info.param.name; });

// Asks with the wiring and the source both wrong, then mends the wiring, to fix which error the
// user is told first.
TEST(DataPermutation, PinCheckComesBeforeTheSourceCheck)
{
    test::TempDir dir;
    DataRequest r;
    r.source = dir / "missing.bin";
    // The width stays at its default. Pins 3 and 4 both lie below 8, so the repeat counts in
    // either mode.
    r.pins = withSwaps(identity16(), {{3, 4}});
    EXPECT_EQ(permuteDataLines(r).outcome, PinRunOutcome::RepeatedPins);
    r.pins = identity16();
    EXPECT_EQ(permuteDataLines(r).outcome, PinRunOutcome::MissingSource);
    // A folder exists but is no file to read, and must give the same outcome as a missing path.
    r.source = dir.path();
    EXPECT_EQ(permuteDataLines(r).outcome, PinRunOutcome::MissingSource);
    EXPECT_TRUE(dir.list().empty());
}

// The callback agrees once and refuses on the second call, so the run is stopped after it has
// begun. This needs a source for which progress is reported at least twice.
TEST(DataPermutation, StopWritesNothing)
{
    test::TempDir dir;
    int calls = 0;
    const RunOutput run = runOn(dir, test::patternBytes(1u << 20), DataWidth::Bits16, identity16(),
                                [&](std::uint64_t, std::uint64_t) { return ++calls < 2; });
    EXPECT_EQ(run.result.outcome, PinRunOutcome::Stopped);
    EXPECT_EQ(run.files, std::vector<std::string>{"game.md"});
}

// The image has to be in place before a map may remain: a map alone would describe an image that
// does not exist.
TEST(DataPermutation, ImageThatCannotBePutInPlaceLeavesNoMap)
{
    test::TempDir dir;
    const auto image = dir / "game ( Swapped D-pins ).bin";
    DataRequest r;
    r.source = dir / "game.md";
    r.pins = identity16();
    test::writeBytes(r.source, {1, 2, 3, 4});
    // A folder that takes the image's name during the run: the image cannot be renamed into place.
    const ProgressFn progress = [&](std::uint64_t, std::uint64_t) {
        // Runs on each progress call. Once the folder exists, create_directory returns false
        // without throwing, so repeated calls do no harm.
        std::filesystem::create_directory(image);
        return true;
    };
    EXPECT_THROW(permuteDataLines(r, progress), PlatformError);
    EXPECT_FALSE(std::filesystem::exists(dir / "game ( Swapped D-pins ) D-MAP.TXT"));
    EXPECT_TRUE(std::filesystem::is_directory(image));
    EXPECT_EQ(test::readBytes(r.source), (Bytes{1, 2, 3, 4}));
}

// Lists D0 to D7 only, although the vector holds sixteen pins. The path comes in as UTF-8 and goes
// out as Windows-1252: the two bytes C3 A9 become the single byte E9.
TEST(DataMap, LinesOfAnEightBitRun)
{
    const auto lines = dataMapLines(DataWidth::Bits8, withSwaps(identity16(), {{0, 1}, {1, 2}, {2, 0}}),
                                    "/r/caf\xC3\xA9 ( Swapped D-pins ).bin", "01/02/2024");
    const std::vector<std::string> expected{
        "Generated by: Brelt - Mega Drive/32X/SMS Orvandel V1.0 - Garnoth - 01/02/2024",
        "",
        "",
        "MODE: 8bits",
        "",
        "",
        "::::::: DATA PIN MAP :::::::",
        "",
        "ORIGINAL PIN         NEW PIN",
        "",
        "D0 ----------------> D1",
        "D1 ----------------> D2",
        "D2 ----------------> D0",
        "D3 ----------------> D3",
        "D4 ----------------> D4",
        "D5 ----------------> D5",
        "D6 ----------------> D6",
        "D7 ----------------> D7",
        "",
        "",
        "",
        "ROM: /r/caf\xE9 ( Swapped D-pins ).bin"};
    EXPECT_EQ(lines, expected);
}

// Ten lines of heading, sixteen pins, three blank lines and the ROM line make 30; an 8-bit map has
// 22.
TEST(DataMap, SixteenBitRunHasThirtyLines)
{
    const auto lines = dataMapLines(DataWidth::Bits16, identity16(), "x.bin", "d");
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[3], "MODE: 16bits");
    EXPECT_EQ(lines[10], "D0  ---------------> D0");
    EXPECT_EQ(lines[19], "D9  ---------------> D9");
    EXPECT_EQ(lines[20], "D10 ---------------> D10");
    EXPECT_EQ(lines[25], "D15 ---------------> D15");
    // One-digit pin names get an extra blank so that the arrows line up: four characters for the
    // name and 15 dashes put the '>' in column 19.
    for (std::size_t k = 10; k < 26; ++k)
        EXPECT_EQ(lines[k].find("> D"), 19u);
    EXPECT_EQ(lines.back(), "ROM: x.bin");
}

TEST(DataMap, WrittenWithCrLfBesideTheImage)
{
    test::TempDir dir;
    const RunOutput run = runOn(dir, {1, 2}, DataWidth::Bits16, identity16());
    const Bytes text = test::readBytes(run.result.mapPath);
    const std::string s(text.begin(), text.end());
    // As many line ends as lines, so the last line is closed too. The equal count of '\r' and '\n'
    // rules out a newline being translated twice.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 30);
    EXPECT_EQ(std::count(s.begin(), s.end(), '\r'), 30);
    EXPECT_EQ(s.substr(s.size() - 2), "\r\n");
    EXPECT_NE(s.find("\r\nROM: " + (dir / "game ( Swapped D-pins ).bin").string() + "\r\n"), std::string::npos);
}

} // namespace
