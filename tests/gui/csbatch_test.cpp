/*
 * Drives the batch checksum tab through its real controls and compares the log lines, message
 * boxes and files on disk with what the test works out itself. Most tests build a Fixture, write
 * ROM images into its folder, put their paths in the list and click the run button; fixedCopy and
 * okLine then give the expected bytes and text. WindowFixture builds the whole main window
 * instead, because file drops are routed there by the last mouse move. Tests build their own
 * fixture, so list, log and files do not carry over between them.
 */
#include "gui/listpagetest.h"

#include "app/mainpages.h"

#include "platform/core/errors.h"
#include "platform/gauge.h"
#include "platform/logpane.h"
#include "platform/text.h"
#include "romtools/core/header.h"
#include "romtools/pages/csbatchpage.h"
#include "shell/droprouter.h"
#include "shell/tform1.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <random>

using namespace orv;
using orv::test::GuiEnv;

namespace {

QByteArray image(int size, const char* tag = "SEGA", unsigned seed = 1)
{
    return test::romImage(size, tag, seed);
}

// Makes a separate copy, so the header edits done in fixedCopy never reach the source image that
// later comparisons rely on.
std::vector<std::uint8_t> bytes(const QByteArray& b)
{
    return {b.begin(), b.end()};
}

// What the fixed copy of `source` must hold.
QByteArray fixedCopy(const QByteArray& source, bool setRomEnd)
{
    std::vector<std::uint8_t> img = bytes(source);
    // The sum is taken from the untouched image, before either header field is changed, and is
    // written last.
    const std::uint16_t sum = md::MegaDriveChecksum(img);
    if (setRomEnd)
        md::setRomEndAddress(img);
    md::writeChecksum(img, sum);
    // The constructor copies the bytes, which is needed because img ends with this function.
    return QByteArray(reinterpret_cast<const char*>(img.data()), static_cast<qsizetype>(img.size()));
}

// The tab on its own, with the English texts.
struct Fixture : test::TestPage<CsBatchPage> {
    // Base classes are initialised before members, so TestPage is already built when these
    // pointers are looked up by name. Each name has to match a control on the page.
    QListWidget* list = control<QListWidget>("ListCS");
    LogPane* log = control<LogPane>("LOGCSRE");
    QPushButton* run = control<QPushButton>("BTNACTIONCS");
    QCheckBox* romEnd = control<QCheckBox>("CBTAMCS");
    Fixture() : TestPage("TSCSMD") {}
    QString put(const QString& name, const QByteArray& data)
    {
        const QString path = env.file(name);
        test::writeAll(path, data);
        return path;
    }
    // Gives the path of the copy for a base name without extension: "game" becomes "game (
    // Fixed_CS ).bin". The copy ends in .bin even when the source was game.md.
    QString out(const QString& name) const { return env.file(name + QStringLiteral(" ( Fixed_CS ).bin")); }
};

// The tab in the main window, for what the window adds: drops anywhere on it.
struct WindowFixture {
    GuiEnv env;
    // Declared after env, so the window is built once the environment exists and is destroyed
    // before it.
    TForm1 form{mainWindowPages()};
    QListWidget* list = form.control<QListWidget>(QStringLiteral("ListCS"));
};

// The new checksum is read back from the expected copy, so the line and the file are held to the
// same value. With an empty oldCs the text starts "OK: (CS:  --> " with two spaces, a gap the
// mixed list test fills in afterwards.
QString okLine(const QString& path, const char* oldCs, const QByteArray& fixed, const QString& base)
{
    const QString newCs = fromStd(md::checksumText(md::readBigEndian16(bytes(fixed), md::kChecksumOffset)));
    return QStringLiteral("OK: (CS: ") + QString::fromLatin1(oldCs) + QStringLiteral(" --> ") + newCs +
           QStringLiteral(") ") + path + QStringLiteral(" --> ( ") + base + QStringLiteral(" ( Fixed_CS ).bin )");
}

// Sends the move straight to the widget, so the result does not depend on where the real pointer
// is. For a list, pass its viewport, which is the widget that receives mouse events in a Qt scroll
// area.
void moveOver(QWidget* w)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

// QtTest runs the private slots one by one; the slot ending in _data is not a test but supplies
// the rows for the slot of the same name.
class CsBatchTest : public QObject {
    Q_OBJECT
private slots:
    void mixedListGivesExactLinesAndLeavesSources();
    void emptyListShowsMs19ThenMs51();
    void everyFileFailing();
    void shortAndOddImages_data();
    void shortAndOddImages();
    void ownOutputAgainAddsSecondTag();
    void outputOverAnUnreadSourceOrItsOwnIsRefused();
    void secondStartAndEditsDuringARunAreHarmless();
    void unwritableOutputShowsErrorAndLeavesNoFile();
    void markupInNamesStaysText();
    void listButtons();
    void dropGoesToTheListTheMouseLastMovedOver();
    void tagWithSlashStaysInTheSourceFolder();
};

void CsBatchTest::mixedListGivesExactLinesAndLeavesSources()
{
    Fixture f;
    // Three outcomes: SEGA is fixed, ESAG is refused with MS10 and gets no copy, and an unknown
    // tag is reported with MS11 but fixed all the same.
    const QByteArray good = image(0x20000), inverted = image(0x400, "ESAG"), unknown = image(0x401, "ABCD", 2);
    const QString pGood = f.put(QStringLiteral("game.md"), good);
    const QString pInv = f.put(QStringLiteral("inv.bin"), inverted);
    const QString pUnk = f.put(QStringLiteral("unk.bin"), unknown);
    const QString pMissing = f.env.file(QStringLiteral("missing.bin"));
    QDir(f.env.dir.path()).mkdir(QStringLiteral("folder.bin"));
    const QString pFolder = f.env.file(QStringLiteral("folder.bin"));
    f.list->addItems({pGood, pInv, pUnk, pMissing, pFolder});
    f.run->click();

    const QByteArray fixedGood = fixedCopy(good, false), fixedUnk = fixedCopy(unknown, false);
    // Five list entries give six lines, in list order, because the unknown tag logs its MS11 line
    // and then its OK line. A missing file and a folder both end as MS46.
    const QList<LogLine> expected{
        {okLine(pGood, "", fixedGood, QStringLiteral("game")), 0x8000},
        {f.rt("MS10") + QLatin1Char(' ') + pInv, 255},
        {f.rt("MS11") + QLatin1Char(' ') + pUnk, 255},
        {okLine(pUnk, "", fixedUnk, QStringLiteral("unk")), 0x8000},
        {f.rt("MS46") + QLatin1Char(' ') + pMissing, 255},
        {f.rt("MS46") + QLatin1Char(' ') + pFolder, 255},
    };
    QList<LogLine> lines = f.log->lines();
    // The old checksum is the source's own; fill it in from the files.
    const auto oldCs = [](const QByteArray& src) {
        return fromStd(md::checksumText(md::readBigEndian16(bytes(src), md::kChecksumOffset)));
    };
    QList<LogLine> want = expected;
    // Entries 0 and 3 are the OK lines. The search text holds the two spaces left by the empty
    // oldCs, so only that gap is replaced.
    want[0].text.replace(QStringLiteral("(CS:  -->"), QStringLiteral("(CS: ") + oldCs(good) + QStringLiteral(" -->"));
    want[3].text.replace(QStringLiteral("(CS:  -->"),
                         QStringLiteral("(CS: ") + oldCs(unknown) + QStringLiteral(" -->"));
    QCOMPARE(lines, want);
    // MS18 appears when some file was not fixed, and MS20 follows when at least one was. With
    // nothing fixed, the closing message is MS51, as the next two tests show.
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS18"), f.rt("MS20")}));
    QCOMPARE(test::readAll(f.out(QStringLiteral("game"))), fixedGood);
    QCOMPARE(test::readAll(f.out(QStringLiteral("unk"))), fixedUnk);
    QVERIFY(!QFile::exists(f.out(QStringLiteral("inv"))));
    QCOMPARE(test::readAll(pGood), good);
    QCOMPARE(test::readAll(pInv), inverted);
    QCOMPARE(f.list->currentRow(), 0);
    QCOMPARE(f.gauge1->progress(), 0);
}

void CsBatchTest::emptyListShowsMs19ThenMs51()
{
    Fixture f;
    f.run->click();
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS19"), f.rt("MS51")}));
    QVERIFY(f.log->lines().isEmpty());
}

void CsBatchTest::everyFileFailing()
{
    Fixture f;
    // One file that was never written and one with the ESAG tag: each gives a single line and
    // neither gives a copy.
    f.list->addItems({f.env.file(QStringLiteral("a.bin")), f.put(QStringLiteral("b.bin"), image(0x300, "ESAG"))});
    f.run->click();
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS18"), f.rt("MS51")}));
    QCOMPARE(f.log->lines().size(), 2);
}

void CsBatchTest::shortAndOddImages_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("romEnd");
    // The sizes sit on header edges. 0x103 cuts the last tag letter, 0x18F keeps only the first
    // byte of the checksum word at 0x18E, and 0x1A7 lacks the last byte of the ROM end address.
    // 0x200 is a header with no data, while 0x201 and 0x20001 leave an odd byte at the end. Each
    // size runs with and without the ROM end option, giving 16 rows.
    for (int size : {0, 0x100, 0x103, 0x18F, 0x1A7, 0x200, 0x201, 0x20001})
        for (bool romEnd : {false, true})
            QTest::addRow("%x%s", size, romEnd ? " romEnd" : "") << size << romEnd;
}

void CsBatchTest::shortAndOddImages()
{
    QFETCH(int, size);
    QFETCH(bool, romEnd);
    Fixture f;
    const QByteArray src = image(size, "SEGA", static_cast<unsigned>(size));
    f.list->addItem(f.put(QStringLiteral("s.bin"), src));
    f.romEnd->setChecked(romEnd);
    f.run->click();
    const QByteArray fixed = fixedCopy(src, romEnd);
    QCOMPARE(test::readAll(f.out(QStringLiteral("s"))), fixed);
    QCOMPARE(test::readAll(f.env.file(QStringLiteral("s.bin"))), src);
    // A tag the short file cannot hold: the MS11 line, then the fix.
    const bool tagged = size >= 0x104;
    QCOMPARE(f.log->lines().size(), tagged ? 1 : 2);
    // The old checksum shows the bytes the image has, zero for the missing ones.
    std::vector<std::uint8_t> before = bytes(src);
    if (romEnd)
        md::setRomEndAddress(before);
    const QString oldCs = fromStd(md::checksumText(md::readBigEndian16(before, md::kChecksumOffset)));
    QVERIFY(f.log->lines().last().text.startsWith(QStringLiteral("OK: (CS: ") + oldCs + QStringLiteral(" --> ")));
    // The sum starts at 0x200, so an image up to that size has nothing to add and its new checksum
    // is 0000. From 0x201 on there is data, and the value is covered by the file comparison above.
    if (size <= 0x200)
        QVERIFY(f.log->lines().last().text.contains(QStringLiteral("--> 0000)")));
}

void CsBatchTest::ownOutputAgainAddsSecondTag()
{
    Fixture f;
    f.list->addItem(f.put(QStringLiteral("g.bin"), image(0x1000)));
    f.run->click();
    f.list->clear();
    f.list->addItem(f.out(QStringLiteral("g")));
    f.run->click();
    const QByteArray once = test::readAll(f.out(QStringLiteral("g")));
    // The base name is now "g ( Fixed_CS )", so the tag is added once more. The checksum field
    // lies outside the summed range, so the second pass finds the same sum and the bytes do not
    // change.
    QCOMPARE(test::readAll(f.env.file(QStringLiteral("g ( Fixed_CS ) ( Fixed_CS ).bin"))), once);
}

void CsBatchTest::outputOverAnUnreadSourceOrItsOwnIsRefused()
{
    Fixture f;
    const QByteArray g = image(0x1000), later = image(0x1200, "SEGA", 5), self = image(0x900, "SEGA", 6);
    const QString pG = f.put(QStringLiteral("g.bin"), g);
    // g's copy would replace the listed source read after it.
    const QString pLater = f.put(QStringLiteral("g ( Fixed_CS ).bin"), later);
    // s's copy name is a second name of s itself.
    const QString pSelf = f.put(QStringLiteral("s.bin"), self);
    // A hard link gives one file two unrelated names, so comparing path text would not reveal that
    // writing the copy overwrites the source.
    std::filesystem::create_hard_link(toPath(pSelf), toPath(f.out(QStringLiteral("s"))));
    f.list->addItems({pG, pLater, pSelf});
    f.run->click();

    const QList<LogLine> lines = f.log->lines();
    QCOMPARE(lines.size(), 3);
    // Refusing g leaves the later entry's file as it was, and the run goes on to the next entry
    // instead of stopping.
    QCOMPARE(lines[0], (LogLine{f.rt("MS45") + QLatin1Char(' ') + pG, 255}));
    QVERIFY(lines[1].text.startsWith(QStringLiteral("OK: ")));
    QCOMPARE(lines[2], (LogLine{f.rt("MS45") + QLatin1Char(' ') + pSelf, 255}));
    QCOMPARE(test::readAll(pLater), later); // read intact, then fixed into its own copy
    QCOMPARE(test::readAll(f.out(QStringLiteral("g ( Fixed_CS )"))), fixedCopy(later, false));
    QCOMPARE(test::readAll(pSelf), self);
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS18"), f.rt("MS20")}));
}

void CsBatchTest::secondStartAndEditsDuringARunAreHarmless()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), image(0x800)), b = f.put(QStringLiteral("b.bin"), image(0x900));
    f.list->addItems({a, b});
    int reentered = 0;
    f.ui().onProcessEvents = [&] {
        // The counter goes up before the nested click, so the block runs once even if that click
        // lets messages through again.
        if (reentered++ == 0) {
            f.run->click();  // ignored while the run lets messages through
            f.list->clear(); // the run goes on over the list it started with
        }
    };
    f.run->click();
    // The handler refers to locals of this test by reference, and they are destroyed before the
    // fixture, so it is removed here.
    f.ui().onProcessEvents = nullptr;
    QCOMPARE(f.log->lines().size(), 2);
    QVERIFY(QFile::exists(f.out(QStringLiteral("a"))));
    QVERIFY(QFile::exists(f.out(QStringLiteral("b"))));
    // MS20 alone means that no file failed and that the nested start added no message of its own.
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS20")});
    QVERIFY(!f.lock.held());
}

void CsBatchTest::unwritableOutputShowsErrorAndLeavesNoFile()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), image(0x800));
    QDir(f.env.dir.path()).mkdir(QStringLiteral("a ( Fixed_CS ).bin")); // the output name is taken by a folder
    f.list->addItems({a, f.put(QStringLiteral("b.bin"), image(0x800))});
    f.run->click();
    // Unlike a missing source, which costs one log line, an output that cannot be created raises
    // an error box and ends the run before b.bin is reached.
    QCOMPARE(f.ui().errors, QStringList{fromStd(cannotCreateText(toPath(f.out(QStringLiteral("a")))))});
    QVERIFY(f.ui().messages.isEmpty()); // the run ended there
    QVERIFY(!QFile::exists(f.out(QStringLiteral("b"))));
    // Only plain files are listed, so the blocking folder is left out and any partial output would
    // show up as an extra name. Sorting without regard to case puts IDIOM.INI after b.bin; by
    // character code it would come first.
    QStringList files = QDir(f.env.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    files.sort(Qt::CaseInsensitive);
    QCOMPARE(files, (QStringList{QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("IDIOM.INI")}));
    QVERIFY(!f.lock.held());
    QCOMPARE(f.gauge1->progress(), 0); // the error box leaves no gauge half-way
    QCOMPARE(f.control<Gauge>("GaugeCS")->progress(), 0);
    f.run->click(); // and the tool can run again
    // The folder still blocks the name, so a second error proves that the run really started
    // again.
    QCOMPARE(f.ui().errors.size(), 2);
}

void CsBatchTest::markupInNamesStaysText()
{
    Fixture f;
    // The file is never created, so its path reaches the log through the MS46 line. If the log
    // took it as HTML, the b tags would vanish from the plain text.
    const QString p = f.env.file(QStringLiteral("<b>x</b>.bin"));
    f.list->addItem(p);
    f.run->click();
    QCOMPARE(f.log->toPlainText(), f.rt("MS46") + QLatin1Char(' ') + p);
}

void CsBatchTest::listButtons()
{
    Fixture f;
    f.ui().openFilesAnswers.enqueue({QStringLiteral("/r/1.bin"), QStringLiteral("/r/2.bin")});
    f.control<QPushButton>("BTNADDCS")->click();
    // The same path is added a second time and kept, so the count becomes 3: duplicates are not
    // filtered, and the paths need not exist.
    f.ui().openFilesAnswers.enqueue({QStringLiteral("/r/1.bin")});
    f.control<QPushButton>("BTNADDCS")->click();
    QCOMPARE(f.ui().dialogs.last().filter, f.context.mdRomFilter);
    QCOMPARE(f.list->count(), 3);
    // No answer is queued for this click, which the test uses as a cancelled dialog.
    f.control<QPushButton>("BTNADDCS")->click(); // cancel
    QCOMPARE(f.list->count(), 3);
    // With no row selected, the button shows MS48 and removes nothing.
    f.control<QPushButton>("BTNDELCS")->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS48")});
    // Row 1 is /r/2.bin, so the two equal entries remain and move together.
    f.list->setCurrentRow(1);
    f.control<QPushButton>("BTNDELCS")->click();
    QCOMPARE(f.list->item(0)->text(), QStringLiteral("/r/1.bin"));
    QCOMPARE(f.list->item(1)->text(), QStringLiteral("/r/1.bin"));
    f.control<QPushButton>("BTNCLEARCS")->click();
    QCOMPARE(f.list->count(), 0);
}

void CsBatchTest::dropGoesToTheListTheMouseLastMovedOver()
{
    WindowFixture f;
    f.form.show();
    const QStringList three{QStringLiteral("/r/a.bin"), QStringLiteral("/r/b.bin"), QStringLiteral("/r/c.bin")};
    moveOver(f.list->viewport());
    QVERIFY(f.form.router()->isMarked(DropRouter::CsList));
    f.form.WMDropFiles(three);
    QCOMPARE(f.list->count(), 3);
    QCOMPARE(f.list->item(2)->text(), QStringLiteral("/r/c.bin"));

    // Switching tabs by their headers keeps the mark.
    f.form.findChild<QTabWidget*>(QStringLiteral("Pagecontrol"))->setCurrentIndex(1);
    // The mark outlives the tab change, so this drop still lands in the list: 3 + 1 = 4.
    f.form.WMDropFiles({three[0]});
    QCOMPARE(f.list->count(), 4);

    // The button clears the mark when the mouse moves over it, so the next three files are not
    // added and the count stays at 4.
    moveOver(f.form.control<QPushButton>(QStringLiteral("BTNADDCS")));
    QVERIFY(!f.form.router()->isMarked(DropRouter::CsList));
    f.form.WMDropFiles(three);
    QCOMPARE(f.list->count(), 4);

    // A long path arrives whole.
    moveOver(f.list->viewport());
    // The path is 307 characters long (3 + 300 + 4), beyond the classic Windows limit of 260, so a
    // fixed buffer of that size would cut it.
    const QString longPath = QStringLiteral("/r/") + QString(300, QLatin1Char('x')) + QStringLiteral(".bin");
    f.form.WMDropFiles({longPath});
    QCOMPARE(f.list->item(4)->text(), longPath);

    // A move over a control that has no handler of its own leaves the mark.
    moveOver(f.form.control<QWidget>(QStringLiteral("Gauge1")));
    QVERIFY(f.form.router()->isMarked(DropRouter::CsList));
    // Panel1, unlike Gauge1, does react to the move and clears the mark.
    moveOver(f.form.control<QWidget>(QStringLiteral("Panel1")));
    QVERIFY(!f.form.router()->isMarked(DropRouter::CsList));
}

void CsBatchTest::tagWithSlashStaysInTheSourceFolder()
{
    Fixture f;
    // Replaces the tag text put between base name and extension; it has to be set before the run
    // builds the output name.
    f.language.runtime.set(QStringLiteral("FL06"), QStringLiteral("../up"));
    const QByteArray source = image(0x1000);
    const QString path = f.put(QStringLiteral("g.bin"), source);
    f.list->addItem(path);
    f.run->click();
    const QByteArray fixed = fixedCopy(source, false);
    // The slash becomes an underscore while the dots stay, giving "g .._up.bin". A slash left in
    // place would split the name into a folder part and a file part.
    QCOMPARE(test::readAll(f.env.file(QStringLiteral("g .._up.bin"))), fixed);
    QVERIFY(f.log->lines().value(0).text.endsWith(path + QStringLiteral(" --> ( g .._up.bin )")));
}

// CsBatchTest is declared in a .cpp file with Q_OBJECT, so its moc output has to be included here,
// after the class.
ORV_GUI_TEST_MAIN(CsBatchTest)
#include "csbatch_test.moc"
