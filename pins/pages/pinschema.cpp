#include "pins/pages/pinschema.h"

#include "platform/core/errors.h"

#include <filesystem>

namespace orv {

// The profile functions' own report, whatever step of the write failed.
PlatformError PinSchemaWriter::unableToWrite() const
{
    return PlatformError(QStringLiteral("Unable to write to %1").arg(path_).toStdString());
}

void PinSchemaWriter::writeText(const QString& section, const QString& key, const QString& value) const
{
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
