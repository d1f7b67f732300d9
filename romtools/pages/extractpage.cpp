/*
 * Builds the extract tab's controls and runs the extraction over its file list. A click takes a
 * ToolRun, checks the two number fields, reads both into locals and hands them to runOverList,
 * whose callback extracts one listed path at a time. The result of an extraction is an outcome,
 * which kExtractOutcomes turns into the tone and message key of a log line. Start and size travel
 * as arguments, not as members, so one run uses the same values for its whole list.
 */
#include "romtools/pages/extractpage.h"

#include "pagekit/fields.h"
#include "pagekit/outcomes.h"
#include "pagekit/toolrun.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/core/swapfill.h"
#include "romtools/pages/filelistframe.h"
#include "romtools/pages/pageparts.h"
#include "shell/droprouter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <array>

namespace orv {
namespace {

// Extracted sets a null key and the Ok tone, since success has no message of its own; Stopped
// leaves key and tone at their defaults. An outcome added to the enum needs a row here, because
// extractOne looks its result up in this table.
constexpr std::array kExtractOutcomes{
    OutcomeText<rom::ExtractOutcome>{rom::ExtractOutcome::Extracted, nullptr, LogTone::Ok},
    OutcomeText<rom::ExtractOutcome>{rom::ExtractOutcome::Missing, "MS46", LogTone::Error},
    OutcomeText<rom::ExtractOutcome>{rom::ExtractOutcome::PartLargerThanFile, "MS13", LogTone::Error},
    OutcomeText<rom::ExtractOutcome>{rom::ExtractOutcome::PastEndOfFile, "MS14", LogTone::Error},
    OutcomeText<rom::ExtractOutcome>{rom::ExtractOutcome::Stopped},
    OutcomeText<rom::ExtractOutcome>{rom::ExtractOutcome::OutputIsInput, "MS45", LogTone::Error},
};

} // namespace

// The controls must exist before buildLayout runs, as it reads the members set here.
ExtractPage::ExtractPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    frame_ = new FileListFrame(tab, context,
                               FileListNames{.list = "ListSEG",
                                             .add = "BTNADDSEG",
                                             .del = "BTNDELSEG",
                                             .clear = "BTNCLEARSEG",
                                             .dialog = "OpenSEG",
                                             .label = "LBLIST4",
                                             .log = "LOGSEGRE",
                                             .popup = "PopSEG",
                                             .expandItem = "Expandir4",
                                             .dropTarget = DropRouter::SegList});
    EDTINISEG_ = new QLineEdit(QStringLiteral("0"), tab);
    EDTINISEG_->setObjectName(QStringLiteral("EDTINISEG"));
    size_ = new SizeInput(tab, context, {.edit = "EDTTAMSEG", .unit = "CBSEG", .defaultUnit = 2});
    size_->edit()->setText(QStringLiteral("1"));
    BTNACTIONDIVSEG_ = actionButton(tab, "BTNACTIONDIVSEG");
    buildLayout();
    takeFocusColors(context, {EDTINISEG_});
    onClick(BTNACTIONDIVSEG_, [this] { BTNACTIONDIVSEGClick(); });
}

void ExtractPage::buildLayout()
{
    layOutListTab(*frame_, {controlRow({namedLabel(tab(), "LBINIBYTE"), EDTINISEG_, namedLabel(tab(), "LBTAMPART2"),
                                        size_->edit(), size_->unit()}),
                            BTNACTIONDIVSEG_});
    // LBINIBYTE and LBTAMPART2 have no members: namedLabel creates them in the call above, so this
    // call has to follow it.
    clearDropMarksOver(context(), tab(), {"BTNACTIONDIVSEG", "LBTAMPART2", "LBINIBYTE", "EDTTAMSEG", "EDTINISEG"});
}

// Tests both fields for non-digits before testing either for emptiness, and stops at the first
// refusal, so one click gives one message. With an empty start and "abc" as the size, the size is
// refused with MS38 and the start is not mentioned until the next click.
bool ExtractPage::fieldsPass()
{
    const rom::SizeCheck start = rom::precheckSizeText(toStd(EDTINISEG_->text()));
    const rom::SizeCheck size = size_->precheck();
    if (start == rom::SizeCheck::NotDigits)
        refuseField(context(), EDTINISEG_, "MS38", true);
    else if (size == rom::SizeCheck::NotDigits)
        refuseField(context(), size_->edit(), "MS38", true);
    else if (start == rom::SizeCheck::Empty)
        refuseField(context(), EDTINISEG_, "MS15", true);
    else if (size == rom::SizeCheck::Empty)
        refuseField(context(), size_->edit(), "MS15", true);
    else
        return true;
    return false;
}

void ExtractPage::languageLoaded()
{
    frame_->languageLoaded();
}

void ExtractPage::BTNACTIONDIVSEGClick()
{
    ToolRun run(context());
    if (!run.active())
        return;
    frame_->log()->clearLog();
    // An empty list ends the run here, before the fields are looked at.
    if (frame_->list()->count() == 0)
        return context().message("MS19");
    if (!fieldsPass())
        return;
    const rom::SizeField part = size_->read();
    // Zero has to be tested before the general check below, which would report it as too large.
    if (part.check == rom::SizeCheck::Zero)
        return refuseField(context(), size_->edit(), "MS16", true);
    if (part.check != rom::SizeCheck::Ok)
        return refuseTooLarge(context(), size_->edit(), size_->unit());
    // Read once for the run: the field may change while it lets messages through.
    const rom::SizeField start = rom::readSizeField(toStd(EDTINISEG_->text()), 0, rom::ZeroSize::Allow);
    runOverList(run, *frame_, [&](const QString& path, const io::FileIdentitySet& unread) {
        extractOne(run, path, unread, static_cast<std::uint64_t>(start.bytes), static_cast<std::uint64_t>(part.bytes));
    });
}

// The same tag goes into the extraction and into the log line, so the name logged matches the tag
// the part was made with. The unread identities go along so that an output does not replace a
// listed file whose turn is still to come.
void ExtractPage::extractOne(ToolRun& run, const QString& path, const io::FileIdentitySet& unread, std::uint64_t start,
                             std::uint64_t partSize)
{
    const QString tag = fileNameTag(context().rt("FL02"));
    const rom::ExtractResult result =
        rom::extractPart(toPath(path), start, partSize, toStd(tag), run.progress(), sparing(unread));
    const auto& row = outcomeText(kExtractOutcomes, result.outcome);
    logTaggedLine(run, *frame_, row.tone, row.key, path, tag);
}

} // namespace orv
