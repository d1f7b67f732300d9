/*
 * Drives the fill page, which copies each listed file that is shorter than a target size and pads
 * the copy with one byte value up to that size. The tests set the size, unit and the two hex digit
 * boxes, click run, and compare log lines, messages and files on disk. Files already at the target
 * size or above it get a red line and no copy, and the sources must keep their bytes. Unlike a bad
 * size field, a bad file does not stop the run.
 */
#include "gui/listpagetest.h"

#include "platform/core/errors.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "romtools/pages/fillpage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace orv;

namespace {

struct Fixture : test::ListPage<FillPage> {
    QLineEdit* size = control<QLineEdit>("EDTtamromfill");
    QComboBox* unit = control<QComboBox>("CBtamromfill");
    Fixture() : ListPage("TSFillRom", "ListFILL", "LOGFILLRE", "BTNACTIONFILL") {}
    // The two digit boxes form the fill byte, with the index equal to the digit: 15 and 15 give
    // FF, while the defaults of 0 and 0 give 00. Unit index 0 is bytes, 1 is KB and 2 is MB.
    void setTarget(const char* text, int unitIndex, int high = 0, int low = 0)
    {
        size->setText(QString::fromLatin1(text));
        unit->setCurrentIndex(unitIndex);
        control<QComboBox>("CBhex1")->setCurrentIndex(high);
        control<QComboBox>("CBhex2")->setCurrentIndex(low);
    }
};

} // namespace

class FillPageTest : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void mixedListGivesLinesInOrderAndExactCopies();
    void sizeFields_data();
    void sizeFields();
    void emptyList_data();
    void emptyList();
    void copyOverAnotherListedSourceIsRefused();
    void sizeLinesComeBeforeTheListedCopyGuard_data();
    void sizeLinesComeBeforeTheListedCopyGuard();
    void zeroTarget();
};

void FillPageTest::defaults()
{
    Fixture f;
    QCOMPARE(f.size->text(), QStringLiteral("4"));
    QCOMPARE(f.unit->currentText(), QStringLiteral("MB"));
    QCOMPARE(f.control<QComboBox>("CBhex1")->currentText(), QStringLiteral("F"));
    QCOMPARE(f.control<QComboBox>("CBhex2")->currentText(), QStringLiteral("F"));
    QCOMPARE(f.control<QPlainTextEdit>("MemoFILL")->toPlainText(), f.rt("MS08"));
    QVERIFY(f.control<Gauge>("GaugeFILL"));
}

// With a target of 5 bytes, the 3-byte file gains two zero bytes, the 5-byte file gives MS41 and
// the 6-byte file MS42. Lines must follow the order of the list, with a repeated file logged
// again.
void FillPageTest::mixedListGivesLinesInOrderAndExactCopies()
{
    Fixture f;
    f.setTarget("5", 0);
    const QString small = f.put(QStringLiteral("small.md"), test::hexBytes("112233"));
    const QString exact = f.put(QStringLiteral("exact.bin"), test::hexBytes("1122334455"));
    const QString large = f.put(QStringLiteral("large.bin"), test::hexBytes("112233445566"));
    const QString missing = f.file(QStringLiteral("gone.bin")), folder = f.folder(QStringLiteral("dir.bin"));
    // The same file twice gives its copy twice, the second over the first.
    f.list->addItems({small, exact, large, missing, folder, small});
    f.run->click();
    QCOMPARE(f.log->lines(), (QList<LogLine>{f.green(small, QStringLiteral("small"), "FL05"), f.red("MS41", exact),
                                             f.red("MS42", large), f.red("MS46", missing), f.red("MS46", folder),
                                             f.green(small, QStringLiteral("small"), "FL05")}));
    // MS18 goes with the red lines and MS20 with the copies that were written; a mixed run shows
    // both, in this order.
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS18"), f.rt("MS20")}));
    QCOMPARE(test::readAll(f.tagged(QStringLiteral("small"), "FL05")), test::hexBytes("1122330000"));
    // Two green lines leave only one copy, which takes the .bin ending although its source is
    // small.md.
    QCOMPARE(f.files(), (QStringList{QStringLiteral("exact.bin"), QStringLiteral("large.bin"),
                                     QStringLiteral("small ( FILLED ).bin"), QStringLiteral("small.md")}));
    QCOMPARE(f.gauge1->progress(), 0);
    QCOMPARE(f.control<Gauge>("GaugeFILL")->progress(), 0);
}

void FillPageTest::sizeFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("message"); // the last message's key, or the error box's text
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QByteArray>("copy"); // of the 3-byte source, when one is written
    // An empty field has its own message, MS43, and must not be confused with one that the page
    // emptied after MS38; the cleared column keeps the two apart.
    QTest::newRow("empty") << "" << 2 << "MS43" << false << QByteArray();
    QTest::newRow("letters") << "abc" << 2 << "MS38" << true << QByteArray();
    QTest::newRow("minus one") << "-1" << 0 << "MS38" << true << QByteArray();
    QTest::newRow("decimal comma") << "1,5" << 2 << "MS38" << true << QByteArray();
    // The number is well formed but 4096 * 2^20 is 2^32, past the 2048 MB limit. The text goes to
    // the error box and the field is expected to keep it.
    QTest::newRow("4096 MB") << "4096" << 2 << "'4096 MB' is too large: a size must stay below 2048 MB." << false
                             << QByteArray();
    QTest::newRow("beyond 32 bits") << "99999999999" << 0 << "'99999999999' is not a valid integer value" << false
                                    << QByteArray();
    // Zero passes the field checks. The run then starts, finds the 3-byte source larger than 0 and
    // ends with MS51, since no copy was written.
    QTest::newRow("zero") << "0" << 2 << "MS51" << false << QByteArray();
    QTest::newRow("four bytes") << "4" << 0 << "MS20" << false << test::hexBytes("AABBCCFF");
    // 1 KB is 1024 bytes, so the 3 source bytes are followed by 1021 bytes of FF.
    QTest::newRow("one KB") << "1" << 1 << "MS20" << false << test::hexBytes("AABBCC") + QByteArray(1021, '\xFF');
}

void FillPageTest::sizeFields()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(QString, message);
    QFETCH(bool, cleared);
    QFETCH(QByteArray, copy);
    Fixture f;
    f.setTarget(text.toLatin1().constData(), unit, 15, 15);
    const QString source = f.put(QStringLiteral("a.bin"), test::hexBytes("AABBCC"));
    f.list->addItem(source);
    f.run->click();
    if (message.startsWith(QLatin1Char('\''))) {
        QCOMPARE(f.ui().errors, QStringList{message});
        QVERIFY(f.ui().messages.isEmpty());
    } else {
        QVERIFY(f.ui().errors.isEmpty());
        // Only the last message is compared, because a run with a red line shows MS18 before it.
        // value() gives an empty string when there was no message at all, which then fails the
        // comparison.
        QCOMPARE(f.ui().messages.value(f.ui().messages.size() - 1), f.rt(message.toLatin1().constData()));
    }
    // The field may be empty for two reasons: the page emptied it, or the row never put text in
    // it.
    QCOMPARE(f.size->text().isEmpty(), cleared || text.isEmpty());
    if (copy.isEmpty())
        QCOMPARE(f.files(), QStringList{QStringLiteral("a.bin")});
    else
        QCOMPARE(test::readAll(f.tagged(QStringLiteral("a"), "FL05")), copy);
    QCOMPARE(test::readAll(source), test::hexBytes("AABBCC"));
}

// An empty list does not stop this page at MS19. The size is still examined, so a valid one leads
// on to MS51 for a run without copies, and an empty one to MS43.
void FillPageTest::emptyList_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("valid size") << "4" << QStringList{QStringLiteral("MS19"), QStringLiteral("MS51")};
    QTest::newRow("empty size") << "" << QStringList{QStringLiteral("MS19"), QStringLiteral("MS43")};
}

void FillPageTest::emptyList()
{
    QFETCH(QString, size);
    QFETCH(QStringList, messages);
    Fixture f;
    f.size->setText(size);
    f.run->click();
    QStringList expected;
    for (const QString& key : messages)
        expected << f.rt(key.toLatin1().constData());
    QCOMPARE(f.ui().messages, expected);
}

// The copy of a.bin would land on the second listed file, so it is refused with MS45. The second
// file is then filled from its own bytes, 02 plus three zero bytes, under a name that carries the
// tag twice.
void FillPageTest::copyOverAnotherListedSourceIsRefused()
{
    Fixture f;
    f.setTarget("4", 0);
    const QString a = f.put(QStringLiteral("a.bin"), test::hexBytes("01"));
    const QString b = f.put(QStringLiteral("a ( FILLED ).bin"), test::hexBytes("02"));
    f.list->addItems({a, b});
    f.run->click();
    QCOMPARE(f.log->lines(), (QList<LogLine>{f.red("MS45", a), f.green(b, QStringLiteral("a ( FILLED )"), "FL05")}));
    QCOMPARE(test::readAll(b), test::hexBytes("02"));
    QCOMPARE(test::readAll(f.file(QStringLiteral("a ( FILLED ) ( FILLED ).bin"))), test::hexBytes("02000000"));
}

void FillPageTest::sizeLinesComeBeforeTheListedCopyGuard_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    // The target is 2 bytes, so 0102 matches it and gives MS41, while 010203 exceeds it and gives
    // MS42. Either way MS45 must not appear.
    QTest::newRow("the target size") << test::hexBytes("0102") << "MS41";
    QTest::newRow("larger") << test::hexBytes("010203") << "MS42";
}

void FillPageTest::sizeLinesComeBeforeTheListedCopyGuard()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    Fixture f;
    f.setTarget("2", 0);
    // a.bin writes nothing, so the listed file named as its copy is not in the way.
    const QString a = f.put(QStringLiteral("a.bin"), bytes);
    const QString b = f.put(QStringLiteral("a ( FILLED ).bin"), test::hexBytes("09"));
    f.list->addItems({a, b});
    f.run->click();
    QCOMPARE(f.log->lines(), (QList<LogLine>{f.red(line.toLatin1().constData(), a),
                                             f.green(b, QStringLiteral("a ( FILLED )"), "FL05")}));
    QCOMPARE(test::readAll(b), test::hexBytes("09"));
}

// The equality and larger-than rules hold at zero too: 0 bytes against 0 is MS41, 1 byte against 0
// is MS42. An empty file is therefore not copied.
void FillPageTest::zeroTarget()
{
    Fixture f;
    f.setTarget("0", 0);
    const QString empty = f.put(QStringLiteral("empty.bin"), {});
    const QString one = f.put(QStringLiteral("one.bin"), test::hexBytes("01"));
    f.list->addItems({empty, one});
    f.run->click();
    QCOMPARE(f.log->lines(), (QList<LogLine>{f.red("MS41", empty), f.red("MS42", one)}));
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS18"), f.rt("MS51")}));
    QCOMPARE(f.files(), (QStringList{QStringLiteral("empty.bin"), QStringLiteral("one.bin")}));
}

ORV_GUI_TEST_MAIN(FillPageTest)
#include "fillpage_test.moc"
