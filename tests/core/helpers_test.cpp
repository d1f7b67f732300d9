/*
 * Exercises small text and number helpers with literal inputs and expected results, one test per
 * group of helpers. The tests share no state. Within the binary test one error flag is handed to
 * successive calls, so its value after each call shows what that call stored. Text that is no
 * valid integer must end in a PlatformError, and for hexadecimal text the message is compared as
 * well.
 */
#include "platform/core/errors.h"
#include "platform/core/helpers.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(Helpers, KeepRightChars)
{
    EXPECT_EQ(KeepRightChars(11, std::string(21, '0') + "10101010101"), "10101010101");
    EXPECT_EQ(KeepRightChars(30, "101"), "101");
    EXPECT_EQ(KeepRightChars(0, "101"), "");
}

TEST(Helpers, BinaryTexts)
{
    EXPECT_EQ(IntToBin32(5), std::string(29, '0') + "101");
    EXPECT_EQ(IntToBin32(-1), std::string(32, '1'));
    EXPECT_EQ(PowerOfTwo(2, 0), 1);
    EXPECT_EQ(PowerOfTwo(2, -3), 1);
    EXPECT_EQ(PowerOfTwo(2, 10), 1024);
    // Results wrap to 32 bits: 2^31 lands on the sign bit and 2^32 leaves 0. Exponents of zero or
    // below give 1.
    EXPECT_EQ(PowerOfTwo(2, 31), static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(PowerOfTwo(2, 32), 0);
    // Starts as true so that the first EXPECT_FALSE proves the call clears the flag instead of
    // leaving it alone.
    bool bad = true;
    EXPECT_EQ(BinTextToInt("1010", &bad), 10);
    EXPECT_FALSE(bad);
    EXPECT_EQ(BinTextToInt("", &bad), 0);
    EXPECT_FALSE(bad);
    EXPECT_EQ(BinTextToInt("10a1", &bad), 0);
    EXPECT_TRUE(bad);
    EXPECT_EQ(BinTextToInt("1" + std::string(31, '0')), static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(ReverseText("ABC"), "CBA");
    EXPECT_EQ(ByteToBin8(0xA5), "10100101");
    EXPECT_EQ(ByteToHex2(0x0F), "0F");
    EXPECT_EQ(ByteToHex2(0), "00");
    EXPECT_EQ(ByteToHex2(255), "FF");
}

TEST(Helpers, SanitizeFileName)
{
    EXPECT_EQ(SanitizeFileName("  My:Game??  Title  "), "My_Game_ Title");
    EXPECT_EQ(SanitizeFileName("a' \"b"), "a_ _b");
    EXPECT_EQ(SanitizeFileName("___"), "_");
    EXPECT_EQ(SanitizeFileName("     "), "");
    EXPECT_EQ(SanitizeFileName(std::string("\x01 x \t")), "x");
}

TEST(Helpers, FileNameNoExt)
{
    EXPECT_EQ(FileNameNoExt("/roms/game.bin"), "game");
    EXPECT_EQ(FileNameNoExt("/roms/game.old.md"), "game.old");
    EXPECT_EQ(FileNameNoExt("/roms.old/game"), "game");
    EXPECT_EQ(FileNameNoExt("/roms/game."), "game");
    EXPECT_EQ(FileNameNoExt("/roms/.bin"), "");
    EXPECT_EQ(TaggedOutputName("/roms/game.md", "( Fixed_CS )"), "/roms/game ( Fixed_CS ).bin");
}

TEST(Helpers, HexTexts)
{
    EXPECT_EQ(HexTextToBytes("41"), "A");
    // A last digit without a partner is dropped: "ABC" gives the single byte 0xAB.
    EXPECT_EQ(HexTextToBytes("ABC"), "\xAB");
    EXPECT_EQ(HexTextToBytes(""), "");
    EXPECT_EQ(HexTextToInt("18E"), 398);
    EXPECT_EQ(HexTextToInt("FFFFFFFF"), -1);
    // Nine digits pass when the extra one is a leading zero; "123456789" below needs more than 32
    // bits and is refused.
    EXPECT_EQ(HexTextToInt("000000001"), 1);
    for (const char* bad : {"", "12G", "123456789"}) {
        try {
            HexTextToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), "'$" + std::string(bad) + "' is not a valid integer value");
        }
    }
    EXPECT_FALSE(HasNonHexChar("00FF"));
    EXPECT_TRUE(HasNonHexChar("00 F"));
    EXPECT_TRUE(HasNonHexChar("0x1F"));
    EXPECT_FALSE(HasNonHexChar(""));
    EXPECT_FALSE(HasNonDigitChar("512"));
    EXPECT_FALSE(HasNonDigitChar("5\t1\xE9"));
    EXPECT_TRUE(HasNonDigitChar("5.12"));
}

TEST(Helpers, StrToInt)
{
    EXPECT_EQ(StrToInt("512"), 512);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("$1F"), 31);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_THROW(StrToInt("2147483648"), PlatformError);
    EXPECT_THROW(StrToInt("12a"), PlatformError);
    EXPECT_THROW(StrToInt(""), PlatformError);
}

TEST(Helpers, StrToIntTakesTheLowestValueInEveryForm)
{
    EXPECT_EQ(StrToInt("-$80000000"), INT32_MIN);
    EXPECT_EQ(StrToInt("-0x80000000"), INT32_MIN);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    // Hexadecimal digits are taken as a 32-bit pattern before the sign is applied: FFFFFFFF is -1,
    // and negated it is 1.
    EXPECT_EQ(StrToInt("-$FFFFFFFF"), 1);
}
