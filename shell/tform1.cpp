/*
 * Builds the main window and carries it from start-up to close. The constructor makes the frame
 * and the tab tree, lets the page builder fill the tabs, and then runs FormCreate, which reads the
 * language file and calls the listeners. Controls are looked up by object name, so renaming one
 * silently breaks the lookups that use it. The first paint moves the window to its saved place,
 * and closing writes the place back to the language file. Changing the language replaces that file
 * and ends the program without this last write.
 */
#include "shell/tform1.h"

#include "platform/appdir.h"
#include "platform/core/fileio.h"
#include "platform/filedialog.h"
#include "platform/gauge.h"
#include "platform/guard.h"
#include "platform/ini.h"
#include "platform/logpane.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "shell/captions.h"
#include "shell/droprouter.h"
#include "shell/languagefile.h"
#include "shell/mainstate.h"
#include "shell/pictures.h"
#include "shell/tabrow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orv {
namespace {

constexpr char kWindowCaption[] = "Brelt - Mega Drive/32X/SMS   Orvandel - Garnoth   2019/2021";

// The dialogs that open ROM images take the ROM filter built at start-up.
const char* const kMdFilterDialogs[] = {
    "Openjoin",  "OpenDiv1", "OpenDivhilo", "Openfill",  "Openswap",     "OpenDivHI",   "OpenDivLO",  "Opencomp1",
    "Opencomp2", "OpenInfo", "OpenSEG",     "OpenROMCS", "OpenROMSmart", "OpenROMpins", "OpenAPINS8", "OpenAPINS16"};
const char* const kLogPanes[] = {"LOGFILLRE", "LOGSWAPRE", "LOGJOINRE", "LOGSEGRE", "LOGCSRE", "LOGSmartRE"};
constexpr qsizetype kLogTextLimit = 0xFFFFFF;
// Room the page control's frame and the tab bar's offset take from the row.
constexpr int kTabRowSlack = 4;

QLabel* makePanel(QWidget* parent, const QString& name)
{
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    return panel;
}

// A strip of a given height that gives way in a shorter window, instead of
// running on under the panels below it.
class HeightStrip : public QLabel {
public:
    // The given height is both the preferred and the largest one, while the minimum is zero. The
    // window may be 400 high although its strip asks for 545, so the layout has to be free to
    // squeeze it.
    HeightStrip(QWidget* parent, const QString& name, int height) : QLabel(parent), height_(height)
    {
        setObjectName(name);
        setFixedWidth(1);
        setMaximumHeight(height);
    }
    QSize sizeHint() const override { return {1, height_}; }
    QSize minimumSizeHint() const override { return {1, 0}; }

private:
    int height_;
};

} // namespace

// The parent owns the panel and the panel owns the gauge; the caller only borrows the returned
// pointer.
Gauge* addGauge1Panel(QWidget* parent, QBoxLayout* column)
{
    auto* panel2 = new QFrame(parent);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameShape(QFrame::Panel);
    panel2->setFrameShadow(QFrame::Sunken);
    panel2->setFixedHeight(21);
    auto* gaugeRow = new QHBoxLayout(panel2);
    gaugeRow->setContentsMargins(0, 0, 0, 0);
    auto* gauge1 = new Gauge(panel2);
    gauge1->setObjectName(QStringLiteral("Gauge1"));
    gaugeRow->addWidget(gauge1);
    column->addWidget(panel2);
    return gauge1;
}

TForm1::TForm1(const PageBuilder& buildPages, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    // The state outlives a window, so a further window in the same process also starts from the
    // defaults.
    resetState();
    // Has to exist before buildFrame, which registers widgets with it.
    dropRouter_ = new DropRouter(this);
    buildFrame();
    // With the default argument there are no tool pages, which is why later steps test the
    // controls they look up for null.
    if (buildPages)
        buildPages(*this);
    // Drops land on the window, whatever control is under them.
    for (QWidget* w : findChildren<QWidget*>())
        w->setAcceptDrops(false);
    // These captions come first, so the tab row can be measured even if no language file gets
    // read. readLanguage applies its own captions over them and fits the row again.
    applyLayoutCaptions(this);
    fitTopTabs();
    FormCreate();
}

TForm1::~TForm1() = default;

// Searches the whole tree below the window and gives null for an unknown name.
QWidget* TForm1::tabPage(const QString& name) const
{
    return findChild<QWidget*>(name);
}

QWidget* TForm1::addTab(QTabWidget* tabs, const QString& name, const QString& iconKey)
{
    // Created without a parent because the tab widget takes ownership when the page is added.
    auto* page = new QWidget;
    page->setObjectName(name);
    if (iconKey.isEmpty())
        tabs->addTab(page, QString());
    else
        tabs->addTab(page, tabIcon(iconKey), QString());
    return page;
}

QTabWidget* TForm1::addPageControl(QWidget* page, const QString& name)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(name);
    layout->addWidget(tabs);
    return tabs;
}

void TForm1::buildFrame()
{
    resize(1037, 602);
    // The width can vary by just 8 pixels, from 1037 to 1045. fitTopTabs measures against the
    // minimum, so a change here also changes the room for the tab row.
    setMinimumSize(1037, 400);
    setMaximumWidth(1045);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Form1Client"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QLabel* panel1 = makePanel(central, QStringLiteral("Panel1"));
    panel1->setFixedHeight(9);
    column->addWidget(panel1);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    pagecontrol_ = new QTabWidget(central);
    pagecontrol_->setObjectName(QStringLiteral("Pagecontrol"));
    row->addWidget(pagecontrol_);
    row->addWidget(new HeightStrip(central, QStringLiteral("ALTURA"), 545), 0, Qt::AlignTop);
    column->addLayout(row, 1);

    gauge1_ = addGauge1Panel(central, column);
    gauge1_->setBarColor(0xB64F0A);
    setCentralWidget(central);
    dropRouter_->registerClearer(this);
    dropRouter_->registerClearer(central);
    dropRouter_->registerClearer(panel1);

    const auto L = [](const char* s) { return QString::fromLatin1(s); };
    QWidget* checksum = addTab(pagecontrol_, L("TSChecksum"), L("cs"));
    QTabWidget* pageCS = addPageControl(checksum, L("pageCS"));
    addTab(pageCS, L("TSCSMD"));
    addTab(pageCS, L("TabextractCS"));
    addTab(pageCS, L("TSCSSMS"));
    addTab(pagecontrol_, L("TSINFO"), L("info"));
    addTab(pagecontrol_, L("TSByteSwap"), L("swap"));
    addTab(pagecontrol_, L("TSFillRom"), L("fill"));
    QTabWidget* join = addPageControl(addTab(pagecontrol_, L("TSJoinRoms"), L("join")), L("PageControl1"));
    addTab(join, L("TSJOINVARIOS"));
    addTab(join, L("TSJOINHILO"));
    QTabWidget* split = addPageControl(addTab(pagecontrol_, L("TSDIVIDIR"), L("split")), L("TSSPLIT"));
    addTab(split, L("TSSIMPLEDIV"));
    addTab(split, L("TSDIVHILO"));
    addTab(split, L("TSDIVSEG"));
    addTab(split, L("TSDIVSMART"));
    addTab(pagecontrol_, L("TSCOMPARE"), L("compare"));
    QTabWidget* pins = addPageControl(addTab(pagecontrol_, L("TSpins"), L("pins")), L("PAGEPINS"));
    addTab(pins, L("TSdata"));
    addTab(pins, L("TBAD8BITS"));
    addTab(pins, L("TBAD16BITS"));
    addTab(pagecontrol_, L("TSHELP"), L("help"));
    addTab(pagecontrol_, L("TSABOUT"), L("about"));
    addTab(pagecontrol_, L("TabSheet6"), L("lang"));

    // Both builders look their page up by name and use it untested, so they must follow the addTab
    // calls above.
    buildAboutTab();
    buildSmallTabs();
}

void TForm1::buildAboutTab()
{
    QWidget* about = tabPage(QStringLiteral("TSABOUT"));
    auto* layout = new QVBoxLayout(about);
    // Equal stretches above and below keep the picture and its labels centred in height.
    layout->addStretch();
    auto* image = new QLabel(about);
    image->setObjectName(QStringLiteral("Image6"));
    image->setPixmap(aboutPicture(QSize(320, 220)));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    const struct {
        const char* name;
        const char* text;
        int size;
    } labels[] = {
        {"Label11", "Brelt - Mega Drive/32X/SMS Orvandel V1.0", 16},
        {"Label47", "Garnoth 2019/2021", 11},
        {"Label48", "ROM image tools for EPROMs and flash cartridges", 10},
    };
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromLatin1(l.text), about);
        label->setObjectName(QString::fromLatin1(l.name));
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSize(l.size);
        label->setFont(f);
        layout->addWidget(label);
    }
    layout->addStretch();
}

void TForm1::buildSmallTabs()
{
    // The language tab: one button and the dialog that picks the new file.
    QWidget* lang = tabPage(QStringLiteral("TabSheet6"));
    auto* layout = new QVBoxLayout(lang);
    auto* button = new QPushButton(lang);
    button->setObjectName(QStringLiteral("BTNLang"));
    button->setMinimumSize(220, 40);
    layout->addWidget(button, 0, Qt::AlignCenter);
    openIdiom_ = new FileDialog(QStringLiteral("OpenIDIOM"), this, QStringLiteral("IDIOM|*.INI|ALL|*.*"));
    openIdiom_->setDefaultExt(QStringLiteral("INI"));
    // The click goes through runGuarded, which keeps an exception from the handler out of Qt's
    // event loop.
    connect(button, &QPushButton::clicked, this, [this] { runGuarded([this] { BTNLangClick(); }); });
}

// Needed after each change of the tab captions. fitTabRow starts again from the page control's own
// font, so a row that was shrunk for long captions can grow back for shorter ones.
void TForm1::fitTopTabs()
{
    // Every width the window may take leaves the whole row in view.
    const QWidget* altura = control<QWidget>(QStringLiteral("ALTURA"));
    // With the strip 1 pixel wide this is 1037 - 1 - 4 = 1032 pixels.
    fitTabRow(pagecontrol_, minimumWidth() - altura->width() - kTabRowSlack);
}

// Copies the filters into the dialogs, so a later change of the state does not reach them without
// another call. Dialogs that no page has created are skipped.
void TForm1::setDialogFilters()
{
    for (const char* name : kMdFilterDialogs)
        if (auto* d = control<FileDialog>(QString::fromLatin1(name)))
            d->setFilter(state().mdRomFilter);
    if (auto* d = control<FileDialog>(QStringLiteral("OpenSMS")))
        d->setFilter(state().smsRomFilter);
}

void TForm1::FormCreate()
{
    if (auto* mega = control<QLabel>(QStringLiteral("IMGMEGA")))
        if (auto* mega2 = control<QLabel>(QStringLiteral("IMGMEGA2")))
            mega2->setPixmap(mega->pixmap());
    // Arms FormPaint, which does its work once and then sets this flag.
    state().firstPaintDone = false;
    for (const char* name : kLogPanes)
        if (auto* pane = control<LogPane>(QString::fromLatin1(name)))
            pane->setTextLimit(kLogTextLimit);
    setWindowTitle(QString::fromLatin1(kWindowCaption));
    state().savedTop = 10;
    state().savedLeft = 10;
    language().table.clear();
    // Must precede the first rt call below, or the ROM filter would be built with an empty label.
    language().resetRuntimeDefaults();
    state().mdRomFilter = mdRomFilterFor(rt("MS09"));
    state().smsRomFilter.clear();

    const QString iniPath = languageFilePath();
    // Turns false when the default file could not be written. Reading is then skipped: the table
    // stays empty, the working copies keep their built-in defaults and the SMS filter stays blank.
    bool ok = true;
    if (!io::fileExists(toPath(iniPath))) {
        // A read-only program folder: say so and open without a language file.
        ok = runGuarded([&] { WriteDefaultLanguageFile(iniPath); });
        if (ok) {
            ui().pause(1000);
            processPendingMessages();
        }
    }
    if (ok && io::fileExists(toPath(iniPath)))
        readLanguage();

    // Follows readLanguage, which rebuilds both filters, and precedes the listeners, which may
    // count on the dialogs being ready.
    setDialogFilters();
    // The pages set their own defaults that depend on the texts (the fill
    // memo, the join's output name and folder, ...).
    for (const auto& listener : languageListeners_)
        listener();
    state().focusColor = 0xF3DEC5;
    state().unfocusedColor = 0xFFFFFF;
    setAcceptDrops(true);
}

void TForm1::readLanguage()
{
    // Fills the shared table as a side effect; only the position and the welcome flag come back as
    // values.
    const LanguageFileValues values = ReadLanguageFile(languageFilePath(), language().table);
    state().savedTop = values.top;
    state().savedLeft = values.left;
    // Uses lt because the working copies are taken from the table further down; until then rt
    // still answers with the built-in defaults.
    if (values.welcome)
        ui().message(lt("MS61"));
    applyLanguageCaptions(this, language().table);
    // The new captions have other widths, so the fit made in the constructor no longer holds.
    fitTopTabs();
    // Has to come before the two filters, which take their label through rt.
    language().copyTableToRuntime();
    state().mdRomFilter = mdRomFilterFor(rt("MS09"));
    state().smsRomFilter = smsRomFilterFor(rt("MS09"));
}

void TForm1::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    FormPaint();
}

void TForm1::FormPaint()
{
    if (state().firstPaintDone)
        return;
    // The position read at start-up replaces whatever place the window was first given.
    move(state().savedLeft, state().savedTop);
    // Set before the clicks, so that a paint event handled while they run returns at the test
    // above instead of clicking again.
    state().firstPaintDone = true;
    for (const char* name : {"CHANGETAM8BITS", "RESETAD8BITS", "CHANGETAM16BITS", "RESETAD16BITS"})
        if (auto* b = control<QAbstractButton>(QString::fromLatin1(name)))
            b->click();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // After a language change FormClose would write this window's position and a cleared welcome
    // flag into the newly copied file.
    if (!endedWithoutClose_)
        FormClose();
    event->accept();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without URLs, such as selected text, is not accepted.
    if (!event->mimeData()->hasUrls())
        return;
    dropRouter_->dragMovedOver(this, event->position().toPoint());
    event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    dropRouter_->dragMovedOver(this, event->position().toPoint());
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    // URLs that are not local files are left out, so the list can be empty when it reaches the
    // router.
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << QDir::toNativeSeparators(url.toLocalFile());
    WMDropFiles(paths);
    event->acceptProposedAction();
}

void TForm1::WMDropFiles(const QStringList& paths)
{
    // Paths arrive whole: a cut path would name another file or none.
    dropRouter_->drop(paths);
}

void TForm1::FormClose()
{
    const QString iniPath = languageFilePath();
    // Without a language file the position is not saved, and no file is created just to hold it.
    if (!io::fileExists(toPath(iniPath)))
        return;
    runGuarded([&] {
        // Loading the file first keeps its texts: three values are changed and the full content is
        // written back.
        IniFile ini = IniFile::load(iniPath);
        // x() and y() include the window frame, as does move() in FormPaint, so the window does
        // not creep from one run to the next.
        ini.writeString(QStringLiteral("POSITION"), QStringLiteral("TOP"), QString::number(y()));
        ini.writeString(QStringLiteral("POSITION"), QStringLiteral("LEFT"), QString::number(x()));
        // ReadLanguageFile reports a welcome only for "1", so this keeps the message from showing
        // at the next start.
        ini.writeString(QStringLiteral("PROGRAM"), QStringLiteral("MSGINI"), QStringLiteral("0"));
        const QByteArray& c = ini.content();
        io::writeFileAtomic(toPath(iniPath), std::span(reinterpret_cast<const std::uint8_t*>(c.constData()),
                                                       static_cast<std::size_t>(c.size())));
    });
}

void TForm1::BTNLangClick()
{
    const QString target = languageFilePath();
    const QString chosen = openIdiom_->openFile();
    // An empty name means no file was picked: the program goes on unchanged.
    if (chosen.isEmpty())
        return;
    if (!io::fileExists(toPath(chosen))) {
        ui().message(rt("MS44"));
        return;
    }
    // Checked before the copy, so a file that lacks the program's ID never replaces the current
    // one.
    if (!hasProgramId(chosen)) {
        ui().message(rt("MS59"));
        return;
    }
    // Choosing the file in use must not destroy it.
    if (!io::sameFile(toPath(chosen), toPath(target))) {
        // A failed copy is covered by MS60, which tells the user to place the file by hand.
        runGuarded([&] { io::writeFileAtomic(toPath(target), io::readWholeFile(toPath(chosen))); });
    }
    ui().message(rt("MS60"));
    // Must be set before endProgram, so that a close event arising from it already skips
    // FormClose.
    endedWithoutClose_ = true;
    // The texts are not reloaded in place: FormCreate reads the file at the next start. This is
    // reached even if the chosen file was already the one in use.
    ui().endProgram();
}

} // namespace orv
