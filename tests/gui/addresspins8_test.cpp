/*
 * Checks the 8-bit address pins page in both its types, plain 8-bit and 16EM8, where the lowest
 * line is called A-1. Most tests build the page alone in a Fixture, act on its widgets and compare
 * selections, files and recorded messages; the last few open the whole main window, because real
 * focus and tab switches need it. A change of size or type rebuilds the wiring at once, while
 * columns and headings wait for refresh(), which plays the timer tick. Tests therefore choose the
 * size and type first and wire the pins afterwards.
 */
#include "gui/addresspinstest.h"

#include "app/mainpages.h"
#include "pins/pages/addresspinspage8.h"
#include "shell/focuscolors.h"
#include "shell/tform1.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace orv;
using orv::test::pinLine;
using orv::test::upTo;

namespace {

// Object names of this tab's widgets, followed by the pin count: 30 pins, 0 to 29, one more than
// the 16-bit tab uses.
const test::AddressTabNames kTab{"TBAD8BITS",
                                 "CBADTAM",
                                 "EDTROMAD8BITS",
                                 "BTNACTIONAD8BITS",
                                 "RESETAD8BITS",
                                 "CHANGETAM8BITS",
                                 "BTNSAVEA8b",
                                 "BTNLOADA8b",
                                 "AbrirAPINS8",
                                 "PINA",
                                 "AD",
                                 30};

struct Fixture : test::AddressFixture<AddressPins8Page> {
    // These lookups run after the base constructor, so the page and its type buttons already
    // exist.
    QRadioButton* mode8 = control<QRadioButton>("MODE8BITS");
    QRadioButton* mode16 = control<QRadioButton>("MODE16EM8BITS");
    Fixture() : AddressFixture(kTab) {}
};

// The wiring after a reset: pin k on line k, and -1 for pins past the last line. identity(11) is 0
// to 10 followed by nineteen times -1. On the 16-bit tab the spare pins keep their own number
// instead.
QList<int> identity(int lines, int pins = 30)
{
    QList<int> s;
    for (int k = 0; k < pins; ++k)
        s << (k < lines ? k : -1);
    return s;
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Both ends are included, so names(0, 10) gives eleven entries.
QStringList names(int first, int last)
{
    QStringList n;
    for (int j = first; j <= last; ++j)
        n << QStringLiteral("A%1").arg(j);
    return n;
}

// Sends the focus event straight to the widget, without moving the real focus. The reason matters,
// as the page resets the wiring for some reasons and not for others.
void enter(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent e(QEvent::FocusIn, reason);
    QApplication::sendEvent(w, &e);
}

// The window shown and active, on the pins tab's page `page`.
bool showPinsPage(TForm1& form, const char* page)
{
    // Real keyboard focus needs an active window, so a caller must stop when this returns false.
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    // PAGEPINS sits inside a page of another tab widget. The loop climbs the parents to that outer
    // one, because the inner page stays invisible until TSpins is the current page there.
    auto* pins = form.control<QTabWidget>(QStringLiteral("PAGEPINS"));
    QWidget* top = pins->parentWidget();
    while (top && !qobject_cast<QTabWidget*>(top))
        top = top->parentWidget();
    qobject_cast<QTabWidget*>(top)->setCurrentWidget(form.tabPage(QStringLiteral("TSpins")));
    pins->setCurrentWidget(form.tabPage(QString::fromLatin1(page)));
    return true;
}

QByteArray schema(int size, const char* mode, const QList<int>& pins)
{
    return test::schemaText(size, mode, pins);
}

} // namespace

class AddressPins8Test : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void sizesShowTheirColumns_data();
    void sizesShowTheirColumns();
    void backToASmallerSize();
    void byteModeNamesTheLines();
    void typeButtonsRebuild();
    void namedHandlersRebuild_data();
    void namedHandlersRebuild();
    void resetKeepsTheList();
    void timerTickWithoutChangeSetsNothing();
    void chooseSource();
    void savedSchemaAfterStart();
    void schemaNames();
    void unwritableSchema();
    void roundTrip();
    void hostileSchemas_data();
    void hostileSchemas();
    void runs_data();
    void runs();
    void refusedRunsWriteNothing_data();
    void refusedRunsWriteNothing();
    void unwritableImageWritesNoMap();
    void mapTexts_data();
    void mapTexts();
    void largeRunKeepsTheWindowAnswering();
    void captionsAndFocusColors();
    void firstPaintOfTheWindow();
    void focusComingBackOnATabSwitchKeepsTheWiring();
    void tabKeyEntersTheCheckedTypeButton();
};

void AddressPins8Test::startState()
{
    Fixture f;
    // Twenty sizes, each double the one before: 2KB doubled 19 times is 1GB.
    QCOMPARE(f.size->count(), 20);
    QCOMPARE(f.size->itemText(0), QStringLiteral("2KB"));
    QCOMPARE(f.size->itemText(9), QStringLiteral("1MB"));
    QCOMPARE(f.size->itemText(19), QStringLiteral("1GB"));
    QCOMPARE(f.size->currentIndex(), 0);
    QVERIFY(f.mode8->isChecked());
    // 2KB counted in bytes needs eleven lines, A0 to A10, one more than on the 16-bit tab, where a
    // line addresses two bytes.
    QCOMPARE(itemsOf(f.control<QComboBox>("CBADDzero")), names(0, 10));
    QCOMPARE(f.selections(), identity(11));
    QCOMPARE(f.pin(10)->currentText(), QStringLiteral("A10"));
    // Pin 11 has no line at this size, so its box has no selection and shows no text.
    QCOMPARE(f.pin(11)->currentText(), QString());
    QCOMPARE(f.shownColumns(), upTo(10));
    for (int k = 0; k < 30; ++k)
        QCOMPARE(f.heading(k)->text(), QStringLiteral("A%1").arg(k));
    QCOMPARE(f.action->text(), f.rt("BT26"));
    QCOMPARE(f.control<QPushButton>("CHANGETAM8BITS")->isHidden(), true);
}

void AddressPins8Test::sizesShowTheirColumns_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("2KB") << 0;
    QTest::newRow("4KB") << 1;
    QTest::newRow("16KB") << 3;
    QTest::newRow("1MB") << 9;
    QTest::newRow("1GB") << 19;
}

void AddressPins8Test::sizesShowTheirColumns()
{
    QFETCH(int, index);
    Fixture f;
    f.pickSize(index);
    // The last line is 10 plus the index: 16KB is index 3 and ends at A13, which makes 14 lines.
    QCOMPARE(itemsOf(f.pin(0)), names(0, 10 + index));
    QCOMPARE(f.selections(), identity(11 + index));
    f.page->refresh();
    QCOMPARE(f.shownColumns(), upTo(10 + index));
    // A column is more than its pin box: the heading and the FL label must appear with it.
    for (int k = 0; k <= 10 + index; ++k) {
        QVERIFY(!f.heading(k)->isHidden());
        QVERIFY(!f.control<QLabel>(QStringLiteral("FL%1").arg(k).toLatin1().constData())->isHidden());
    }
}

void AddressPins8Test::backToASmallerSize()
{
    Fixture f;
    // Goes up to all 30 columns first, so there is something to hide when the size shrinks.
    f.pickSize(19);
    f.page->refresh();
    f.pickSize(0);
    // The wiring follows at once, the columns at the next tick.
    QCOMPARE(f.selections(), identity(11));
    QCOMPARE(f.shownColumns(), upTo(29));
    f.page->refresh();
    QCOMPARE(f.shownColumns(), upTo(10));
}

void AddressPins8Test::byteModeNamesTheLines()
{
    Fixture f;
    f.mode16->setChecked(true); // by code: its click handler runs all the same
    // Still eleven lines, but each name moves down by one: index 0 is A-1 and index 10 is A9.
    // Selections hold indices, so only the texts change.
    QCOMPARE(itemsOf(f.control<QComboBox>("CBADDzero")), QStringList{QStringLiteral("A-1")} + names(0, 9));
    QCOMPARE(f.pin(0)->currentText(), QStringLiteral("A-1"));
    QCOMPARE(f.pin(10)->currentText(), QStringLiteral("A9"));
    QCOMPARE(f.size->currentIndex(), 0);
    // The headings, unlike the lists, change at the tick.
    f.page->refresh();
    QCOMPARE(f.heading(0)->text(), QStringLiteral("A-1"));
    QCOMPARE(f.heading(1)->text(), QStringLiteral("A0"));
    QCOMPARE(f.heading(29)->text(), QStringLiteral("A28"));
    f.mode8->setChecked(true);
    f.page->refresh();
    QCOMPARE(f.heading(0)->text(), QStringLiteral("A0"));
    QCOMPARE(f.pin(0)->currentText(), QStringLiteral("A0"));
}

void AddressPins8Test::typeButtonsRebuild()
{
    Fixture f;
    // Focus arriving on a type button, by the keyboard or a mouse press, resets the wiring.
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
        // Puts the wiring out of order before each enter, so that a reset can be told from no
        // action.
        f.pin(0)->setCurrentIndex(5);
        enter(f.mode8, reason);
        QCOMPARE(f.selections(), identity(11));
    }
    // The window coming back to the front is no enter.
    f.pin(0)->setCurrentIndex(5);
    enter(f.mode8, Qt::ActiveWindowFocusReason);
    QCOMPARE(f.pin(0)->currentIndex(), 5);
    // Clicking the checked button changes nothing; a double-click resets.
    f.mode8->click();
    QCOMPARE(f.pin(0)->currentIndex(), 5);
    // Sent directly, so the button gets the double-click alone, without the press and release that
    // come before it in real use.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(f.mode8, &dbl);
    QCOMPARE(f.selections(), identity(11));
}

using Handler = void (AddressPins8Page::*)();
// Lets QTest store the member pointer in a data column. It has to stand at namespace scope, ahead
// of the first addColumn<Handler>.
Q_DECLARE_METATYPE(Handler)

void AddressPins8Test::namedHandlersRebuild_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::newRow("CBADTAMChange") << &AddressPins8Page::CBADTAMChange;
    QTest::newRow("MODE8BITSEnter") << &AddressPins8Page::MODE8BITSEnter;
    QTest::newRow("MODE8BITSClick") << &AddressPins8Page::MODE8BITSClick;
    QTest::newRow("MODE8BITSDblClick") << &AddressPins8Page::MODE8BITSDblClick;
    QTest::newRow("MODE16EM8BITSEnter") << &AddressPins8Page::MODE16EM8BITSEnter;
    QTest::newRow("MODE16EM8BITSClick") << &AddressPins8Page::MODE16EM8BITSClick;
    QTest::newRow("MODE16EM8BITSDblClick") << &AddressPins8Page::MODE16EM8BITSDblClick;
}

void AddressPins8Test::namedHandlersRebuild()
{
    QFETCH(Handler, handler);
    Fixture f;
    // A size set from code, then the handler: the list follows the size.
    f.size->setCurrentIndex(1);
    f.pin(0)->setCurrentIndex(5);
    (f.page->*handler)();
    // Twelve lines in each row, the 16EM8 handlers included, because the type changes the names of
    // the lines and not their number.
    QCOMPARE(f.selections(), identity(12));
}

void AddressPins8Test::resetKeepsTheList()
{
    Fixture f;
    f.pickSize(3);
    f.mode16->setChecked(true);
    f.pin(0)->setCurrentIndex(1);
    f.pin(1)->setCurrentIndex(0);
    // Pin 13 is the last of the 14 lines at this size; clearing it checks that the reset also
    // fills an empty box.
    f.pin(13)->setCurrentIndex(-1);
    f.reset->click();
    QCOMPARE(f.selections(), identity(14));
    // The text shows that the list still has the 16EM8 names, which the indices alone wouldn't
    // tell.
    QCOMPARE(f.pin(0)->currentText(), QStringLiteral("A-1"));
    QVERIFY(f.mode16->isChecked());
    QCOMPARE(f.size->currentIndex(), 3);
}

void AddressPins8Test::timerTickWithoutChangeSetsNothing()
{
    Fixture f;
    // Brings the page and its remembered size and type into step, so that the next tick finds
    // nothing new.
    f.page->refresh();
    // A caption or column changed behind the timer's back is not touched again
    // while size and type stay: the tick compares, it does not re-apply.
    f.heading(3)->setText(QStringLiteral("x"));
    f.page->refresh();
    QCOMPARE(f.heading(3)->text(), QStringLiteral("x"));
    // A new type makes the tick write the headings again, and column 3 becomes A2.
    f.mode16->setChecked(true);
    f.page->refresh();
    QCOMPARE(f.heading(3)->text(), QStringLiteral("A2"));
}

void AddressPins8Test::chooseSource()
{
    Fixture f;
    const QString rom = f.put(QStringLiteral("game.bin"), "abc");
    // The dialogs take these answers in order, one for each click: a file that exists, one that
    // doesn't, and a cancel. Only the first may change the source.
    f.ui().openFileAnswers << rom << f.env.file(QStringLiteral("nothere.bin")) << QString();
    f.open->click();
    QCOMPARE(f.source->text(), rom);
    f.open->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44")});
    QCOMPARE(f.source->text(), rom);
    f.open->click(); // cancelled
    QCOMPARE(f.ui().messages.size(), 1);
    QCOMPARE(f.ui().dialogs.first().name, QStringLiteral("OpenAPINS8"));
    QCOMPARE(f.ui().dialogs.first().filter, f.context.mdRomFilter);
}

void AddressPins8Test::savedSchemaAfterStart()
{
    Fixture f;
    const QString name = f.env.file(QStringLiteral("start"));
    f.ui().saveFileAnswers.enqueue(name);
    f.save->click();
    // All 30 pins are saved, those without a line as -1.
    QCOMPARE(test::readAll(name + QStringLiteral(".APINS8")), schema(0, "8", identity(11)));
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS49") + QChar(13) + name + QStringLiteral(".APINS8")});
}

void AddressPins8Test::schemaNames()
{
    Fixture f;
    // The extension goes on always; a second save replaces the values in place.
    const QString twice = f.env.file(QStringLiteral("w.APINS8"));
    // One answer for each of the four save clicks below, used in this order.
    f.ui().saveFileAnswers << twice << twice << QString() << QStringLiteral("");
    f.save->click();
    f.pickSize(1);
    f.save->click();
    QCOMPARE(test::readAll(twice + QStringLiteral(".APINS8")), schema(1, "8", identity(12)));
    // The chosen name already ends in .APINS8 and still gets the extension once more, so nothing
    // is written under the name as given.
    QVERIFY(!QFile::exists(twice));
    f.save->click(); // cancelled
    QCOMPARE(f.ui().messages.size(), 2);
    f.save->click(); // an empty name
    QCOMPARE(f.ui().messages.last(), f.rt("MS34"));
    // Neither the second save nor the two that were turned down may leave another file behind.
    QCOMPARE(QDir(f.env.dir.path()).entryList({QStringLiteral("*.APINS8*")}, QDir::Files).size(), 1);
    QCOMPARE(f.ui().dialogs.first().name, QStringLiteral("SAVEAPINS8b"));
}

void AddressPins8Test::unwritableSchema()
{
    Fixture f;
    // The folders don't exist, so the save fails and reports the path with its extension.
    const QString name = f.env.file(QStringLiteral("no/such/folder/s"));
    f.ui().saveFileAnswers.enqueue(name);
    f.save->click();
    QCOMPARE(f.ui().errors, QStringList{QStringLiteral("Unable to write to ") + name + QStringLiteral(".APINS8")});
    QVERIFY(f.ui().messages.isEmpty());

    // A schema never lands on the tab's source, whatever name reaches it.
    const QString source = f.put(QStringLiteral("rom.APINS8"), "keep me");
    f.source->setText(source);
    // The link has another path but leads to the same file, so comparing the two paths as text
    // would not be enough to protect the source.
    QVERIFY(QFile::link(source, f.env.file(QStringLiteral("link.APINS8"))));
    // With the extension added, "rom" names the source itself and "link" the link to it; both must
    // be refused.
    for (const char* base : {"rom", "link"}) {
        f.ui().errors.clear();
        f.ui().saveFileAnswers.enqueue(f.env.file(QString::fromLatin1(base)));
        f.save->click();
        QCOMPARE(f.ui().errors.size(), 1);
        QVERIFY(f.ui().errors.first().startsWith(QStringLiteral("Unable to write to ")));
    }
    QCOMPARE(test::readAll(source), QByteArray("keep me"));
    QVERIFY(f.ui().messages.isEmpty());
}

void AddressPins8Test::roundTrip()
{
    Fixture f;
    // Index 5 gives 16 lines, so pin 15 below is the last one in use.
    f.pickSize(5);
    f.mode16->setChecked(true);
    f.pin(0)->setCurrentIndex(15);
    f.pin(15)->setCurrentIndex(0);
    f.pin(3)->setCurrentIndex(-1);
    const QList<int> wiring = f.selections();
    const QString name = f.env.file(QStringLiteral("wiring"));
    f.ui().saveFileAnswers.enqueue(name);
    f.save->click();

    // A fresh page at its defaults, so the state compared below comes from the file alone.
    Fixture g;
    g.ui().openFileAnswers.enqueue(name + QStringLiteral(".APINS8"));
    g.load->click();
    QCOMPARE(g.size->currentIndex(), 5);
    QVERIFY(g.mode16->isChecked());
    QCOMPARE(g.selections(), wiring);
    QCOMPARE(g.ui().pauses, QList<int>{300});
    g.page->refresh(); // the tick the load's pump lets through
    QCOMPARE(g.shownColumns(), upTo(15));
    QVERIFY(g.ui().messages.isEmpty());
    QCOMPARE(g.ui().dialogs.first().name, QStringLiteral("ODAPINS8"));
    QCOMPARE(g.ui().dialogs.first().filter, QStringLiteral("APINS8|*.APINS8"));
}

void AddressPins8Test::hostileSchemas_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("byteMode");
    QTest::addColumn<QList<int>>("pins");
    QList<int> zeros(30, 0);
    QTest::newRow("empty") << QByteArray() << 0 << false << zeros;
    QTest::newRow("not ini") << QByteArray("\x00\x01garbage\xff", 11) << 0 << false << zeros;
    // The last line breaks off before its equals sign, so A1 counts as absent while what stands
    // before it is used.
    QTest::newRow("truncated") << QByteArray("[DEVICE]\r\nSIZE=2\r\nMODE=16EM8\r\n[PINS]\r\nA0=3\r\nA1") << 2 << true
                               << QList<int>{3} + QList<int>(29, 0);
    // The value of MODE must match in case, so "16em8" leaves the plain 8-bit type.
    QTest::newRow("lower case mode") << schema(0, "16em8", identity(11)) << 0 << false << identity(11);
    // Section and key names, unlike that value, match in any case.
    QTest::newRow("keys in lower case") << QByteArray("[device]\nsize=1\nmode=16EM8\n[pins]\na0=1\na1=0\n") << 1 << true
                                        << QList<int>{1, 0} + QList<int>(28, 0);
    QTest::newRow("no mode") << QByteArray("[DEVICE]\r\nSIZE=1\r\n") << 1 << false << QList<int>(30, 0);
    QTest::newRow("no size") << QByteArray("[DEVICE]\r\nMODE=16EM8\r\n[PINS]\r\nA0=4\r\n") << 0 << true
                             << QList<int>{4} + QList<int>(29, 0);
    // Text that isn't a whole number reads as 0, 1.5 included, but spaces around a number are
    // dropped, so " 2 " is 2.
    QTest::newRow("non-numbers") << QByteArray("[DEVICE]\r\nSIZE=big\r\n[PINS]\r\nA0=x\r\nA1=1.5\r\nA2= 2 \r\n") << 0
                                 << false << QList<int>{0, 0, 2} + QList<int>(27, 0);
    // 0x0D is 13, the last of the 14 lines that size 3 offers.
    QTest::newRow("hex") << QByteArray("[DEVICE]\r\nSIZE=$3\r\n[PINS]\r\nA0=0x0D\r\n") << 3 << false
                         << QList<int>{13} + QList<int>(29, 0);
    // At 2KB the lines run from 0 to 10, so 11 is the first value too high.
    QTest::newRow("out of range") << QByteArray("[DEVICE]\r\nSIZE=0\r\n[PINS]\r\nA0=40\r\nA1=-5\r\nA2=11\r\n") << 0
                                  << false << QList<int>{-1, -1, -1} + QList<int>(27, 0);
    // There is no index 25, so the size box is left empty. The list keeps its eleven lines from
    // before, and the pins are still set on it.
    QTest::newRow("size 25") << schema(25, "8", identity(11)) << -1 << false << identity(11);
    QTest::newRow("negative size") << schema(-3, "8", identity(11)) << -1 << false << identity(11);
}

void AddressPins8Test::hostileSchemas()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QFETCH(bool, byteMode);
    QFETCH(QList<int>, pins);
    Fixture f;
    // Puts a real source in place, so that a load that changed it or produced an image from it
    // would show.
    const QString rom = f.put(QStringLiteral("keep.bin"), "source");
    f.source->setText(rom);
    f.loadSchema(text);
    QCOMPARE(f.size->currentIndex(), size);
    QCOMPARE(f.mode16->isChecked(), byteMode);
    QCOMPARE(f.mode8->isChecked(), !byteMode);
    QCOMPARE(f.selections(), pins);
    QVERIFY(f.ui().messages.isEmpty());
    QVERIFY(f.ui().errors.isEmpty());
    // A schema never touches the source or an output.
    QCOMPARE(f.source->text(), rom);
    QCOMPARE(test::readAll(rom), QByteArray("source"));
    QVERIFY(!QFile::exists(f.image(QStringLiteral("keep"))));
}

void AddressPins8Test::runs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("wiring"); // pin k -> line wiring[k], the rest on their own
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("image");

    // Crossing A0 and A1 swaps offsets 1 and 2 and leaves 0 and 3 where they are.
    QTest::newRow("A0 and A1 crossed") << 0 << QList<int>{1, 0} << QByteArray("\x00\x11\x22\x33", 4)
                                       << QByteArray("\x00\x22\x11\x33", 4);
    // The memory here is 8KB, yet the image has only 5000 bytes: the 8-bit run doesn't pad to the
    // chosen size.
    QTest::newRow("identity") << 2 << QList<int>{} << test::randomBytes(5000) << test::randomBytes(5000);
    QTest::newRow("empty source") << 0 << QList<int>{1, 0} << QByteArray() << QByteArray();
    // Offset 0 has no address bit set, so no crossing can move its byte.
    QTest::newRow("one byte") << 0 << QList<int>{1, 0} << QByteArray("\x5A") << QByteArray("\x5A");
    QTest::newRow("exactly the memory") << 0 << QList<int>{} << test::randomBytes(2048) << test::randomBytes(2048);
    // No source byte reaches the odd offsets: they read as erased.
    QByteArray even(2047, '\xFF');
    const QByteArray half = test::randomBytes(1024);
    // Bit 0 of the source offset moves to bit 10: 1 goes to 1024 and 3 to 1026. The highest target
    // is that of 1023, 0x7FE or 2046, which is why the image is 2047 bytes long.
    for (int p = 0; p < 1024; ++p)
        even[(p & 0x3FE) | ((p & 1) << 10)] = half[p];
    QTest::newRow("A0 and A10 crossed, gaps") << 0 << QList<int>{10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0} << half << even;
}

void AddressPins8Test::runs()
{
    QFETCH(int, index);
    QFETCH(QList<int>, wiring);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, image);
    Fixture f;
    // The size has to come before the wiring, as picking one puts the pins back in order.
    f.pickSize(index);
    f.wire(wiring);
    f.watchTheButtonAtMessages();
    f.gauge1->setMaxValue(500);
    f.gauge1->setProgress(123);
    f.runOn(QStringLiteral("game"), source);
    // The 8-bit run leaves Gauge1 alone.
    QCOMPARE(f.gauge1->maxValue(), 500);
    QCOMPARE(f.gauge1->progress(), 123);
    QCOMPARE(f.ui().messages, QStringList{f.doneText(QStringLiteral("game"))});
    QCOMPARE(f.busyAtMessages, QList<bool>{true}); // the end message comes before the button is restored
    QCOMPARE(test::readAll(f.image(QStringLiteral("game"))), image);
    QVERIFY(QFile::exists(f.map(QStringLiteral("game"))));
    // The source is only read, so its bytes must be the same after the run.
    QCOMPARE(test::readAll(f.env.file(QStringLiteral("game.bin"))), source);
    QCOMPARE(f.action->text(), f.rt("BT26"));
    QVERIFY(f.action->isEnabled());
}

void AddressPins8Test::refusedRunsWriteNothing_data()
{
    QTest::addColumn<QByteArray>("schemaText"); // loaded first, when not empty
    QTest::addColumn<QList<int>>("wiring");
    QTest::addColumn<int>("sourceSize"); // -1: no file, -2: a folder
    QTest::addColumn<QString>("message");

    const QList<int> none;
    QTest::newRow("no source") << QByteArray() << none << -1 << QStringLiteral("MS44");
    QTest::newRow("a folder") << QByteArray() << none << -2 << QStringLiteral("MS44");
    // One byte more than the 2048 that fit at the starting size.
    QTest::newRow("one byte too many") << QByteArray() << none << 2049 << QStringLiteral("MS58");
    QTest::newRow("no size selected") << schema(25, "8", identity(11)) << none << 1 << QStringLiteral("MS58");
    QTest::newRow("two pins on a line") << QByteArray() << QList<int>{1, 1} << 16 << QStringLiteral("MS57");
    QTest::newRow("two pins without a line") << QByteArray() << QList<int>{-1, -1} << 16 << QStringLiteral("MS57");
    // Kept pins past the first eleven may lack a line without forming a pair,
    // but a kept pin needs a line all the same.
    QTest::newRow("kept pin without a line")
        << schema(1, "8", upTo(10) + QList<int>{40} + QList<int>(18, -1)) << none << 16 << QStringLiteral("MS57");
    // A single empty pin is enough for a refusal, without a second one to pair with.
    QTest::newRow("pin 0 without a line") << QByteArray() << QList<int>{-1} << 16 << QStringLiteral("MS57");
}

void AddressPins8Test::refusedRunsWriteNothing()
{
    QFETCH(QByteArray, schemaText);
    QFETCH(QList<int>, wiring);
    QFETCH(int, sourceSize);
    QFETCH(QString, message);
    Fixture f;
    f.loadSchemaAndWire(schemaText, wiring);
    const QString path = f.env.file(QStringLiteral("game.bin"));
    if (sourceSize >= 0)
        f.put(QStringLiteral("game.bin"), test::randomBytes(sourceSize));
    else if (sourceSize == -2)
        QDir(f.env.dir.path()).mkdir(QStringLiteral("game.bin"));
    f.source->setText(path);
    // Loading a schema may let events through, so the count starts again just before the run.
    f.ui().processEventsCalls = 0;
    // A message let through before the checks could change the path shown.
    f.ui().onProcessEvents = [&] { f.source->setText(QStringLiteral("elsewhere")); };
    f.watchTheButtonAtMessages();
    // Odd values, so that any write to the gauge would be noticed.
    f.gauge1->setMaxValue(500);
    f.gauge1->setProgress(123);
    f.action->click();
    QCOMPARE(f.gauge1->maxValue(), 500);
    QCOMPARE(f.gauge1->progress(), 123);

    // The checks come before the button is made busy: no message is let through.
    QCOMPARE(f.ui().processEventsCalls, 0);
    QCOMPARE(f.busyAtMessages, QList<bool>{false});
    // Only the missing source message carries the path, after a carriage return; the others stand
    // alone.
    const QString expected =
        message == QStringLiteral("MS44") ? f.rt("MS44") + QChar(13) + path : f.rt(message.toLatin1().constData());
    QCOMPARE(f.ui().messages, QStringList{expected});
    f.verifyNothingWritten(QStringLiteral("game"));
    if (sourceSize >= 0)
        QCOMPARE(test::readAll(path), test::randomBytes(sourceSize));
}

void AddressPins8Test::unwritableImageWritesNoMap()
{
    Fixture f;
    // A folder stands where the image would go.
    QDir(f.env.dir.path()).mkdir(QStringLiteral("game ( Swapped A-pins ).bin"));
    f.runOn(QStringLiteral("game"), "\x01\x02");
    QCOMPARE(f.ui().errors.size(), 1);
    QVERIFY(f.ui().messages.isEmpty());
    // The map describes an image, so none may appear when the image couldn't be written.
    QVERIFY(!QFile::exists(f.map(QStringLiteral("game"))));
    QVERIFY(QFileInfo(f.image(QStringLiteral("game"))).isDir());
    // The button has to come back after a failure too, or no further run could be started.
    QCOMPARE(f.action->text(), f.rt("BT26"));
    QVERIFY(f.action->isEnabled());
}

void AddressPins8Test::mapTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("byteMode");
    QTest::addColumn<QList<int>>("wiring");
    QTest::addColumn<QStringList>("pinLines");

    QStringList identity2k, byteMode2k, crossed1g;
    // In the 16EM8 type both numbers on a map line are one lower, so the eleven lines run from -1
    // to 9.
    for (int k = 0; k < 11; ++k) {
        identity2k << pinLine(k, k);
        byteMode2k << pinLine(k - 1, k - 1);
    }
    QList<int> reversed;
    for (int k = 0; k < 30; ++k) {
        reversed << 29 - k;
        crossed1g << pinLine(k, 29 - k);
    }
    QTest::newRow("2KB identity") << 0 << false << QList<int>{} << identity2k;
    QTest::newRow("2KB byte mode") << 0 << true << QList<int>{} << byteMode2k;
    QStringList swapped = byteMode2k;
    // The wiring 1, 0 is given in indices; on the map index 0 is called -1 and index 1 is called
    // 0.
    swapped[0] = pinLine(-1, 0);
    swapped[1] = pinLine(0, -1);
    QTest::newRow("2KB byte mode, crossed") << 0 << true << QList<int>{1, 0} << swapped;
    QTest::newRow("1GB reversed") << 19 << false << reversed << crossed1g;
}

void AddressPins8Test::mapTexts()
{
    QFETCH(int, index);
    QFETCH(bool, byteMode);
    QFETCH(QList<int>, wiring);
    QFETCH(QStringList, pinLines);
    Fixture f;
    // Size and type come before the wiring, since a change of either would undo it.
    f.pickSize(index);
    if (byteMode)
        f.mode16->setChecked(true);
    f.page->refresh();
    f.wire(wiring);
    f.runOn(QStringLiteral("map"), "\x01");
    const QByteArray expected = test::mapText(pinLines, f.image(QStringLiteral("map")));
    QCOMPARE(test::readAll(f.map(QStringLiteral("map"))), expected);
    // The memo holds the same text as the file, but with bare line feeds and without the last line
    // break, which is added here for the comparison.
    QCOMPARE(f.control<QPlainTextEdit>("MemoAMAP8b")->toPlainText().toLatin1() + "\n",
             QByteArray(expected).replace("\r\n", "\n"));
}

void AddressPins8Test::largeRunKeepsTheWindowAnswering()
{
    Fixture f;
    // 2KB doubled 13 times is 16MB, which takes 24 lines.
    f.pickSize(13); // 16MB: large enough for the worker threads
    QList<int> reversed;
    for (int k = 0; k < 24; ++k)
        reversed << 23 - k;
    for (int k = 0; k < 24; ++k)
        f.pin(k)->setCurrentIndex(reversed[k]);
    // The source fills the whole memory, so each offset of the image gets a byte.
    const QByteArray source = test::randomBytes(16 << 20);
    int pumps = 0;
    bool busyEveryPump = true;
    f.gauge1->setProgress(0);
    // Runs each time the page lets events through, and plays a user who keeps working during the
    // run. The state is checked first, before the hook changes anything itself.
    f.ui().onProcessEvents = [&] {
        ++pumps;
        busyEveryPump = busyEveryPump && !f.action->isEnabled() && f.action->text() == f.rt("BT21");
        busyEveryPump = busyEveryPump && f.gauge1->progress() == 0; // only the 16-bit run moves the gauge
        // The user changes the wiring and clicks again: neither reaches this run.
        f.pin(0)->setCurrentIndex(0);
        f.pin(23)->setCurrentIndex(23);
        // A click that started a second run would show up below as a second end message.
        f.action->click();
    };
    f.runOn(QStringLiteral("big"), source);
    // The hook refers to local variables that are destroyed before the fixture, so it is taken off
    // here.
    f.ui().onProcessEvents = {};
    QVERIFY(pumps > 0);
    QVERIFY(busyEveryPump);
    QCOMPARE(f.ui().messages, QStringList{f.doneText(QStringLiteral("big"))});
    const QByteArray image = test::readAll(f.image(QStringLiteral("big")));
    QCOMPARE(image.size(), source.size());
    // Reversed lines: offset y holds the byte of the bit-reversed offset.
    for (quint32 y : {0u, 1u, 2u, 0x123456u, 0xFFFFFFu}) {
        quint32 x = 0;
        // Mirrors the 24 bits: y = 1 gives x = 0x800000 and y = 2 gives 0x400000, while 0 and
        // 0xFFFFFF stay the same.
        for (int b = 0; b < 24; ++b)
            x |= ((y >> b) & 1u) << (23 - b);
        QCOMPARE(image[y], source[x]);
    }
    QCOMPARE(f.action->text(), f.rt("BT26"));
    QVERIFY(f.action->isEnabled());
}

void AddressPins8Test::captionsAndFocusColors()
{
    Fixture f;
    QCOMPARE(f.control<QLabel>("LBTITLEA8")->text(), f.context.lt("TX50"));
    QCOMPARE(f.mode16->text(), f.context.lt("TX51"));
    QCOMPARE(f.action->text(), f.context.lt("BT26"));
    QCOMPARE(f.control<QLabel>("Label28")->text(), QStringLiteral("ROM:"));
    // PINA29 belongs to a column that is hidden at the starting size and takes the colours all the
    // same.
    for (const char* box : {"EDTROMAD8BITS", "CBADTAM", "PINA0", "PINA29"}) {
        QWidget* w = f.control<QWidget>(box);
        QCOMPARE(backgroundOf(w), f.context.unfocusedColor);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &in);
        QCOMPARE(backgroundOf(w), f.context.focusColor);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
        QCOMPARE(backgroundOf(w), f.context.unfocusedColor);
    }
}

void AddressPins8Test::firstPaintOfTheWindow()
{
    // Declared before the window, so the environment is there first and goes away last.
    test::GuiEnv env;
    TForm1 form{mainWindowPages()};
    // Called by hand in place of a real first paint; the lists of both pin tabs must be filled
    // after it.
    form.FormPaint();
    // Pin 10 is the last with a line on the 8-bit tab and the first without one on the 16-bit tab.
    // The first tab leaves spare pins empty, the second shows "0" and keeps the index.
    auto* pina = form.control<QComboBox>(QStringLiteral("PINA10"));
    QCOMPARE(pina->currentText(), QStringLiteral("A10"));
    QCOMPARE(form.control<QComboBox>(QStringLiteral("PINA11"))->currentIndex(), -1);
    auto* pin16 = form.control<QComboBox>(QStringLiteral("PIN16A10"));
    QCOMPARE(pin16->currentText(), QStringLiteral("0"));
    QCOMPARE(pin16->currentIndex(), 10);
    QCOMPARE(form.control<QComboBox>(QStringLiteral("CBADD16zero"))->count(), 10);
    QCOMPARE(form.control<QComboBox>(QStringLiteral("CBADDzero"))->count(), 11);
}

void AddressPins8Test::focusComingBackOnATabSwitchKeepsTheWiring()
{
    test::GuiEnv env;
    TForm1 form{mainWindowPages()};
    form.FormPaint();
    QVERIFY(showPinsPage(form, "TBAD8BITS"));
    auto* pins = form.control<QTabWidget>(QStringLiteral("PAGEPINS"));
    auto* mode8 = form.control<QRadioButton>(QStringLiteral("MODE8BITS"));
    // Arriving by Tab counts as entering and resets the wiring, so pin 0 is changed only
    // afterwards.
    mode8->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), mode8);
    auto* pin0 = form.control<QComboBox>(QStringLiteral("PINA0"));
    pin0->setCurrentIndex(5);
    // To the 16-bit tab and back: the focus returns to the type button.
    pins->setCurrentWidget(form.tabPage(QStringLiteral("TBAD16BITS")));
    pins->setCurrentWidget(form.tabPage(QStringLiteral("TBAD8BITS")));
    QCOMPARE(QApplication::focusWidget(), mode8);
    QCOMPARE(pin0->currentIndex(), 5);
}

void AddressPins8Test::tabKeyEntersTheCheckedTypeButton()
{
    test::GuiEnv env;
    TForm1 form{mainWindowPages()};
    form.FormPaint();
    QVERIFY(showPinsPage(form, "TBAD8BITS"));
    auto* size = form.control<QComboBox>(QStringLiteral("CBADTAM"));
    auto* pin0 = form.control<QComboBox>(QStringLiteral("PINA0"));
    auto* mode8 = form.control<QRadioButton>(QStringLiteral("MODE8BITS"));
    auto* mode16 = form.control<QRadioButton>(QStringLiteral("MODE16EM8BITS"));
    // The 8-bit type is checked at the start, so with this order each click really changes the
    // type, and both buttons are entered.
    for (QRadioButton* checked : {mode16, mode8, mode16}) {
        checked->click();
        size->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), size);
        // Set after the click and the focus change, because the click itself rebuilds the wiring.
        pin0->setCurrentIndex(5);
        // A real key press, so the focus travels by the window's own tab order, which must lead
        // from the size list to the checked button and not to the other one.
        QTest::keyClick(size, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), checked);
        QCOMPARE(pin0->currentIndex(), 0); // a hand wiring is lost on entering
    }
}

ORV_GUI_TEST_MAIN(AddressPins8Test)
#include "addresspins8_test.moc"
