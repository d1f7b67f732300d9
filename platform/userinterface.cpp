/*
 * Shows the program's boxes and file dialogs, and makes its pauses and process calls, through Qt,
 * behind an interface that can be swapped at run time. Callers reach it through ui(), which
 * returns the installed implementation or else a built-in Qt one. The open and save calls share
 * one path: a spec and a kind set up a QFileDialog, and its selection comes back as a list, from
 * which the single-name calls take the first entry.
 */
#include "platform/userinterface.h"

#include "platform/appdir.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QWidget>

namespace orv {
namespace {

// Not owned: whoever installs an object keeps it alive until another one or null replaces it.
UserInterface* g_current = nullptr;

QWidget* activeParent()
{
    return QApplication::activeWindow();
}

// The chosen names, or none when the user cancels.
QStringList runFileDialog(const FileDialogSpec& spec, FileDialogKind kind)
{
    QFileDialog dialog(activeParent());
    setUpFileDialog(dialog, spec, kind);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString firstOf(const QStringList& names)
{
    return names.isEmpty() ? QString() : names.first();
}

} // namespace

UserInterface& ui()
{
    static QtUserInterface qtUi;
    return g_current ? *g_current : qtUi;
}

void setUserInterface(UserInterface* u)
{
    g_current = u;
}

QString qtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over pairs of description and patterns; a last description without patterns is
    // dropped, so "A|*.a|B" gives only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

void setUpFileDialog(QFileDialog& dialog, const FileDialogSpec& spec, FileDialogKind kind)
{
    dialog.setWindowTitle(spec.title);
    dialog.setNameFilters(qtFilter(spec.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    // The descriptions already name their patterns, as "All files ( *.* )".
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name that does not exist comes back too: the tools answer it themselves.
    dialog.setFileMode(kind == FileDialogKind::OpenMany ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    // Replacing a file is the tools' own rule, so the save dialog asks nothing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!spec.defaultExt.isEmpty())
        dialog.setDefaultSuffix(spec.defaultExt);
}

void QtUserInterface::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, activeParent());
    box.exec();
}

void QtUserInterface::errorBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, activeParent());
    box.exec();
}

QStringList QtUserInterface::openFiles(const FileDialogSpec& spec)
{
    return runFileDialog(spec, FileDialogKind::OpenMany);
}

QString QtUserInterface::openFile(const FileDialogSpec& spec)
{
    return firstOf(runFileDialog(spec, FileDialogKind::OpenOne));
}

QString QtUserInterface::saveFile(const FileDialogSpec& spec)
{
    return firstOf(runFileDialog(spec, FileDialogKind::Save));
}

void QtUserInterface::showModal(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        return;
    }
    // Qt applies a new modality only when the window is next shown, so this comes before show().
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // A plain widget has no exec(), so this loop does the blocking. It sleeps until events arrive,
    // and the window must outlive it because isVisible() is read after each round.
    while (window->isVisible())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtUserInterface::processEvents()
{
    QApplication::processEvents();
}

void QtUserInterface::pause(int milliseconds)
{
    // Blocks the calling thread, so no events are handled meanwhile; the value must not be
    // negative, as the cast would turn it into a very long wait.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool QtUserInterface::openDocument(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtUserInterface::startProgram(const QString& path)
{
    // The path is the program itself, not a command line, so spaces in it do not split it.
    QProcess::startDetached(path, {});
}

void QtUserInterface::endProgram()
{
    QApplication::exit(0);
}

} // namespace orv
