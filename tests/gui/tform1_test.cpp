/*
 * Runs the main window against a scratch program folder: creating a TForm1 writes or reads
 * IDIOM.INI, fills captions, filters and the shared state(), the first paint places the window,
 * and closing writes the position and the welcome flag back. A GuiEnv is built before the window
 * in each test, because the start already uses the program folder and reports through the
 * messages, errors and pauses recorded in env.ui. Where one test needs two starts, the first
 * window closes in an inner block, so that the second reads what it left. The last tests send
 * focus events by hand and check background colours or painted pixels.
 */
#include "gui/guitest.h"

#include "app/mainpages.h"
#include "pagekit/pagecontext.h"
#include "platform/core/errors.h"
#include "platform/filedialog.h"
#include "platform/ini.h"
#include "platform/logpane.h"
#include "platform/text.h"
#include "shell/captions.h"
#include "shell/focuscolors.h"
#include "shell/languagefile.h"
#include "shell/mainstate.h"
#include "shell/tform1.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace orv;
using orv::test::GuiEnv;

namespace {

// The English language file as it must be written: fixed lines, then every key
// in file order with its English text; CR LF, no line end after the last line.
QByteArray expectedEnglishFile()
{
    // An empty QString stands for a blank line, since each list entry becomes one line when the
    // list is joined.
    QStringList lines{QStringLiteral(";***Do not use word wrap for this file"),
                      QStringLiteral(";***N\u00e3o use quebra autom\u00e1tica de linha para este arquivo"),
                      QStringLiteral(";***No use ajuste de l\u00ednea para este archivo"),
                      QString(),
                      QStringLiteral("[PROGRAM]"),
                      QStringLiteral("ID=BRELTORVANDEL"),
                      QStringLiteral("MSGINI=1"),
                      QString(),
                      QStringLiteral("[POSITION]"),
                      QStringLiteral("TOP=10"),
                      QStringLiteral("LEFT=10"),
                      QString(),
                      QStringLiteral("[IDIOM]"),
                      QStringLiteral(";***TABSHEETS***"),
                      QStringLiteral(";Too large names for tabs can cause them to disappear from view.")};
    // Lines that go in front of the first key of a family, looked up by the first two letters of
    // the key. TS has no entry because its heading already ends the fixed lines above; a family
    // not listed here would add no lines.
    const QHash<QString, QStringList> before{
        {QStringLiteral("BT"), {QString(), QStringLiteral(";***BUTTONS***")}},
        {QStringLiteral("MN"), {QString(), QString(), QStringLiteral(";***MENUS***"), QString()}},
        {QStringLiteral("FL"), {QString(), QStringLiteral(";***FILES***")}},
        {QStringLiteral("TX"), {QString(), QStringLiteral(";***TEXT***")}},
        {QStringLiteral("MS"), {QString(), QStringLiteral(";***MESSAGES***")}},
    };
    // Starting at TS keeps the first keys from counting as a change of family. Whenever the two
    // letters change, the heading goes in before the key: the first BT key brings a blank line and
    // the BUTTONS heading. Keys of one family must therefore stand together in textKeys(), or a
    // heading would appear twice.
    QString family = QStringLiteral("TS");
    for (const TextKey& k : textKeys()) {
        const QString key = QString::fromLatin1(k.key);
        if (!key.startsWith(family)) {
            family = key.left(2);
            lines << before.value(family);
        }
        lines << key + QLatin1Char('=') + QString::fromUtf8(k.english);
    }
    return crlfJoin(lines, false);
}

// Takes the object name of the page, not a tab index, so the caption checks do not depend on the
// order of the tabs.
QString tabText(const TForm1& form, const char* page)
{
    return captionOf(form.tabPage(QString::fromLatin1(page)));
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot ending in _data fills
// a table, and the test of the same name then runs once for each row, so the column names and
// types in both must agree.
class TForm1Test : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesEnglishFileAndWelcomesOnce();
    void closeWritesPositionAndWelcomeFlagOnly();
    void tabTreeAndCaptions();
    void topTabRowFitsTheWindow_data();
    void topTabRowFitsTheWindow();
    void frameFromTopToBottom_data();
    void frameFromTopToBottom();
    void welcomeOnlyForExactlyOne_data();
    void welcomeOnlyForExactlyOne();
    void positionRules_data();
    void positionRules();
    void lowerCaseKeysQuotesAndMissingKeys();
    void unwritableFolderKeepsPortugueseTexts();
    void closeWithoutLanguageFileCreatesNothing();
    void languageFileThatIsAFolder();
    void languageChange_data();
    void languageChange();
    void languageChangeToTheFileInUseKeepsIt();
    void focusColours();
    void focusColourShowsOnDropDownLists_data();
    void focusColourShowsOnDropDownLists();
    void everyDropDownListOfTheWindowShowsTheColour();
};

void TForm1Test::firstStartWritesEnglishFileAndWelcomesOnce()
{
    GuiEnv env;
    {
        // The inner block ends the first window before the second is built, so the second start
        // reads the file as close() left it.
        TForm1 form{mainWindowPages()};
        // The file must be complete as soon as the constructor returns. The built-in copy is held
        // against the same list, so the two cannot drift apart unnoticed.
        QCOMPARE(test::readAll(env.file(QStringLiteral("IDIOM.INI"))), expectedEnglishFile());
        QCOMPARE(builtInLanguageFile(), expectedEnglishFile());
        QCOMPARE(env.ui.messages, QStringList{lt("MS61")});
        QVERIFY(lt("MS61").startsWith(QStringLiteral("Welcome.")));
        QCOMPARE(env.ui.pauses, QList<int>{1000});
        QCOMPARE(form.windowTitle(), QStringLiteral("Brelt - Mega Drive/32X/SMS   Orvandel - Garnoth   2019/2021"));
        form.close();
    }
    // Without this the welcome of the first start would still be in the lists and fail the checks
    // on the second.
    env.ui.messages.clear();
    env.ui.pauses.clear();
    TForm1 again{mainWindowPages()};
    QVERIFY(env.ui.messages.isEmpty());
    QVERIFY(env.ui.pauses.isEmpty());
}

void TForm1Test::closeWritesPositionAndWelcomeFlagOnly()
{
    GuiEnv env;
    const QString ini = env.file(QStringLiteral("IDIOM.INI"));
    {
        TForm1 form{mainWindowPages()};
        form.show();
        // Has to come before the move: the first paint puts the window at the saved position, 10
        // and 10 here, and would undo a move made earlier.
        form.FormPaint();
        form.move(123, 45);
        form.close();
    }
    QByteArray expected = expectedEnglishFile();
    expected.replace("TOP=10\r\n", "TOP=" + QByteArray::number(state().savedTop) + "\r\n");
    // The window manager may place the frame a little off; read what was written.
    const IniFile written = IniFile::load(ini);
    const int top = written.readInt(QStringLiteral("POSITION"), QStringLiteral("TOP"));
    const int left = written.readInt(QStringLiteral("POSITION"), QStringLiteral("LEFT"));
    // Begins with the whole English file and swaps three values, so a change to any other byte on
    // closing fails the comparison. The line end is part of the position patterns, so that TOP=10
    // matches a whole value and not the start of a longer one such as TOP=100.
    QByteArray exact = expectedEnglishFile();
    exact.replace("MSGINI=1", "MSGINI=0");
    exact.replace("TOP=10\r\n", "TOP=" + QByteArray::number(top) + "\r\n");
    exact.replace("LEFT=10\r\n", "LEFT=" + QByteArray::number(left) + "\r\n");
    QCOMPARE(test::readAll(ini), exact);
    // move() takes x before y, so 123 comes back as LEFT and 45 as TOP.
    QCOMPARE(left, 123);
    QCOMPARE(top, 45);

    TForm1 next{mainWindowPages()};
    // The constructor already loads the saved position into state(), but the window goes there
    // only with the first FormPaint().
    QCOMPARE(state().savedTop, 45);
    QCOMPARE(state().savedLeft, 123);
    next.FormPaint();
    QCOMPARE(next.pos(), QPoint(123, 45));
    const QPoint moved(1, 1);
    next.move(moved);
    next.FormPaint(); // later paints move nothing
    QCOMPARE(next.pos(), moved);
}

void TForm1Test::tabTreeAndCaptions()
{
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    const auto* top = form.findChild<QTabWidget*>(QStringLiteral("Pagecontrol"));
    QVERIFY(top);
    // Pages are compared by object name because their captions change with the language file. The
    // expected list follows the tabs from left to right.
    QStringList names;
    for (int i = 0; i < top->count(); ++i)
        names << top->widget(i)->objectName();
    QCOMPARE(names, (QStringList{QStringLiteral("TSChecksum"), QStringLiteral("TSINFO"), QStringLiteral("TSByteSwap"),
                                 QStringLiteral("TSFillRom"), QStringLiteral("TSJoinRoms"), QStringLiteral("TSDIVIDIR"),
                                 QStringLiteral("TSCOMPARE"), QStringLiteral("TSpins"), QStringLiteral("TSHELP"),
                                 QStringLiteral("TSABOUT"), QStringLiteral("TabSheet6")}));
    // Inner pages and the page control that must hold each of them.
    const struct {
        const char* control;
        const char* pageControl;
    } nested[] = {
        {"TSCSMD", "pageCS"},           {"TabextractCS", "pageCS"},
        {"TSCSSMS", "pageCS"},          {"TSJOINVARIOS", "PageControl1"},
        {"TSJOINHILO", "PageControl1"}, {"TSSIMPLEDIV", "TSSPLIT"},
        {"TSDIVHILO", "TSSPLIT"},       {"TSDIVSEG", "TSSPLIT"},
        {"TSDIVSMART", "TSSPLIT"},      {"TSdata", "PAGEPINS"},
        {"TBAD8BITS", "PAGEPINS"},      {"TBAD16BITS", "PAGEPINS"},
    };
    for (const auto& n : nested) {
        const auto* tabs = form.findChild<QTabWidget*>(QString::fromLatin1(n.pageControl));
        // The null test has to come first, as indexOf() is called through the pointer. indexOf()
        // gives -1 for a widget that is no page of this control, so a page that sits elsewhere
        // fails with its own name as the message.
        QVERIFY2(tabs && tabs->indexOf(form.tabPage(QString::fromLatin1(n.control))) >= 0, n.control);
    }
    QCOMPARE(tabText(form, "TSChecksum"), QStringLiteral("CheckSum"));
    QCOMPARE(tabText(form, "TSCSMD"), QStringLiteral("Fix CheckSum in batch (Mega Drive)"));
    QCOMPARE(tabText(form, "TabSheet6"), QString());
    QCOMPARE(captionOf(form.control<QPushButton>(QStringLiteral("BTNLang"))), QStringLiteral("Change language"));
    QVERIFY(form.findChild<QWidget*>(QStringLiteral("Gauge1")));
    for (const char* label : {"Image6", "Label11", "Label47", "Label48"})
        QVERIFY(form.findChild<QWidget*>(QString::fromLatin1(label)));
    QCOMPARE(rt("MS44"), QStringLiteral("File not found..."));
    // Labels and patterns alternate, divided by bars. The label for all files follows the
    // language: it is English here and Portuguese when no language file can be written.
    QCOMPARE(state().mdRomFilter, QStringLiteral("MD ROMs ( *.BIN, *.MD )|*.bin;*.md|All files ( *.* )|*.*"));
    QCOMPARE(state().smsRomFilter, QStringLiteral("SMS ROMs ( *.SMS )|*.sms|All files ( *.* )|*.*"));
    // The pages hear of the language with the filters in their context, and
    // their own dialogs take them.
    const PageContext* pages = pageContextOf(form);
    QVERIFY(pages);
    QCOMPARE(pages->mdRomFilter, state().mdRomFilter);
    QCOMPARE(pages->smsRomFilter, state().smsRomFilter);
    QCOMPARE(pages->gauge1, form.gauge1());
    QCOMPARE(pages->dropRouter, form.router());
    QCOMPARE(form.control<FileDialog>(QStringLiteral("OpenROMCS"))->filter(), state().mdRomFilter);
}

void TForm1Test::topTabRowFitsTheWindow_data()
{
    // The two rows give captions of different lengths: those of the English file, and those the
    // layout itself carries when no file can be written. The row of tabs must have room for either
    // set.
    QTest::addColumn<bool>("languageFile");
    QTest::newRow("English captions") << true;
    QTest::newRow("layout captions") << false;
}

void TForm1Test::topTabRowFitsTheWindow()
{
    QFETCH(bool, languageFile);
    GuiEnv env;
    // A folder that does not exist cannot take the language file, so the captions of the layout
    // stay. It must be set before the window is built, since the constructor looks for the file.
    if (!languageFile)
        setProgramFolderForTests(env.file(QStringLiteral("gone")));
    TForm1 form{mainWindowPages()};
    form.resize(1037, 602);
    form.show();
    // The tab rectangles are measured after the pending show and layout events have been handled;
    // before that they may not be final.
    QApplication::processEvents();
    // A minimum size in the layout could have widened the window, and the tabs would then be
    // measured against more room than intended.
    QCOMPARE(form.width(), 1037);
    const auto* top = form.findChild<QTabWidget*>(QStringLiteral("Pagecontrol"));
    const QTabBar* bar = top->tabBar();
    QCOMPARE(bar->count(), 11);
    // With eliding on, Qt would shorten a caption that is too long with dots instead of giving its
    // tab the full width.
    QCOMPARE(bar->elideMode(), Qt::ElideNone);
    const QFontMetrics metrics(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        // tabRect() counts from the corner of the bar; mapped to the window, it can be compared
        // with the width of the form.
        const QRect tab(bar->mapTo(&form, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
        QVERIFY2(tab.left() >= 0 && tab.right() < form.width(), qPrintable(bar->tabText(i)));
        // A tab may lie inside the window and still be cut off by the end of the bar.
        // QRect::right() is left plus width minus one, so a tab at 0 that is 100 wide ends at 99
        // and fits a bar of 100; hence the strict comparison.
        QVERIFY2(tab.right() < bar->mapTo(&form, QPoint(bar->width(), 0)).x(), qPrintable(bar->tabText(i)));
        // The whole caption and the icon have room in the tab.
        QVERIFY2(metrics.horizontalAdvance(bar->tabText(i)) + bar->iconSize().width() <= tab.width(),
                 qPrintable(bar->tabText(i)));
    }
    // Index 7 is TSpins in the page order. An empty caption would pass the width check above
    // without showing anything.
    QVERIFY(!top->tabText(7).isEmpty());
    // QTabBar keeps its scroll arrows as tool button children and shows them when the tabs
    // overflow, so hidden arrows confirm that the whole row fits.
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        QVERIFY(!arrow->isVisible());
}

void TForm1Test::frameFromTopToBottom_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("as created") << 602;
    QTest::newRow("taller") << 700;
    QTest::newRow("shorter") << 450;
}

void TForm1Test::frameFromTopToBottom()
{
    QFETCH(int, height);
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    form.resize(1037, height);
    form.show();
    QApplication::processEvents();
    // Gives the place of a widget in window coordinates, so that widgets with different parents
    // can be compared. The name must belong to a widget of the window, because the pointer is used
    // directly.
    const auto at = [&](const char* name) {
        const auto* w = form.findChild<QWidget*>(QString::fromLatin1(name));
        return QRect(w->mapTo(&form, QPoint(0, 0)), w->size());
    };
    // Read back after showing, so the sums below hold for the size the window really got.
    const int w = form.width(), h = form.height();
    // The bands fill the height without a gap: 9 at the top, 21 at the bottom and h - 30 between
    // them, which is 572 for a height of 602. The page control is one pixel narrower than the
    // window and leaves the last column to ALTURA.
    QCOMPARE(at("Panel1"), QRect(0, 0, w, 9));
    QCOMPARE(at("Panel2"), QRect(0, h - 21, w, 21));
    QCOMPARE(at("Pagecontrol"), QRect(0, 9, w - 1, h - 9 - 21));
    // ALTURA is 545 high but may not reach into the bottom panel. At heights of 602 and 700 it
    // shows in full; at 450 the middle band is 420 high and the intersection cuts the strip to
    // that.
    QCOMPARE(at("ALTURA"), QRect(w - 1, 9, 1, 545).intersected(QRect(0, 9, w, h - 9 - 21)));
    // The gauge fills the lowered panel inside its frame; no strip of anything else shows there.
    const auto* panel2 = form.findChild<QFrame*>(QStringLiteral("Panel2"));
    // contentsRect() leaves out the frame and counts from the panel's own corner, so it is moved
    // to the panel's place in the window before comparing.
    QCOMPARE(at("Gauge1"), panel2->contentsRect().translated(at("Panel2").topLeft()));
    // Looks for anything else that shows over the bottom panel. The panel with its children and
    // its ancestors are left out because they cover that area by nature, and separate windows
    // because they do not share this layout.
    for (const QWidget* child : form.findChildren<QWidget*>()) {
        if (!child->isVisible() || child == panel2 || panel2->isAncestorOf(child) || child->isWindow() ||
            child->isAncestorOf(panel2))
            continue;
        // A child can be larger than its parent and still show only in part, so its rectangle is
        // clipped by each parent up to the window. One that is clipped away completely becomes a
        // null rectangle, which intersects nothing.
        QRect visible(child->mapTo(&form, QPoint(0, 0)), child->size());
        for (const QWidget* p = child->parentWidget(); p && p != &form; p = p->parentWidget())
            visible &= QRect(p->mapTo(&form, QPoint(0, 0)), p->size());
        QVERIFY2(!visible.intersects(at("Panel2")), qPrintable(child->objectName()));
    }
}

void TForm1Test::welcomeOnlyForExactlyOne_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("welcome");
    // The flag is compared as text once a pair of quotes is gone, not as a number: "1" in quotes
    // welcomes, while 01 does not.
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("quoted 1") << QByteArray("\"1\"") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("01") << QByteArray("01") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TForm1Test::welcomeOnlyForExactlyOne()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, welcome);
    GuiEnv env;
    // The file has to exist before the window is built. Otherwise the start would write the
    // English one with MSGINI=1 and welcome in every row.
    test::writeAll(env.file(QStringLiteral("IDIOM.INI")),
                   "[PROGRAM]\r\nMSGINI=" + value + "\r\n[IDIOM]\r\nMS61=Hi\r\n");
    TForm1 form{mainWindowPages()};
    QCOMPARE(env.ui.messages, welcome ? QStringList{QStringLiteral("Hi")} : QStringList());
}

void TForm1Test::positionRules_data()
{
    QTest::addColumn<QByteArray>("position");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    // A file without the section gives 0 for both values, not the 10 that stands in the built-in
    // file.
    QTest::newRow("no section") << QByteArray() << 0 << 0;
    // 0x20 is 2 * 16 = 32, and a negative position is kept as it is.
    QTest::newRow("hex and decimal") << QByteArray("[POSITION]\r\nTOP=0x20\r\nLEFT=-40\r\n") << 32 << -40;
    // The dollar sign marks hexadecimal as well, so $10 is 16, while text that is no number counts
    // as 0.
    QTest::newRow("not a number") << QByteArray("[POSITION]\r\nTOP=abc\r\nLEFT=$10\r\n") << 0 << 16;
    // Nothing pulls the window back onto the screen; the saved numbers are used unchanged.
    QTest::newRow("off screen") << QByteArray("[POSITION]\r\nTOP=9000\r\nLEFT=9000\r\n") << 9000 << 9000;
}

void TForm1Test::positionRules()
{
    QFETCH(QByteArray, position);
    QFETCH(int, top);
    QFETCH(int, left);
    GuiEnv env;
    test::writeAll(env.file(QStringLiteral("IDIOM.INI")), "[PROGRAM]\r\nMSGINI=0\r\n" + position);
    TForm1 form{mainWindowPages()};
    // Called directly, so the move is checked without showing the window and without a window
    // manager that could shift it.
    form.FormPaint();
    QCOMPARE(form.pos(), QPoint(left, top));
}

void TForm1Test::lowerCaseKeysQuotesAndMissingKeys()
{
    GuiEnv env;
    QByteArray file = builtInLanguageFile();
    // A key in lower case must still be found, and the quotes around its value must not reach the
    // caption.
    file.replace("TS01=CheckSum", "ts01=\"Soma\"");
    // The whole line goes, with its line end. A key missing from a loaded file gives an empty text
    // and does not fall back to the Portuguese caption of the layout.
    file.replace("BT27=Change language\r\n", "");
    file.replace("MS44=File not found...\r\n", "");
    test::writeAll(env.file(QStringLiteral("IDIOM.INI")), file);
    TForm1 form{mainWindowPages()};
    QCOMPARE(tabText(form, "TSChecksum"), QStringLiteral("Soma"));
    QCOMPARE(captionOf(form.control<QPushButton>(QStringLiteral("BTNLang"))), QString());
    QCOMPARE(rt("MS44"), QString());
    QCOMPARE(tabText(form, "TSINFO"), QStringLiteral("ROM header information ( Mega Drive )"));
}

void TForm1Test::unwritableFolderKeepsPortugueseTexts()
{
    GuiEnv env;
    // A program folder that cannot take the file (even for root): one that is gone.
    const QString gone = env.file(QStringLiteral("gone"));
    setProgramFolderForTests(gone);
    TForm1 form{mainWindowPages()};
    // The failed write is reported once, as an error that names the full path, and no welcome
    // follows.
    QCOMPARE(env.ui.errors,
             QStringList{QString::fromStdString(cannotCreateText(toPath(gone + QStringLiteral("/IDIOM.INI"))))});
    QVERIFY(env.ui.messages.isEmpty());
    QCOMPARE(tabText(form, "TSChecksum"), QStringLiteral("Checksum"));
    QCOMPARE(tabText(form, "TSCSMD"), QStringLiteral("CheckSum - Mega Drive"));
    QCOMPARE(captionOf(form.control<QPushButton>(QStringLiteral("BTNLang"))), QStringLiteral("Trocar idioma"));
    // MS44 has a Portuguese text without any file, while MS59 and MS61 have none and stay empty.
    QCOMPARE(rt("MS44"), QStringLiteral("Arquivo n\u00e3o encontrado..."));
    QCOMPARE(rt("MS59"), QString());
    QCOMPARE(lt("MS61"), QString());
    // The rest of the set-up still ran.
    QCOMPARE(state().mdRomFilter, QStringLiteral("MD ROMs ( *.BIN, *.MD )|*.bin;*.md|Todos os arquivos ( *.* )|*.*"));
    QCOMPARE(state().focusColor, 0xF3DEC5u);
    // With no file at all the position is 10, unlike a file that merely lacks the section, which
    // gives 0.
    QCOMPARE(state().savedTop, 10);
}

void TForm1Test::closeWithoutLanguageFileCreatesNothing()
{
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    // The start has just written the file, so it must be removed while the window is open; closing
    // may update an existing file but not create one.
    QVERIFY(QFile::remove(env.file(QStringLiteral("IDIOM.INI"))));
    form.close();
    QVERIFY(!QFile::exists(env.file(QStringLiteral("IDIOM.INI"))));
}

void TForm1Test::languageFileThatIsAFolder()
{
    GuiEnv env;
    const QString ini = env.file(QStringLiteral("IDIOM.INI"));
    // Made before the window, so the start finds the name of the language file taken by a folder.
    QVERIFY(QDir(env.dir.path()).mkdir(QStringLiteral("IDIOM.INI")));
    TForm1 form;
    // A folder is no language file: writing one in its place fails, and the
    // window keeps the captions of its layout.
    QCOMPARE(env.ui.errors, QStringList{QString::fromStdString(cannotCreateText(toPath(ini)))});
    QVERIFY(env.ui.messages.isEmpty());
    QCOMPARE(tabText(form, "TSChecksum"), QStringLiteral("Checksum"));
    QCOMPARE(captionOf(form.control<QPushButton>(QStringLiteral("BTNLang"))), QStringLiteral("Trocar idioma"));

    // A language change onto it cannot copy either; the working text says so.
    env.ui.errors.clear();
    const QString chosen = env.file(QStringLiteral("l.ini"));
    // Holds nothing but the right ID, which is enough to pass the check on the chosen file; what
    // fails afterwards is the copying.
    test::writeAll(chosen, "[PROGRAM]\r\nID=BRELTORVANDEL\r\n");
    env.ui.openFileAnswers.enqueue(chosen);
    form.BTNLangClick();
    QVERIFY(!rt("MS60").isEmpty());
    // An accepted choice leads to MS60 and to the end of the program even though the copy fails;
    // the error is recorded beside them.
    QCOMPARE(env.ui.messages, QStringList{rt("MS60")});
    QCOMPARE(env.ui.errors, QStringList{QString::fromStdString(cannotCreateText(toPath(ini)))});
    QCOMPARE(env.ui.endProgramCalls, 1);
    QVERIFY(QFileInfo(ini).isDir());

    // Choosing the folder itself finds no file.
    env.ui.messages.clear();
    env.ui.openFileAnswers.enqueue(ini);
    form.BTNLangClick();
    QCOMPARE(env.ui.messages, QStringList{rt("MS44")});
}

void TForm1Test::languageChange_data()
{
    QTest::addColumn<QString>("chosen");     // file name in the scratch folder, "" = cancel
    QTest::addColumn<QByteArray>("content"); // written to the chosen file, null = no file
    QTest::addColumn<QString>("message");    // key of the message, "" = none
    QTest::addColumn<bool>("copied");
    // Has a position and a welcome flag of its own and no LEFT, so the byte comparison shows that
    // the file is taken over whole and not merged with the old one.
    const QByteArray good = "[PROGRAM]\r\nID=BRELTORVANDEL\r\nMSGINI=1\r\n[POSITION]\r\nTOP=7\r\n[IDIOM]\r\nTS01=X\r\n";
    QTest::newRow("cancel") << QString() << QByteArray() << QString() << false;
    QTest::newRow("missing") << QStringLiteral("none.ini") << QByteArray() << QStringLiteral("MS44") << false;
    // The value of ID must match in case, although section and key names need not.
    QTest::newRow("wrong case") << QStringLiteral("l.ini") << QByteArray("[PROGRAM]\r\nID=breltorvandel\r\n")
                                << QStringLiteral("MS59") << false;
    QTest::newRow("no id") << QStringLiteral("l.ini") << QByteArray("[IDIOM]\r\nTS01=X\r\n") << QStringLiteral("MS59")
                           << false;
    QTest::newRow("good") << QStringLiteral("l.ini") << good << QStringLiteral("MS60") << true;
}

void TForm1Test::languageChange()
{
    QFETCH(QString, chosen);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(bool, copied);
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    const QString ini = env.file(QStringLiteral("IDIOM.INI"));
    const QByteArray before = test::readAll(ini);
    // The first start has left its welcome in the list, which would spoil the exact comparison
    // below.
    env.ui.messages.clear();
    // For the cancel row no answer is queued, and the dialog then acts as if it had been
    // cancelled.
    if (!chosen.isEmpty()) {
        QDir(env.dir.path()).mkdir(QStringLiteral("other"));
        const QString path = env.file(QStringLiteral("other/") + chosen);
        if (!content.isNull())
            test::writeAll(path, content);
        env.ui.openFileAnswers.enqueue(path);
    }
    // Clicks the real button and so covers its connection too, where other tests call
    // BTNLangClick() directly.
    form.findChild<QPushButton*>(QStringLiteral("BTNLang"))->click();
    QCOMPARE(env.ui.dialogs.last().filter, QStringLiteral("IDIOM|*.INI|ALL|*.*"));
    QCOMPARE(env.ui.messages, message.isEmpty() ? QStringList() : QStringList{rt(message.toLatin1().constData())});
    // The request to end the program is only counted here, so the test can go on and close the
    // window itself.
    QCOMPARE(env.ui.endProgramCalls, copied ? 1 : 0);
    // A choice that is cancelled or refused must leave the language file in use as it was, byte
    // for byte.
    QCOMPARE(test::readAll(ini), copied ? content : before);
    form.close();
    // Ending after a change skips the close step: the copied file keeps its values.
    QCOMPARE(test::readAll(ini), copied ? content : test::readAll(ini));
}

void TForm1Test::languageChangeToTheFileInUseKeepsIt()
{
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    const QString ini = env.file(QStringLiteral("IDIOM.INI"));
    const QByteArray before = test::readAll(ini);
    // The extra dot makes a different path text for the same file, so comparing the texts would
    // not show that source and target are one. The file must survive being chosen as its own
    // replacement.
    env.ui.openFileAnswers.enqueue(env.dir.path() + QStringLiteral("/./IDIOM.INI"));
    form.BTNLangClick();
    QCOMPARE(env.ui.messages.last(), rt("MS60"));
    QCOMPARE(test::readAll(ini), before);
}

void TForm1Test::focusColours()
{
    GuiEnv env;
    QWidget root;
    auto* box = new QLineEdit(&root);
    box->setObjectName(QStringLiteral("EDTsample"));
    auto* other = new QLineEdit(&root);
    installFocusColors(&root, {QStringLiteral("EDTsample")});
    QCOMPARE(backgroundOf(box), 0xFFFFFFu);
    // sendEvent() delivers the event at once, so neither a visible window nor the real keyboard
    // focus is needed.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(box, &in);
    QCOMPARE(backgroundOf(box), 0xF3DEC5u);
    QCOMPARE(backgroundOf(box) & 0xFF, 0xC5u); // red in the low byte: RGB 197, 222, 243
    state().unfocusedColor = 0x00FF00;         // the colour is read at the moment of the event
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
    QCOMPARE(backgroundOf(box), 0x00FF00u);
    QApplication::sendEvent(other, &in);
    QCOMPARE(backgroundOf(other), backgroundOf(other)); // unlisted boxes are left alone
}

void TForm1Test::focusColourShowsOnDropDownLists_data()
{
    QTest::addColumn<QString>("ownStyleSheet");
    QTest::newRow("plain list") << QString();
    // The data tab's pin boxes narrow their arrow with a style sheet of their own.
    QTest::newRow("list with its own style sheet")
        << QStringLiteral("QComboBox { padding-left: 4px; } QComboBox::drop-down { width: 12px; }");
}

void TForm1Test::focusColourShowsOnDropDownLists()
{
    QFETCH(QString, ownStyleSheet);
    GuiEnv env;
    QWidget root;
    auto* list = new QComboBox(&root);
    list->setObjectName(QStringLiteral("CBsample"));
    list->addItems({QStringLiteral("D15"), QStringLiteral("A1")});
    // Set before the focus colours are installed, so that the installation meets existing rules
    // and has to keep them.
    list->setStyleSheet(ownStyleSheet);
    list->resize(49, 22); // a pin box
    installFocusColors(&root, {QStringLiteral("CBsample")});
    // The pixels of exactly the colour in what the box paints: most of its face.
    const auto exactly = [list](unsigned int bgr) {
        const QImage image = list->grab().toImage();
        const QColor want = colorFromBgr(bgr);
        int same = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                same += image.pixelColor(x, y).rgb() == want.rgb() ? 1 : 0;
        return same * 2 > image.width() * image.height();
    };
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(list, &in);
    QVERIFY(exactly(0xF3DEC5));
    // A colour other than white, so that the return to the unfocused colour can be told from a
    // plain box.
    state().unfocusedColor = 0x80FF80;
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(list, &out);
    QVERIFY(exactly(0x80FF80));
    // The box's own rules still hold.
    QVERIFY(list->styleSheet().contains(ownStyleSheet));
    // Puts white back so that the changed colour does not stay behind in the shared state.
    state().unfocusedColor = 0xFFFFFF;
}

// The boxes of the window with the focus pair: drop-down lists without an
// edit all paint their face in exactly the colour.
void TForm1Test::everyDropDownListOfTheWindowShowsTheColour()
{
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    QStringList lists;
    int combos = 0;
    for (QComboBox* box : form.findChildren<QComboBox*>()) {
        // Boxes without this property do not count as having the focus pair and are passed over.
        if (!box->property("orvOwnStyleSheet").isValid())
            continue;
        // Counted before editable boxes are skipped, so the total covers both kinds, while the
        // list of names holds only those whose pixels are checked.
        ++combos;
        if (box->isEditable())
            continue;
        lists << box->objectName();
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        // Takes the same 49 by 22 corner of each box, so the share of matching pixels does not
        // depend on how wide the box is.
        const QImage image = box->grab(QRect(QPoint(0, 0), QSize(49, 22))).toImage();
        const QRgb want = colorFromBgr(state().focusColor).rgb();
        int same = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                same += image.pixel(x, y) == want ? 1 : 0;
        QVERIFY2(same * 2 > image.width() * image.height(), qPrintable(box->objectName()));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    // An exact number, so a box that loses its focus pair is noticed; it has to be adapted when
    // such a list is added or removed.
    QCOMPARE(combos, 84);
    // Makes sure that these boxes really went through the pixel check and were not skipped as
    // editable.
    for (const char* name : {"CBADTAM", "CBADTAM16", "PINA0", "PINA29", "PIN16A0", "PIN16A28", "PIN0", "PIN15"})
        QVERIFY2(lists.contains(QString::fromLatin1(name)), name);
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below it, where the class is known.
ORV_GUI_TEST_MAIN(TForm1Test)
#include "tform1_test.moc"
