/*
 * Converts text and paths between Qt's types and the standard library's. Code page text passes
 * through UTF-8 in both directions, and crlfJoin encodes its lines the same way.
 */
#include "platform/text.h"

#include "platform/core/cp1252.h"

#include <QFile>
#include <QStringList>

namespace orv {

QString fromCp1252(const QByteArray& bytes)
{
    return QString::fromStdString(cp1252::toUtf8(std::string_view(bytes.constData(), bytes.size())));
}

QByteArray toCp1252(const QString& text)
{
    const std::string b = cp1252::fromUtf8(text.toStdString());
    return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

QString fromStd(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}
std::string toStd(const QString& text)
{
    return text.toStdString();
}

std::filesystem::path toPath(const QString& path)
{
#ifdef _WIN32
    // Wide characters keep names that the narrow Windows code page cannot hold.
    return std::filesystem::path(path.toStdWString());
#else
    const QByteArray native = QFile::encodeName(path);
    return std::filesystem::path(std::string(native.constData(), native.size()));
#endif
}

QString fromPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QByteArray crlfJoin(const QStringList& lines, bool finalLineEnd)
{
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += toCp1252(lines[i]);
        // Lines "a" and "b" get a CR LF between them, and one after "b" only with finalLineEnd; an
        // empty list gives no bytes either way.
        if (finalLineEnd || i + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

} // namespace orv
