/*
 * Lets the user rewire the data lines of an EPROM image: each pin's box selects a line, and the
 * action writes an image permuted accordingly. The box selections and the two width buttons are
 * the page's working state. Changing the width refills the lower eight boxes and returns every pin
 * to its own line, so a loaded schema must set the width before the pins. The action copies that
 * state into a request, shows its map, checks the wiring and only then starts the run. A timer
 * polls the same state to keep the EPROM picture current.
 */
#include "pins/pages/datapinspage.h"

#include "pagekit/fields.h"
#include "pagekit/outcomes.h"
#include "pagekit/pagehelpers.h"
#include "pagekit/toolrun.h"
#include "pins/core/datapins.h"
#include "pins/pages/pinpictures.h"
#include "pins/pages/pinschema.h"
#include "platform/choicecontrols.h"
#include "platform/core/helpers.h"
#include "platform/filedialog.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "platform/userinterface.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {
namespace {

using pins::DataWidth;
using pins::PinRunOutcome;

// The two wiring errors, a repeated pin and a pin without a line, share one message. A stopped run
// has no message code. The array size must follow the number of rows.
constexpr std::array<OutcomeText<PinRunOutcome>, 7> kOutcomes{{
    {PinRunOutcome::Done, "MS51"},
    {PinRunOutcome::MissingSource, "MS44", LogTone::None, "EDTpins"},
    {PinRunOutcome::SourceTooLarge, "MS58"},
    {PinRunOutcome::RepeatedPins, "MS57"},
    {PinRunOutcome::PinWithoutLine, "MS57"},
    {PinRunOutcome::Stopped, nullptr},
    {PinRunOutcome::OutputIsSource, "MS45"},
}};

QString pinName(int k)
{
    return QStringLiteral("PIN") + QString::number(k);
}
// Besides labelling boxes and headers, this forms the keys of the schema's PINS section, so a
// change here would make saved wirings unreadable.
QString lineName(int j)
{
    return QStringLiteral("D") + QString::number(j);
}

// Passing blue also centres the text. The palette is changed on a copy and set back, because a
// widget hands out its palette as read-only.
QLabel* boldLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, bool blue)
{
    auto* label = named(new QLabel(text, parent), name);
    setBold(label);
    if (blue) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label->setPalette(pal);
        label->setAlignment(Qt::AlignCenter);
    }
    label->setGeometry(geometry);
    return label;
}

// Follows the system's locale, not the language chosen in the program, and is read afresh for each
// request.
QString shortDateToday()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace

DataPinsPage::DataPinsPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    // The order matters: the focus chain and the connections use the widgets made here, and the
    // 16-bit button is checked before anything listens, so no set-up runs yet. The timer starts
    // last because its tick reads the pin boxes and the picture.
    buildControls();
    setFocusOrder();
    connectUi();
    TIMEREPROM_ = new QTimer(this);
    TIMEREPROM_->setObjectName(QStringLiteral("TIMEREPROM"));
    TIMEREPROM_->setInterval(kTimerIntervalMs);
    connect(TIMEREPROM_, &QTimer::timeout, this, &DataPinsPage::TIMEREPROMTimer);
    TIMEREPROM_->start();
}

void DataPinsPage::buildControls()
{
    QWidget* t = tab();
    auto* row = new QHBoxLayout(t);
    row->setContentsMargins(4, 4, 4, 4);
    auto* area = new QWidget(t);
    area->setObjectName(QStringLiteral("PinsArea"));
    // The children have fixed geometries and do not push the layout: the lower panel starts at 300
    // and is 180 high, so it ends at exactly 480.
    area->setMinimumSize(457, 480);
    row->addWidget(area, 1);

    boldLabel(area, "LBREDATA", QString(), QRect(0, 2, 457, 20), false);
    auto* rom = new QLabel(context().text("RomLabel"), area);
    rom->setObjectName(QStringLiteral("Label27"));
    rom->setGeometry(0, 32, 36, 20);
    source_ = new PathField(area, context(),
                            {.edit = "EDTpins", .button = "AbrirDpins", .dialog = "OpenROMpins", .checkChosen = true});
    source_->edit()->setGeometry(38, 30, 306, 24);
    AbrirDpins_ = source_->button();
    AbrirDpins_->setGeometry(350, 28, 107, 28);

    auto* frame = new QGroupBox(context().text("DataWidthFrame"), area);
    frame->setObjectName(QStringLiteral("RadioGroup1"));
    frame->setGeometry(0, 60, 258, 48);
    // Siblings on the tab, not items of the frame: checking one unchecks the
    // other.
    EP16BITS_ = new QRadioButton(context().text("Eprom16Button"), area);
    EP16BITS_->setObjectName(QStringLiteral("EP16BITS"));
    EP16BITS_->setGeometry(12, 80, 116, 22);
    EP16BITS_->setChecked(true);
    EP8BITS_ = new QRadioButton(context().text("Eprom8Button"), area);
    EP8BITS_->setObjectName(QStringLiteral("EP8BITS"));
    EP8BITS_->setGeometry(134, 80, 116, 22);
    BTNACTIONPINS_ = named(new QPushButton(area), "BTNACTIONPINS");
    setBold(BTNACTIONPINS_);
    BTNACTIONPINS_->setGeometry(266, 62, 191, 46);

    // Together these two calls fill PIN_, indices 8 to 15 first and then 0 to 7; the loop over
    // PIN_ at the end of this method depends on both.
    PND8D15_ = buildPinPanel(area, "PND8D15", "Panel18", 8, 115, 0xB2B2B2);
    PND0D7_ = buildPinPanel(area, "PND0D7", "Panel16", 0, 300, 0xFFFF80);
    // Stays hidden here; it only holds the map text that showMap writes at each action.
    MEMOMAP_ = new QPlainTextEdit(area);
    MEMOMAP_->setObjectName(QStringLiteral("MEMOMAP"));
    MEMOMAP_->hide();

    PANELEP16_ = new EpromPicture(t);
    row->addWidget(PANELEP16_, 0, Qt::AlignTop);

    auto* side = new QFrame(t);
    side->setObjectName(QStringLiteral("Panel15"));
    side->setFixedWidth(120);
    auto* buttons = new QVBoxLayout(side);
    BTNOPENDPINS_ = named(new QPushButton(side), "BTNOPENDPINS");
    BTNSAVEDPINS_ = named(new QPushButton(side), "BTNSAVEDPINS");
    BTNRESET_ = named(new QPushButton(side), "BTNRESET");
    for (QPushButton* b : {BTNOPENDPINS_, BTNSAVEDPINS_, BTNRESET_})
        b->setMinimumHeight(48);
    buttons->addWidget(BTNOPENDPINS_);
    buttons->addWidget(BTNSAVEDPINS_);
    buttons->addStretch();
    buttons->addWidget(BTNRESET_);
    row->addWidget(side);

    // Has no filter or default extension, unlike the open dialog below; the save handler appends
    // the extension itself.
    SaveDPINS_ = new FileDialog(QStringLiteral("SaveDPINS"), this);
    OpenDPINS_ = new FileDialog(QStringLiteral("OpenDPINS"), this, QStringLiteral("DPINS|*.DPINS"));
    OpenDPINS_->setDefaultExt(QStringLiteral("DPINS"));

    // Has to follow both panels, since until then PIN_ does not hold all its boxes.
    for (QComboBox* box : PIN_)
        installFocusColors(box, focusColors(context()));
}

// Eight columns under the header bar; the panel's lowest pin at the right.
QFrame* DataPinsPage::buildPinPanel(QWidget* parent, const char* name, const char* header, int firstPin, int top,
                                    unsigned int bgr)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(0, top, 457, 180);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    // The colour carries blue in its high byte and red in its low one: 0xFFFF80 becomes red 128,
    // green 255, blue 255.
    pal.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    panel->setPalette(pal);

    const QString headerText = lineName(firstPin + 7) + QStringLiteral("   -   ") + lineName(firstPin);
    QLabel* bar = boldLabel(panel, header, headerText, QRect(0, 0, 457, 22), false);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Keeps the object names of the two panels' label rows apart.
    const char* suffix = firstPin == 0 ? "0" : "1";
    boldLabel(panel, (std::string("ORIPINS") + suffix).c_str(), QString(), QRect(8, 48, 441, 20), true);
    boldLabel(panel, (std::string("NEWPINS") + suffix).c_str(), QString(), QRect(8, 152, 441, 20), true);

    const QPixmap& arrow = pinArrowPicture();
    for (int i = 0; i < 8; ++i) {
        const int k = firstPin + i;
        // Columns run from right to left: i = 0 starts at 400 and i = 7 at 8. Each is 49 wide with
        // a gap of 7, so the row spans 8 to 449, as the label rows above and below it do.
        const int left = 400 - 56 * i;
        boldLabel(panel, "", lineName(k), QRect(left, 72, 49, 25), true);
        auto* picture = new QLabel(panel);
        picture->setPixmap(arrow);
        picture->setAlignment(Qt::AlignCenter);
        picture->setGeometry(left, 96, 49, 25);
        auto* box = new QComboBox(panel);
        box->setObjectName(pinName(k));
        box->setMaxVisibleItems(16);
        // Forty-nine pixels hold "D15" only with a narrow arrow.
        box->setStyleSheet(QStringLiteral("QComboBox { padding-left: 4px; } QComboBox::drop-down { width: 12px; }"));
        // Every box starts with the full 16 lines. The upper eight keep this list for good, while
        // the lower eight get theirs replaced when a width is set up.
        for (int j = 0; j < kPinCount; ++j)
            box->addItem(lineName(j));
        // An item's position equals its line number, so index k connects pin k to line k.
        box->setCurrentIndex(k);
        box->setGeometry(left, 128, 49, 22);
        PIN_[static_cast<std::size_t>(k)] = box;
    }
    return panel;
}

void DataPinsPage::setFocusOrder()
{
    // The upper panel comes first because it stands above the other. Within a panel the focus
    // moves from right to left, from the lowest pin to the highest.
    QList<QWidget*> order{source_->edit(), AbrirDpins_, EP16BITS_, EP8BITS_, BTNACTIONPINS_};
    for (int k : {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7})
        order << pin(k);
    order << BTNOPENDPINS_ << BTNSAVEDPINS_ << BTNRESET_;
    // Chained pair by pair from the front, so each call extends the order the previous one made.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void DataPinsPage::connectUi()
{
    // The pin boxes are not connected to anything here; a changed selection reaches the picture
    // through the timer's next tick.
    onClick(BTNACTIONPINS_, [this] { BTNACTIONPINSClick(); });
    onClick(BTNRESET_, [this] { BTNRESETClick(); });
    onClick(BTNSAVEDPINS_, [this] { BTNSAVEDPINSClick(); });
    onClick(BTNOPENDPINS_, [this] { BTNOPENDPINSClick(); });
    tabEntersCheckedButton({EP16BITS_, EP8BITS_});
    onEnter(EP16BITS_, [this] { EP16BITSEnter(); });
    onBecomesChecked(EP16BITS_, [this] { EP16BITSClick(); });
    onDoubleClick(EP16BITS_, [this] { EP16BITSDblClick(); });
    onEnter(EP8BITS_, [this] { EP8BITSEnter(); });
    onBecomesChecked(EP8BITS_, [this] { EP8BITSClick(); });
    onDoubleClick(EP8BITS_, [this] { EP8BITSDblClick(); });
}

// Entering or double-clicking the checked button sets its mode up again.
void DataPinsPage::setUp16BitsIfChecked()
{
    // Focus can reach a button that is not checked. Without this test the page would be laid out
    // for 16 bits while currentRequest, which reads the button, still asked for 8.
    if (EP16BITS_->isChecked())
        SELECIONA16BITS();
}

void DataPinsPage::setUp8BitsIfChecked()
{
    if (EP8BITS_->isChecked())
        SELECIONA8BITS();
}

void DataPinsPage::EP16BITSEnter()
{
    setUp16BitsIfChecked();
}

void DataPinsPage::EP16BITSClick()
{
    setUp16BitsIfChecked();
}

void DataPinsPage::EP16BITSDblClick()
{
    setUp16BitsIfChecked();
}

void DataPinsPage::EP8BITSEnter()
{
    setUp8BitsIfChecked();
}

void DataPinsPage::EP8BITSClick()
{
    setUp8BitsIfChecked();
}

void DataPinsPage::EP8BITSDblClick()
{
    setUp8BitsIfChecked();
}

void DataPinsPage::languageLoaded()
{
    source_->languageLoaded();
}

// Element k is the selected position in pin k's list, or -1 if the box has no selection. All 16
// entries are returned in both modes, so in 8-bit mode the last eight come from hidden boxes and
// the width has to travel with them.
std::vector<int> DataPinsPage::wiring() const
{
    std::vector<int> s(kPinCount);
    for (int k = 0; k < kPinCount; ++k)
        s[static_cast<std::size_t>(k)] = pin(k)->currentIndex();
    return s;
}

// Works by position, so each list must already hold its final items when this is called.
void DataPinsPage::selectIdentity()
{
    for (int k = 0; k < kPinCount; ++k)
        selectChoice(pin(k), k);
}

// Restores the upper panel and returns the lower one to where it was built. The lists are replaced
// before the selection is made, because a selection set earlier would refer to the old items. Any
// wiring chosen so far is lost.
void DataPinsPage::SELECIONA16BITS()
{
    PND8D15_->show();
    PND0D7_->move(0, 300);
    for (int k = 0; k < 8; ++k)
        copyChoiceItems(pin(k), PANELEP16_->cb16());
    selectIdentity();
}

void DataPinsPage::SELECIONA8BITS()
{
    PND8D15_->hide();
    // Moves the lower panel up to the place the hidden one leaves, so no gap remains.
    PND0D7_->move(0, 115);
    for (int k = 0; k < 8; ++k)
        copyChoiceItems(pin(k), PANELEP16_->cb8());
    selectIdentity(); // the hidden PIN8 to PIN15 keep their 16 items
}

void DataPinsPage::BTNRESETClick()
{
    selectIdentity();
}

void DataPinsPage::AbrirDpinsClick()
{
    source_->browse();
}

// Copies the controls' state into a value that later changes on the page cannot touch. Nothing is
// judged here: checkDataPins examines the wiring, and a missing source comes back as an outcome of
// the run.
pins::DataRequest DataPinsPage::currentRequest() const
{
    pins::DataRequest r;
    r.source = toPath(source_->path());
    r.width = EP16BITS_->isChecked() ? DataWidth::Bits16 : DataWidth::Bits8;
    r.pins = wiring();
    r.tag = toStd(context().rt("FL09"));
    r.dateText = toStd(shortDateToday());
    return r;
}

void DataPinsPage::showMap(const pins::DataRequest& request)
{
    // The image name is derived from the source path and the same tag the run receives, so the map
    // can name the image before it exists.
    const std::string image = TaggedOutputName(toStd(source_->path()), request.tag);
    QStringList lines;
    // The map lines arrive as Windows-1252 bytes and need converting before the text control can
    // show them.
    for (const std::string& line : pins::dataMapLines(request.width, request.pins, image, request.dateText))
        lines << fromCp1252(QByteArray::fromStdString(line));
    MEMOMAP_->setPlainText(lines.join(QLatin1Char('\n')));
}

void DataPinsPage::BTNACTIONPINSClick()
{
    PageContext& ctx = context();
    ctx.gauge1->setProgress(0);
    // The run works on the wiring, mode and source as they stand now, also
    // when they are changed while it lets messages through.
    const QString typed = source_->path();
    const pins::DataRequest request = currentRequest();
    // Comes before the check, so the map also appears for a wiring that is then refused.
    showMap(request);
    // A refused wiring ends here, before the button takes its busy caption and before any file is
    // touched by the run.
    const PinRunOutcome check = pins::checkDataPins(request.width, request.pins);
    if (check != PinRunOutcome::Done)
        return showOutcome(*this, outcomeText(kOutcomes, check));

    ToolRun run(ctx, {.action = BTNACTIONPINS_, .busyCaption = ctx.rt("BT21")});
    if (!run.active())
        return;
    run.pumpNow();
    // Uses only the request made above and not the controls, which may have changed since pumpNow.
    const pins::PinRunResult result = pins::permuteDataLines(request, run.progress(ctx.gauge1));
    // Success does not go through the outcome table, because its message joins two texts and adds
    // the path of the written image on a line of its own.
    if (result.outcome == PinRunOutcome::Done)
        return ctx.userInterface().message(ctx.rt("MS51") + QLatin1Char(' ') + ctx.rt("MS49") + QLatin1Char('\r') +
                                           fromPath(result.imagePath));
    // The missing file's message names the path as it was typed.
    const QString path = result.outcome == PinRunOutcome::MissingSource ? QLatin1Char('\r') + typed : QString();
    showOutcome(*this, outcomeText(kOutcomes, result.outcome), path);
}

void DataPinsPage::BTNSAVEDPINSClick()
{
    // A null string means the dialog was cancelled and ends quietly, while an empty but non-null
    // one means no name was given and earns a message. Testing isEmpty first would merge the two,
    // since a null string is empty as well.
    const QString chosen = SaveDPINS_->saveFile();
    if (chosen.isNull())
        return; // cancelled
    if (chosen.isEmpty()) {
        context().message("MS34");
        return;
    }
    // A chosen name "board" becomes "board.DPINS"; the final message shows this full name.
    const QString file = chosen + QStringLiteral(".DPINS");
    const bool wide = EP16BITS_->isChecked();
    QList<SchemaEntry> entries{
        {QStringLiteral("DEVICE"), QStringLiteral("BITS"), wide ? QStringLiteral("16") : QStringLiteral("8")}};
    // All 16 keys are written in either mode, so loading, which reads every one of them, does not
    // fall back on its default.
    for (int k = 0; k < kPinCount; ++k) {
        // The hidden upper pins of the 8-bit mode are written as the identity.
        const int s = wide || k < 8 ? pin(k)->currentIndex() : k;
        entries.append({QStringLiteral("PINS"), lineName(k), QString::number(s)});
    }
    // No run takes place here. Only the names of the image and map that a run on this source would
    // write are worked out, and they go to writePinSchema along with the source.
    const pins::PinRunResult names =
        pins::namedRunResult(toPath(source_->path()), toStd(context().rt("FL09")), " D-MAP.TXT");
    writePinSchema(file, entries, {source_->path(), fromPath(names.imagePath), fromPath(names.mapPath)});
    context().userInterface().message(context().rt("MS49") + QLatin1Char('\r') + file);
}

void DataPinsPage::BTNOPENDPINSClick()
{
    PageContext& ctx = context();
    const QString chosen = chooseExistingFile(ctx, *OpenDPINS_, ctx.rt("MS44"));
    if (chosen.isEmpty())
        return;
    // Any BITS value other than exactly "16" selects the 8-bit mode.
    const IniFile schema = readPinSchema(chosen);
    // Checking the other mode's button runs its set-up; the same mode keeps the
    // wiring until it is read.
    if (schema.readString(QStringLiteral("DEVICE"), QStringLiteral("BITS")) == QStringLiteral("16"))
        EP16BITS_->setChecked(true);
    else
        EP8BITS_->setChecked(true);
    ctx.userInterface().pause(200);
    ctx.userInterface().processEvents();
    // Must stay after the mode change, whose set-up ends in selectIdentity and would overwrite the
    // loaded wiring. A missing key reads as 0, so a file lacking two of them puts both pins on D0.
    for (int k = 0; k < kPinCount; ++k)
        selectChoice(pin(k), schema.readInt(QStringLiteral("PINS"), lineName(k), 0));
}

void DataPinsPage::TIMEREPROMTimer()
{
    EpromView view;
    view.wide = EP16BITS_->isChecked();
    // Takes the displayed text and not the index, so the picture shows the same names as the
    // boxes. Hidden pins are included as well.
    for (int k = 0; k < kPinCount; ++k)
        view.pins[static_cast<std::size_t>(k)] = pin(k)->currentText();
    // Five ticks a second: repaint only what changed.
    if (!shown_ || *shown_ != view) {
        PANELEP16_->showView(view);
        // Empty until the first tick, which therefore always draws; afterwards it holds the view
        // last drawn, for the comparison above.
        shown_ = view;
    }
    // A direct call of the paint handler, which acts only before the first paint.
    if (view.wide && context().firstPaint)
        context().firstPaint();
}

} // namespace orv
