/*
 * Checks the Mega Drive checksum, the header tag, the two header fields that can be patched and
 * the file copy that corrects them. The fast checksum is held against hand-made sums and a plain
 * byte loop, and the file copy against the in-memory functions applied to the same bytes. Much of
 * it concerns images that end inside or before the header, where the checksum and the tag repeat
 * the last byte while the big-endian reads fill with zeros.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "romtools/core/header.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::test::Bytes;

namespace {

using orv::test::PrintTo;

struct ChecksumCase {
    const char* name;
    Bytes tail; // bytes from 0x200 on
    std::uint16_t expected;
};

class MegaDriveChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(MegaDriveChecksumTest, SumsBigEndianWordsFrom0x200)
{
    Bytes image(0x200, 0xEE); // header bytes never count
    image.insert(image.end(), GetParam().tail.begin(), GetParam().tail.end());
    EXPECT_EQ(md::MegaDriveChecksum(image), GetParam().expected);
}

// Carries out of 16 bits are dropped: 0xFFFF + 0x0002 = 0x10001 gives 0x0001. A lone last byte
// serves as both halves of its word, so 0x80 adds 0x8080, and with 0x0001 before it the sum is
// 0x8081.
INSTANTIATE_TEST_SUITE_P(Cases, MegaDriveChecksumTest,
                         ::testing::Values(ChecksumCase{"OneWord", {0x12, 0x34}, 0x1234},
                                           ChecksumCase{"OddLastByteCountsTwice", {0x01}, 0x0101},
                                           ChecksumCase{"CarriesDropped", {0xFF, 0xFF, 0x00, 0x02}, 0x0001},
                                           ChecksumCase{"NoWords", {}, 0x0000},
                                           ChecksumCase{"OddAfterWords", {0x00, 0x01, 0x80}, 0x8081}),
                         [](const auto& info) { return info.param.name; });

} // namespace

TEST(MegaDriveChecksum, FastPathMatchesByteLoop)
{
    // An image that ends at 0x200, one with a single byte beyond, and longer ones of odd and even
    // size, so that a fast loop's leftover bytes are met in several amounts.
    for (std::size_t size : {0x200u, 0x201u, 0x2FFu, 0x1000u, 0x12345u}) {
        const Bytes image = test::patternBytes(size, static_cast<std::uint32_t>(size));
        // The wide sum is cut to 16 bits at the end, which gives the same result as dropping the
        // carry at every step.
        std::uint64_t sum = 0;
        for (std::size_t i = 0x200; i < size; i += 2) {
            const std::uint8_t hi = image[i];
            const std::uint8_t lo = i + 1 < size ? image[i + 1] : hi;
            sum += hi * 256u + lo;
        }
        EXPECT_EQ(md::MegaDriveChecksum(image), static_cast<std::uint16_t>(sum)) << size;
    }
    // An image shorter than the header has nothing to sum. Working out size - 0x200 without a
    // check would wrap around here.
    EXPECT_EQ(md::MegaDriveChecksum(Bytes(0x100, 1)), 0);
}

TEST(MegaDriveChecksum, AccumulatorAcceptsAnyChunking)
{
    const Bytes data = test::patternBytes(10001, 7);
    md::ChecksumAccumulator whole;
    whole.add(data);
    md::ChecksumAccumulator parts;
    // The step runs 1, 4, 13, 6, 2 and on through the values 1 to 17, so chunks often begin in the
    // middle of a word and the accumulator must keep the waiting high byte between calls. The
    // subspan uses the step before it changes, and the minimum cuts the last chunk to what is
    // left.
    for (std::size_t at = 0, step = 1; at < data.size(); at += step, step = step * 3 % 17 + 1)
        parts.add(std::span(data).subspan(at, std::min(step, data.size() - at)));
    EXPECT_EQ(parts.sum(), whole.sum());
}

TEST(HeaderTag, ReadsUpperCasedTagAndShortFiles)
{
    EXPECT_EQ(md::headerTagOf(test::imageWithTag(0x200, "SEGA MEGA DRIVE")), "SEGA");
    EXPECT_EQ(md::headerTagOf(test::imageWithTag(0x200, "sega")), "SEGA");
    // The image ends just before the tag at 0x100. With no tag byte to repeat, the result is four
    // zero characters, not the 'S' that fills the image.
    EXPECT_EQ(md::headerTagOf(Bytes(0x100, 'S')), std::string(4, '\0'));
    // Two of the four tag bytes are there; the last one read, 'E', stands in for the other two.
    Bytes shortImage(0x102, 0);
    shortImage[0x100] = 'S';
    shortImage[0x101] = 'E';
    EXPECT_EQ(md::headerTagOf(shortImage), "SEEE");
    EXPECT_EQ(md::romTypeOfTag("SEGA"), md::RomType::Normal);
    // "ESAG" is "SEGA" with the bytes of each word exchanged, the mark of a byte-swapped image.
    EXPECT_EQ(md::romTypeOfTag("ESAG"), md::RomType::Inverted);
    EXPECT_EQ(md::romTypeOfTag("SEEE"), md::RomType::Unknown);

    test::TempDir dir;
    test::writeBytes(dir / "a.bin", shortImage);
    EXPECT_EQ(md::ReadHeaderTag(dir / "a.bin"), "SEEE");
}

TEST(HeaderWrites, RomEndAndChecksum)
{
    Bytes image(0x20000, 0);
    md::setRomEndAddress(image);
    EXPECT_EQ(md::readBigEndian32(image, md::kRomEndOffset), 0x0001FFFFu);
    Bytes empty;
    // The address comes from the size before the image grows: 0 - 1 wraps to 0xFFFFFFFF. Taking it
    // after the growth to 0x1A8 would give 0x1A7.
    md::setRomEndAddress(empty);
    ASSERT_EQ(empty.size(), 0x1A8u);
    EXPECT_EQ(md::readBigEndian32(empty, md::kRomEndOffset), 0xFFFFFFFFu);
    Bytes tiny(0x10, 0);
    md::writeChecksum(tiny, 0xBEEF);
    // The image grows just far enough to hold the two checksum bytes at 0x18E.
    ASSERT_EQ(tiny.size(), 0x190u);
    EXPECT_EQ(md::readBigEndian16(tiny, md::kChecksumOffset), 0xBEEF);
    EXPECT_EQ(md::checksumText(0x8F3A), "8F3A");
}

TEST(ChecksumCopy, PatchesOnlyTheFieldsAndLeavesTheSource)
{
    test::TempDir dir;
    // The sizes fall on the field borders: 0x18F cuts the checksum in half and 0x1A7 lacks the
    // last byte of the ROM end. Each later pass also replaces the out.bin of the one before.
    for (std::size_t size : {0x0u, 0x100u, 0x18Fu, 0x1A7u, 0x200u, 0x201u, 0x30001u}) {
        const Bytes source = test::patternBytes(size, 3);
        test::writeBytes(dir / "src.bin", source);
        for (bool romEnd : {false, true}) {
            const auto r = md::copyWithFixedChecksum(dir / "src.bin", dir / "out.bin", romEnd);
            Bytes expected = source;
            if (romEnd)
                md::setRomEndAddress(expected);
            EXPECT_EQ(r.oldChecksum, md::readBigEndian16(expected, md::kChecksumOffset));
            // Summing the unpatched source is right, since both fields lie below 0x200 and the
            // growth of a short image ends at 0x1A8, so neither touches the summed part.
            md::writeChecksum(expected, md::MegaDriveChecksum(source));
            EXPECT_EQ(r.newChecksum, md::MegaDriveChecksum(source));
            EXPECT_EQ(test::readBytes(dir / "out.bin"), expected) << size << romEnd;
            EXPECT_EQ(test::readBytes(dir / "src.bin"), source);
        }
    }
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"out.bin", "src.bin"}));
}

TEST(ChecksumCopy, StopWritesNothing)
{
    test::TempDir dir;
    test::writeBytes(dir / "src.bin", test::imageWithTag(20u << 20));
    // Stops at the first report and at the second, to meet the run at two different points. The
    // call count must equal stopAt: after a refusal the callback is not asked again.
    for (const int stopAt : {1, 2}) {
        int calls = 0;
        const auto r = md::copyWithFixedChecksum(dir / "src.bin", dir / "out.bin", true,
                                                 [&](std::uint64_t, std::uint64_t) { return ++calls < stopAt; });
        EXPECT_EQ(r.outcome, md::ChecksumCopyOutcome::Stopped) << stopAt;
        EXPECT_EQ(calls, stopAt);
        EXPECT_EQ(dir.list(), std::vector<std::string>{"src.bin"}) << stopAt;
    }
}

// Adding the field width to such an offset wraps around to a small number, so a check written as
// offset + 1 < size would pass and read the start of the image. Offsets inside the image keep the
// bytes that exist in the high places: 0x78 alone reads as 0x7800.
TEST(BigEndianReads, OffsetsNearTheLargestValueReadZeroNotTheStart)
{
    const Bytes image{0x12, 0x34, 0x56, 0x78};
    constexpr std::size_t kLast = SIZE_MAX;
    EXPECT_EQ(md::readBigEndian16(image, kLast), 0);
    EXPECT_EQ(md::readBigEndian16(image, kLast - 1), 0);
    EXPECT_EQ(md::readBigEndian32(image, kLast - 1), 0u);
    EXPECT_EQ(md::readBigEndian32(image, kLast - 3), 0u);
    EXPECT_EQ(md::readBigEndian16(image, 3), 0x7800);
    EXPECT_EQ(md::readBigEndian32(image, 0), 0x12345678u);
    EXPECT_EQ(md::readBigEndian32(image, 2), 0x56780000u);
}
