/*
 * Tests the page that cuts one image into a HI file of its even-offset bytes and a LO file of its
 * odd-offset bytes. A test names a source in the path box, clicks the action button and looks at
 * the messages and the scratch folder. Successful runs must leave the source intact, and refused
 * or failed runs must leave no new file. The file dialog is answered from a prepared list, so no
 * user is needed.
 */
#include "gui/onefilepagetest.h"

#include "platform/gauge.h"
#include "romtools/pages/hilosplitpage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace orv;
using orv::test::ShownPage;

namespace {

struct Fixture : ShownPage<HiLoSplitPage> {
    QLineEdit* file = control<QLineEdit>("EDTdivhilo");
    QPushButton* action = control<QPushButton>("BTNACTIONDIVHILO");
    Fixture() : ShownPage("TSDIVHILO") {}
    // Both halves are reported in one message box, with a carriage return between the parts, so
    // the tests expect a single string and not two messages.
    QString doneMessage(const QString& hi, const QString& lo) const
    {
        const QChar cr(13);
        return rt("MS49") + cr + hi + QStringLiteral("...") + cr + rt("MS49") + cr + lo + QStringLiteral("...");
    }
};

} // namespace

class HiLoSplitPageTest : public QObject {
    Q_OBJECT
private slots:
    void captions();
    void splitsIntoEvenAndOddBytes_data();
    void splitsIntoEvenAndOddBytes();
    void refusals_data();
    void refusals();
    void unwritableOutputGivesTheErrorBoxAndNoOutput();
    void openButtonTakesOnlyAFileThatExists();
};

void HiLoSplitPageTest::captions()
{
    Fixture f;
    QCOMPARE(f.action->text(), f.context.lt("BT12"));
    QCOMPARE(f.control<QPushButton>("BTNOPENHILO")->text(), f.context.lt("BT04"));
    QCOMPARE(f.control<QLabel>("EVENODD1")->text(), f.context.lt("TX55"));
    QCOMPARE(f.control<QLabel>("LBARQDIV2")->text(), f.context.lt("TX11"));
    QCOMPARE(f.control<QPlainTextEdit>("MemoHILO")->toPlainText(), f.context.lt("TX13"));
    QVERIFY(f.takesFocusColours(f.file, f.action));
}

void HiLoSplitPageTest::splitsIntoEvenAndOddBytes_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("hi");
    QTest::addColumn<QByteArray>("lo");
    // Offsets 0, 2 and 4 go to HI and offsets 1 and 3 to LO, so a source of odd length gives HI
    // the extra byte.
    QTest::newRow("five bytes") << QByteArray::fromHex("0001020304") << QByteArray::fromHex("000204")
                                << QByteArray::fromHex("0103");
    QTest::newRow("one byte") << QByteArray::fromHex("7F") << QByteArray::fromHex("7F") << QByteArray();
    QTest::newRow("two bytes") << QByteArray::fromHex("A0A1") << QByteArray::fromHex("A0") << QByteArray::fromHex("A1");
}

void HiLoSplitPageTest::splitsIntoEvenAndOddBytes()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, hi);
    QFETCH(QByteArray, lo);
    Fixture f;
    f.file->setText(f.put(QStringLiteral("game.md"), source));
    f.action->click();
    // The source extension is dropped before the suffix is added: game.md gives "game ( HI ).bin".
    const QString hiPath = f.env.file(QStringLiteral("game ( HI ).bin"));
    const QString loPath = f.env.file(QStringLiteral("game ( LO ).bin"));
    QCOMPARE(f.ui().messages, QStringList{f.doneMessage(hiPath, loPath)});
    QVERIFY(f.ui().messages.first().endsWith(QStringLiteral(" ( LO ).bin...")));
    QCOMPARE(test::readAll(hiPath), hi);
    // For the one-byte row the expected LO content is empty, so the byte comparison alone says
    // little; the file must exist even with nothing in it.
    QVERIFY(QFileInfo::exists(loPath));
    QCOMPARE(test::readAll(loPath), lo);
    QCOMPARE(test::readAll(f.file->text()), source);
    QCOMPARE(f.gauge1->progress(), 0);
}

void HiLoSplitPageTest::refusals_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    // True when the refusal sends the focus to the path box. An empty file is refused too, but the
    // focus stays on the button.
    QTest::addColumn<bool>("focusMoves");
    QTest::newRow("missing") << "missing"
                             << "MS44" << true;
    QTest::newRow("empty field") << ""
                                 << "MS44" << true;
    QTest::newRow("folder") << "folder"
                            << "MS44" << true;
    QTest::newRow("empty file") << "empty"
                                << "MS52" << false;
}

void HiLoSplitPageTest::refusals()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    QFETCH(bool, focusMoves);
    Fixture f;
    f.file->setText(f.place(source, QStringLiteral("game.bin")));
    const QStringList before = f.files();
    f.action->setFocus();
    f.action->click();
    const QByteArray key = message.toLatin1();
    QCOMPARE(f.ui().messages, QStringList{f.rt(key.constData())});
    QCOMPARE(QApplication::focusWidget() == f.file, focusMoves);
    QCOMPARE(f.files(), before);
}

void HiLoSplitPageTest::unwritableOutputGivesTheErrorBoxAndNoOutput()
{
    Fixture f;
    f.file->setText(f.put(QStringLiteral("game.bin"), QByteArray(1000, 'x')));
    // Only the LO name is blocked, so the HI half could still be created. The exact file list
    // below has no "game ( HI ).bin", which proves that a failure on one half leaves neither.
    QDir(f.env.dir.path()).mkdir(QStringLiteral("game ( LO ).bin"));
    f.action->click();
    QCOMPARE(f.ui().messages, QStringList());
    QCOMPARE(f.ui().errors.size(), 1);
    QCOMPARE(f.files(),
             (QStringList{QStringLiteral("IDIOM.INI"), QStringLiteral("game ( LO ).bin"), QStringLiteral("game.bin")}));
}

void HiLoSplitPageTest::openButtonTakesOnlyAFileThatExists()
{
    Fixture f;
    const QString path = f.put(QStringLiteral("game.bin"), QByteArray(10, 'x'));
    QDir(f.env.dir.path()).mkdir(QStringLiteral("folder.bin"));
    // The first answer is accepted, then a missing file and a folder are each refused with MS44
    // while the box keeps its earlier path. The fourth click has no answer left: it still records
    // a dialog, but adds no message.
    f.ui().openFileAnswers << path << f.env.file(QStringLiteral("nothing.bin"))
                           << f.env.file(QStringLiteral("folder.bin"));
    auto* open = f.control<QPushButton>("BTNOPENHILO");
    open->click();
    QCOMPARE(f.file->text(), path);
    QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("OpenDivhilo"));
    QCOMPARE(f.ui().dialogs.last().filter, f.context.mdRomFilter);
    open->click();
    open->click();
    QCOMPARE(f.file->text(), path);
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS44"), f.rt("MS44")}));
    open->click(); // cancelled
    QCOMPARE(f.file->text(), path);
    QCOMPARE(f.ui().messages.size(), 2);
    QCOMPARE(f.ui().dialogs.size(), 4);
}

ORV_GUI_TEST_MAIN(HiLoSplitPageTest)
#include "hilosplitpage_test.moc"
