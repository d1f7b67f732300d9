#pragma once
// A pin schema file: profile-style INI text (Windows-1252, CR LF), written key
// by key as the profile functions do, each write reaching the file at once, and
// read by the same rules as the language file.

#include "platform/core/errors.h"
#include "platform/ini.h"

#include <QString>
#include <QStringList>

namespace orv {

class PinSchemaWriter {
public:
    // `guarded`: files the schema must never land on (the tab's source and outputs).
    explicit PinSchemaWriter(QString path, const QStringList& guarded = {});
    const QString& path() const { return path_; }

    // Throws PlatformError "Unable to write to <path>" when the file cannot be
    // written or is a guarded one; the keys written before stay in it.
    void writeText(const QString& section, const QString& key, const QString& value) const;
    void writeInt(const QString& section, const QString& key, int value) const;

private:
    PlatformError unableToWrite() const;

    QString path_;
    bool guarded_ = false;
};

class PinSchemaReader {
public:
    explicit PinSchemaReader(const QString& path) : ini_(IniFile::load(path)) {}

    QString readText(const QString& section, const QString& key, const QString& fallback = {}) const
    {
        return ini_.readString(section, key, fallback);
    }
    int readInt(const QString& section, const QString& key, int fallback = 0) const
    {
        return ini_.readInt(section, key, fallback);
    }

private:
    IniFile ini_;
};

} // namespace orv
