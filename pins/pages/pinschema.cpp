#include "pins/pages/pinschema.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/text.h"

#include <filesystem>

namespace orv {

// The profile functions' own report, whatever step of the write failed.
PlatformError PinSchemaWriter::unableToWrite() const
{
    return PlatformError(QStringLiteral("Unable to write to %1").arg(path_).toStdString());
}

PinSchemaWriter::PinSchemaWriter(QString path, const QStringList& guarded) : path_(std::move(path))
{
    for (const QString& other : guarded)
        guarded_ = guarded_ || (!other.isEmpty() && io::sameFile(toPath(path_), toPath(other)));
}

void PinSchemaWriter::writeText(const QString& section, const QString& key, const QString& value) const
{
    // A schema named like the source (or a link to it) would rewrite its lines.
    if (guarded_)
        throw unableToWrite();
    try {
        writeProfileString(path_, section, key, value);
    } catch (const PlatformError&) {
        throw unableToWrite();
    } catch (const std::filesystem::filesystem_error&) {
        throw unableToWrite();
    }
}

void PinSchemaWriter::writeInt(const QString& section, const QString& key, int value) const
{
    writeText(section, key, QString::number(value));
}

} // namespace orv
