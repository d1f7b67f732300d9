#include "romtools/pages/csbatchpage.h"

#include "pagekit/outcomes.h"
#include "pagekit/pagehelpers.h"
#include "pagekit/toolrun.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "romtools/core/header.h"
#include "romtools/pages/filelistframe.h"
#include "romtools/pages/pageparts.h"
#include "shell/pictures.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

const FileListNames kNames{.list = "ListCS",
                           .add = "BTNADDCS",
                           .del = "BTNDELCS",
                           .clear = "BTNCLEARCS",
                           .dialog = "OpenROMCS",
                           .label = "LBLIST1",
                           .log = "LOGCSRE",
                           .popup = "PopCS",
                           .expandItem = "Expandir5",
                           .dropTarget = DropRouter::CsList,
                           .gauge = "GaugeCS"};

// What the tag at 0x100 makes of a listed image: an unknown type is logged
// and fixed all the same; an inverted one is only logged.
constexpr std::array kTagOutcomes{
    OutcomeText<md::RomType>{md::RomType::Normal},
    OutcomeText<md::RomType>{md::RomType::Inverted, "MS10", LogTone::Error},
    OutcomeText<md::RomType>{md::RomType::Unknown, "MS11", LogTone::Error},
};

constexpr std::array kCopyOutcomes{
    OutcomeText<md::ChecksumCopyOutcome>{md::ChecksumCopyOutcome::Written},
    OutcomeText<md::ChecksumCopyOutcome>{md::ChecksumCopyOutcome::OutputIsSource, "MS45", LogTone::Error},
    OutcomeText<md::ChecksumCopyOutcome>{md::ChecksumCopyOutcome::Stopped},
};

} // namespace

CsBatchPage::CsBatchPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    frame_ = new FileListFrame(tab, context, kNames);
    GaugeCS_ = frame_->gauge();
    CBTAMCS_ = new QCheckBox(tab);
    CBTAMCS_->setObjectName(QStringLiteral("CBTAMCS"));
    BTNACTIONCS_ = actionButton(tab, "BTNACTIONCS");
    IMGMEGA_ = new QLabel(tab);
    IMGMEGA_->setObjectName(QStringLiteral("IMGMEGA"));
    IMGMEGA_->setPixmap(cartridgePicture(QSize(150, 130)));

    auto* grid = new QGridLayout(tab);
    grid->addWidget(frame_->label(), 0, 0, 1, 3);
    grid->addWidget(frame_->list(), 1, 0, 1, 3);
    grid->addWidget(frame_->addButton(), 2, 0);
    grid->addWidget(frame_->deleteButton(), 2, 1);
    grid->addWidget(frame_->clearButton(), 2, 2);
    grid->addWidget(CBTAMCS_, 3, 0, 1, 3);
    grid->addWidget(BTNACTIONCS_, 4, 0, 1, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(IMGMEGA_, 0, Qt::AlignHCenter);
    right->addWidget(frame_->logLabel());
    right->addWidget(frame_->log(), 1);
    grid->addLayout(right, 0, 3, 5, 1);
    grid->addWidget(GaugeCS_, 5, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);

    // Moving over the tab's own controls clears the drop marks.
    if (DropRouter* router = context.dropRouter) {
        router->registerClearer(tab);
        router->registerClearer(CBTAMCS_);
    }

    onClick(BTNACTIONCS_, [this] { BTNACTIONCSClick(); });
}

void CsBatchPage::languageLoaded()
{
    frame_->languageLoaded();
}

void CsBatchPage::BTNACTIONCSClick()
{
    // The button stays enabled: a second click during the run's pumps is turned away by the lock.
    ToolRun run(context(), {.gauges = {GaugeCS_}});
    if (!run.active())
        return;
    frame_->log()->clearLog();
    if (frame_->list()->count() == 0)
        context().message("MS19");
    const bool setRomEnd = CBTAMCS_->isChecked();
    runOverList(run, *frame_,
                [&](const QString& path, const io::FileIdentitySet& unread) { fixOne(run, path, setRomEnd, unread); });
}

void CsBatchPage::fixOne(ToolRun& run, const QString& path, bool setRomEnd, const io::FileIdentitySet& unread)
{
    if (run.stopRequested())
        return;
    GaugeCS_->setProgress(0);
    const std::filesystem::path source = toPath(path);
    if (!io::fileExists(source)) {
        frame_->errorLine(run, context().rt("MS46"), path);
        return;
    }
    const md::RomType type = md::romTypeOfTag(md::ReadHeaderTag(source));
    if (const auto& outcome = outcomeText(kTagOutcomes, type); outcome.key)
        frame_->errorLine(run, context().text(outcome.key), path);
    if (type == md::RomType::Inverted)
        return;

    const QString tagText = fileNameTag(context().rt("FL06"));
    const QString target = fromStd(TaggedOutputName(toStd(path), toStd(tagText)));
    // The items still to come must find their sources as they were.
    if (unread.wouldReplace(toPath(target))) {
        frame_->errorLine(run, context().rt("MS45"), path);
        return;
    }
    // The tab's gauge counts to the size + 1; messages pass only after the success line.
    const auto follow = [this, &run](std::uint64_t done, std::uint64_t total) {
        GaugeCS_->setMaxValue(static_cast<qint64>(total) + 1);
        GaugeCS_->setProgress(static_cast<qint64>(done));
        return !run.stopRequested();
    };
    const md::ChecksumCopy copy = md::copyWithFixedChecksum(source, toPath(target), setRomEnd, follow);
    if (const auto& outcome = outcomeText(kCopyOutcomes, copy.outcome); outcome.key)
        frame_->errorLine(run, context().rt(outcome.key), path);
    if (copy.outcome != md::ChecksumCopyOutcome::Written)
        return;
    frame_->successLine(QStringLiteral("OK: (CS: ") + fromStd(md::checksumText(copy.oldChecksum)) +
                        QStringLiteral(" --> ") + fromStd(md::checksumText(copy.newChecksum)) + QStringLiteral(") ") +
                        path + QStringLiteral(" --> ( ") + fromStd(FileNameNoExt(toStd(path))) + QLatin1Char(' ') +
                        tagText + QStringLiteral(".bin )"));
    run.markWrote();
    // Repaint so the new line shows, but not more often than the eye can follow:
    // a pump costs a few milliseconds, a small image less than that.
    run.pumpIfDue();
    GaugeCS_->setProgress(GaugeCS_->maxValue());
}

} // namespace orv
