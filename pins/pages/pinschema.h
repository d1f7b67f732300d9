#pragma once
// Pin schema files (.DPINS, .APINS8, .APINS16): profile-style INI files read
// and written by the same rules as the language file. A write keeps every
// other line of an existing file, and a schema never lands on a file the tab
// reads or writes.

#include "platform/ini.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orv {

struct SchemaEntry {
    QString section;
    QString key;
    QString value;
};

// The schema's entries; throws PlatformError "Cannot open file" when it cannot be read.
IniFile readPinSchema(const QString& path);

// Writes the entries in their order, creating the file when needed, through a
// temporary file renamed into place. Throws PlatformError "Unable to write to
// <path>" when the file cannot be written, also when it is one of
// `protectedPaths` (the tab's source and outputs, however spelled).
void writePinSchema(const QString& path, const QList<SchemaEntry>& entries, const QStringList& protectedPaths = {});

} // namespace orv
