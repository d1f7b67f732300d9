#pragma once
// The arrangement shared by the five file-list tools: a list of paths with
// Add, Delete and Clear, a coloured log, the run flags and end messages.

#include "platform/logpane.h"
#include "shell/droprouter.h"

#include <QObject>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace orv {

class FileDialog;
class Gauge;

struct FileListNames {
    const char* list;
    const char* add;
    const char* del;
    const char* clear;
    const char* dialog;
    const char* label;
    const char* log;
    const char* popup;
    const char* expandItem;
    DropRouter::Target dropTarget;
};

class FileListFrame : public QObject {
    Q_OBJECT
public:
    FileListFrame(QWidget* tab, const FileListNames& names);

    QListWidget* list() const { return list_; }
    LogPane* log() const { return log_; }
    QLabel* label() const { return label_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return del_; }
    QPushButton* clearButton() const { return clear_; }
    FileDialog* addDialog() const { return dialog_; }

    // The list as it stands, in order.
    QStringList paths() const;

    void AddClick();
    void DeleteClick();
    void ClearClick();

    // Log lines: red (the message, a blank, the path) and green.
    void errorLine(const QString& message, const QString& path);
    void successLine(const QString& text);

private:
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* del_;
    QPushButton* clear_;
    QLabel* label_;
    LogPane* log_;
    FileDialog* dialog_;
};

void AppendLogLine(LogPane* pane, unsigned int color, const QString& text);

// Keeps a second list run from starting while one lets messages through; the
// run flags are shared by all list tools. Check `active()` after construction.
class ListRun {
public:
    ListRun();
    ~ListRun();
    ListRun(const ListRun&) = delete;
    ListRun& operator=(const ListRun&) = delete;
    bool active() const { return owns_; }

private:
    bool owns_ = false;
};

// The end of a run: MS18 after errors, then MS20 when something was written, else MS51.
void showEndOfRunMessages(bool listHasItems);

} // namespace orv
