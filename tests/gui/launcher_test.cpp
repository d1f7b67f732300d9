// The help tab and the fixer tab: what is written beside the program, what is
// left alone, and what is opened or started (recorded, never really started).
#include "gui/guitest.h"

#include "app/mainpages.h"
#include "platform/core/errors.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "shell/captions.h"
#include "shell/languagetexts.h"
#include "shell/launcher.h"
#include "shell/tform1.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

#include <filesystem>

using namespace orv;
using orv::test::GuiEnv;

namespace {

// The result keeps the order of `names`, so comparing it with `openedDocuments` checks the order
// the pages are opened in as well as which ones.
QStringList pagePaths(const GuiEnv& env, std::initializer_list<const char*> names)
{
    QStringList paths;
    for (const char* n : names)
        paths << env.file(QString::fromLatin1(n));
    return paths;
}

// The expected path is put together here from the scratch folder, not taken from
// `fixerProgramPath()`, so that function can itself be checked against it.
QString fixerPath(const GuiEnv& env)
{
    return env.file(QStringLiteral("Brelt_FIX_CS_MD_32X"));
}

} // namespace

// Each test makes its own `GuiEnv`, giving it a fresh folder and fresh records of pauses,
// messages, errors, started programs and opened documents. Most tests run a click handler through
// `runGuarded`, without a form: it returns false when a file cannot be created, and the error text
// is then found in `env.ui.errors`.
class LauncherTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsCaptionedOnTheirTabs();
    void fixerWrittenOnceAsBuilt();
    void existingFixerStartedUnchanged();
    void fixerInUnwritableFolder();
    void helpWritesMissingPagesAndOpensPortugueseFirst();
    void helpKeepsPagesThatExist();
    void helpInUnwritableFolder();
    // Qt Test pairs this slot with the one of the same name without `_data`, and runs that one
    // once for each row added here.
    void helpWithoutAHandlerForPages_data();
    void helpWithoutAHandlerForPages();
    void helpPages_data();
    void helpPages();
};

void LauncherTest::buttonsCaptionedOnTheirTabs()
{
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    auto* help = form.control<QPushButton>(QStringLiteral("BTNACTIONHELP"));
    auto* fixer = form.control<QPushButton>(QStringLiteral("BTNactionExtractCS"));
    QVERIFY(help && fixer);
    QVERIFY(form.tabPage(QStringLiteral("TSHELP"))->isAncestorOf(help));
    QVERIFY(form.tabPage(QStringLiteral("TabextractCS"))->isAncestorOf(fixer));
    QCOMPARE(captionOf(help), QStringLiteral("Extract help files"));
    QCOMPARE(captionOf(fixer), QStringLiteral("Run Checksum Application"));
    // Clicking goes through the same steps as the handlers.
    env.ui.messages.clear();
    // Only messages and pauses are emptied after the form is built. Started programs and opened
    // documents are not, so the exact checks below also fail if building the form starts or opens
    // something.
    env.ui.pauses.clear();
    fixer->click();
    help->click();
    QCOMPARE(env.ui.startedPrograms, QStringList{fixerPath(env)});
    // The 1000 comes from writing the fixer and the 500 from the help pages, in the order of the
    // two clicks.
    QCOMPARE(env.ui.pauses, (QList<int>{1000, 500}));
    QCOMPARE(env.ui.messages, QStringList{rt("MS55")});
    QCOMPARE(env.ui.openedDocuments.size(), 3);
}

void LauncherTest::fixerWrittenOnceAsBuilt()
{
    GuiEnv env;
    const QByteArray built = test::readAll(QStringLiteral(ORV_FIXER_PROGRAM));
    // Without a lower bound, an empty program file and an empty embedded copy would compare equal
    // and the test would prove nothing.
    QVERIFY(built.size() > 10000);
    QCOMPARE(embeddedFixer(), built);
    QCOMPARE(fixerProgramPath(), fixerPath(env));

    QVERIFY(runGuarded(BTNactionExtractCSClick));
    QCOMPARE(test::readAll(fixerPath(env)), built);
    QVERIFY(QFileInfo(fixerPath(env)).isExecutable());
    const auto perms = std::filesystem::status(toPath(fixerPath(env))).permissions();
    // `isExecutable()` only answers for the current user, so the whole mode is compared: read,
    // write and execute for the owner, read and execute for the others. The mask also covers the
    // set-id and sticky bits, which must be clear.
    QCOMPARE(static_cast<int>(perms & std::filesystem::perms::mask), 0755);
    QCOMPARE(env.ui.pauses, QList<int>{1000});
    QCOMPARE(env.ui.processEventsCalls, 1);
    QCOMPARE(env.ui.startedPrograms, QStringList{fixerPath(env)});

    // A second click starts a second process from the same file.
    const QDateTime written = QFileInfo(fixerPath(env)).lastModified();
    QVERIFY(runGuarded(BTNactionExtractCSClick));
    QCOMPARE(env.ui.startedPrograms, (QStringList{fixerPath(env), fixerPath(env)}));
    // Still the single pause of the first click: waiting goes with writing the file, and the
    // second click finds it there. The unchanged modification time shows that it was not written
    // again.
    QCOMPARE(env.ui.pauses, QList<int>{1000});
    QCOMPARE(QFileInfo(fixerPath(env)).lastModified(), written);
    QCOMPARE(QDir(env.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Brelt_FIX_CS_MD_32X")});
    QVERIFY(env.ui.errors.isEmpty());
}

void LauncherTest::existingFixerStartedUnchanged()
{
    GuiEnv env;
    const QByteArray older("an older fixer build");
    // These bytes differ from the embedded program, so the handler has to decide by the file being
    // there and not by its content. Plain text will do because the start is only recorded.
    test::writeAll(fixerPath(env), older);
    QVERIFY(runGuarded(BTNactionExtractCSClick));
    QCOMPARE(test::readAll(fixerPath(env)), older);
    QCOMPARE(env.ui.startedPrograms, QStringList{fixerPath(env)});
    QVERIFY(env.ui.pauses.isEmpty());
    QCOMPARE(env.ui.processEventsCalls, 0);
}

void LauncherTest::fixerInUnwritableFolder()
{
    GuiEnv env;
    // The folder is named but never made, so creating a file in it fails. The last check of this
    // test makes sure the handler does not create the folder to get round that.
    const QString folder = env.file(QStringLiteral("no such folder"));
    setProgramFolderForTests(folder);
    QVERIFY(!runGuarded(BTNactionExtractCSClick));
    const QString target = QDir(folder).filePath(QStringLiteral("Brelt_FIX_CS_MD_32X"));
    QCOMPARE(env.ui.errors, QStringList{fromStd(cannotCreateText(toPath(target)))});
    QVERIFY(env.ui.startedPrograms.isEmpty());
    QVERIFY(env.ui.pauses.isEmpty());
    QVERIFY(!QFileInfo::exists(folder));
}

void LauncherTest::helpWritesMissingPagesAndOpensPortugueseFirst()
{
    GuiEnv env;
    QVERIFY(runGuarded(BTNACTIONHELPClick));
    for (const char* name : kHelpPages) {
        const QByteArray page = test::readAll(env.file(QString::fromLatin1(name)));
        // An empty page on disk would equal an empty embedded page, so emptiness is ruled out
        // before the comparison.
        QVERIFY2(!page.isEmpty(), name);
        QCOMPARE(page, embeddedHelpPage(name));
    }
    QCOMPARE(env.ui.pauses, QList<int>{500});
    QCOMPARE(env.ui.messages, QStringList{rt("MS55")});
    QCOMPARE(env.ui.openedDocuments, pagePaths(env, {"AJUDA-PTBR.html", "AJUDA-ENG.html", "AJUDA-ESP.html"}));
    QVERIFY(env.ui.errors.isEmpty());
}

void LauncherTest::helpKeepsPagesThatExist()
{
    GuiEnv env;
    const QByteArray edited("<html>my own notes</html>");
    test::writeAll(env.file(QStringLiteral("AJUDA-ESP.html")), edited);
    test::writeAll(env.file(QStringLiteral("AJUDA-PTBR.html")), edited);
    QVERIFY(runGuarded(BTNACTIONHELPClick));
    QCOMPARE(test::readAll(env.file(QStringLiteral("AJUDA-ENG.html"))), embeddedHelpPage("AJUDA-ENG.html"));
    QCOMPARE(test::readAll(env.file(QStringLiteral("AJUDA-ESP.html"))), edited);
    QCOMPARE(test::readAll(env.file(QStringLiteral("AJUDA-PTBR.html"))), edited);

    // A deleted page comes back on the next click; the pause is made every time.
    QVERIFY(QFile::remove(env.file(QStringLiteral("AJUDA-ENG.html"))));
    QVERIFY(runGuarded(BTNACTIONHELPClick));
    QCOMPARE(test::readAll(env.file(QStringLiteral("AJUDA-ENG.html"))), embeddedHelpPage("AJUDA-ENG.html"));
    QCOMPARE(test::readAll(env.file(QStringLiteral("AJUDA-ESP.html"))), edited);
    QCOMPARE(env.ui.pauses, (QList<int>{500, 500}));
    // Two clicks with three pages each make 6: pages that were already there are opened just like
    // those newly written.
    QCOMPARE(env.ui.openedDocuments.size(), 6);
}

void LauncherTest::helpInUnwritableFolder()
{
    GuiEnv env;
    const QString folder = env.file(QStringLiteral("gone"));
    setProgramFolderForTests(folder);
    QVERIFY(!runGuarded(BTNACTIONHELPClick));
    // The English page is the first to be written, although the Portuguese one is the first to be
    // opened. A single error naming it shows that writing stops at the first failure, before any
    // pause, message or opening.
    const QString first = QDir(folder).filePath(QStringLiteral("AJUDA-ENG.html"));
    QCOMPARE(env.ui.errors, QStringList{fromStd(cannotCreateText(toPath(first)))});
    QVERIFY(env.ui.messages.isEmpty());
    QVERIFY(env.ui.pauses.isEmpty());
    QVERIFY(env.ui.openedDocuments.isEmpty());
}

void LauncherTest::helpWithoutAHandlerForPages_data()
{
    QTest::addColumn<QStringList>("unopenable");
    // Names within a row must stand in opening order, because the expected errors are built from
    // the row and compared as an ordered list.
    QTest::newRow("none opens") << QStringList{"AJUDA-PTBR.html", "AJUDA-ENG.html", "AJUDA-ESP.html"};
    QTest::newRow("the first fails") << QStringList{"AJUDA-PTBR.html"};
    QTest::newRow("the last fails") << QStringList{"AJUDA-ESP.html"};
}

void LauncherTest::helpWithoutAHandlerForPages()
{
    QFETCH(QStringList, unopenable);
    GuiEnv env;
    QStringList expected;
    for (const QString& name : unopenable) {
        env.ui.unopenableDocuments << env.file(name);
        expected << fromStd(cannotOpenText(toPath(env.file(name))));
    }
    // True even when no page opens: unlike a failed write, a failed opening is reported without
    // ending the handler.
    QVERIFY(runGuarded(BTNACTIONHELPClick));
    // One box for each page that did not open, and the next page is still tried.
    QCOMPARE(env.ui.errors, expected);
    // The record holds attempts, so pages that failed to open are listed too.
    QCOMPARE(env.ui.openedDocuments, pagePaths(env, {"AJUDA-PTBR.html", "AJUDA-ENG.html", "AJUDA-ESP.html"}));
    QCOMPARE(env.ui.messages, QStringList{rt("MS55")});
}

void LauncherTest::helpPages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("AJUDA-ENG.html") << QStringLiteral("en");
    QTest::newRow("Spanish") << QStringLiteral("AJUDA-ESP.html") << QStringLiteral("es");
    QTest::newRow("Portuguese") << QStringLiteral("AJUDA-PTBR.html") << QStringLiteral("pt-BR");
}

// Each page is one self-contained Windows-1252 document: every link stays
// inside it, every section is in the index and leads back to it.
void LauncherTest::helpPages()
{
    QFETCH(QString, name);
    QFETCH(QString, language);
    // The array made by `toLatin1()` lives until the end of this statement, which covers the call.
    // Keeping its pointer in a variable for later use would leave it dangling.
    const QByteArray bytes = embeddedHelpPage(name.toLatin1().constData());
    QVERIFY(bytes.size() > 5000);
    QVERIFY(bytes.contains("charset=windows-1252"));
    // These byte pairs are ç and ã in UTF-8; in Windows-1252 each letter is one byte, E7 and E3.
    QVERIFY(!bytes.contains("\xC3\xA7") && !bytes.contains("\xC3\xA3")); // no UTF-8 sequences
    const QString html = fromCp1252(bytes);
    QVERIFY(html.contains(QStringLiteral("lang=\"") + language + QLatin1Char('"')));
    // HTML tag and attribute names ignore case, so the searches for embedded resources do too.
    QVERIFY(!html.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    QVERIFY(!html.contains(QStringLiteral("src="), Qt::CaseInsensitive));
    QVERIFY(!html.contains(QStringLiteral("url("), Qt::CaseInsensitive));

    QStringList ids;
    for (const auto& m : QRegularExpression(QStringLiteral("id=\"([^\"]+)\"")).globalMatch(html))
        ids << m.captured(1);
    QStringList targets;
    // The star also matches an empty `href`, which then fails the `#` check instead of being
    // skipped. A link such as `#info` is looked up among the ids as `info`.
    for (const auto& m : QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).globalMatch(html)) {
        const QString href = m.captured(1);
        QVERIFY2(href.startsWith(QLatin1Char('#')), qPrintable(href));
        QVERIFY2(ids.contains(href.mid(1)), qPrintable(href));
        targets << href.mid(1);
    }
    // The sections in tab order, then the language file and errors.
    const QStringList sections{
        QStringLiteral("cs-md"),      QStringLiteral("cs-fixer"),   QStringLiteral("cs-sms"),
        QStringLiteral("info"),       QStringLiteral("swap"),       QStringLiteral("fill"),
        QStringLiteral("join-multi"), QStringLiteral("join-hilo"),  QStringLiteral("split-simple"),
        QStringLiteral("split-hilo"), QStringLiteral("split-part"), QStringLiteral("split-smart"),
        QStringLiteral("compare"),    QStringLiteral("pins-data"),  QStringLiteral("pins-a8"),
        QStringLiteral("pins-a16"),   QStringLiteral("language"),   QStringLiteral("errors")};
    // Holds the position of the previous section's first link. Starting at -1 lets the first
    // section be at 0, while a section with no link gives -1 from `indexOf` and can never be
    // greater. With targets cs-md, cs-fixer the steps are 0 > -1, then 1 > 0.
    qsizetype at = -1;
    for (const QString& s : sections) {
        QVERIFY2(ids.contains(s), qPrintable(s));
        const qsizetype linked = targets.indexOf(s);
        QVERIFY2(linked > at, qPrintable(s)); // the index lists them in this order
        at = linked;
    }
    QVERIFY(ids.contains(QStringLiteral("index")));
    // Every section after the index leads back to it.
    const QStringList parts = html.split(QStringLiteral("<h2 id=\""));
    // Guards the loop below, which would pass without checking anything if the headings were
    // written differently and the split found none.
    QVERIFY(parts.size() > sections.size());
    // Part 0 is the text before the first heading and part 1 is the index itself, so the sections
    // that must link back begin at 2.
    for (qsizetype i = 2; i < parts.size(); ++i)
        QVERIFY2(parts[i].contains(QStringLiteral("href=\"#index\"")), qPrintable(parts[i].left(20)));
    // The split removes everything up to the opening quote of the id, so a part starts with the id
    // itself. Including the closing quote rules out a longer id that merely begins with `index`.
    QVERIFY(parts[1].startsWith(QStringLiteral("index\"")));
    QVERIFY(html.contains(QStringLiteral("1.0")));
}

// `Q_OBJECT` is used in a .cpp file here, so the moc output has to be included after the class. Qt
// Test finds the private slots through the meta-object it defines.
ORV_GUI_TEST_MAIN(LauncherTest)
#include "launcher_test.moc"
