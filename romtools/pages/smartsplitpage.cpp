#include "romtools/pages/smartsplitpage.h"

#include "pagekit/fields.h"
#include "pagekit/pagehelpers.h"
#include "pagekit/toolrun.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/filedialog.h"
#include "platform/gauge.h"
#include "platform/logpane.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "shell/expand.h"
#include "shell/pictures.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {
namespace {

constexpr unsigned int kSkyBlue = 0xF0CAA6;
constexpr int kRunHeight = 36;

} // namespace

// The run's look from the first pump to the scan's return: the run button
// narrowed, captioned BT21 and disabled, Stop beside it and reaching the run.
// Leaving puts the idle look back also when the error box ended the run.
class SmartSplitPage::RunningLayout {
public:
    RunningLayout(SmartSplitPage& page, ToolRun& run) : page_(page)
    {
        page_.BTNACTIONDIVSMART_->resize(kRunningWidth, kRunHeight);
        page_.BTNStopSMART_->show();
        page_.BTNACTIONDIVSMART_->setText(page_.context().rt("BT21"));
        page_.BTNACTIONDIVSMART_->setEnabled(false);
        page_.run_ = &run;
    }
    ~RunningLayout()
    {
        page_.run_ = nullptr;
        page_.showIdleLayout();
        page_.BTNACTIONDIVSMART_->setEnabled(true);
    }
    RunningLayout(const RunningLayout&) = delete;
    RunningLayout& operator=(const RunningLayout&) = delete;

private:
    SmartSplitPage& page_;
};

SmartSplitPage::SmartSplitPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    // A chosen name that names no file leaves the path as it was.
    EDTSMART_ = new PathField(
        tab, context, {.edit = "EDTSMART", .button = "BTNOPENSMART", .dialog = "OpenROMSmart", .checkChosen = true});
    buildUi(tab);
    connectUi();
}

void SmartSplitPage::buildUi(QWidget* tab)
{
    LBARQDIV3_ = named(new QLabel(tab), "LBARQDIV3");
    BTNOPENSMART_ = EDTSMART_->button();
    buildKindBoxes(tab);
    CBMenuSmart_ = named(new QCheckBox(tab), "CBMenuSmart");
    CBMenuSmart_->setChecked(true);
    buildNameChoice(tab);

    // Stop sits at the right end of the run button's idle area.
    runArea_ = new QWidget(tab);
    runArea_->setFixedSize(kIdleWidth, kRunHeight);
    BTNACTIONDIVSMART_ = named(new QPushButton(runArea_), "BTNACTIONDIVSMART");
    setBold(BTNACTIONDIVSMART_);
    BTNACTIONDIVSMART_->setGeometry(0, 0, kIdleWidth, kRunHeight);
    BTNStopSMART_ = named(new QPushButton(runArea_), "BTNStopSMART");
    BTNStopSMART_->setIcon(tab->style()->standardIcon(QStyle::SP_BrowserStop));
    BTNStopSMART_->setGeometry(kIdleWidth - kStopWidth, 0, kStopWidth, kRunHeight);
    BTNStopSMART_->hide();

    LOGSmartRE_ = named(new LogPane(tab), "LOGSmartRE");
    LOGSmartRE_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LOGSmartRE_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    attachExpandItem(LOGSmartRE_, QStringLiteral("PopSMART"), QStringLiteral("Expandir6"));
    GaugeSMART_ = named(new Gauge(tab), "GaugeSMART");
    GaugeSMART_->setBarColor(kSkyBlue);

    auto* LBEX5 = named(new QLabel(tab), "LBEX5");
    auto* Image5 = named(new QLabel(tab), "Image5");
    Image5->setPixmap(cartridgePicture(QSize(150, 130)));
    auto* Label46 = named(new QLabel(tab), "Label46");
    Label46->setText(context().text("LogLabel"));
    auto* MEMOSMART = named(new QPlainTextEdit(tab), "MEMOSMART");
    MEMOSMART->setReadOnly(true);

    auto* path = new QHBoxLayout;
    path->addWidget(EDTSMART_->edit(), 1);
    path->addWidget(BTNOPENSMART_);
    auto* left = new QVBoxLayout;
    left->addWidget(LBARQDIV3_);
    left->addLayout(path);
    left->addWidget(GB1_);
    left->addWidget(CBMenuSmart_);
    left->addWidget(RB1_);
    left->addWidget(runArea_);
    left->addWidget(Label46);
    left->addWidget(LOGSmartRE_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(LBEX5);
    right->addWidget(Image5, 0, Qt::AlignHCenter);
    right->addWidget(MEMOSMART, 1);
    auto* grid = new QGridLayout(tab);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(GaugeSMART_, 1, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
}

void SmartSplitPage::buildKindBoxes(QWidget* tab)
{
    GB1_ = named(new QGroupBox(tab), "GB1");
    auto* grid = new QGridLayout(GB1_);
    // On the tab the boxes stand three by three in this order, not in pass order.
    static constexpr const char* kTabOrder[] = {"CBSmartMD",   "CBSmartGEN", "CBSmart32X", "CBSmartSSF", "CBSmartPICO",
                                                "CBSmartT68K", "CBSmart286", "CBSmartMW",  "CBSmartED"};
    for (std::size_t i = 0; i < kSmartSplitKindControls.size(); ++i) {
        const SmartSplitKindControls& kind = kSmartSplitKindControls[i];
        kindBoxes_[i] = named(new QCheckBox(GB1_), kind.checkBox);
        kindBoxes_[i]->setText(QString::fromLatin1(kind.caption));
        kindBoxes_[i]->setChecked(kind.tickedByDefault);
    }
    int cell = 0;
    for (const char* name : kTabOrder) {
        for (QCheckBox* box : kindBoxes_)
            if (box->objectName() == QLatin1String(name))
                grid->addWidget(box, cell / 3, cell % 3);
        ++cell;
    }
}

void SmartSplitPage::buildNameChoice(QWidget* tab)
{
    RB1_ = named(new QGroupBox(tab), "RB1");
    auto* row = new QHBoxLayout(RB1_);
    RBdom_ = named(new QRadioButton(RB1_), "RBdom");
    RBover_ = named(new QRadioButton(RB1_), "RBover");
    RBnone_ = named(new QRadioButton(RB1_), "RBnone");
    RBdom_->setChecked(true);
    for (QRadioButton* b : {RBdom_, RBover_, RBnone_})
        row->addWidget(b);
}

void SmartSplitPage::connectUi()
{
    onClick(BTNACTIONDIVSMART_, [this] { BTNACTIONDIVSMARTClick(); });
    onClick(BTNStopSMART_, [this] { BTNStopSMARTClick(); });
}

void SmartSplitPage::languageLoaded()
{
    EDTSMART_->languageLoaded();
}

smartsplit::Options SmartSplitPage::options() const
{
    smartsplit::Options o;
    for (std::size_t i = 0; i < kindBoxes_.size(); ++i)
        o.kinds[i] = kindBoxes_[i]->isChecked();
    o.skipMenuHeader = CBMenuSmart_->isChecked();
    o.name = RBdom_->isChecked()    ? smartsplit::NameChoice::Domestic
             : RBover_->isChecked() ? smartsplit::NameChoice::Overseas
                                    : smartsplit::NameChoice::None;
    return o;
}

void SmartSplitPage::showIdleLayout()
{
    BTNACTIONDIVSMART_->resize(kIdleWidth, kRunHeight);
    BTNStopSMART_->hide();
    BTNACTIONDIVSMART_->setText(context().rt("BT13"));
}

void SmartSplitPage::BTNACTIONDIVSMARTClick()
{
    // The last pump comes once the run is over and the idle layout is back, so
    // a click it lets through finds the run button enabled and free.
    if (runToTheEnd())
        context().userInterface().processEvents();
}

bool SmartSplitPage::runToTheEnd()
{
    // The stop request starts cleared here, before anything lets messages through.
    ToolRun run(context(), {.gauges = {GaugeSMART_}});
    if (!run.active())
        return false;
    LOGSmartRE_->clearLog();
    if (!EDTSMART_->requireFile())
        return false;
    const QString input = EDTSMART_->path();
    const smartsplit::Options chosen = options();
    const auto passes = static_cast<qint64>(std::count(chosen.kinds.begin(), chosen.kinds.end(), true));
    if (passes == 0) {
        context().message("MS12");
        return false;
    }

    const RunningLayout running(*this, run);
    const auto size = static_cast<qint64>(io::fileSize(toPath(input)));
    context().gauge1->setMaxValue(passes * size);
    GaugeSMART_->setMaxValue(size);
    run.pumpNow();
    if (run.stopRequested())
        return false;

    const smartsplit::RunResult result = split(input, chosen, run);
    // After Stop the end message never shows, whichever pump saw the press.
    if (result.outcome == smartsplit::RunOutcome::Stopped || run.stopRequested())
        return false;
    // The last pass is over: its gauge is back at 0 while the end message shows.
    GaugeSMART_->setProgress(0);
    context().gauge1->setProgress(context().gauge1->maxValue());
    context().userInterface().message(context().rt("MS51") + QLatin1Char('\r') + context().rt("TX54") +
                                      QLatin1Char(' ') + QString::number(result.written));
    // Leaving puts both gauges at 0 and the idle layout back, the button enabled.
    return true;
}

smartsplit::RunResult SmartSplitPage::split(const QString& input, const smartsplit::Options& chosen, ToolRun& run)
{
    Gauge* gauge1 = context().gauge1;
    const qint64 size = GaugeSMART_->maxValue();
    qint64 passBase = -size;
    smartsplit::Events events;
    events.passStarted = [&](std::size_t kind) {
        passBase += size;
        GaugeSMART_->setProgress(0);
        GaugeSMART_->setBarColor(kSmartSplitKindControls[kind].gaugeColour);
        // The new colour shows at the next pump; a Stop pressed in this one is seen before the pass writes.
        return run.pumpIfDue();
    };
    events.progress = [&](std::uint64_t done, std::uint64_t) {
        // After Stop the gauges stay at 0.
        if (run.stopRequested())
            return false;
        gauge1->setProgress(static_cast<qint64>(done));
        GaugeSMART_->setProgress(std::clamp<qint64>(static_cast<qint64>(done) - passBase, 0, size));
        return run.pumpIfDue();
    };
    events.hit = [&](const smartsplit::Hit& hit) { logHit(hit, run); };
    return smartsplit::runSmartSplit(toPath(input), chosen, events);
}

void SmartSplitPage::logHit(const smartsplit::Hit& hit, ToolRun& run)
{
    const unsigned int error = context().logColors.error;
    switch (hit.outcome) {
    case smartsplit::HitOutcome::Written:
        LOGSmartRE_->appendLine(context().logColors.ok, fromStd(hit.logLine));
        run.markWrote();
        return;
    case smartsplit::HitOutcome::UnknownType: return;
    case smartsplit::HitOutcome::OutputIsInput:
        LOGSmartRE_->appendLine(error, context().rt("MS45") + QLatin1Char(' ') + fromPath(hit.output));
        break;
    case smartsplit::HitOutcome::HeaderPastEnd:
    case smartsplit::HitOutcome::StartsBeforeFile:
    case smartsplit::HitOutcome::RomPastEnd:
        // The header's own place, so the user can find it in the file.
        LOGSmartRE_->appendLine(
            error, QString::fromLatin1(kStreamReadErrorText) + QLatin1Char(' ') + fromStd(hit.consoleName) +
                       QLatin1Char(' ') + QString::asprintf("%08llX", static_cast<unsigned long long>(hit.nameOffset)));
        break;
    }
    run.markError();
}

void SmartSplitPage::BTNStopSMARTClick()
{
    if (run_)
        run_->requestStop();
    context().gauge1->setProgress(0);
    GaugeSMART_->setProgress(0);
    showIdleLayout();
    // The run button comes back once the scan has returned, so no second run starts inside this one.
    BTNACTIONDIVSMART_->setEnabled(run_ == nullptr);
    context().userInterface().processEvents();
}

void SmartSplitPage::BTNOPENSMARTClick()
{
    EDTSMART_->browse();
}

} // namespace orv
