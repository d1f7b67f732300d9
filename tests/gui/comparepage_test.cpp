/*
 * Drives the ROM compare page as a user would: a test writes two files, fills the path fields,
 * clicks the action button and checks the outcome. The report exists as bytes in page->report()
 * and as lines in the view, and the tests hold the two together even after a stop or an error. The
 * onProcessEvents hook is called when the page lets messages through, which is how tests click or
 * throw in the middle of a run. Dialog answers are queued before the click that opens the dialog;
 * with none queued, the dialog counts as cancelled.
 */
#include "gui/onefilepagetest.h"

#include "pagekit/toolrun.h"
#include "platform/core/errors.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "romtools/core/compare.h"
#include "romtools/pages/comparepage.h"
#include "romtools/pages/reportview.h"

#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

using namespace orv;
using orv::test::ShownPage;

namespace {

QByteArray bytesOf(const compare::Report& report)
{
    // This QByteArray constructor copies the bytes, so a report kept by a test stays as it was
    // when a later run replaces the page's own.
    return QByteArray(reinterpret_cast<const char*>(report.bytes.data()), static_cast<qsizetype>(report.bytes.size()));
}

// Builds the expected report file: each line, the last one included, ends in CR LF, and the text
// is Latin-1.
QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

// n bytes of a pattern, and a copy in which every `every`-th byte differs.
std::pair<QByteArray, QByteArray> pairWithDifferences(qsizetype n, qsizetype every)
{
    QByteArray a(n, '\0');
    // The second term shifts the pattern by one for each block of 256 bytes. Without it, offsets 0
    // and 256 would both hold 0; with it they hold 0 and 1.
    for (qsizetype i = 0; i < n; ++i)
        a[i] = static_cast<char>(i * 37 + (i >> 8));
    QByteArray b = a;
    // Differences start at offset 0, and their number is n / every rounded up. The complement
    // flips all eight bits, so a changed byte cannot equal its original. `every` must be above 0
    // or the loop would not end.
    for (qsizetype i = 0; i < n; i += every)
        b[i] = static_cast<char>(~b[i]);
    return {a, b};
}

// A file the system lists with more bytes than a read gives.
const QString kClaimsMoreThanItHolds = QStringLiteral("/sys/devices/system/cpu/online");

// Returns false where the path does not exist or cannot be opened, so the caller can skip its row
// on such a system.
bool claimsMoreThanItHolds(const QString& path)
{
    QFile file(path);
    const qint64 claimed = QFileInfo(path).size();
    return claimed > 0 && file.open(QIODevice::ReadOnly) && file.readAll().size() < claimed;
}

// The base class is constructed before these members, so the page is there when the initialisers
// look its widgets up by object name.
struct Fixture : ShownPage<ComparePage> {
    QLineEdit* rom1 = control<QLineEdit>("EDTcomp1");
    QLineEdit* rom2 = control<QLineEdit>("EDTcomp2");
    QPushButton* action = control<QPushButton>("BTNACTIONCOMP");
    QPushButton* stop = control<QPushButton>("btnstopcomp");
    QPushButton* save = control<QPushButton>("btnsavecomp");
    QCheckBox* csv = control<QCheckBox>("CBcsv");
    QLineEdit* separator = control<QLineEdit>("EDTcsv");
    ReportView* memo = control<ReportView>("Memocomp");
    Fixture() : ShownPage("TSCOMPARE") {}
    // click() returns when the run is over, so callers can check results on the next line. On a
    // disabled button click() does nothing.
    void compare(const QString& a, const QString& b)
    {
        rom1->setText(a);
        rom2->setText(b);
        action->click();
    }
    QByteArray report() const { return bytesOf(page->report()); }
    // idle() and busy() each test the enabled state together with the caption. They are not
    // opposites: a button restored halfway, say enabled but with the busy caption, fails both.
    bool idle() const { return action->isEnabled() && action->text() == context.lt("BT15"); }
    bool busy() const { return !action->isEnabled() && action->text() == rt("BT21"); }
    // The five lines that open a report: two with name and size, two with the kind of ROM, one
    // rule of 59 characters. In CSV mode the separator follows the first two alone. MS07 is fixed
    // here, so this fits files for which the page reports that kind. Names must not contain place
    // markers such as %2, because the second arg() call would fill them.
    QStringList head(const QString& a, qsizetype sizeA, const QString& b, qsizetype sizeB,
                     const QString& sep = {}) const
    {
        return {QStringLiteral("ROM 1: %1   %2 Bytes").arg(a).arg(sizeA) + sep,
                QStringLiteral("ROM 2: %1   %2 Bytes").arg(b).arg(sizeB) + sep,
                rt("MS04") + QStringLiteral(" ROM1: ") + rt("MS07"),
                rt("MS04") + QStringLiteral(" ROM2: ") + rt("MS07"), QString(59, QLatin1Char('='))};
    }
};

} // namespace

// A slot with a _data partner runs once per row, each time with a new Fixture. The clipboard
// belongs to the application and outlives a Fixture, so a test that reads it must fill or clear it
// first.
class ComparePageTest : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void workedExample_data();
    void workedExample();
    void equalFilesAndTheSameFileByTwoSpellings();
    void csvSeparatorField();
    void checksInOrder_data();
    void checksInOrder();
    void refusedRunKeepsTheReportAndTheCsvSettings_data();
    void refusedRunKeepsTheReportAndTheCsvSettings();
    void clickWhileAnotherToolRunsDoesNothing();
    void stopDuringALongCompareThenANewRun();
    void stopBeforeTheFirstByteTwiceAndAfterTheEnd();
    void errorBoxLeavesTheButtonBusyUntilStop();
    void errorDuringTheRunLeavesTheViewAsTheReport_data();
    void errorDuringTheRunLeavesTheViewAsTheReport();
    void save_data();
    void save();
    void millionLineReportShowsScrollsAndSaves();
    void viewSelectsAndCopiesLines();
    void viewRightClickMenuCopiesAndSelectsAll();
    void openButtons();
    void focusColours();
};

void ComparePageTest::defaults()
{
    Fixture f;
    QCOMPARE(f.rom1->text(), QString());
    QCOMPARE(f.rom2->text(), QString());
    QVERIFY(f.idle());
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    // Both buttons stay hidden until a run gets past the checks on the path fields.
    QVERIFY(f.stop->isHidden());
    QVERIFY(f.save->isHidden());
    QVERIFY(!f.csv->isChecked());
    QCOMPARE(f.csv->text(), QStringLiteral("CSV"));
    QCOMPARE(f.separator->text(), QStringLiteral(";"));
    QCOMPARE(f.separator->maxLength(), 1);
    QVERIFY(f.separator->font().bold());
    QCOMPARE(f.memo->lineCount(), std::size_t{0});
    QCOMPARE(f.memo->palette().color(QPalette::Text), QColor(0, 0, 128));
    QVERIFY(f.memo->font().fixedPitch());
    QCOMPARE(f.memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(f.memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(f.control<QPushButton>("BTNOPENCOMP1")->text(), f.context.lt("BT04"));
}

void ComparePageTest::workedExample_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QString>("ext");
    // Both rows describe the same pair of files: at offset 2 they hold 22 and 2F, and offset 3 is
    // 33 in both. Offsets count from zero and are written as eight hex digits.
    QTest::newRow("text") << false
                          << QStringList{QStringLiteral("Byte:       ROM1:  -  ROM2:"),
                                         QStringLiteral("00000002     22    -   2F")}
                          << QString() << "txt";
    QTest::newRow("csv") << true << QStringList{QStringLiteral("Byte:;ROM1:;ROM2:;"), QStringLiteral("00000002;22;2F;")}
                         << ";"
                         << "csv";
}

void ComparePageTest::workedExample()
{
    QFETCH(bool, csv);
    QFETCH(QStringList, tail);
    QFETCH(QString, sep);
    QFETCH(QString, ext);
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), QByteArray::fromHex("00112233"));
    const QString b = f.put(QStringLiteral("b.bin"), QByteArray::fromHex("00112F334455"));
    f.csv->setChecked(csv);
    f.compare(a, b);

    // Nine lines in all: five from head(), MS32, the column heading, one difference and the length
    // line. The second file has 6 bytes against 4, hence "ROM-2 = 2". That last line has no
    // separator even in CSV mode.
    const QStringList lines = f.head(QStringLiteral("a.bin"), 4, QStringLiteral("b.bin"), 6, sep) +
                              QStringList{f.rt("MS32")} + tail +
                              QStringList{QStringLiteral("ROM-2 = 2 ") + f.rt("MS33") + QStringLiteral(" ROM-1...")};
    QCOMPARE(f.report(), crlf(lines));
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS51")});
    QCOMPARE(f.memo->lineCount(), std::size_t(lines.size()));
    // The view gives its lines without the CR LF that the report bytes carry.
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(f.memo->lineText(std::size_t(i)), lines[i]);
    QVERIFY(f.idle());
    // Stop and save stay on show after the run has ended.
    QVERIFY(!f.stop->isHidden());
    QVERIFY(!f.save->isHidden());
    QCOMPARE(f.gauge1->progress(), 0);

    const QString target = f.env.file(QStringLiteral("report.") + ext);
    f.ui().saveFileAnswers << target;
    f.save->click();
    QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("Savecomp"));
    // The extension offered follows the mode in which the report was made.
    QCOMPARE(f.ui().dialogs.last().defaultExt, ext);
    QCOMPARE(test::readAll(target), crlf(lines));
    QCOMPARE(test::readAll(a), QByteArray::fromHex("00112233"));
}

void ComparePageTest::equalFilesAndTheSameFileByTwoSpellings()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), QByteArray("abc"));
    const QString b = f.put(QStringLiteral("b.bin"), QByteArray("abc"));
    f.compare(a, b);
    QCOMPARE(f.report(),
             crlf(f.head(QStringLiteral("a.bin"), 3, QStringLiteral("b.bin"), 3) + QStringList{f.rt("MS31")}));
    // The folder must exist, since some systems resolve "sub/.." step by step. The two path texts
    // differ, so the pair passes the same-path check and is compared like any other, with the
    // plain name a.bin in both head lines.
    QDir(f.env.dir.path()).mkdir(QStringLiteral("sub"));
    f.compare(a, f.env.file(QStringLiteral("sub/../a.bin")));
    QCOMPARE(f.report(),
             crlf(f.head(QStringLiteral("a.bin"), 3, QStringLiteral("a.bin"), 3) + QStringList{f.rt("MS31")}));
    // One byte each, differing at offset 0.
    const QString c = f.put(QStringLiteral("c.bin"), QByteArray::fromHex("01"));
    const QString d = f.put(QStringLiteral("d.bin"), QByteArray::fromHex("02"));
    f.compare(c, d);
    // The differing byte is the first and the last of its file, which covers both ends of the
    // loop. Equal sizes mean no length line at the end.
    QCOMPARE(f.report(), crlf(f.head(QStringLiteral("c.bin"), 1, QStringLiteral("d.bin"), 1) +
                              QStringList{f.rt("MS32"), QStringLiteral("Byte:       ROM1:  -  ROM2:"),
                                          QStringLiteral("00000000     01    -   02")}));
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS51"), f.rt("MS51"), f.rt("MS51")}));
}

void ComparePageTest::csvSeparatorField()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), QByteArray::fromHex("0506"));
    const QString b = f.put(QStringLiteral("b.bin"), QByteArray::fromHex("0507"));
    // A key typed into the filled field replaces its character.
    f.separator->setFocus();
    QTest::keyClick(f.separator, ',');
    QCOMPARE(f.separator->text(), QStringLiteral(","));
    // Two keys in a row: the "!" replaces the "|" just typed, so replacing works for each key and
    // not just for the first after the focus arrives.
    QTest::keyClicks(f.separator, QStringLiteral("|!"));
    QCOMPARE(f.separator->text(), QStringLiteral("!"));
    QTest::keyClick(f.separator, ',');
    // Ticking the box only tells when it applies; the shown report stays.
    f.csv->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS53")});
    f.compare(a, b);
    // 0506 against 0507 differs at offset 1 alone, so a single row follows the heading, with the
    // typed comma between the columns.
    QVERIFY(f.report().contains("Byte:,ROM1:,ROM2:,\r\n00000001,06,07,\r\n"));
    const QByteArray shown = f.report();
    f.csv->click();
    f.csv->click();
    // MS53 comes for unticking as well as for ticking; MS51 in between belongs to the compare.
    // After the two clicks the box is ticked again, so the next run is CSV.
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS53"), f.rt("MS51"), f.rt("MS53"), f.rt("MS53")}));
    QCOMPARE(f.report(), shown);
    // An empty field reads ";" and shows it.
    f.separator->clear();
    f.compare(a, b);
    QCOMPARE(f.separator->text(), QStringLiteral(";"));
    QVERIFY(f.report().contains("00000001;06;07;\r\n"));
    // Text mode leaves the field as it is.
    f.csv->setChecked(false);
    f.separator->clear();
    f.compare(a, b);
    QCOMPARE(f.separator->text(), QString());
    QVERIFY(f.report().contains("00000001     06    -   07\r\n"));
}

// The rows pin the order of the checks: empty field 1, empty field 2, same path text, ROM 1
// missing, ROM 2 missing, ROM 1 empty, ROM 2 empty. Rows with two faults at once show which check
// wins.
void ComparePageTest::checksInOrder_data()
{
    QTest::addColumn<QString>("rom1"); // "" (field empty), "missing", "folder", "empty", "same" or hex bytes
    QTest::addColumn<QString>("rom2");
    // A four-character text key, followed where needed by a literal suffix such as " (ROM-1)".
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Stop and save appear once the fields are filled and the paths differ, even if the run is
    // then refused because of the files themselves.
    QTest::addColumn<bool>("buttonsShown");
    QTest::newRow("ROM 1 field empty") << ""
                                       << "01"
                                       << "MS15"
                                       << "EDTcomp1" << false;
    // Two empty fields also hold the same text, yet MS15 must come instead of MS29.
    QTest::newRow("both fields empty") << ""
                                       << ""
                                       << "MS15"
                                       << "EDTcomp1" << false;
    QTest::newRow("ROM 2 field empty") << "01"
                                       << ""
                                       << "MS15"
                                       << "EDTcomp2" << false;
    QTest::newRow("same path text") << "01"
                                    << "same"
                                    << "MS29"
                                    << "" << false;
    // MS29 for a path that does not exist shows that the texts are compared before the disk is
    // looked at.
    QTest::newRow("same missing path text") << "missing"
                                            << "same"
                                            << "MS29"
                                            << "" << false;
    QTest::newRow("ROM 1 missing") << "missing"
                                   << "01"
                                   << "MS44 (ROM-1)"
                                   << "" << true;
    QTest::newRow("ROM 1 folder") << "folder"
                                  << "01"
                                  << "MS44 (ROM-1)"
                                  << "" << true;
    // "missing" in both columns stands for two different names, one.bin and two.bin, so the
    // same-path check does not apply.
    QTest::newRow("both missing names ROM 1") << "missing"
                                              << "missing"
                                              << "MS44 (ROM-1)"
                                              << "" << true;
    QTest::newRow("ROM 2 missing") << "01"
                                   << "missing"
                                   << "MS44 (ROM-2)"
                                   << "" << true;
    QTest::newRow("ROM 1 empty") << "empty"
                                 << "01"
                                 << "MS52 (ROM-1)"
                                 << "" << true;
    // Both files must be found before the size of either one counts.
    QTest::newRow("ROM 2 missing before ROM 1 empty") << "empty"
                                                      << "missing"
                                                      << "MS44 (ROM-2)"
                                                      << "" << true;
    QTest::newRow("ROM 2 empty") << "01"
                                 << "empty"
                                 << "MS52 (ROM-2)"
                                 << "" << true;
}

void ComparePageTest::checksInOrder()
{
    QFETCH(QString, rom1);
    QFETCH(QString, rom2);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, buttonsShown);
    Fixture f;
    const QString p1 = f.place(rom1, QStringLiteral("one.bin"));
    // "same" reuses the very path text of ROM 1; placing the file again under two.bin would give a
    // different one.
    const QString p2 = rom2 == QLatin1String("same") ? p1 : f.place(rom2, QStringLiteral("two.bin"));
    // Puts the focus elsewhere first, so that finding it on a path field afterwards is the work of
    // the refusal.
    f.action->setFocus();
    f.compare(p1, p2);
    // Splits "MS44 (ROM-1)" into the key "MS44", which is looked up, and the suffix " (ROM-1)",
    // which is appended as it stands.
    const QString key = message.left(4);
    QCOMPARE(f.ui().messages, QStringList{f.rt(key.toLatin1().constData()) + message.mid(4)});
    if (!focus.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(f.stop->isHidden(), !buttonsShown);
    QCOMPARE(f.save->isHidden(), !buttonsShown);
    QVERIFY(f.idle());
    QCOMPARE(f.memo->lineCount(), std::size_t{0});
}

void ComparePageTest::refusedRunKeepsTheReportAndTheCsvSettings_data()
{
    QTest::addColumn<QString>("rom1"); // as in checksInOrder
    QTest::addColumn<QString>("rom2");
    QTest::newRow("ROM 1 missing") << "missing"
                                   << "01";
    QTest::newRow("ROM 2 missing") << "01"
                                   << "missing";
    QTest::newRow("ROM 1 empty") << "empty"
                                 << "01";
    QTest::newRow("ROM 2 empty") << "01"
                                 << "empty";
}

void ComparePageTest::refusedRunKeepsTheReportAndTheCsvSettings()
{
    QFETCH(QString, rom1);
    QFETCH(QString, rom2);
    Fixture f;
    f.compare(f.put(QStringLiteral("a.bin"), QByteArray("abcd")), f.put(QStringLiteral("b.bin"), QByteArray("abce")));
    const QByteArray shown = f.report();
    // Equal sizes and one difference give eight lines: five of head, MS32, the column heading and
    // the difference itself at index 7.
    const QString lastLine = f.memo->lineText(7);
    f.memo->selectAll();
    // The next run would be CSV with the separator ";" read from the empty field.
    f.csv->setChecked(true);
    f.separator->clear();
    f.compare(f.place(rom1, QStringLiteral("one.bin")), f.place(rom2, QStringLiteral("two.bin")));
    // MS51 from the first run and the refusal of the second. Setting the box by setChecked()
    // brings no MS53, unlike a click.
    QCOMPARE(f.ui().messages.size(), 2);
    QVERIFY(f.idle());
    QCOMPARE(f.report(), shown);
    QCOMPARE(f.memo->lineCount(), std::size_t{8});
    QCOMPARE(f.memo->lineText(7), lastLine);
    // Eight selected lines are joined by seven line breaks, so the selection has survived the
    // refusal too.
    QCOMPARE(f.memo->selectedText().count(QLatin1Char('\n')), 7);
    // The default ";" is written back to the field by a run that goes ahead, not by a refused one.
    QCOMPARE(f.separator->text(), QString());
    f.save->click(); // cancelled
    // The box is ticked by now, but the report on show was made as text, so the save dialog still
    // offers txt.
    QCOMPARE(f.ui().dialogs.last().defaultExt, QStringLiteral("txt"));
}

void ComparePageTest::clickWhileAnotherToolRunsDoesNothing()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), QByteArray("abcd"));
    const QString b = f.put(QStringLiteral("b.bin"), QByteArray("abce"));
    f.compare(a, b);
    const QByteArray shown = f.report();
    f.ui().messages.clear();
    // Stands for a tool in progress for as long as it lives. Declared after the fixture, it is
    // destroyed before the context it refers to.
    const ToolRun other(f.context);
    // 40 of 100 plays the other tool's progress, which a refused click must leave alone.
    f.gauge1->setMaxValue(100);
    f.gauge1->setProgress(40);
    // An empty field, the same path twice, a pair that would be compared.
    for (const auto& [rom1, rom2] : {std::pair{QString(), b}, std::pair{a, a}, std::pair{b, a}}) {
        f.compare(rom1, rom2);
        QCOMPARE(f.ui().messages, QStringList());
        QCOMPARE(f.gauge1->progress(), 40);
        QCOMPARE(f.report(), shown);
        QVERIFY(f.idle());
    }
}

void ComparePageTest::stopDuringALongCompareThenANewRun()
{
    Fixture f;
    // 64 MiB with a difference at each hundredth byte gives 671,089 difference lines, enough work
    // for the loop to let messages through before it ends.
    const auto [a, b] = pairWithDifferences(64 << 20, 100);
    const QString pa = f.put(QStringLiteral("a.bin"), a), pb = f.put(QStringLiteral("b.bin"), b);
    f.compare(pa, pb); // the first, whole report, to keep the figures below apart from it
    const QByteArray whole = f.report();
    f.ui().messages.clear();

    int pumps = 0;
    bool stopped = false, busyAfterStop = false;
    std::size_t linesAtStop = 0;
    f.ui().onProcessEvents = [&] {
        // The first pass inside the loop: after the one before it, the gauge short of its end.
        if (stopped || ++pumps == 1 || f.gauge1->progress() >= f.gauge1->maxValue())
            return;
        // Set before the clicks, so that a nested call of this hook returns at once instead of
        // stopping a second time.
        stopped = true;
        QVERIFY(f.busy());
        linesAtStop = f.page->report().lineCount();
        f.stop->click();
        // Stop is a request: the click returns while the compare is still on the stack, so the
        // button must stay busy until the loop has ended.
        busyAfterStop = f.busy();
        f.action->click(); // refused: the button is disabled until the loop has returned
    };
    f.action->click();
    f.ui().onProcessEvents = nullptr;
    QVERIFY2(stopped, "the compare let no messages through inside its loop");
    QVERIFY(busyAfterStop);
    QVERIFY(f.idle());
    // A stopped run ends without MS51, which is kept for a completed one.
    QCOMPARE(f.ui().messages, QStringList());
    QCOMPARE(f.gauge1->progress(), 0);
    const QByteArray kept = f.report();
    QVERIFY(kept.size() < whole.size());
    // What a stopped run keeps is a true beginning of the full report, and it is cut between
    // lines, not inside one.
    QVERIFY(whole.startsWith(kept));
    QVERIFY(kept.endsWith("\r\n"));
    // The loop may add lines between the stop click and its end, so the count can grow but must
    // not shrink.
    QVERIFY(f.page->report().lineCount() >= linesAtStop);
    QCOMPARE(f.memo->lineCount(), f.page->report().lineCount());

    f.action->click(); // at once, a whole run again
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS51")});
    QCOMPARE(f.report(), whole);
}

void ComparePageTest::stopBeforeTheFirstByteTwiceAndAfterTheEnd()
{
    Fixture f;
    const auto [a, b] = pairWithDifferences(4 << 20, 3);
    const QString pa = f.put(QStringLiteral("a.bin"), a), pb = f.put(QStringLiteral("b.bin"), b);
    // Clicks stop on each pass, the first included, and twice each time, so a repeated request
    // must do no harm. The flag must not linger either: the run after this one has to complete.
    f.ui().onProcessEvents = [&] {
        f.stop->click();
        f.stop->click();
    };
    f.compare(pa, pb);
    f.ui().onProcessEvents = nullptr;
    QCOMPARE(f.ui().messages, QStringList());
    QVERIFY(f.idle());
    // Only the head lines: the stop came before the first byte.
    QCOMPARE(f.report(), crlf(f.head(QStringLiteral("a.bin"), a.size(), QStringLiteral("b.bin"), b.size())));
    QCOMPARE(f.memo->lineCount(), std::size_t{5});

    f.action->click();
    const QByteArray whole = f.report();
    f.stop->click(); // after the end: nothing changes
    QVERIFY(f.idle());
    QCOMPARE(f.report(), whole);
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS51")});
}

void ComparePageTest::errorBoxLeavesTheButtonBusyUntilStop()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), QByteArray("abcd"));
    const QString b = f.put(QStringLiteral("b.bin"), QByteArray("abce"));
    f.compare(a, b);
    const QByteArray before = f.report();
    // A failure no tool catches, in the middle of the run.
    f.ui().onProcessEvents = [] { throw PlatformError(kStreamReadErrorText); };
    // The hook throws on its first call, which comes before the old report is replaced. That is
    // why the report is expected unchanged below.
    f.action->click();
    f.ui().onProcessEvents = nullptr;
    QCOMPARE(f.ui().errors, QStringList{QString::fromLatin1(kStreamReadErrorText)});
    // The exception skips the step that gives the button back, so it stays disabled with its busy
    // caption while the gauge is already reset. Stop is then the way back to an idle page.
    QVERIFY(f.busy());
    QCOMPARE(f.gauge1->progress(), 0);
    QCOMPARE(f.report(), before);
    f.stop->click();
    QVERIFY(f.idle());
    // A complete run after the failure shows that nothing is still held as running.
    f.action->click();
    QCOMPARE(f.ui().messages.last(), f.rt("MS51"));
}

void ComparePageTest::errorDuringTheRunLeavesTheViewAsTheReport_data()
{
    QTest::addColumn<bool>("insideTheLoop"); // else ROM 2 gives fewer bytes than it claims at the first read
    QTest::newRow("short on the first read") << false;
    QTest::newRow("error box inside the loop") << true;
}

void ComparePageTest::errorDuringTheRunLeavesTheViewAsTheReport()
{
    QFETCH(bool, insideTheLoop);
    // Just the row that needs the special system file is skipped; the other one runs on any
    // system.
    if (!insideTheLoop && !claimsMoreThanItHolds(kClaimsMoreThanItHolds))
        QSKIP("no file here claims more bytes than it holds");
    Fixture f;
    // A report on show first, longer than the head lines.
    const QString a = f.put(QStringLiteral("a.bin"), QByteArray("abcd"));
    f.compare(a, f.put(QStringLiteral("b.bin"), QByteArray("abce")));
    QCOMPARE(f.memo->lineCount(), std::size_t{8});
    // c.bin has 4096 bytes, the same figure the expected head lines give for the system file, so
    // the sizes as listed do not differ.
    QString rom1 = f.put(QStringLiteral("c.bin"), QByteArray(4096, 'c')), rom2 = kClaimsMoreThanItHolds;
    if (insideTheLoop) {
        const auto [x, y] = pairWithDifferences(64 << 20, 100);
        rom1 = f.put(QStringLiteral("x.bin"), x);
        rom2 = f.put(QStringLiteral("y.bin"), y);
        f.ui().onProcessEvents = [&] {
            // Progress above zero means the loop is under way and the new report has begun, unlike
            // a throw on the first pass.
            if (f.gauge1->progress() > 0)
                throw PlatformError(kStreamReadErrorText);
        };
    }
    f.compare(rom1, rom2);
    f.ui().onProcessEvents = nullptr;
    QCOMPARE(f.ui().errors, QStringList{QString::fromLatin1(kStreamReadErrorText)});

    const compare::Report& report = f.page->report();
    QCOMPARE(f.memo->lineCount(), report.lineCount());
    // The name b.bin appears in the first report alone, so its absence shows that the old report
    // is gone.
    QVERIFY(!f.report().contains("b.bin"));
    if (insideTheLoop)
        QVERIFY(report.lineCount() > 7);
    else
        QCOMPARE(f.report(), crlf(f.head(QStringLiteral("c.bin"), 4096, QStringLiteral("online"), 4096)));
    // Samples about fifty lines from a long report instead of comparing each one. With five lines
    // the step is 1 + 5 / 50 = 1, so none is left out.
    for (std::size_t i = 0; i < report.lineCount(); i += 1 + report.lineCount() / 50)
        QCOMPARE(f.memo->lineText(i), QString::fromLatin1(report.line(i)));
    // grab() makes the view paint itself, which would go wrong if it still counted on lines of the
    // replaced report.
    QVERIFY(!f.memo->grab().isNull());
    const QString saved = f.env.file(QStringLiteral("saved.txt"));
    f.ui().saveFileAnswers << saved;
    // Saving must work although the action button is still busy after the error, and it writes the
    // part of the report that exists.
    f.save->click();
    QCOMPARE(test::readAll(saved), f.report());
}

void ComparePageTest::save_data()
{
    QTest::addColumn<QString>("answer"); // "cancel", or a name relative to the folder ("" stays empty)
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("errorBox");
    QTest::newRow("cancelled") << "cancel"
                               << "" << false;
    QTest::newRow("empty name") << ""
                                << "MS34" << false;
    QTest::newRow("blank name") << " "
                                << "MS34" << false;
    QTest::newRow("over ROM 1") << "a.bin"
                                << "MS45" << false;
    QTest::newRow("over ROM 2 by another spelling") << "sub/../b.bin"
                                                    << "MS45" << false;
    QTest::newRow("a folder") << "sub"
                              << "" << true;
    QTest::newRow("in a missing folder") << "none/r.txt"
                                         << "" << true;
}

void ComparePageTest::save()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(bool, errorBox);
    Fixture f;
    QDir(f.env.dir.path()).mkdir(QStringLiteral("sub"));
    const QString a = f.put(QStringLiteral("a.bin"), QByteArray("abcd"));
    const QString b = f.put(QStringLiteral("b.bin"), QByteArray("abce"));
    f.compare(a, b);
    f.ui().messages.clear();
    // Taken after the sources and the folder are in place, so any entry left behind by a refused
    // or failed save shows up as a difference.
    const QStringList before = QDir(f.env.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // For "cancel" no answer is queued. Empty and blank names are passed as they are, because
    // joining them to the folder would turn them into real paths.
    if (answer != QLatin1String("cancel"))
        f.ui().saveFileAnswers << (answer.trimmed().isEmpty() ? answer : f.env.file(answer));
    f.save->click();
    QCOMPARE(f.ui().messages, message.isEmpty() ? QStringList() : QStringList{f.rt(message.toLatin1().constData())});
    QCOMPARE(f.ui().errors.size(), errorBox ? 1 : 0);
    QCOMPARE(QDir(f.env.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Both sources are read back in each row, but they matter most in the MS45 rows, where the
    // chosen target is one of them.
    QCOMPARE(test::readAll(a), QByteArray("abcd"));
    QCOMPARE(test::readAll(b), QByteArray("abce"));
}

void ComparePageTest::millionLineReportShowsScrollsAndSaves()
{
    Fixture f;
    const auto [a, b] = pairWithDifferences(4 << 20, 4); // 1,048,576 difference lines
    const QString pa = f.put(QStringLiteral("a.bin"), a), pb = f.put(QStringLiteral("b.bin"), b);
    f.compare(pa, pb);
    // Seven lines before the differences plus 4,194,304 / 4 = 1,048,576 differences, with no
    // length line because the sizes are equal: 1,048,583.
    const std::size_t lines = 7 + (std::size_t{4} << 20) / 4;
    QCOMPARE(f.page->report().lineCount(), lines);
    QCOMPARE(f.memo->lineCount(), lines);
    // A view that follows the report stands at its end.
    QCOMPARE(f.memo->verticalScrollBar()->value(), f.memo->verticalScrollBar()->maximum());
    // The last difference lies at 4,194,304 - 4 = 4,194,300, which is 3FFFFC in hex. The casts to
    // quint8 keep bytes above 7F from turning negative, and toUpper() is needed because arg()
    // writes hex digits in lower case.
    QCOMPARE(f.memo->lineText(lines - 1), QStringLiteral("003FFFFC     %1    -   %2")
                                              .arg(quint8(a[0x3FFFFC]), 2, 16, QLatin1Char('0'))
                                              .arg(quint8(b[0x3FFFFC]), 2, 16, QLatin1Char('0'))
                                              .toUpper());
    f.memo->verticalScrollBar()->setValue(500000);
    // The scroll bar counts in lines, not pixels, so its value is also the index of the top line.
    QCOMPARE(f.memo->firstVisibleLine(), std::size_t{500000});
    QVERIFY(!f.memo->grab().isNull());
    QCOMPARE(f.memo->lineText(500000), QString::fromLatin1(f.page->report().line(500000)));

    const QString saved = f.env.file(QStringLiteral("view.txt"));
    f.ui().saveFileAnswers << saved;
    f.save->click();
    // Saved from the view: exactly the bytes the engine writes as a report file.
    const QString direct = f.env.file(QStringLiteral("engine.txt"));
    const compare::ReportTexts texts{toStd(f.rt("MS04")), toStd(f.rt("MS32")), toStd(f.rt("MS33")), toStd(f.rt("MS31")),
                                     toStd(f.rt("MS06")), toStd(f.rt("MS05")), toStd(f.rt("MS07"))};
    // Runs the compare engine without the page on the same files and texts, as an independent
    // measure for the saved file.
    compare::compareRoms(toPath(pa), toPath(pb), toPath(direct), texts, {});
    QCOMPARE(test::readAll(saved), test::readAll(direct));
}

void ComparePageTest::viewSelectsAndCopiesLines()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), QByteArray::fromHex("00112233"));
    const QString b = f.put(QStringLiteral("b.bin"), QByteArray::fromHex("00112F334455"));
    f.compare(a, b);
    ReportView* view = f.memo;
    view->verticalScrollBar()->setValue(0);
    const int row = view->fontMetrics().height();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, row / 2));
    // Half a row into the second line: with a row height of 16 the clicks land at y = 8 and y =
    // 24. Shift extends the selection from the first click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, row + row / 2));
    QCOMPARE(view->selectedText(), QStringLiteral("ROM 1: a.bin   4 Bytes\nROM 2: b.bin   6 Bytes"));
    // Extends the selection by one more line, to three lines with two line breaks between them.
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), view->selectedText());
    QCOMPARE(view->selectedText().count(QLatin1Char('\n')), 2);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    // All nine lines of this report, hence eight line breaks.
    QCOMPARE(view->selectedText().count(QLatin1Char('\n')), 8);
}

void ComparePageTest::viewRightClickMenuCopiesAndSelectsAll()
{
    Fixture f;
    ReportView* view = f.memo;
    // Sends the context menu event directly and returns the menu it opened. Menus closed earlier
    // may still be children of the view, so the visible one is picked; null means that none came
    // up.
    const auto rightClick = [view] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 5), view->viewport()->mapToGlobal(QPoint(10, 5)));
        QApplication::sendEvent(view->viewport(), &click);
        for (QMenu* menu : view->findChildren<QMenu*>(QStringLiteral("MemocompMenu")))
            if (menu->isVisible())
                return menu;
        return static_cast<QMenu*>(nullptr);
    };
    // Finds an action by object name, so the test does not depend on the menu's texts or their
    // order. It returns null if there is no such action.
    const auto item = [](QMenu* menu, const char* name) {
        const QList<QAction*> actions = menu->actions();
        const auto at = std::find_if(actions.begin(), actions.end(),
                                     [name](QAction* a) { return a->objectName() == QLatin1String(name); });
        return at == actions.end() ? nullptr : *at;
    };
    // An empty report: the menu is there, with nothing to do.
    QMenu* menu = rightClick();
    QVERIFY(menu);
    QVERIFY(!item(menu, "copy")->isEnabled());
    QVERIFY(!item(menu, "selectAll")->isEnabled());
    menu->close();

    f.compare(f.put(QStringLiteral("a.bin"), QByteArray::fromHex("00112233")),
              f.put(QStringLiteral("b.bin"), QByteArray::fromHex("00112F334455")));
    // Removes what an earlier test may have copied, so the text found at the end must come from
    // this menu.
    QApplication::clipboard()->clear();
    menu = rightClick();
    QVERIFY(menu);
    // With a report but no selection, copying is still disabled; selecting all is what enables it
    // in the next menu.
    QVERIFY(!item(menu, "copy")->isEnabled());
    item(menu, "selectAll")->trigger();
    menu->close();
    QCOMPARE(view->selectedText().count(QLatin1Char('\n')), 8);
    menu = rightClick();
    QVERIFY(menu);
    QVERIFY(item(menu, "copy")->isEnabled());
    item(menu, "copy")->trigger();
    menu->close();
    QCOMPARE(QApplication::clipboard()->text(), view->selectedText());
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("ROM 1: a.bin   4 Bytes\n")));
}

void ComparePageTest::openButtons()
{
    Fixture f;
    const QString path = f.put(QStringLiteral("a.bin"), QByteArray("x"));
    // Answers are used in order: the first button gets the existing file, the second a path with
    // no file, and the third click finds none left.
    f.ui().openFileAnswers << path << f.env.file(QStringLiteral("none.bin"));
    auto* open1 = f.control<QPushButton>("BTNOPENCOMP1");
    auto* open2 = f.control<QPushButton>("BTNOPENCOMP2");
    open1->click();
    QCOMPARE(f.rom1->text(), path);
    QCOMPARE(QApplication::focusWidget(), f.rom1);
    open2->click();
    // A chosen file that does not exist is not taken over into the field; MS44 is shown and the
    // focus still moves to that field.
    QCOMPARE(f.rom2->text(), QString());
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44")});
    QCOMPARE(QApplication::focusWidget(), f.rom2);
    // Moves the focus off the field, so that a cancelled dialog which set it again would be
    // noticed.
    f.action->setFocus();
    open2->click(); // cancelled: nothing, not even the focus
    QCOMPARE(QApplication::focusWidget(), f.action);
    QCOMPARE(f.ui().dialogs[0].name, QStringLiteral("Opencomp1"));
    QCOMPARE(f.ui().dialogs[1].name, QStringLiteral("Opencomp2"));
    QCOMPARE(f.ui().dialogs[1].filter, f.context.mdRomFilter);
}

void ComparePageTest::focusColours()
{
    Fixture f;
    // The separator field must react to the focus in the same way as the two path fields.
    for (QWidget* box : std::initializer_list<QWidget*>{f.rom1, f.rom2, f.separator})
        QVERIFY(f.takesFocusColours(box, f.action));
}

ORV_GUI_TEST_MAIN(ComparePageTest)
#include "comparepage_test.moc"
