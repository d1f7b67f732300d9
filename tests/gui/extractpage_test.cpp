/*
 * Fills the extract page's start, size and unit controls, lists files, clicks the run button, then
 * compares log lines, messages and the bytes on disk with what is expected. The data rows hold the
 * inputs and the key of the expected line or message, and each test builds a fresh Fixture, so no
 * state passes from one row to the next. Together the tests pin an order of checks: the list
 * first, then the start field, then the size field, then the part's bounds for a file, and last
 * the guard for copies that would overwrite a listed file.
 */
#include "gui/listpagetest.h"

#include "platform/gauge.h"
#include "romtools/pages/extractpage.h"

#include <QComboBox>
#include <QLineEdit>

using namespace orv;

namespace {

// The base is constructed before the members, so these initialisers can already look the page's
// controls up by name.
struct Fixture : test::ListPage<ExtractPage> {
    QLineEdit* start = control<QLineEdit>("EDTINISEG");
    QLineEdit* size = control<QLineEdit>("EDTTAMSEG");
    QComboBox* unit = control<QComboBox>("CBSEG");
    Fixture() : ListPage("TSDIVSEG", "ListSEG", "LOGSEGRE", "BTNACTIONDIVSEG") {}
    // Index 0 of the unit box is bytes and index 2 is MB, as the rows below show: "6" at index 0
    // takes a six-byte file whole, and "4096" at index 2 is reported as '4096 MB'.
    void setPart(const char* from, const char* bytes, int unitIndex = 0)
    {
        start->setText(QString::fromLatin1(from));
        size->setText(QString::fromLatin1(bytes));
        unit->setCurrentIndex(unitIndex);
    }
};

} // namespace

class ExtractPageTest : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void parts_data();
    void parts();
    void fieldChecks_data();
    void fieldChecks();
    void emptyListStopsBeforeTheFields();
    void copyOverAnotherListedSourceIsRefused();
    void sizeLinesComeBeforeTheListedCopyGuard_data();
    void sizeLinesComeBeforeTheListedCopyGuard();
};

void ExtractPageTest::defaults()
{
    Fixture f;
    QCOMPARE(f.start->text(), QStringLiteral("0"));
    QCOMPARE(f.size->text(), QStringLiteral("1"));
    QCOMPARE(f.unit->currentText(), QStringLiteral("MB"));
}

void ExtractPageTest::parts_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("line"); // the error line's key, empty for a copy
    QTest::addColumn<QByteArray>("copy");
    QTest::newRow("whole file") << "0"
                                << "6"
                                << "" << test::hexBytes("010203040506");
    // 4 + 2 = 6 equals the file's length, so a part may end exactly on the last byte; the next
    // row, 5 + 2 = 7, is one byte over.
    QTest::newRow("last bytes") << "4"
                                << "2"
                                << "" << test::hexBytes("0506");
    QTest::newRow("one byte more") << "5"
                                   << "2"
                                   << "MS14" << QByteArray();
    QTest::newRow("start past the end") << "1000"
                                        << "1"
                                        << "MS14" << QByteArray();
    // A part of 7 bytes from 0 also ends past the sixth byte, yet MS13 is expected and not MS14:
    // the size alone is compared with the file first.
    QTest::newRow("part larger than file") << "0"
                                           << "7"
                                           << "MS13" << QByteArray();
}

void ExtractPageTest::parts()
{
    QFETCH(QString, start);
    QFETCH(QString, size);
    QFETCH(QString, line);
    QFETCH(QByteArray, copy);
    Fixture f;
    f.setPart(start.toLatin1().constData(), size.toLatin1().constData());
    const QString source = f.put(QStringLiteral("a.md"), test::hexBytes("010203040506"));
    f.list->addItem(source);
    f.run->click();
    // A row with a copy expects one green line and MS20 alone. A row with an error expects one red
    // line, no new file, and MS18 followed by MS51.
    if (line.isEmpty()) {
        QCOMPARE(f.log->lines(), QList<LogLine>{f.green(source, QStringLiteral("a"), "FL02")});
        QCOMPARE(test::readAll(f.tagged(QStringLiteral("a"), "FL02")), copy);
        QCOMPARE(f.ui().messages, QStringList{f.rt("MS20")});
    } else {
        QCOMPARE(f.log->lines(), QList<LogLine>{f.red(line.toLatin1().constData(), source)});
        QCOMPARE(f.files(), QStringList{QStringLiteral("a.md")});
        QCOMPARE(f.ui().messages, (QStringList{f.rt("MS18"), f.rt("MS51")}));
    }
}

void ExtractPageTest::fieldChecks_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("message"); // a key, or the error box's text
    QTest::addColumn<QString>("cleared"); // the field emptied, if any
    // Both fields are wrong, but a single message is expected and the start field is the one
    // emptied: start is checked first and its error ends the run.
    QTest::newRow("start letters") << "a1"
                                   << "x" << 2 << "MS38"
                                   << "EDTINISEG";
    QTest::newRow("size letters") << "0"
                                  << "x" << 2 << "MS38"
                                  << "EDTTAMSEG";
    QTest::newRow("size minus one") << "0"
                                    << "-1" << 2 << "MS38"
                                    << "EDTTAMSEG";
    QTest::newRow("size decimal comma") << "0"
                                        << "1,5" << 2 << "MS38"
                                        << "EDTTAMSEG";
    QTest::newRow("start empty") << ""
                                 << "" << 2 << "MS15"
                                 << "EDTINISEG";
    QTest::newRow("size empty") << "0"
                                << "" << 2 << "MS15"
                                << "EDTTAMSEG";
    QTest::newRow("size zero") << "0"
                               << "0" << 2 << "MS16"
                               << "EDTTAMSEG";
    // 4096 * 2^20 is 2^32, which would wrap to 0 in 32 bits; the limit named in the text, 2048 MB,
    // is 2^31.
    QTest::newRow("4096 MB") << "0"
                             << "4096" << 2 << "'4096 MB' is too large: a size must stay below 2048 MB."
                             << "";
    // Digits alone get past the MS38 check, but the value is above 4294967295, so the conversion
    // fails and its text lands in the error box.
    QTest::newRow("start beyond 32 bits") << "99999999999"
                                          << "1" << 0 << "'99999999999' is not a valid integer value"
                                          << "";
}

void ExtractPageTest::fieldChecks()
{
    QFETCH(QString, start);
    QFETCH(QString, size);
    QFETCH(int, unit);
    QFETCH(QString, message);
    QFETCH(QString, cleared);
    Fixture f;
    f.setPart(start.toLatin1().constData(), size.toLatin1().constData(), unit);
    f.list->addItem(f.put(QStringLiteral("a.bin"), test::hexBytes("0102")));
    f.run->click();
    // A leading apostrophe marks the column as literal error-box text; otherwise it is a key to
    // look up. With an error box the message list must stay empty, so that one bad field is not
    // reported twice.
    if (message.startsWith(QLatin1Char('\''))) {
        QCOMPARE(f.ui().errors, QStringList{message});
        QVERIFY(f.ui().messages.isEmpty());
    } else {
        QCOMPARE(f.ui().messages, QStringList{f.rt(message.toLatin1().constData())});
    }
    if (!cleared.isEmpty())
        QVERIFY(f.control<QLineEdit>(cleared.toLatin1().constData())->text().isEmpty());
    // Field errors end the run before the listed file is handled: no log line, and no copy beside
    // the source.
    QVERIFY(f.log->lines().isEmpty());
    QCOMPARE(f.files(), QStringList{QStringLiteral("a.bin")});
}

// With a file listed, these letters would give MS38 and empty the start field. Here the x is still
// in place after MS19, so the fields were not looked at.
void ExtractPageTest::emptyListStopsBeforeTheFields()
{
    Fixture f;
    f.setPart("x", "x");
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS19")});
    QCOMPARE(f.start->text(), QStringLiteral("x"));
}

// The copy of a.bin would take the name of the second listed file, so MS45 refuses it and the run
// goes on. The second file still gets a copy of its own; the missing path and the folder both give
// MS46.
void ExtractPageTest::copyOverAnotherListedSourceIsRefused()
{
    Fixture f;
    f.setPart("0", "1");
    const QString a = f.put(QStringLiteral("a.bin"), test::hexBytes("0102"));
    const QString b = f.put(QStringLiteral("a ( SEGMENT ).bin"), test::hexBytes("0304"));
    const QString missing = f.file(QStringLiteral("gone.bin")), folder = f.folder(QStringLiteral("dir"));
    f.list->addItems({a, b, missing, folder});
    f.run->click();
    QCOMPARE(f.log->lines(), (QList<LogLine>{f.red("MS45", a), f.green(b, QStringLiteral("a ( SEGMENT )"), "FL02"),
                                             f.red("MS46", missing), f.red("MS46", folder)}));
    // Had a.bin been extracted over it, this file would now hold the single byte 01.
    QCOMPARE(test::readAll(b), test::hexBytes("0304"));
    QCOMPARE(f.gauge1->progress(), 0);
}

void ExtractPageTest::sizeLinesComeBeforeTheListedCopyGuard_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("line");
    // Against the two bytes of a.bin, 3 is more than the whole file and gives MS13, while 1 + 2 =
    // 3 in the next row only runs past the end and gives MS14.
    QTest::newRow("part larger than the file") << "0"
                                               << "3"
                                               << "MS13";
    QTest::newRow("part past the end") << "1"
                                       << "2"
                                       << "MS14";
}

void ExtractPageTest::sizeLinesComeBeforeTheListedCopyGuard()
{
    QFETCH(QString, start);
    QFETCH(QString, size);
    QFETCH(QString, line);
    Fixture f;
    f.setPart(start.toLatin1().constData(), size.toLatin1().constData());
    // a.bin writes nothing, so the listed file named as its copy is not in the way.
    const QString a = f.put(QStringLiteral("a.bin"), test::hexBytes("0102"));
    const QString b = f.put(QStringLiteral("a ( SEGMENT ).bin"), test::hexBytes("030405"));
    f.list->addItems({a, b});
    f.run->click();
    // Only the line for a.bin matters here; MS45 in its place would mean the guard ran before the
    // size checks. value(0) yields a default line when the log is empty, so the comparison fails
    // without reading out of range.
    QCOMPARE(f.log->lines().value(0), f.red(line.toLatin1().constData(), a));
    QCOMPARE(test::readAll(b), test::hexBytes("030405"));
}

ORV_GUI_TEST_MAIN(ExtractPageTest)
#include "extractpage_test.moc"
