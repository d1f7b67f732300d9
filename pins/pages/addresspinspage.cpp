#include "pins/pages/addresspinspage.h"

#include "pagekit/fields.h"
#include "pagekit/pagehelpers.h"
#include "pagekit/toolrun.h"
#include "pins/core/memsizes.h"
#include "pins/pages/pinpanel.h"
#include "pins/pages/pinschema.h"
#include "platform/choicecontrols.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/filedialog.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "platform/userinterface.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {
namespace {

QString name(const char* n)
{
    return QString::fromLatin1(n);
}
QString number(const char* prefix, int k)
{
    return name(prefix) + QString::number(k);
}

const QString kDevice = QStringLiteral("DEVICE");
const QString kPins = QStringLiteral("PINS");
constexpr int kRefreshMs = 200;
constexpr int kLoadPauseMs = 300;

} // namespace

AddressPinsPage::AddressPinsPage(QWidget* tab, PageContext& context, pins::AddressWidth width,
                                 const AddressPinsNames& names)
    : ToolPage(tab, context), width_(width), names_(names)
{
}

void AddressPinsPage::build()
{
    auto* page = new QVBoxLayout(tab());
    page->addWidget(makeTitle(tab(), names_.title, names_.titleColor));
    buildUpperPanel(page);
    buildPinPanel(page);

    lineList_ = new QComboBox(tab());
    lineList_->setObjectName(name(names_.lineList));
    lineList_->hide();
    memo_ = new QPlainTextEdit(tab());
    memo_->setObjectName(name(names_.memo));
    memo_->hide();
    timer_ = new QTimer(this);
    timer_->setObjectName(name(names_.timer));
    timer_->setInterval(kRefreshMs);
    connectUi();
    timer_->start();
}

void AddressPinsPage::buildUpperPanel(QBoxLayout* page)
{
    auto* panel = new QWidget(tab());
    if (names_.upperPanel)
        panel->setObjectName(name(names_.upperPanel));
    auto* grid = new QGridLayout(panel);
    buildSourceRow(panel, grid);
    auto* row = new QHBoxLayout;
    buildSizeAndButtons(panel, row);
    grid->addLayout(row, 1, 0, 1, 8);

    saveDialog_ = new FileDialog(name(names_.saveDialog), this);
    const QString ext = name(names_.schemaExt);
    loadDialog_ = new FileDialog(name(names_.loadDialog), this, ext + QLatin1Char('|') + QStringLiteral("*.") + ext);
    loadDialog_->setDefaultExt(ext);
    page->addWidget(panel);
}

void AddressPinsPage::buildSourceRow(QWidget* panel, QGridLayout* grid)
{
    auto* pathLabel = new QLabel(context().text("RomLabel"), panel);
    pathLabel->setObjectName(name(names_.pathLabel));
    source_ =
        new PathField(panel, context(),
                      {.edit = names_.source, .button = names_.open, .dialog = names_.openDialog, .checkChosen = true});
    grid->addWidget(pathLabel, 0, 0);
    grid->addWidget(source_->edit(), 0, 1, 1, 6);
    grid->addWidget(source_->button(), 0, 7);
}

void AddressPinsPage::buildSizeAndButtons(QWidget* panel, QHBoxLayout* row)
{
    auto* sizeLabel = new QLabel(panel);
    sizeLabel->setObjectName(name(names_.sizeLabel));
    size_ = new QComboBox(panel);
    size_->setObjectName(name(names_.size));
    for (int i = 0; i < pins::kMemorySizeCount; ++i)
        size_->addItem(QString::fromStdString(pins::memorySizeText(i)));
    size_->setMaxVisibleItems(pins::kMemorySizeCount);
    size_->setCurrentIndex(0);
    takeFocusColors(context(), {size_});
    auto* sizeColumn = new QVBoxLayout;
    sizeColumn->addWidget(sizeLabel);
    sizeColumn->addWidget(size_);
    row->addLayout(sizeColumn);

    change_ = named(new QPushButton(panel), names_.change);
    change_->hide();
    addTypeChoice(panel, row);
    row->addStretch();
    save_ = named(new QPushButton(panel), names_.save);
    load_ = named(new QPushButton(panel), names_.load);
    reset_ = named(new QPushButton(panel), names_.reset);
    action_ = named(new QPushButton(panel), names_.action);
    setBold(action_);
    action_->setMinimumHeight(40);
    for (QPushButton* b : {save_, load_, reset_, action_})
        row->addWidget(b);
}

void AddressPinsPage::buildPinPanel(QBoxLayout* page)
{
    const PinColumns columns = makePinColumns(tab(), {.panel = names_.pinPanel,
                                                      .header = names_.pinHeader,
                                                      .labelPrefix = names_.labelPrefix,
                                                      .arrowPrefix = names_.arrowPrefix,
                                                      .pinPrefix = names_.pinPrefix,
                                                      .columns = pinCount()});
    pinPanel_ = columns.panel;
    labels_ = columns.labels;
    arrows_ = columns.arrows;
    pins_ = columns.pins;
    for (int k = 0; k < pinCount(); ++k)
        takeFocusColors(context(), {pins_[k]});
    page->addWidget(pinPanel_, 1);
}

void AddressPinsPage::connectUi()
{
    // The size list's change handler is the tab's own (CBADTAMChange, CBADTAM16Change).
    onClick(change_, [this] { rebuild(); });
    onClick(reset_, [this] { reset(); });
    onClick(save_, [this] { saveSchema(); });
    onClick(load_, [this] { loadSchema(); });
    onClick(action_, [this] { runAction(); });
    connect(timer_, &QTimer::timeout, this, &AddressPinsPage::refresh);
}

void AddressPinsPage::languageLoaded()
{
    source_->languageLoaded();
}

int AddressPinsPage::sizeIndex() const
{
    return size_->currentIndex();
}

int AddressPinsPage::pinSelection(int pin) const
{
    return pins_[pin]->currentIndex();
}

bool AddressPinsPage::columnShown(int column) const
{
    return !pins_[column]->isHidden();
}

void AddressPinsPage::rebuild()
{
    const int i = sizeIndex();
    if (i >= 0 && i < pins::kMemorySizeCount)
        setChoiceItems(lineList_, lineNames(i));
    for (int k = 0; k < pinCount(); ++k)
        copyChoiceItems(pins_[k], lineList_);
    reset_->click();
}

void AddressPinsPage::reset()
{
    for (int k = 0; k < pinCount(); ++k)
        copyChoiceItems(pins_[k], resetListFor(k));
    for (int k = 0; k < pinCount(); ++k)
        selectChoice(pins_[k], k);
}

void AddressPinsPage::refresh()
{
    refreshCaptions();
    // Repaints only on a change: the timer ticks all day, on every tab.
    const int i = sizeIndex();
    if (i < 0 || i >= pins::kMemorySizeCount || i == shownSize_)
        return;
    const int lines = pins::addressLineCount(width_, i);
    for (int k = columnsAlwaysShown(); k < pinCount(); ++k)
        showColumn(k, k < lines);
    shownSize_ = i;
}

void AddressPinsPage::showColumn(int k, bool shown)
{
    labels_[k]->setVisible(shown);
    arrows_[k]->setVisible(shown);
    pins_[k]->setVisible(shown);
}

pins::AddressRequest AddressPinsPage::request() const
{
    pins::AddressRequest r;
    r.source = toPath(source_->path());
    r.width = width_;
    r.sizeIndex = sizeIndex();
    r.names = mapNames();
    for (int k = 0; k < pinCount(); ++k) {
        r.pins.push_back(pinSelection(k));
        r.shownColumns.push_back(columnShown(k));
    }
    r.tag = toStd(context().rt("FL10"));
    r.dateText = toStd(shortDateText());
    return r;
}

QString AddressPinsPage::shortDateText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void AddressPinsPage::runAction()
{
    // The wiring as it stands at the click: the window answers during the
    // run, and what the user changes meanwhile belongs to the next run.
    const QString typed = source_->path();
    const pins::AddressRequest r = request();
    // Only the 16-bit tab shows the run on Gauge1, in source bytes.
    Gauge* gauge = width_ == pins::AddressWidth::Bits16 ? context().gauge1 : nullptr;
    if (gauge)
        gauge->setProgress(0);
    if (io::fileExists(r.source)) {
        composeMapText(r);
        if (gauge)
            gauge->setMaxValue(static_cast<qint64>(io::fileSize(r.source)));
    }
    // A refused run leaves the button as it is and lets no message through.
    const pins::PinRunOutcome check = pins::checkAddressRun(r);
    if (check != pins::PinRunOutcome::Done) {
        pins::PinRunResult refused;
        refused.outcome = check;
        showOutcome(refused, typed);
        return;
    }
    // The run leaves Gauge1 to this page.
    PageContext runContext = context();
    runContext.gauge1 = nullptr;
    ToolRun run(runContext, {.action = action_, .busyCaption = context().rt("BT21")});
    if (!run.active())
        return;
    // The busy caption shows before the work starts, however short the run.
    run.pumpNow();
    const pins::PinRunResult result = pins::permuteAddressLines(r, progressOn(gauge, run));
    // The bar ends full and stays so; the end message comes while the button
    // still says the run is on.
    if (gauge && result.outcome == pins::PinRunOutcome::Done)
        gauge->setProgress(gauge->maxValue());
    showOutcome(result, typed);
}

// The engine counts image bytes; the gauge shows the source bytes they hold.
ProgressFn AddressPinsPage::progressOn(Gauge* gauge, ToolRun& run) const
{
    ProgressFn pump = run.progress();
    if (!gauge)
        return pump;
    return [gauge, pump = std::move(pump)](std::uint64_t done, std::uint64_t total) {
        // Both at most 1 GB: the product fits.
        const auto source = static_cast<std::uint64_t>(gauge->maxValue());
        if (total > 0)
            gauge->setProgress(static_cast<qint64>(done * source / total));
        return pump(done, total);
    };
}

void AddressPinsPage::showOutcome(const pins::PinRunResult& result, const QString& typed)
{
    const QString text = outcomeText(result, typed);
    if (!text.isEmpty())
        context().userInterface().message(text);
    if (result.outcome == pins::PinRunOutcome::MissingSource)
        source_->edit()->setFocus();
}

// The map text the run writes, kept in the hidden memo until the next run.
void AddressPinsPage::composeMapText(const pins::AddressRequest& r)
{
    const pins::PinRunResult names = pins::namedRunResult(r.source, r.tag, " A-MAP.TXT");
    QStringList lines;
    for (const std::string& line : pins::addressMapLines(r, displayPath(names.imagePath)))
        lines << fromCp1252(QByteArray::fromStdString(line));
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

QString AddressPinsPage::outcomeText(const pins::PinRunResult& result, const QString& typed) const
{
    const QChar cr(13);
    switch (result.outcome) {
    case pins::PinRunOutcome::Done:
        return context().rt("MS51") + QLatin1Char(' ') + context().rt("MS49") + cr + fromPath(result.imagePath) + cr +
               fromPath(result.mapPath);
    case pins::PinRunOutcome::MissingSource: return context().rt("MS44") + cr + typed;
    case pins::PinRunOutcome::SourceTooLarge: return context().rt("MS58");
    case pins::PinRunOutcome::RepeatedPins:
    case pins::PinRunOutcome::PinWithoutLine: return context().rt("MS57");
    case pins::PinRunOutcome::OutputIsSource: return context().rt("MS45");
    case pins::PinRunOutcome::Stopped: break;
    }
    return {};
}

void AddressPinsPage::chooseSource()
{
    source_->browse();
}

void AddressPinsPage::saveSchema()
{
    const QString chosen = saveDialog_->saveFile();
    if (chosen.isNull())
        return;
    if (chosen.isEmpty()) {
        context().message("MS34");
        return;
    }
    // The extension is always added, also to a name that has it.
    const QString file = chosen + QLatin1Char('.') + name(names_.schemaExt);
    QList<SchemaEntry> entries{{kDevice, QStringLiteral("SIZE"), QString::number(sizeIndex())}};
    if (const std::optional<QString> mode = schemaMode())
        entries.append({kDevice, QStringLiteral("MODE"), *mode});
    for (int k = 0; k < pinCount(); ++k)
        entries.append({kPins, number("A", k), QString::number(pinSelection(k))});
    writePinSchema(file, entries, guardedFiles());
    context().userInterface().message(context().rt("MS49") + QChar(13) + file);
}

QStringList AddressPinsPage::guardedFiles() const
{
    const std::filesystem::path source = toPath(source_->path());
    const pins::PinRunResult outputs = pins::namedRunResult(source, toStd(context().rt("FL10")), " A-MAP.TXT");
    return {source_->path(), fromPath(outputs.imagePath), fromPath(outputs.mapPath)};
}

void AddressPinsPage::loadSchema()
{
    const QString chosen = chooseExistingFile(context(), *loadDialog_, context().rt("MS44"));
    if (chosen.isEmpty())
        return;
    const IniFile schema = readPinSchema(chosen);
    selectChoice(size_, schema.readInt(kDevice, QStringLiteral("SIZE"), 0));
    applySchemaMode(schema);
    context().userInterface().pause(kLoadPauseMs);
    change_->click();
    context().userInterface().processEvents();
    for (int k = 0; k < pinCount(); ++k)
        selectChoice(pins_[k], schema.readInt(kPins, number("A", k), 0));
}

} // namespace orv
