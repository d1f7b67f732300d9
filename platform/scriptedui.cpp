/*
 * Plays the user's part without waiting for input. Apart from showModal, every call goes on record
 * before anything else happens, so a callback already finds it there. Answers must be queued
 * before the code that asks for them runs.
 */
#include "platform/scriptedui.h"

#include <QCoreApplication>
#include <QWidget>

namespace orv {

void ScriptedUserInterface::message(const QString& text)
{
    messages << text;
    if (onMessage)
        onMessage(text);
}

void ScriptedUserInterface::errorBox(const QString& text)
{
    errors << text;
}

QStringList ScriptedUserInterface::openFiles(const FileDialogSpec& spec)
{
    dialogs << spec;
    // The empty check comes first because dequeue needs a non-empty queue.
    return openFilesAnswers.isEmpty() ? QStringList() : openFilesAnswers.dequeue();
}

QString ScriptedUserInterface::openFile(const FileDialogSpec& spec)
{
    dialogs << spec;
    return openFileAnswers.isEmpty() ? QString() : openFileAnswers.dequeue();
}

QString ScriptedUserInterface::saveFile(const FileDialogSpec& spec)
{
    dialogs << spec;
    return saveFileAnswers.isEmpty() ? QString() : saveFileAnswers.dequeue();
}

void ScriptedUserInterface::showModal(QWidget* window)
{
    if (onModal)
        onModal(window);
    // The window is used again after the callback, so onModal must not delete it.
    window->hide();
}

void ScriptedUserInterface::processEvents()
{
    ++processEventsCalls;
    if (onProcessEvents)
        onProcessEvents();
    // Real Qt events still run, after the callback, so whatever it posts can be delivered in the
    // same call.
    QCoreApplication::processEvents();
}

void ScriptedUserInterface::pause(int milliseconds)
{
    pauses << milliseconds;
}
bool ScriptedUserInterface::openDocument(const QString& path)
{
    openedDocuments << path;
    return !unopenableDocuments.contains(path);
}
void ScriptedUserInterface::startProgram(const QString& path)
{
    startedPrograms << path;
}
void ScriptedUserInterface::endProgram()
{
    ++endProgramCalls;
}

} // namespace orv
