/*
 * Gives the list-based tool pages their common parts: the run over the file list, its log lines,
 * the refusal of field values, and shared layouts and controls. runOverList copies the list and
 * feeds each path to the tool's callback together with the set of files still unread. The callback
 * can turn that set into an output check with sparing() and report its result through
 * logTaggedLine. The layout helpers place controls that the page has already made.
 */
#include "romtools/pages/pageparts.h"

#include "pagekit/pagecontext.h"
#include "pagekit/toolrun.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/pages/filelistframe.h"
#include "shell/droprouter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace orv {

void runOverList(ToolRun& run, FileListFrame& frame,
                 const std::function<void(const QString& path, const io::FileIdentitySet& unread)>& one)
{
    frame.list()->setCurrentRow(0);
    // Edits of the list while the run lets messages through do not reach it.
    const QStringList paths = frame.paths();
    io::FileIdentitySet unread;
    for (const QString& path : paths)
        unread.add(toPath(path));
    // Counts along with the paths in the order they were added, which relies on forEachPath
    // visiting them in that order.
    std::size_t next = 0;
    frame.forEachPath(run, paths, [&](const QString& path) {
        one(path, unread);
        // The entry is removed only after its callback, so the file being worked on still counts
        // as unread during it. With three paths, the second call sees the second and third as
        // unread.
        unread.removeAdded(next++);
    });
    frame.showEndOfRunMessages(run, !paths.isEmpty());
}

// The returned check answers true when the output may be written. It keeps a reference to the set
// and must not outlive it; within a runOverList callback the set lasts until the run is over.
rom::OutputCheck sparing(const io::FileIdentitySet& unread)
{
    // The copy replaces its target: a listed file there would be lost before
    // the run reads it.
    return [&unread](const std::filesystem::path& output) { return !unread.wouldReplace(output); };
}

// The key is used only for an error and the tag only for a success, while LogTone::None writes
// nothing.
void logTaggedLine(ToolRun& run, FileListFrame& frame, LogTone tone, const char* key, const QString& path,
                   const QString& tag)
{
    switch (tone) {
    case LogTone::Error: frame.errorLine(run, run.context().text(key), path); break;
    case LogTone::Ok:
        run.markWrote();
        frame.taggedSuccessLine(path, tag);
        run.pumpIfDue();
        break;
    case LogTone::None: break;
    }
}

void refuseField(PageContext& context, QLineEdit* field, const char* key, bool clear)
{
    context.message(key);
    if (clear)
        field->clear();
    field->setFocus();
}

void refuseTooLarge(PageContext& context, QLineEdit* field, const QComboBox* unit)
{
    // A null unit list means the size is counted in bytes, shown as "B". The two-argument arg()
    // fills both places in one pass, so a percent sign typed into the field is not taken for a
    // place marker.
    context.userInterface().errorBox(
        context.text("SizeTooLarge").arg(field->text(), unit ? unit->currentText() : QStringLiteral("B")));
    field->setFocus();
}

void layOutListTab(FileListFrame& frame, std::initializer_list<QObject*> rows, std::initializer_list<QWidget*> foot)
{
    QWidget* tab = frame.list()->parentWidget();
    auto* grid = new QGridLayout(tab);
    grid->addWidget(frame.label(), 0, 0, 1, 3);
    grid->addWidget(frame.list(), 1, 0, 1, 3);
    grid->addWidget(frame.addButton(), 2, 0);
    grid->addWidget(frame.deleteButton(), 2, 1);
    grid->addWidget(frame.clearButton(), 2, 2);
    int row = 3;
    for (QObject* item : rows) {
        // Whatever is not a layout is cast to QWidget without a check, so callers may pass only
        // layouts and widgets.
        if (auto* layout = qobject_cast<QLayout*>(item))
            grid->addLayout(layout, row++, 0, 1, 3);
        else
            grid->addWidget(static_cast<QWidget*>(item), row++, 0, 1, 3);
    }
    auto* right = new QVBoxLayout;
    right->addWidget(frame.logLabel());
    right->addWidget(frame.log(), 1);
    // The log column spans the rows used so far. With seven items, row has gone from 3 to 10, so
    // the log covers rows 0 to 9 and the foot widgets start at row 10, across all four columns.
    grid->addLayout(right, 0, 3, row, 1);
    for (QWidget* w : foot)
        grid->addWidget(w, row++, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);
}

void clearDropMarksOver(PageContext& context, QWidget* tab, std::initializer_list<const char*> names)
{
    DropRouter* router = context.dropRouter;
    if (!router)
        return;
    router->registerClearer(tab);
    for (const char* name : names) {
        QWidget* control = tab->findChild<QWidget*>(QString::fromLatin1(name));
        // In debug builds the assert reports a misspelled name or a control not created yet; a
        // release build just skips that name.
        Q_ASSERT_X(control, "clearDropMarksOver", name);
        if (control)
            router->registerClearer(control);
    }
}

QHBoxLayout* controlRow(std::initializer_list<QWidget*> controls)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : controls)
        row->addWidget(w);
    row->addStretch();
    return row;
}

QComboBox* hexDigitList(QWidget* tab, const char* name)
{
    auto* list = new QComboBox(tab);
    list->setObjectName(QString::fromLatin1(name));
    for (int d = 0; d < 16; ++d)
        list->addItem(QString::number(d, 16).toUpper());
    // Digits are added from 0 to F, so an index equals its digit's value and 15 preselects F.
    list->setCurrentIndex(15);
    return list;
}

std::uint8_t byteOfDigitLists(const QComboBox* high, const QComboBox* low)
{
    // The digits are joined as text, high one first: "A" and "3" make "A3", which is 163. Two hex
    // digits reach 255 at most, so the cast loses nothing.
    return static_cast<std::uint8_t>(HexTextToInt(toStd(high->currentText() + low->currentText())));
}

QPushButton* actionButton(QWidget* tab, const char* name)
{
    auto* button = named(new QPushButton(tab), name);
    setBold(button);
    button->setMinimumHeight(36);
    return button;
}

} // namespace orv
