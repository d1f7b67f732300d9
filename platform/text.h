#pragma once
// Text at the boundaries: Windows-1252 files, UTF-8 byte strings of the
// plain-C++ core, and file-system paths.

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <string>

namespace orv {

QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);
QString fromStd(const std::string& utf8);
std::string toStd(const QString& text);
std::filesystem::path toPath(const QString& path);
QString fromPath(const std::filesystem::path& path);
// Lines joined with CR LF, as every text file the programs write.
QByteArray crlfJoin(const QStringList& lines, bool finalLineEnd = true);

} // namespace orv
