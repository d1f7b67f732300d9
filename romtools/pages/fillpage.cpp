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
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

namespace orv {
namespace {

constexpr std::array kFillOutcomes{
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::Filled, nullptr, LogTone::Ok},
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::Missing, "MS46", LogTone::Error},
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::AlreadyThatSize, "MS41", LogTone::Error},
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::LargerThanTarget, "MS42", LogTone::Error},
    OutcomeText<rom::FillOutcome>{rom::FillOutcome::Stopped},
};

} // namespace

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

void FillPage::buildLayout()
{
    QWidget* tab = this->tab();
    auto* sizeLabel = new QLabel(tab);
    sizeLabel->setObjectName(QStringLiteral("LBTAMFINROM"));
    auto* byteLabel = new QLabel(tab);
    byteLabel->setObjectName(QStringLiteral("LBPREENCHER"));
    auto* grid = new QGridLayout(tab);
    grid->addWidget(frame_->label(), 0, 0, 1, 3);
    grid->addWidget(frame_->list(), 1, 0, 1, 3);
    grid->addWidget(frame_->addButton(), 2, 0);
    grid->addWidget(frame_->deleteButton(), 2, 1);
    grid->addWidget(frame_->clearButton(), 2, 2);
    auto* fields = new QHBoxLayout;
    fields->addWidget(sizeLabel);
    fields->addWidget(size_->edit());
    fields->addWidget(size_->unit());
    fields->addSpacing(16);
    fields->addWidget(byteLabel);
    fields->addWidget(CBhex1_);
    fields->addWidget(CBhex2_);
    fields->addStretch();
    grid->addLayout(fields, 3, 0, 1, 3);
    grid->addWidget(BTNACTIONFILL_, 4, 0, 1, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(frame_->logLabel());
    right->addWidget(frame_->log(), 1);
    grid->addLayout(right, 0, 3, 5, 1);
    grid->addWidget(MemoFILL_, 5, 0, 1, 4);
    grid->addWidget(frame_->gauge(), 6, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);
    for (QWidget* w :
         {tab, static_cast<QWidget*>(sizeLabel), static_cast<QWidget*>(byteLabel), static_cast<QWidget*>(size_->edit()),
          static_cast<QWidget*>(size_->unit()), static_cast<QWidget*>(CBhex1_), static_cast<QWidget*>(CBhex2_),
          static_cast<QWidget*>(MemoFILL_), static_cast<QWidget*>(BTNACTIONFILL_)})
        context().dropRouter->registerClearer(w);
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
    frame_->list()->setCurrentRow(0);
    switch (size_->precheck()) {
    case rom::SizeCheck::Empty: return refuseField(context(), size_->edit(), "MS43", false);
    case rom::SizeCheck::NotDigits: return refuseField(context(), size_->edit(), "MS38", true);
    default: break;
    }
    // Taken once: the field may change while the run lets messages through.
    const rom::SizeField target = size_->read(rom::ZeroSize::Allow);
    if (target.check != rom::SizeCheck::Ok)
        return refuseTooLarge(context(), size_->edit(), size_->unit());
    const std::uint8_t fillByte = byteOfDigitLists(CBhex1_, CBhex2_);
    runOverList(run, *frame_, [&](const QString& path, const QStringList& list) {
        frame_->gauge()->setProgress(0);
        fillOne(run, path, list, static_cast<std::uint64_t>(target.bytes), fillByte);
        frame_->gauge()->setProgress(0);
    });
}

void FillPage::fillOne(ToolRun& run, const QString& path, const QStringList& list, std::uint64_t target,
                       std::uint8_t fillByte)
{
    const QString tag = fileNameTag(context().rt("FL05"));
    if (!mayWriteTaggedCopy(run, *frame_, list, path, tag))
        return;
    const rom::FillResult result =
        rom::fillFile(toPath(path), target, fillByte, toStd(tag), run.progress(frame_->gauge()));
    const auto& row = outcomeText(kFillOutcomes, result.outcome);
    logTaggedLine(run, *frame_, row.tone, row.key, path, tag);
}

} // namespace orv
