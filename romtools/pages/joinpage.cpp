/*
 * Drives the tab that joins the listed files into one output file. The action handler reads the
 * file name and folder from the fields, makes the folder, has rom::checkJoinStart judge the run,
 * shows warnings and then calls join(), which runs rom::joinFiles and logs a line for each item.
 * One copy of the list and one output path pass through these steps, so indexes in the results fit
 * that copy. A refusal by the first checks or by the join itself goes through refused(), so both
 * look alike to the user.
 */
#include "romtools/pages/joinpage.h"

#include "pagekit/pagehelpers.h"
#include "pagekit/toolrun.h"
#include "platform/appdir.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/core/join.h"
#include "romtools/pages/filelistframe.h"
#include "romtools/pages/pageparts.h"
#include "shell/appwindows.h"
#include "shell/droprouter.h"
#include "shell/tform2.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <filesystem>
#include <vector>

namespace orv {
namespace {

// The order is kept, because conflictIndex and the item outcomes are later used as indexes into
// the QStringList these paths came from.
std::vector<std::filesystem::path> pathsOf(const QStringList& items)
{
    std::vector<std::filesystem::path> out;
    out.reserve(static_cast<std::size_t>(items.size()));
    for (const QString& item : items)
        out.push_back(toPath(item));
    return out;
}

// The start checks repeated inside the join: their outcome as a start check.
rom::JoinStart startOutcomeOf(rom::JoinOutcome outcome)
{
    // An outcome that is no start check becomes Ready, for which refused() shows nothing.
    switch (outcome) {
    case rom::JoinOutcome::TooFewItems: return rom::JoinStart::TooFewItems;
    case rom::JoinOutcome::OutputExists: return rom::JoinStart::OutputExists;
    case rom::JoinOutcome::OutputIsInput: return rom::JoinStart::OutputIsInput;
    default: return rom::JoinStart::Ready;
    }
}

} // namespace

JoinPage::JoinPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    frame_ = new FileListFrame(tab, context,
                               FileListNames{.list = "ListBox1",
                                             .add = "BTNADDJOIN",
                                             .del = "BTNDELJOIN",
                                             .clear = "BTNCLEARJOIN",
                                             .dialog = "Openjoin",
                                             .label = "LBLISTJOIN",
                                             .log = "LOGJOINRE",
                                             .popup = "PopJOIN",
                                             .expandItem = "Expandir3",
                                             .dropTarget = DropRouter::JoinList});
    EDTsaidajoin_ = named(new QLineEdit(tab), "EDTsaidajoin");
    BTNOPENJOIN_ = new QPushButton(tab);
    BTNOPENJOIN_->setObjectName(QStringLiteral("BTNOPENJOIN"));
    BTNOPENJOIN_->setIcon(tab->style()->standardIcon(QStyle::SP_DirOpenIcon));
    BTNPATHJOIN_ = new QPushButton(tab);
    BTNPATHJOIN_->setObjectName(QStringLiteral("BTNPATHJOIN"));
    Arquivojoinsaida_ = named(new QLineEdit(tab), "Arquivojoinsaida");
    CBsobrescrever_ = new QCheckBox(tab);
    CBsobrescrever_->setObjectName(QStringLiteral("CBsobrescrever"));
    BTNACTIONJOIN_ = actionButton(tab, "BTNACTIONJOIN");
    // The controls must exist by now: buildLayout() places them and also looks them up by object
    // name.
    buildLayout();
    takeFocusColors(context, {EDTsaidajoin_, Arquivojoinsaida_});
    onClick(BTNACTIONJOIN_, [this] { BTNACTIONJOINClick(); });
    onClick(BTNPATHJOIN_, [this] { BTNPATHJOINClick(); });
    onClick(BTNOPENJOIN_, [this] { BTNOPENJOINClick(); });
}

void JoinPage::buildLayout()
{
    QHBoxLayout* folderRow = controlRow({EDTsaidajoin_, BTNOPENJOIN_});
    // controlRow ends its row with a spacer of stretch 0, so a stretch of 1 on the folder edit
    // lets the edit take the free width instead.
    folderRow->setStretch(0, 1);
    layOutListTab(*frame_, {namedLabel(tab(), "LBDIROUT"), folderRow, BTNPATHJOIN_, namedLabel(tab(), "LBFILEOUT"),
                            Arquivojoinsaida_, CBsobrescrever_, BTNACTIONJOIN_});
    // This has to follow layOutListTab, since LBDIROUT and LBFILEOUT are created in the argument
    // list of that call and are searched for by name here.
    clearDropMarksOver(context(), tab(),
                       {"LBDIROUT", "BTNOPENJOIN", "BTNACTIONJOIN", "LBFILEOUT", "BTNPATHJOIN", "EDTsaidajoin",
                        "Arquivojoinsaida", "CBsobrescrever"});
}

QString JoinPage::defaultFolder() const
{
    return programFolder() + QLatin1Char('/') + fileNameTag(context().rt("FL01"));
}

void JoinPage::languageLoaded()
{
    frame_->languageLoaded();
    // Both fields are filled afresh from FL01 whenever a language is loaded, which replaces what
    // the user had typed in them.
    EDTsaidajoin_->setText(defaultFolder());
    Arquivojoinsaida_->setText(fromStd(rom::joinDefaultFileName(toStd(fileNameTag(context().rt("FL01"))))));
}

void JoinPage::BTNACTIONJOINClick()
{
    ToolRun run(context());
    if (!run.active())
        return;
    // The log is cleared before the checks, so a refused start does not leave the lines of the
    // previous run on show.
    frame_->log()->clearLog();
    // An empty file name ends the click, whereas an empty folder is replaced by the default below.
    if (Arquivojoinsaida_->text().isEmpty())
        return refuseField(context(), Arquivojoinsaida_, "MS28", false);
    if (EDTsaidajoin_->text().isEmpty()) {
        // The one message that does not stop: the default folder is taken.
        context().userInterface().message(context().rt("MS27") + QLatin1Char('\r') + context().rt("MS26") +
                                          QLatin1Char(' ') + defaultFolder());
        // The default is written into the field because the code below reads the folder back from
        // there.
        EDTsaidajoin_->setText(defaultFolder());
    }
    // defaultFolder() has no separator at its end, so the default gets one here as well: "out"
    // becomes "out/".
    if (!EDTsaidajoin_->text().endsWith(QLatin1Char('/')))
        EDTsaidajoin_->setText(EDTsaidajoin_->text() + QLatin1Char('/'));
    const QString folder = EDTsaidajoin_->text();
    // A folder that cannot be made is reported when the output is created.
    if (!io::isDirectory(toPath(folder)))
        QDir().mkpath(folder);

    // The run works on the list and the fields as they stood when it started.
    const QStringList items = frame_->paths();
    // The output path is worked out once, so that the start check and the join judge the same
    // file.
    const QString output = fromStd(rom::joinOutputPath(toStd(folder), toStd(Arquivojoinsaida_->text())));
    const bool overwrite = CBsobrescrever_->isChecked();
    const rom::JoinStartCheck start = rom::checkJoinStart(pathsOf(items), toPath(output), overwrite);
    if (refused(run, start.outcome, items, start.conflictIndex, output))
        return;
    frame_->list()->setCurrentRow(0);
    // The warnings only inform the user; the join follows whatever they say.
    showWarnings(items);
    join(run, items, output, overwrite);
}

// Returns true when the run has to end, which is the case for each outcome but Ready. The conflict
// index is read only for OutputIsInput: a value of 2 names the third item in the log.
bool JoinPage::refused(ToolRun& run, rom::JoinStart outcome, const QStringList& items, std::size_t conflict,
                       const QString& output)
{
    PageContext& c = context();
    switch (outcome) {
    case rom::JoinStart::Ready: return false;
    case rom::JoinStart::TooFewItems: c.message("MS24"); break;
    case rom::JoinStart::OutputExists:
        c.message("MS47");
        AppendLogLine(frame_->log(), c.logColors.error, c.rt("MS47") + QStringLiteral(": ") + output);
        break;
    case rom::JoinStart::OutputIsInput:
        // Replacing the output would destroy that source before it is read.
        frame_->errorLine(run, c.rt("MS45"), items[static_cast<qsizetype>(conflict)]);
        c.message("MS18");
        break;
    }
    return true;
}

void JoinPage::showWarnings(const QStringList& items)
{
    PageContext& c = context();
    // At most two messages appear, one about sizes and one about types, as the two type warnings
    // are values of one field and exclude each other.
    const rom::JoinWarnings warnings = rom::joinWarnings(pathsOf(items));
    if (warnings.mixedSizes)
        c.message("MS25");
    if (warnings.types == rom::JoinTypeWarning::MixedTypes)
        c.message("MS23");
    else if (warnings.types == rom::JoinTypeWarning::NormalAndInverted)
        c.message("MS22");
}

void JoinPage::join(ToolRun& run, const QStringList& items, const QString& output, bool overwrite)
{
    PageContext& c = context();
    // Gauge1 counts files; the bytes only let messages through.
    if (c.gauge1)
        c.gauge1->setMaxValue(items.size());
    // The index starts at 0, so the first finished file sets the gauge to 1 and the last one sets
    // it to items.size(), its maximum.
    const auto itemDone = [&c](std::size_t index, rom::JoinItemOutcome) {
        if (c.gauge1)
            c.gauge1->setProgress(static_cast<qint64>(index) + 1);
    };
    const rom::JoinResult result = rom::joinFiles(pathsOf(items), toPath(output), overwrite, run.progress(), itemDone);
    // A stopped run leaves here with neither log lines nor a closing message.
    if (result.outcome == rom::JoinOutcome::Stopped)
        return;
    // NothingJoined passes this test on purpose: its items still go through the loop below to be
    // logged, and only the final message is left out.
    if (result.outcome != rom::JoinOutcome::Done && result.outcome != rom::JoinOutcome::NothingJoined) {
        // The output appeared, or the list changed, while the warnings were shown.
        refused(run, startOutcomeOf(result.outcome), items, result.conflictIndex, output);
        return;
    }
    // The lines follow the saved output, in list order.
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The same index is used for both lists, so joinFiles has to return one outcome for each
        // listed file whenever this loop is reached.
        if (result.items[static_cast<std::size_t>(i)] == rom::JoinItemOutcome::Joined)
            frame_->successLine(QStringLiteral("OK: ") + items[i]);
        else
            frame_->errorLine(run, c.rt("MS46"), items[i]);
        run.pumpIfDue();
    }
    run.pumpIfDue();
    // The two closing messages do not exclude each other: a run that had errors but still ended as
    // Done shows MS18 first and then MS49 with the output path.
    if (run.hadErrors())
        c.message("MS18");
    if (result.outcome == rom::JoinOutcome::Done)
        c.userInterface().message(c.rt("MS49") + QLatin1Char('\r') + output);
}

void JoinPage::BTNPATHJOINClick()
{
    QListWidget* list = frame_->list();
    const int row = list->currentRow();
    // currentRow() is -1 without a current item, and a current row need not be selected, so both
    // are tested before the item is used.
    if (row < 0 || row >= list->count() || !list->item(row)->isSelected())
        return context().message("MS48");
    EDTsaidajoin_->setText(fromStd(FolderWithSeparator(toStd(list->item(row)->text()))));
}

void JoinPage::BTNOPENJOINClick()
{
    // The chooser writes this tab's folder field and nothing else.
    TForm2* chooser = form2();
    if (!chooser)
        return;
    // The target is set before the chooser is shown, since the chooser has to know its field while
    // it is open.
    chooser->setTarget(EDTsaidajoin_);
    context().userInterface().showModal(chooser);
}

} // namespace orv
