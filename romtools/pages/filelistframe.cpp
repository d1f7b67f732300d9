#include "romtools/pages/filelistframe.h"

#include "platform/filedialog.h"
#include "platform/userinterface.h"
#include "shell/expand.h"
#include "shell/languagetexts.h"
#include "shell/mainstate.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace orv {
namespace {

QString name(const char* n) { return QString::fromLatin1(n); }

template <typename T>
T* named(T* w, const char* n)
{
    w->setObjectName(name(n));
    return w;
}

} // namespace

FileListFrame::FileListFrame(QWidget* tab, const FileListNames& names) : QObject(tab)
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
    log_ = named(new LogPane(tab), names.log);
    dialog_ = new FileDialog(name(names.dialog), tab, QString(), true);
    attachExpandItem(log_, name(names.popup), name(names.expandItem));
    dropRouter().registerList(list_, names.dropTarget);
    for (QWidget* w : {static_cast<QWidget*>(add_), static_cast<QWidget*>(del_), static_cast<QWidget*>(clear_),
                       static_cast<QWidget*>(label_), static_cast<QWidget*>(log_)})
        dropRouter().registerClearer(w);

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

void FileListFrame::AddClick()
{
    // The dialog's filter is set at start-up, after the frame was built.
    list_->addItems(dialog_->openFiles());
}

void FileListFrame::DeleteClick()
{
    const int row = list_->currentRow();
    if (row < 0 || !list_->item(row)->isSelected()) {
        ui().message(rt("MS48"));
        return;
    }
    delete list_->takeItem(row);
}

void FileListFrame::ClearClick() { list_->clear(); }

void FileListFrame::errorLine(const QString& message, const QString& path)
{
    AppendLogLine(log_, state().logErrorColor, message + QLatin1Char(' ') + path);
    state().batchHadErrors = true;
}

void FileListFrame::successLine(const QString& text) { AppendLogLine(log_, state().logOkColor, text); }

void AppendLogLine(LogPane* pane, unsigned int color, const QString& text) { pane->appendLine(color, text); }

ListRun::ListRun()
{
    if (state().listRunActive)
        return;
    state().listRunActive = true;
    owns_ = true;
}

ListRun::~ListRun()
{
    if (owns_)
        state().listRunActive = false;
}

void showEndOfRunMessages(bool listHasItems)
{
    if (state().batchHadErrors)
        ui().message(rt("MS18"));
    if (listHasItems && state().batchWroteOutput)
        ui().message(rt("MS20"));
    else
        ui().message(rt("MS51"));
}

} // namespace orv
