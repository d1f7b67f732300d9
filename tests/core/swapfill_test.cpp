/*
 * Checks four file operations: swapping the bytes of each pair, filling a file up to a size,
 * copying out a stretch, and naming outputs by a tag. The first three read a source from a
 * temporary folder and write a new file beside it, so each test checks the result and also that
 * the source is unchanged. Where an operation is refused or stopped, the folder listing proves
 * that nothing was left behind. The large sources, from 1 MiB up, exercise the same work across
 * chunk boundaries.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "platform/core/helpers.h"
#include "romtools/core/swapfill.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::test::Bytes;

namespace {

using orv::test::PrintTo;

// This spelling is part of the output file name, and the expected path in ByteSwapTest repeats it
// letter by letter; changing one means changing both.
constexpr const char* kSwapTag = "( Swaped_Bytes )";
constexpr const char* kNormalTag = "( NORMAL )";

struct SwapCase {
    const char* name;
    Bytes source;
    // Appended to a source of odd size to complete its last pair; it has no effect on an even
    // size.
    std::uint8_t oddByte;
    Bytes expected;
};

// These sources carry no sign of being swapped already, so inverted must be false and the first of
// the two tags must be used.
class ByteSwapTest : public ::testing::TestWithParam<SwapCase> {};

TEST_P(ByteSwapTest, SwapsEveryWord)
{
    const SwapCase& c = GetParam();
    test::TempDir dir;
    test::writeBytes(dir / "rom.bin", c.source);
    const rom::SwapResult r = rom::byteSwapFile(dir / "rom.bin", kSwapTag, kNormalTag, c.oddByte);
    ASSERT_EQ(r.outcome, rom::SwapOutcome::Swapped);
    EXPECT_FALSE(r.inverted);
    EXPECT_EQ(r.outputPath, dir / "rom ( Swaped_Bytes ).bin");
    EXPECT_EQ(test::readBytes(r.outputPath), c.expected);
    EXPECT_EQ(test::readBytes(dir / "rom.bin"), c.source);
}

// The odd byte is appended before the swap, so it ends up in front of the last source byte: AA BB
// CC with FF becomes AA BB CC FF and then BB AA FF CC. A single byte 5A with filler 00 becomes 00
// 5A.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteSwapTest,
    ::testing::Values(SwapCase{"OddSizeEvenedFirst", {0xAA, 0xBB, 0xCC}, 0xFF, {0xBB, 0xAA, 0xFF, 0xCC}},
                      SwapCase{"FourBytes", {0x01, 0x02, 0x03, 0x04}, 0xFF, {0x02, 0x01, 0x04, 0x03}},
                      SwapCase{"OneByte", {0x5A}, 0x00, {0x00, 0x5A}},
                      SwapCase{"OwnOddByte", {1, 2, 3, 4, 5}, 0x3C, {2, 1, 4, 3, 0x3C, 5}}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(ByteSwap, InvertedSourceIsTaggedNormal)
{
    test::TempDir dir;
    // ESAG is SEGA with each pair of letters exchanged, which marks the image as swapped already.
    // Swapping it again restores the normal order, so the output gets the second tag.
    Bytes image = test::imageWithTag(0x400, "ESAG");
    test::writeBytes(dir / "x.md", image);
    const rom::SwapResult r = rom::byteSwapFile(dir / "x.md", kSwapTag, kNormalTag, 0xFF);
    ASSERT_EQ(r.outcome, rom::SwapOutcome::Swapped);
    EXPECT_TRUE(r.inverted);
    EXPECT_EQ(r.outputPath, dir / "x ( NORMAL ).bin");
    const Bytes out = test::readBytes(r.outputPath);
    EXPECT_EQ(std::string(out.begin() + 0x100, out.begin() + 0x104), "SEGA");
}

// Swapping is its own inverse, but only for even sizes: an odd source would come back one byte
// longer. The second pass reads the output of the first.
TEST(ByteSwap, SwappedTwiceIsTheSourceAcrossChunks)
{
    test::TempDir dir;
    for (std::size_t size : {std::size_t{2}, std::size_t{(1u << 20) + 6}, std::size_t{3u << 20}}) {
        const Bytes source = test::patternBytes(size, static_cast<std::uint32_t>(size));
        test::writeBytes(dir / "a.bin", source);
        const auto once = rom::byteSwapFile(dir / "a.bin", "S", "N", 0);
        const auto twice = rom::byteSwapFile(once.outputPath, "S", "N", 0);
        EXPECT_EQ(test::readBytes(twice.outputPath), source) << size;
        EXPECT_EQ(test::readBytes(dir / "a.bin"), source);
    }
}

TEST(ByteSwap, OddSizeAcrossAChunkBoundary)
{
    test::TempDir dir;
    const Bytes source = test::patternBytes((1u << 20) * 2 + 1, 5);
    test::writeBytes(dir / "a.bin", source);
    const auto r = rom::byteSwapFile(dir / "a.bin", "S", "N", 0xEE);
    // Builds the expected result in memory in the order the file version must follow: append 0xEE
    // to the 2 MiB + 1 bytes, then swap. The last pair thus holds 0xEE first and the last source
    // byte after it.
    Bytes expected = source;
    expected.push_back(0xEE);
    rom::swapBytePairs(expected);
    EXPECT_EQ(test::readBytes(r.outputPath), expected);
}

TEST(ByteSwap, MissingAndEmptyWriteNothing)
{
    test::TempDir dir;
    EXPECT_EQ(rom::byteSwapFile(dir / "none.bin", "S", "N", 0).outcome, rom::SwapOutcome::Missing);
    test::writeBytes(dir / "empty.bin", {});
    EXPECT_EQ(rom::byteSwapFile(dir / "empty.bin", "S", "N", 0).outcome, rom::SwapOutcome::Empty);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"empty.bin"});
}

TEST(ByteSwap, StopDiscardsTheOutput)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", test::patternBytes(4u << 20));
    // Returning false from the progress callback ends the run. The result is Stopped, and the
    // unfinished output must be gone from the folder.
    const auto r = rom::byteSwapFile(dir / "a.bin", "S", "N", 0, [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_EQ(r.outcome, rom::SwapOutcome::Stopped);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"a.bin"});
}

namespace {

using orv::test::PrintTo;

struct FillCase {
    const char* name;
    Bytes source;
    std::uint64_t target;
    std::uint8_t fillByte;
    rom::FillOutcome outcome;
    Bytes expected; // when filled
};

// Appends the fill byte until the file has the target size. Only a source shorter than the target
// gives an output; an equal or longer one is refused with an outcome of its own.
class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, FillsToTheTarget)
{
    const FillCase& c = GetParam();
    test::TempDir dir;
    test::writeBytes(dir / "rom.smd", c.source);
    const rom::FillResult r = rom::fillFile(dir / "rom.smd", c.target, c.fillByte, "( FILLED )");
    EXPECT_EQ(r.outcome, c.outcome);
    if (c.outcome == rom::FillOutcome::Filled) {
        EXPECT_EQ(r.outputPath, dir / "rom ( FILLED ).bin");
        EXPECT_EQ(test::readBytes(r.outputPath), c.expected);
    } else {
        EXPECT_EQ(dir.list(), std::vector<std::string>{"rom.smd"});
    }
    EXPECT_EQ(test::readBytes(dir / "rom.smd"), c.source);
}

// Three bytes filled to 5 gain two fill bytes. Unlike the byte swap, an empty source is accepted
// here and yields a file of fill bytes alone. With a target of 0 an empty file already has that
// size, while a one-byte file is too large.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(
        FillCase{"Example", {0x11, 0x22, 0x33}, 5, 0x00, rom::FillOutcome::Filled, {0x11, 0x22, 0x33, 0, 0}},
        FillCase{"EmptySource", {}, 3, 0xFF, rom::FillOutcome::Filled, {0xFF, 0xFF, 0xFF}},
        FillCase{"SameSize", {1, 2, 3}, 3, 0xFF, rom::FillOutcome::AlreadyThatSize, {}},
        FillCase{"Larger", {1, 2, 3, 4}, 3, 0xFF, rom::FillOutcome::LargerThanTarget, {}},
        FillCase{"ZeroTargetEmptyFile", {}, 0, 0xFF, rom::FillOutcome::AlreadyThatSize, {}},
        FillCase{"ZeroTargetOtherFile", {7}, 0, 0xFF, rom::FillOutcome::LargerThanTarget, {}}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(Fill, LargeFillAcrossChunks)
{
    test::TempDir dir;
    // The three extra bytes make the filling start off a 1 MiB boundary; 3,145,725 bytes of 0xA5
    // have to follow to reach 4 MiB.
    const Bytes source = test::patternBytes((1u << 20) + 3);
    test::writeBytes(dir / "a.bin", source);
    const std::uint64_t target = 4u << 20;
    const auto r = rom::fillFile(dir / "a.bin", target, 0xA5, "F");
    ASSERT_EQ(r.outcome, rom::FillOutcome::Filled);
    Bytes expected = source;
    expected.resize(target, 0xA5);
    EXPECT_EQ(test::readBytes(r.outputPath), expected);
    EXPECT_EQ(rom::fillFile(dir / "none.bin", target, 0, "F").outcome, rom::FillOutcome::Missing);
}

namespace {

using orv::test::PrintTo;

struct ExtractCase {
    const char* name;
    std::uint64_t start;
    std::uint64_t part;
    rom::ExtractOutcome outcome;
};

// Copies part bytes from offset start of a 1000-byte source. The stretch must lie wholly inside
// the file; one that runs over is refused, not shortened.
class ExtractTest : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractTest, CopiesTheStretch)
{
    const ExtractCase& c = GetParam();
    test::TempDir dir;
    const Bytes source = test::patternBytes(1000, 2);
    test::writeBytes(dir / "rom.bin", source);
    const rom::ExtractResult r = rom::extractPart(dir / "rom.bin", c.start, c.part, "( SEGMENT )");
    EXPECT_EQ(r.outcome, c.outcome);
    if (c.outcome == rom::ExtractOutcome::Extracted) {
        EXPECT_EQ(r.outputPath, dir / "rom ( SEGMENT ).bin");
        EXPECT_EQ(test::readBytes(r.outputPath), Bytes(source.begin() + static_cast<std::ptrdiff_t>(c.start),
                                                       source.begin() + static_cast<std::ptrdiff_t>(c.start + c.part)));
    } else {
        EXPECT_EQ(dir.list(), std::vector<std::string>{"rom.bin"});
    }
    EXPECT_EQ(test::readBytes(dir / "rom.bin"), source);
}

// 900 + 100 ends exactly at the file size and is allowed, while 901 + 100 is one byte too far. The
// part size is compared with the file size before the start is looked at, so 2000 bytes from
// offset 5000 report PartLargerThanFile and not PastEndOfFile.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractTest,
    ::testing::Values(ExtractCase{"WholeFile", 0, 1000, rom::ExtractOutcome::Extracted},
                      ExtractCase{"FirstBytes", 0, 10, rom::ExtractOutcome::Extracted},
                      ExtractCase{"LastBytesExactly", 900, 100, rom::ExtractOutcome::Extracted},
                      ExtractCase{"OneByteTooFar", 901, 100, rom::ExtractOutcome::PastEndOfFile},
                      ExtractCase{"StartPastEnd", 5000, 1, rom::ExtractOutcome::PastEndOfFile},
                      ExtractCase{"PartLargerThanFile", 0, 1001, rom::ExtractOutcome::PartLargerThanFile},
                      ExtractCase{"PartLargerWhateverTheStart", 5000, 2000, rom::ExtractOutcome::PartLargerThanFile}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(Extract, MissingAndLarge)
{
    test::TempDir dir;
    EXPECT_EQ(rom::extractPart(dir / "none.bin", 0, 1, "T").outcome, rom::ExtractOutcome::Missing);
    const Bytes source = test::patternBytes(3u << 20, 4);
    test::writeBytes(dir / "a.bin", source);
    // An odd start and a length just over 2 MiB, so that neither end of the stretch falls on a
    // chunk boundary.
    const auto r = rom::extractPart(dir / "a.bin", 12345, (2u << 20) + 1, "T");
    ASSERT_EQ(r.outcome, rom::ExtractOutcome::Extracted);
    EXPECT_EQ(test::readBytes(r.outputPath), Bytes(source.begin() + 12345, source.begin() + 12345 + (2 << 20) + 1));
}

TEST(TaggedOutput, DropsTheExtension)
{
    EXPECT_EQ(TaggedOutputName("/roms/game.md", "( Fixed_CS )"), "/roms/game ( Fixed_CS ).bin");
    EXPECT_EQ(TaggedOutputName("/roms/game.old.md", "T"), "/roms/game.old T.bin");
    // The fixer joins its tag without a blank.
    EXPECT_EQ(TaggedOutputName("/roms/game.32x", "_Fixed-CS", ""), "/roms/game_Fixed-CS.bin");
}
