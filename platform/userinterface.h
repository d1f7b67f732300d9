#pragma once
// Everything that blocks on a person or reaches outside the program goes
// through this one interface: message boxes, file and folder dialogs, the
// error box, pauses, opening a document, starting a program, ending the
// program. The real one uses Qt; tests install a scripted one.

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace orv {

struct FileDialogSpec {
    QString name;       // the dialog's name, for scripts and logs
    QString filter;     // "Description|*.a;*.b|All|*.*"
    QString defaultExt; // without the dot
    QString title;
    bool multiSelect = false;
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A modal box with one text and an OK button.
    virtual void message(const QString& text) = 0;
    // The platform's box for failures no tool catches.
    virtual void errorBox(const QString& text) = 0;
    // Empty / empty list when the user cancels.
    virtual QStringList openFiles(const FileDialogSpec& spec) = 0;
    virtual QString openFile(const FileDialogSpec& spec) = 0;
    virtual QString saveFile(const FileDialogSpec& spec) = 0;
    // Shows a modal window (the folder chooser, the log viewer).
    virtual void showModal(QWidget* window) = 0;
    // Lets pending window messages through.
    virtual void processEvents() = 0;
    virtual void pause(int milliseconds) = 0;
    // With the desktop's default handler; false when nothing could open it.
    virtual bool openDocument(const QString& path) = 0;
    // A separate process, no arguments; the outcome is not reported.
    virtual void startProgram(const QString& path) = 0;
    // Ends the program at once, without the main window's close step.
    virtual void endProgram() = 0;
};

UserInterface& ui();
// Installs another implementation (tests); nullptr restores the Qt one.
void setUserInterface(UserInterface* ui);

// "Description|*.a;*.b|All|*.*" in Qt's form "Description (*.a *.b);;All (*)".
// "*.*" means every file, also a name without a dot, as users of the
// program's home desktop know it.
QString qtFilter(const QString& pairs);

enum class FileDialogKind { OpenOne, OpenMany, Save };
// The one way a file dialog of either program is set up from its spec.
void setUpFileDialog(QFileDialog& dialog, const FileDialogSpec& spec, FileDialogKind kind);

class QtUserInterface : public UserInterface {
public:
    void message(const QString& text) override;
    void errorBox(const QString& text) override;
    QStringList openFiles(const FileDialogSpec& spec) override;
    QString openFile(const FileDialogSpec& spec) override;
    QString saveFile(const FileDialogSpec& spec) override;
    void showModal(QWidget* window) override;
    void processEvents() override;
    void pause(int milliseconds) override;
    bool openDocument(const QString& path) override;
    void startProgram(const QString& path) override;
    void endProgram() override;
};

} // namespace orv
