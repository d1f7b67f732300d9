/*
 * Tests the page that interleaves two images into one, with HI bytes at even offsets and LO bytes
 * at odd ones, by working its own widgets. A test fills the two path boxes with files made in a
 * scratch folder, clicks the action button, then compares the recorded message boxes, the focus or
 * the bytes on disk. One test feeds the page with halves cut by the split page, which holds both
 * pages to the same byte order.
 */
#include "gui/onefilepagetest.h"

#include "platform/gauge.h"
#include "romtools/pages/hilojoinpage.h"
#include "romtools/pages/hilosplitpage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orv;
using orv::test::ShownPage;

namespace {

struct Fixture : ShownPage<HiLoJoinPage> {
    QLineEdit* hi = control<QLineEdit>("EDThi");
    QLineEdit* lo = control<QLineEdit>("EDTlo");
    QPushButton* action = control<QPushButton>("BTNACTIONHILO");
    Fixture() : ShownPage("TSJOINHILO") {}
    // The file name is language text plus .bin, so it follows the loaded language. Callers pass
    // the folder of the HI image, which is where the page writes.
    QString output(const QString& folder) const { return QDir(folder).filePath(rt("FL08") + QStringLiteral(".bin")); }
};

} // namespace

class HiLoJoinPageTest : public QObject {
    Q_OBJECT
private slots:
    void captions();
    void joinsHiAndLo_data();
    void joinsHiAndLo();
    void writesBesideTheHiImageAndReplacesAnEarlierOutput();
    void splitThenJoinGivesTheSource();
    void checksInOrder_data();
    void checksInOrder();
    void outputThatIsAnInputIsRefused_data();
    void outputThatIsAnInputIsRefused();
    void unwritableOutputGivesTheErrorBox();
    void openButtonsNameTheImage();
};

void HiLoJoinPageTest::captions()
{
    Fixture f;
    QCOMPARE(f.action->text(), f.context.lt("BT10"));
    QCOMPARE(f.control<QPushButton>("BTNOPENHI")->text(), f.context.lt("BT04"));
    QCOMPARE(f.control<QPushButton>("BTNOPENLO")->text(), f.context.lt("BT04"));
    QCOMPARE(f.control<QLabel>("EVENODD0")->text(), f.context.lt("TX55"));
    for (QWidget* box : std::initializer_list<QWidget*>{f.hi, f.lo})
        QVERIFY(f.takesFocusColours(box, f.action));
}

void HiLoJoinPageTest::joinsHiAndLo_data()
{
    QTest::addColumn<QByteArray>("hi");
    QTest::addColumn<QByteArray>("lo");
    QTest::addColumn<QByteArray>("joined");
    // HI may hold one byte more than LO: A0 A2 A4 with A1 A3 gives A0 A1 A2 A3 A4, the last HI
    // byte having no partner.
    QTest::newRow("LO one byte short") << QByteArray::fromHex("A0A2A4") << QByteArray::fromHex("A1A3")
                                       << QByteArray::fromHex("A0A1A2A3A4");
    QTest::newRow("equal sizes") << QByteArray::fromHex("0002") << QByteArray::fromHex("0103")
                                 << QByteArray::fromHex("00010203");
    QTest::newRow("one byte each") << QByteArray::fromHex("FF") << QByteArray::fromHex("00")
                                   << QByteArray::fromHex("FF00");
}

void HiLoJoinPageTest::joinsHiAndLo()
{
    QFETCH(QByteArray, hi);
    QFETCH(QByteArray, lo);
    QFETCH(QByteArray, joined);
    Fixture f;
    f.hi->setText(f.put(QStringLiteral("a ( HI ).bin"), hi));
    f.lo->setText(f.put(QStringLiteral("a ( LO ).bin"), lo));
    f.action->click();
    const QString out = f.output(f.env.dir.path());
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS49") + QChar(13) + out});
    QCOMPARE(test::readAll(out), joined);
    QCOMPARE(test::readAll(f.hi->text()), hi);
    QCOMPARE(test::readAll(f.lo->text()), lo);
    QCOMPARE(f.gauge1->progress(), 0);
}

void HiLoJoinPageTest::writesBesideTheHiImageAndReplacesAnEarlierOutput()
{
    Fixture f;
    QDir(f.env.dir.path()).mkdir(QStringLiteral("hi"));
    QDir(f.env.dir.path()).mkdir(QStringLiteral("lo"));
    f.hi->setText(f.put(QStringLiteral("hi/x.bin"), QByteArray::fromHex("11")));
    f.lo->setText(f.put(QStringLiteral("lo/y.bin"), QByteArray::fromHex("22")));
    const QString out = f.output(f.env.file(QStringLiteral("hi")));
    // The earlier output has 14 bytes and the new one 2, so overwriting without truncating would
    // leave a tail and fail the comparison.
    test::writeAll(out, QByteArray("earlier output"));
    f.action->click();
    QCOMPARE(test::readAll(out), QByteArray::fromHex("1122"));
    QCOMPARE(f.files(QStringLiteral("lo")), QStringList{QStringLiteral("y.bin")});
}

void HiLoJoinPageTest::splitThenJoinGivesTheSource()
{
    Fixture f;
    auto* splitPage = new HiLoSplitPage(f.addTab("TSDIVHILO"), f.context);
    f.languageStep(*splitPage);
    for (const qsizetype size : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype((3 << 20) + 1)}) {
        QByteArray source(size, '\0');
        // Since 7 * 512 is a multiple of 256, i * 7 alone would give the same bytes in each
        // 512-byte block. Adding i >> 9 makes neighbouring blocks differ: offset 0 holds 0 and
        // offset 512 holds 1, so swapped or repeated neighbours show up.
        for (qsizetype i = 0; i < size; ++i)
            source[i] = static_cast<char>(i * 7 + (i >> 9));
        const QString path = f.put(QStringLiteral("g.bin"), source);
        f.control<QLineEdit>("EDTdivhilo")->setText(path);
        f.control<QPushButton>("BTNACTIONDIVHILO")->click();
        f.hi->setText(f.env.file(QStringLiteral("g ( HI ).bin")));
        f.lo->setText(f.env.file(QStringLiteral("g ( LO ).bin")));
        // A one-byte source cannot make the round trip, because the join refuses an empty half.
        // last() is used since the split has already recorded its own message.
        if (size == 1) {
            f.action->click(); // the LO half of one byte is empty
            QCOMPARE(f.ui().messages.last(), f.rt("MS52") + QStringLiteral(" (LO-ROM)"));
            continue;
        }
        f.action->click();
        QCOMPARE(test::readAll(f.output(f.env.dir.path())), source);
    }
}

void HiLoJoinPageTest::checksInOrder_data()
{
    QTest::addColumn<QString>("hi"); // as ShownPage::place takes it
    QTest::addColumn<QString>("lo");
    QTest::addColumn<QString>("message");
    // Empty means that the focus stays on the action button.
    QTest::addColumn<QString>("focus");
    QTest::newRow("HI missing") << "missing"
                                << "01"
                                << "MS44 (HI-ROM)"
                                << "EDThi";
    QTest::newRow("HI field empty") << ""
                                    << "01"
                                    << "MS44 (HI-ROM)"
                                    << "EDThi";
    QTest::newRow("HI folder") << "folder"
                               << "01"
                               << "MS44 (HI-ROM)"
                               << "EDThi";
    // Both inputs fail in the same way here, as in the row with two empty files, and the single
    // message must name HI.
    QTest::newRow("both missing names HI") << "missing"
                                           << "missing"
                                           << "MS44 (HI-ROM)"
                                           << "EDThi";
    QTest::newRow("LO missing") << "01"
                                << "missing"
                                << "MS44 (LO-ROM)"
                                << "EDTlo";
    QTest::newRow("LO folder") << "01"
                               << "folder"
                               << "MS44 (LO-ROM)"
                               << "EDTlo";
    QTest::newRow("HI empty") << "empty"
                              << "01"
                              << "MS52 (HI-ROM)"
                              << "";
    QTest::newRow("both empty names HI") << "empty"
                                         << "empty"
                                         << "MS52 (HI-ROM)"
                                         << "";
    QTest::newRow("LO empty") << "01"
                              << "empty"
                              << "MS52 (LO-ROM)"
                              << "";
    // 2 bytes against 3 is refused here and 5 against 3 in the next row. With the rows of
    // joinsHiAndLo, that leaves HI equal to LO or one byte longer as the accepted sizes.
    QTest::newRow("HI smaller") << "0102"
                                << "010203"
                                << "MS37"
                                << "";
    QTest::newRow("HI two bytes larger") << "0102030405"
                                         << "010203"
                                         << "MS36"
                                         << "";
}

void HiLoJoinPageTest::checksInOrder()
{
    QFETCH(QString, hi);
    QFETCH(QString, lo);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.hi->setText(f.place(hi, QStringLiteral("h.bin")));
    f.lo->setText(f.place(lo, QStringLiteral("l.bin")));
    const QStringList before = f.files();
    // Calling click() from code does not move the focus, so the button is focused first. The rows
    // that expect the focus to stay rely on this.
    f.action->setFocus();
    f.action->click();
    // "MS44 (HI-ROM)" splits into the language key MS44 and the literal " (HI-ROM)" added to its
    // text; for MS37 the second part is empty.
    const QString key = message.left(4);
    QCOMPARE(f.ui().messages, QStringList{f.rt(key.toLatin1().constData()) + message.mid(4)});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus.isEmpty() ? QStringLiteral("BTNACTIONHILO") : focus);
    QCOMPARE(f.files(), before);
}

void HiLoJoinPageTest::outputThatIsAnInputIsRefused_data()
{
    QTest::addColumn<bool>("hiIsOutput");
    // %1 becomes the scratch folder. "%1" alone selects the plain output path, while the longer
    // forms are prefixes that get the output name added.
    QTest::addColumn<QString>("spelling");
    QTest::newRow("HI is the output") << true << "%1";
    QTest::newRow("LO is the output") << false << "%1";
    QTest::newRow("HI by another spelling") << true << "%1/./";
    QTest::newRow("LO by another spelling") << false << "%1/sub/../";
}

void HiLoJoinPageTest::outputThatIsAnInputIsRefused()
{
    QFETCH(bool, hiIsOutput);
    QFETCH(QString, spelling);
    Fixture f;
    // The folder has to exist for the sub/../ spelling to resolve to the output file.
    QDir(f.env.dir.path()).mkdir(QStringLiteral("sub"));
    const QString outName = f.rt("FL08") + QStringLiteral(".bin");
    const QString outPath = f.put(outName, QByteArray::fromHex("A0A2"));
    // Both files hold two bytes whichever box names the output, so the size rules are met and the
    // clash is what stops the run. A join would have left four bytes in outPath, which the last
    // check would notice.
    const QString other = f.put(QStringLiteral("other.bin"), QByteArray::fromHex("A1A3"));
    const QString spelled = spelling.arg(f.env.dir.path()) + (spelling == QLatin1String("%1") ? QString() : outName);
    const QString input = spelling == QLatin1String("%1") ? outPath : spelled;
    f.hi->setText(hiIsOutput ? input : other);
    f.lo->setText(hiIsOutput ? other : input);
    if (!hiIsOutput)
        test::writeAll(other, QByteArray::fromHex("A0A2"));
    f.action->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS45")});
    QCOMPARE(f.ui().errors, QStringList());
    QCOMPARE(test::readAll(outPath), QByteArray::fromHex("A0A2"));
}

void HiLoJoinPageTest::unwritableOutputGivesTheErrorBox()
{
    Fixture f;
    f.hi->setText(f.put(QStringLiteral("h.bin"), QByteArray::fromHex("01")));
    f.lo->setText(f.put(QStringLiteral("l.bin"), QByteArray::fromHex("02")));
    // A folder that already has the output's name keeps the file from being created.
    QDir(f.env.dir.path()).mkdir(f.rt("FL08") + QStringLiteral(".bin"));
    f.action->click();
    QCOMPARE(f.ui().messages, QStringList());
    QCOMPARE(f.ui().errors.size(), 1);
    // The four entries are IDIOM.INI, the two inputs and the folder, so no partial output is left
    // behind.
    QCOMPARE(f.files().size(), 4);
}

void HiLoJoinPageTest::openButtonsNameTheImage()
{
    Fixture f;
    const QString path = f.put(QStringLiteral("h.bin"), QByteArray::fromHex("01"));
    const QString missing = f.env.file(QStringLiteral("none.bin"));
    // Answers are used up in click order: HI takes path and then refuses missing, LO refuses
    // missing and then takes path. The fifth click has no answer left and acts as a cancel, which
    // must change neither box and add no message.
    f.ui().openFileAnswers << path << missing << missing << path;
    auto* openHi = f.control<QPushButton>("BTNOPENHI");
    auto* openLo = f.control<QPushButton>("BTNOPENLO");
    openHi->click();
    openHi->click();
    openLo->click();
    openLo->click();
    openLo->click(); // cancelled
    QCOMPARE(f.hi->text(), path);
    QCOMPARE(f.lo->text(), path);
    QCOMPARE(f.ui().messages,
             (QStringList{f.rt("MS44") + QStringLiteral(" (HI-ROM)"), f.rt("MS44") + QStringLiteral(" (LO-ROM)")}));
    QCOMPARE(f.ui().dialogs[0].name, QStringLiteral("OpenDivHI"));
    QCOMPARE(f.ui().dialogs[2].name, QStringLiteral("OpenDivLO"));
    QCOMPARE(f.ui().dialogs[2].filter, f.context.mdRomFilter);
}

ORV_GUI_TEST_MAIN(HiLoJoinPageTest)
#include "hilojoinpage_test.moc"
