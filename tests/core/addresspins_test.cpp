/*
 * Tests the rewiring of a memory image's address lines, from the pin checks through the written
 * image to the text map. Most image tests build a wiring with identityPins, adjust it, wrap it in
 * a request and send it through runOn, which works in a temporary folder and collects the outcome,
 * the image and the file list. The expected bytes come from referenceImage, a slow and plain form
 * of the same rule. Other tests call the length, check and map functions directly. Random wirings
 * and sources use fixed seeds, so a failure repeats.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "pins/core/addresspins.h"
#include "platform/core/fileio.h"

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

// The result always has one entry per pin of the tab, whatever the size. For the 8-bit tab at size
// index 0, pins 0 to 10 hold their own number and pins 11 to 29 hold -1.
std::vector<int> identityPins(AddressWidth width, int sizeIndex)
{
    // As the tabs leave them after a reset: the 8-bit tab's pins past the size
    // have no line, the 16-bit tab's hold their own number.
    std::vector<int> pins(static_cast<std::size_t>(addressPinCount(width)));
    const int lines = addressLineCount(width, sizeIndex);
    for (int k = 0; k < addressPinCount(width); ++k)
        pins[static_cast<std::size_t>(k)] = (k < lines || width == AddressWidth::Bits16) ? k : -1;
    return pins;
}

std::vector<int> withSwaps(std::vector<int> pins, const std::map<int, int>& wiring)
{
    for (const auto& [pin, line] : wiring)
        pins[static_cast<std::size_t>(pin)] = line;
    return pins;
}

// The rule one address at a time, bit by bit.
Bytes referenceImage(AddressWidth width, int sizeIndex, const std::vector<int>& pins, const Bytes& source)
{
    const int lines = addressLineCount(width, sizeIndex);
    // Bit k of the new address is bit pins[k] of the old one. With pins 0 and 1 swapped, address 1
    // (binary 01) goes to 2 (binary 10), and address 3 stays at 3. Each of the first `lines` pins
    // must hold a line number of 0 or more, as a shift by -1 is undefined.
    const auto destination = [&](std::uint64_t x) {
        std::uint64_t y = 0;
        for (int k = 0; k < lines; ++k)
            y |= ((x >> pins[static_cast<std::size_t>(k)]) & 1) << k;
        return y;
    };
    // An 8-bit image ends at the highest offset reached, which need not come from the last source
    // byte, so every address is tried before the image is allocated. An empty source gives length
    // 0.
    if (width == AddressWidth::Bits8) {
        std::uint64_t length = 0;
        for (std::uint64_t p = 0; p < source.size(); ++p)
            length = std::max(length, destination(p) + 1);
        Bytes image(length, 0xFF);
        for (std::uint64_t p = 0; p < source.size(); ++p)
            image[destination(p)] = source[p];
        return image;
    }
    // A 16-bit image has the full memory size whatever the source length. Addresses count words
    // here, so byte offsets are twice the address and the two bytes of a word stay together in
    // order.
    Bytes image(memorySizeBytes(sizeIndex), 0xFF);
    for (std::uint64_t c = 0; 2 * c < source.size(); ++c) {
        const std::uint64_t y = destination(c);
        image[2 * y] = source[2 * c];
        // An odd source ends in half a word; the other half of that word keeps its 0xFF.
        if (2 * c + 1 < source.size())
            image[2 * y + 1] = source[2 * c + 1];
    }
    return image;
}

// An empty image means either that no file was written or that the file has no bytes; the outcome
// and the file list tell the two apart.
struct RunOutput {
    PinRunResult result;
    Bytes image;
    std::vector<std::string> files;
};

// The request is taken by value because its source path is replaced with a file created here, so
// callers leave that path unset.
RunOutput runOn(const test::TempDir& dir, const Bytes& source, AddressRequest request, const ProgressFn& progress = {})
{
    request.source = dir / "game.bin";
    test::writeBytes(request.source, source);
    RunOutput run;
    run.result = permuteAddressLines(request, progress);
    // A refused or stopped run leaves no image to read, so the file is looked for first.
    if (io::fileExists(run.result.imagePath))
        run.image = test::readBytes(run.result.imagePath);
    // The list is taken after the run and includes the source itself: a run that writes nothing
    // leaves one name, a finished run three.
    run.files = dir.list();
    // EXPECT is used since the fatal ASSERT macros need a function returning void.
    EXPECT_EQ(test::readBytes(request.source), source) << "the source must stay as it was";
    return run;
}

// The date is fixed so that the map text can be compared byte for byte.
AddressRequest request(AddressWidth width, int sizeIndex, std::vector<int> pins)
{
    AddressRequest r;
    r.width = width;
    r.sizeIndex = sizeIndex;
    r.pins = std::move(pins);
    r.dateText = "01/02/2024";
    return r;
}

// --- The worked examples ---

struct ExampleCase {
    const char* name;
    AddressWidth width;
    int sizeIndex;
    std::map<int, int> wiring; // changes from the identity
    Bytes source;
    // Only the start is spelled out; from there up to imageLength the image must hold 0xFF.
    Bytes imageStart;
    std::uint64_t imageLength;
};

class AddressExampleTest : public ::testing::TestWithParam<ExampleCase> {};

// Each example is checked twice, against bytes written out by hand and against referenceImage, so
// a mistake shared by the engine and the reference would still show.
TEST_P(AddressExampleTest, GivesTheImage)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const auto pins = withSwaps(identityPins(c.width, c.sizeIndex), c.wiring);
    const RunOutput run = runOn(dir, c.source, request(c.width, c.sizeIndex, pins));
    ASSERT_EQ(run.result.outcome, PinRunOutcome::Done);
    // Must be fatal: the comparisons below step through run.image by the length of imageStart and
    // would run past a shorter image.
    ASSERT_EQ(run.image.size(), c.imageLength);
    EXPECT_EQ(run.result.imageSize, c.imageLength);
    EXPECT_TRUE(std::equal(c.imageStart.begin(), c.imageStart.end(), run.image.begin()));
    EXPECT_TRUE(std::all_of(run.image.begin() + static_cast<std::ptrdiff_t>(c.imageStart.size()), run.image.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(run.image, referenceImage(c.width, c.sizeIndex, pins, c.source));
    // The expected names are in byte order, where a space sorts before a full stop.
    EXPECT_EQ(run.files, (std::vector<std::string>{"game ( Swapped A-pins ) A-MAP.TXT", "game ( Swapped A-pins ).bin",
                                                   "game.bin"}));
}

// In the word example the pairs (2,3) and (4,5) change places, since word 1 goes to word 2 and
// back. An empty source shows the difference in length: 0 bytes for the 8-bit width, but 2048
// bytes of 0xFF for the 16-bit one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressExampleTest,
    ::testing::Values(
        ExampleCase{"Byte_A0A1Swapped",
                    AddressWidth::Bits8,
                    0,
                    {{0, 1}, {1, 0}},
                    {0x00, 0x11, 0x22, 0x33},
                    {0x00, 0x22, 0x11, 0x33},
                    4},
        ExampleCase{"Word_A0A1Swapped",
                    AddressWidth::Bits16,
                    0,
                    {{0, 1}, {1, 0}},
                    {0, 1, 2, 3, 4, 5, 6, 7},
                    {0, 1, 4, 5, 2, 3, 6, 7},
                    2048},
        ExampleCase{
            "Word_IdentityOddSource", AddressWidth::Bits16, 0, {}, {0x0A, 0x0B, 0x0C}, {0x0A, 0x0B, 0x0C}, 2048},
        ExampleCase{"Byte_Identity", AddressWidth::Bits8, 2, {}, {5, 6, 7, 8, 9}, {5, 6, 7, 8, 9}, 5},
        ExampleCase{"Byte_EmptySource", AddressWidth::Bits8, 0, {}, {}, {}, 0},
        ExampleCase{"Word_EmptySource", AddressWidth::Bits16, 0, {}, {}, {}, 2048}),
    [](const auto& info) { return info.param.name; });

// Mend: the bytes no source byte reaches are erased-EPROM 0xFF, not left undefined.
TEST(AddressPermutation8, UnreachedOffsetsHoldFF)
{
    test::TempDir dir;
    const Bytes source = test::patternBytes(1024, 3);
    // The source has 1024 bytes, so its address bit 10 is always 0. The wiring sends that bit to
    // bit 0 of the new address, which makes every offset reached even.
    const auto pins = withSwaps(identityPins(AddressWidth::Bits8, 0), {{0, 10}, {10, 0}});
    const RunOutput run = runOn(dir, source, request(AddressWidth::Bits8, 0, pins));
    ASSERT_EQ(run.result.outcome, PinRunOutcome::Done);
    // The last source address, 1023, has bits 0 to 9 set. Bit 0 moves to bit 10, giving 1022 +
    // 1024 = 2046, so the image is 2047 bytes long.
    ASSERT_EQ(run.image.size(), 2047u);
    for (std::size_t p = 0; p < run.image.size(); ++p) {
        // Undoes the swap for an even offset: bit 10 of p returns to bit 0. For p = 1026, (1026 &
        // 0x3FF) is 2 and 1026 >> 10 is 1, so the byte comes from source address 3.
        if (p % 2 == 0)
            EXPECT_EQ(run.image[p], source[(p & 0x3FF) | (p >> 10)]) << p;
        else
            EXPECT_EQ(run.image[p], 0xFF) << p;
    }
}

// Compares the computed length with a search over all source addresses, for 200 random wirings of
// 12 lines.
TEST(AddressPermutation8, ImageLengthIsHighestOffsetReachedPlusOne)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> pins(12);
        std::iota(pins.begin(), pins.end(), 0);
        std::shuffle(pins.begin(), pins.end(), rng);
        // Sizes run from 0 to 4096, the full range of 12 lines with both ends included. At size 0
        // the loop below does not run and the expected length is 0.
        const std::uint64_t size = rng() % 4097;
        std::uint64_t highest = 0;
        for (std::uint64_t x = 0; x < size; ++x) {
            std::uint64_t y = 0;
            for (int k = 0; k < 12; ++k)
                y |= ((x >> pins[static_cast<std::size_t>(k)]) & 1) << k;
            // Holds the offset plus one, so that 0 can stand for nothing reached.
            highest = std::max(highest, y + 1);
        }
        EXPECT_EQ(addressImageLength8(pins, 12, size), highest) << size;
    }
}

// --- The tile engine against the rule, over wirings and sizes that reach every path ---

struct WiringCase {
    const char* name;
    AddressWidth width;
    int sizeIndex;
    // May be smaller than the memory, and odd, so that partly filled images and half words are
    // covered.
    std::uint64_t sourceBytes;
    // 0 identity, 1 reversed, 2 random, 3 random above a kept low part, 4 only
    // the top lines swapped, 5 the lowest six kept and the rest reversed
    int kind;
};

class AddressWiringTest : public ::testing::TestWithParam<WiringCase> {};

// Only the first `lines` pins are rearranged among themselves, so they remain a permutation of 0
// to lines - 1. The inverse built in the test below depends on that.
std::vector<int> wiringOf(const WiringCase& c)
{
    const int lines = addressLineCount(c.width, c.sizeIndex);
    std::vector<int> pins = identityPins(c.width, c.sizeIndex);
    // Seeded from the line count and the kind alone, so a case gets the same wiring on each run,
    // and cases that share both values share the wiring.
    std::mt19937 rng(static_cast<std::uint32_t>(lines * 7 + c.kind));
    switch (c.kind) {
    case 1: std::reverse(pins.begin(), pins.begin() + lines); break;
    case 2: std::shuffle(pins.begin(), pins.begin() + lines, rng); break;
    case 3: std::shuffle(pins.begin() + 2, pins.begin() + lines, rng); break;
    // Exchanges the top line with the one two below it and leaves the line between in place. With
    // 22 lines, pins 21 and 19 trade places and every lower address bit is kept.
    case 4: std::swap(pins[static_cast<std::size_t>(lines - 1)], pins[static_cast<std::size_t>(lines - 3)]); break;
    case 5: std::reverse(pins.begin() + 6, pins.begin() + lines); break;
    default: break;
    }
    return pins;
}

// Two independent checks: the image must equal the reference, and a second run with the inverse
// wiring must bring the source back. The second also confirms that an image can serve as a source.
TEST_P(AddressWiringTest, MatchesTheRuleAndItsInverseRestoresTheSource)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const Bytes source = test::patternBytes(c.sourceBytes, static_cast<std::uint32_t>(c.sourceBytes));
    const auto pins = wiringOf(c);
    const RunOutput run = runOn(dir, source, request(c.width, c.sizeIndex, pins));
    ASSERT_EQ(run.result.outcome, PinRunOutcome::Done);
    ASSERT_EQ(run.image, referenceImage(c.width, c.sizeIndex, pins, source));

    // The inverse wiring applied to the image gives the source back, then 0xFF.
    std::vector<int> inverse = pins;
    // If pin k takes line j, the inverse lets pin j take line k. Entries past the used lines keep
    // their values from the copy, so they cannot collide with the used ones.
    for (int k = 0; k < addressLineCount(c.width, c.sizeIndex); ++k)
        inverse[static_cast<std::size_t>(pins[static_cast<std::size_t>(k)])] = k;
    AddressRequest back = request(c.width, c.sizeIndex, inverse);
    back.source = run.result.imagePath;
    const PinRunResult again = permuteAddressLines(back);
    ASSERT_EQ(again.outcome, PinRunOutcome::Done);
    const Bytes restored = test::readBytes(again.imagePath);
    // The restored file may be longer than the source, because 0xFF fill between the moved bytes
    // is carried along as data. It must not be shorter, or the comparison below would read past
    // its end.
    ASSERT_GE(restored.size(), source.size());
    EXPECT_TRUE(std::equal(source.begin(), source.end(), restored.begin()));
    EXPECT_TRUE(std::all_of(restored.begin() + static_cast<std::ptrdiff_t>(source.size()), restored.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
}

// Size index 0 is 2 KiB and each step doubles it, so 5 is 64 KiB, 11 is 4 MiB and 13 is 16 MiB. A
// source must fit its memory for the run to finish: Word2K_Reversed_Odd stops one byte short of
// 2048, leaving half of its last word to the fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressWiringTest,
    ::testing::Values(WiringCase{"Byte2K_Identity_Full", AddressWidth::Bits8, 0, 2048, 0},
                      WiringCase{"Byte2K_Reversed_Full", AddressWidth::Bits8, 0, 2048, 1},
                      WiringCase{"Byte2K_Random_Odd", AddressWidth::Bits8, 0, 1001, 2},
                      WiringCase{"Byte64K_KeptLow_Odd", AddressWidth::Bits8, 5, 40001, 3},
                      WiringCase{"Byte4M_Reversed_Full", AddressWidth::Bits8, 11, 4u << 20, 1},
                      WiringCase{"Byte4M_Random_Part", AddressWidth::Bits8, 11, (3u << 20) + 5, 2},
                      WiringCase{"Byte4M_TopSwapped_Full", AddressWidth::Bits8, 11, 4u << 20, 4},
                      WiringCase{"Byte4M_Identity_Part", AddressWidth::Bits8, 11, (1u << 20) + 3, 0},
                      WiringCase{"Word2K_Reversed_Odd", AddressWidth::Bits16, 0, 2047, 1},
                      WiringCase{"Word64K_Random_Small", AddressWidth::Bits16, 5, 999, 2},
                      WiringCase{"Word4M_Random_Full", AddressWidth::Bits16, 11, 4u << 20, 2},
                      WiringCase{"Word4M_KeptLow_Odd", AddressWidth::Bits16, 11, (2u << 20) + 7, 3},
                      WiringCase{"Word4M_TopSwapped_Part", AddressWidth::Bits16, 11, (3u << 20) + 2, 4},
                      WiringCase{"Word4M_Identity_Odd", AddressWidth::Bits16, 11, (1u << 20) + 1, 0},
                      // Images of 8 MiB and more are permuted on worker threads, chunk by chunk.
                      WiringCase{"Byte16M_Reversed_Full", AddressWidth::Bits8, 13, 16u << 20, 1},
                      WiringCase{"Byte16M_Random_Odd", AddressWidth::Bits8, 13, (11u << 20) + 3, 2},
                      WiringCase{"Byte16M_Identity_Part", AddressWidth::Bits8, 13, (9u << 20) + 5, 0},
                      WiringCase{"Byte16M_TopSwapped_Part", AddressWidth::Bits8, 13, (13u << 20) + 1, 4},
                      WiringCase{"Word16M_Reversed_Odd", AddressWidth::Bits16, 13, (5u << 20) + 1, 1},
                      WiringCase{"Word16M_KeptLow_Full", AddressWidth::Bits16, 13, 16u << 20, 3},
                      WiringCase{"Word16M_Random_Small", AddressWidth::Bits16, 13, 4097, 2},
                      // Rows copied in runs of several elements, then crossed.
                      WiringCase{"Byte4M_KeptSix_Odd", AddressWidth::Bits8, 11, (3u << 20) + 9, 5},
                      WiringCase{"Word16M_KeptSix_Part", AddressWidth::Bits16, 13, (10u << 20) + 6, 5}),
    [](const auto& info) { return info.param.name; });

// Adds breadth to the named cases with small memories, alternating the two widths.
TEST(AddressPermutation, ManyRandomWiringsMatchTheRule)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 48; ++round) {
        const AddressWidth width = round % 2 == 0 ? AddressWidth::Bits8 : AddressWidth::Bits16;
        // Indexes 0 to 7 give memories of 2 KiB to 256 KiB, which the bit-by-bit reference can
        // still handle quickly.
        const int sizeIndex = static_cast<int>(rng() % 8);
        const int lines = addressLineCount(width, sizeIndex);
        std::vector<int> pins = identityPins(width, sizeIndex);
        // Sometimes a kept low part, so that every element width is reached.
        const int kept = static_cast<int>(rng() % 5);
        // At most four pins are kept and the smallest memory here has ten lines, so the start of
        // the range stays below its end.
        std::shuffle(pins.begin() + kept, pins.begin() + lines, rng);
        const std::uint64_t memory = memorySizeBytes(sizeIndex);
        // Every third round fills the memory, which happens for both widths since the width
        // changes every second round. The others take any size from 0 to the full memory, an empty
        // source included.
        const std::uint64_t size = round % 3 == 0 ? memory : rng() % (memory + 1);
        test::TempDir dir;
        const Bytes source = test::patternBytes(size, static_cast<std::uint32_t>(round));
        const RunOutput run = runOn(dir, source, request(width, sizeIndex, pins));
        ASSERT_EQ(run.result.outcome, PinRunOutcome::Done) << round;
        // The round number in the message singles out the failing wiring, since all rounds draw
        // from one generator.
        ASSERT_EQ(run.image, referenceImage(width, sizeIndex, pins, source)) << round;
    }
}

// --- Checks that stop the run before anything is written ---

struct RefusalCase {
    const char* name;
    AddressWidth width;
    int sizeIndex;
    std::map<int, int> wiring;
    std::uint64_t sourceBytes;
    // Where a wiring breaks more than one rule, this also fixes which refusal is reported.
    PinRunOutcome expected;
};

class AddressRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The only file allowed afterwards is the source that runOn created, so neither an image nor a map
// may be left behind.
TEST_P(AddressRefusalTest, WritesNothing)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const RunOutput run = runOn(dir, test::patternBytes(c.sourceBytes),
                                request(c.width, c.sizeIndex, withSwaps(identityPins(c.width, c.sizeIndex), c.wiring)));
    EXPECT_EQ(run.result.outcome, c.expected);
    EXPECT_EQ(run.files, std::vector<std::string>{"game.bin"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressRefusalTest,
    ::testing::Values(
        RefusalCase{"Byte_OneByteTooMany", AddressWidth::Bits8, 0, {}, 2049, PinRunOutcome::SourceTooLarge},
        RefusalCase{"Word_OneByteTooMany", AddressWidth::Bits16, 0, {}, 2049, PinRunOutcome::SourceTooLarge},
        RefusalCase{"Byte_NoSizeSelected", AddressWidth::Bits8, -1, {}, 1, PinRunOutcome::SourceTooLarge},
        RefusalCase{"Word_NoSizeSelected", AddressWidth::Bits16, -1, {}, 1, PinRunOutcome::SourceTooLarge},
        RefusalCase{"Byte_TwoPinsOneLine", AddressWidth::Bits8, 0, {{3, 5}}, 16, PinRunOutcome::RepeatedPins},
        RefusalCase{"Word_TwoPinsOneLine", AddressWidth::Bits16, 0, {{9, 0}}, 16, PinRunOutcome::RepeatedPins},
        RefusalCase{
            "Byte_TwoUnselectedLowPins", AddressWidth::Bits8, 0, {{2, -1}, {7, -1}}, 16, PinRunOutcome::RepeatedPins},
        RefusalCase{
            "Word_TwoUnselectedLowPins", AddressWidth::Bits16, 0, {{0, -1}, {9, -1}}, 16, PinRunOutcome::RepeatedPins},
        // A hidden 8-bit pin that a schema put on a used line still counts.
        RefusalCase{"Byte_HiddenPinOnUsedLine", AddressWidth::Bits8, 0, {{20, 4}}, 16, PinRunOutcome::RepeatedPins},
        // Mend: one kept pin without a line is refused too, for either width.
        RefusalCase{"Byte1G_KeptPinWithoutLine", AddressWidth::Bits8, 19, {{4, -1}}, 16, PinRunOutcome::PinWithoutLine},
        RefusalCase{
            "Byte_LastKeptPinWithoutLine", AddressWidth::Bits8, 3, {{13, -1}}, 16, PinRunOutcome::PinWithoutLine},
        RefusalCase{"Word_KeptPinWithoutLine", AddressWidth::Bits16, 0, {{0, -1}}, 16, PinRunOutcome::PinWithoutLine},
        RefusalCase{"Word_KeptPinPastTheLines",
                    AddressWidth::Bits16,
                    0,
                    {{3, 10}, {10, 3}},
                    16,
                    PinRunOutcome::PinWithoutLine}),
    [](const auto& info) { return info.param.name; });

TEST(AddressPermutation, PinsPastTheSizeWithoutLinesPassTheCheck)
{
    // Two 8-bit pins above the first eleven without a line are passed over.
    EXPECT_EQ(checkAddressPins(AddressWidth::Bits8, 0, identityPins(AddressWidth::Bits8, 0)), PinRunOutcome::Done);
    // The 16-bit tab's pins past the size hold numbers above every line.
    EXPECT_EQ(checkAddressPins(AddressWidth::Bits16, 0, identityPins(AddressWidth::Bits16, 0)), PinRunOutcome::Done);
    // Fewer pins than the tab has count as pins without selection.
    EXPECT_EQ(checkAddressPins(AddressWidth::Bits8, 0, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
              PinRunOutcome::Done);
}

TEST(AddressPermutation, MissingSourceWritesNothing)
{
    test::TempDir dir;
    // Tries a name that does not exist, a folder and an empty path. It calls permuteAddressLines
    // itself because runOn would create the source.
    for (const auto& path : {dir / "none.bin", dir.path(), std::filesystem::path()}) {
        AddressRequest r = request(AddressWidth::Bits16, 0, identityPins(AddressWidth::Bits16, 0));
        r.source = path;
        EXPECT_EQ(permuteAddressLines(r).outcome, PinRunOutcome::MissingSource);
    }
    EXPECT_TRUE(dir.list().empty());
}

// The counterpart of the NoSizeSelected refusals: with nothing to place, a run without a size
// finishes and still writes both output files.
TEST(AddressPermutation, NoSizeAndEmptySourceWritesEmptyImage)
{
    for (auto width : {AddressWidth::Bits8, AddressWidth::Bits16}) {
        test::TempDir dir;
        // The pins are those of size index 0, so the wiring itself gives no reason to refuse.
        const RunOutput run = runOn(dir, {}, request(width, -1, identityPins(width, 0)));
        EXPECT_EQ(run.result.outcome, PinRunOutcome::Done);
        EXPECT_TRUE(run.image.empty());
        EXPECT_EQ(run.files.size(), 3u);
    }
}

// The upper limit is inclusive: size index 1 holds 4096 bytes, and a source of just that length is
// taken. With the identity wiring the image equals the source.
TEST(AddressPermutation, ExactMemorySizeAccepted)
{
    test::TempDir dir;
    const RunOutput run =
        runOn(dir, test::patternBytes(4096), request(AddressWidth::Bits16, 1, identityPins(AddressWidth::Bits16, 1)));
    EXPECT_EQ(run.result.outcome, PinRunOutcome::Done);
    EXPECT_EQ(run.image, test::patternBytes(4096));
}

// Both widths use the same output names for the same source, so a second run in the folder must
// leave three files, not five.
TEST(AddressPermutation, ReplacesTheOtherTabsOutputs)
{
    test::TempDir dir;
    const Bytes source = test::patternBytes(2048);
    runOn(dir, source, request(AddressWidth::Bits16, 0, identityPins(AddressWidth::Bits16, 0)));
    const RunOutput second = runOn(dir, source, request(AddressWidth::Bits8, 0, identityPins(AddressWidth::Bits8, 0)));
    EXPECT_EQ(second.result.outcome, PinRunOutcome::Done);
    EXPECT_EQ(second.image, source);
    EXPECT_EQ(second.files.size(), 3u);
}

struct StopCase {
    const char* name;
    int sizeIndex; // 16-bit memory
    std::uint64_t sourceBytes;
};

class AddressStopTest : public ::testing::TestWithParam<StopCase> {};

// The first run is stopped from the progress callback, the second is left to finish with the same
// source and wiring.
TEST_P(AddressStopTest, StopWritesNothingAndProgressEnds)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const Bytes source = test::patternBytes(c.sourceBytes);
    // wiringOf reads only the width, size index and kind, so the empty name and zero source size
    // have no effect. Kind 2 is the random wiring.
    const auto pins = wiringOf({"", AddressWidth::Bits16, c.sizeIndex, 0, 2});
    int calls = 0;
    // The callback returns true twice and then false. A count of exactly 3 afterwards shows that
    // it is not called again once it has asked for a stop.
    const RunOutput stopped = runOn(dir, source, request(AddressWidth::Bits16, c.sizeIndex, pins),
                                    [&](std::uint64_t, std::uint64_t) { return ++calls < 3; });
    EXPECT_EQ(stopped.result.outcome, PinRunOutcome::Stopped);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(stopped.files, std::vector<std::string>{"game.bin"});

    std::uint64_t last = 0;
    std::uint64_t seenTotal = 0;
    bool ordered = true;
    const RunOutput done =
        runOn(dir, source, request(AddressWidth::Bits16, c.sizeIndex, pins), [&](std::uint64_t d, std::uint64_t t) {
            // Equal values in a row are allowed; only a step backwards fails.
            ordered = ordered && d >= last;
            last = d;
            seenTotal = t;
            return true;
        });
    EXPECT_EQ(done.result.outcome, PinRunOutcome::Done);
    EXPECT_TRUE(ordered);
    // Progress counts up to the image size, not the source size: the first case has a 1 MiB source
    // but must end at 2 MiB.
    EXPECT_EQ(last, memorySizeBytes(c.sizeIndex));
    EXPECT_EQ(seenTotal, memorySizeBytes(c.sizeIndex));
    EXPECT_EQ(done.image, referenceImage(AddressWidth::Bits16, c.sizeIndex, pins, source));
}

// Both sources are smaller than their memory, so part of each image is fill.
INSTANTIATE_TEST_SUITE_P(Cases, AddressStopTest,
                         ::testing::Values(StopCase{"OneThread2M", 10, 1u << 20},
                                           // A stop while worker threads fill blocks ahead of the writes.
                                           StopCase{"Workers16M", 13, 9u << 20}),
                         [](const auto& info) { return info.param.name; });

// --- The map text ---

TEST(AddressMap, LinesOfAnEightBitRun)
{
    // Compares the whole file byte for byte, so spacing, blank lines and the CR LF after every
    // line are all fixed here.
    test::TempDir dir;
    AddressRequest r =
        request(AddressWidth::Bits8, 0, withSwaps(identityPins(AddressWidth::Bits8, 0), {{0, 1}, {1, 0}}));
    const RunOutput run = runOn(dir, test::patternBytes(16), r);
    const std::string image = (dir / "game ( Swapped A-pins ).bin").string();
    std::string expected = "Generated by: Brelt - Mega Drive/32X/SMS Orvandel V1.0 - Garnoth - 01/02/2024\r\n"
                           "\r\n\r\n\r\n"
                           "::::::: ADDRESS PIN MAP :::::::\r\n"
                           "\r\n"
                           "ORIGINAL PIN            NEW PIN\r\n"
                           "\r\n"
                           "A0  ------------------> A1\r\n"
                           "A1  ------------------> A0\r\n";
    // Pins 2 to 9 keep their own line. Names are padded to three characters, so these have two
    // spaces before the dashes and A10 below has one.
    for (int k = 2; k <= 9; ++k)
        expected += "A" + std::to_string(k) + "  ------------------> A" + std::to_string(k) + "\r\n";
    expected += "A10 ------------------> A10\r\n\r\n\r\n\r\nFILE: " + image + "\r\n";
    const Bytes text = test::readBytes(run.result.mapPath);
    EXPECT_EQ(std::string(text.begin(), text.end()), expected);
}

struct MapCountCase {
    const char* name;
    AddressWidth width;
    int sizeIndex;
    std::size_t pinLines;
};

// The counts follow from the memory size: 16 KiB is 2^14 bytes, hence 14 lines in 8-bit use, but
// 2^13 words, hence 13 lines in 16-bit use.
class AddressMapCountTest : public ::testing::TestWithParam<MapCountCase> {};

TEST_P(AddressMapCountTest, OneLinePerShownPin)
{
    const auto& c = GetParam();
    const auto lines = addressMapLines(request(c.width, c.sizeIndex, identityPins(c.width, c.sizeIndex)), "x.bin");
    // Eight lines stand before the pins (the heading, three blanks, the title, a blank, the column
    // names and a blank) and four after them (three blanks and the file name).
    EXPECT_EQ(lines.size(), 8 + c.pinLines + 4);
    for (std::size_t k = 0; k < c.pinLines; ++k) {
        const std::string name = "A" + std::to_string(k);
        // With the identity wiring a line starts and ends with the same name, so both columns are
        // checked without repeating the spacing.
        EXPECT_EQ(lines[8 + k].substr(0, name.size()), name);
        EXPECT_EQ(lines[8 + k].substr(lines[8 + k].size() - name.size()), name);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressMapCountTest,
                         ::testing::Values(MapCountCase{"Byte2K", AddressWidth::Bits8, 0, 11},
                                           MapCountCase{"Byte1G", AddressWidth::Bits8, 19, 30},
                                           MapCountCase{"Word2K", AddressWidth::Bits16, 0, 10},
                                           MapCountCase{"Word1G", AddressWidth::Bits16, 19, 29},
                                           MapCountCase{"Word16K", AddressWidth::Bits16, 3, 13}),
                         [](const auto& info) { return info.param.name; });

// All names move down by one: pin 0 is A-1, pin 1 is A0 and pin 10 is A9. The extra lowest line
// chooses the byte within a 16-bit word.
TEST(AddressMap, SixteenBitMemoryInByteModeNamesFromAMinus1)
{
    AddressRequest r = request(AddressWidth::Bits8, 0, identityPins(AddressWidth::Bits8, 0));
    r.names = AddressNames::Memory16In8Bit;
    const auto lines = addressMapLines(r, "x.bin");
    EXPECT_EQ(lines[8], "A-1 ------------------> A-1");
    EXPECT_EQ(lines[9], "A0  ------------------> A0");
    // Index 18 is the last of the eleven pin lines, 8 + 10.
    EXPECT_EQ(lines[18], "A9  ------------------> A9");
}

// With no size selected, the upper pins are listed according to their column flags.
TEST(AddressMap, ShownColumnsDecideTheUpperPins)
{
    AddressRequest r = request(AddressWidth::Bits8, -1, identityPins(AddressWidth::Bits8, 2));
    r.shownColumns.assign(30, false);
    // Only columns 11 and 12 are marked, yet 13 pin lines are expected: pins 0 to 10 are listed
    // although their flags are false.
    r.shownColumns[11] = r.shownColumns[12] = true;
    const auto lines = addressMapLines(r, "x.bin");
    EXPECT_EQ(lines.size(), 8u + 13u + 4u);
    EXPECT_EQ(lines[20], "A12 ------------------> A12");
}

// The request and the path hold UTF-8, while the map lines must hold single Windows-1252 bytes: C2
// B7 becomes B7, and C3 A9 becomes E9.
TEST(AddressMap, DateAndPathAreWindows1252)
{
    AddressRequest r = request(AddressWidth::Bits16, 0, identityPins(AddressWidth::Bits16, 0));
    // The literal is split because a hex escape takes in every hex digit that follows, so the 2
    // would otherwise become part of it.
    r.dateText = "1\xC2\xB7"
                 "2"; // a middle dot
    const auto lines = addressMapLines(r, "/roms/caf\xC3\xA9 ( Swapped A-pins ).bin");
    // The heading ends with the date, which takes three bytes after conversion, down from four in
    // UTF-8.
    EXPECT_EQ(lines.front().substr(lines.front().size() - 3), "1\xB7"
                                                              "2");
    EXPECT_EQ(lines.back(), "FILE: /roms/caf\xE9 ( Swapped A-pins ).bin");
}

} // namespace
