#include "pins/pages/pinschema.h"

#include "pagekit/builtintexts.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/text.h"

#include <QFile>
#include <QFileInfo>

namespace orv {
namespace {

[[noreturn]] void throwUnableToWrite(const QString& path)
{
    // The profile functions' own report, whatever step of the write failed.
    throw PlatformError(toStd(builtinText("UnableToWrite").arg(path)));
}

} // namespace

IniFile readPinSchema(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throwCannotOpen(toPath(path));
    return IniFile(f.readAll());
}

void writePinSchema(const QString& path, const QList<SchemaEntry>& entries, const QStringList& protectedPaths)
{
    const std::filesystem::path target = toPath(path);
    for (const QString& other : protectedPaths)
        if (!other.isEmpty() && io::sameFile(target, toPath(other)))
            throwUnableToWrite(path);

    IniFile ini;
    if (QFileInfo::exists(path)) {
        // An existing file is changed, never replaced by a blank one: it must
        // be a file we may read and write.
        QFile f(path);
        if (!QFileInfo(path).isFile() || !QFileInfo(path).isWritable() || !f.open(QIODevice::ReadOnly))
            throwUnableToWrite(path);
        ini = IniFile(f.readAll());
    }
    for (const SchemaEntry& e : entries)
        ini.writeString(e.section, e.key, e.value);
    const QByteArray& c = ini.content();
    try {
        io::writeFileAtomic(target, std::span(reinterpret_cast<const std::uint8_t*>(c.constData()),
                                              static_cast<std::size_t>(c.size())));
    } catch (const PlatformError&) {
        throwUnableToWrite(path);
    }
}

} // namespace orv
