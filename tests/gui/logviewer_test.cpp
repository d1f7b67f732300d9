/*
 * Drives the log viewer from the menu item to the files on disk. A tool log's lines are copied by
 * its expand item into the rich text of form3(), which is shown modally, and the save button then
 * writes that copy as one .RTF and one .TXT from a single typed name. The test's ui object stands
 * in for the user: queued answers feed the file dialog, while messages, errors and dialogs are
 * recorded. Saved rich text is read back with the external program unrtf, so that must be
 * installed. The remaining tests cover captions and how long the secondary windows live.
 */
#include "gui/guitest.h"

#include "app/mainpages.h"
#include "platform/core/errors.h"
#include "platform/logpane.h"
#include "platform/text.h"
#include "shell/appwindows.h"
#include "shell/captions.h"
#include "shell/expand.h"
#include "shell/languagetexts.h"
#include "shell/tform1.h"
#include "shell/tform2.h"
#include "shell/tform3.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

#include <algorithm>

using namespace orv;
using orv::test::GuiEnv;

namespace {

// Red sits in the lowest byte of these values. The save test shows it: 255 comes back from the RTF
// as #ff0000 and 0x8000 as #008000.
constexpr unsigned int kRed = 255;
constexpr unsigned int kGreen = 0x8000;

// The main window with its tool logs, and the two
// windows created after it, as the program starts them.
struct ViewerEnv : GuiEnv {
    // Built after the GuiEnv base and destroyed before it, so the environment outlasts the window
    // that uses it.
    TForm1 form{mainWindowPages()};
    LogPane* log = nullptr;
    QList<QList<LogLine>> shown; // what the viewer held each time it was shown

    ViewerEnv()
    {
        // The batch checksum tab's log carries the item.
        log = form.control<LogPane>(QStringLiteral("LOGCSRE"));
        // Has to come after the main window and before the first expand(), because the hook below
        // and the item both work on form3().
        createSecondaryWindows();
        ui.messages.clear(); // the first start's welcome
        // Runs in place of the modal wait. The lines are copied at that moment because the next
        // expand() replaces the viewer's content. A failed QCOMPARE leaves only this lambda, so a
        // wrong window adds nothing to shown.
        ui.onModal = [this](QWidget* w) {
            QCOMPARE(w, static_cast<QWidget*>(form3()));
            shown << form3()->richFull()->lines();
        };
    }
    void expand() { form.findChild<QAction*>(QStringLiteral("Expandir5"))->trigger(); }
    // The answer is queued before the click because the dialog asks for it while the click is
    // being handled. A null string means cancel; an empty string that is not null means confirmed
    // without a name.
    void saveAs(const QString& answer)
    {
        ui.saveFileAnswers.enqueue(answer);
        form3()->findChild<QPushButton*>(QStringLiteral("BTNSAVEAS"))->click();
    }
};

// The RTF as a real reader sees it: unrtf's HTML (colours) or plain text.
QString readWithUnrtf(const QString& path, const char* mode)
{
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QString::fromLatin1(mode), path});
    // A failure is returned as text instead of ending the test here, so the caller's comparison
    // fails and prints the reason. waitForFinished() also returns false when the program could not
    // be started.
    if (!unrtf.waitForFinished(60000) || unrtf.exitCode() != 0)
        return QStringLiteral("<unrtf failed: %1>").arg(QString::fromLocal8Bit(unrtf.readAllStandardError()));
    // Bytes that are not valid UTF-8 turn into replacement characters here, which matters for code
    // page letters in the plain text mode.
    return QString::fromUtf8(unrtf.readAllStandardOutput());
}

// The text of unrtf's plain output without its header of ### comment lines.
QStringList unrtfTextLines(const QString& path)
{
    QStringList lines = readWithUnrtf(path, "--text").split(QLatin1Char('\n'));
    // Drops the header up to the dashed line, and the dashed line itself goes in the next step.
    // The emptiness checks are needed because front() and removeFirst() may not be called on an
    // empty list.
    while (!lines.isEmpty() && !lines.front().startsWith(QLatin1String("-----------------")))
        lines.removeFirst();
    if (!lines.isEmpty())
        lines.removeFirst();
    // Only blank lines at the end are trimmed; a blank line inside the text stays. An empty
    // document thus comes out as an empty list.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList entriesBesides(const QString& folder)
{
    // Folders are listed too, which the blocked.RTF test relies on. QDir sorts by name by default,
    // so expected lists must be in that order, log.RTF before log.TXT. With IDIOM.INI taken out, a
    // folder where nothing was saved gives an empty list.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("IDIOM.INI"));
    return names;
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot of the same name without that ending.
class LogViewerTest : public QObject {
    Q_OBJECT
private slots:
    void expandItemsAreNamedAndCaptioned_data();
    void expandItemsAreNamedAndCaptioned();
    void expandTwiceShowsTheSecondCopyOnly();
    void saveWritesRtfAndTxt_data();
    void saveWritesRtfAndTxt();
    void emptyLogSavesEmptyDocuments();
    void markupShowsAndSavesAsTyped();
    void textOutsideTheCodePage();
    void emptyNameAndCancel();
    void rtfFailureLeavesTxtUnwritten();
    void captions();
    void captionsWithoutLanguageFile();
    void windowsLiveAsLongAsTheMainWindow();
};

// Both columns are object names that the test looks up with findChild(), so the spelling must
// match exactly. Expandir5 of the checksum row is also the item that ViewerEnv triggers.
void LogViewerTest::expandItemsAreNamedAndCaptioned_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("item");
    QTest::newRow("fill") << QStringLiteral("PopFILL") << QStringLiteral("Expandir1");
    QTest::newRow("swap") << QStringLiteral("PopSWAP") << QStringLiteral("Expandir2");
    QTest::newRow("join") << QStringLiteral("PopJOIN") << QStringLiteral("Expandir3");
    QTest::newRow("extract") << QStringLiteral("PopSEG") << QStringLiteral("Expandir4");
    QTest::newRow("checksum") << QStringLiteral("PopCS") << QStringLiteral("Expandir5");
    QTest::newRow("smart") << QStringLiteral("PopSMART") << QStringLiteral("Expandir6");
}

void LogViewerTest::expandItemsAreNamedAndCaptioned()
{
    QFETCH(QString, popup);
    QFETCH(QString, item);
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    // The tab page is the parent and deletes the pane together with the form.
    auto* log = new LogPane(form.tabPage(QStringLiteral("TSFillRom")));
    attachExpandItem(log, popup, item);
    QCOMPARE(log->contextMenuPolicy(), Qt::CustomContextMenu);
    auto* menu = form.findChild<QMenu*>(popup);
    QVERIFY(menu);
    auto* action = form.findChild<QAction*>(item);
    QVERIFY(action);
    QCOMPARE(menu->actions(), QList<QAction*>{action});
    // The language step captions the item like any named control.
    applyLayoutCaptions(&form);
    QCOMPARE(action->text(), QStringLiteral("Expandir"));
    // Must follow the layout step, whose caption it overwrites: "Expandir" becomes "Expand" with
    // the English table.
    applyLanguageCaptions(&form, language().table);
    QCOMPARE(action->text(), QStringLiteral("Expand"));
}

void LogViewerTest::expandTwiceShowsTheSecondCopyOnly()
{
    ViewerEnv env;
    env.log->appendLine(kRed, QStringLiteral("first error"));
    env.log->appendLine(kGreen, QStringLiteral("first ok"));
    // A copy by value, since clearLog() below empties the log it came from.
    const QList<LogLine> first = env.log->lines();
    env.expand();
    QCOMPARE(env.log->lines(), first);

    env.log->clearLog();
    env.log->appendLine(kGreen, QStringLiteral("second ok"));
    const QList<LogLine> second = env.log->lines();
    env.expand();

    // One entry for each expand(): two lines the first time, one the second. Had the viewer
    // appended instead of replacing, the second entry would hold three lines.
    QCOMPARE(env.shown, (QList<QList<LogLine>>{first, second}));
    QCOMPARE(env.log->lines(), second);
    QCOMPARE(form3()->richFull()->toPlainText(), QStringLiteral("second ok"));
    // The viewer's copy is its own: changing it leaves the tool log alone.
    form3()->richFull()->appendLine(kRed, QStringLiteral("viewer only"));
    QCOMPARE(env.log->lines(), second);
    QCOMPARE(env.log->toPlainText(), QStringLiteral("second ok"));
}

void LogViewerTest::saveWritesRtfAndTxt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("rtfName");
    QTest::addColumn<QString>("txtName");
    // The extensions are added to whatever was typed, even if it already ends in one: "log.txt"
    // gives log.txt.RTF and log.txt.TXT, not log.RTF.
    QTest::newRow("plain name") << QStringLiteral("log") << QStringLiteral("log.RTF") << QStringLiteral("log.TXT");
    QTest::newRow("typed with an extension")
        << QStringLiteral("log.txt") << QStringLiteral("log.txt.RTF") << QStringLiteral("log.txt.TXT");
}

void LogViewerTest::saveWritesRtfAndTxt()
{
    QFETCH(QString, typed);
    QFETCH(QString, rtfName);
    QFETCH(QString, txtName);
    ViewerEnv env;
    const QString error = QStringLiteral("File not found: /roms/a\u00e9.bin");
    const QString ok = QStringLiteral("OK: (CS: 1234 --> ABCD) /roms/b.bin --> ( b ( Fixed_CS ).bin )");
    env.log->appendLine(kRed, error);
    env.log->appendLine(kGreen, ok);
    env.expand();
    // Existing files of those names are replaced without a question.
    test::writeAll(env.file(rtfName), "old");
    test::writeAll(env.file(txtName), "old");

    env.saveAs(env.file(typed));

    QVERIFY(env.ui.messages.isEmpty());
    QVERIFY(env.ui.errors.isEmpty());
    QCOMPARE(env.ui.dialogs.size(), 1);
    QCOMPARE(env.ui.dialogs[0].name, QStringLiteral("SaveRichFULL"));
    // With no filter and no default extension the dialog adds nothing to the name, so both endings
    // come from the save itself.
    QCOMPARE(env.ui.dialogs[0].filter, QString());
    QCOMPARE(env.ui.dialogs[0].defaultExt, QString());
    QCOMPARE(entriesBesides(env.dir.path()), (QStringList{rtfName, txtName}));
    // Lines are joined with CR LF and the last one has no line end. The e with acute accent is the
    // single byte E9 in Windows-1252, and the escape \xe9 stops at the dot because that is not a
    // hex digit.
    QCOMPARE(test::readAll(env.file(txtName)), "File not found: /roms/a\xe9.bin\r\n" + toCp1252(ok));

    const QString rtfFile = env.file(rtfName);
    QVERIFY(test::readAll(rtfFile).startsWith("{\\rtf1"));
    // unrtf's text mode passes the code page's bytes through; its HTML below names them.
    const QStringList text = unrtfTextLines(rtfFile);
    QCOMPARE(text.size(), 2);
    // Compared only up to the accented letter, because its lone byte is not valid UTF-8 and is
    // lost when unrtf's output is decoded.
    QVERIFY(text[0].startsWith(QStringLiteral("File not found: /roms/a")));
    QCOMPARE(text[1], ok);
    const QString html = readWithUnrtf(rtfFile, "--html");
    QVERIFY2(html.contains(QStringLiteral("<font color=\"#ff0000\">File not found: /roms/a&eacute;.bin</font>")),
             qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("<font color=\"#008000\">OK: (CS: 1234 --&gt; ABCD) /roms/b.bin --&gt; ( b "
                                          "( Fixed_CS ).bin )</font>")),
             qPrintable(html));
    // Saving leaves the viewer as it was.
    QCOMPARE(form3()->richFull()->lines(), env.log->lines());
}

void LogViewerTest::emptyLogSavesEmptyDocuments()
{
    ViewerEnv env;
    // Puts a line in the viewer first, so the test can tell a cleared viewer from one that was
    // simply never filled. An empty log must still replace it.
    form3()->richFull()->appendLine(kRed, QStringLiteral("left over"));
    env.expand();
    QCOMPARE(env.shown, QList<QList<LogLine>>{QList<LogLine>()});
    QCOMPARE(form3()->richFull()->toPlainText(), QString());

    env.saveAs(env.file(QStringLiteral("empty")));
    QVERIFY(env.ui.errors.isEmpty());
    QVERIFY(QFile::exists(env.file(QStringLiteral("empty.TXT"))));
    QCOMPARE(test::readAll(env.file(QStringLiteral("empty.TXT"))), QByteArray());
    const QString rtf = env.file(QStringLiteral("empty.RTF"));
    QVERIFY(test::readAll(rtf).startsWith("{\\rtf1"));
    QCOMPARE(unrtfTextLines(rtf), QStringList());
}

void LogViewerTest::markupShowsAndSavesAsTyped()
{
    ViewerEnv env;
    // Each string would mean something if read as HTML or RTF. Unless the backslashes and braces
    // are escaped in the saved file, a reader would take \par as a paragraph break and split the
    // third line.
    const QStringList typed{QStringLiteral("<b>x</b>"), QStringLiteral("{\\rtf}"), QStringLiteral("a\\par b & c")};
    for (const QString& t : typed)
        env.log->appendLine(kRed, t);
    env.expand();
    QCOMPARE(form3()->richFull()->toPlainText(), typed.join(QLatin1Char('\n')));

    env.saveAs(env.file(QStringLiteral("markup")));
    QCOMPARE(test::readAll(env.file(QStringLiteral("markup.TXT"))), crlfJoin(typed, false));
    QCOMPARE(unrtfTextLines(env.file(QStringLiteral("markup.RTF"))), typed);
}

void LogViewerTest::textOutsideTheCodePage()
{
    ViewerEnv env;
    // U+0101 is 257 in decimal, hence &#257; in the HTML. Letters follow it directly, so an RTF
    // escape with a wrong count of fallback characters would swallow one of them.
    env.log->appendLine(kGreen, QStringLiteral("a\u0101bcd \u2192 end"));
    env.expand();
    env.saveAs(env.file(QStringLiteral("wide")));
    // The rich text keeps every character and the text after it; the
    // Windows-1252 text has no place for them.
    const QString html = readWithUnrtf(env.file(QStringLiteral("wide.RTF")), "--html");
    QVERIFY2(html.contains(QStringLiteral("<font color=\"#008000\">a&#257;bcd &rarr; end</font>")), qPrintable(html));
    QCOMPARE(test::readAll(env.file(QStringLiteral("wide.TXT"))), QByteArray("a?bcd ? end"));
}

void LogViewerTest::emptyNameAndCancel()
{
    ViewerEnv env;
    env.log->appendLine(kGreen, QStringLiteral("line"));
    env.expand();

    env.saveAs(QString()); // the dialog cancelled
    QVERIFY(env.ui.messages.isEmpty());

    // QString() above is null while this one is empty but not null. isEmpty() is true for both, so
    // only isNull() can tell cancel from a missing name.
    env.saveAs(QLatin1String("")); // the dialog confirmed without a name
    QCOMPARE(env.ui.messages, QStringList{rt("MS17")});
    // Guards the comparison above, which would prove little if the text itself were empty.
    QVERIFY(!rt("MS17").isEmpty());
    QCOMPARE(entriesBesides(env.dir.path()), QStringList());
    QCOMPARE(entriesBesides(QDir::currentPath()).filter(QStringLiteral(".RTF")), QStringList());
}

void LogViewerTest::rtfFailureLeavesTxtUnwritten()
{
    ViewerEnv env;
    env.log->appendLine(kGreen, QStringLiteral("line"));
    env.expand();
    // A folder in the way of the rich-text file: it cannot be created, even by root.
    QVERIFY(QDir(env.dir.path()).mkdir(QStringLiteral("blocked.RTF")));

    // The rich text is written first and its failure ends the save, so the .TXT is not started and
    // one error is reported.
    env.saveAs(env.file(QStringLiteral("blocked")));

    QCOMPARE(env.ui.errors.size(), 1);
    QVERIFY2(env.ui.errors[0].contains(QStringLiteral("blocked.RTF")), qPrintable(env.ui.errors[0]));
    QVERIFY(!QFile::exists(env.file(QStringLiteral("blocked.TXT"))));
    QCOMPARE(entriesBesides(env.dir.path()), QStringList{QStringLiteral("blocked.RTF")});
}

void LogViewerTest::captions()
{
    ViewerEnv env;
    QCOMPARE(form3()->windowTitle(), QStringLiteral("LOG:"));
    QCOMPARE(form3()->findChild<QPushButton*>(QStringLiteral("BTNSAVEAS"))->text(), QStringLiteral("Save as"));
    // 0xFFFFFF is 16777215, the viewer's text limit.
    QCOMPARE(form3()->richFull()->textLimit(), qsizetype(0xFFFFFF));
    QCOMPARE(form3()->size(), QSize(321, 282));
    QCOMPARE(form3()->findChild<QWidget*>(QStringLiteral("Panel1"))->height(), 41);
    QCOMPARE(form2()->windowTitle(), QStringLiteral("Choose the directory:"));
    QCOMPARE(form2()->findChild<QPushButton*>(QStringLiteral("BTNOK"))->text(), QStringLiteral("OK"));
    QCOMPARE(form2()->findChild<QPushButton*>(QStringLiteral("BTNCANCEL"))->text(), QStringLiteral("Cancel"));
    QCOMPARE(form2()->size(), QSize(457, 444));
    // Windows of their own: the main window's searches by name do not reach them.
    QVERIFY(!env.form.findChild<QWidget*>(QStringLiteral("RichFULL")));
    QVERIFY(!env.form.findChild<QWidget*>(QStringLiteral("BTNOK")));
}

void LogViewerTest::captionsWithoutLanguageFile()
{
    GuiEnv env;
    // A program folder that cannot take the language file: the start-up goes on without one.
    setProgramFolderForTests(env.file(QStringLiteral("gone")));
    // Created after the program folder is redirected, because the start-up looks for the language
    // file there.
    TForm1 form{mainWindowPages()};
    createSecondaryWindows();
    // This title is there without a language file, while the captions checked below stay empty
    // until a language supplies them.
    QCOMPARE(form3()->windowTitle(), QStringLiteral("LOG:"));
    QCOMPARE(form3()->findChild<QPushButton*>(QStringLiteral("BTNSAVEAS"))->text(), QString());
    QCOMPARE(form2()->windowTitle(), QString());
    QCOMPARE(form2()->findChild<QPushButton*>(QStringLiteral("BTNOK"))->text(), QString());
    QCOMPARE(form2()->findChild<QPushButton*>(QStringLiteral("BTNCANCEL"))->text(), QString());
}

void LogViewerTest::windowsLiveAsLongAsTheMainWindow()
{
    GuiEnv env;
    {
        // The inner scope ends the main window's life before the last two checks.
        TForm1 form{mainWindowPages()};
        createSecondaryWindows();
        QVERIFY(form2() && form3());
        QVERIFY(form2()->isWindow() && form3()->isWindow());
        createSecondaryWindows(); // replaces, does not pile up
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Counts the top-level windows named Form3 after two creations; 2 would mean the first one
        // was left behind.
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](const QWidget* w) { return w->objectName() == QLatin1String("Form3"); }),
                 1);
    }
    // Both accessors return null once the main window is gone, rather than a pointer to a deleted
    // window.
    QVERIFY(!form2());
    QVERIFY(!form3());
}

ORV_GUI_TEST_MAIN(LogViewerTest)
#include "logviewer_test.moc"
