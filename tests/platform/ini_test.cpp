/*
 * Checks how IniFile reads, converts and rewrites INI text held in memory, without touching the
 * disk. Most reads share the sample kFile and go through a table of cases, while the write tests
 * compare content() byte for byte with the expected text. Within a write test the order of the
 * calls matters, because each writeString() works on the result of the one before.
 */
#include "casename.h"
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <climits>

using orv::IniFile;

namespace {

using orv::test::PrintTo;

// Mixes upper and lower case, blanks around a key and its value, both hexadecimal forms and
// several kinds of quotes. The last byte, E9, is an e with acute accent in Windows-1252 and would
// not be valid UTF-8 on its own.
const QByteArray kFile = "; comment\r\n"
                         "[PROGRAM]\r\n"
                         "ID=BRELTORVANDEL\r\n"
                         "  msgini =  1  \r\n"
                         "\r\n"
                         "[position]\r\n"
                         "TOP=0x20\r\n"
                         "LEFT=$1F\r\n"
                         "[IDIOM]\r\n"
                         "bt01=\"Add\"\r\n"
                         "BT02='Delete'\r\n"
                         "BT03=\"Clear'\r\n"
                         "BT04=a=b\r\n"
                         "TS01=Caf\xE9"; // no line end after the last line

struct ReadCase {
    // Becomes part of the test name, so it must be unique in the table and consist of letters and
    // digits.
    const char* name;
    const char* section;
    const char* key;
    // Written in UTF-8, unlike the sample: the single byte E9 is expected as the two bytes C3 A9.
    const char* expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FollowsProfileRules)
{
    const IniFile ini(kFile);
    EXPECT_EQ(ini.readString(QString::fromLatin1(GetParam().section), QString::fromLatin1(GetParam().key)),
              QString::fromUtf8(GetParam().expected));
}

// Quotes go only as a matching pair, so a value that opens with a double and ends with a single
// one keeps both. The first equals sign divides key from value, and later ones belong to the
// value. A missing key and a missing section both give an empty text.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead,
                         ::testing::Values(ReadCase{"Plain", "PROGRAM", "ID", "BRELTORVANDEL"},
                                           ReadCase{"CaseInsensitiveTrimmed", "program", "MSGINI", "1"},
                                           ReadCase{"DoubleQuotesRemoved", "IDIOM", "BT01", "Add"},
                                           ReadCase{"SingleQuotesRemoved", "IDIOM", "BT02", "Delete"},
                                           ReadCase{"UnmatchedQuotesKept", "IDIOM", "BT03", "\"Clear'"},
                                           ReadCase{"EqualsSignInValue", "IDIOM", "BT04", "a=b"},
                                           ReadCase{"Windows1252", "IDIOM", "TS01", "Caf\xC3\xA9"},
                                           ReadCase{"MissingKey", "IDIOM", "MISSING", ""},
                                           ReadCase{"MissingSection", "NOSECTION", "ID", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniNumbers, DecimalHexAndAnythingElse)
{
    const IniFile ini(kFile);
    EXPECT_EQ(ini.readInt(QStringLiteral("POSITION"), QStringLiteral("TOP")), 32);
    // $1F is 16 + 15 = 31.
    EXPECT_EQ(ini.readInt(QStringLiteral("POSITION"), QStringLiteral("LEFT")), 31);
    EXPECT_EQ(ini.readInt(QStringLiteral("POSITION"), QStringLiteral("NONE")), 0);
    // A text counts as a whole or not at all: 12abc gives 0, not 12, and so does a prefix without
    // digits. The sign stands before the prefix. The lowest int needs care, because its magnitude
    // 2147483648 does not fit into an int before the sign is applied.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"10", 10},
        {"-7", -7},
        {"0X1f", 31},
        {"$ff", 255},
        {"abc", 0},
        {"", 0},
        {"12abc", 0},
        {"0x", 0},
        {"-2147483648", INT_MIN},
        {"-$80000000", INT_MIN},
        {"-0x80000000", INT_MIN},
        {"2147483647", INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::parseNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(IniRead, ValuesAreCutAt2047Characters)
{
    // A value that is too long is cut, not refused: of 3000 characters the first 2047 come back.
    const IniFile ini("[A]\r\nK=" + QByteArray(3000, 'x') + "\r\n");
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("K")).size(), 2047);
}

TEST(IniWrite, ChangesOneEntryAndKeepsEveryOtherByte)
{
    IniFile ini(kFile);
    ini.writeString(QStringLiteral("POSITION"), QStringLiteral("TOP"), QStringLiteral("150"));
    QByteArray expected = kFile;
    expected.replace("TOP=0x20", "TOP=150");
    EXPECT_EQ(ini.content(), expected);

    // The whole line is written anew with the name as the caller spells it, so the old lower case
    // and the blanks disappear. The section header keeps its own spelling.
    ini.writeString(QStringLiteral("PROGRAM"), QStringLiteral("MSGINI"), QStringLiteral("0"));
    expected.replace("  msgini =  1  ", "MSGINI=0");
    EXPECT_EQ(ini.content(), expected);
}

TEST(IniWrite, AddsKeysAndSections)
{
    IniFile ini(QByteArray("[A]\r\nX=1\r\n\r\n[B]\r\nY=2"));
    // The new key goes behind the last entry of its section and before the blank line, which still
    // divides the two sections.
    ini.writeString(QStringLiteral("A"), QStringLiteral("Z"), QStringLiteral("3"));
    EXPECT_EQ(ini.content(), QByteArray("[A]\r\nX=1\r\nZ=3\r\n\r\n[B]\r\nY=2"));
    // Y=2 has no line end, so one must be added first or both entries would run together.
    ini.writeString(QStringLiteral("B"), QStringLiteral("W"), QStringLiteral("4"));
    EXPECT_EQ(ini.content(), QByteArray("[A]\r\nX=1\r\nZ=3\r\n\r\n[B]\r\nY=2\r\nW=4\r\n"));
    // An unknown section is added at the end with its header, without a blank line in front.
    ini.writeString(QStringLiteral("C"), QStringLiteral("V"), QStringLiteral("5"));
    EXPECT_EQ(ini.content(), QByteArray("[A]\r\nX=1\r\nZ=3\r\n\r\n[B]\r\nY=2\r\nW=4\r\n[C]\r\nV=5\r\n"));
    IniFile empty;
    empty.writeString(QStringLiteral("POSITION"), QStringLiteral("TOP"), QStringLiteral("1"));
    EXPECT_EQ(empty.content(), QByteArray("[POSITION]\r\nTOP=1\r\n"));
}

TEST(IniWrite, LineBreaksInNamesAndValuesAddNoLines)
{
    // Lines: what the one entry written may add, and not more.
    const struct {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        // The text starts with two line ends. Replacing a value leaves 2, a new key makes 3, and a
        // new section with its entry makes 4.
        int lines;
    } cases[] = {
        {"value adds a section", "A", "K", "1\r\n[EVIL]\r\nX=2", 2},
        {"value with bare LF", "A", "K", "1\nX=2", 2},
        {"key adds an entry", "A", "K\rX=2\n", "1", 3},
        {"section adds an entry", "A\r\nX=2", "K", "1", 4},
    };
    for (const auto& c : cases) {
        IniFile ini(QByteArray("[A]\r\nK=0\r\n"));
        ini.writeString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        EXPECT_EQ(ini.content().count('\n'), c.lines) << c.name << ": " << ini.content().toStdString();
        // The line count alone would miss an entry that took the place of another line, so the
        // smuggled key is looked up as well.
        EXPECT_FALSE(ini.hasKey(QStringLiteral("A"), QStringLiteral("X"))) << c.name;
        EXPECT_FALSE(ini.hasKey(QStringLiteral("EVIL"), QStringLiteral("X"))) << c.name;
    }
    IniFile ini(QByteArray("[A]\r\nK=0\r\n"));
    // The line break is dropped and not replaced by a blank, so 1 and 2 join to 12.
    ini.writeString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("1\r\n2"));
    EXPECT_EQ(ini.content(), QByteArray("[A]\r\nK=12\r\n"));
}

} // namespace
