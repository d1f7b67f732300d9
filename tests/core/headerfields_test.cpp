/*
 * Checks how the Mega Drive header between 0x100 and 0x200 is turned into editable texts and back
 * into bytes. headerFieldTexts cuts an image into 18 texts in order of offset, padHeaderFields
 * brings them to full length, and headerBytesFromFields or writeHeaderFields turns them into bytes
 * again; saveEditedHeader joins these steps for a file and writes a tagged copy. Text fields are
 * filled with blanks behind, number fields with zeros in front. The expected files are built with
 * the in-memory functions, which are themselves checked against fixed bytes.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "platform/core/errors.h"
#include "romtools/core/headerfields.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace orv;
using md::HeaderFieldTexts;
using orv::test::Bytes;

namespace {

// Copies the characters without a closing zero and without a range check, so offset plus length
// must stay inside the image.
void put(Bytes& image, std::size_t offset, const std::string& text)
{
    std::memcpy(image.data() + offset, text.data(), text.size());
}

// A 0x400-byte image with every field set.
Bytes sampleImage()
{
    // The pattern below 0x100 and from 0x200 on makes a write outside the header show up in
    // whole-image comparisons.
    Bytes image = test::patternBytes(0x400, 3);
    put(image, 0x100, "SEGA MEGA DRIVE ");
    put(image, 0x110, "(C)ORV 2024.JAN ");
    // Thirteen letters and 35 blanks fill the 48-byte field. A text left short would let pattern
    // bytes show through.
    put(image, 0x120, std::string("DOMESTIC NAME") + std::string(35, ' '));
    put(image, 0x150, std::string("OVERSEAS NAME") + std::string(35, ' '));
    put(image, 0x180, "GM 00001234-00");
    image[0x18E] = 0xAB;
    image[0x18F] = 0x0C;
    put(image, 0x190, "J6              ");
    // Four big-endian numbers of 32 bits. The second, at 0x1A4, is 0x3FF, the last address of this
    // 0x400-byte image, so the ROM end agrees with the size.
    const std::uint8_t numbers[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xFF,
                                    0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
    std::memcpy(image.data() + 0x1A0, numbers, sizeof numbers);
    put(image, 0x1B0, "RA");
    image[0x1B2] = 0xF8;
    image[0x1B3] = 0x20;
    const std::uint8_t sram[] = {0x00, 0x20, 0x00, 0x01, 0x00, 0x20, 0x3F, 0xFF};
    std::memcpy(image.data() + 0x1B4, sram, sizeof sram);
    put(image, 0x1BC, std::string(12, ' '));
    put(image, 0x1C8, std::string("MEMO") + std::string(36, ' '));
    put(image, 0x1F0, "JUE             ");
    return image;
}

} // namespace

TEST(HeaderFields, ShowsTextBytesAndHexNumbers)
{
    // The index follows the offsets: 0 is at 0x100, 5 the checksum at 0x18E, 8 the ROM end at
    // 0x1A4 and 17 the last field at 0x1F0. Trailing blanks are kept, hence 48 characters in field
    // 2.
    const HeaderFieldTexts f = md::headerFieldTexts(sampleImage());
    EXPECT_EQ(f[0], "SEGA MEGA DRIVE ");
    EXPECT_EQ(f[2].size(), 48u);
    EXPECT_EQ(f[4], "GM 00001234-00");
    EXPECT_EQ(f[5], "AB0C");
    EXPECT_EQ(f[7], "00000000");
    EXPECT_EQ(f[8], "000003FF");
    EXPECT_EQ(f[9], "00FF0000");
    EXPECT_EQ(f[10], "00FFFFFF");
    EXPECT_EQ(f[11], "RA");
    EXPECT_EQ(f[12], "F820");
    EXPECT_EQ(f[13], "00200001");
    EXPECT_EQ(f[14], "00203FFF");
    EXPECT_EQ(f[17], "JUE             ");
}

TEST(HeaderFields, TextFieldEndsAtItsFirstZeroByte)
{
    Bytes image = sampleImage();
    image[0x104] = 0;
    EXPECT_EQ(md::headerFieldTexts(image)[0], "SEGA");
    // A zero as the field's first byte leaves an empty text, even though a letter follows it.
    image[0x1B0] = 0;
    EXPECT_EQ(md::headerFieldTexts(image)[11], "");
}

// The image ends two bytes into the header. The 'E' at 0x101 is repeated through all later fields,
// and in a number field it shows as its hex value, 45.
TEST(HeaderFields, MissingBytesRepeatTheLastByteRead)
{
    Bytes image(0x100, 0x55);
    image.push_back('S');
    image.push_back('E');
    const HeaderFieldTexts f = md::headerFieldTexts(image);
    EXPECT_EQ(f[0], "SE" + std::string(14, 'E'));
    EXPECT_EQ(f[5], "4545");
    EXPECT_EQ(f[17], std::string(16, 'E'));
    // Ending before 0x100: every byte reads 0.
    const HeaderFieldTexts empty = md::headerFieldTexts(Bytes(0x80, 0x77));
    // The byte 0x77 is not carried over, since the image ends before the header begins. Zeros then
    // give an empty text but a full eight digits in a number field.
    EXPECT_EQ(empty[0], "");
    EXPECT_EQ(empty[8], "00000000");
}

using orv::test::PrintTo;

struct KindCase {
    const char* name;
    const char* console;
    md::ConsoleNameKind kind;
};

class ConsoleNameKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ConsoleNameKindTest, Classifies)
{
    EXPECT_EQ(md::consoleNameKind(GetParam().console), GetParam().kind);
}

// The words are searched for anywhere in the name and with exact case. "ESAGM GE ARDVI E" is "SEGA
// MEGA DRIVE " with each pair of characters exchanged. A name that holds both forms counts as
// swapped, so that test must come first.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleNameKindTest,
                         ::testing::Values(KindCase{"Normal", "SEGA MEGA DRIVE ", md::ConsoleNameKind::Normal},
                                           KindCase{"NormalNotAtStart", " THE SEGA 32X", md::ConsoleNameKind::Normal},
                                           KindCase{"Swapped", "ESAGM GE ARDVI E", md::ConsoleNameKind::Inverted},
                                           KindCase{"SwappedWinsOverNormal", "SEGA ESAG",
                                                    md::ConsoleNameKind::Inverted},
                                           KindCase{"CaseSensitive", "sega genesis", md::ConsoleNameKind::Unknown},
                                           KindCase{"Neither", "", md::ConsoleNameKind::Unknown}),
                         [](const auto& info) { return info.param.name; });

TEST(HeaderFields, ViewComparesRomEndWithRealSize)
{
    test::TempDir dir;
    Bytes image = sampleImage(); // 0x400 bytes: the real ROM end is 000003FF
    test::writeBytes(dir / "a.bin", image);
    md::HeaderView v = md::readHeaderView(dir / "a.bin");
    EXPECT_EQ(v.kind, md::ConsoleNameKind::Normal);
    EXPECT_EQ(v.fileSize, 0x400u);
    // The real end is the file size minus one, in eight digits, to be compared with field 8 as it
    // stands. One byte more gives 00000400, and the header's 000003FF no longer agrees.
    EXPECT_EQ(v.realRomEnd, "000003FF");
    EXPECT_TRUE(v.romEndMatches);
    image.push_back(0);
    test::writeBytes(dir / "a.bin", image);
    v = md::readHeaderView(dir / "a.bin");
    EXPECT_EQ(v.realRomEnd, "00000400");
    EXPECT_FALSE(v.romEndMatches);
    // 0 - 1 wraps in 64 bits and shows as sixteen digits instead of the usual eight.
    EXPECT_EQ(md::romEndText(0), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(md::romEndText(0x20000), "0001FFFF");
    EXPECT_THROW(md::readHeaderView(dir / "none.bin"), PlatformError);
}

// Zeros go in front of a number because they leave its value alone: "FF" becomes "00FF". An empty
// number becomes all zeros, not blanks, which could not be converted later.
TEST(HeaderFields, PaddingFillsTextsWithBlanksAndNumbersInFront)
{
    HeaderFieldTexts f;
    f[0] = "SEGA";
    f[5] = "FF";
    f[8] = "";
    f[11] = "R";
    md::padHeaderFields(f);
    EXPECT_EQ(f[0], "SEGA" + std::string(12, ' '));
    EXPECT_EQ(f[5], "00FF");
    EXPECT_EQ(f[8], "00000000");
    EXPECT_EQ(f[11], "R ");
    EXPECT_EQ(f[16], std::string(40, ' '));
    for (std::size_t i = 0; i < md::kFieldCount; ++i)
        EXPECT_EQ(f[i].size(), md::fieldTextLength(md::kHeaderFields[i])) << i;
}

TEST(HeaderFields, FirstNonHexNumberFieldInTableOrder)
{
    // The answer is empty when all number fields are good, so index 0 cannot be mistaken for
    // "none".
    HeaderFieldTexts f = md::headerFieldTexts(sampleImage());
    EXPECT_FALSE(md::firstNonHexNumberField(f));
    f[0] = "not a number: text fields are never tested";
    EXPECT_FALSE(md::firstNonHexNumberField(f));
    // The later field is spoiled first, yet 5 is reported before 14: the table decides, not the
    // order of editing. The 'x' of a "0x" prefix is not a hex digit, so such input is refused.
    f[14] = "0x1F";
    f[5] = "12G4";
    EXPECT_EQ(md::firstNonHexNumberField(f), 5u);
    f[5] = "ab0c"; // lower-case digits are digits
    EXPECT_EQ(md::firstNonHexNumberField(f), 14u);
}

// Holds because no text field of the sample contains a zero byte; the next test shows what such a
// byte does.
TEST(HeaderFields, UnchangedFieldsGiveTheSameHeader)
{
    const Bytes image = sampleImage();
    Bytes copy = image;
    md::writeHeaderFields(copy, md::headerFieldTexts(image));
    EXPECT_EQ(copy, image);
}

// The zero at 0x124 ends the text after "DOME", so what stood behind it is lost and the field is
// filled with blanks up to 0x14F.
TEST(HeaderFields, ZeroBytesInTextFieldsBecomeBlanks)
{
    Bytes image = sampleImage();
    image[0x124] = 0;
    Bytes copy = image;
    md::writeHeaderFields(copy, md::headerFieldTexts(image));
    for (std::size_t i = 0x124; i < 0x150; ++i)
        EXPECT_EQ(copy[i], ' ') << i;
    // Puts the overwritten bytes back so that the comparison can prove that nothing outside this
    // stretch changed.
    copy[0x124] = image[0x124];
    for (std::size_t i = 0x125; i < 0x150; ++i)
        copy[i] = image[i];
    EXPECT_EQ(copy, image);
}

TEST(HeaderFields, EditedFieldsLandAtTheirOffsets)
{
    Bytes image = sampleImage();
    HeaderFieldTexts f = md::headerFieldTexts(image);
    f[5] = "";      // cleared checksum: 0x0000
    f[8] = "7FFFF"; // leading zeros added
    f[17] = "E";
    md::writeHeaderFields(image, f);
    EXPECT_EQ(image[0x18E], 0x00);
    EXPECT_EQ(image[0x18F], 0x00);
    // Five digits, "7FFFF", are filled to eight before the conversion, so the value lands in the
    // low bytes of the field.
    EXPECT_EQ(md::readBigEndian32(image, 0x1A4), 0x0007FFFFu);
    EXPECT_EQ(image[0x1F0], 'E');
    EXPECT_EQ(image[0x1FF], ' ');
    EXPECT_EQ(image.size(), 0x400u);
}

// The gap up to the header is filled with zeros and the bytes already there stay. Inside the
// header, empty text fields become blanks and empty numbers become zeros.
TEST(HeaderFields, ShortImageGrowsToTheHeaderEnd)
{
    Bytes image{1, 2, 3};
    md::writeHeaderFields(image, HeaderFieldTexts{});
    ASSERT_EQ(image.size(), 0x200u);
    EXPECT_EQ(image[2], 3);
    EXPECT_EQ(image[3], 0);
    EXPECT_EQ(image[0xFF], 0);
    EXPECT_EQ(image[0x100], ' ');
    EXPECT_EQ(image[0x18E], 0);
}

TEST(HeaderFields, DigitThatNoHexDigitIsThrowsThePlatformError)
{
    HeaderFieldTexts f;
    md::padHeaderFields(f);
    // The text is split because a hex escape takes in all hex digits that follow, and \xE91 would
    // be read as one character. Padding beforehand leaves field 5 as the one field that cannot be
    // converted.
    f[5] = "00\xE9"
           "1";
    try {
        // Digits are converted two at a time: "00" passes, and the message names the second pair.
        md::headerBytesFromFields(f);
        FAIL();
    } catch (const PlatformError& e) {
        // The character as typed (UTF-8), not the Windows-1252 byte the field holds.
        EXPECT_STREQ(e.what(), "'$\xC3\xA9"
                               "1' is not a valid integer value");
    }
}

TEST(HeaderFields, ShortFieldsAreReadAsPadded)
{
    HeaderFieldTexts shortFields; // every text empty
    shortFields[0] = "SEGA";
    shortFields[5] = "F";
    HeaderFieldTexts padded = shortFields;
    md::padHeaderFields(padded);
    EXPECT_EQ(md::headerBytesFromFields(shortFields), md::headerBytesFromFields(padded));
    const auto bytes = md::headerBytesFromFields(shortFields);
    // The result begins at file offset 0x100, so index 0x8E is the checksum at 0x18E. "F" is read
    // as "000F", giving the bytes 00 and 0F.
    EXPECT_EQ(bytes[0x8E], 0x00);
    EXPECT_EQ(bytes[0x8F], 0x0F);
    EXPECT_EQ(bytes[4], ' ');
}

TEST(HeaderSave, WritesTheTaggedCopyAndLeavesTheSourceAlone)
{
    test::TempDir dir;
    const Bytes image = sampleImage();
    test::writeBytes(dir / "game.md", image);
    HeaderFieldTexts f = md::headerFieldTexts(image);
    f[3] = "NEW NAME";
    f[5] = "FF";
    // The texts are filled in place, so the caller's f is changed by a successful save. The
    // source's .md ending gives way to .bin in the copy.
    const md::HeaderSaveResult r = md::saveEditedHeader(dir / "game.md", f, "( Edited_Header )");
    ASSERT_EQ(r.outcome, md::HeaderSaveOutcome::Saved);
    EXPECT_EQ(r.outputPath, dir / "game ( Edited_Header ).bin");
    EXPECT_EQ(f[3], "NEW NAME" + std::string(40, ' ')); // the edits show the filled texts
    EXPECT_EQ(f[5], "00FF");
    EXPECT_EQ(test::readBytes(dir / "game.md"), image);
    Bytes expected = image;
    md::writeHeaderFields(expected, f);
    EXPECT_EQ(test::readBytes(r.outputPath), expected);
    // A second save writes the same copy again.
    EXPECT_EQ(md::saveEditedHeader(dir / "game.md", f, "( Edited_Header )").outcome, md::HeaderSaveOutcome::Saved);
    EXPECT_EQ(test::readBytes(r.outputPath), expected);
}

TEST(HeaderSave, LargeImageStreamsTheTail)
{
    test::TempDir dir;
    // Three megabytes and 17 bytes, so that the part behind the header is long and does not end on
    // a round size. All of it must reach the copy unchanged.
    Bytes image = test::patternBytes(3 * (1 << 20) + 17, 9);
    test::writeBytes(dir / "big.bin", image);
    HeaderFieldTexts f = md::headerFieldTexts(image);
    f[0] = "SEGA GENESIS";
    ASSERT_EQ(md::saveEditedHeader(dir / "big.bin", f, "T").outcome, md::HeaderSaveOutcome::Saved);
    md::writeHeaderFields(image, f);
    EXPECT_EQ(test::readBytes(dir / "big T.bin"), image);
}

TEST(HeaderSave, ShortSourceGrowsWithZeroBytes)
{
    test::TempDir dir;
    test::writeBytes(dir / "s.bin", Bytes{9, 8, 7});
    HeaderFieldTexts f;
    ASSERT_EQ(md::saveEditedHeader(dir / "s.bin", f, "T").outcome, md::HeaderSaveOutcome::Saved);
    Bytes expected{9, 8, 7};
    md::writeHeaderFields(expected, f);
    EXPECT_EQ(test::readBytes(dir / "s T.bin"), expected);
    EXPECT_EQ(test::readBytes(dir / "s.bin"), (Bytes{9, 8, 7}));
}

// The order of the checks matters to the caller: a missing source and a bad digit are reported
// before the texts are touched, so the edits stay as typed.
TEST(HeaderSave, RefusalsWriteNothingAndFillNothing)
{
    test::TempDir dir;
    HeaderFieldTexts f = md::headerFieldTexts(sampleImage());
    EXPECT_EQ(md::saveEditedHeader(dir / "gone.bin", f, "T").outcome, md::HeaderSaveOutcome::SourceMissing);
    test::writeBytes(dir / "a.bin", sampleImage());
    f[3] = "SHORT";
    f[12] = "12G4";
    const md::HeaderSaveResult r = md::saveEditedHeader(dir / "a.bin", f, "T");
    EXPECT_EQ(r.outcome, md::HeaderSaveOutcome::NotHex);
    EXPECT_EQ(r.badField, 12u);
    EXPECT_EQ(f[3], "SHORT");
    // The literal is split so that the 2 is not read as part of the escape. The digit test lets
    // this character through, so the error appears one step later, after the padding.
    f[12] = "\x01"
            "2"; // passes the blacklist, fails the conversion
    EXPECT_THROW(md::saveEditedHeader(dir / "a.bin", f, "T"), PlatformError);
    EXPECT_EQ(f[3].size(), 48u); // filled before the conversion failed
    // Neither the refusals nor the exception may leave a copy or a temporary file.
    EXPECT_EQ(dir.list(), std::vector<std::string>{"a.bin"});
}
