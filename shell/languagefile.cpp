/*
 * Locates, writes and reads the language file. The default content is embedded as a resource and
 * written out byte for byte, while reading fills the caller's text table and returns the remaining
 * settings.
 */
#include "shell/languagefile.h"

#include "platform/appdir.h"
#include "platform/core/fileio.h"
#include "platform/ini.h"
#include "platform/text.h"

#include <QFile>

// Stands outside the namespace because Q_INIT_RESOURCE can't be used inside one.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace orv {

QString languageFilePath()
{
    return programFile(QString::fromLatin1(kLanguageFileName));
}

QByteArray builtInLanguageFile()
{
    initResources();
    QFile f(QStringLiteral(":/IDIOM.INI"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteDefaultLanguageFile(const QString& path)
{
    const QByteArray data = builtInLanguageFile();
    // The span only views the bytes of data, which must outlive the call.
    io::writeFileAtomic(toPath(path), std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                                static_cast<std::size_t>(data.size())));
}

LanguageFileValues ReadLanguageFile(const QString& path, TextTable& table)
{
    const IniFile ini = IniFile::load(path);
    LanguageFileValues v;
    v.top = ini.readInt(QStringLiteral("POSITION"), QStringLiteral("TOP"));
    v.left = ini.readInt(QStringLiteral("POSITION"), QStringLiteral("LEFT"));
    // Emptied first, so no text of a previously read language stays behind.
    table.clear();
    for (const TextKey& k : textKeys())
        table.set(QString::fromLatin1(k.key), ini.readString(QStringLiteral("IDIOM"), QString::fromLatin1(k.key)));
    // Only the exact text "1" turns the welcome on; "01" or "true" doesn't.
    v.welcome = ini.readString(QStringLiteral("PROGRAM"), QStringLiteral("MSGINI")) == QLatin1String("1");
    return v;
}

// Loads the file anew and compares the ID exactly, including case.
bool hasProgramId(const QString& path)
{
    return IniFile::load(path).readString(QStringLiteral("PROGRAM"), QStringLiteral("ID")) == QLatin1String(kProgramId);
}

} // namespace orv
