// Every tool page, pressed through its action button, against the bad inputs
// the engines are tested with: the page must not crash, must leave its source
// as it was, may leave only its own outputs in the folder (none on a refusal),
// and must tell the user what happened.
#include "gui/pagetest.h"

#include "pagekit/toolpage.h"
#include "pins/pages/addresspinspage16.h"
#include "pins/pages/addresspinspage8.h"
#include "pins/pages/datapinspage.h"
#include "platform/logpane.h"
#include "romtools/pages/byteswappage.h"
#include "romtools/pages/comparepage.h"
#include "romtools/pages/csbatchpage.h"
#include "romtools/pages/extractpage.h"
#include "romtools/pages/fillpage.h"
#include "romtools/pages/headerpage.h"
#include "romtools/pages/hilojoinpage.h"
#include "romtools/pages/hilosplitpage.h"
#include "romtools/pages/joinpage.h"
#include "romtools/pages/reportview.h"
#include "romtools/pages/simplesplitpage.h"
#include "romtools/pages/smartsplitpage.h"
#include "romtools/pages/smschecksumpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace orv;

namespace {

enum class In {
    Missing,
    Folder,
    Empty,
    OneByte,
    Size1FF,
    Size201,
    OutputIsFolder,
    OutputIsHardLink,
    OutputSameText,   // the output typed as the source's own path
    OutputWithDot,    // ... with a "/./" in it
    OutputWithDotDot, // ... through "sub/.."
    OutputFolderMissing,
    Size4096MB,
    SizeMinus1,
    SizeLetters,
    DiskFull,
    StopAtOnce,
    Shrunk,
};

const char* inputName(In in)
{
    switch (in) {
    case In::Missing: return "missing";
    case In::Folder: return "folder";
    case In::Empty: return "empty";
    case In::OneByte: return "1 byte";
    case In::Size1FF: return "0x1FF bytes";
    case In::Size201: return "0x201 bytes";
    case In::OutputIsFolder: return "output a folder";
    case In::OutputIsHardLink: return "output a hard link to the source";
    case In::OutputSameText: return "output = source, same text";
    case In::OutputWithDot: return "output = source, with /./";
    case In::OutputWithDotDot: return "output = source, through sub/..";
    case In::OutputFolderMissing: return "output folder missing";
    case In::Size4096MB: return "size 4096 MB";
    case In::SizeMinus1: return "size -1";
    case In::SizeLetters: return "size abc";
    case In::DiskFull: return "full file system";
    case In::StopAtOnce: return "stop at once";
    case In::Shrunk: return "source shrunk during the run";
    }
    return "";
}

// A Mega Drive image any page works on: a header smart split finds as one
// whole ROM, the rest a quick pattern.
QByteArray image(qsizetype size)
{
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    if (size < 0x200)
        return b;
    std::memset(b.data() + 0x100, ' ', 0x100);
    std::memcpy(b.data() + 0x100, "SEGA MEGA DRIVE ", 16);
    std::memcpy(b.data() + 0x120, "ALPHA", 5);
    std::memcpy(b.data() + 0x180, "GM", 2);
    const auto end = static_cast<quint32>(size - 1);
    for (int k = 0; k < 4; ++k)
        b[0x1A4 + k] = static_cast<char>(end >> (24 - 8 * k));
    return b;
}

qsizetype sourceSize(In in)
{
    switch (in) {
    case In::Missing:
    case In::Folder:
    case In::Empty: return 0;
    case In::OneByte: return 1;
    case In::Size1FF: return 0x1FF;
    case In::Size201: return 0x201;
    case In::StopAtOnce:
    case In::Shrunk: return qsizetype(64) << 20; // long enough that the run lets messages through
    default: return qsizetype(1) << 20;
    }
}

// Files may grow only up to 64 KiB while it lives, as on a disk that is full.
class FullDisk {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit room = saved_;
        room.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &room);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

struct Harness : test::TestPageContext {
    ToolPage* page = nullptr;
    QString dir() const { return env.dir.path(); }
    QString path(const QString& name) const { return env.file(name); }
    template <typename T> T* get(const char* name) const
    {
        T* w = control<T>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void text(const char* box, const QString& value) const { get<QLineEdit>(box)->setText(value); }
    void click(const char* button) const { get<QPushButton>(button)->click(); }
    void unit(const char* box, const char* unitText) const
    {
        auto* combo = get<QComboBox>(box);
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(unitText)));
    }
    // Every text the user was shown: messages, error boxes and log lines.
    QStringList shown() const
    {
        QStringList all = env.ui.messages + env.ui.errors;
        for (const LogPane* log : window.findChildren<LogPane*>())
            for (const LogLine& line : log->lines())
                all << line.text;
        return all;
    }
};

// How one page is driven: its source, its size fields, its typed output and
// its button; the names of the outputs it may leave for `game.bin`.
struct Driver {
    const char* name;
    std::function<ToolPage*(Harness&)> make;
    std::function<void(Harness&, const QString& source)> setSource;
    const char* action;         // the button pressed (a disabled one: nothing to press)
    QString outputs;            // a pattern over the new entries' paths in the folder
    QString firstOutput;        // where the first output goes, for the folder and hard-link cases
    const char* stop = nullptr; // the Stop button, when the page has one
    std::function<void(Harness&, const QString& text)> setSize = {}; // in MB
    std::function<void(Harness&, const QString& output)> setOutput = {};
    std::function<void(Harness&)> press = {}; // when more than the action button
};

template <typename Page> std::function<ToolPage*(Harness&)> onTab(const char* tab)
{
    return [tab](Harness& h) -> ToolPage* { return new Page(h.addTab(tab), h.context); };
}

std::function<void(Harness&, const QString&)> listed(const char* list)
{
    return [list](Harness& h, const QString& source) { h.get<QListWidget>(list)->addItem(source); };
}
std::function<void(Harness&, const QString&)> typed(const char* box)
{
    return [box](Harness& h, const QString& source) { h.text(box, source); };
}
// Chosen through the page's open button, as the user does.
std::function<void(Harness&, const QString&)> opened(const char* button)
{
    return [button](Harness& h, const QString& source) {
        h.ui().openFileAnswers.enqueue(source);
        h.click(button);
    };
}
// What the window's first paint and the first tick do on an address tab, then a 1 MB device.
template <typename Page>
std::function<ToolPage*(Harness&)> addressTab(const char* tab, const char* change, const char* reset, const char* size)
{
    return [=](Harness& h) -> ToolPage* {
        auto* page = new Page(h.addTab(tab), h.context);
        h.click(change);
        h.click(reset);
        auto* sizes = h.get<QComboBox>(size);
        const int mb = sizes->findText(QStringLiteral("1MB"), Qt::MatchStartsWith);
        sizes->setCurrentIndex(mb);
        emit sizes->activated(mb);
        page->refresh();
        return page;
    };
}

const QString kOther = QStringLiteral("other.bin");

std::vector<Driver> drivers()
{
    return {
        {"batch checksum", onTab<CsBatchPage>("TSCSMD"), listed("ListCS"), "BTNACTIONCS",
         QStringLiteral("game \\( Fixed_CS \\)\\.bin"), QStringLiteral("game ( Fixed_CS ).bin")},
        {"header save", onTab<HeaderPage>("TSINFO"), opened("BTNOPENINFO"), "BTNSAVEINFO",
         QStringLiteral("game \\( Edited_Header \\)\\.bin"), QStringLiteral("game ( Edited_Header ).bin")},
        {"byte swap", onTab<ByteSwapPage>("TSByteSwap"), listed("ListSWAP"), "BTNACTIONSB",
         QStringLiteral("game \\( Swaped_Bytes \\)\\.bin"), QStringLiteral("game ( Swaped_Bytes ).bin")},
        {"fill",
         [](Harness& h) -> ToolPage* {
             auto* page = new FillPage(h.addTab("TSFillRom"), h.context);
             h.text("EDTtamromfill", QStringLiteral("4"));
             h.unit("CBtamromfill", "MB");
             return page;
         },
         listed("ListFILL"), "BTNACTIONFILL", QStringLiteral("game \\( FILLED \\)\\.bin"),
         QStringLiteral("game ( FILLED ).bin"), nullptr,
         [](Harness& h, const QString& text) { h.text("EDTtamromfill", text); }},
        {"extract", onTab<ExtractPage>("TSDIVSEG"), listed("ListSEG"), "BTNACTIONDIVSEG",
         QStringLiteral("game \\( SEGMENT \\)\\.bin"), QStringLiteral("game ( SEGMENT ).bin"), nullptr,
         [](Harness& h, const QString& text) {
             h.text("EDTINISEG", QStringLiteral("0"));
             h.text("EDTTAMSEG", text);
             h.unit("CBSEG", "MB");
         }},
        {"join",
         onTab<JoinPage>("TSJOINVARIOS"),
         [](Harness& h, const QString& source) {
             h.text("EDTsaidajoin", h.path(QStringLiteral("out")));
             h.get<QListWidget>("ListBox1")->addItems({source, h.path(kOther)});
         },
         "BTNACTIONJOIN",
         QStringLiteral("out|out/Joined_ROM\\.bin|none|none/Joined_ROM\\.bin"),
         QStringLiteral("out/Joined_ROM.bin"),
         nullptr,
         {},
         [](Harness& h, const QString& output) {
             const QFileInfo info(output);
             h.text("EDTsaidajoin", output.left(output.size() - info.fileName().size() - 1));
             h.text("Arquivojoinsaida", info.fileName());
             h.get<QCheckBox>("CBsobrescrever")->setChecked(true);
         }},
        {"simple split", onTab<SimpleSplitPage>("TSSIMPLEDIV"), typed("EDTfilediv1"), "BTNACTIONDIV",
         QStringLiteral("[0-9]{6}_game\\.bin"), QStringLiteral("000001_game.bin"), nullptr,
         [](Harness& h, const QString& text) {
             h.text("EDTfiletam", text);
             h.unit("CBtam", "MB");
         }},
        {"HI/LO split", onTab<HiLoSplitPage>("TSDIVHILO"), typed("EDTdivhilo"), "BTNACTIONDIVHILO",
         QStringLiteral("game \\( (HI|LO) \\)\\.bin"), QStringLiteral("game ( HI ).bin")},
        {"HI/LO join", onTab<HiLoJoinPage>("TSJOINHILO"),
         [](Harness& h, const QString& source) {
             h.text("EDThi", source);
             h.text("EDTlo", h.path(kOther));
         },
         "BTNACTIONHILO", QStringLiteral("\\( ROM-HI-LO \\)\\.bin"), QStringLiteral("( ROM-HI-LO ).bin")},
        {"compare",
         onTab<ComparePage>("TSCOMPARE"),
         [](Harness& h, const QString& source) {
             h.text("EDTcomp1", source);
             h.text("EDTcomp2", h.path(kOther));
         },
         "BTNACTIONCOMP",
         QStringLiteral("report\\.txt"),
         QStringLiteral("report.txt"),
         "btnstopcomp",
         {},
         [](Harness& h, const QString& output) { h.ui().saveFileAnswers << output; },
         [](Harness& h) {
             h.click("BTNACTIONCOMP");
             // Then the report's Save, when there is a report to save.
             auto* save = h.get<QPushButton>("btnsavecomp");
             if (save->isHidden() || !save->isEnabled() || h.get<ReportView>("Memocomp")->lineCount() == 0)
                 return;
             if (h.ui().saveFileAnswers.isEmpty())
                 h.ui().saveFileAnswers << h.path(QStringLiteral("report.txt"));
             save->click();
         }},
        {"Master System fix", onTab<SmsChecksumPage>("TSCSSMS"), opened("SpeedButton2"), "BTNACTIONCSMS",
         QStringLiteral("game FIX-CS-SMS\\.SMS"), QStringLiteral("game FIX-CS-SMS.SMS")},
        {"smart split",
         [](Harness& h) -> ToolPage* {
             auto* page = new SmartSplitPage(h.addTab("TSDIVSMART"), h.context);
             h.get<QCheckBox>("CBMenuSmart")->setChecked(false); // the one game starts the file
             return page;
         },
         typed("EDTSMART"), "BTNACTIONDIVSMART",
         QStringLiteral("game \\( ALPHA \\) SEGA MEGA DRIVE \\( GAME \\) 0000[0-9]+\\.bin"),
         QStringLiteral("game ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin"), "BTNStopSMART"},
        {"address 8-bit", addressTab<AddressPins8Page>("TBAD8BITS", "CHANGETAM8BITS", "RESETAD8BITS", "CBADTAM"),
         typed("EDTROMAD8BITS"), "BTNACTIONAD8BITS", QStringLiteral("game \\( Swapped A-pins \\)( A-MAP\\.TXT|\\.bin)"),
         QStringLiteral("game ( Swapped A-pins ).bin")},
        {"address 16-bit", addressTab<AddressPins16Page>("TBAD16BITS", "CHANGETAM16BITS", "RESETAD16BITS", "CBADTAM16"),
         typed("EDTROMAD16BITS"), "BTNACTIONAD16BITS",
         QStringLiteral("game \\( Swapped A-pins \\)( A-MAP\\.TXT|\\.bin)"),
         QStringLiteral("game ( Swapped A-pins ).bin")},
        {"data",
         [](Harness& h) -> ToolPage* {
             auto* page = new DataPinsPage(h.addTab("TSdata"), h.context);
             page->timer()->stop();
             return page;
         },
         typed("EDTpins"), "BTNACTIONPINS", QStringLiteral("game \\( Swapped D-pins \\)( D-MAP\\.TXT|\\.bin)"),
         QStringLiteral("game ( Swapped D-pins ).bin")},
    };
}

const std::vector<Driver>& kDrivers()
{
    static const std::vector<Driver> d = drivers();
    return d;
}

// The folder's entries below it, files and folders, sorted; the language file aside.
QStringList entries(const QString& dir)
{
    QStringList names;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(dir).relativeFilePath(it.next());
    names.removeAll(QStringLiteral("IDIOM.INI"));
    names.sort();
    return names;
}

QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(test::readAll(path), QCryptographicHash::Sha256);
}

struct Expectation {
    QString shown;         // a text key or a literal the user must be shown; "" any
    bool errorBox = false; // the platform's error box may appear
    bool mayWrite = false; // the page's own outputs may appear
    QString fault;         // a known fault: the row is expected to fail, for this reason
    // With a shrunk source: the first output's size when the page writes it anyway,
    // as a fraction of the source's (0: not checked).
    int fullSizeDivisor = 0;
};

bool is(const Driver& d, const char* name)
{
    return qstrcmp(d.name, name) == 0;
}
bool isListPage(const Driver& d)
{
    return is(d, "batch checksum") || is(d, "byte swap") || is(d, "fill") || is(d, "extract");
}

// What each page answers: the rule for the input, then the pages that answer otherwise.
Expectation expectationFor(const Driver& d, In in)
{
    Expectation e;
    switch (in) {
    case In::Missing:
    case In::Folder:
        e.shown = isListPage(d) ? QStringLiteral("MS46") : QStringLiteral("MS44");
        if (is(d, "join")) {
            e.shown = QStringLiteral("Cannot open file");
            e.errorBox = true;
        }
        break;
    case In::Empty:
    case In::OneByte:
    case In::Size1FF:
    case In::Size201: e.mayWrite = true; break;
    case In::OutputIsFolder:
    case In::OutputFolderMissing:
        e.shown = QStringLiteral("Cannot create file");
        e.errorBox = true;
        break;
    case In::OutputIsHardLink:
    case In::OutputSameText:
    case In::OutputWithDot:
    case In::OutputWithDotDot: e.shown = QStringLiteral("MS45"); break;
    case In::Size4096MB:
        e.shown = QStringLiteral("is too large");
        e.errorBox = true;
        break;
    case In::SizeMinus1:
    case In::SizeLetters: e.shown = QStringLiteral("MS38"); break;
    case In::DiskFull:
        e.shown = QStringLiteral("Stream write error");
        e.errorBox = true;
        break;
    case In::StopAtOnce:
        // A stopped comparison keeps its report so far, which the user may save.
        e.mayWrite = is(d, "compare");
        break;
    case In::Shrunk:
        // Either the read error, or the page read what it needed before the shrink.
        e.errorBox = true;
        e.mayWrite = true;
        break;
    }
    // These read the source while the run lets messages through: the shrink is seen.
    if (in == In::Shrunk &&
        (is(d, "header save") || is(d, "smart split") || is(d, "join") || is(d, "byte swap") || is(d, "HI/LO split")))
        e.shown = QStringLiteral("Stream read error");
    // The data tab lets messages through once before it opens the source: what
    // it re-wires is the file as it stands then, shrunk already.
    if (in == In::Shrunk && (is(d, "batch checksum") || is(d, "byte swap")))
        e.fullSizeDivisor = 1;
    if (in == In::Shrunk && is(d, "HI/LO split"))
        e.fullSizeDivisor = 2;
    if (is(d, "join") && (in == In::Missing || in == In::Folder || in == In::DiskFull))
        e.fault = QStringLiteral("the output folder is made before the run and stays after it failed");
    if (is(d, "simple split") && in == In::Size4096MB) {
        e.shown = QStringLiteral("MS16"); // a part size out of range answers as zero does
        e.errorBox = false;
    }
    if (is(d, "join") && in == In::OutputFolderMissing) {
        e.shown = QStringLiteral("MS49"); // the folder is made
        e.errorBox = false;
        e.mayWrite = true;
    }
    return e;
}

} // namespace

Q_DECLARE_METATYPE(In)

class BadInputPagesTest : public QObject {
    Q_OBJECT
private slots:
    void everyPageAgainstEveryBadInput_data();
    void everyPageAgainstEveryBadInput();
};

void BadInputPagesTest::everyPageAgainstEveryBadInput_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<In>("input");
    QTest::addColumn<QString>("expected"); // a text key or a literal the user must be shown; "" any
    QTest::addColumn<bool>("errorBox");    // the platform's error box may appear
    QTest::addColumn<bool>("mayWrite");    // a normal case: the page's own outputs may appear
    QTest::addColumn<QString>("fault");    // a known fault: the row is expected to fail
    QTest::addColumn<int>("fullSizeDivisor");

    const auto& pages = kDrivers();
    for (int p = 0; p < int(pages.size()); ++p) {
        const Driver& d = pages[std::size_t(p)];
        QList<In> inputs{In::Missing,        In::Folder,           In::Empty,    In::OneByte, In::Size1FF, In::Size201,
                         In::OutputIsFolder, In::OutputIsHardLink, In::DiskFull, In::Shrunk};
        if (d.setOutput)
            inputs << In::OutputSameText << In::OutputWithDot << In::OutputWithDotDot << In::OutputFolderMissing;
        if (d.setSize)
            inputs << In::Size4096MB << In::SizeMinus1 << In::SizeLetters;
        if (d.stop)
            inputs << In::StopAtOnce;
        for (In in : inputs) {
            const Expectation e = expectationFor(d, in);
            QTest::newRow(qPrintable(
                QStringLiteral("%1/%2").arg(QString::fromLatin1(d.name), QString::fromLatin1(inputName(in)))))
                << p << in << e.shown << e.errorBox << e.mayWrite << e.fault << e.fullSizeDivisor;
        }
    }
}

void BadInputPagesTest::everyPageAgainstEveryBadInput()
{
    QFETCH(int, page);
    QFETCH(In, input);
    QFETCH(QString, expected);
    QFETCH(bool, errorBox);
    QFETCH(bool, mayWrite);
    QFETCH(QString, fault);
    QFETCH(int, fullSizeDivisor);
    const Driver& d = kDrivers()[std::size_t(page)];

    Harness h;
    h.page = d.make(h);
    h.languageStep(*h.page);
    h.ui().messages.clear();

    const QString source = h.path(QStringLiteral("game.bin"));
    const QByteArray bytes = image(sourceSize(input));
    if (input == In::Folder)
        QVERIFY(QDir(h.dir()).mkdir(QStringLiteral("game.bin")));
    else if (input != In::Missing)
        test::writeAll(source, bytes);
    QByteArray other = bytes.isEmpty() ? QByteArray(1, '\x01') : bytes;
    for (char& c : other)
        c = static_cast<char>(~c);
    test::writeAll(h.path(kOther), other);
    QVERIFY(QDir(h.dir()).mkdir(QStringLiteral("sub")));
    const QString first = h.path(d.firstOutput);
    if (input == In::OutputIsFolder)
        QVERIFY(QDir().mkpath(first));
    if (input == In::OutputIsHardLink) {
        QDir().mkpath(QFileInfo(first).path());
        QCOMPARE(::link(QFile::encodeName(source).constData(), QFile::encodeName(first).constData()), 0);
    }

    d.setSource(h, QDir::toNativeSeparators(source));
    if (input == In::Size4096MB)
        d.setSize(h, QStringLiteral("4096"));
    if (input == In::SizeMinus1)
        d.setSize(h, QStringLiteral("-1"));
    if (input == In::SizeLetters)
        d.setSize(h, QStringLiteral("abc"));
    switch (input) {
    case In::OutputSameText: d.setOutput(h, source); break;
    case In::OutputWithDot: d.setOutput(h, h.path(QStringLiteral("./game.bin"))); break;
    case In::OutputWithDotDot: d.setOutput(h, h.path(QStringLiteral("sub/../game.bin"))); break;
    case In::OutputFolderMissing: d.setOutput(h, h.path(QStringLiteral("none/Joined_ROM.bin"))); break;
    case In::OutputIsFolder:
        if (d.setOutput)
            d.setOutput(h, first);
        break;
    case In::OutputIsHardLink:
        if (d.setOutput)
            d.setOutput(h, first);
        break;
    default: break;
    }
    bool acted = false;
    if (input == In::StopAtOnce)
        h.ui().onProcessEvents = [&] {
            if (!std::exchange(acted, true))
                h.click(d.stop);
        };
    if (input == In::Shrunk)
        h.ui().onProcessEvents = [&] {
            if (!std::exchange(acted, true))
                QCOMPARE(::truncate(QFile::encodeName(source).constData(), 4096), 0);
        };
    const QStringList before = entries(h.dir());
    h.ui().messages.clear();
    h.ui().errors.clear();

    // A button the page has disabled for this source is nothing the user can press.
    const bool pressable = h.get<QPushButton>(d.action)->isEnabled();
    const auto press = [&] { d.press ? d.press(h) : h.click(d.action); };
    bool thrown = false;
    try {
        if (input == In::DiskFull) {
            FullDisk full;
            press();
        } else {
            press();
        }
    } catch (...) {
        thrown = true;
    }
    h.ui().onProcessEvents = nullptr;
    const QStringList after = entries(h.dir());
    const QStringList shown = h.shown();

    QStringList added;
    for (const QString& name : after)
        if (!before.contains(name))
            added << name;
    if (qEnvironmentVariableIsSet("ORV_MATRIX_SHOW"))
        qInfo().noquote() << QTest::currentDataTag() << "| acted" << acted << "| shown" << shown << "| errors"
                          << h.ui().errors << "| new" << added;

    // Every rule the row breaks, so a known fault can be expected as one failure.
    QStringList broken;
    const auto check = [&broken](bool ok, const QString& rule) {
        if (!ok)
            broken << rule;
    };
    check(!thrown, QStringLiteral("an exception left the button's handler"));
    if (input == In::Folder)
        check(QFileInfo(source).isDir(), QStringLiteral("the source folder is gone"));
    else if (input == In::Shrunk)
        check(QFileInfo(source).size() <= bytes.size(), QStringLiteral("the source grew"));
    else if (input != In::Missing)
        check(hashOf(source) == QCryptographicHash::hash(bytes, QCryptographicHash::Sha256),
              QStringLiteral("the source changed"));
    check(hashOf(h.path(kOther)) == QCryptographicHash::hash(other, QCryptographicHash::Sha256),
          QStringLiteral("the second file changed"));
    if (input == In::OutputIsHardLink)
        check(QFileInfo(first).exists(), QStringLiteral("the source's second name is gone"));

    // Only the page's own outputs may appear, and only where the page may write.
    const QRegularExpression own(QStringLiteral("^(%1)$").arg(d.outputs));
    for (const QString& name : before)
        check(after.contains(name) || name == QLatin1String("game.bin"), QStringLiteral("removed: ") + name);
    for (const QString& name : added)
        check(mayWrite && own.match(name).hasMatch(), QStringLiteral("left behind: ") + name);
    if (acted && fullSizeDivisor && added.contains(d.firstOutput))
        check(QFileInfo(first).size() == bytes.size() / fullSizeDivisor,
              QStringLiteral("a short output: %1 bytes").arg(QFileInfo(first).size()));

    if (!errorBox)
        check(h.ui().errors.isEmpty(), QStringLiteral("an error box: ") + h.ui().errors.join(u" | "));
    if (pressable && input != In::StopAtOnce)
        check(!shown.isEmpty(), QStringLiteral("the user is told nothing"));
    if (pressable && !expected.isEmpty()) {
        const QString want =
            expected.startsWith(QLatin1String("MS")) ? h.rt(expected.toLatin1().constData()) : expected;
        bool found = false;
        for (const QString& text : shown)
            found = found || text.contains(want);
        check(found, QStringLiteral("not shown: ") + want + QStringLiteral(" in ") + shown.join(u" | "));
    }

    if (!fault.isEmpty())
        QEXPECT_FAIL("", qPrintable(fault), Abort);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u"; ")));
}

ORV_GUI_TEST_MAIN(BadInputPagesTest)
#include "badinput_pages_test.moc"
