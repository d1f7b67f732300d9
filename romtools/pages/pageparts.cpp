#include "romtools/pages/pageparts.h"

#include "pagekit/pagecontext.h"
#include "pagekit/toolrun.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/core/swapfill.h"
#include "romtools/pages/filelistframe.h"
#include "shell/focuscolors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace orv {

QString fileNameTag(const QString& tag)
{
    QString safe = tag;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    return safe;
}

bool isListedSource(const QStringList& sources, const QString& output)
{
    const std::filesystem::path out = toPath(output);
    for (const QString& source : sources)
        if (io::fileExists(toPath(source)) && io::sameFile(toPath(source), out))
            return true;
    return false;
}

void runOverList(ToolRun& run, FileListFrame& frame,
                 const std::function<void(const QString& path, const QStringList& list)>& one)
{
    frame.list()->setCurrentRow(0);
    // Edits of the list while the run lets messages through do not reach it.
    const QStringList paths = frame.paths();
    frame.forEachPath(run, paths, [&](const QString& path) { one(path, paths); });
    frame.showEndOfRunMessages(run, !paths.isEmpty());
}

bool mayWriteTaggedCopy(ToolRun& run, FileListFrame& frame, const QStringList& list, const QString& source,
                        const QString& tag)
{
    if (!io::fileExists(toPath(source))) {
        frame.errorLine(run, run.context().rt("MS46"), source);
        return false;
    }
    // The copy is renamed over its target: a listed file there would be lost
    // before the run reads it.
    if (isListedSource(list, fromStd(rom::taggedOutputPath(toStd(source), toStd(tag))))) {
        frame.errorLine(run, run.context().rt("MS45"), source);
        return false;
    }
    return true;
}

void logTaggedLine(ToolRun& run, FileListFrame& frame, LogTone tone, const char* key, const QString& path,
                   const QString& tag)
{
    switch (tone) {
    case LogTone::Error: frame.errorLine(run, run.context().rt(key), path); break;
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
    context.userInterface().errorBox(QStringLiteral("'%1 %2' is too large: a size must stay below 2048 MB.")
                                         .arg(field->text(), unit ? unit->currentText() : QStringLiteral("B")));
    field->setFocus();
}

void takeFocusColors(const PageContext& context, std::initializer_list<QWidget*> boxes)
{
    for (QWidget* box : boxes)
        installFocusColors(box, FocusColorSource{&context.focusColor, &context.unfocusedColor});
}

QComboBox* hexDigitList(QWidget* tab, const char* name)
{
    auto* list = new QComboBox(tab);
    list->setObjectName(QString::fromLatin1(name));
    for (int d = 0; d < 16; ++d)
        list->addItem(QString::number(d, 16).toUpper());
    list->setCurrentIndex(15);
    return list;
}

std::uint8_t byteOfDigitLists(const QComboBox* high, const QComboBox* low)
{
    return static_cast<std::uint8_t>(HexTextToInt(toStd(high->currentText() + low->currentText())));
}

QPushButton* actionButton(QWidget* tab, const char* name)
{
    auto* button = new QPushButton(tab);
    button->setObjectName(QString::fromLatin1(name));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setMinimumHeight(36);
    return button;
}

} // namespace orv
