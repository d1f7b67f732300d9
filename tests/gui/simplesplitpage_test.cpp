/*
 * Fills in the file, part size and unit of the simple split page, clicks its action button, and
 * compares the messages, the parts on disk and the gauge with what is expected. Each test or data
 * row builds its own Fixture, so the scratch folder starts anew and holds IDIOM.INI before the
 * source file is added. The tables cover good cuts and refused input; the single tests cover the
 * largest part count, a figure too big to convert, a part that cannot be written and the file
 * dialog.
 */
#include "gui/onefilepagetest.h"

#include "pagekit/pagecontext.h"
#include "platform/gauge.h"
#include "romtools/pages/simplesplitpage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace orv;
using orv::test::ShownPage;

namespace {

// Makes test bytes that differ from part to part. The i * 131 term alone repeats after 256 bytes,
// so parts of 512 KB would all look alike; i / 251 shifts it. Byte 0 is 0, while byte 524288, the
// first of the second such part, is 2088 & 0xFF = 40.
QByteArray pattern(qsizetype size)
{
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return b;
}

// The control pointers are set by member initialisers, which run after the ShownPage constructor,
// so the page and its named controls already exist when they are looked up.
struct Fixture : ShownPage<SimpleSplitPage> {
    QLineEdit* file = control<QLineEdit>("EDTfilediv1");
    QLineEdit* size = control<QLineEdit>("EDTfiletam");
    QComboBox* unit = control<QComboBox>("CBtam");
    QPushButton* action = control<QPushButton>("BTNACTIONDIV");
    Fixture() : ShownPage("TSSIMPLEDIV") {}
};

} // namespace

class SimpleSplitPageTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsAndCaptions();
    void cutsIntoNumberedParts_data();
    void cutsIntoNumberedParts();
    void checksInOrder_data();
    void checksInOrder();
    void exactly65535PartsAreWritten();
    void figureBeyond32BitsGivesTheErrorBox();
    void unwritablePartGivesTheErrorBoxAndNoHalfPart();
    void openButtonTakesOnlyAFileThatExists();
};

void SimpleSplitPageTest::defaultsAndCaptions()
{
    Fixture f;
    QCOMPARE(f.file->text(), QString());
    QCOMPARE(f.size->text(), QStringLiteral("512"));
    QCOMPARE(f.unit->count(), 3);
    // Some later tests leave the unit alone and rely on this start value: there a size of 1 means
    // 1024 bytes.
    QCOMPARE(f.unit->currentText(), QStringLiteral("KB"));
    QCOMPARE(f.action->text(), f.context.lt("BT11"));
    QCOMPARE(f.control<QPushButton>("BTNOPENDIVHILO")->text(), f.context.lt("BT04"));
    for (QWidget* box : std::initializer_list<QWidget*>{f.file, f.size, f.unit})
        QVERIFY(f.takesFocusColours(box, f.action));
}

// The unit is the index in the unit box: 0 for bytes, 1 for KB, 2 for MB. The parts are the
// expected sizes in file order and must add up to the file size, as 3 + 3 + 1 = 7 does.
void SimpleSplitPageTest::cutsIntoNumberedParts_data()
{
    QTest::addColumn<qsizetype>("fileSize");
    QTest::addColumn<QString>("partSize");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<qsizetype>>("parts");
    QTest::newRow("1536 KB in 512 KB parts")
        << qsizetype(1536 * 1024) << QStringLiteral("512") << 1 << QList<qsizetype>{512 * 1024, 512 * 1024, 512 * 1024};
    QTest::newRow("1537 KB: a fourth part of 1 KB") << qsizetype(1537 * 1024) << QStringLiteral("512") << 1
                                                    << QList<qsizetype>{512 * 1024, 512 * 1024, 512 * 1024, 1024};
    QTest::newRow("bytes, a rest of 1") << qsizetype(7) << QStringLiteral("3") << 0 << QList<qsizetype>{3, 3, 1};
    QTest::newRow("2 MB in 1 MB parts") << qsizetype(2 << 20) << QStringLiteral("1") << 2
                                        << QList<qsizetype>{1 << 20, 1 << 20};
}

void SimpleSplitPageTest::cutsIntoNumberedParts()
{
    QFETCH(qsizetype, fileSize);
    QFETCH(QString, partSize);
    QFETCH(int, unit);
    QFETCH(QList<qsizetype>, parts);
    Fixture f;
    const QByteArray source = pattern(fileSize);
    f.file->setText(f.put(QStringLiteral("game.bin"), source));
    f.size->setText(partSize);
    f.unit->setCurrentIndex(unit);
    f.action->click();

    QCOMPARE(f.ui().messages, QStringList{f.rt("MS20")});
    QCOMPARE(f.ui().errors, QStringList());
    // Running offset of the next part in the source. For the 7-byte row the parts are compared at
    // offsets 0, 3 and 6.
    qsizetype at = 0;
    for (int n = 0; n < parts.size(); ++n) {
        // Part numbers count from 1 and are padded to six digits: n = 0 gives 000001_game.bin.
        const QString name = QStringLiteral("%1_game.bin").arg(n + 1, 6, 10, QLatin1Char('0'));
        QCOMPARE(test::readAll(f.env.file(name)), source.mid(at, parts[n]));
        at += parts[n];
    }
    // An exact count, so an empty extra part after an even division would fail: 1536 KB in parts
    // of 512 KB must leave 3 + 2 = 5 files.
    QCOMPARE(f.files().size(), parts.size() + 2); // the source and IDIOM.INI beside the parts
    QCOMPARE(test::readAll(f.file->text()), source);
    QCOMPARE(f.gauge1->progress(), 0);
}

// Each row expects a single message. Rows with two faults fix the order of the checks: a missing
// file is told before an empty size, and a zero size before an empty file. An empty focus means
// the focus is not checked, and cleared tells whether the size box is emptied.
void SimpleSplitPageTest::checksInOrder_data()
{
    QTest::addColumn<QString>("source"); // "missing", "folder" or a size in bytes
    QTest::addColumn<QString>("partSize");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("cleared");
    const QString file = QStringLiteral("EDTfilediv1"), size = QStringLiteral("EDTfiletam");
    QTest::newRow("missing file") << "missing"
                                  << "512" << 1 << "MS44" << file << false;
    QTest::newRow("folder") << "folder"
                            << "512" << 1 << "MS44" << file << false;
    QTest::newRow("missing file before an empty size") << "missing"
                                                       << "" << 1 << "MS44" << file << false;
    QTest::newRow("empty size") << "1024"
                                << "" << 1 << "MS43" << size << false;
    QTest::newRow("letters") << "1024"
                             << "abc" << 1 << "MS38" << size << true;
    QTest::newRow("minus one") << "1024"
                               << "-1" << 1 << "MS38" << size << true;
    QTest::newRow("comma") << "1024"
                           << "1,5" << 1 << "MS38" << size << true;
    QTest::newRow("zero") << "1024"
                          << "0" << 1 << "MS16" << size << true;
    // 2048 * 2^20 is one more than the largest signed 32-bit number, 2147483647, and gets the same
    // message as a size of zero.
    QTest::newRow("2048 MB is 2^31") << "1024"
                                     << "2048" << 2 << "MS16" << size << true;
    QTest::newRow("4096 MB wraps to 0 in 32 bits") << "1024"
                                                   << "4096" << 2 << "MS16" << size << true;
    QTest::newRow("zero before an empty file") << "0"
                                               << "0" << 1 << "MS16" << size << true;
    QTest::newRow("empty file") << "0"
                                << "512" << 1 << "MS52"
                                << "" << false;
    // A part larger than the file and a part equal to it have different messages: 512 KB against 1
    // byte here, 2 * 1024 against 2048 bytes in the next row.
    QTest::newRow("one-byte file, larger part") << "1"
                                                << "512" << 1 << "MS39" << size << false;
    QTest::newRow("part is the file") << "2048"
                                      << "2" << 1 << "MS40" << size << false;
    // One part more than the limit: 65536 bytes in parts of 1 byte. The size stays in its box,
    // unlike the figures that are refused as such.
    QTest::newRow("65536 parts") << "65536"
                                 << "1" << 0 << "TooManyParts" << size << false;
}

void SimpleSplitPageTest::checksInOrder()
{
    QFETCH(QString, source);
    QFETCH(QString, partSize);
    QFETCH(int, unit);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, cleared);
    Fixture f;
    QString path = f.env.file(QStringLiteral("game.bin"));
    if (source == QLatin1String("folder"))
        QDir(f.env.dir.path()).mkdir(QStringLiteral("game.bin"));
    else if (source != QLatin1String("missing"))
        f.put(QStringLiteral("game.bin"), pattern(source.toLongLong()));
    // Taken after the source is set up and before the click, so the comparison at the end shows
    // that a refused run adds and removes nothing.
    const QStringList before = f.files();
    const QByteArray sourceBytes = test::readAll(path);
    f.file->setText(path);
    f.size->setText(partSize);
    f.unit->setCurrentIndex(unit);
    // Puts the focus on a control that no row expects, so finding it in the file or size box
    // proves that the check moved it.
    f.control<QPushButton>("BTNOPENDIVHILO")->setFocus();
    f.action->click();

    const QByteArray key = message.toLatin1();
    QCOMPARE(f.ui().messages, QStringList{f.context.text(key.constData())});
    // The comparison above looks up the text by the same key, so it would not notice a change of
    // wording; this one pins the words.
    if (message == QLatin1String("TooManyParts"))
        QCOMPARE(f.ui().messages.first(), QStringLiteral("At most 65535 parts: choose a larger part size."));
    if (!focus.isEmpty())
        QCOMPARE(f.focused(), focus);
    QCOMPARE(f.size->text(), cleared ? QString() : partSize);
    QCOMPARE(f.files(), before);
    QCOMPARE(test::readAll(path), sourceBytes);
}

// 65534 whole parts and a rest: the most the part count takes.
void SimpleSplitPageTest::exactly65535PartsAreWritten()
{
    Fixture f;
    // 131069 bytes in parts of 2 give 65534 whole parts and one byte over, which makes 65535.
    const QByteArray source = pattern(65534 * 2 + 1);
    f.file->setText(f.put(QStringLiteral("game.bin"), source));
    f.size->setText(QStringLiteral("2"));
    f.unit->setCurrentIndex(0);
    f.action->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS20")});
    QCOMPARE(f.files().size(), 65535 + 2);
    QCOMPARE(test::readAll(f.env.file(QStringLiteral("000001_game.bin"))), source.left(2));
    // Part n starts at (n - 1) * 2, so part 65534 starts at byte 131066 and leaves just the last
    // byte for part 65535.
    QCOMPARE(test::readAll(f.env.file(QStringLiteral("065534_game.bin"))), source.mid(65533 * 2, 2));
    QCOMPARE(test::readAll(f.env.file(QStringLiteral("065535_game.bin"))), source.right(1));
}

// The figure does not fit in 32 bits, so it ends in the error box, which quotes it, and not in one
// of the page's own messages. No part is written: the two files are the source and IDIOM.INI.
void SimpleSplitPageTest::figureBeyond32BitsGivesTheErrorBox()
{
    Fixture f;
    f.file->setText(f.put(QStringLiteral("game.bin"), pattern(100)));
    f.size->setText(QStringLiteral("99999999999"));
    f.action->click();
    QCOMPARE(f.ui().messages, QStringList());
    QCOMPARE(f.ui().errors, QStringList{QStringLiteral("'99999999999' is not a valid integer value")});
    QCOMPARE(f.files().size(), 2);
}

void SimpleSplitPageTest::unwritablePartGivesTheErrorBoxAndNoHalfPart()
{
    Fixture f;
    const QByteArray source = pattern(3000);
    f.file->setText(f.put(QStringLiteral("game.bin"), source));
    // A folder where the second part would go: the first part is written, the
    // second cannot be, and nothing half-written is left beside them.
    QDir(f.env.dir.path()).mkdir(QStringLiteral("000002_game.bin"));
    // With the unit left at KB, the 3000 bytes would make parts of 1024, 1024 and 952 bytes.
    f.size->setText(QStringLiteral("1"));
    f.action->click();
    QCOMPARE(f.ui().messages, QStringList());
    QCOMPARE(f.ui().errors.size(), 1);
    QCOMPARE(test::readAll(f.env.file(QStringLiteral("000001_game.bin"))), source.left(1024));
    // The listing includes folders: 000002_game.bin is the one in the way. There is no
    // 000003_game.bin, so the run ended at the part that failed.
    QCOMPARE(f.files(), (QStringList{QStringLiteral("000001_game.bin"), QStringLiteral("000002_game.bin"),
                                     QStringLiteral("IDIOM.INI"), QStringLiteral("game.bin")}));
    QCOMPARE(test::readAll(f.file->text()), source);
    QCOMPARE(f.gauge1->progress(), 0);
}

void SimpleSplitPageTest::openButtonTakesOnlyAFileThatExists()
{
    Fixture f;
    const QString path = f.put(QStringLiteral("game.bin"), pattern(10));
    // Two answers for three clicks: a file that exists, then a path where nothing was created. The
    // third click finds the queue empty, which counts as a cancelled dialog.
    f.ui().openFileAnswers << path << f.env.file(QStringLiteral("nothing.bin"));
    auto* open = f.control<QPushButton>("BTNOPENDIVHILO");
    open->click();
    QCOMPARE(f.file->text(), path);
    QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("OpenDiv1"));
    QCOMPARE(f.ui().dialogs.last().filter, f.context.mdRomFilter);
    open->click();
    // A refused choice leaves the earlier path in the box, and so does the cancelled dialog below,
    // which adds no message either.
    QCOMPARE(f.file->text(), path);
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44")});
    open->click(); // cancelled
    QCOMPARE(f.file->text(), path);
    QCOMPARE(f.ui().messages.size(), 1);
}

ORV_GUI_TEST_MAIN(SimpleSplitPageTest)
#include "simplesplitpage_test.moc"
