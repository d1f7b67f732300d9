/*
 * Keeps the folder override and the title in two strings shared by the whole process; both start
 * empty.
 */
#include "platform/appdir.h"

#include <QCoreApplication>
#include <QDir>

namespace orv {
namespace {
QString g_folderOverride;
QString g_title;
} // namespace

QString programFolder()
{
    // Setting an empty override brings the executable's folder back.
    if (!g_folderOverride.isEmpty())
        return g_folderOverride;
    return QCoreApplication::applicationDirPath();
}

QString programFile(const QString& name)
{
    // QDir returns an absolute name unchanged, without the folder in front.
    return QDir(programFolder()).filePath(name);
}

void setProgramFolderForTests(const QString& folder)
{
    g_folderOverride = folder;
}

QString applicationTitle()
{
    return g_title;
}
void setApplicationTitle(const QString& title)
{
    g_title = title;
}

QString executableName(const QString& baseName)
{
#ifdef _WIN32
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

} // namespace orv
