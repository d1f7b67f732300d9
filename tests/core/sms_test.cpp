/*
 * Checks the Master System checksum routines against images built in memory. smsImage() makes a
 * patterned image with a header, putStored() writes a checksum into that header, and plainSum()
 * works out the expected value without the library's help. The file tests put an image in a
 * temporary folder, run CheckSmsChecksum() on it, then hand the header it found to
 * fixSmsChecksum(), or just the stored value to fixSmsChecksumFromFile(). A successful run writes
 * a corrected copy beside the source, and a refusal must leave the folder as it was.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "romtools/core/sms.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace orv;
using orv::test::Bytes;
namespace fs = std::filesystem;

namespace {

using orv::test::PrintTo;

// Sums the bytes from first to last, both ends included, and keeps the low 16 bits. A range that
// runs past the image ends at its last byte, so a caller may pass the full range of a size code
// for a short image.
std::uint16_t plainSum(const Bytes& image, std::size_t first, std::size_t last)
{
    // 32 bits are ample here: 1 MiB of 0xFF bytes adds up to less than 2^28, and the cut to 16
    // bits happens once, on return.
    std::uint32_t s = 0;
    for (std::size_t i = first; i <= last && i < image.size(); ++i)
        s += image[i];
    return static_cast<std::uint16_t>(s);
}

// The offset is that of the 16-byte header, not of a field in it. The signature takes its first
// eight bytes and the size code shares the last one, so code 0xC at 0x7FF0 leaves 0xAC at 0x7FFF.
void putHeader(Bytes& image, std::size_t at, std::uint8_t code, bool signature = true)
{
    if (signature)
        std::memcpy(image.data() + at, "TMR SEGA", 8);
    image[at + 0x0F] = static_cast<std::uint8_t>(0xA0 | code); // high nibble is not the code
}

// Stores the checksum low byte first at header offsets 0x0A and 0x0B. With a header at 0x7FF0
// those are 0x7FFA and 0x7FFB, the two bytes the expected copies below patch.
void putStored(Bytes& image, std::size_t at, std::uint16_t value)
{
    image[at + 0x0A] = static_cast<std::uint8_t>(value);
    image[at + 0x0B] = static_cast<std::uint8_t>(value >> 8);
}

// The stored checksum is left as whatever the pattern put there, so a test that needs a known or a
// matching value has to call putStored() afterwards.
Bytes smsImage(std::size_t size, std::size_t headerAt, std::uint8_t code, std::uint32_t seed = 5)
{
    Bytes image = test::patternBytes(size, seed);
    putHeader(image, headerAt, code);
    return image;
}

struct SumCase {
    // Becomes part of the gtest name, so it must be unique within the suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::uint64_t first, last;
    std::uint16_t init;
    std::uint16_t expected;
};

// Each case adds up part of the same four bytes, 10 20 FF 01 in hex, whose full sum is 0x130.
class SumBytesRangeTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(SumBytesRangeTest, AddsTheBytesPresent)
{
    const Bytes image{0x10, 0x20, 0xFF, 0x01};
    const auto& c = GetParam();
    EXPECT_EQ(sms::SumBytesRange(image, c.first, c.last, c.init), c.expected);
}

// Both ends count: offsets 1 to 2 give 0x20 + 0xFF = 0x11F. An initial value of 0xFFFF plus 0x130
// is 0x1012F, kept as 0x012F. The two UINT64_MAX cases catch an implementation that computes last
// + 1 or a byte count, since either would wrap to zero and drop bytes that are present.
INSTANTIATE_TEST_SUITE_P(Cases, SumBytesRangeTest,
                         ::testing::Values(SumCase{"Whole", 0, 3, 0, 0x130},
                                           SumCase{"BothEndsIncluded", 1, 2, 0, 0x11F},
                                           SumCase{"BeyondTheEndAddsNothing", 2, 0x100000, 0, 0x100},
                                           SumCase{"StartsBeyondTheEnd", 9, 20, 7, 7},
                                           SumCase{"InitWrapsAt16Bits", 0, 3, 0xFFFF, 0x012F},
                                           SumCase{"LastIsTheLargestValue", 1, UINT64_MAX, 0, 0x120},
                                           SumCase{"WholeRangeOfOffsets", 0, UINT64_MAX, 1, 0x131}),
                         [](const auto& info) { return info.param.name; });

struct RuleCase {
    const char* name;
    std::uint8_t code;
    // Last offsets summed, both included. A secondEnd of 0 means that there is no second range;
    // otherwise that range starts at 0x8000, just after the header.
    std::uint64_t firstEnd, secondEnd;
    int factor;
};

class SizeRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SizeRuleTest, RangesAndPageFactor)
{
    const auto& c = GetParam();
    const auto rule = sms::sizeRuleOf(c.code);
    // Leaves the test before the empty optional could be dereferenced.
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->firstEnd, c.firstEnd);
    EXPECT_EQ(rule->secondEnd, c.secondEnd);
    EXPECT_EQ(rule->pageFactor, c.factor);
}

// The factor equals the number of whole 16 KiB pages in the size that the code covers: code E ends
// at 0xFFFF, which is 4 pages, and code 0 at 0x3FFFF, which is 16. Code A covers only 8 KiB and so
// gets 0.
INSTANTIATE_TEST_SUITE_P(Cases, SizeRuleTest,
                         ::testing::Values(RuleCase{"CodeA", 0xA, 0x1FEF, 0, 0}, RuleCase{"CodeB", 0xB, 0x3FEF, 0, 1},
                                           RuleCase{"CodeC", 0xC, 0x7FEF, 0, 2}, RuleCase{"CodeD", 0xD, 0xBFEF, 0, 3},
                                           RuleCase{"CodeE", 0xE, 0x7FEF, 0xFFFF, 4},
                                           RuleCase{"CodeF", 0xF, 0x7FEF, 0x1FFFF, 8},
                                           RuleCase{"Code0", 0x0, 0x7FEF, 0x3FFFF, 16},
                                           RuleCase{"Code1", 0x1, 0x7FEF, 0x7FFFF, 32},
                                           RuleCase{"Code2", 0x2, 0x7FEF, 0xFFFFF, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(SizeRule, CodesThreeToNineHaveNone)
{
    // Together with the nine codes above this covers all sixteen values of the nibble. The cast to
    // int makes a failure print a number instead of a control character.
    for (std::uint8_t code = 3; code <= 9; ++code)
        EXPECT_FALSE(sms::sizeRuleOf(code)) << int(code);
}

TEST(SmsCheck, CorrectThirtyTwoKilobyteImage)
{
    Bytes image = smsImage(0x8000, 0x7FF0, 0xC);
    // Storing the value after summing is sound because code C stops at 0x7FEF, below the header;
    // the stored bytes cannot change the sum they record.
    putStored(image, 0x7FF0, plainSum(image, 0, 0x7FEF));
    const auto check = sms::checkImage(image);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->headerOffset, 0x7FF0u);
    EXPECT_TRUE(check->signature);
    EXPECT_EQ(check->sizeCode, 0xC);
    EXPECT_TRUE(check->correct());
    EXPECT_FALSE(check->alternativeSum);
}

TEST(SmsCheck, OneByteChangedIsWrongAndTheFixMendsACopy)
{
    test::TempDir dir;
    Bytes image = smsImage(0x8000, 0x7FF0, 0xC);
    const std::uint16_t good = plainSum(image, 0, 0x7FEF);
    putStored(image, 0x7FF0, good);
    // Flipping bits in one byte moves the sum by 1 to 255, so the 16-bit result is bound to differ
    // from the stored one.
    image[0x1234] ^= 0x5A;
    const std::uint16_t changed = plainSum(image, 0, 0x7FEF);
    test::writeBytes(dir / "game.sms", image);

    const auto result = sms::CheckSmsChecksum(dir / "game.sms");
    EXPECT_EQ(result.outcome, sms::CheckOutcome::Wrong);
    ASSERT_TRUE(result.header);
    EXPECT_EQ(result.header->stored, good);
    EXPECT_EQ(result.header->computed, changed);

    // The check result is the input of this step: its stored value identifies the file and its
    // computed value is what gets written. The copy's name drops the old extension and adds the
    // tag with its own .SMS ending.
    const auto fix = sms::fixSmsChecksum(dir / "game.sms", *result.header);
    EXPECT_EQ(fix.outcome, sms::FixOutcome::Written);
    EXPECT_EQ(fix.target, dir / "game FIX-CS-SMS.SMS");
    EXPECT_EQ(test::readBytes(dir / "game.sms"), image);
    Bytes expected = image;
    expected[0x7FFA] = static_cast<std::uint8_t>(changed);
    expected[0x7FFB] = static_cast<std::uint8_t>(changed >> 8);
    EXPECT_EQ(test::readBytes(fix.target), expected);
    // The copy passes its own check because the two patched bytes lie outside the summed range.
    EXPECT_EQ(sms::CheckSmsChecksum(fix.target).outcome, sms::CheckOutcome::Correct);
}

TEST(SmsCheck, QuarterMegabyteSumsTwoRangesWithoutTheHeader)
{
    Bytes image = smsImage(0x40000, 0x7FF0, 0x0);
    // Code 0 skips just the 16 header bytes from 0x7FF0 to 0x7FFF. Each partial sum is already cut
    // to 16 bits, and cutting their total again gives the same result as one long sum.
    const auto expected = static_cast<std::uint16_t>(plainSum(image, 0, 0x7FEF) + plainSum(image, 0x8000, 0x3FFFF));
    const auto before = sms::checkImage(image);
    image[0x7FF8] ^= 0xFF; // header bytes outside the stored value never count
    image[0x7FFE] ^= 0xFF;
    const auto after = sms::checkImage(image);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->computed, expected);
    EXPECT_EQ(after->computed, expected);
}

TEST(SmsCheck, PageFactorSumCountsAsCorrect)
{
    Bytes image = smsImage(0x40000, 0x7FF0, 0x0);
    // The second accepted sum for code 0: the first 16 KiB page counts factor - 1 = 15 times and
    // the rest up to 0x7FEF once. The bytes from 0x8000 on play no part. When the stored value
    // matches this sum, computed reports it in place of the plain one.
    const auto alt = static_cast<std::uint16_t>(15u * plainSum(image, 0, 0x3FFF) + plainSum(image, 0x4000, 0x7FEF));
    putStored(image, 0x7FF0, alt);
    const auto check = sms::checkImage(image);
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->correct());
    EXPECT_TRUE(check->alternativeSum);
    EXPECT_EQ(check->computed, alt);
}

TEST(SmsCheck, SecondRangeStopsAtTheEndOfAShortFile)
{
    // Code 0 asks for bytes up to 0x3FFFF, but the image ends at 0x1FFFF. The missing half adds
    // nothing and the check still yields a sum.
    const Bytes image = smsImage(0x20000, 0x7FF0, 0x0);
    const auto check = sms::checkImage(image);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->computed,
              static_cast<std::uint16_t>(plainSum(image, 0, 0x7FEF) + plainSum(image, 0x8000, 0x1FFFF)));
}

// Code D has one range, 0 to 0xBFEF, with no gap at 0x7FF0. The header is therefore summed too,
// and changing the stored checksum would change the computed one.
TEST(SmsCheck, CodeDRunsThroughTheHeader)
{
    const Bytes image = smsImage(0xC000, 0x7FF0, 0xD);
    EXPECT_EQ(sms::checkImage(image)->computed, plainSum(image, 0, 0xBFEF));
}

TEST(SmsCheck, SixteenKilobyteHeaderUsesItsOwnCodeAndCannotBeFixed)
{
    test::TempDir dir;
    Bytes image = smsImage(0x4000, 0x3FF0, 0xB);
    putStored(image, 0x3FF0, 0x1111);
    test::writeBytes(dir / "small.sms", image);
    const auto result = sms::CheckSmsChecksum(dir / "small.sms");
    ASSERT_TRUE(result.header);
    EXPECT_EQ(result.outcome, sms::CheckOutcome::Wrong);
    EXPECT_EQ(result.header->headerOffset, 0x3FF0u);
    EXPECT_EQ(result.header->computed, plainSum(image, 0, 0x3FEF));
    // In the copies that do get written, the value lands at 0x7FFA, which is past the end of this
    // 0x4000-byte image; its own stored value sits at 0x3FFA. The answer is StoredMismatch, and no
    // output may appear.
    EXPECT_EQ(sms::fixSmsChecksum(dir / "small.sms", *result.header).outcome, sms::FixOutcome::StoredMismatch);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"small.sms"});
}

TEST(SmsCheck, SearchOrderAndUnsignedFallback)
{
    // With signatures at both places the header at 0x7FF0 wins over the one at 0x3FF0.
    Bytes both = smsImage(0x8000, 0x7FF0, 0xC);
    putHeader(both, 0x3FF0, 0xB);
    EXPECT_EQ(sms::checkImage(both)->headerOffset, 0x7FF0u);

    Bytes low = smsImage(0x2000, 0x1FF0, 0xA);
    EXPECT_EQ(sms::checkImage(low)->headerOffset, 0x1FF0u);
    EXPECT_EQ(sms::checkImage(low)->computed, plainSum(low, 0, 0x1FEF));

    Bytes unsigned32k = test::patternBytes(0x8000, 9);
    // One letter off, so no signature matches anywhere. The header at 0x7FF0 is then used all the
    // same, with signature false and the size code taken from 0x7FFF.
    std::memcpy(unsigned32k.data() + 0x7FF0, "TMR SEGB", 8);
    unsigned32k[0x7FFF] = 0x0C;
    const auto check = sms::checkImage(unsigned32k);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->headerOffset, 0x7FF0u);
    EXPECT_FALSE(check->signature);
    EXPECT_EQ(check->computed, plainSum(unsigned32k, 0, 0x7FEF));
}

TEST(SmsCheck, SumsKeepOnlySixteenBits)
{
    // Every summed byte is 0xFF, so the full sum is 0x7FF0 * 0xFF = 0x7F7010, of which 0x7010 must
    // remain.
    Bytes image(0x8000, 0xFF);
    putHeader(image, 0x7FF0, 0xC);
    EXPECT_EQ(sms::checkImage(image)->computed, static_cast<std::uint16_t>(0x7FF0u * 0xFFu));
}

// A short image without a signature used to show the values of the image
// checked before it.
TEST(SmsCheck, ImageWithoutHeaderHasNoValues)
{
    test::TempDir dir;
    Bytes good = smsImage(0x8000, 0x7FF0, 0xC);
    putStored(good, 0x7FF0, plainSum(good, 0, 0x7FEF));
    test::writeBytes(dir / "good.sms", good);
    // One byte short of 0x8000, so a header at 0x7FF0 does not fit. The lower positions are inside
    // the image but count only with a signature.
    test::writeBytes(dir / "short.sms", test::patternBytes(0x7FFF, 2));
    EXPECT_EQ(sms::CheckSmsChecksum(dir / "good.sms").outcome, sms::CheckOutcome::Correct);
    const auto after = sms::CheckSmsChecksum(dir / "short.sms");
    EXPECT_EQ(after.outcome, sms::CheckOutcome::NoHeader);
    EXPECT_FALSE(after.header);
    EXPECT_FALSE(sms::checkImage(Bytes{}));
}

// A header with size code 5 is found, yet no rule says what to sum. The header is still returned,
// with computed empty, and correct() must be false for it whatever value is stored.
TEST(SmsCheck, SizeCodeWithoutRuleIsWrongAndNotFixed)
{
    test::TempDir dir;
    Bytes image = smsImage(0x8000, 0x7FF0, 0x5);
    test::writeBytes(dir / "odd.sms", image);
    const auto result = sms::CheckSmsChecksum(dir / "odd.sms");
    EXPECT_EQ(result.outcome, sms::CheckOutcome::NoChecksum);
    ASSERT_TRUE(result.header);
    EXPECT_FALSE(result.header->computed);
    EXPECT_FALSE(result.header->correct());
    EXPECT_EQ(sms::fixSmsChecksum(dir / "odd.sms", *result.header).outcome, sms::FixOutcome::NoChecksum);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"odd.sms"});
}

TEST(SmsFix, RefusesWhenTheFileChangedAfterTheCheckAndWhenMissing)
{
    test::TempDir dir;
    Bytes image = smsImage(0x8000, 0x7FF0, 0xC);
    test::writeBytes(dir / "g.sms", image);
    const auto check = sms::CheckSmsChecksum(dir / "g.sms");
    ASSERT_TRUE(check.header);
    // Changes only the low byte of the stored checksum. The sum stays the same, so the refusal
    // comes from comparing the file's stored value with the one in the earlier check.
    image[0x7FFA] ^= 1;
    test::writeBytes(dir / "g.sms", image);
    EXPECT_EQ(sms::fixSmsChecksum(dir / "g.sms", *check.header).outcome, sms::FixOutcome::StoredMismatch);
    EXPECT_EQ(sms::fixSmsChecksum(dir / "none.sms", *check.header).outcome, sms::FixOutcome::Missing);
    EXPECT_EQ(sms::CheckSmsChecksum(dir / "none.sms").outcome, sms::CheckOutcome::Missing);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"g.sms"});
}

TEST(SmsFix, LongImageIsCopiedWhole)
{
    test::TempDir dir;
    // Code 2 sums no further than 0xFFFFF, while the file is 3 MiB and 5 bytes long. The copy must
    // still hold everything after the summed part, and the odd length ends it off any block
    // boundary.
    Bytes image = smsImage((3u << 20) + 5, 0x7FF0, 0x2);
    test::writeBytes(dir / "big.bin", image);
    const auto check = sms::CheckSmsChecksum(dir / "big.bin");
    ASSERT_TRUE(check.header);
    EXPECT_EQ(check.header->computed,
              static_cast<std::uint16_t>(plainSum(image, 0, 0x7FEF) + plainSum(image, 0x8000, 0xFFFFF)));
    const auto fix = sms::fixSmsChecksum(dir / "big.bin", *check.header);
    ASSERT_EQ(fix.outcome, sms::FixOutcome::Written);
    Bytes expected = image;
    expected[0x7FFA] = static_cast<std::uint8_t>(*check.header->computed);
    expected[0x7FFB] = static_cast<std::uint8_t>(*check.header->computed >> 8);
    EXPECT_EQ(test::readBytes(dir / "big FIX-CS-SMS.SMS"), expected);
    EXPECT_EQ(test::readBytes(dir / "big.bin"), image);
}

TEST(SmsFix, FromTheFileWritesThatFilesOwnChecksum)
{
    test::TempDir dir;
    Bytes checked = smsImage(0x8000, 0x7FF0, 0xC, 5);
    putStored(checked, 0x7FF0, 0x1234);
    test::writeBytes(dir / "a.sms", checked);
    // Another image with the same stored value but other bytes, typed after the check.
    Bytes typed = smsImage(0x8000, 0x7FF0, 0xC, 9);
    putStored(typed, 0x7FF0, 0x1234);
    test::writeBytes(dir / "b.sms", typed);
    const auto check = sms::CheckSmsChecksum(dir / "a.sms");
    ASSERT_EQ(check.outcome, sms::CheckOutcome::Wrong);

    // Takes just the stored value from the check of a.sms. The new checksum has to come from the
    // bytes of b.sms, or the copy would get the sum of another image.
    const auto fix = sms::fixSmsChecksumFromFile(dir / "b.sms", check.header->stored);
    ASSERT_EQ(fix.outcome, sms::FixOutcome::Written);
    const auto own = static_cast<std::uint16_t>(plainSum(typed, 0, 0x7FEF));
    // Guards the test itself: if both patterns had the same sum, writing the wrong file's checksum
    // would go unnoticed.
    ASSERT_NE(own, *check.header->computed);
    Bytes expected = typed;
    expected[0x7FFA] = static_cast<std::uint8_t>(own);
    expected[0x7FFB] = static_cast<std::uint8_t>(own >> 8);
    EXPECT_EQ(test::readBytes(dir / "b FIX-CS-SMS.SMS"), expected);
    EXPECT_EQ(test::readBytes(dir / "b.sms"), typed);

    // For the file that was checked, the bytes are those of the check.
    ASSERT_EQ(sms::fixSmsChecksumFromFile(dir / "a.sms", check.header->stored).outcome, sms::FixOutcome::Written);
    Bytes fixedA = checked;
    fixedA[0x7FFA] = static_cast<std::uint8_t>(*check.header->computed);
    fixedA[0x7FFB] = static_cast<std::uint8_t>(*check.header->computed >> 8);
    EXPECT_EQ(test::readBytes(dir / "a FIX-CS-SMS.SMS"), fixedA);
}

// Each refusal has its own outcome: a stored value differing from the one passed in, a matching
// stored value whose size code has no rule, a 16 KiB image with its header at 0x3FF0, and a file
// that does not exist. The final listing shows that none of them left an output behind.
TEST(SmsFix, FromTheFileRefusesWhatItCannotFix)
{
    test::TempDir dir;
    Bytes image = smsImage(0x8000, 0x7FF0, 0xC);
    putStored(image, 0x7FF0, 0x0102);
    test::writeBytes(dir / "g.sms", image);
    EXPECT_EQ(sms::fixSmsChecksumFromFile(dir / "g.sms", 0x0103).outcome, sms::FixOutcome::StoredMismatch);
    Bytes odd = smsImage(0x8000, 0x7FF0, 0x5);
    putStored(odd, 0x7FF0, 0x0102);
    test::writeBytes(dir / "odd.sms", odd);
    EXPECT_EQ(sms::fixSmsChecksumFromFile(dir / "odd.sms", 0x0102).outcome, sms::FixOutcome::NoChecksum);
    Bytes small = smsImage(0x4000, 0x3FF0, 0xB);
    test::writeBytes(dir / "small.sms", small);
    EXPECT_EQ(sms::fixSmsChecksumFromFile(dir / "small.sms", 0).outcome, sms::FixOutcome::StoredMismatch);
    EXPECT_EQ(sms::fixSmsChecksumFromFile(dir / "none.sms", 0).outcome, sms::FixOutcome::Missing);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"g.sms", "odd.sms", "small.sms"}));
}
