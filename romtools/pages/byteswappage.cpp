/*
 * Runs the byte swap over the files in the tab's list and logs how each one ended. A click opens a
 * ToolRun, reads the odd byte from the two digit lists and hands each path to swapOne, which calls
 * rom::byteSwapFile and turns its outcome into a log line through the table below. The frame owns
 * the list, log and gauge that these steps share.
 */
#include "romtools/pages/byteswappage.h"

#include "pagekit/outcomes.h"
#include "pagekit/toolrun.h"
#include "platform/core/fileio.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/core/header.h"
#include "romtools/core/swapfill.h"
#include "romtools/pages/filelistframe.h"
#include "romtools/pages/pageparts.h"
#include "shell/droprouter.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <array>

namespace orv {
namespace {

// Swapped and Stopped carry no message key; the other outcomes name the text to log in the error
// tone.
constexpr std::array kSwapOutcomes{
    OutcomeText<rom::SwapOutcome>{rom::SwapOutcome::Swapped, nullptr, LogTone::Ok},
    OutcomeText<rom::SwapOutcome>{rom::SwapOutcome::Missing, "MS46", LogTone::Error},
    OutcomeText<rom::SwapOutcome>{rom::SwapOutcome::Empty, "MS52", LogTone::Error},
    OutcomeText<rom::SwapOutcome>{rom::SwapOutcome::Stopped},
    OutcomeText<rom::SwapOutcome>{rom::SwapOutcome::OutputIsInput, "MS45", LogTone::Error},
};

} // namespace

ByteSwapPage::ByteSwapPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    // The frame comes first because buildLayout places its gauge, and the digit lists and button
    // must exist by then too.
    frame_ = new FileListFrame(tab, context,
                               FileListNames{.list = "ListSWAP",
                                             .add = "BTNADDSB",
                                             .del = "BTNDELSB",
                                             .clear = "BTNCLEARSB",
                                             .dialog = "Openswap",
                                             .label = "LBLIST2",
                                             .log = "LOGSWAPRE",
                                             .popup = "PopSWAP",
                                             .expandItem = "Expandir2",
                                             .dropTarget = DropRouter::SwapList,
                                             .gauge = "GaugeSB"});
    CBsw1_ = hexDigitList(tab, "CBsw1");
    CBsw2_ = hexDigitList(tab, "CBsw2");
    BTNACTIONSB_ = actionButton(tab, "BTNACTIONSB");
    buildLayout();
    takeFocusColors(context, {CBsw1_, CBsw2_});
    onClick(BTNACTIONSB_, [this] { BTNACTIONSBClick(); });
}

void ByteSwapPage::buildLayout()
{
    layOutListTab(*frame_, {controlRow({namedLabel(tab(), "LBODD"), CBsw1_, CBsw2_}), BTNACTIONSB_}, {frame_->gauge()});
    clearDropMarksOver(context(), tab(), {"BTNACTIONSB", "LBODD"});
}

void ByteSwapPage::languageLoaded()
{
    frame_->languageLoaded();
}

void ByteSwapPage::BTNACTIONSBClick()
{
    // Taken before anything is touched: when the run is not active, the log of the earlier run
    // stays on screen.
    ToolRun run(context(), {.gauges = {frame_->gauge()}});
    if (!run.active())
        return;
    frame_->log()->clearLog();
    if (frame_->list()->count() == 0) {
        context().message("MS19");
        return;
    }
    // Read once ahead of the loop, so every file of the run is evened with the same byte.
    const std::uint8_t oddByte = byteOfDigitLists(CBsw1_, CBsw2_);
    runOverList(run, *frame_, [&](const QString& path, const io::FileIdentitySet& unread) {
        swapOne(run, path, unread, oddByte);
        // Also reached after a missing file, so the next one starts with an empty gauge.
        frame_->gauge()->setProgress(0);
    });
}

void ByteSwapPage::swapOne(ToolRun& run, const QString& path, const io::FileIdentitySet& unread, std::uint8_t oddByte)
{
    // Checked here so that a missing file is logged before its header is read. byteSwapFile checks
    // again, which covers a file that disappears in between.
    if (!io::fileExists(toPath(path))) {
        frame_->errorLine(run, context().rt("MS46"), path);
        return;
    }
    // Read ahead of the swap so the notice stands above the result line. It does not end the work:
    // the copy is still made, under the inverted tag.
    const bool inverted = md::ReadHeaderTag(toPath(path)) == "ESAG";
    if (inverted) {
        // The one line with the path first; it counts as an error.
        AppendLogLine(frame_->log(), context().logColors.error, path + QLatin1Char(' ') + context().rt("MS21"));
        run.markError();
    }
    const QString normalTag = fileNameTag(context().rt("FL03"));
    const QString invertedTag = fileNameTag(context().rt("FL04"));
    // sparing(unread) goes in as the `mayWrite` check; its refusal comes back as OutputIsInput and
    // so shows the same text as a copy that would replace its own source.
    const rom::SwapResult result = rom::byteSwapFile(toPath(path), toStd(normalTag), toStd(invertedTag), oddByte,
                                                     run.progress(frame_->gauge()), sparing(unread));
    const auto& row = outcomeText(kSwapOutcomes, result.outcome);
    // Picks the tag by `result.inverted`, the reading that named the copy, rather than the local
    // flag, so the line agrees with the file name even if the source changed between the two
    // reads.
    logTaggedLine(run, *frame_, row.tone, row.key, path, result.inverted ? invertedTag : normalTag);
}

} // namespace orv
