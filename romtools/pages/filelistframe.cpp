/*
 * Creates the controls of a file-list tab, wires its three buttons and supplies the steps a page's
 * run is made of. The list widget itself is the only store of the paths; paths() copies them out
 * in row order. During a run errorLine both writes to the log and marks the run, and
 * showEndOfRunMessages reads those marks back to choose its messages.
 */
#include "romtools/pages/filelistframe.h"

#include "pagekit/pagecontext.h"
#include "pagekit/pagehelpers.h"
#include "pagekit/toolrun.h"
#include "platform/core/helpers.h"
#include "platform/filedialog.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "shell/expand.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace orv {
namespace {

constexpr unsigned int kOwnGaugeColor = 0xF0CAA6; // sky blue

QString name(const char* n)
{
    return QString::fromLatin1(n);
}

} // namespace

// The controls become children of the tab but are put in no layout; the page does that through the
// getters.
FileListFrame::FileListFrame(QWidget* tab, PageContext& context, const FileListNames& names)
    : QObject(tab), context_(context)
{
    list_ = named(new QListWidget(tab), names.list);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette pal = list_->palette();
    pal.setColor(QPalette::Base, Qt::white);
    list_->setPalette(pal);
    add_ = named(new QPushButton(tab), names.add);
    del_ = named(new QPushButton(tab), names.del);
    clear_ = named(new QPushButton(tab), names.clear);
    label_ = named(new QLabel(tab), names.label);
    logLabel_ = new QLabel(QStringLiteral("LOG:"), tab);
    log_ = named(new LogPane(tab), names.log);
    dialog_ = new FileDialog(name(names.dialog), tab, QString(), true);
    // Without a gauge name gauge_ stays null, so only a page that names one may use gauge()
    // unchecked.
    if (names.gauge) {
        gauge_ = named(new Gauge(tab), names.gauge);
        gauge_->setBarColor(kOwnGaugeColor);
    }
    attachExpandItem(log_, name(names.popup), name(names.expandItem));
    if (DropRouter* router = context_.dropRouter) {
        router->registerList(list_, names.dropTarget);
        for (QWidget* w : {static_cast<QWidget*>(add_), static_cast<QWidget*>(del_), static_cast<QWidget*>(clear_),
                           static_cast<QWidget*>(label_), static_cast<QWidget*>(log_)})
            router->registerClearer(w);
    }

    connect(add_, &QPushButton::clicked, this, &FileListFrame::AddClick);
    connect(del_, &QPushButton::clicked, this, &FileListFrame::DeleteClick);
    connect(clear_, &QPushButton::clicked, this, &FileListFrame::ClearClick);
}

QStringList FileListFrame::paths() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out << list_->item(i)->text();
    return out;
}

// Appends what the dialog returns without comparing it with the rows present, so a path can be
// listed twice.
void FileListFrame::AddClick()
{
    list_->addItems(dialog_->openFiles());
}

void FileListFrame::DeleteClick()
{
    const int row = list_->currentRow();
    // Qt keeps the current row apart from the selection, so a row can be current without being
    // highlighted; both are required before anything is removed. The test for a negative row comes
    // first because item() would then return null.
    if (row < 0 || !list_->item(row)->isSelected()) {
        context_.message("MS48");
        return;
    }
    // takeItem gives up ownership of the item, so it must be deleted here.
    delete list_->takeItem(row);
}

void FileListFrame::ClearClick()
{
    list_->clear();
}

void FileListFrame::languageLoaded()
{
    dialog_->setFilter(context_.mdRomFilter);
}

void FileListFrame::errorLine(ToolRun& run, const QString& message, const QString& path)
{
    AppendLogLine(log_, context_.logColors.error, message + QLatin1Char(' ') + path);
    run.markError();
}

void FileListFrame::successLine(const QString& text)
{
    AppendLogLine(log_, context_.logColors.ok, text);
}

void FileListFrame::taggedSuccessLine(const QString& path, const QString& tag)
{
    successLine(QStringLiteral("OK: ") + path + QStringLiteral(" --> ( ") + fromStd(FileNameNoExt(toStd(path))) +
                QLatin1Char(' ') + tag + QStringLiteral(".bin )"));
}

// The loop does not look for a stop request, so after one `work` is still called for the remaining
// paths and has to return early itself. The gauge moves after the work: three paths show 1, 2 and
// 3 of 3.
void FileListFrame::forEachPath(ToolRun& run, const QStringList& paths, const std::function<void(const QString&)>& work)
{
    Gauge* files = run.context().gauge1;
    if (files)
        files->setMaxValue(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        work(paths[i]);
        if (files)
            files->setProgress(i + 1);
    }
}

// One failed and one written file give MS18 and then MS20; an empty list gives MS51.
void FileListFrame::showEndOfRunMessages(const ToolRun& run, bool listHasItems)
{
    if (run.hadErrors())
        context_.message("MS18");
    context_.message(listHasItems && run.wroteOutput() ? "MS20" : "MS51");
}

void AppendLogLine(LogPane* pane, unsigned int color, const QString& text)
{
    pane->appendLine(color, text);
}

} // namespace orv
