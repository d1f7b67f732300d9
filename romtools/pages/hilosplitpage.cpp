/*
 * Drives the tab that splits one image into a HI and a LO file. The constructor builds one path
 * field, the action button and an example with a read-only note. A click opens a ToolRun, checks
 * the path field and passes its path to rom::splitHiLo, which reports its progress to gauge1. An
 * outcome other than Done is shown through its kOutcomes row, while success names both output
 * files in one message.
 */
#include "romtools/pages/hilosplitpage.h"

#include "pagekit/fields.h"
#include "pagekit/pagehelpers.h"
#include "pagekit/toolrun.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/core/split.h"
#include "romtools/pages/splitpictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orv {
namespace {

using rom::HiLoSplitOutcome;
// Missing has a row even though the click handler calls requireFile first, since a file can still
// vanish between that check and the split. Stopped has no key and so ends without a message.
constexpr std::array kOutcomes{
    OutcomeText<HiLoSplitOutcome>{HiLoSplitOutcome::Done, nullptr},
    OutcomeText<HiLoSplitOutcome>{HiLoSplitOutcome::Missing, "MS44", LogTone::None, "EDTdivhilo"},
    OutcomeText<HiLoSplitOutcome>{HiLoSplitOutcome::Empty, "MS52"},
    OutcomeText<HiLoSplitOutcome>{HiLoSplitOutcome::Stopped, nullptr},
    OutcomeText<HiLoSplitOutcome>{HiLoSplitOutcome::OutputIsInput, "MS45"},
};

} // namespace

HiLoSplitPage::HiLoSplitPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    QLabel* label = namedLabel(tab, "LBARQDIV2");
    file_ = new PathField(
        tab, context, {.edit = "EDTdivhilo", .button = "BTNOPENHILO", .dialog = "OpenDivhilo", .checkChosen = true});
    BTNACTIONDIVHILO_ = new QPushButton(tab);
    BTNACTIONDIVHILO_->setObjectName(QStringLiteral("BTNACTIONDIVHILO"));
    QLabel* heading = headingLabel(tab, "EVENODD1");
    QLabel* example = namedLabel(tab, "LBEX3");
    auto* note = new QPlainTextEdit(tab);
    note->setObjectName(QStringLiteral("MemoHILO"));
    note->setReadOnly(true);
    note->setFrameShape(QFrame::NoFrame);
    // The height limit leaves the spare room to the picture in row 5, the one row that is given a
    // stretch.
    note->setMaximumHeight(60);

    auto* grid = new QGridLayout(tab);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(file_->edit(), 1, 0);
    grid->addWidget(file_->button(), 1, 1);
    grid->addWidget(BTNACTIONDIVHILO_, 2, 0, 1, 2);
    grid->addWidget(heading, 3, 0, 1, 2);
    grid->addWidget(example, 4, 0, 1, 2);
    grid->addWidget(examplePicture(tab, SplitPicture::HiLoSplit), 5, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(note, 6, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(5, 1);

    onClick(BTNACTIONDIVHILO_, [this] { BTNACTIONDIVHILOClick(); });
}

void HiLoSplitPage::languageLoaded()
{
    file_->languageLoaded();
}

void HiLoSplitPage::BTNACTIONDIVHILOClick()
{
    ToolRun run(context());
    if (!run.active())
        return;
    // This check stands before the split, so a refused path ends the click with no output begun.
    if (!file_->requireFile())
        return;
    Gauge* gauge = context().gauge1;
    const rom::HiLoSplitResult result = rom::splitHiLo(toPath(file_->path()), run.progress(gauge));
    if (result.outcome != HiLoSplitOutcome::Done)
        return showOutcome(*this, outcomeText(kOutcomes, result.outcome));
    run.pumpNow();
    gauge->setProgress(gauge->maxValue());
    const QString done = context().rt("MS49");
    // The carriage returns set the done text and the HI path on lines of their own, then the done
    // text again and the LO path.
    const QChar cr(13);
    context().userInterface().message(done + cr + fromPath(result.hiPath) + QStringLiteral("...") + cr + done + cr +
                                      fromPath(result.loPath) + QStringLiteral("..."));
}

} // namespace orv
