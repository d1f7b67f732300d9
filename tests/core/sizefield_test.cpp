/*
 * Checks how a typed size figure and a unit index become a byte count, and which figures are
 * turned down. A table of cases drives one parameterized test that compares both the check result
 * and the bytes, while two plain tests cover the edges of the conversion. A refusal comes back as
 * a SizeCheck value with zero bytes, but digits that do not fit 32 bits surface as a
 * PlatformError.
 */
#include "casename.h"
#include "platform/core/errors.h"
#include "romtools/core/sizefield.h"

#include <gtest/gtest.h>

using namespace orv;
using rom::SizeCheck;
using rom::ZeroSize;

namespace {

using orv::test::PrintTo;

struct SizeCase {
    const char* name;
    const char* text;
    int unitIndex;
    ZeroSize zero;
    SizeCheck check;
    std::int64_t bytes;
};

class SizeFieldTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeFieldTest, ReadsAndScales)
{
    const SizeCase& c = GetParam();
    const rom::SizeField f = rom::readSizeField(c.text, c.unitIndex, c.zero);
    EXPECT_EQ(f.check, c.check);
    EXPECT_EQ(f.bytes, c.bytes);
}

// Unit 1 multiplies by 1024 and unit 2 by 1024 * 1024, while index 5 leaves the figure as it is.
// The limit lies just below 2^31: 2047 MB gives 2146435072 and passes, 2097152 KB gives exactly
// 2147483648 and does not. ZeroSize::Allow excuses a typed 0, not a figure that is too large.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeFieldTest,
    ::testing::Values(SizeCase{"Bytes", "5", 0, ZeroSize::Refuse, SizeCheck::Ok, 5},
                      SizeCase{"KiloBytes", "512", 1, ZeroSize::Refuse, SizeCheck::Ok, 512 * 1024},
                      SizeCase{"MegaBytes", "4", 2, ZeroSize::Refuse, SizeCheck::Ok, 4 << 20},
                      SizeCase{"OtherUnitIsBytes", "7", 5, ZeroSize::Refuse, SizeCheck::Ok, 7},
                      SizeCase{"LargestMegaBytes", "2047", 2, ZeroSize::Refuse, SizeCheck::Ok, 2047ll << 20},
                      SizeCase{"LargestBytes", "2147483647", 0, ZeroSize::Refuse, SizeCheck::Ok, 2147483647},
                      SizeCase{"Empty", "", 1, ZeroSize::Refuse, SizeCheck::Empty, 0},
                      SizeCase{"Comma", "5,12", 1, ZeroSize::Refuse, SizeCheck::NotDigits, 0},
                      SizeCase{"Blank", "5 1", 1, ZeroSize::Refuse, SizeCheck::NotDigits, 0},
                      SizeCase{"Minus", "-1", 0, ZeroSize::Refuse, SizeCheck::NotDigits, 0},
                      SizeCase{"Zero", "0", 1, ZeroSize::Refuse, SizeCheck::Zero, 0},
                      SizeCase{"ZeroAllowedForFill", "0", 2, ZeroSize::Allow, SizeCheck::Ok, 0},
                      // A 32-bit shift makes 2048 MB negative and 4096 MB zero; both are refused.
                      SizeCase{"TwoGigaBytesRefused", "2048", 2, ZeroSize::Refuse, SizeCheck::OutOfRange, 0},
                      SizeCase{"FourGigaBytesRefused", "4096", 2, ZeroSize::Refuse, SizeCheck::OutOfRange, 0},
                      SizeCase{"FourGigaBytesRefusedForFill", "4096", 2, ZeroSize::Allow, SizeCheck::OutOfRange, 0},
                      SizeCase{"KiloBytesPast2G", "2097152", 1, ZeroSize::Refuse, SizeCheck::OutOfRange, 0},
                      SizeCase{"HugeKiloBytes", "2147483647", 1, ZeroSize::Refuse, SizeCheck::OutOfRange, 0}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(SizeField, FigureBeyond32BitsIsThePlatformConversionError)
{
    EXPECT_THROW(rom::readSizeField("2147483648", 0), PlatformError);
    try {
        rom::readSizeField("99999999999", 1);
        // Without this, a call that returns normally would skip the catch block and the test would
        // pass.
        FAIL();
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "'99999999999' is not a valid integer value");
    }
}

TEST(SizeField, PrecheckNeverConverts)
{
    // readSizeField throws on this same text, so Ok here speaks for the characters and not for the
    // value.
    EXPECT_EQ(rom::precheckSizeText("99999999999"), SizeCheck::Ok);
    EXPECT_EQ(rom::precheckSizeText(""), SizeCheck::Empty);
    EXPECT_EQ(rom::precheckSizeText("1.5"), SizeCheck::NotDigits);
}
