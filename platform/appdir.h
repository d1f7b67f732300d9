#pragma once
// Where the program keeps its own files, and what its boxes are titled.

#include <QString>

namespace orv {

// The folder of the running executable, without a trailing separator.
QString programFolder();
// programFolder() + separator + name.
QString programFile(const QString& name);
// Tests run the windows against a scratch folder; users cannot change it.
void setProgramFolderForTests(const QString& folder);

QString applicationTitle();
void setApplicationTitle(const QString& title);

// The executable suffix of this platform: ".exe" on Windows, none elsewhere.
QString executableName(const QString& baseName);

} // namespace orv
