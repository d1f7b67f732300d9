#pragma once
// IDIOM.INI beside the program: the interface texts, the window position and
// the one-time welcome flag.

#include "shell/languagetexts.h"

#include <QByteArray>
#include <QString>

namespace orv {

inline constexpr char kLanguageFileName[] = "IDIOM.INI";
inline constexpr char kProgramId[] = "BRELTORVANDEL";

QString languageFilePath();
// The English language file the program carries, byte for byte.
QByteArray builtInLanguageFile();
// Writes the built-in copy to path; throws PlatformError when it cannot be created.
void WriteDefaultLanguageFile(const QString& path);

struct LanguageFileValues {
    int top = 0;
    int left = 0;
    bool welcome = false; // [PROGRAM] MSGINI is exactly "1"
};
// Fills `table` with the 178 texts (empty for missing keys) and returns the rest.
LanguageFileValues ReadLanguageFile(const QString& path, TextTable& table);
// [PROGRAM] ID of a file, compared with the same case.
bool hasProgramId(const QString& path);

} // namespace orv
