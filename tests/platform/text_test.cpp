/*
 * Checks code page 1252 conversion and the plain-text and RTF forms of coloured lines, by exact
 * bytes or telltale fragments.
 */
#include "platform/rtf.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(Cp1252, RoundTripsEveryByte)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    const QString text = fromCp1252(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
    // Holds only if bytes that code page 1252 leaves undefined, such as 0x81, also decode to
    // something that encodes back.
    EXPECT_EQ(toCp1252(text), all);
    EXPECT_EQ(toCp1252(QString(QChar(0x4E2D))), QByteArray("?"));
}

TEST(PlainLog, CrLfBetweenLines)
{
    EXPECT_EQ(toPlainText({{QStringLiteral("a"), 255}, {QStringLiteral("\u00e9"), 0x8000}}), QByteArray("a\r\n\xE9"));
    EXPECT_EQ(toPlainText({}), QByteArray());
}

TEST(Rtf, EscapesAndColours)
{
    // Colours carry red in the low byte: 255 becomes red 255, and 0x8000 becomes green 128.
    const QByteArray rtf = toRtf({{QStringLiteral("<b>{x}\\ \u00e9"), 255}, {QStringLiteral("ok"), 0x8000}});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0;"));
    EXPECT_TRUE(rtf.contains("\\red0\\green128\\blue0;"));
    EXPECT_TRUE(rtf.contains("<b>\\{x\\}\\\\ \\'e9"));
}
