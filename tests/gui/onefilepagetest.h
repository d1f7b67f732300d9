#pragma once
// A one-file tool page on its own, in a shown and active window so focus moves
// can be seen, with scratch files placed by a short spec.

#include "gui/pagetest.h"
#include "shell/focuscolors.h"

namespace orv::test {

template <typename Page> struct ShownPage : TestPage<Page> {
    explicit ShownPage(const char* tabName) : TestPage<Page>(tabName)
    {
        this->window.resize(700, 500);
        this->window.show();
        QVERIFY(QTest::qWaitForWindowActive(&this->window));
    }

    QString put(const QString& name, const QByteArray& data) const
    {
        const QString path = this->env.file(name);
        writeAll(path, data);
        return path;
    }
    // A path field's text for `spec`: "" an empty field, "missing" no file,
    // "folder" a folder, "empty" a file of 0 bytes, else the bytes in hex.
    QString place(const QString& spec, const QString& name) const
    {
        if (spec.isEmpty())
            return {};
        const QString path = this->env.file(name);
        if (spec == QLatin1String("folder"))
            QDir(this->env.dir.path()).mkdir(name);
        else if (spec == QLatin1String("empty"))
            put(name, {});
        else if (spec != QLatin1String("missing"))
            put(name, QByteArray::fromHex(spec.toLatin1()));
        return path;
    }
    // What the scratch folder (or one below it) holds, sorted.
    QStringList files(const QString& sub = {}) const
    {
        QStringList names = QDir(this->env.file(sub)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    // The box shows the focus colour while it holds the focus, and the other
    // colour once `away` has taken it.
    bool takesFocusColours(QWidget* box, QWidget* away) const
    {
        box->setFocus();
        const bool focused = backgroundOf(box) == this->context.focusColor;
        away->setFocus();
        return focused && backgroundOf(box) == this->context.unfocusedColor;
    }
    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

} // namespace orv::test
