/*
 * Builds the fill tab and runs the fill over its file list. A click checks the size field, reads
 * the target size and the fill byte once, and passes both to fillOne for the listed paths through
 * runOverList. The outcome of a fill picks a row of kFillOutcomes, which becomes a log line. The
 * tab has a gauge of its own, which is given to the run and follows the file in hand.
 */
#include "romtools/pages/fillpage.h"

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
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

namespace orv {
namespace {

// An image already at the target size, or above it, counts as an error, with a separate message
// for the two cases. Stopped leaves key and tone at their defaults.
constexpr std::array kFillOutcomes{
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::Filled, nullptr, LogTone::Ok},
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::Missing, "MS46", LogTone::Error},
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::AlreadyThatSize, "MS41", LogTone::Error},
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::LargerThanTarget, "MS42", LogTone::Error},
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::Stopped},
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::OutputIsInput, "MS45", LogTone::Error},
};

} // namespace

// MemoFILL_ is created empty and gets its text in languageLoaded, so it shows nothing until that
// has been called.
FillPage::FillPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    frame_ = new FileListFrame(tab, context,
                               FileListNames{.list = "ListFILL",
                                             .add = "BTNADDFILL",
                                             .del = "BTNDELFILL",
                                             .clear = "BTNCLEARFILL",
                                             .dialog = "Openfill",
                                             .label = "LBLIST3",
                                             .log = "LOGFILLRE",
                                             .popup = "PopFILL",
                                             .expandItem = "Expandir1",
                                             .dropTarget = DropRouter::FillList,
                                             .gauge = "GaugeFILL"});
    size_ = new SizeInput(tab, context, {.edit = "EDTtamromfill", .unit = "CBtamromfill", .defaultUnit = 2});
    size_->edit()->setText(QStringLiteral("4"));
    CBhex1_ = hexDigitList(tab, "CBhex1");
    CBhex2_ = hexDigitList(tab, "CBhex2");
    MemoFILL_ = new QPlainTextEdit(tab);
    MemoFILL_->setObjectName(QStringLiteral("MemoFILL"));
    MemoFILL_->setReadOnly(true);
    MemoFILL_->setMaximumHeight(48);
    BTNACTIONFILL_ = actionButton(tab, "BTNACTIONFILL");
    buildLayout();
    takeFocusColors(context, {CBhex1_, CBhex2_});
    onClick(BTNACTIONFILL_, [this] { BTNACTIONFILLClick(); });
}

// Must run after the constructor has made the controls, since their pointers are copied into the
// rows here.
void FillPage::buildLayout()
{
    layOutListTab(*frame_,
                  {controlRow({namedLabel(tab(), "LBTAMFINROM"), size_->edit(), size_->unit(),
                               namedLabel(tab(), "LBPREENCHER"), CBhex1_, CBhex2_}),
                   BTNACTIONFILL_},
                  {MemoFILL_, frame_->gauge()});
    clearDropMarksOver(context(), tab(), {"MemoFILL", "BTNACTIONFILL", "EDTtamromfill"});
}

void FillPage::languageLoaded()
{
    frame_->languageLoaded();
    MemoFILL_->setPlainText(context().rt("MS08"));
}

void FillPage::BTNACTIONFILLClick()
{
    ToolRun run(context(), {.gauges = {frame_->gauge()}});
    if (!run.active())
        return;
    frame_->log()->clearLog();
    // An empty list is said, and the run goes on to its field checks.
    if (frame_->list()->count() == 0)
        context().message("MS19");
    // Moves the current row to the top of the list, whatever row the user had picked; in single
    // selection mode the highlight moves with it.
    frame_->list()->setCurrentRow(0);
    // Only an empty or non-digit text is refused here, before it is converted; a value that is
    // zero or too large goes on to the read below.
    switch (size_->precheck()) {
    case rom::SizeCheck::Empty: return refuseField(context(), size_->edit(), "MS43", false);
    case rom::SizeCheck::NotDigits: return refuseField(context(), size_->edit(), "MS38", true);
    default: break;
    }
    // Taken once: the field may change while the run lets messages through.
    const rom::SizeField target = size_->read(rom::ZeroSize::Allow);
    // The read allows zero, so unlike the extract tab there is no separate zero message, and
    // whatever is not Ok here is reported as too large.
    if (target.check != rom::SizeCheck::Ok)
        return refuseTooLarge(context(), size_->edit(), size_->unit());
    // Combined before the loop so that a change in the digit lists during the run cannot give
    // later images another byte. F in both lists gives 0xFF.
    const std::uint8_t fillByte = byteOfDigitLists(CBhex1_, CBhex2_);
    runOverList(run, *frame_, [&](const QString& path, const io::FileIdentitySet& unread) {
        // Zeroed before the file so the bar does not start from an old value, and again afterwards
        // so the last file does not leave it filled.
        frame_->gauge()->setProgress(0);
        fillOne(run, path, unread, static_cast<std::uint64_t>(target.bytes), fillByte);
        frame_->gauge()->setProgress(0);
    });
}

// Unlike the extract tab, the progress is tied to the tab's own gauge. The tag is fetched once and
// used for both the copy and its log line, so the two agree.
void FillPage::fillOne(ToolRun& run, const QString& path, const io::FileIdentitySet& unread, std::uint64_t target,
                       std::uint8_t fillByte)
{
    const QString tag = fileNameTag(context().rt("FL05"));
    const rom::FillResult result =
        rom::fillFile(toPath(path), target, fillByte, toStd(tag), run.progress(frame_->gauge()), sparing(unread));
    const auto& row = outcomeText(kFillOutcomes, result.outcome);
    logTaggedLine(run, *frame_, row.tone, row.key, path, tag);
}

} // namespace orv
