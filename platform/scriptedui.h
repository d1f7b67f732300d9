#pragma once
// A UserInterface for tests: answers dialogs from queues and records every
// message, error, pause, document and program, so no test blocks on a window.

#include "platform/userinterface.h"

#include <QList>
#include <QQueue>

#include <functional>

namespace orv {

class ScriptedUserInterface : public UserInterface {
public:
    ScriptedUserInterface() { setUserInterface(this); }
    ~ScriptedUserInterface() override { setUserInterface(nullptr); }

    // Answers, taken in order; an empty queue answers "cancel".
    QQueue<QStringList> openFilesAnswers;
    QQueue<QString> openFileAnswers;
    QQueue<QString> saveFileAnswers;
    // Called when a window is shown modally; the window is hidden afterwards.
    std::function<void(QWidget*)> onModal;
    // Called on each message, e.g. to act while a run lets messages through.
    std::function<void(const QString&)> onMessage;
    std::function<void()> onProcessEvents;

    QStringList messages;
    QStringList errors;
    QList<int> pauses;
    QStringList openedDocuments; // every document asked for, opened or not
    // Documents the desktop cannot open (no handler for their type).
    QStringList unopenableDocuments;
    QStringList startedPrograms;
    QList<FileDialogSpec> dialogs;
    int processEventsCalls = 0;
    int endProgramCalls = 0;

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
