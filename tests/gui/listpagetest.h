#pragma once
// What the tests of the list tabs share: images made in code and a list tab
// on its own with its list, log and action button.

#include "gui/pagetest.h"

#include "platform/logpane.h"

#include <QListWidget>
#include <QPushButton>

#include <random>

namespace orv::test {

// `size` repeatable random bytes with `tag` at 0x100 (as far as it fits).
inline QByteArray romImage(int size, const char* tag = "SEGA", unsigned seed = 1)
{
    QByteArray b(size, '\0');
    std::mt19937 rng(seed);
    for (auto& c : b)
        c = static_cast<char>(rng());
    for (int i = 0; tag && tag[i] && 0x100 + i < size; ++i)
        b[0x100 + i] = tag[i];
    return b;
}

inline QByteArray hexBytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

template <typename Page> struct ListPage : TestPage<Page> {
    QListWidget* list;
    LogPane* log;
    QPushButton* run;
    ListPage(const char* tab, const char* listName, const char* logName, const char* runName)
        : TestPage<Page>(tab), list(this->template control<QListWidget>(listName)),
          log(this->template control<LogPane>(logName)), run(this->template control<QPushButton>(runName))
    {
    }
    QString file(const QString& name) const { return this->env.file(name); }
    QString put(const QString& name, const QByteArray& data) const
    {
        writeAll(file(name), data);
        return file(name);
    }
    QString folder(const QString& name) const
    {
        QDir(this->env.dir.path()).mkdir(name);
        return file(name);
    }
    // The copy of `base` (a name without extension) tagged with the text of `tagKey`.
    QString tagged(const QString& base, const char* tagKey) const
    {
        return file(base + QLatin1Char(' ') + this->rt(tagKey) + QStringLiteral(".bin"));
    }
    LogLine red(const char* key, const QString& path) const { return {this->rt(key) + QLatin1Char(' ') + path, 255}; }
    LogLine green(const QString& path, const QString& base, const char* tagKey) const
    {
        return {QStringLiteral("OK: ") + path + QStringLiteral(" --> ( ") + base + QLatin1Char(' ') + this->rt(tagKey) +
                    QStringLiteral(".bin )"),
                0x8000};
    }
    // The files of the scratch folder, sorted, without the language file.
    QStringList files() const
    {
        QStringList names = QDir(this->env.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("IDIOM.INI"));
        names.sort();
        return names;
    }
};

} // namespace orv::test
