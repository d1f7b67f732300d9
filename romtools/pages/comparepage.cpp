#include "romtools/pages/comparepage.h"

#include "pagekit/fields.h"
#include "pagekit/pagehelpers.h"
#include "pagekit/toolrun.h"
#include "platform/core/fileio.h"
#include "platform/filedialog.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "romtools/pages/reportview.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <utility>

namespace orv {
namespace {

using compare::CompareOutcome;
constexpr std::array kOutcomes{
    OutcomeText<CompareOutcome>{CompareOutcome::Done, "MS51"},
    OutcomeText<CompareOutcome>{CompareOutcome::Stopped, nullptr},
    OutcomeText<CompareOutcome>{CompareOutcome::SamePath, "MS29"},
    OutcomeText<CompareOutcome>{CompareOutcome::Rom1Missing, "MS44"},
    OutcomeText<CompareOutcome>{CompareOutcome::Rom2Missing, "MS44"},
    OutcomeText<CompareOutcome>{CompareOutcome::Rom1Empty, "MS52"},
    OutcomeText<CompareOutcome>{CompareOutcome::Rom2Empty, "MS52"},
    OutcomeText<CompareOutcome>{CompareOutcome::ReportIsRom, "MS45"},
};

// The text key of the image a message is about.
const char* romNamed(CompareOutcome outcome)
{
    switch (outcome) {
    case CompareOutcome::Rom1Missing:
    case CompareOutcome::Rom1Empty: return "Rom1Named";
    case CompareOutcome::Rom2Missing:
    case CompareOutcome::Rom2Empty: return "Rom2Named";
    default: return nullptr;
    }
}

// Sets the page's current run for as long as the run lasts, also when an
// error ends the handler.
class CurrentRun {
public:
    CurrentRun(ToolRun*& slot, ToolRun& run) : slot_(slot) { slot_ = &run; }
    ~CurrentRun() { slot_ = nullptr; }
    CurrentRun(const CurrentRun&) = delete;
    CurrentRun& operator=(const CurrentRun&) = delete;

private:
    ToolRun*& slot_;
};

// Runs `f` when the scope ends, also when an error ends it.
template <typename F> class AtScopeExit {
public:
    explicit AtScopeExit(F f) : f_(std::move(f)) {}
    ~AtScopeExit() { f_(); }
    AtScopeExit(const AtScopeExit&) = delete;
    AtScopeExit& operator=(const AtScopeExit&) = delete;

private:
    F f_;
};

} // namespace

ComparePage::ComparePage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    build();
    connectUi();
}

void ComparePage::build()
{
    QWidget* tab = this->tab();
    rom1_ = new PathField(tab, context(),
                          {.edit = "EDTcomp1",
                           .button = "BTNOPENCOMP1",
                           .dialog = "Opencomp1",
                           .checkChosen = true,
                           .focusAfterChoice = true});
    rom2_ = new PathField(tab, context(),
                          {.edit = "EDTcomp2",
                           .button = "BTNOPENCOMP2",
                           .dialog = "Opencomp2",
                           .checkChosen = true,
                           .focusAfterChoice = true});
    BTNACTIONCOMP_ = named(new QPushButton(tab), "BTNACTIONCOMP");
    btnstopcomp_ = named(new QPushButton(tab), "btnstopcomp");
    btnstopcomp_->setIcon(tab->style()->standardIcon(QStyle::SP_MediaStop));
    btnstopcomp_->hide();
    btnsavecomp_ = named(new QPushButton(tab), "btnsavecomp");
    btnsavecomp_->setIcon(tab->style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnsavecomp_->hide();
    CBcsv_ = named(new QCheckBox(context().text("CsvBox"), tab), "CBcsv");
    EDTcsv_ = named(new QLineEdit(QStringLiteral(";"), tab), "EDTcsv");
    EDTcsv_->setMaxLength(1);
    EDTcsv_->setMaximumWidth(32);
    setBold(EDTcsv_);
    takeFocusColors(context(), {EDTcsv_});
    Memocomp_ = named(new ReportView(tab), "Memocomp");
    Memocomp_->setReport(&report_);
    Savecomp_ = new FileDialog(QStringLiteral("Savecomp"), this);
    Savecomp_->setDefaultExt(QStringLiteral("txt"));

    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(context().text("Rom1Label"), tab), 0, 0);
    grid->addWidget(rom1_->edit(), 0, 1);
    grid->addWidget(rom1_->button(), 0, 2);
    grid->addWidget(new QLabel(context().text("Rom2Label"), tab), 1, 0);
    grid->addWidget(rom2_->edit(), 1, 1);
    grid->addWidget(rom2_->button(), 1, 2);
    auto* row = new QHBoxLayout;
    row->addWidget(BTNACTIONCOMP_, 1);
    row->addWidget(btnstopcomp_);
    row->addWidget(btnsavecomp_);
    row->addWidget(CBcsv_);
    row->addWidget(EDTcsv_);
    grid->addLayout(row, 2, 0, 1, 3);
    grid->addWidget(Memocomp_, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
}

void ComparePage::connectUi()
{
    onClick(BTNACTIONCOMP_, [this] { BTNACTIONCOMPClick(); });
    onClick(btnstopcomp_, [this] { btnstopcompClick(); });
    onClick(btnsavecomp_, [this] { btnsavecompClick(); });
    onClick(CBcsv_, [this] { CBcsvClick(); });
    EDTcsv_->installEventFilter(this);
}

void ComparePage::languageLoaded()
{
    rom1_->languageLoaded();
    rom2_->languageLoaded();
}

void ComparePage::BTNACTIONCOMPClick()
{
    // While another tool runs a click does nothing, as on every tab: not even
    // the gauge or the first checks' messages.
    if (context().runLock && context().runLock->held())
        return;
    context().gauge1->setProgress(0);
    if (rom1_->path().isEmpty()) {
        context().message("MS15");
        return rom1_->edit()->setFocus();
    }
    if (rom2_->path().isEmpty()) {
        context().message("MS15");
        return rom2_->edit()->setFocus();
    }
    if (rom1_->path() == rom2_->path())
        return context().message("MS29");

    // The button stays busy until the loop has returned, also after a Stop,
    // so a second comparison never starts inside this one.
    ToolRun run(context(), {.action = BTNACTIONCOMP_, .busyCaption = context().rt("BT21"), .keepBusyAfterError = true});
    if (!run.active())
        return;
    const CurrentRun current(run_, run);
    btnsavecomp_->show();
    btnstopcomp_->show();
    run.pumpNow();

    const compare::CompareResult result = compareIntoView(run, toPath(rom1_->path()), toPath(rom2_->path()));
    if (result.outcome == CompareOutcome::Done) {
        run.pumpNow();
        context().gauge1->setProgress(context().gauge1->maxValue());
    }
    showOutcome(*this, outcomeText(kOutcomes, result.outcome), context().text(romNamed(result.outcome)));
}

// The engine fills the report in memory; the view takes the new lines as often
// as the window can show them.
compare::CompareResult ComparePage::compareIntoView(ToolRun& run, const std::filesystem::path& rom1,
                                                    const std::filesystem::path& rom2)
{
    const compare::ReportFormat format = formatOfControls();
    const ProgressFn gauge = run.progress(context().gauge1);
    const std::uint64_t shownRevision = report_.revision;
    // Once the engine's checks have passed, the run takes the view and the CSV
    // settings; a refused run leaves both as they were.
    bool started = false;
    const auto start = [&] {
        if (started)
            return;
        started = true;
        applyFormat(format);
        Memocomp_->reportReplaced();
        reportRom1_ = rom1;
        reportRom2_ = rom2;
    };
    // However the run ends (done, stopped, or the error box), the view and Save
    // show the report as it is.
    const AtScopeExit syncView([&] {
        if (report_.revision == shownRevision)
            return;
        start();
        Memocomp_->reportChanged();
    });
    QElapsedTimer sinceShown;
    const auto progress = [&](std::uint64_t done, std::uint64_t total) {
        start();
        if (!sinceShown.isValid() || sinceShown.elapsed() >= ToolRun::kPumpIntervalMs) {
            Memocomp_->reportChanged();
            sinceShown.start();
        }
        return gauge(done, total);
    };
    return compare::compareRoms(rom1, rom2, report_, reportTexts(), format, progress);
}

// The mode and separator of the next run, as the controls give them; an empty
// separator reads ";".
compare::ReportFormat ComparePage::formatOfControls() const
{
    compare::ReportFormat format;
    format.csv = CBcsv_->isChecked();
    format.separator = format.csv && EDTcsv_->text().isEmpty() ? std::string(";") : toStd(EDTcsv_->text());
    return format;
}

// A run that started shows the separator it uses and saves under its mode's
// extension.
void ComparePage::applyFormat(const compare::ReportFormat& format)
{
    if (format.csv && EDTcsv_->text().isEmpty())
        EDTcsv_->setText(QStringLiteral(";"));
    Savecomp_->setDefaultExt(format.csv ? QStringLiteral("csv") : QStringLiteral("txt"));
}

compare::ReportTexts ComparePage::reportTexts() const
{
    const PageContext& c = context();
    return {toStd(c.rt("MS04")), toStd(c.rt("MS32")), toStd(c.rt("MS33")), toStd(c.rt("MS31")),
            toStd(c.rt("MS06")), toStd(c.rt("MS05")), toStd(c.rt("MS07"))};
}

void ComparePage::btnstopcompClick()
{
    // A running loop ends at its next check and then gives the button back;
    // after the error box ended a run, Stop is what gives it back.
    if (run_)
        run_->requestStop();
    else
        setIdle();
    context().gauge1->setProgress(0);
}

void ComparePage::setIdle()
{
    BTNACTIONCOMP_->setText(context().lt("BT15"));
    BTNACTIONCOMP_->setEnabled(true);
}

void ComparePage::btnsavecompClick()
{
    const QString target = context().userInterface().saveFile(Savecomp_->spec());
    if (target.isNull())
        return;
    if (target.trimmed().isEmpty())
        return context().message("MS34");
    if (isCompared(target))
        return context().message("MS45");
    io::writeFileAtomic(toPath(target), report_.bytes);
}

// The report never replaces one of the images it was made from, nor one named
// in the fields now.
bool ComparePage::isCompared(const QString& target) const
{
    const std::filesystem::path path = toPath(target);
    for (const std::filesystem::path& rom : {reportRom1_, reportRom2_, toPath(rom1_->path()), toPath(rom2_->path())})
        if (!rom.empty() && io::sameFile(path, rom))
            return true;
    return false;
}

void ComparePage::CBcsvClick()
{
    context().message("MS53");
}

bool ComparePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EDTcsv_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab leaves the field as in any other box.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && !EDTcsv_->text().isEmpty())
            EDTcsv_->clear();
    }
    return ToolPage::eventFilter(watched, event);
}

} // namespace orv
