/*
 * Builds the tab for cutting a file into equal parts and runs the split when its button is
 * clicked. A click checks the file first and the part size second, and stops at the first one
 * refused, so the engine gets only input that passed both. The engine's outcome is then looked up
 * in a table that gives the message key and, for some outcomes, the name of an edit field.
 */
#include "romtools/pages/simplesplitpage.h"

#include "pagekit/fields.h"
#include "pagekit/pagehelpers.h"
#include "pagekit/toolrun.h"
#include "platform/text.h"
#include "romtools/core/split.h"
#include "romtools/pages/splitpictures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orv {
namespace {

using rom::EqualPartsOutcome;
// Stopped has no message key. Missing names the file's edit field, and the three outcomes that
// concern the part size name the size field.
constexpr std::array kOutcomes{
    OutcomeText<EqualPartsOutcome>{EqualPartsOutcome::Done, "MS20"},
    OutcomeText<EqualPartsOutcome>{EqualPartsOutcome::Missing, "MS44", LogTone::None, "EDTfilediv1"},
    OutcomeText<EqualPartsOutcome>{EqualPartsOutcome::Empty, "MS52"},
    OutcomeText<EqualPartsOutcome>{EqualPartsOutcome::PartSizeIsFileSize, "MS40", LogTone::None, "EDTfiletam"},
    OutcomeText<EqualPartsOutcome>{EqualPartsOutcome::FileSmallerThanPart, "MS39", LogTone::None, "EDTfiletam"},
    OutcomeText<EqualPartsOutcome>{EqualPartsOutcome::TooManyParts, "TooManyParts", LogTone::None, "EDTfiletam"},
    OutcomeText<EqualPartsOutcome>{EqualPartsOutcome::Stopped, nullptr},
    OutcomeText<EqualPartsOutcome>{EqualPartsOutcome::OutputIsInput, "MS45"},
};

} // namespace

SimpleSplitPage::SimpleSplitPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    file_ = new PathField(
        tab, context, {.edit = "EDTfilediv1", .button = "BTNOPENDIVHILO", .dialog = "OpenDiv1", .checkChosen = true});
    partSize_ = new SizeInput(tab, context, {.edit = "EDTfiletam", .unit = "CBtam", .defaultUnit = 1});
    partSize_->edit()->setText(QStringLiteral("512"));
    BTNACTIONDIV_ = new QPushButton(tab);
    BTNACTIONDIV_->setObjectName(QStringLiteral("BTNACTIONDIV"));

    auto* grid = new QGridLayout(tab);
    grid->addWidget(namedLabel(tab, "LBARQDIV1"), 0, 0, 1, 3);
    grid->addWidget(file_->edit(), 1, 0, 1, 2);
    grid->addWidget(file_->button(), 1, 2);
    grid->addWidget(namedLabel(tab, "LBTAMPART1"), 2, 0, 1, 3);
    partSize_->edit()->setMaximumWidth(120);
    // A row of its own with a stretch at the end keeps the number and its unit side by side at the
    // left, whatever the width of the grid's columns.
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(partSize_->edit());
    sizeRow->addWidget(partSize_->unit());
    sizeRow->addStretch(1);
    grid->addLayout(sizeRow, 3, 0, 1, 3);
    grid->addWidget(BTNACTIONDIV_, 4, 0, 1, 3);
    grid->addWidget(namedLabel(tab, "LBEX2"), 5, 0, 1, 3);
    grid->addWidget(examplePicture(tab, SplitPicture::EqualParts), 6, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    // The picture's row takes the spare height, so the controls above it stay together at the top.
    grid->setRowStretch(6, 1);

    onClick(BTNACTIONDIV_, [this] { BTNACTIONDIVClick(); });
}

void SimpleSplitPage::languageLoaded()
{
    file_->languageLoaded();
}

void SimpleSplitPage::BTNACTIONDIVClick()
{
    // Made before any check, so a click that gets no active run leaves without a message from this
    // page or a change to its fields.
    ToolRun run(context());
    if (!run.active())
        return;
    if (!file_->requireFile())
        return;
    const rom::SizeField size = partSize_->read();
    // Only Ok leaves the switch; the other cases return, so size.bytes is not used from a refused
    // field. Zero and OutOfRange share one message.
    switch (size.check) {
    case rom::SizeCheck::Ok: break;
    case rom::SizeCheck::Empty: return refuseSize("MS43", false);
    case rom::SizeCheck::NotDigits: return refuseSize("MS38", true);
    case rom::SizeCheck::Zero:
    case rom::SizeCheck::OutOfRange: return refuseSize("MS16", true);
    }
    const rom::EqualPartsResult result =
        rom::splitEqualParts(toPath(file_->path()), static_cast<std::uint64_t>(size.bytes),
                             run.progress(context().gauge1, ToolRun::Pumping::Never));
    showOutcome(*this, outcomeText(kOutcomes, result.outcome));
}

// The focus goes to the size field after the message, ready for a new figure. Text that was
// refused is cleared; an empty field has nothing to clear, so its caller passes false.
void SimpleSplitPage::refuseSize(const char* key, bool clear)
{
    context().message(key);
    partSize_->edit()->setFocus();
    if (clear)
        partSize_->edit()->clear();
}

} // namespace orv
