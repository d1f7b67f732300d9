#include "romtools/pages/csbatchpage.h"

#include "platform/core/fileio.h"
#include "platform/gauge.h"
#include "platform/guard.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/core/header.h"
#include "romtools/pages/filelistframe.h"
#include "shell/droprouter.h"
#include "shell/helpers.h"
#include "shell/languagetexts.h"
#include "shell/mainstate.h"
#include "shell/pictures.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

const FileListNames kNames{"ListCS", "BTNADDCS", "BTNDELCS", "BTNCLEARCS", "OpenROMCS", "LBLIST1",
                           "LOGCSRE", "PopCS", "Expandir5", DropRouter::CsList};

} // namespace

CsBatchPage::CsBatchPage(QWidget* tab) : QObject(tab), tab_(tab)
{
    frame_ = new FileListFrame(tab, kNames);
    CBTAMCS_ = new QCheckBox(tab);
    CBTAMCS_->setObjectName(QStringLiteral("CBTAMCS"));
    BTNACTIONCS_ = new QPushButton(tab);
    BTNACTIONCS_->setObjectName(QStringLiteral("BTNACTIONCS"));
    QFont bold = BTNACTIONCS_->font();
    bold.setBold(true);
    BTNACTIONCS_->setFont(bold);
    BTNACTIONCS_->setMinimumHeight(36);
    GaugeCS_ = new Gauge(tab);
    GaugeCS_->setObjectName(QStringLiteral("GaugeCS"));
    GaugeCS_->setBarColor(0xF0CAA6);   // sky blue
    IMGMEGA_ = new QLabel(tab);
    IMGMEGA_->setObjectName(QStringLiteral("IMGMEGA"));
    IMGMEGA_->setPixmap(cartridgePicture(QSize(150, 130)));
    auto* logLabel = new QLabel(QStringLiteral("LOG:"), tab);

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
    right->addWidget(logLabel);
    right->addWidget(frame_->log(), 1);
    grid->addLayout(right, 0, 3, 5, 1);
    grid->addWidget(GaugeCS_, 5, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);

    // Moving over the tab's own controls clears the drop marks.
    dropRouter().registerClearer(tab);
    dropRouter().registerClearer(CBTAMCS_);

    connect(BTNACTIONCS_, &QPushButton::clicked, this, [this] { runGuarded([this] { BTNACTIONCSClick(); }); });
}

void CsBatchPage::BTNACTIONCSClick()
{
    const ListRun run;
    if (!run.active())
        return;
    MainState& s = state();
    s.gauge1->setProgress(0);
    GaugeCS_->setProgress(0);
    frame_->log()->clearLog();
    s.batchWroteOutput = false;
    s.batchHadErrors = false;

    QListWidget* list = frame_->list();
    list->setCurrentRow(0);
    // The run works on the list as it stood when it started.
    const QStringList paths = frame_->paths();
    if (paths.isEmpty())
        ui().message(rt("MS19"));
    s.gauge1->setMaxValue(paths.size());
    const bool setRomEnd = CBTAMCS_->isChecked();
    MessagePump pump;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        fixOne(paths[i], setRomEnd, pump);
        s.gauge1->setProgress(i + 1);
    }
    showEndOfRunMessages(!paths.isEmpty());
    s.gauge1->setProgress(0);
    GaugeCS_->setProgress(0);
}

void CsBatchPage::fixOne(const QString& path, bool setRomEnd, MessagePump& pump)
{
    GaugeCS_->setProgress(0);
    const std::filesystem::path source = toPath(path);
    if (!io::fileExists(source)) {
        frame_->errorLine(rt("MS46"), path);
        return;
    }
    const std::string tag = md::ReadHeaderTag(source);
    if (tag == "ESAG") {
        frame_->errorLine(rt("MS10"), path);
        return;
    }
    if (tag != "SEGA")
        frame_->errorLine(rt("MS11"), path);   // reported, and fixed all the same

    const QString tagText = rt("FL06");
    const QString target = fromStd(TaggedOutputName(toStd(path), toStd(tagText)));
    const md::ChecksumCopy copy = md::copyWithFixedChecksum(
        source, toPath(target), setRomEnd, [this](std::uint64_t done, std::uint64_t total) {
            GaugeCS_->setMaxValue(static_cast<qint64>(total) + 1);
            GaugeCS_->setProgress(static_cast<qint64>(done));
            return true;
        });
    if (copy.outcome == md::ChecksumCopyOutcome::OutputIsSource) {
        frame_->errorLine(rt("MS45"), path);
        return;
    }
    frame_->successLine(QStringLiteral("OK: (CS: ") + fromStd(md::checksumText(copy.oldChecksum)) +
                        QStringLiteral(" --> ") + fromStd(md::checksumText(copy.newChecksum)) + QStringLiteral(") ") +
                        path + QStringLiteral(" --> ( ") + fromStd(FileNameNoExt(toStd(path))) + QLatin1Char(' ') +
                        tagText + QStringLiteral(".bin )"));
    state().batchWroteOutput = true;
    // Repaint so the new line shows, but not more often than the eye can follow:
    // a pump costs a few milliseconds, a small image less than that.
    pump.pumpIfDue();
    GaugeCS_->setProgress(GaugeCS_->maxValue());
}

} // namespace orv
