/*
 * Reads and edits INI text held as one Windows-1252 byte buffer, so comments, blank lines and
 * other entries survive a write untouched. Reads and writes both rest on find(), which walks the
 * lines and returns byte offsets into that buffer. readString() splits the line found there again,
 * while writeString() replaces it or inserts beside it, after which the old offsets no longer
 * hold. Edits stay in memory until writeProfileString() stores the content.
 */
#include "platform/ini.h"

#include "platform/core/fileio.h"
#include "platform/text.h"

#include <QFile>

namespace orv {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimmed(QByteArray s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && isBlank(s[a]))
        ++a;
    while (b > a && (isBlank(s[b - 1]) || s[b - 1] == '\r'))
        --b;
    return s.mid(a, b - a);
}

// Decoding first lets the case-insensitive match cover accented letters as well as ASCII.
bool sameName(const QByteArray& a, const QByteArray& b)
{
    return fromCp1252(a).compare(fromCp1252(b), Qt::CaseInsensitive) == 0;
}

struct Line {
    qsizetype start;
    qsizetype end;  // before "\r\n" / "\n"
    qsizetype next; // start of the next line
};

// Stops early when f returns false. For "a\r\nb" the lines are {0, 1, 3} and {3, 4, 4}: a last
// line without a break ends at the buffer's size.
template <typename F> void forEachLine(const QByteArray& s, F&& f)
{
    qsizetype pos = 0;
    while (pos < s.size()) {
        qsizetype nl = s.indexOf('\n', pos);
        qsizetype next = nl < 0 ? s.size() : nl + 1;
        qsizetype end = nl < 0 ? s.size() : nl;
        if (end > pos && s[end - 1] == '\r')
            --end;
        if (!f(Line{pos, end, next}))
            return;
        pos = next;
    }
}

bool sectionName(const QByteArray& text, QByteArray* name)
{
    const QByteArray t = trimmed(text);
    if (!t.startsWith('['))
        return false;
    // A missing "]" is tolerated: "[Main" and "[Main]" both give "Main".
    const qsizetype close = t.indexOf(']');
    *name = trimmed(t.mid(1, (close < 0 ? t.size() : close) - 1));
    return true;
}

bool entry(const QByteArray& text, QByteArray* key, QByteArray* value)
{
    const QByteArray t = trimmed(text);
    if (t.isEmpty() || t.startsWith(';'))
        return false;
    // Only the first "=" splits, so "a=b=c" has the key "a" and the value "b=c".
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return false;
    *key = trimmed(t.left(eq));
    if (value)
        *value = trimmed(t.mid(eq + 1));
    return true;
}

// A written name or value stays on its line: a line break in it would add
// lines, or whole sections, to the file.
QByteArray oneLine(QByteArray text)
{
    text.replace('\r', QByteArray()).replace('\n', QByteArray());
    return text;
}

} // namespace

IniFile IniFile::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return IniFile();
    return IniFile(f.readAll());
}

IniFile::Found IniFile::find(const QByteArray& section, const QByteArray& key) const
{
    Found found;
    bool inSection = false;
    forEachLine(content_, [&](const Line& line) {
        const QByteArray text = content_.mid(line.start, line.end - line.start);
        QByteArray name;
        if (sectionName(text, &name)) {
            if (inSection)
                return false; // the first matching section only
            inSection = sameName(name, section);
            if (inSection)
                found.sectionEnd = line.next;
            return true;
        }
        if (!inSection)
            return true;
        QByteArray k;
        if (entry(text, &k, nullptr)) {
            // Moves past entries only, not blank or comment lines, so a new key lands right after
            // the last entry. In "[A]\r\nx=1\r\n\r\n[B]" it stops at 10, before the blank line.
            found.sectionEnd = line.next;
            if (sameName(k, key)) {
                found.lineStart = line.start;
                found.lineEnd = line.end;
                // The first of several equal keys wins, for reading and for writing.
                return false;
            }
        }
        return true;
    });
    return found;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return find(toCp1252(section), toCp1252(key)).lineStart >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const Found f = find(toCp1252(section), toCp1252(key));
    if (f.lineStart < 0)
        return fallback;
    QByteArray k, value;
    entry(content_.mid(f.lineStart, f.lineEnd - f.lineStart), &k, &value);
    // Strips one matching pair of quotes; the size check keeps a lone quote from counting as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return fromCp1252(value.left(kMaxValueLength));
}

// Malformed text gives 0, as "12ab" does; "-$10" gives -16. Digits are read as 64-bit and cut to
// the low 32 bits, so "4294967297" becomes 1.
int IniFile::parseNumber(const QString& text)
{
    QString t = text;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    }
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (!t.isEmpty() && t.front().isDigit())
        v = t.toLongLong(&ok, 10);
    // toLongLong would accept a plus sign or surrounding spaces, so they are refused here.
    if (!ok || t.contains(QLatin1Char('+')) || t.contains(QLatin1Char(' ')))
        return 0;
    // Negated as unsigned: "-2147483648" is the lowest value, not an overflow.
    const auto bits = static_cast<unsigned int>(v);
    return static_cast<int>(negative ? 0u - bits : bits);
}

// The fallback serves only an absent key; one that is present but not a number reads as 0.
int IniFile::readInt(const QString& section, const QString& key, int fallback) const
{
    if (!hasKey(section, key))
        return fallback;
    return parseNumber(readString(section, key));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QByteArray sec = oneLine(toCp1252(section)), k = oneLine(toCp1252(key));
    const QByteArray line = k + '=' + oneLine(toCp1252(value));
    // Searches with the cleaned names, the same bytes that would be written, so a repeated write
    // finds its own entry.
    const Found f = find(sec, k);
    if (f.lineStart >= 0) {
        // The range stops before the line break, so the line keeps the ending it had.
        content_.replace(f.lineStart, f.lineEnd - f.lineStart, line);
        return;
    }
    if (f.sectionEnd >= 0) {
        QByteArray insert = line + "\r\n";
        // A section that ends the file without a line end needs one first.
        if (f.sectionEnd == content_.size() && !content_.endsWith('\n'))
            insert.prepend("\r\n");
        content_.insert(f.sectionEnd, insert);
        return;
    }
    if (!content_.isEmpty() && !content_.endsWith('\n'))
        content_ += "\r\n";
    content_ += '[' + sec + "]\r\n" + line + "\r\n";
}

void writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    IniFile ini = IniFile::load(path);
    ini.writeString(section, key, value);
    // Refers to the buffer inside ini, which must stay alive and unchanged until the write
    // returns.
    const QByteArray& c = ini.content();
    io::writeFileAtomic(toPath(path), std::span(reinterpret_cast<const std::uint8_t*>(c.constData()),
                                                static_cast<std::size_t>(c.size())));
}

} // namespace orv
