/*
 * Runs the byte swap page through its own widgets: a test writes source files, adds their paths to
 * the list, clicks the run button, then compares the log lines, message boxes and files on disk
 * with what it expects. Expected texts are looked up by key (MS.. for messages, FL.. for the tag
 * in a copy's name). The onProcessEvents hook lets a test act while a run is still going on.
 */
#include "gui/listpagetest.h"

#include "platform/core/errors.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "romtools/core/swapfill.h"
#include "romtools/pages/byteswappage.h"

#include <QComboBox>

using namespace orv;

namespace {

struct Fixture : test::ListPage<ByteSwapPage> {
    Fixture() : ListPage("TSByteSwap", "ListSWAP", "LOGSWAPRE", "BTNACTIONSB") {}
    // CBsw1 takes the high and CBsw2 the low hex digit of the byte that pads a source of odd
    // length, each as an index from 0 to 15.
    void setOddByte(int high, int low)
    {
        control<QComboBox>("CBsw1")->setCurrentIndex(high);
        control<QComboBox>("CBsw2")->setCurrentIndex(low);
    }
};

// Works out the expected copy apart from the page. The pad goes on before the swap, so it ends up
// in front of the last source byte: AABBCC with pad 00 becomes AABBCC00, then BBAA00CC.
QByteArray swapped(QByteArray b, char odd)
{
    if (b.size() % 2)
        b.append(odd);
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        std::swap(b[i], b[i + 1]);
    return b;
}

} // namespace

// Each slot builds its own Fixture, so the tests share no list, log or files.
class ByteSwapPageTest : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void mixedListGivesLinesInOrderAndExactCopies();
    void emptyListShowsMs19Only();
    void copyOverAnotherListedSourceIsRefused();
    void emptySourceGivesItsLineBeforeTheListedCopyGuard();
    void tagWithSlashStaysInTheSourceFolder();
    void secondStartAndListEditsDuringARun();
    void unwritableOutputLeavesNothing();
};

void ByteSwapPageTest::defaults()
{
    Fixture f;
    QCOMPARE(f.control<QComboBox>("CBsw1")->currentText(), QStringLiteral("F"));
    QCOMPARE(f.control<QComboBox>("CBsw2")->count(), 16);
    QCOMPARE(f.run->text(), QStringLiteral("Swap Bytes"));
    QVERIFY(f.control<Gauge>("GaugeSB"));
}

void ByteSwapPageTest::mixedListGivesLinesInOrderAndExactCopies()
{
    Fixture f;
    // The first box starts at F, so the pad is set to 00 here to make the expected bytes known.
    f.setOddByte(0, 0);
    const QByteArray even = test::hexBytes("01020304"), odd = test::hexBytes("AABBCC");
    const QByteArray inverted = test::romImage(0x401, "ESAG");
    const QString pEven = f.put(QStringLiteral("even.md"), even), pOdd = f.put(QStringLiteral("odd.bin"), odd);
    const QString pInv = f.put(QStringLiteral("inv.bin"), inverted);
    const QString pEmpty = f.put(QStringLiteral("empty.bin"), {});
    // gone.bin is a path with no file behind it, and dir.bin is a folder despite its extension;
    // both must end in MS46.
    const QString pMissing = f.file(QStringLiteral("gone.bin")), pFolder = f.folder(QStringLiteral("dir.bin"));
    f.list->addItems({pEven, pOdd, pInv, pEmpty, pMissing, pFolder});
    f.run->click();

    // Six items give seven lines, in list order: inv.bin gets a notice first and then its result,
    // tagged FL04 instead of FL03.
    QCOMPARE(f.log->lines(), (QList<LogLine>{
                                 f.green(pEven, QStringLiteral("even"), "FL03"),
                                 f.green(pOdd, QStringLiteral("odd"), "FL03"),
                                 {pInv + QLatin1Char(' ') + f.rt("MS21"), 255},
                                 f.green(pInv, QStringLiteral("inv"), "FL04"),
                                 f.red("MS52", pEmpty),
                                 f.red("MS46", pMissing),
                                 f.red("MS46", pFolder),
                             }));
    // MS18 comes before MS20 when an item was refused; a run in which each item succeeds shows
    // MS20 alone.
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS18"), f.rt("MS20")}));
    QCOMPARE(test::readAll(f.tagged(QStringLiteral("even"), "FL03")), test::hexBytes("02010403"));
    QCOMPARE(test::readAll(f.tagged(QStringLiteral("odd"), "FL03")), test::hexBytes("BBAA00CC"));
    QCOMPARE(test::readAll(f.tagged(QStringLiteral("inv"), "FL04")), swapped(inverted, 0));
    QCOMPARE(test::readAll(pInv), inverted);
    QCOMPARE(test::readAll(pOdd), odd);
    QVERIFY(!QFile::exists(f.tagged(QStringLiteral("empty"), "FL03")));
    QCOMPARE(f.list->currentRow(), 0);
    QCOMPARE(f.gauge1->progress(), 0);
    QCOMPARE(f.control<Gauge>("GaugeSB")->progress(), 0);
}

void ByteSwapPageTest::emptyListShowsMs19Only()
{
    Fixture f;
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS19")});
}

void ByteSwapPageTest::copyOverAnotherListedSourceIsRefused()
{
    Fixture f;
    const QByteArray a = test::hexBytes("0102"), b = test::hexBytes("0304");
    const QString pA = f.put(QStringLiteral("a.bin"), a);
    // Listed after a.bin, and named as a.bin's copy would be.
    const QString pB = f.put(QStringLiteral("a ") + f.rt("FL03") + QStringLiteral(".bin"), b);
    f.list->addItems({pA, pB});
    f.run->click();
    // Writing a.bin's copy would destroy pB before its turn, so a.bin is refused and pB is still
    // swapped into a copy of its own.
    QCOMPARE(f.log->lines(),
             (QList<LogLine>{f.red("MS45", pA), f.green(pB, QFileInfo(pB).completeBaseName(), "FL03")}));
    QCOMPARE(test::readAll(pB), b);
    QCOMPARE(test::readAll(pA), a);
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS18"), f.rt("MS20")}));

    // Listed before a.bin, it is read first; a.bin's copy then replaces it, as
    // a second run replaces the copies of the first.
    f.ui().messages.clear();
    f.list->clear();
    f.list->addItems({pB, pA});
    f.run->click();
    // The log holds the second run's lines alone, so a new run starts by emptying it.
    QCOMPARE(f.log->lines(), (QList<LogLine>{f.green(pB, QFileInfo(pB).completeBaseName(), "FL03"),
                                             f.green(pA, QStringLiteral("a"), "FL03")}));
    QCOMPARE(test::readAll(pB), test::hexBytes("0201"));
    // 0403 is the swap of pB's old content 0304, which proves pB was read before a.bin's copy
    // replaced it.
    QCOMPARE(test::readAll(f.file(QFileInfo(pB).completeBaseName() + QStringLiteral(" ( Swaped_Bytes ).bin"))),
             test::hexBytes("0403"));
}

void ByteSwapPageTest::emptySourceGivesItsLineBeforeTheListedCopyGuard()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), {});
    const QString b = f.put(QStringLiteral("a ") + f.rt("FL03") + QStringLiteral(".bin"), test::hexBytes("0304"));
    f.list->addItems({a, b});
    f.run->click();
    // Both refusals fit a.bin here; MS52 instead of MS45 shows that emptiness is checked first.
    QCOMPARE(f.log->lines(), (QList<LogLine>{f.red("MS52", a), f.green(b, QFileInfo(b).completeBaseName(), "FL03")}));
    QCOMPARE(test::readAll(b), test::hexBytes("0304"));
}

void ByteSwapPageTest::tagWithSlashStaysInTheSourceFolder()
{
    Fixture f;
    f.language.runtime.set(QStringLiteral("FL03"), QStringLiteral("../up"));
    const QString pA = f.put(QStringLiteral("a.bin"), test::hexBytes("0102"));
    f.list->addItem(pA);
    f.run->click();
    // The slash in the tag becomes an underscore; left in, it would split the name into a folder
    // and a file.
    QCOMPARE(test::readAll(f.file(QStringLiteral("a .._up.bin"))), test::hexBytes("0201"));
    QCOMPARE(f.log->lines().value(0).text, QStringLiteral("OK: ") + pA + QStringLiteral(" --> ( a .._up.bin )"));
}

void ByteSwapPageTest::secondStartAndListEditsDuringARun()
{
    Fixture f;
    // Large enough for the run to let messages through while it swaps.
    const QString a = f.put(QStringLiteral("a.bin"), QByteArray(64 << 20, '\x5A'));
    const QString b = f.put(QStringLiteral("b.bin"), test::romImage(0x900));
    f.list->addItems({a, b});
    int pumps = 0;
    f.ui().onProcessEvents = [&] {
        // Acts on the first pass alone. The second start must be ignored, and clearing the list
        // must not shorten a run already started.
        if (pumps++ == 0) {
            f.run->click();
            f.list->clear();
        }
    };
    f.run->click();
    f.ui().onProcessEvents = nullptr;
    // Without a single pass through the hook, the checks below would prove nothing.
    QVERIFY(pumps > 0);
    QCOMPARE(f.log->lines().size(), 2);
    QCOMPARE(f.files(), (QStringList{QStringLiteral("a ( Swaped_Bytes ).bin"), QStringLiteral("a.bin"),
                                     QStringLiteral("b ( Swaped_Bytes ).bin"), QStringLiteral("b.bin")}));
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS20")});
    QVERIFY(!f.lock.held());
}

void ByteSwapPageTest::unwritableOutputLeavesNothing()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), test::hexBytes("0102"));
    // A folder that already has the copy's name makes creating the file fail.
    QDir(f.env.dir.path()).mkdir(QStringLiteral("a ( Swaped_Bytes ).bin"));
    f.list->addItem(a);
    f.run->click();
    QCOMPARE(f.ui().errors, QStringList{fromStd(cannotCreateText(toPath(f.tagged(QStringLiteral("a"), "FL03"))))});
    QVERIFY(f.ui().messages.isEmpty());
    QCOMPARE(f.files(), QStringList{QStringLiteral("a.bin")});
    QVERIFY(!f.lock.held());
}

ORV_GUI_TEST_MAIN(ByteSwapPageTest)
#include "byteswappage_test.moc"
