/*
 * Builds ROM images with console headers in memory, joins them into one menu.bin, runs the smart
 * split page on it and compares the files cut out, the log, the messages and both gauges with what
 * is expected. The run makes one pass over the file for each ticked kind, in the order of
 * kKindRows, and numbers the files of each kind from 1. While it works it pumps events, and the
 * scripted user interface turns each pump into a callback; tests use it to look at a running page,
 * press Stop or try a second start from inside the run.
 */
#include "gui/pagetest.h"

#include "pagekit/fields.h"
#include "platform/gauge.h"
#include "platform/logpane.h"
#include "romtools/pages/smartsplitpage.h"
#include "shell/focuscolors.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace orv;

namespace {

// Log line colours: kOk for a ROM that was written, kError for a header that was found but gave no
// file.
constexpr unsigned int kOk = 0x8000;
constexpr unsigned int kError = 0x0000FF;

// One console kind: its check box, its name as it stands in the header, the same name without
// padding as used in the log and file names, and the gauge colour of its pass. The console text
// needs its full 16 characters because game() copies 16 bytes from the pointer. Tests use the row
// index as the pass number, so the order of the rows matters.
struct KindRow {
    const char* box;
    const char* console; // 16 characters
    const char* trimmed;
    unsigned int colour;
};

// In pass order.
const KindRow kKindRows[] = {
    {"CBSmartMD", "SEGA MEGA DRIVE ", "SEGA MEGA DRIVE", 0x808000},
    {"CBSmartGEN", "SEGA GENESIS    ", "SEGA GENESIS", 0x000080},
    {"CBSmart32X", "SEGA 32X        ", "SEGA 32X", 0x00FF00},
    {"CBSmartED", "SEGA EVERDRIVE  ", "SEGA EVERDRIVE", 0x00FFFF},
    {"CBSmartSSF", "SEGA SSF        ", "SEGA SSF", 0x800080},
    {"CBSmartMW", "SEGA MEGAWIFI   ", "SEGA MEGAWIFI", 0x0000FF},
    {"CBSmartPICO", "SEGA PICO       ", "SEGA PICO", 0xFFFF00},
    {"CBSmartT68K", "SEGA TERA68K    ", "SEGA TERA68K", 0xFF00FF},
    {"CBSmart286", "SEGA TERA286    ", "SEGA TERA286", 0xFFFFFF},
};

// Cuts the text or fills it with blanks to exactly `size` bytes, so putting it into an image never
// shifts the fields after it. "BETA-O" in a 48-byte field gets 42 blanks.
QByteArray field(const QByteArray& text, int size)
{
    QByteArray f = text.left(size);
    f.append(QByteArray(size - f.size(), ' '));
    return f;
}

// One ROM image of `size` bytes with its header; `end` is the header's ROM end.
QByteArray game(const char* console, const QByteArray& domestic, int size, const QByteArray& type = "GM",
                qint64 end = -1, unsigned seed = 1)
{
    // Starts from pseudo-random bytes, so games with different seeds differ outside their headers
    // too and a cut at the wrong place shows. Each replace puts in as many bytes as it takes out,
    // which needs a two-byte type and a size that reaches past the last field, at 0x1A7.
    QByteArray g = test::pseudoRandomBytes(size, seed);
    g.replace(0x100, 16, QByteArray(console, 16));
    g.replace(0x120, 48, field(domestic, 48));
    // The overseas name gets "-O" added, so the name of an output file tells which of the two
    // fields was read.
    g.replace(0x150, 48, field(domestic + "-O", 48));
    g.replace(0x180, 2, type);
    // The ROM end is the offset of the last byte, not the length: by default a game of 0x1000
    // bytes says 0xFFF.
    const auto e = static_cast<quint32>(end < 0 ? size - 1 : end);
    // The header stores numbers with the high byte first, so 0xFFF becomes 00 00 0F FF.
    const char be[4] = {static_cast<char>(e >> 24), static_cast<char>(e >> 16), static_cast<char>(e >> 8),
                        static_cast<char>(e)};
    g.replace(0x1A4, 4, QByteArray(be, 4));
    return g;
}

// The same arguments give the same bytes, so a test can build a game again to compare it with an
// output file.
QByteArray mdGame(const QByteArray& name, int size = 0x1000, unsigned seed = 1)
{
    return game("SEGA MEGA DRIVE ", name, size, "GM", -1, seed);
}

// The pointers are looked up after the TestPage base has built the page. Mind the two gauges:
// `gauge` is the page's own and covers one pass, while the inherited `gauge1` covers all passes of
// a run.
struct Fixture : test::TestPage<SmartSplitPage> {
    QLineEdit* edit = control<QLineEdit>("EDTSMART");
    QPushButton* run = control<QPushButton>("BTNACTIONDIVSMART");
    QPushButton* stop = control<QPushButton>("BTNStopSMART");
    QPushButton* open = control<QPushButton>("BTNOPENSMART");
    QCheckBox* menu = control<QCheckBox>("CBMenuSmart");
    LogPane* log = control<LogPane>("LOGSmartRE");
    Gauge* gauge = control<Gauge>("GaugeSMART");
    Fixture() : TestPage("TSDIVSMART") {}

    // Writes the data as menu.bin and enters its path in the page. The expected output names begin
    // with "menu" because of this file name.
    QString input(const QByteArray& data)
    {
        const QString path = putFile(QStringLiteral("menu.bin"), data);
        edit->setText(path);
        return path;
    }
    // Clears all nine boxes first, since three are ticked from the start. An empty list leaves no
    // kind ticked.
    void tickOnly(std::initializer_list<const char*> boxes)
    {
        for (const KindRow& k : kKindRows)
            control<QCheckBox>(k.box)->setChecked(false);
        for (const char* b : boxes)
            control<QCheckBox>(b)->setChecked(true);
    }
    // Runs `act` at each pump, and makes every pump the run asks for when due
    // come: a pump waits out the gauge's paint interval, so the pass gauge's
    // next progress (a pass start sets it) paints at once, and that paint waits
    // out the pump interval.
    void onEachPump(std::function<void()> act)
    {
        // The gauge gets paint events only in a window that is on screen, and the delay below
        // hangs on those events.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        gauge->installEventFilter(&slowPaint);
        // Lets one pump interval pass before the run begins, so that its first request is already
        // due.
        QTest::qSleep(ToolRun::kPumpIntervalMs + 1);
        // The callback stays installed after this method returns, so whatever `act` refers to must
        // live until the run is over.
        ui().onProcessEvents = [act = std::move(act)] {
            act();
            QTest::qSleep(ToolRun::kPumpIntervalMs + 1);
        };
    }
    struct SlowPaint : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                QTest::qSleep(ToolRun::kPumpIntervalMs + 1);
            // False lets the event go on to the gauge, so it is delayed but still painted.
            return false;
        }
    } slowPaint;
    // The pass gauge's colour at each pump where it changed.
    void recordPassColours(QList<unsigned int>& colours)
    {
        onEachPump([this, &colours] {
            if (colours.isEmpty() || colours.last() != gauge->barColor())
                colours << gauge->barColor();
        });
    }
    // The message at the end of a run: two language texts parted by a carriage return, then the
    // count of files written.
    QString found(int n) const
    {
        return rt("MS51") + QLatin1Char('\r') + rt("TX54") + QLatin1Char(' ') + QString::number(n);
    }
    // Lists files only, so a folder placed in the way of an output does not show up. Hidden files
    // are included, so a hidden leftover would be noticed.
    QStringList outputs() const
    {
        QStringList files = QDir(env.dir.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("IDIOM.INI"));
        files.removeAll(QStringLiteral("menu.bin"));
        return files;
    }
    QByteArray output(const QString& name) const { return test::readAll(env.file(name)); }
    // The state the page must return to after a run, however it ended. isHidden() tells whether
    // Stop itself is hidden, so it also works while the window is not shown. The gauge colour is
    // left out because it keeps the colour of the last pass.
    void verifyIdle() const
    {
        QCOMPARE(run->width(), SmartSplitPage::kIdleWidth);
        QCOMPARE(run->text(), rt("BT13"));
        QVERIFY(run->isEnabled());
        QVERIFY(stop->isHidden());
        QCOMPARE(gauge->progress(), 0);
        QCOMPARE(gauge1->progress(), 0);
    }
};

LogLine ok(const QString& text)
{
    return {text, kOk};
}

} // namespace

// Each test, and each data row, has its own Fixture, so files, log and ticked boxes never carry
// over from one to the next.
class SmartSplitTest : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void threeGamesBackToBack_data();
    void threeGamesBackToBack();
    void menuSkip_data();
    void menuSkip();
    void eachKindCountsOnItsOwn();
    void passOrderAndGaugeColour_data();
    void passOrderAndGaugeColour();
    void allNinePassesInTheirOrder();
    void nonAcceptedTypeCodes_data();
    void nonAcceptedTypeCodes();
    void hitsThatCannotBeReadAreLoggedAndSkipped_data();
    void hitsThatCannotBeReadAreLoggedAndSkipped();
    void romEndZeroWritesOneByte();
    void nameAtAnOddOffsetIsFound();
    void inputsWithoutAHeader_data();
    void inputsWithoutAHeader();
    void namesWithoutPrintableBytesOrWithForbiddenCharacters();
    void missingInput_data();
    void missingInput();
    void noKindTicked();
    void stopAtTheFirstPumpIsNeverLost();
    void stopInTheSecondPassKeepsTheFirstPassFiles();
    void stopAtTheStartOfAPassThatFindsNothing();
    void passStartsPumpOnlyWhenDue();
    void stopTwiceAndAfterTheEnd();
    void passGaugeSpansAllPassesInSixtyFourBits();
    void outputThatCannotBeWrittenShowsTheErrorBox();
    void outputNeverReplacesTheInput();
    void openChoosesOnlyAnExistingFile();
};

void SmartSplitTest::defaults()
{
    Fixture f;
    for (std::size_t i = 0; i < std::size(kKindRows); ++i) {
        auto* box = f.control<QCheckBox>(kKindRows[i].box);
        QVERIFY(box);
        // The first three kinds are ticked at the start. Tests that do not touch the boxes
        // therefore run the Mega Drive, Genesis and 32X passes.
        QCOMPARE(box->isChecked(), i < 3);
        // The caption is the console name without "SEGA ", which is 5 characters long.
        QCOMPARE(box->text(), QString::fromLatin1(kKindRows[i].trimmed).mid(5));
    }
    QCOMPARE(f.control<QCheckBox>("CBSmartMD")->text(), QStringLiteral("MEGA DRIVE"));
    QVERIFY(f.menu->isChecked());
    QCOMPARE(f.menu->text(), f.context.lt("TX39"));
    QVERIFY(f.control<QRadioButton>("RBdom")->isChecked());
    QCOMPARE(f.control<QGroupBox>("GB1")->title(), QLatin1Char(' ') + f.context.lt("TX14") + QLatin1Char(' '));
    QCOMPARE(f.control<QGroupBox>("RB1")->title(), QLatin1Char(' ') + f.context.lt("TX15") + QLatin1Char(' '));
    QCOMPARE(f.stop->width(), SmartSplitPage::kStopWidth);
    QCOMPARE(f.stop->x() + f.stop->width(), SmartSplitPage::kIdleWidth);
    QVERIFY(f.stop->text().isEmpty());
    QCOMPARE(f.gauge->barColor(), 0xF0CAA6u);
    f.verifyIdle();
    f.window.show();
    f.edit->setFocus();
    // The focus change arrives through the event loop after show(), so the colour is waited for
    // and not read at once.
    QTRY_COMPARE(backgroundOf(f.edit), f.context.focusColor);
    f.run->setFocus();
    QTRY_COMPARE(backgroundOf(f.edit), f.context.unfocusedColor);
}

// The names are what stands between the brackets of the file name. With no name chosen all three
// games get the same text, and only the number keeps their files apart.
void SmartSplitTest::threeGamesBackToBack_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("domestic") << QStringLiteral("RBdom") << QStringList{"ALPHA", "BETA", "GAMMA"};
    QTest::newRow("overseas") << QStringLiteral("RBover") << QStringList{"ALPHA-O", "BETA-O", "GAMMA-O"};
    QTest::newRow("none") << QStringLiteral("RBnone") << QStringList{"_ ", "_ ", "_ "};
}

void SmartSplitTest::threeGamesBackToBack()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, names);
    Fixture f;
    const QByteArray games[] = {mdGame("ALPHA", 0x1000, 1), mdGame("BETA", 0x800, 2), mdGame("GAMMA", 0x2000, 3)};
    const QString path = f.input(games[0] + games[1] + games[2]);
    // The first game starts at byte 0, where a menu would be, so its header is found only with the
    // menu skip off.
    f.menu->setChecked(false);
    f.tickOnly({"CBSmartMD"});
    f.control<QRadioButton>(qPrintable(choice))->setChecked(true);
    // Starting at -1 makes the test fail if the message never comes. The hook reads the gauges
    // while the message is up: gauge1 must be full and the pass gauge already back at 0.
    qint64 gauge1AtMessage = -1, passGaugeAtMessage = -1;
    bool messageShown = false, idleAtTheLastPump = false;
    f.ui().onMessage = [&](const QString&) {
        gauge1AtMessage = f.gauge1->progress();
        passGaugeAtMessage = f.gauge->progress();
        messageShown = true;
    };
    // Set anew at each pump after the message, so the value left is that of the last one, when the
    // page must look idle again.
    f.ui().onProcessEvents = [&] {
        if (messageShown)
            idleAtTheLastPump = f.run->isEnabled() && f.run->width() == SmartSplitPage::kIdleWidth &&
                                f.run->text() == f.rt("BT13") && f.stop->isHidden() && f.gauge->progress() == 0 &&
                                f.gauge1->progress() == 0;
    };
    f.run->click();

    QCOMPARE(f.ui().messages, QStringList{f.found(3)});
    QCOMPARE(gauge1AtMessage, f.gauge1->maxValue());
    QCOMPARE(passGaugeAtMessage, 0);
    QVERIFY(idleAtTheLastPump);
    QList<LogLine> expected;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("menu ( %1 ) SEGA MEGA DRIVE ( GAME ) %2.bin")
                                 .arg(names[i])
                                 .arg(i + 1, 6, 10, QLatin1Char('0'));
        QCOMPARE(f.output(name), games[i]);
        // The log line gives the ROM end as eight hex digits, 00000FFF for the game of 0x1000
        // bytes. toUpper() covers the text before the name and not the name itself.
        expected << ok(QStringLiteral("SEGA MEGA DRIVE / ( GAME ): %1 = ")
                           .arg(games[i].size() - 1, 8, 16, QLatin1Char('0'))
                           .toUpper() +
                       name);
    }
    QCOMPARE(f.log->lines(), expected);
    QCOMPARE(f.outputs().size(), 3);
    QCOMPARE(test::readAll(path), games[0] + games[1] + games[2]);
    f.verifyIdle();
    QCOMPARE(f.gauge->barColor(), kKindRows[0].colour);
}

void SmartSplitTest::menuSkip_data()
{
    QTest::addColumn<bool>("skip");
    QTest::addColumn<int>("count");
    QTest::newRow("menu header skipped") << true << 2;
    QTest::newRow("menu header read") << false << 1;
}

// With the skip on, the menu's header is passed over and both games are cut out. With it off, the
// menu is the first hit and takes the whole file, so the two games inside it are not found as
// well.
void SmartSplitTest::menuSkip()
{
    QFETCH(bool, skip);
    QFETCH(int, count);
    Fixture f;
    const QByteArray one = mdGame("ONE", 0x1000, 4);
    const QByteArray two = mdGame("TWO", 0x1000, 5);
    // The menu's own header claims the whole file.
    const QByteArray menu = mdGame("MENU", 0x8000, 6);
    QByteArray all = menu + one + two;
    // Rewrites the ROM end of the menu at the front. The file has 0x8000 + 0x1000 + 0x1000 =
    // 0xA000 bytes, so the field becomes 00 00 9F FF.
    all.replace(0x1A4, 4, QByteArray::fromHex(QByteArray::number(all.size() - 1, 16).rightJustified(8, '0')));
    f.input(all);
    f.menu->setChecked(skip);
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(count)});
    if (skip) {
        QCOMPARE(f.output(QStringLiteral("menu ( ONE ) SEGA MEGA DRIVE ( GAME ) 000001.bin")), one);
        QCOMPARE(f.output(QStringLiteral("menu ( TWO ) SEGA MEGA DRIVE ( GAME ) 000002.bin")), two);
    } else {
        QCOMPARE(f.outputs(), QStringList{QStringLiteral("menu ( MENU ) SEGA MEGA DRIVE ( GAME ) 000001.bin")});
    }
}

void SmartSplitTest::eachKindCountsOnItsOwn()
{
    Fixture f;
    const QByteArray md = mdGame("ALPHA", 0x1000, 1);
    const QByteArray gen = game("SEGA GENESIS    ", "BETA", 0x1000, "GM", -1, 2);
    // The zeros put the first header at 0x300, beyond what the menu skip passes over. The Genesis
    // game comes first in the file, yet its log line comes second, because the passes go by kind
    // and not by position.
    f.input(QByteArray(0x200, '\0') + gen + md);
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(2)});
    QCOMPARE(
        f.log->lines(),
        (QList<LogLine>{
            ok(QStringLiteral(
                "SEGA MEGA DRIVE / ( GAME ): 00000FFF = menu ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin")),
            ok(QStringLiteral("SEGA GENESIS / ( GAME ): 00000FFF = menu ( BETA ) SEGA GENESIS ( GAME ) 000001.bin"))}));
    QCOMPARE(f.output(QStringLiteral("menu ( BETA ) SEGA GENESIS ( GAME ) 000001.bin")), gen);
}

void SmartSplitTest::passOrderAndGaugeColour_data()
{
    QTest::addColumn<int>("kind");
    for (int i = 0; i < static_cast<int>(std::size(kKindRows)); ++i)
        QTest::newRow(kKindRows[i].box) << i;
}

void SmartSplitTest::passOrderAndGaugeColour()
{
    QFETCH(int, kind);
    const KindRow& k = kKindRows[kind];
    Fixture f;
    // The type code AI appears as AID in names and log, as GM appears as GAME. With 0x400 bytes
    // the ROM end is 000003FF.
    const QByteArray g = game(k.console, "X", 0x400, "AI");
    f.input(QByteArray(0x300, '\0') + g);
    f.tickOnly({k.box});
    QList<unsigned int> colours;
    f.recordPassColours(colours);
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(1)});
    const QString name = QStringLiteral("menu ( X ) %1 ( AID ) 000001.bin").arg(QLatin1String(k.trimmed));
    QCOMPARE(f.output(name), g);
    QCOMPARE(f.log->lines(),
             QList<LogLine>{ok(QLatin1String(k.trimmed) + QStringLiteral(" / ( AID ): 000003FF = ") + name)});
    // Looks for the colour among those recorded, since the idle colour may stand before it.
    QVERIFY(colours.contains(k.colour));
    QCOMPARE(f.gauge->barColor(), k.colour); // kept after the run
}

void SmartSplitTest::allNinePassesInTheirOrder()
{
    Fixture f;
    // On the tab's order, not the passes'.
    const int fileOrder[] = {8, 0, 3, 7, 1, 5, 2, 6, 4};
    QByteArray all(0x200, '\0');
    for (int i : fileOrder)
        all += game(kKindRows[i].console, "G", 0x400, "MK", -1, static_cast<unsigned>(i + 1));
    f.input(all);
    for (const KindRow& k : kKindRows)
        f.control<QCheckBox>(k.box)->setChecked(true);
    QList<unsigned int> colours;
    f.recordPassColours(colours);
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(9)});
    QCOMPARE(f.log->lines().size(), 9);
    // The log follows the passes: its line i belongs to row i of the table, wherever that game
    // lies in the file.
    for (int i = 0; i < 9; ++i)
        QVERIFY2(f.log->lines()[i].text.startsWith(QLatin1String(kKindRows[i].trimmed) + QStringLiteral(" / ( MK )")),
                 qPrintable(f.log->lines()[i].text));
    QList<unsigned int> expected;
    for (const KindRow& k : kKindRows)
        expected << k.colour;
    colours.removeAll(0xF0CAA6u); // the idle colour, before the first pass
    // Equality needs a pump in every pass, even a short one; the delays of onEachPump() see to
    // that.
    QCOMPARE(colours, expected);
}

// Two-byte type codes that the page does not take. A header with one of them is passed over
// without a file, a number or a log line.
void SmartSplitTest::nonAcceptedTypeCodes_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("lower case") << QByteArray("gm");
    QTest::newRow("blanks") << QByteArray("  ");
    QTest::newRow("control character") << QByteArray("\x01M");
    QTest::newRow("other code") << QByteArray("GA");
}

void SmartSplitTest::nonAcceptedTypeCodes()
{
    QFETCH(QByteArray, type);
    Fixture f;
    // The skipped header claims a ROM over the game after it: the scan goes on after its fields.
    const QByteArray skipped = game("SEGA MEGA DRIVE ", "NO", 0x200, type, 0xFFFF);
    const QByteArray next = mdGame("YES", 0x800, 7);
    f.input(skipped + next);
    f.menu->setChecked(false);
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(1)});
    QCOMPARE(f.outputs(), QStringList{QStringLiteral("menu ( YES ) SEGA MEGA DRIVE ( GAME ) 000001.bin")});
    // One line, for the game that was written. The bad ROM end of the skipped header is not
    // logged, so the type code is judged first.
    QCOMPARE(f.log->lines().size(), 1);
}

void SmartSplitTest::hitsThatCannotBeReadAreLoggedAndSkipped_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("offset"); // of the header's console name
    QTest::addColumn<int>("written");
    const QByteArray next = mdGame("NEXT", 0x800, 7);
    // The largest ROM end the field can hold; a length of end + 1 would be 0 in 32 bits.
    QTest::newRow("ROM end FFFFFFFF") << game("SEGA MEGA DRIVE ", "BAD", 0x200, "GM", 0xFFFFFFFFLL) + next
                                      << QStringLiteral("00000100") << 1;
    // The file has 0xA00 bytes and its last offset is 0x9FF, so a ROM end of 0xA00 is just one
    // byte too far.
    QTest::newRow("ROM end past the end")
        << game("SEGA MEGA DRIVE ", "BAD", 0x200, "GM", 0x200 + 0x800) + next << QStringLiteral("00000100") << 1;
    // A ROM starts 0x100 bytes before its console name, so a name at 0x10 would put the start
    // before the file. The type code, 0x80 bytes after the name, is valid, so the header is not
    // passed over for that.
    QByteArray early = test::pseudoRandomBytes(0x400, 9);
    early.replace(0x10, 16, "SEGA MEGA DRIVE ");
    early.replace(0x90, 2, "GM");
    QTest::newRow("name before 0x100") << early + next << QStringLiteral("00000010") << 1;
    // The name starts at 0x800 + 0x100 = 0x900 and the file ends right after its 16 bytes, with no
    // room for the type code or the ROM end.
    QByteArray last = next + test::pseudoRandomBytes(0x100, 3);
    last.append("SEGA MEGA DRIVE ");
    QTest::newRow("name in the last bytes") << last << QStringLiteral("00000900") << 1;
    // The ROM end field takes bytes 0xA4 to 0xA7 counted from the name. The 16 bytes of the name
    // and 0x97 more make 0xA7 bytes, so the last byte of the field is missing.
    QByteArray fields =
        next + test::pseudoRandomBytes(0x100, 4) + QByteArray("SEGA MEGA DRIVE ") + test::pseudoRandomBytes(0x97, 5);
    QTest::newRow("ROM end field one byte short") << fields << QStringLiteral("00000900") << 1;
}

void SmartSplitTest::hitsThatCannotBeReadAreLoggedAndSkipped()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, offset);
    QFETCH(int, written);
    Fixture f;
    const QString path = f.input(file);
    f.menu->setChecked(false);
    f.tickOnly({"CBSmartMD"});
    f.run->click();
    QVERIFY(f.ui().errors.isEmpty());
    QCOMPARE(f.ui().messages, QStringList{f.found(written)});
    const QList<LogLine> lines = f.log->lines();
    // The offset in the error line is that of the console name and not of the ROM start, which
    // would lie before the file in one of the rows.
    const LogLine error{QStringLiteral("Stream read error SEGA MEGA DRIVE ") + offset, kError};
    QVERIFY2(lines.contains(error), qPrintable(lines.isEmpty() ? QString() : lines.first().text));
    QCOMPARE(lines.size(), written + 1);
    // The good game gets number 000001 even where the bad header comes first, so a failed hit uses
    // up no number.
    QCOMPARE(f.outputs(), QStringList{QStringLiteral("menu ( NEXT ) SEGA MEGA DRIVE ( GAME ) 000001.bin")});
    QCOMPARE(test::readAll(path), file);
    f.verifyIdle();
}

void SmartSplitTest::romEndZeroWritesOneByte()
{
    Fixture f;
    // The ROM end is the last offset and not a length, so 0 stands for one byte, however long the
    // image is.
    const QByteArray g = game("SEGA MEGA DRIVE ", "ONE", 0x400, "GM", 0);
    f.input(g);
    f.menu->setChecked(false);
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(1)});
    QCOMPARE(f.output(QStringLiteral("menu ( ONE ) SEGA MEGA DRIVE ( GAME ) 000001.bin")), g.left(1));
}

void SmartSplitTest::nameAtAnOddOffsetIsFound()
{
    Fixture f;
    const QByteArray g = mdGame("ODD", 0x801, 3);
    // With 0x333 bytes in front, the console name lies at 0x433, so a scan that tried only even
    // offsets would miss it. The game's length, 0x801, is odd as well.
    f.input(test::pseudoRandomBytes(0x333, 1) + g);
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(1)});
    QCOMPARE(f.output(QStringLiteral("menu ( ODD ) SEGA MEGA DRIVE ( GAME ) 000001.bin")), g);
}

void SmartSplitTest::inputsWithoutAHeader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    // One byte short of the 16 that a console name takes.
    QTest::newRow("15 bytes of a name") << QByteArray("SEGA MEGA DRIVE");
    QTest::newRow("no name") << test::pseudoRandomBytes(0x10000, 8);
    QTest::newRow("MEGA DRIVE without its blank")
        << QByteArray(0x100, '\0') + "SEGA MEGADRIVE  " + test::pseudoRandomBytes(0x200, 2);
    // The trailing blank belongs to the name: 15 matching bytes and another last one are no hit.
    QTest::newRow("MEGA DRIVE followed by another byte")
        << QByteArray(0x100, '\0') + "SEGA MEGA DRIVE_" + test::pseudoRandomBytes(0x200, 2);
}

void SmartSplitTest::inputsWithoutAHeader()
{
    QFETCH(QByteArray, file);
    Fixture f;
    const QString path = f.input(file);
    f.menu->setChecked(false);
    f.run->click();
    // Finding nothing is a normal end of a run, with a count of 0 and no error.
    QCOMPARE(f.ui().messages, QStringList{f.found(0)});
    QVERIFY(f.log->lines().isEmpty());
    QVERIFY(f.outputs().isEmpty());
    QCOMPARE(test::readAll(path), file);
    f.verifyIdle();
}

void SmartSplitTest::namesWithoutPrintableBytesOrWithForbiddenCharacters()
{
    Fixture f;
    QByteArray controlOnly = mdGame("", 0x400, 1);
    // A name made of control bytes alone comes out empty, which leaves two blanks between the
    // brackets. In the other game ':' and '?' each become '_'.
    controlOnly.replace(0x120, 48, QByteArray(48, '\x01'));
    const QByteArray forbidden = mdGame("A:B?C", 0x400, 2);
    f.input(controlOnly + forbidden);
    f.menu->setChecked(false);
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(2)});
    QCOMPARE(f.outputs(), (QStringList{QStringLiteral("menu (  ) SEGA MEGA DRIVE ( GAME ) 000001.bin"),
                                       QStringLiteral("menu ( A_B_C ) SEGA MEGA DRIVE ( GAME ) 000002.bin")}));
}

void SmartSplitTest::missingInput_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("no file") << false;
    QTest::newRow("a folder") << true;
}

void SmartSplitTest::missingInput()
{
    QFETCH(bool, folder);
    Fixture f;
    f.window.show();
    // Leaves a line in the log and a value in the gauge, to show that a refused start clears both.
    f.log->appendLine(kOk, QStringLiteral("earlier"));
    f.gauge->setProgress(5);
    if (folder)
        QDir(f.env.dir.path()).mkdir(QStringLiteral("none.bin"));
    f.edit->setText(QDir::toNativeSeparators(f.env.file(QStringLiteral("none.bin"))));
    // Starts with the focus on the run button, so finding it in the path box later proves that the
    // page moved it there.
    f.run->setFocus();
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44")});
    QVERIFY(f.log->lines().isEmpty());
    QTRY_VERIFY(f.edit->hasFocus());
    f.verifyIdle();
}

void SmartSplitTest::noKindTicked()
{
    Fixture f;
    // The input is a good file, so the missing kind is the only thing the page can object to.
    f.input(mdGame("A"));
    f.tickOnly({});
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS12")});
    QVERIFY(f.outputs().isEmpty());
    f.verifyIdle();
}

void SmartSplitTest::stopAtTheFirstPumpIsNeverLost()
{
    Fixture f;
    f.input(QByteArray(0x200, '\0') + mdGame("A"));
    int pumps = 0;
    bool runningLayout = false;
    f.ui().onProcessEvents = [&] {
        // Acts at the first pump alone; later pumps of the same run must not press Stop again.
        if (pumps++ > 0)
            return;
        runningLayout = f.run->width() == SmartSplitPage::kRunningWidth && !f.stop->isHidden() && !f.run->isEnabled() &&
                        f.run->text() == f.rt("BT21");
        f.stop->click();
        // Back to the idle look at once, but no second run can start inside this one.
        QCOMPARE(f.run->width(), SmartSplitPage::kIdleWidth);
        QVERIFY(f.stop->isHidden());
        QVERIFY(!f.run->isEnabled());
        // Called directly because click() does nothing on a disabled button. A start from inside
        // the running one must be ignored, or the checks after the run would find a message or a
        // file.
        f.page->BTNACTIONDIVSMARTClick();
    };
    f.run->click();
    // Also proves that the hook ran at all, as the flag starts as false.
    QVERIFY(runningLayout);
    QVERIFY(f.ui().messages.isEmpty());
    QVERIFY(f.outputs().isEmpty());
    f.verifyIdle();
}

void SmartSplitTest::stopInTheSecondPassKeepsTheFirstPassFiles()
{
    Fixture f;
    const QByteArray md = mdGame("ALPHA", 0x1000, 1);
    const QByteArray gen = game("SEGA GENESIS    ", "BETA", 0x1000, "GM", -1, 2);
    f.input(QByteArray(0x200, '\0') + md + gen);
    f.onEachPump([&] {
        // The colour tells which pass is running; row 1 is Genesis, the second. Stop hides itself
        // once pressed, so the second condition keeps later pumps from pressing it again.
        if (f.gauge->barColor() == kKindRows[1].colour && !f.stop->isHidden())
            f.stop->click();
    });
    f.run->click();
    QVERIFY(f.ui().messages.isEmpty());
    // What the first pass wrote stays on disk and in the log. A stopped run shows no message, not
    // even the count so far.
    QCOMPARE(f.outputs(), QStringList{QStringLiteral("menu ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin")});
    QCOMPARE(f.log->lines().size(), 1);
    f.verifyIdle();
}

void SmartSplitTest::stopAtTheStartOfAPassThatFindsNothing()
{
    Fixture f;
    // Under one progress step, and nothing of the 32X pass: that pass asks nothing of its own.
    f.input(QByteArray(0x200, '\0') + mdGame("A"));
    f.onEachPump([&] {
        // Row 2 is the 32X, the last of the three kinds ticked at the start, so the Mega Drive
        // file is already written when Stop is pressed.
        if (f.gauge->barColor() == kKindRows[2].colour && !f.stop->isHidden())
            f.stop->click();
    });
    f.run->click();
    QVERIFY(f.ui().messages.isEmpty());
    QCOMPARE(f.outputs(), QStringList{QStringLiteral("menu ( A ) SEGA MEGA DRIVE ( GAME ) 000001.bin")});
    f.verifyIdle();
}

void SmartSplitTest::stopTwiceAndAfterTheEnd()
{
    Fixture f;
    f.input(QByteArray(0x200, '\0') + mdGame("A"));
    int pumps = 0;
    f.ui().onProcessEvents = [&] {
        if (pumps++ > 0)
            return;
        f.page->BTNStopSMARTClick();
        f.page->BTNStopSMARTClick();
    };
    f.run->click();
    QVERIFY(f.ui().messages.isEmpty());
    f.verifyIdle();
    f.ui().onProcessEvents = nullptr;
    // A stop with no run going must change nothing and must not be remembered: the next run still
    // finds its game.
    f.page->BTNStopSMARTClick();
    f.verifyIdle();
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(1)});
    f.page->BTNStopSMARTClick();
    f.verifyIdle();
}

void SmartSplitTest::passStartsPumpOnlyWhenDue()
{
    Fixture f;
    // A small file without a console name makes nine very short passes. If each of them pumped at
    // its start, there would be at least nine calls, against a limit of 2 when less than one
    // interval has passed.
    f.input(test::pseudoRandomBytes(0x1000, 3));
    for (const KindRow& k : kKindRows)
        f.control<QCheckBox>(k.box)->setChecked(true);
    QElapsedTimer clock;
    // Started before the click, so the measured time covers the whole run and the limit is never
    // set too low.
    clock.start();
    f.run->click();
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(f.ui().messages, QStringList{f.found(0)});
    // The pumps at the run's start and end, and one more per interval at most.
    QVERIFY2(f.ui().processEventsCalls <= 2 + elapsed / ToolRun::kPumpIntervalMs,
             qPrintable(QStringLiteral("%1 pumps in %2 ms").arg(f.ui().processEventsCalls).arg(elapsed)));
}

void SmartSplitTest::passGaugeSpansAllPassesInSixtyFourBits()
{
    Fixture f;
    const QString path = f.input(QByteArray());
    QFile sparse(path);
    QVERIFY(sparse.resize(qint64(512) << 20)); // sparse: no bytes written
    for (const KindRow& k : kKindRows)
        f.control<QCheckBox>(k.box)->setChecked(true);
    qint64 max1 = 0, maxPass = 0;
    // Reads both maximums at the first pump, by which time they are set, and stops there, so the
    // large file is not scanned nine times.
    f.ui().onProcessEvents = [&] {
        if (max1 != 0)
            return;
        max1 = f.gauge1->maxValue();
        maxPass = f.gauge->maxValue();
        f.stop->click();
    };
    f.run->click();
    // 9 * 536870912 = 4831838208, which is more than 2^32 = 4294967296, so a 32-bit maximum would
    // have wrapped.
    QCOMPARE(max1, qint64(9) * (qint64(512) << 20));
    QCOMPARE(maxPass, qint64(512) << 20);
}

void SmartSplitTest::outputThatCannotBeWrittenShowsTheErrorBox()
{
    Fixture f;
    const QByteArray all = QByteArray(0x200, '\0') + mdGame("A", 0x1000, 1) + mdGame("B", 0x1000, 2);
    const QString path = f.input(all);
    // A folder in the way of the second name (root writes into read-only folders).
    QDir(f.env.dir.path()).mkpath(QStringLiteral("menu ( B ) SEGA MEGA DRIVE ( GAME ) 000002.bin/inside"));
    f.run->click();
    // A failed write ends the run with one error box and no count. The file written before it
    // stays, and the input keeps its bytes.
    QCOMPARE(f.ui().errors.size(), 1);
    QVERIFY(f.ui().messages.isEmpty());
    QCOMPARE(f.outputs(), QStringList{QStringLiteral("menu ( A ) SEGA MEGA DRIVE ( GAME ) 000001.bin")});
    QCOMPARE(test::readAll(path), all);
    f.verifyIdle();
}

void SmartSplitTest::outputNeverReplacesTheInput()
{
    Fixture f;
    const QByteArray all = QByteArray(0x200, '\0') + mdGame("A", 0x1000, 1) + mdGame("B", 0x1000, 2);
    const QString path = f.input(all);
    // The first ROM's name reaches the input itself.
    const QString first = f.env.file(QStringLiteral("menu ( A ) SEGA MEGA DRIVE ( GAME ) 000001.bin"));
    // A link with the name of the first output leads to menu.bin. Writing through it would
    // overwrite the file the run is still reading.
    QVERIFY(QFile::link(path, first));
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.found(1)});
    // The page refuses this one ROM with an error line that names the path, then goes on with the
    // next.
    QCOMPARE(f.log->lines().first(), (LogLine{f.rt("MS45") + QLatin1Char(' ') + first, kError}));
    QCOMPARE(test::readAll(path), all);
    QVERIFY(QFileInfo(first).isSymLink());
    // The refused ROM used up no number, so B becomes 000001 although it is the second game in the
    // file.
    QCOMPARE(f.output(QStringLiteral("menu ( B ) SEGA MEGA DRIVE ( GAME ) 000001.bin")), mdGame("B", 0x1000, 2));
}

void SmartSplitTest::openChoosesOnlyAnExistingFile()
{
    Fixture f;
    const QString path = f.putFile(QStringLiteral("menu.bin"), mdGame("A"));
    f.ui().openFileAnswers.enqueue(path);
    f.open->click();
    QCOMPARE(f.edit->text(), path);
    QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("OpenROMSmart"));
    QCOMPARE(f.ui().dialogs.last().filter, f.context.mdRomFilter);
    // Nothing was created at this path, so the page shows its message and keeps the path it had.
    f.ui().openFileAnswers.enqueue(QDir::toNativeSeparators(f.env.file(QStringLiteral("none.bin"))));
    f.open->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44")});
    QCOMPARE(f.edit->text(), path);
    f.open->click(); // cancelled
    QCOMPARE(f.edit->text(), path);
    QCOMPARE(f.ui().messages.size(), 1);
}

ORV_GUI_TEST_MAIN(SmartSplitTest)
#include "smartsplit_test.moc"
