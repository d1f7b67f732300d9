/*
 * Drives the tab that interleaves a HI and a LO image into one output image. The constructor
 * builds two path fields and the action button. A click on that button opens a ToolRun, hands both
 * paths to rom::joinHiLo and turns the returned outcome into a message. A failure is shown through
 * its kOutcomes row, followed by the name of the image where just one is concerned; success fills
 * the gauge and shows the output path.
 */
#include "romtools/pages/hilojoinpage.h"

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
#include <QPushButton>

namespace orv {
namespace {

using rom::HiLoJoinOutcome;
// A row without a key shows no message, so a stopped run ends silently. The last string names the
// control that gets the focus: a missing HI image leads the user back to EDThi.
constexpr std::array kOutcomes{
    OutcomeText<HiLoJoinOutcome>{HiLoJoinOutcome::Done, nullptr},
    OutcomeText<HiLoJoinOutcome>{HiLoJoinOutcome::HiMissing, "MS44", LogTone::None, "EDThi"},
    OutcomeText<HiLoJoinOutcome>{HiLoJoinOutcome::LoMissing, "MS44", LogTone::None, "EDTlo"},
    OutcomeText<HiLoJoinOutcome>{HiLoJoinOutcome::HiEmpty, "MS52"},
    OutcomeText<HiLoJoinOutcome>{HiLoJoinOutcome::LoEmpty, "MS52"},
    OutcomeText<HiLoJoinOutcome>{HiLoJoinOutcome::HiSmallerThanLo, "MS37"},
    OutcomeText<HiLoJoinOutcome>{HiLoJoinOutcome::HiMuchLarger, "MS36"},
    OutcomeText<HiLoJoinOutcome>{HiLoJoinOutcome::OutputIsInput, "MS45"},
    OutcomeText<HiLoJoinOutcome>{HiLoJoinOutcome::Stopped, nullptr},
};

constexpr const char* kHiRom = "HiRomNamed";
constexpr const char* kLoRom = "LoRomNamed";

// The text key of the image a message is about.
const char* imageNamed(HiLoJoinOutcome outcome)
{
    // HI and LO share the texts MS44 and MS52, so the image name is what tells the two cases
    // apart. The size and output outcomes concern no single image and give null.
    switch (outcome) {
    case HiLoJoinOutcome::HiMissing:
    case HiLoJoinOutcome::HiEmpty: return kHiRom;
    case HiLoJoinOutcome::LoMissing:
    case HiLoJoinOutcome::LoEmpty: return kLoRom;
    default: return nullptr;
    }
}

} // namespace

// The .edit names must match the focus names in kOutcomes, because showOutcome looks the control
// up by its object name.
HiLoJoinPage::HiLoJoinPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    // The open buttons name the image in their missing message.
    hi_ = new PathField(
        tab, context,
        {.edit = "EDThi", .button = "BTNOPENHI", .dialog = "OpenDivHI", .checkChosen = true, .missingSuffix = kHiRom});
    lo_ = new PathField(
        tab, context,
        {.edit = "EDTlo", .button = "BTNOPENLO", .dialog = "OpenDivLO", .checkChosen = true, .missingSuffix = kLoRom});
    BTNACTIONHILO_ = new QPushButton(tab);
    BTNACTIONHILO_->setObjectName(QStringLiteral("BTNACTIONHILO"));
    QLabel* heading = headingLabel(tab, "EVENODD0");
    QLabel* example = namedLabel(tab, "LBEX4");

    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(context.text("HiRomLabel"), tab), 0, 0);
    grid->addWidget(hi_->edit(), 0, 1);
    grid->addWidget(hi_->button(), 0, 2);
    grid->addWidget(new QLabel(context.text("LoRomLabel"), tab), 1, 0);
    grid->addWidget(lo_->edit(), 1, 1);
    grid->addWidget(lo_->button(), 1, 2);
    grid->addWidget(BTNACTIONHILO_, 2, 0, 1, 3);
    grid->addWidget(heading, 3, 0, 1, 3);
    grid->addWidget(example, 4, 0, 1, 3);
    grid->addWidget(examplePicture(tab, SplitPicture::HiLoJoin), 5, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);

    onClick(BTNACTIONHILO_, [this] { BTNACTIONHILOClick(); });
}

void HiLoJoinPage::languageLoaded()
{
    hi_->languageLoaded();
    lo_->languageLoaded();
}

void HiLoJoinPage::BTNACTIONHILOClick()
{
    ToolRun run(context());
    if (!run.active())
        return;
    // The paths go to joinHiLo without a check here; missing and empty images come back as
    // outcomes, each with its own row.
    Gauge* gauge = context().gauge1;
    const rom::HiLoJoinResult result =
        rom::joinHiLo(toPath(hi_->path()), toPath(lo_->path()), toStd(context().rt("FL08")),
                      run.progress(gauge, ToolRun::Pumping::Never));
    if (result.outcome != HiLoJoinOutcome::Done)
        return showOutcome(*this, outcomeText(kOutcomes, result.outcome), context().text(imageNamed(result.outcome)));
    // The gauge is set to its maximum so that it ends full wherever the last progress report left
    // it.
    gauge->setProgress(gauge->maxValue());
    context().userInterface().message(context().rt("MS49") + QChar(13) + fromPath(result.outputPath));
}

} // namespace orv
