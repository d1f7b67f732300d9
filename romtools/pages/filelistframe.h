#pragma once
// The arrangement shared by the five file-list tools: a list of paths with
// Add, Delete and Clear, a coloured log under its "LOG:" label, the tab's own
// gauge when it has one, and a run's lines and end messages. Built on a tab
// with the names of its controls:
//   FileListFrame(tab, context, {.list = "ListCS", .add = "BTNADDCS", ...});

#include "platform/logpane.h"
#include "shell/droprouter.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace orv {

class FileDialog;
class Gauge;
class ToolRun;
struct PageContext;

struct FileListNames {
    const char* list;
    const char* add;
    const char* del;
    const char* clear;
    const char* dialog; // the Add dialog (several files, the MD ROM filter)
    const char* label;
    const char* log;
    const char* popup;      // the log's popup menu
    const char* expandItem; // its Expand item
    DropRouter::Target dropTarget;
    const char* gauge = nullptr; // the tab's own gauge (bytes of the file in hand), if it has one
};

class FileListFrame : public QObject {
    Q_OBJECT
public:
    FileListFrame(QWidget* tab, PageContext& context, const FileListNames& names);

    QListWidget* list() const { return list_; }
    LogPane* log() const { return log_; }
    QLabel* label() const { return label_; }
    QLabel* logLabel() const { return logLabel_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return del_; }
    QPushButton* clearButton() const { return clear_; }
    FileDialog* addDialog() const { return dialog_; }
    Gauge* gauge() const { return gauge_; }

    // The list as it stands, in order.
    QStringList paths() const;

    void AddClick();
    void DeleteClick();
    void ClearClick();

    // The Add dialog takes the context's ROM filter.
    void languageLoaded();

    // Log lines: red (the message, a blank, the path; marks the run's errors) and green.
    void errorLine(ToolRun& run, const QString& message, const QString& path);
    void successLine(const QString& text);
    // The success line of byte swap, fill and extract part:
    // "OK: " + path + " --> ( " + name without extension + " " + tag + ".bin )".
    void taggedSuccessLine(const QString& path, const QString& tag);

    // The per-file loop of a run: `work` for each path in order, Gauge1 counting them.
    void forEachPath(ToolRun& run, const QStringList& paths, const std::function<void(const QString&)>& work);

    // The end of a run: MS18 after errors, then MS20 when something was written, else MS51.
    void showEndOfRunMessages(const ToolRun& run, bool listHasItems);

private:
    PageContext& context_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* del_;
    QPushButton* clear_;
    QLabel* label_;
    QLabel* logLabel_;
    LogPane* log_;
    FileDialog* dialog_;
    Gauge* gauge_ = nullptr;
};

void AppendLogLine(LogPane* pane, unsigned int color, const QString& text);

} // namespace orv
