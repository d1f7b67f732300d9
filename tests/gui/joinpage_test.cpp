/*
 * Tests the page that appends the listed files to one another, in list order, and writes the
 * result to a chosen folder and name. A run passes through checks that can stop it, then warnings
 * that do not, then the copying, which logs each file, and ends with a message naming the saved
 * output. The tests pin that order by comparing the whole message list and log, and by checking
 * that a stopped run leaves the disk alone. Hooks on the message boxes and modal windows let a
 * test act in the middle of a run.
 */
#include "gui/listpagetest.h"

#include "platform/appdir.h"
#include "platform/core/errors.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "romtools/pages/joinpage.h"
#include "shell/appwindows.h"
#include "shell/tform2.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace orv;

namespace {

struct Fixture : test::ListPage<JoinPage> {
    QLineEdit* folderBox = control<QLineEdit>("EDTsaidajoin");
    QLineEdit* nameBox = control<QLineEdit>("Arquivojoinsaida");
    QCheckBox* overwrite = control<QCheckBox>("CBsobrescrever");
    Fixture() : ListPage("TSJOINVARIOS", "ListBox1", "LOGJOINRE", "BTNACTIONJOIN")
    {
        // Sends the output to the scratch folder instead of the default one below the program
        // folder. "out" is not created here, so a plain run also shows that the page makes the
        // folder itself.
        folderBox->setText(file(QStringLiteral("out")));
    }
    QString output() const { return file(QStringLiteral("out/Joined_ROM.bin")); }
    QString saved(const QString& path) const { return rt("MS49") + QLatin1Char('\r') + path; }
    QStringList texts(std::initializer_list<const char*> keys) const
    {
        QStringList out;
        for (const char* key : keys)
            out << rt(key);
        return out;
    }
};

} // namespace

class JoinPageTest : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void joinsInListOrder();
    void stoppingChecks_data();
    void stoppingChecks();
    void emptyFolderTakesTheDefault();
    void existingOutput();
    void outputThatIsAListedSourceIsRefusedBeforeAnythingIsWritten_data();
    void outputThatIsAListedSourceIsRefusedBeforeAnythingIsWritten();
    void typeWarnings_data();
    void typeWarnings();
    void unreadableItemEndsBeforeAnyOutput();
    void itemsGoneDuringTheWarningsLeaveNoOutput();
    void oneItemGoneDuringTheWarnings();
    void folderThatIsAFileGivesTheErrorBox();
    void pathButton();
    void folderChooserWritesTheFolderBox();
    void slashInTheDefaultNameStaysInTheProgramFolder();
};

void JoinPageTest::defaults()
{
    Fixture f;
    // Loading the language fills in the defaults again, replacing the scratch folder that the
    // fixture put in the box.
    f.page->languageLoaded();
    QCOMPARE(f.folderBox->text(), programFolder() + QStringLiteral("/Joined_ROM"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("Joined_ROM.bin"));
    QVERIFY(!f.overwrite->isChecked());
}

void JoinPageTest::joinsInListOrder()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), test::hexBytes("010203"));
    const QString b = f.put(QStringLiteral("b.bin"), test::hexBytes("0405060708"));
    f.list->addItems({b, a});
    f.run->click();
    QCOMPARE(test::readAll(f.output()), test::hexBytes("0405060708010203"));
    QCOMPARE(f.log->lines(),
             (QList<LogLine>{{QStringLiteral("OK: ") + b, 0x8000}, {QStringLiteral("OK: ") + a, 0x8000}}));
    // MS25 comes up because the files differ in size, 5 bytes against 3. Tests that join files of
    // equal size expect no such message.
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS25"), f.saved(f.output())}));
    QCOMPARE(f.folderBox->text(), f.file(QStringLiteral("out/")));
    QCOMPARE(f.list->currentRow(), 0);
    QCOMPARE(f.gauge1->progress(), 0);
    QCOMPARE(test::readAll(a), test::hexBytes("010203"));

    // The same file twice is joined twice.
    f.ui().messages.clear();
    // The first run left its output in place, so without this the second run would stop at the
    // existing file.
    f.overwrite->setChecked(true);
    f.list->addItem(a);
    f.run->click();
    QCOMPARE(test::readAll(f.output()), test::hexBytes("0405060708010203010203"));
}

void JoinPageTest::stoppingChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "" << 2 << "MS28";
    QTest::newRow("one item") << "x.bin" << 1 << "MS24";
    QTest::newRow("empty list") << "x.bin" << 0 << "MS24";
}

void JoinPageTest::stoppingChecks()
{
    QFETCH(QString, name);
    QFETCH(int, items);
    QFETCH(QString, message);
    Fixture f;
    f.nameBox->setText(name);
    for (int i = 0; i < items; ++i)
        f.list->addItem(f.put(QStringLiteral("%1.bin").arg(i), test::hexBytes("01")));
    f.run->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt(message.toLatin1().constData())});
    QVERIFY(f.log->lines().isEmpty());
    QVERIFY(!QFile::exists(f.file(QStringLiteral("out/x.bin"))));
}

void JoinPageTest::emptyFolderTakesTheDefault()
{
    Fixture f;
    f.folderBox->clear();
    f.list->addItems(
        {f.put(QStringLiteral("a.bin"), test::hexBytes("01")), f.put(QStringLiteral("b.bin"), test::hexBytes("02"))});
    f.run->click();
    const QString folder = programFolder() + QStringLiteral("/Joined_ROM");
    // An empty folder box does not stop the run: the page announces the default folder, writes it
    // into the box and goes on to save there.
    QCOMPARE(f.ui().messages.value(0), f.rt("MS27") + QLatin1Char('\r') + f.rt("MS26") + QLatin1Char(' ') + folder);
    QCOMPARE(f.folderBox->text(), folder + QLatin1Char('/'));
    QCOMPARE(test::readAll(folder + QStringLiteral("/Joined_ROM.bin")), test::hexBytes("0102"));
    QCOMPARE(f.ui().messages.value(1), f.saved(folder + QStringLiteral("/Joined_ROM.bin")));
}

void JoinPageTest::existingOutput()
{
    Fixture f;
    QDir().mkpath(f.file(QStringLiteral("out")));
    test::writeAll(f.output(), test::hexBytes("FF"));
    f.list->addItems(
        {f.put(QStringLiteral("a.bin"), test::hexBytes("01")), f.put(QStringLiteral("b.bin"), test::hexBytes("02"))});
    f.run->click();
    // With overwriting off the run ends here, and the old FF byte must survive. The same list then
    // succeeds once the box is checked.
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS47")});
    QCOMPARE(f.log->lines(), (QList<LogLine>{{f.rt("MS47") + QStringLiteral(": ") + f.output(), 255}}));
    QCOMPARE(test::readAll(f.output()), test::hexBytes("FF"));

    f.ui().messages.clear();
    f.overwrite->setChecked(true);
    f.run->click();
    QCOMPARE(test::readAll(f.output()), test::hexBytes("0102"));
    QCOMPARE(f.ui().messages, QStringList{f.saved(f.output())});
}

void JoinPageTest::outputThatIsAListedSourceIsRefusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("spelling"); // of the listed output, below the scratch folder
    QTest::newRow("same text") << "out/Joined_ROM.bin";
    QTest::newRow("another spelling") << "out/../out/./Joined_ROM.bin";
}

void JoinPageTest::outputThatIsAListedSourceIsRefusedBeforeAnythingIsWritten()
{
    QFETCH(QString, spelling);
    Fixture f;
    // Overwriting is allowed so that the check for an existing output cannot stop the run first.
    // Even this permission must not let a source be overwritten.
    f.overwrite->setChecked(true);
    QDir().mkpath(f.file(QStringLiteral("out")));
    test::writeAll(f.output(), test::hexBytes("AABB"));
    const QString listed = f.file(spelling);
    f.list->addItems({f.put(QStringLiteral("a.bin"), test::hexBytes("01")), listed});
    f.run->click();
    // The log gives the path as it was listed, not a normalised form. MS25 is absent from the
    // messages although the sizes are 1 and 2 bytes, so the refusal comes before that warning.
    QCOMPARE(f.log->lines(), QList<LogLine>{f.red("MS45", listed)});
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS18")});
    QCOMPARE(test::readAll(f.output()), test::hexBytes("AABB"));
}

void JoinPageTest::typeWarnings_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("warning"); // empty: none
    // SEGA counts as normal and ESAG, its byte-swapped form, as inverted. Mixing just these two
    // gives MS22, and adding an untagged file to either gives MS23 instead, never both. Files of
    // one kind give no warning, even when two untagged ones carry different text.
    QTest::newRow("two normal, one inverted") << QStringList{"SEGA", "SEGA", "ESAG"} << "MS22";
    QTest::newRow("normal and untagged") << QStringList{"SEGA", "ABCD"} << "MS23";
    QTest::newRow("inverted and untagged") << QStringList{"ESAG", "ABCD"} << "MS23";
    QTest::newRow("all three") << QStringList{"SEGA", "ESAG", "ABCD"} << "MS23";
    QTest::newRow("two untagged") << QStringList{"ABCD", "WXYZ"} << "";
    QTest::newRow("two normal") << QStringList{"SEGA", "SEGA"} << "";
}

void JoinPageTest::typeWarnings()
{
    QFETCH(QStringList, tags);
    QFETCH(QString, warning);
    Fixture f;
    // All images are 0x200 bytes long, so the warning about sizes stays out of the exact message
    // list compared below.
    for (int i = 0; i < tags.size(); ++i)
        f.list->addItem(f.put(QStringLiteral("%1.bin").arg(i), test::romImage(0x200, tags[i].toLatin1().constData())));
    f.run->click();
    QStringList expected;
    if (!warning.isEmpty())
        expected << f.rt(warning.toLatin1().constData());
    expected << f.saved(f.output());
    QCOMPARE(f.ui().messages, expected);
}

void JoinPageTest::unreadableItemEndsBeforeAnyOutput()
{
    Fixture f;
    const QString missing = f.file(QStringLiteral("gone.bin")), folder = f.folder(QStringLiteral("dir.bin"));
    // The bad item comes second, after a readable one. An empty log and no output show that the
    // whole list is tried before copying starts.
    for (const QString& bad : {missing, folder}) {
        f.ui().errors.clear();
        f.list->clear();
        f.list->addItems({f.put(QStringLiteral("a.bin"), test::hexBytes("01")), bad});
        f.run->click();
        QCOMPARE(f.ui().errors, QStringList{fromStd(cannotOpenText(toPath(bad)))});
        QVERIFY(!QFile::exists(f.output()));
        QVERIFY(f.log->lines().isEmpty());
    }
}

void JoinPageTest::itemsGoneDuringTheWarningsLeaveNoOutput()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), test::hexBytes("01"));
    const QString b = f.put(QStringLiteral("b.bin"), test::hexBytes("0203"));
    f.list->addItems({a, b});
    // The files are there for the first checks and vanish while the warning is shown, so the
    // copying is what finds them missing. This needs the different sizes, 1 and 2 bytes: without
    // the MS25 warning the hook would not run before the copying.
    f.ui().onMessage = [&](const QString&) {
        QFile::remove(a);
        QFile::remove(b);
    };
    f.run->click();
    // The hook refers to a and b, which are destroyed before f, so it must not outlive them.
    f.ui().onMessage = nullptr;
    QCOMPARE(f.log->lines(), (QList<LogLine>{f.red("MS46", a), f.red("MS46", b)}));
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS25"), f.rt("MS18")}));
    QVERIFY(!QFile::exists(f.output()));
}

void JoinPageTest::oneItemGoneDuringTheWarnings()
{
    Fixture f;
    const QString a = f.put(QStringLiteral("a.bin"), test::hexBytes("010203"));
    const QString b = f.put(QStringLiteral("b.bin"), test::hexBytes("0405060708"));
    f.list->addItems({a, b});
    // The gauge is back at 0 when the click returns, so its values are caught while the MS49
    // message is up. The -1 start values would reveal that the hook never got there.
    qint64 gaugeMax = -1, gaugeAt = -1;
    f.ui().onMessage = [&](const QString& text) {
        QFile::remove(a);
        if (text.startsWith(f.rt("MS49"))) {
            gaugeMax = f.gauge1->maxValue();
            gaugeAt = f.gauge1->progress();
        }
    };
    f.run->click();
    f.ui().onMessage = nullptr;
    QCOMPARE(f.log->lines(), (QList<LogLine>{f.red("MS46", a), {QStringLiteral("OK: ") + b, 0x8000}}));
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS25"), f.rt("MS18"), f.saved(f.output())}));
    QCOMPARE(test::readAll(f.output()), test::hexBytes("0405060708"));
    // Gauge1 counts the listed files, not their bytes.
    QCOMPARE(gaugeMax, 2);
    // The file that failed still counts as a step, so the gauge reaches its maximum after a
    // partial join.
    QCOMPARE(gaugeAt, 2);
    QCOMPARE(f.gauge1->progress(), 0);
}

void JoinPageTest::folderThatIsAFileGivesTheErrorBox()
{
    Fixture f;
    const QString notAFolder = f.put(QStringLiteral("plain"), test::hexBytes("01"));
    f.folderBox->setText(notAFolder);
    f.list->addItems(
        {f.put(QStringLiteral("a.bin"), test::hexBytes("01")), f.put(QStringLiteral("b.bin"), test::hexBytes("02"))});
    f.run->click();
    QCOMPARE(f.ui().errors,
             QStringList{fromStd(cannotCreateText(toPath(notAFolder + QStringLiteral("/Joined_ROM.bin"))))});
    QCOMPARE(test::readAll(notAFolder), test::hexBytes("01"));
    // The lock must be released when the run fails too, not just after a successful save.
    QVERIFY(!f.lock.held());
}

void JoinPageTest::pathButton()
{
    Fixture f;
    auto* button = f.control<QPushButton>("BTNPATHJOIN");
    button->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS48")});
    // These files need not exist, as only the text of the selected path is used. The two rows have
    // different folders, so the result proves that the current row counts and not the first.
    f.list->addItems({QStringLiteral("/roms/a.bin"), QStringLiteral("/other/b.bin")});
    f.list->setCurrentRow(1);
    button->click();
    QCOMPARE(f.folderBox->text(), QStringLiteral("/other/"));
}

void JoinPageTest::folderChooserWritesTheFolderBox()
{
    Fixture f;
    createSecondaryWindows();
    const QString chosen = f.folder(QStringLiteral("Roms"));
    // Stands in for the user while the chooser is open. QVERIFY returns from this lambda only, so
    // after a failure in it the test still goes on to the comparison at the end.
    f.ui().onModal = [&](QWidget* window) {
        auto* chooser = qobject_cast<TForm2*>(window);
        QVERIFY(chooser);
        QVERIFY(chooser->selectPath(chosen));
        chooser->BTNOKClick();
    };
    f.control<QPushButton>("BTNOPENJOIN")->click();
    QCOMPARE(f.folderBox->text(), chosen + QLatin1Char('/'));
}

void JoinPageTest::slashInTheDefaultNameStaysInTheProgramFolder()
{
    Fixture f;
    // The default folder and file name both come from this text. Its slash must become an
    // underscore, giving .._x; kept as it is, "../x" would lead out of the program folder.
    f.language.runtime.set(QStringLiteral("FL01"), QStringLiteral("../x"));
    f.page->languageLoaded();
    QCOMPARE(f.folderBox->text(), programFolder() + QStringLiteral("/.._x"));
    QCOMPARE(f.nameBox->text(), QStringLiteral(".._x.bin"));
}

ORV_GUI_TEST_MAIN(JoinPageTest)
#include "joinpage_test.moc"
