#include "platform/rtf.h"

#include "platform/core/cp1252.h"
#include "platform/text.h"

#include <QStringList>

namespace orv {
namespace {

void appendEscaped(QByteArray& out, const QString& text)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x80) {
            out += static_cast<char>(c);
        } else if (const int b = cp1252::fromUnicode(c); b >= 0x80) {
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c < 0x20) {
            // Control characters have no place in a log line.
        } else {
            // Outside the code page: the Unicode form, with '?' for old readers.
            // The '?' goes as \'3f: some readers take a bare character right
            // after \uN for the end of the word and lose the text that follows.
            out += "\\u" + QByteArray::number(static_cast<qint16>(c)) + "\\'3f";
        }
    }
}

} // namespace

QByteArray toRtf(const QList<LogLine>& lines)
{
    QList<unsigned int> colors{0};
    for (const LogLine& l : lines)
        if (!colors.contains(l.color))
            colors << l.color;

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\r\n{\\colortbl ;";
    for (unsigned int c : colors)
        out += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) + "\\blue" +
               QByteArray::number((c >> 16) & 0xFF) + ';';
    out += "}\r\n\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += "\\cf" + QByteArray::number(colors.indexOf(lines[i].color) + 1) + ' ';
        appendEscaped(out, lines[i].text);
        out += "\\cf0\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

QByteArray toPlainText(const QList<LogLine>& lines)
{
    QStringList texts;
    for (const LogLine& l : lines)
        texts << l.text;
    return crlfJoin(texts, false);
}

} // namespace orv
