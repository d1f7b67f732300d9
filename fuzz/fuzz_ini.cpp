// INI read and write: any content reads without harm, and one written entry
// reads back as written (less its line breaks, outer blanks and one pair of
// quotes) while every other entry reads as before.
#include "fuzz/fuzzsupport.h"
#include "platform/ini.h"

#include <QByteArray>
#include <QString>

using namespace orv;

namespace {

QString nameFrom(std::uint8_t seed)
{
    // Names from a small alphabet, so that they meet the content's own names often.
    static const char letters[] = "AKQabk";
    QString name;
    for (int i = 0; i <= (seed >> 6); ++i)
        name += QLatin1Char(letters[(seed >> (i * 2)) % 6]);
    return name;
}

// The value as a read gives it back, by the rules in ini.h, applied here by hand.
QString expectedRead(QString value)
{
    value.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    qsizetype a = 0, b = value.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (a < b && blank(value[a]))
        ++a;
    while (b > a && blank(value[b - 1]))
        --b;
    value = value.mid(a, b - a);
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(IniFile::kMaxValueLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const QString section = nameFrom(in.u8()), key = nameFrom(in.u8());
    const QString otherSection = nameFrom(in.u8()), otherKey = nameFrom(in.u8());
    const std::uint8_t valueLength = in.u8();
    QString value;
    for (const std::uint8_t b : in.bytes(valueLength))
        value += QLatin1Char(static_cast<char>(b < 0x20 ? "\r\n\t \"'=;["[b % 9] : (b & 0x7F) | 0x20));
    const fuzz::Bytes rest = in.rest();
    IniFile ini(QByteArray(reinterpret_cast<const char*>(rest.data()), static_cast<qsizetype>(rest.size())));

    const QString read = ini.readString(otherSection, otherKey);
    FUZZ_CHECK(!read.contains(QLatin1Char('\n')));
    FUZZ_CHECK(read.size() <= IniFile::kMaxValueLength);
    (void)ini.readInt(section, key);

    ini.writeString(section, key, value);
    FUZZ_CHECK(ini.hasKey(section, key));
    FUZZ_CHECK(ini.readString(section, key) == expectedRead(value));
    const bool same =
        section.compare(otherSection, Qt::CaseInsensitive) == 0 && key.compare(otherKey, Qt::CaseInsensitive) == 0;
    if (!same)
        FUZZ_CHECK(ini.readString(otherSection, otherKey) == read);
    return 0;
}
