/*
 * Checks cutting a file into equal numbered parts, and splitting an image into HI and LO halves
 * and joining them again. The parameterised suites write a source into a temporary folder, run one
 * operation, then compare the outcome, the output names and the bytes. Sources are read again
 * afterwards because these operations must leave their inputs alone. What splitHiLo() writes can
 * go straight into joinHiLo(), and the round trip must give back the source byte for byte.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "romtools/core/split.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orv;
using orv::test::Bytes;

// The part number goes in front of the file name, not of the folder, padded to six digits. The
// count rounds up: 1537 KiB in parts of 512 KiB needs a fourth part for the last KiB.
TEST(EqualParts, NamesAndCount)
{
    EXPECT_EQ(rom::equalPartName("/roms/game.bin", 1), "/roms/000001_game.bin");
    EXPECT_EQ(rom::equalPartName("/roms/game.v2.md", 65535), "/roms/065535_game.v2.md");
    EXPECT_EQ(rom::equalPartName("game", 12), "000012_game");
    EXPECT_EQ(rom::equalPartCount(1536 * 1024, 512 * 1024), 3u);
    EXPECT_EQ(rom::equalPartCount(1537 * 1024, 512 * 1024), 4u);
    // The count is not held in 16 bits: 65,536 parts stay 65,536.
    EXPECT_EQ(rom::equalPartCount(65536, 1), 65536u);
}

namespace {

using orv::test::PrintTo;

struct PartsCase {
    const char* name;
    std::size_t fileSize;
    std::uint64_t partSize;
    rom::EqualPartsOutcome outcome;
    // Expected length of each part in order. It is empty when the split is refused, which also
    // makes the expected part count zero.
    std::vector<std::size_t> partSizes;
};

// Runs one split per case and rebuilds the source from the parts, so a lost, repeated or misplaced
// byte shows up even when all the part sizes are right.
class EqualPartsTest : public ::testing::TestWithParam<PartsCase> {};

TEST_P(EqualPartsTest, CutsTheFile)
{
    const PartsCase& c = GetParam();
    test::TempDir dir;
    const Bytes source = test::patternBytes(c.fileSize, 8);
    test::writeBytes(dir / "name.ext", source);
    const rom::EqualPartsResult r = rom::splitEqualParts(dir / "name.ext", c.partSize);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.partCount, c.partSizes.size());
    std::vector<std::string> names;
    Bytes joined;
    for (std::size_t n = 1; n <= c.partSizes.size(); ++n) {
        // Part numbers start at 1, while partSizes is indexed from 0.
        const std::string name = rom::equalPartName((dir / "name.ext").string(), n);
        names.push_back(std::filesystem::path(name).filename().string());
        const Bytes part = test::readBytes(name);
        EXPECT_EQ(part.size(), c.partSizes[n - 1]) << n;
        joined.insert(joined.end(), part.begin(), part.end());
    }
    // The source goes last since its name starts with a letter and the parts start with digits.
    // Padding to six digits keeps the text order equal to the numeric order, even for 65,535
    // parts.
    names.push_back("name.ext");
    EXPECT_EQ(dir.list(), names);
    // A refused split has no parts to join, so comparing the empty result with the source would
    // fail for no reason.
    if (!c.partSizes.empty()) {
        EXPECT_EQ(joined, source);
    }
    EXPECT_EQ(test::readBytes(dir / "name.ext"), source);
}

constexpr std::size_t KB = 1024;

// Cutting 10 bytes by 3 gives 3, 3, 3 and a rest of 1. A part size equal to the file size is
// refused too, as the only part would be the file itself. An empty file reports Empty although it
// is also smaller than the part size, and 65,535 parts is the largest count accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, EqualPartsTest,
    ::testing::Values(
        PartsCase{"ThreeWholeParts", 1536 * KB, 512 * KB, rom::EqualPartsOutcome::Done, {512 * KB, 512 * KB, 512 * KB}},
        PartsCase{"RestPart", 1537 * KB, 512 * KB, rom::EqualPartsOutcome::Done, {512 * KB, 512 * KB, 512 * KB, KB}},
        PartsCase{"SmallParts", 10, 3, rom::EqualPartsOutcome::Done, {3, 3, 3, 1}},
        PartsCase{"PartSizeIsFileSize", 100, 100, rom::EqualPartsOutcome::PartSizeIsFileSize, {}},
        PartsCase{"FileSmaller", 100, 101, rom::EqualPartsOutcome::FileSmallerThanPart, {}},
        PartsCase{"EmptyBeforeSizes", 0, 100, rom::EqualPartsOutcome::Empty, {}},
        PartsCase{"MostParts", 65535, 1, rom::EqualPartsOutcome::Done, std::vector<std::size_t>(65535, 1)}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(EqualParts, CountPastSixteenBitsIsRefusedNotWrapped)
{
    // A 16-bit count makes 65,536 parts zero: nothing written, success reported.
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", test::patternBytes(65536));
    const auto r = rom::splitEqualParts(dir / "a.bin", 1);
    EXPECT_EQ(r.outcome, rom::EqualPartsOutcome::TooManyParts);
    EXPECT_EQ(r.partCount, 0u);
    // 131,071 bytes in parts of 2 make 65,535 whole parts and one of a single byte, 65,536 in all.
    // A limit tested on the count rounded down would let this through.
    test::writeBytes(dir / "b.bin", test::patternBytes(65535 * 2 + 1));
    EXPECT_EQ(rom::splitEqualParts(dir / "b.bin", 2).outcome, rom::EqualPartsOutcome::TooManyParts);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.bin", "b.bin"}));
}

TEST(EqualParts, Missing)
{
    test::TempDir dir;
    EXPECT_EQ(rom::splitEqualParts(dir / "none", 1).outcome, rom::EqualPartsOutcome::Missing);
}

// Split names replace the extension and keep the source name. The join's name keeps only the
// folder of the HI image and takes the rest from the tag.
TEST(HiLo, Names)
{
    EXPECT_EQ(rom::hiPartName("/roms/game.md"), "/roms/game ( HI ).bin");
    EXPECT_EQ(rom::loPartName("/roms/game.md"), "/roms/game ( LO ).bin");
    EXPECT_EQ(rom::hiLoJoinOutputName("/hi/a.bin", "( ROM-HI-LO )"), "/hi/( ROM-HI-LO ).bin");
}

namespace {

using orv::test::PrintTo;

struct HiLoSplitCase {
    const char* name;
    Bytes source;
    Bytes hi;
    Bytes lo;
};

// Bytes at even offsets go to HI and those at odd offsets to LO, counting from 0. An odd-sized
// source therefore gives HI one byte more: five bytes split into three and two.
class HiLoSplitTest : public ::testing::TestWithParam<HiLoSplitCase> {};

TEST_P(HiLoSplitTest, EvenBytesHighOddBytesLow)
{
    const HiLoSplitCase& c = GetParam();
    test::TempDir dir;
    test::writeBytes(dir / "r.bin", c.source);
    const rom::HiLoSplitResult r = rom::splitHiLo(dir / "r.bin");
    ASSERT_EQ(r.outcome, rom::HiLoSplitOutcome::Done);
    EXPECT_EQ(r.hiPath, dir / "r ( HI ).bin");
    EXPECT_EQ(r.loPath, dir / "r ( LO ).bin");
    EXPECT_EQ(test::readBytes(r.hiPath), c.hi);
    EXPECT_EQ(test::readBytes(r.loPath), c.lo);
    EXPECT_EQ(test::readBytes(dir / "r.bin"), c.source);
}

INSTANTIATE_TEST_SUITE_P(Cases, HiLoSplitTest,
                         ::testing::Values(HiLoSplitCase{"FiveBytes", {0, 1, 2, 3, 4}, {0, 2, 4}, {1, 3}},
                                           HiLoSplitCase{"OneByte", {7}, {7}, {}},
                                           HiLoSplitCase{
                                               "FourBytes", {0xA0, 0xA1, 0xA2, 0xA3}, {0xA0, 0xA2}, {0xA1, 0xA3}}),
                         [](const auto& info) { return info.param.name; });

struct HiLoJoinCase {
    const char* name;
    Bytes hi;
    Bytes lo;
    rom::HiLoJoinOutcome outcome;
    Bytes expected;
};

// Takes bytes from HI and LO in turn, HI first. HI may be as long as LO or one byte longer, which
// are the two shapes a split can produce.
class HiLoJoinTest : public ::testing::TestWithParam<HiLoJoinCase> {};

TEST_P(HiLoJoinTest, Interleaves)
{
    const HiLoJoinCase& c = GetParam();
    test::TempDir dir;
    // Separate folders show that the output goes beside the HI image and not beside the LO image.
    std::filesystem::create_directory(dir / "hi");
    std::filesystem::create_directory(dir / "lo");
    test::writeBytes(dir / "hi" / "h.bin", c.hi);
    test::writeBytes(dir / "lo" / "l.bin", c.lo);
    const rom::HiLoJoinResult r = rom::joinHiLo(dir / "hi" / "h.bin", dir / "lo" / "l.bin", "( ROM-HI-LO )");
    EXPECT_EQ(r.outcome, c.outcome);
    const auto out = dir / "hi" / "( ROM-HI-LO ).bin";
    if (c.outcome == rom::HiLoJoinOutcome::Done) {
        EXPECT_EQ(r.outputPath, out);
        EXPECT_EQ(test::readBytes(out), c.expected);
    } else {
        // A refused join must not leave even an empty output file.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    EXPECT_EQ(test::readBytes(dir / "hi" / "h.bin"), c.hi);
    EXPECT_EQ(test::readBytes(dir / "lo" / "l.bin"), c.lo);
}

// With three HI bytes and two LO bytes the output is five bytes, with no filler after the last
// one. Five against three is refused, being two over. An empty input is reported as such before
// the sizes are compared: one byte against none is LoEmpty, and none against one is HiEmpty.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiLoJoinTest,
    ::testing::Values(HiLoJoinCase{"LoOneShortNoTrailingFF",
                                   {0xA0, 0xA2, 0xA4},
                                   {0xA1, 0xA3},
                                   rom::HiLoJoinOutcome::Done,
                                   {0xA0, 0xA1, 0xA2, 0xA3, 0xA4}},
                      HiLoJoinCase{"EqualSizes", {1, 3}, {2, 4}, rom::HiLoJoinOutcome::Done, {1, 2, 3, 4}},
                      HiLoJoinCase{"OneAndNothingIsEmpty", {1}, {}, rom::HiLoJoinOutcome::LoEmpty, {}},
                      HiLoJoinCase{"HiEmpty", {}, {1}, rom::HiLoJoinOutcome::HiEmpty, {}},
                      HiLoJoinCase{"HiSmaller", {1, 2}, {1, 2, 3}, rom::HiLoJoinOutcome::HiSmallerThanLo, {}},
                      HiLoJoinCase{"HiMuchLarger", {1, 2, 3, 4, 5}, {1, 2, 3}, rom::HiLoJoinOutcome::HiMuchLarger, {}}),
    [](const auto& info) { return info.param.name; });

} // namespace

// Sizes start at 2 because a one-byte source gives an empty LO part, which the join refuses. The
// larger ones make halves of more than 1 MiB, and the odd one leaves HI a byte longer than LO.
// Every round reuses the same names, so the outputs of the round before are replaced as well.
TEST(HiLo, SplitThenJoinIsTheSource)
{
    test::TempDir dir;
    for (std::size_t size :
         {std::size_t{2}, std::size_t{1000}, std::size_t{(3u << 20) + 2}, std::size_t{(2u << 20) + 1}}) {
        const Bytes source = test::patternBytes(size, static_cast<std::uint32_t>(size));
        test::writeBytes(dir / "src.bin", source);
        const auto s = rom::splitHiLo(dir / "src.bin");
        ASSERT_EQ(s.outcome, rom::HiLoSplitOutcome::Done);
        // Adding one before halving gives HI the extra byte of an odd size: 2,097,153 bytes make a
        // HI part of 1,048,577.
        EXPECT_EQ(test::readBytes(s.hiPath).size(), (size + 1) / 2);
        const auto j = rom::joinHiLo(s.hiPath, s.loPath, "J");
        ASSERT_EQ(j.outcome, rom::HiLoJoinOutcome::Done) << size;
        EXPECT_EQ(test::readBytes(j.outputPath), source) << size;
        EXPECT_EQ(test::readBytes(dir / "src.bin"), source);
    }
}

// An empty source is told apart from a missing one, and the join names which of its two inputs was
// not found. None of these calls may create a file.
TEST(HiLo, MissingFiles)
{
    test::TempDir dir;
    EXPECT_EQ(rom::splitHiLo(dir / "none").outcome, rom::HiLoSplitOutcome::Missing);
    test::writeBytes(dir / "e.bin", {});
    EXPECT_EQ(rom::splitHiLo(dir / "e.bin").outcome, rom::HiLoSplitOutcome::Empty);
    test::writeBytes(dir / "h.bin", {1});
    EXPECT_EQ(rom::joinHiLo(dir / "none", dir / "h.bin", "J").outcome, rom::HiLoJoinOutcome::HiMissing);
    EXPECT_EQ(rom::joinHiLo(dir / "h.bin", dir / "none", "J").outcome, rom::HiLoJoinOutcome::LoMissing);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"e.bin", "h.bin"}));
}

TEST(HiLo, JoinRefusesToWriteOverItsHiOrLoImage)
{
    // The output is named by the tag alone, so a HI or LO image of that name
    // would be replaced by the join of itself.
    test::TempDir dir;
    const Bytes hi{1, 2, 3};
    const Bytes lo{4, 5, 6};
    test::writeBytes(dir / "J.bin", hi);
    test::writeBytes(dir / "lo.bin", lo);
    EXPECT_EQ(rom::joinHiLo(dir / "J.bin", dir / "lo.bin", "J").outcome, rom::HiLoJoinOutcome::OutputIsInput);
    EXPECT_EQ(test::readBytes(dir / "J.bin"), hi);
    // The LO image as the output, spelled another way.
    std::filesystem::create_directory(dir / "sub");
    test::writeBytes(dir / "sub" / "hi.bin", hi);
    // The LO image now sits in the folder of the HI image under the name that tag J produces, so
    // the output path and the LO input are the same file.
    std::filesystem::rename(dir / "lo.bin", dir / "sub" / "J.bin");
    // The detour through .. makes the two paths differ as text, so comparing strings would miss
    // the clash and the LO image would be overwritten.
    EXPECT_EQ(rom::joinHiLo(dir / "sub" / "hi.bin", dir / "sub" / ".." / "sub" / "J.bin", "J").outcome,
              rom::HiLoJoinOutcome::OutputIsInput);
    EXPECT_EQ(test::readBytes(dir / "sub" / "J.bin"), lo);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"J.bin", "sub"}));
}

TEST(HiLo, JoinReplacesAnEarlierOutput)
{
    test::TempDir dir;
    test::writeBytes(dir / "h.bin", {1});
    test::writeBytes(dir / "l.bin", {2});
    // Longer than the two bytes of the new join, so an output written over it without being cut
    // short would keep a trailing 9.
    test::writeBytes(dir / "J.bin", {9, 9, 9});
    ASSERT_EQ(rom::joinHiLo(dir / "h.bin", dir / "l.bin", "J").outcome, rom::HiLoJoinOutcome::Done);
    EXPECT_EQ(test::readBytes(dir / "J.bin"), (Bytes{1, 2}));
}
