#pragma once
// Shared set-up of the window tests: a scratch program folder, a scripted
// user interface, and a main() that runs offscreen when no platform is set.

#include "platform/appdir.h"
#include "platform/scriptedui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace orv::test {

struct GuiEnv {
    QTemporaryDir dir;
    ScriptedUserInterface ui;
    GuiEnv() { setProgramFolderForTests(dir.path()); }
    ~GuiEnv() { setProgramFolderForTests(QString()); }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

// A repeatable run of pseudo-random bytes, the same for a seed on every platform.
inline QByteArray pseudoRandomBytes(qsizetype size, unsigned seed)
{
    QByteArray b(size, '\0');
    unsigned x = seed;
    for (auto& c : b) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return b;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

} // namespace orv::test

#define ORV_GUI_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
