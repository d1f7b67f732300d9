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

UserInterface* g_current = nullptr;

QWidget* activeParent() { return QApplication::activeWindow(); }

// One file name, or empty when the user cancels. Replacing a file is the
// tools' own rule, so the save dialog asks nothing.
QString runFileDialog(const FileDialogSpec& spec, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(activeParent(), spec.title, QString(), qtFilter(spec.filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!spec.defaultExt.isEmpty())
        dialog.setDefaultSuffix(spec.defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

UserInterface& ui()
{
    static QtUserInterface qtUi;
    return g_current ? *g_current : qtUi;
}

void setUserInterface(UserInterface* u) { g_current = u; }

QString qtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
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
    return QFileDialog::getOpenFileNames(activeParent(), spec.title, QString(), qtFilter(spec.filter));
}

QString QtUserInterface::openFile(const FileDialogSpec& spec)
{
    // A typed name that does not exist comes back too: the tools answer it themselves.
    return runFileDialog(spec, QFileDialog::AcceptOpen);
}

QString QtUserInterface::saveFile(const FileDialogSpec& spec)
{
    return runFileDialog(spec, QFileDialog::AcceptSave);
}

void QtUserInterface::showModal(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    while (window->isVisible())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtUserInterface::processEvents() { QApplication::processEvents(); }

void QtUserInterface::pause(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

void QtUserInterface::openDocument(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtUserInterface::startProgram(const QString& path)
{
    QProcess::startDetached(path, {});
}

void QtUserInterface::endProgram() { QApplication::exit(0); }

} // namespace orv
