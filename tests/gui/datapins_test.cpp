/*
 * Drives the tab that rearranges the data lines of a ROM image, from the choice of file and wiring
 * to the written image, its text map and the saved wiring schemas. Most tests build the page alone
 * through DataTab, queue the dialog answers, set the pins and click a button by name; then they
 * compare messages and the files in a scratch folder. The page's timer is stopped there, so
 * picture updates happen only when a test calls the tick itself. Tests about focus between tabs,
 * the first paint or shared pictures build the whole main window instead. A wiring is a list of 16
 * items indexed by pin, and helpers turn short lists of changed pins into that form.
 */
#include "gui/pagetest.h"

#include "app/mainpages.h"

#include "pins/pages/datapinspage.h"
#include "pins/pages/eprompicture.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "shell/focuscolors.h"
#include "shell/mainstate.h"
#include "shell/tform1.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;

namespace {

using Wiring = QList<QPair<int, int>>; // pin, item
using Handler = void (DataPinsPage::*)();

// The tab on its own, its timer stopped so each test ticks it itself.
struct DataTab : test::TestPageContext {
    // Must stay the first member: the members after it look up controls that exist only once the
    // page has been built.
    DataPinsPage* page;
    QLineEdit* path = control<QLineEdit>("EDTpins");
    QRadioButton* ep16 = control<QRadioButton>("EP16BITS");
    QRadioButton* ep8 = control<QRadioButton>("EP8BITS");
    QPushButton* action = control<QPushButton>("BTNACTIONPINS");

    DataTab() : page(new DataPinsPage(addTab("TSdata"), context))
    {
        path = control<QLineEdit>("EDTpins");
        ep16 = control<QRadioButton>("EP16BITS");
        ep8 = control<QRadioButton>("EP8BITS");
        action = control<QPushButton>("BTNACTIONPINS");
        languageStep(*page);
        // A running timer could tick during any wait for events and change the picture or the
        // paint count between two checks.
        page->timer()->stop();
        // Later tests compare the whole message list, so it has to start empty.
        ui().messages.clear();
    }
    QComboBox* pin(int k) const { return page->pin(k); }
    // The answers are used up in the order given, one for each dialog. Queue them before the
    // click, because the click opens the dialog and needs its answer before it returns. A null
    // QString() means cancel.
    void answerOpen(const QStringList& names)
    {
        for (const QString& n : names)
            ui().openFileAnswers.enqueue(n);
    }
    // Works as answerOpen does, for the save dialogs. A null QString() cancels, while
    // QStringLiteral("") is a confirmed empty name; the schema tests depend on that difference.
    void answerSave(const QStringList& names)
    {
        for (const QString& n : names)
            ui().saveFileAnswers.enqueue(n);
    }
    // Sets only the pins listed, so a crossing needs both of its ends: {0, 8} alone leaves D8 on
    // two pins. An item of -1, or one past the end of the list, leaves the box with nothing
    // selected. Call it after choosing the mode, since a mode change resets the wiring.
    void wire(const Wiring& w)
    {
        for (const auto& [k, item] : w)
            pin(k)->setCurrentIndex(item);
    }
    // Writes a file into the scratch folder and returns its full path. A folder named in `name`
    // must already exist.
    QString put(const QString& name, const QByteArray& data)
    {
        const QString p = env.file(name);
        test::writeAll(p, data);
        return p;
    }
    // The image's name as the page derives it: the source's base name, without its extension, plus
    // this suffix.
    QString image(const QString& base) const { return env.file(base + QStringLiteral(" ( Swapped D-pins ).bin")); }
    QString map(const QString& base) const { return env.file(base + QStringLiteral(" ( Swapped D-pins ) D-MAP.TXT")); }
    // The scratch folder's entries, the language file aside.
    QStringList files() const
    {
        // Folders are listed too, so one created by mistake would be noticed. QDir sorts by name,
        // which lets tests compare with a fixed list.
        QStringList names = QDir(env.dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("IDIOM.INI"));
        return names;
    }
    // Text of one label in the chip picture. It changes only on a timer tick, not at the moment a
    // pin is set.
    QString label(const char* name) const { return page->picture()->label(QString::fromLatin1(name))->text(); }
    void click(const char* name) { control<QPushButton>(name)->click(); }
};

// File rights as an ordinary user has them, for the scope: a file without
// read permission is then unreadable also when the tests run as root.
class WithoutFileRights {
public:
    // Root passes over file permissions, so under root the file system user id is changed to an
    // unprivileged one. The folder is opened to everyone first, as that user must still be able to
    // create files in it and could not change its mode later. Other users need no change.
    explicit WithoutFileRights(const QString& folder) : folder_(folder)
    {
        if (::geteuid() != 0)
            return;
        ::chmod(QFile::encodeName(folder_).constData(), 0777);
        ::setfsuid(65534);
    }
    ~WithoutFileRights()
    {
        // Reverses the constructor's steps. The id must be root's again before the chmod, because
        // only the owner or root may change the folder's mode.
        if (::geteuid() != 0)
            return;
        ::setfsuid(0);
        ::chmod(QFile::encodeName(folder_).constData(), 0700);
    }
    // A copy's destructor would give root's rights back while the original guard is still in
    // scope.
    WithoutFileRights(const WithoutFileRights&) = delete;
    WithoutFileRights& operator=(const WithoutFileRights&) = delete;

private:
    QString folder_;
};

// Pin k on line k, for all 16 pins. The page reports 16 entries in 8-bit mode too, so this serves
// both modes.
std::vector<int> identity()
{
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}

// Starts from the identity and replaces the listed pins: {{0, 8}, {8, 0}} gives 8, 1 to 7, 0, 9 to
// 15. Pins must be 0 to 15, but items are not checked, so that schemas with values such as 16 or
// -3 can be made.
std::vector<int> wired(const Wiring& w)
{
    std::vector<int> s = identity();
    for (const auto& [k, item] : w)
        s[static_cast<std::size_t>(k)] = item;
    return s;
}

// Takes a list of numbers so that zero bytes are kept; a plain string literal would end at the
// first one.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(static_cast<char>(v));
    return out;
}

// The date as the map's first line shows it, in the system locale's short form. A fixed pattern
// would fail on machines set to another region.
QString today()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// The window shown and active, as the focus tests need it.
bool showActive(QWidget& window)
{
    // The window must be exposed before it can be activated, and widgets report focus only in an
    // active window. False means that a wait timed out; callers check it before relying on focus.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The row of tabs that holds `w`'s tab.
QTabWidget* enclosingTabs(QWidget* w)
{
    // The search begins at the parent, so a tab row passed in as `w` finds the row around it and
    // not itself. The result is null when there is none.
    QWidget* top = w->parentWidget();
    while (top && !qobject_cast<QTabWidget*>(top))
        top = top->parentWidget();
    return qobject_cast<QTabWidget*>(top);
}

// Builds a schema just as the page writes a new one: CRLF lines, DEVICE before PINS and D0 to D15
// in order. It serves as the expected output and as input for loading. `pins` needs 16 entries;
// `bits` may be any text, so wrong values can be tried.
QByteArray schemaText(const QString& bits, const std::vector<int>& pins)
{
    QByteArray s = "[DEVICE]\r\nBITS=" + bits.toLatin1() + "\r\n[PINS]\r\n";
    for (int k = 0; k < 16; ++k)
        s += "D" + QByteArray::number(k) + "=" + QByteArray::number(pins[static_cast<std::size_t>(k)]) + "\r\n";
    return s;
}

} // namespace

// Lets a pointer to a page method be a column type in a QtTest table. The macro specialises a Qt
// template and has to stand outside any namespace.
Q_DECLARE_METATYPE(Handler)

class DataPinsTest : public QObject {
    Q_OBJECT

private slots:
    void startsInSixteenBitsWithTheIdentity()
    {
        DataTab f;
        QVERIFY(f.ep16->isChecked());
        QVERIFY(!f.ep8->isChecked());
        QCOMPARE(f.page->wiring(), identity());
        // In 16-bit mode each pin can take any of the 16 lines, so every box has 16 items.
        for (int k = 0; k < 16; ++k)
            QCOMPARE(f.pin(k)->count(), 16);
        QVERIFY(!f.control<QWidget>("PND8D15")->isHidden());
        QCOMPARE(f.control<QWidget>("PND0D7")->y(), 300);
        QCOMPARE(f.action->text(), f.rt("BT26"));
        QCOMPARE(f.control<QLabel>("LBREDATA")->text(), f.context.lt("TX44"));
        QCOMPARE(f.control<QLabel>("ORIPINS0")->text(), f.context.lt("TX45"));
        QCOMPARE(f.control<QLabel>("Panel18")->text(), QStringLiteral("D15   -   D8"));
        QVERIFY(f.control<QPlainTextEdit>("MEMOMAP")->isHidden());
        // The interval in milliseconds. It can be read although DataTab has stopped the timer,
        // because stop() does not clear it.
        QVERIFY(f.page->timer()->interval() == 200);
    }

    void focusGoesRightToLeftThroughThePanels()
    {
        // Starts at PIN8 and follows the focus chain through 9 to 15 and then 0 to 7. The chain
        // also holds widgets that take no focus, so the inner loop steps over them until it
        // reaches one the Tab key could stop at.
        DataTab f;
        QWidget* w = f.pin(8);
        for (int k : {9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7}) {
            do
                w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus);
            QCOMPARE(w->objectName(), QStringLiteral("PIN") + QString::number(k));
        }
    }

    void modeSetUps()
    {
        DataTab f;
        // Moves one pin in each half, so the reset is seen on the visible lower pins and on the
        // upper pins that the mode hides.
        f.wire({{0, 5}, {9, 2}});
        f.ep8->click();
        QVERIFY(f.ep8->isChecked() && !f.ep16->isChecked());
        QVERIFY(f.control<QWidget>("PND8D15")->isHidden());
        // With the upper panel hidden the lower one moves up into its place, from 300 to 115, and
        // has to move down again in 16-bit mode.
        QCOMPARE(f.control<QWidget>("PND0D7")->y(), 115);
        // Only PIN0 to PIN7 lose the items above D7. The hidden boxes keep all 16, which lets them
        // hold 8 to 15 for the identity.
        for (int k = 0; k < 16; ++k)
            QCOMPARE(f.pin(k)->count(), k < 8 ? 8 : 16);
        QCOMPARE(f.pin(7)->itemText(7), QStringLiteral("D7"));
        QCOMPARE(f.page->wiring(), identity());

        // PIN1 is moved to D3 so that the way back to 16 bits also has a wiring to reset.
        f.wire({{1, 3}});
        f.ep16->click();
        QVERIFY(!f.control<QWidget>("PND8D15")->isHidden());
        QCOMPARE(f.control<QWidget>("PND0D7")->y(), 300);
        for (int k = 0; k < 16; ++k)
            QCOMPARE(f.pin(k)->count(), 16);
        QCOMPARE(f.page->wiring(), identity());
    }

    void enteringAButton_data()
    {
        // The page sets its mode up again, and so resets the wiring, when its checked button is
        // entered. The rows separate real entering, by Tab, click or double-click, from focus
        // events that must leave the wiring alone.
        QTest::addColumn<bool>("onChecked");
        QTest::addColumn<int>("event"); // a QEvent::Type
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("resets");
        QTest::newRow("tab into the checked one") << true << int(QEvent::FocusIn) << int(Qt::TabFocusReason) << true;
        QTest::newRow("click into the checked one")
            << true << int(QEvent::FocusIn) << int(Qt::MouseFocusReason) << true;
        QTest::newRow("double-click the checked one")
            << true << int(QEvent::MouseButtonDblClick) << int(Qt::NoFocusReason) << true;
        QTest::newRow("tab into the other one") << false << int(QEvent::FocusIn) << int(Qt::TabFocusReason) << false;
        // The focus coming back with the window after a message box is no entering.
        QTest::newRow("window comes back") << true << int(QEvent::FocusIn) << int(Qt::ActiveWindowFocusReason) << false;
    }

    void enteringAButton()
    {
        QFETCH(bool, onChecked);
        QFETCH(int, event);
        QFETCH(int, reason);
        QFETCH(bool, resets);
        DataTab f;
        // Crossed lines show a reset clearly: the wiring either is the identity again or still has
        // 8 and 0 exchanged.
        const Wiring crossed{{0, 8}, {8, 0}};
        f.wire(crossed);
        QRadioButton* target = onChecked ? f.ep16 : f.ep8;
        if (event == QEvent::FocusIn) {
            // The event is sent straight to the button, so no window has to be shown and the focus
            // reason can be chosen freely.
            QFocusEvent e(QEvent::FocusIn, Qt::FocusReason(reason));
            QCoreApplication::sendEvent(target, &e);
        } else {
            QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(4, 4), target->mapToGlobal(QPointF(4, 4)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &e);
        }
        // Entering the other button does not choose it: the mode is still 16 bits, and so the
        // wiring must stay as it was.
        QVERIFY(f.ep16->isChecked());
        QCOMPARE(f.page->wiring(), resets ? identity() : wired(crossed));
    }

    void namedHandlers_data()
    {
        // The handlers are called directly, without an event, to test their own check of the
        // button's state. The page starts in 16-bit mode, so the three EP8BITS handlers must do
        // nothing.
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<bool>("onChecked"); // the handler's button is the checked one
        QTest::newRow("EP16BITSEnter") << &DataPinsPage::EP16BITSEnter << true;
        QTest::newRow("EP16BITSClick") << &DataPinsPage::EP16BITSClick << true;
        QTest::newRow("EP16BITSDblClick") << &DataPinsPage::EP16BITSDblClick << true;
        QTest::newRow("EP8BITSEnter") << &DataPinsPage::EP8BITSEnter << false;
        QTest::newRow("EP8BITSClick") << &DataPinsPage::EP8BITSClick << false;
        QTest::newRow("EP8BITSDblClick") << &DataPinsPage::EP8BITSDblClick << false;
    }

    // Each sets its mode up only while its button is checked.
    void namedHandlers()
    {
        QFETCH(Handler, handler);
        QFETCH(bool, onChecked);
        DataTab f;
        const Wiring crossed{{0, 8}, {8, 0}};
        f.wire(crossed);
        (f.page->*handler)();
        // Calling a handler of the 8-bit button must not switch the mode either.
        QVERIFY(f.ep16->isChecked());
        QCOMPARE(f.page->wiring(), onChecked ? identity() : wired(crossed));
    }

    void resetKeepsTheMode()
    {
        DataTab f;
        f.ep8->click();
        // PIN12 is hidden in 8-bit mode but can still be set from code, so the comparison below
        // shows that the reset covers it as well.
        f.wire({{0, 7}, {7, 0}, {12, 3}});
        f.click("BTNRESET");
        QCOMPARE(f.page->wiring(), identity());
        QVERIFY(f.ep8->isChecked());
        QCOMPARE(f.pin(0)->count(), 8);
        QVERIFY(f.control<QWidget>("PND8D15")->isHidden());
    }

    void chooseTheSource()
    {
        DataTab f;
        const QString rom = f.put(QStringLiteral("game.bin"), "ab");
        // One answer for each of the three clicks below: a file that exists, a name without a
        // file, and a cancelled dialog.
        f.answerOpen({rom, f.env.file(QStringLiteral("none.bin")), QString()});
        f.click("AbrirDpins");
        QCOMPARE(f.path->text(), rom);
        QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("OpenROMpins"));
        QCOMPARE(f.ui().dialogs.last().filter, f.context.mdRomFilter);
        // The missing file brings a message, and the path chosen before stays in the box.
        f.click("AbrirDpins");
        QCOMPARE(f.ui().messages, QStringList{f.rt("MS44")});
        QCOMPARE(f.path->text(), rom);
        // A cancel is silent: the message count is still 1 from the click before.
        f.click("AbrirDpins");
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.path->text(), rom);
    }

    void action_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<Wiring>("wiring");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("16/identity, even") << true << Wiring{} << bytes({1, 2, 3, 4}) << bytes({1, 2, 3, 4});
        // 16-bit images are handled in pairs of bytes, so an odd source gets one FF at its end: 3
        // bytes become 4.
        QTest::newRow("16/identity, odd")
            << true << Wiring{} << bytes({0x0A, 0x0B, 0x0C}) << bytes({0x0A, 0x0B, 0x0C, 0xFF});
        // Each pair has one bit set, on D0 or on D8. Crossing the two lines moves it to the other
        // byte, so 01 00 becomes 00 01 and 00 01 becomes 01 00.
        QTest::newRow("16/D0 and D8 crossed")
            << true << Wiring{{0, 8}, {8, 0}} << bytes({0x01, 0x00, 0x00, 0x01}) << bytes({0x00, 0x01, 0x01, 0x00});
        QTest::newRow("16/one byte") << true << Wiring{} << bytes({0x5A}) << bytes({0x5A, 0xFF});
        // Nothing is padded here: an empty source gives an empty image, and the run still counts
        // as a success.
        QTest::newRow("16/empty") << true << Wiring{} << QByteArray() << QByteArray();
        // A rotation shows the direction of the mapping, which a plain crossing cannot, being its
        // own inverse. Output bit k comes from source bit item[k]: source 1 has bit 0 set, PIN2 is
        // on D0, so the result is bit 2, or 4. In the same way 2 gives 1 and 4 gives 2.
        QTest::newRow("8/three rotated") << false << Wiring{{0, 1}, {1, 2}, {2, 0}} << bytes({1, 2, 4})
                                         << bytes({4, 1, 2});
        QTest::newRow("8/D0 and D7 crossed")
            << false << Wiring{{0, 7}, {7, 0}} << bytes({0x01, 0x80}) << bytes({0x80, 0x01});
        // PIN8 and PIN9 both sit on D9, which would be refused in 16-bit mode. In 8-bit mode the
        // hidden pins are neither checked nor used.
        QTest::newRow("8/hidden pins take no part")
            << false << Wiring{{8, 9}, {9, 9}} << bytes({0x5A}) << bytes({0x5A});
        // Bytes are handled one at a time in this mode, so an odd length gets no padding.
        QTest::newRow("8/one byte") << false << Wiring{} << bytes({0x5A}) << bytes({0x5A});
        QTest::newRow("8/empty") << false << Wiring{} << QByteArray() << QByteArray();
    }

    void action()
    {
        QFETCH(bool, wide);
        QFETCH(Wiring, wiring);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, image);
        DataTab f;
        if (!wide)
            f.ep8->click();
        // Wired only after the mode is chosen, since the click on the 8-bit button puts the
        // identity back.
        f.wire(wiring);
        f.path->setText(f.put(QStringLiteral("game.md"), source));
        // A value other than 0 beforehand, so the check for 0 below proves that the run clears the
        // gauge.
        f.gauge1->setProgress(5);
        f.click("BTNACTIONPINS");
        QCOMPARE(f.ui().messages, QStringList{f.rt("MS51") + QLatin1Char(' ') + f.rt("MS49") + QLatin1Char('\r') +
                                              f.image(QStringLiteral("game"))});
        QCOMPARE(test::readAll(f.image(QStringLiteral("game"))), image);
        // The result goes to a new file and the source keeps its bytes.
        QCOMPARE(test::readAll(f.path->text()), source);
        QCOMPARE(f.files(), (QStringList{QStringLiteral("game ( Swapped D-pins ) D-MAP.TXT"),
                                         QStringLiteral("game ( Swapped D-pins ).bin"), QStringLiteral("game.md")}));
        const QByteArray map = test::readAll(f.map(QStringLiteral("game")));
        // Every map has 14 lines besides the pins, so 16 pins give 30 and 8 pins give 22.
        QCOMPARE(map.count("\r\n"), wide ? 30 : 22);
        // The file ends with a line break and the text box does not: 30 lines there are parted by
        // 29 breaks, and split() returns 30 parts.
        QCOMPARE(f.control<QPlainTextEdit>("MEMOMAP")->toPlainText().split(QLatin1Char('\n')).size(), wide ? 30 : 22);
        QCOMPARE(f.gauge1->progress(), 0);
        QVERIFY(f.action->isEnabled());
        QCOMPARE(f.action->text(), f.rt("BT26"));
    }

    void mapTextByteForByte_data()
    {
        // Only the lines for the pins are given in the rows; the test adds the fixed text around
        // them. In 16-bit maps the pin name is padded to three characters, so that D0 and D10 line
        // up.
        QTest::addColumn<bool>("wide");
        QTest::addColumn<Wiring>("wiring");
        QTest::addColumn<QByteArray>("pinLines");
        QTest::newRow("8/three rotated")
            << false << Wiring{{0, 1}, {1, 2}, {2, 0}}
            << QByteArray("D0 ----------------> D1\r\nD1 ----------------> D2\r\nD2 ----------------> D0\r\n"
                          "D3 ----------------> D3\r\nD4 ----------------> D4\r\nD5 ----------------> D5\r\n"
                          "D6 ----------------> D6\r\nD7 ----------------> D7\r\n");
        QTest::newRow("16/D0-D8 and D9-D15 crossed")
            << true << Wiring{{0, 8}, {8, 0}, {9, 15}, {15, 9}}
            << QByteArray("D0  ---------------> D8\r\nD1  ---------------> D1\r\nD2  ---------------> D2\r\n"
                          "D3  ---------------> D3\r\nD4  ---------------> D4\r\nD5  ---------------> D5\r\n"
                          "D6  ---------------> D6\r\nD7  ---------------> D7\r\nD8  ---------------> D0\r\n"
                          "D9  ---------------> D15\r\nD10 ---------------> D10\r\nD11 ---------------> D11\r\n"
                          "D12 ---------------> D12\r\nD13 ---------------> D13\r\nD14 ---------------> D14\r\n"
                          "D15 ---------------> D9\r\n");
    }

    void mapTextByteForByte()
    {
        QFETCH(bool, wide);
        QFETCH(Wiring, wiring);
        QFETCH(QByteArray, pinLines);
        DataTab f;
        if (!wide)
            f.ep8->click();
        f.wire(wiring);
        // A folder name outside ASCII: the map is Windows-1252.
        QDir(f.env.dir.path()).mkdir(QStringLiteral("caf\u00E9"));
        // The folder has to exist before put() can write into it.
        f.path->setText(f.put(QStringLiteral("caf\u00E9/game.md"), "abcd"));
        f.click("BTNACTIONPINS");
        // Written out in full instead of using the page's own texts, so that any change in
        // wording, blank lines or CRLF breaks shows up. The ROM line names the new image, not the
        // source.
        const QByteArray expected =
            "Generated by: Brelt - Mega Drive/32X/SMS Orvandel V1.0 - Garnoth - " + toCp1252(today()) + "\r\n\r\n\r\n" +
            (wide ? "MODE: 16bits" : "MODE: 8bits") +
            "\r\n\r\n\r\n::::::: DATA PIN MAP :::::::\r\n\r\nORIGINAL PIN         NEW PIN\r\n\r\n" + pinLines +
            "\r\n\r\n\r\nROM: " + toCp1252(f.env.file(QStringLiteral("caf\u00E9/game ( Swapped D-pins ).bin"))) +
            "\r\n";
        QCOMPARE(test::readAll(f.env.file(QStringLiteral("caf\u00E9/game ( Swapped D-pins ) D-MAP.TXT"))), expected);
        // Guards the test itself: the accented letter must be the single byte E9 in the expected
        // text, or the comparison above would prove nothing about the encoding.
        QVERIFY(expected.contains("caf\xE9"));
    }

    void refusedWiring_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<Wiring>("wiring");
        // Only PIN12 is moved. PIN3 is still on D3 from the identity, so D3 is used twice and D12
        // not at all.
        QTest::newRow("16/PIN3 and PIN12 on one line") << true << Wiring{{12, 3}};
        QTest::newRow("16/PIN14 and PIN15 on one line") << true << Wiring{{14, 15}};
        QTest::newRow("16/PIN5 without a line") << true << Wiring{{5, -1}};
        QTest::newRow("8/PIN0 and PIN7 on one line") << false << Wiring{{7, 0}};
        // Item 9 does not exist in a list of 8, so Qt leaves the box with no selection, the same
        // as -1.
        QTest::newRow("8/PIN2 without a line") << false << Wiring{{2, 9}};
    }

    void refusedWiring()
    {
        QFETCH(bool, wide);
        QFETCH(Wiring, wiring);
        DataTab f;
        if (!wide)
            f.ep8->click();
        f.wire(wiring);
        // Also with no source: the wiring is checked first.
        for (const QString& source : {f.put(QStringLiteral("game.md"), "abcd"), QString()}) {
            // The loop runs twice on one page, so the first round's message must not be counted in
            // the second.
            f.ui().messages.clear();
            f.path->setText(source);
            // Progress left on the gauge must be cleared even when the run is refused.
            f.gauge1->setProgress(5);
            f.click("BTNACTIONPINS");
            QCOMPARE(f.ui().messages, QStringList{f.rt("MS57")});
            // Neither an image nor a map is written for a refused wiring.
            QCOMPARE(f.files(), (QStringList{QStringLiteral("game.md")}));
            QCOMPARE(f.ui().processEventsCalls, 0); // the button was never made busy
            QVERIFY(f.action->isEnabled());
            QCOMPARE(f.action->text(), f.rt("BT26"));
            QCOMPARE(f.gauge1->progress(), 0);
            // The text box is filled with the map even though the wiring is refused: 30 or 22
            // lines, as after a successful run.
            QCOMPARE(f.control<QPlainTextEdit>("MEMOMAP")->toPlainText().count(QLatin1Char('\n')) + 1, wide ? 30 : 22);
        }
    }

    void missingSource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no path") << QString();
        QTest::newRow("no such file") << QStringLiteral("none.md");
        // A folder exists as a path but cannot be read as an image, so a simple test for existence
        // would not be enough.
        QTest::newRow("a folder") << QStringLiteral("folder.md");
    }

    void missingSource()
    {
        QFETCH(QString, name);
        DataTab f;
        // Made for every row, which is why it appears in the list of files expected below.
        QDir(f.env.dir.path()).mkdir(QStringLiteral("folder.md"));
        f.window.show();
        f.window.activateWindow();
        // hasFocus() is true only in the active window, so the test waits for that before it
        // clicks.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        const QString path = name.isEmpty() ? QString() : f.env.file(name);
        f.path->setText(path);
        // Puts the focus on the button first; otherwise the path box might have had it all along.
        f.action->setFocus();
        f.click("BTNACTIONPINS");
        // The path follows the message after a carriage return. With no path given, the text ends
        // at that carriage return.
        QCOMPARE(f.ui().messages, QStringList{f.rt("MS44") + QLatin1Char('\r') + path});
        QVERIFY(f.path->hasFocus());
        QCOMPARE(f.files(), (QStringList{QStringLiteral("folder.md")}));
        QVERIFY(f.action->isEnabled());
        QCOMPARE(f.action->text(), f.rt("BT26"));
    }

    void busyWhileRunningOnTheWiringItStartedWith()
    {
        DataTab f;
        // The first bytes are chosen so that the wiring used can be seen: the identity keeps 01
        // 00, while the crossing set during the run would give 00 01.
        const QString source = f.put(QStringLiteral("game.md"), bytes({0x01, 0x00}));
        f.path->setText(source);
        const QString other = f.put(QStringLiteral("other.md"), bytes({0x02, 0x00}));
        QStringList seen;
        // Called from inside the click, each time the run lets events through. It notes the
        // button's state and then changes wiring, mode and path.
        f.ui().onProcessEvents = [&] {
            seen << f.action->text() +
                        (f.action->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled"));
            // The user changes the tab while the run lets messages through.
            f.wire({{0, 8}, {8, 0}});
            f.ep8->setChecked(true);
            f.path->setText(other);
        };
        f.click("BTNACTIONPINS");
        QVERIFY(!seen.isEmpty());
        // The first note is taken before anything was changed: the button has its busy caption and
        // is disabled, so a second run cannot begin inside the first.
        QCOMPARE(seen.first(), f.rt("BT21") + QStringLiteral(" disabled"));
        QCOMPARE(test::readAll(f.image(QStringLiteral("game"))), bytes({0x01, 0x00}));
        // The map too must describe the mode at the start, not the 8-bit mode chosen while the run
        // went on.
        QVERIFY(test::readAll(f.map(QStringLiteral("game"))).contains("MODE: 16bits\r\n"));
        QVERIFY(!QFile::exists(f.image(QStringLiteral("other"))));
        QVERIFY(f.action->isEnabled());
        QCOMPARE(f.action->text(), f.rt("BT26"));
    }

    void runPumpsAndMovesGauge1()
    {
        DataTab f;
        // 8 MiB, enough work for the run to let events through at least once.
        f.path->setText(f.put(QStringLiteral("big.md"), QByteArray(8 << 20, '\x5A')));
        QList<qint64> seen;
        f.ui().onProcessEvents = [&] { seen << f.gauge1->maxValue(); };
        f.click("BTNACTIONPINS");
        QVERIFY(!seen.isEmpty());
        // The gauge counts bytes of the source: 8 << 20 is 8388608.
        QCOMPARE(f.gauge1->maxValue(), qint64(8 << 20));
        QCOMPARE(f.gauge1->progress(), 0);
    }

    void schemaRoundTrip_data()
    {
        // The file column is the exact text a save must produce. The same file is then loaded
        // back, so each row tests both directions.
        QTest::addColumn<bool>("wide");
        QTest::addColumn<Wiring>("wiring");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("16/crossed") << true << Wiring{{0, 8}, {8, 0}, {3, 12}, {12, 3}}
                                    << schemaText(QStringLiteral("16"), wired({{0, 8}, {8, 0}, {3, 12}, {12, 3}}));
        // The hidden upper pins are written as 8 to 15, whatever they hold.
        QTest::newRow("8/rotated") << false << Wiring{{0, 1}, {1, 2}, {2, 0}, {9, 3}}
                                   << schemaText(QStringLiteral("8"), wired({{0, 1}, {1, 2}, {2, 0}}));
    }

    void schemaRoundTrip()
    {
        QFETCH(bool, wide);
        QFETCH(Wiring, wiring);
        QFETCH(QByteArray, file);
        DataTab f;
        if (!wide)
            f.ep8->click();
        f.wire(wiring);
        const std::vector<int> before = f.page->wiring();
        // The name is given without an extension because the page adds .DPINS itself.
        const QString chosen = f.env.file(QStringLiteral("board"));
        f.answerSave({chosen});
        f.click("BTNSAVEDPINS");
        const QString saved = chosen + QStringLiteral(".DPINS");
        QCOMPARE(f.ui().messages, QStringList{f.rt("MS49") + QLatin1Char('\r') + saved});
        QCOMPARE(test::readAll(saved), file);

        // Load it into the other mode with another wiring.
        (wide ? f.ep8 : f.ep16)->click();
        // Puts a second pin on D6, so that the load has to replace a wiring other than the saved
        // one.
        f.wire({{4, 6}});
        f.answerOpen({saved});
        f.click("BTNOPENDPINS");
        // The load also chooses the mode and sizes the lists to match, although the page was in
        // the other mode.
        QCOMPARE(f.ep16->isChecked(), wide);
        QCOMPARE(f.pin(0)->count(), wide ? 16 : 8);
        QCOMPARE(f.ui().pauses, QList<int>{200});
        QVERIFY(f.ui().processEventsCalls >= 1);
        // In 16-bit mode the wiring comes back exactly. In the 8-bit row PIN9 was on D3 when
        // saved, but the file holds D9=9, so it comes back as 9.
        std::vector<int> expected = before;
        if (!wide)
            expected[9] = 9; // the file holds the identity for the hidden pins
        QCOMPARE(f.page->wiring(), expected);
        QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("OpenDPINS"));
        QCOMPARE(f.ui().dialogs.last().filter, QStringLiteral("DPINS|*.DPINS"));
    }

    void schemaSaveKeepsTheFileAndTheName()
    {
        DataTab f;
        // A name that already ends in .DPINS gets it once more.
        const QString chosen = f.env.file(QStringLiteral("board.DPINS"));
        const QString saved = chosen + QStringLiteral(".DPINS");
        // A schema edited by hand, with a comment, a section of its own, an unknown key X and an
        // old value for D0. Saving must change the page's own keys only.
        test::writeAll(saved, "; my board\r\n[NOTES]\r\nA=1\r\n[PINS]\r\nD0=9\r\nX=y\r\n");
        f.answerSave({chosen, QString()});
        f.click("BTNSAVEDPINS");
        const QByteArray text = test::readAll(saved);
        // D0 is replaced where it stands, and X stays after it. The missing keys D1 to D15 are
        // added at the end of the PINS section.
        QVERIFY(text.startsWith("; my board\r\n[NOTES]\r\nA=1\r\n[PINS]\r\nD0=0\r\nX=y\r\nD1=1\r\n"));
        // The file had no DEVICE section, so it is added after everything else.
        QVERIFY(text.endsWith("D15=15\r\n[DEVICE]\r\nBITS=16\r\n"));
        // A cancelled dialog writes nothing and says nothing.
        f.ui().messages.clear();
        f.click("BTNSAVEDPINS");
        QVERIFY(f.ui().messages.isEmpty());
        QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("SaveDPINS"));
        // An empty name is no cancel: it says so and writes nothing.
        const QStringList before = f.files();
        // Empty but not null, so it counts as a confirmed name and not as a cancel.
        f.answerSave({QStringLiteral("")});
        f.click("BTNSAVEDPINS");
        QCOMPARE(f.ui().messages, QStringList{f.rt("MS34")});
        QCOMPARE(f.files(), before);
    }

    void hostileSchema_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<Wiring>("wiring"); // from the identity
        QTest::addColumn<bool>("refused");
        std::vector<int> zeros(16, 0);
        // PIN0 is on D0 in the identity already, so the list starts at pin 1.
        Wiring allZero;
        for (int k = 1; k < 16; ++k)
            allZero << qMakePair(k, 0);
        // Without BITS the mode is 8 bits, and each missing pin key reads as 0. All pins then
        // share D0, which the run refuses.
        QTest::newRow("empty file") << QByteArray() << false << allZero << true;
        // The file breaks off after "D1=". D0 is read as 3, while the empty D1 and the keys that
        // are missing read as 0.
        QTest::newRow("truncated") << QByteArray("[DEVICE]\r\nBITS=16\r\n[PINS]\r\nD0=3\r\nD1=") << true
                                   << Wiring{{0, 3}, {1, 0}, {2, 0},  {3, 0},  {4, 0},  {5, 0},  {6, 0},  {7, 0},
                                             {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}}
                                   << true;
        // Section and key names are found whatever their case, so this schema loads as a normal
        // crossing.
        QTest::newRow("lower case") << schemaText(QStringLiteral("16"), wired({{0, 1}, {1, 0}})).toLower() << true
                                    << Wiring{{0, 1}, {1, 0}} << false;
        QByteArray words = schemaText(QStringLiteral("16"), identity());
        // Text that is not a number reads as 0. PIN3 then shares D0 with PIN0, so the wiring is
        // refused.
        words.replace("D3=3", "D3=three");
        QTest::newRow("not a number") << words << true << Wiring{{3, 0}} << true;
        // The lines are D0 to D15. A value of 16 leaves the pin without a line instead of being
        // cut to 15 or set to 0.
        QTest::newRow("past the lines, 16")
            << schemaText(QStringLiteral("16"), wired({{2, 16}})) << true << Wiring{{2, -1}} << true;
        // The limit follows the mode in the file: 8 is a good line at 16 bits but lies past D7
        // here.
        QTest::newRow("past the lines, 8")
            << schemaText(QStringLiteral("8"), wired({{2, 8}})) << false << Wiring{{2, -1}} << true;
        QTest::newRow("negative") << schemaText(QStringLiteral("16"), wired({{4, -3}})) << true << Wiring{{4, -1}}
                                  << true;
        // The pin values are still used when BITS is missing. Only the mode falls back to 8 bits,
        // and a crossing of D0 and D7 is good in that mode.
        QByteArray noBits = schemaText(QStringLiteral("16"), wired({{0, 7}, {7, 0}}));
        noBits.replace("BITS=16\r\n", "");
        QTest::newRow("no BITS key") << noBits << false << Wiring{{0, 7}, {7, 0}} << false;
        // Only 16 chooses the 16-bit mode; a number such as 32 gives 8 bits.
        QTest::newRow("other BITS") << schemaText(QStringLiteral("32"), identity()) << false << Wiring{} << false;
    }

    void hostileSchema()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, wide);
        QFETCH(Wiring, wiring);
        QFETCH(bool, refused);
        DataTab f;
        const QString schema = f.put(QStringLiteral("board.DPINS"), file);
        // An even number of bytes, so the 16-bit rows need no padding.
        const QByteArray source = bytes({0x01, 0x80});
        f.path->setText(f.put(QStringLiteral("game.md"), source));
        f.answerOpen({schema});
        f.click("BTNOPENDPINS");
        QVERIFY(f.ui().errors.isEmpty());
        QCOMPARE(f.ep16->isChecked(), wide);
        std::vector<int> expected = wired(wiring);
        QCOMPARE(f.page->wiring(), expected);
        // Loading must not repair or rewrite the schema file.
        QCOMPARE(test::readAll(schema), file);

        // The list is cleared so that first() below is the message of the run and not one from the
        // load.
        f.ui().messages.clear();
        f.click("BTNACTIONPINS");
        QCOMPARE(f.ui().messages.first(), refused ? f.rt("MS57")
                                                  : f.rt("MS51") + QLatin1Char(' ') + f.rt("MS49") + QLatin1Char('\r') +
                                                        f.image(QStringLiteral("game")));
        QCOMPARE(QFile::exists(f.image(QStringLiteral("game"))), !refused);
        QCOMPARE(QFile::exists(f.map(QStringLiteral("game"))), !refused);
        QCOMPARE(test::readAll(f.path->text()), source);
    }

    void missingSchema()
    {
        DataTab f;
        f.wire({{0, 8}, {8, 0}});
        // Answers for three clicks: a missing file, a folder and a cancel. The first two bring the
        // same message, and the cancel none.
        f.answerOpen({f.env.file(QStringLiteral("none.DPINS")), f.env.dir.path(), QString()});
        f.click("BTNOPENDPINS");
        f.click("BTNOPENDPINS");
        f.click("BTNOPENDPINS");
        QCOMPARE(f.ui().messages, (QStringList{f.rt("MS44"), f.rt("MS44")}));
        QCOMPARE(f.page->wiring(), wired({{0, 8}, {8, 0}}));
        // A successful load pauses once, so an empty list shows that loading never began.
        QVERIFY(f.ui().pauses.isEmpty());
    }

    void unwritableSchema_data()
    {
        // The page adds .DPINS to each name: "folder" meets the folder folder.DPINS, and "game"
        // meets the source game.DPINS.
        QTest::addColumn<QString>("chosen"); // under the scratch folder
        QTest::newRow("no such folder") << QStringLiteral("none/board");
        QTest::newRow("a folder of that name") << QStringLiteral("folder");
        // A source that happens to end in .DPINS: the schema never lands on it.
        QTest::newRow("the source") << QStringLiteral("game");
        // A file it may write but not read: never replaced by a blank one.
        QTest::newRow("an unreadable schema") << QStringLiteral("locked");
    }

    void unwritableSchema()
    {
        QFETCH(QString, chosen);
        DataTab f;
        // All obstacles are made for every row, so the list of files before the save is the same
        // in each.
        QDir(f.env.dir.path()).mkdir(QStringLiteral("folder.DPINS"));
        const QString source = f.put(QStringLiteral("game.DPINS"), "\x01\x02");
        f.path->setText(source);
        const QString locked = f.put(QStringLiteral("locked.DPINS"), "[NOTES]\r\nkeep=1\r\n");
        // Write permission alone: a save could overwrite this file but could not read the sections
        // it has to keep.
        QFile::setPermissions(locked, QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
        const QStringList before = f.files();
        f.answerSave({f.env.file(chosen)});
        {
            // The inner block ends the guard right after the click. Under root, the checks below
            // need full rights again to read the locked file.
            const WithoutFileRights asAnyone(f.env.dir.path());
            f.click("BTNSAVEDPINS");
        }
        // The path in the message includes the added extension, as it names the file that was
        // really meant.
        QCOMPARE(f.ui().errors,
                 QStringList{QStringLiteral("Unable to write to ") + f.env.file(chosen) + QStringLiteral(".DPINS")});
        QVERIFY(f.ui().messages.isEmpty());
        QCOMPARE(f.files(), before);
        // The source and the locked schema are compared byte for byte, since a list of names would
        // not show a file that had been emptied.
        QCOMPARE(test::readAll(source), QByteArray("\x01\x02"));
        QCOMPARE(test::readAll(locked), QByteArray("[NOTES]\r\nkeep=1\r\n"));
    }

    void focusColours()
    {
        DataTab f;
        // One edit field and one pin list stand for the two kinds of box. The casts give both the
        // same type, which the braced list needs.
        for (QWidget* box : {static_cast<QWidget*>(f.path), static_cast<QWidget*>(f.pin(13))}) {
            QCOMPARE(backgroundOf(box), f.context.unfocusedColor);
            // Sent directly, so the colours can be tested without an active window.
            QFocusEvent in(QEvent::FocusIn);
            QCoreApplication::sendEvent(box, &in);
            QCOMPARE(backgroundOf(box), f.context.focusColor);
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(box, &out);
            QCOMPARE(backgroundOf(box), f.context.unfocusedColor);
        }
    }

    void pictureFollowsTheWiring()
    {
        DataTab f;
        QVERIFY(f.page->timer()->interval() == 200);
        // The timer is stopped, so each change below needs a tick called by hand before the labels
        // are read.
        f.page->TIMEREPROMTimer();
        QCOMPARE(f.label("LBD0"), QStringLiteral("D0"));
        f.wire({{0, 3}, {3, 0}, {15, -1}});
        f.page->TIMEREPROMTimer();
        QCOMPARE(f.label("LBD0"), QStringLiteral("D3"));
        QCOMPARE(f.label("LBD3"), QStringLiteral("D0"));
        // A pin without a line leaves its label blank.
        QCOMPARE(f.label("LBD15"), QString());
        f.ep8->click();
        f.wire({{0, 3}, {3, 0}});
        f.page->TIMEREPROMTimer();
        // The 8-bit chip has other uses for the same places: LBE now shows PIN0 and LBD7 shows
        // PIN3, while LBD0 is a supply pin. Labels cannot be matched to pins by name in this mode.
        QCOMPARE(f.label("LBE"), QStringLiteral("D3"));
        QCOMPARE(f.label("LBD7"), QStringLiteral("D0"));
        QCOMPARE(f.label("LBD0"), QStringLiteral("VSS"));
        QCOMPARE(f.label("LBD11"), QString());
        f.ep16->click();
        f.page->TIMEREPROMTimer();
        // Going back must restore the labels that the 8-bit chip had changed, LBE included.
        QCOMPARE(f.label("LBD0"), QStringLiteral("D0"));
        QCOMPARE(f.label("LBE"), QStringLiteral("E"));
    }

    void tickWithoutAChangeSetsNothing()
    {
        DataTab f;
        f.page->TIMEREPROMTimer();
        QLabel* d0 = f.page->picture()->label(QStringLiteral("LBD0"));
        // A foreign text in the label shows whether the tick writes to it. It must survive a tick
        // without a change and be replaced after one.
        d0->setText(QStringLiteral("mark"));
        f.page->TIMEREPROMTimer();
        QCOMPARE(d0->text(), QStringLiteral("mark"));
        f.wire({{0, 2}, {2, 0}});
        f.page->TIMEREPROMTimer();
        QCOMPARE(d0->text(), QStringLiteral("D2"));
    }

    void sixteenBitTicksCallThePaintHandler()
    {
        DataTab f;
        f.page->TIMEREPROMTimer();
        f.page->TIMEREPROMTimer();
        QCOMPARE(f.firstPaints, 2); // every tick, changed or not: only the first paint acts
        // In 8-bit mode the ticks leave the count at 2; it goes on only when the 16-bit mode is
        // back.
        f.ep8->click();
        f.page->TIMEREPROMTimer();
        f.page->TIMEREPROMTimer();
        QCOMPARE(f.firstPaints, 2);
        f.ep16->click();
        f.page->TIMEREPROMTimer();
        QCOMPARE(f.firstPaints, 3);
    }

    void timerRunsFromTheStart()
    {
        // Built without DataTab, which would stop the timer this test is about.
        test::TestPageContext f;
        auto* page = new DataPinsPage(f.addTab("TSdata"), f.context);
        QVERIFY(page->timer()->isActive());
        QCOMPARE(page->timer()->objectName(), QStringLiteral("TIMEREPROM"));
        // Waits for a real tick. The interval is 200 ms, so 2000 ms leaves room for a slow
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(f.firstPaints > 0, 2000);
        QCOMPARE(page->picture()->label(QStringLiteral("LBA0"))->palette().color(QPalette::WindowText),
                 QColor(0, 128, 0));
    }

    void firstPaintRunsFromTheTimerBeforeTheWindowPaints()
    {
        test::GuiEnv env;
        TForm1 form(mainWindowPages());
        auto* ep16 = form.control<QRadioButton>(QStringLiteral("EP16BITS"));
        auto* ep8 = form.control<QRadioButton>(QStringLiteral("EP8BITS"));
        QVERIFY(ep16 && ep8);
        // In 8-bit mode the tick calls no paint handler.
        ep8->click();
        // This flag belongs to state shared by the whole program, so it is cleared by hand in case
        // building the window or an earlier test has set it.
        state().firstPaintDone = false;
        // 450 ms covers two intervals of 200 ms, so at least one tick is due before the flag is
        // read.
        QTest::qWait(450);
        QVERIFY(!state().firstPaintDone);
        // In 16-bit mode it does, and the window, never shown, takes its saved place.
        ep16->click();
        // Moves the window away from its saved place, so its return there can be seen. No events
        // are handled between the click and this line, so no tick can come in between.
        form.move(300, 300);
        QTRY_VERIFY_WITH_TIMEOUT(state().firstPaintDone, 2000);
        // The window was never shown, so the timer and not a real paint must have set the flag.
        QVERIFY(!form.isVisible());
        QCOMPARE(form.pos(), QPoint(state().savedLeft, state().savedTop));
    }

    void focusComingBackOnATabSwitchKeepsTheWiring()
    {
        test::GuiEnv env;
        TForm1 form(mainWindowPages());
        QVERIFY(showActive(form));
        auto* pins = form.control<QTabWidget>(QStringLiteral("PAGEPINS"));
        auto* pageControl = enclosingTabs(pins);
        QVERIFY(pageControl);
        pageControl->setCurrentWidget(form.tabPage(QStringLiteral("TSpins")));
        pins->setCurrentWidget(form.tabPage(QStringLiteral("TSdata")));
        auto* ep16 = form.control<QRadioButton>(QStringLiteral("EP16BITS"));
        // Done before the pins are set: entering the checked button by Tab resets the wiring and
        // would undo the crossing.
        ep16->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), ep16);
        auto* pin0 = form.control<QComboBox>(QStringLiteral("PIN0"));
        pin0->setCurrentIndex(8);
        form.control<QComboBox>(QStringLiteral("PIN8"))->setCurrentIndex(0);
        // To the address tab and back: the focus returns to the radio button.
        pins->setCurrentWidget(form.tabPage(QStringLiteral("TBAD8BITS")));
        // Qt gives the focus back to the radio button when its tab returns. That arrives as a
        // focus event too, and the page must not take it for the user entering the button.
        pins->setCurrentWidget(form.tabPage(QStringLiteral("TSdata")));
        QCOMPARE(QApplication::focusWidget(), ep16);
        QCOMPARE(pin0->currentIndex(), 8);
        // And to another tool tab of the window and back.
        pageControl->setCurrentIndex(0);
        pageControl->setCurrentWidget(form.tabPage(QStringLiteral("TSpins")));
        QCOMPARE(QApplication::focusWidget(), ep16);
        QCOMPARE(pin0->currentIndex(), 8);
    }

    void tabKeyEntersTheCheckedButton()
    {
        test::GuiEnv env;
        TForm1 form(mainWindowPages());
        QVERIFY(showActive(form));
        auto* pins = form.control<QTabWidget>(QStringLiteral("PAGEPINS"));
        // The inner tab row sits on a page of the outer one, so both must be switched before the
        // controls can take the focus.
        enclosingTabs(pins)->setCurrentWidget(form.tabPage(QStringLiteral("TSpins")));
        pins->setCurrentWidget(form.tabPage(QStringLiteral("TSdata")));
        auto* open = form.control<QPushButton>(QStringLiteral("AbrirDpins"));
        auto* action = form.control<QPushButton>(QStringLiteral("BTNACTIONPINS"));
        auto* pin0 = form.control<QComboBox>(QStringLiteral("PIN0"));
        auto* pin1 = form.control<QComboBox>(QStringLiteral("PIN1"));
        auto* ep16 = form.control<QRadioButton>(QStringLiteral("EP16BITS"));
        auto* ep8 = form.control<QRadioButton>(QStringLiteral("EP8BITS"));
        // Each mode twice, so the focus has been on the other button before.
        for (QRadioButton* checked : {ep8, ep16, ep8, ep16}) {
            // The button is chosen first, since choosing a mode resets the wiring and would wipe
            // out the change made below.
            checked->click();
            open->setFocus(Qt::TabFocusReason);
            // PIN0 and PIN1 are exchanged so that the reset caused by the Tab key shows on both.
            pin0->setCurrentIndex(1);
            pin1->setCurrentIndex(0);
            QTest::keyClick(open, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), checked);
            QCOMPARE(pin0->currentIndex(), 0); // tabbing into the checked button resets the wiring
            QCOMPARE(pin1->currentIndex(), 1);
            // The next Tab goes to the action button and not to the other radio button: the pair
            // is one stop in the tab order, at the checked button. Backtab must lead to the same
            // one.
            QTest::keyClick(checked, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), action);
            QTest::keyClick(action, Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), checked);
        }
    }

    void arrowsAreTheAddressTabsArrow()
    {
        test::GuiEnv env;
        TForm1 form(mainWindowPages());
        const QImage address = form.control<QLabel>(QStringLiteral("FL0"))->pixmap().toImage();
        // Without this check two missing pictures would compare as equal and the test would pass
        // for nothing.
        QVERIFY(!address.isNull());
        QCOMPARE(form.control<QLabel>(QStringLiteral("F16L28"))->pixmap().toImage(), address);
        // Counts the labels that carry a picture; those with text only are skipped. The total must
        // be 16, one arrow for each data pin over the two panels, so a panel without arrows cannot
        // pass unnoticed.
        int arrows = 0;
        for (const char* panel : {"PND8D15", "PND0D7"})
            for (QLabel* label : form.control<QWidget>(QString::fromLatin1(panel))->findChildren<QLabel*>())
                if (!label->pixmap().isNull()) {
                    QCOMPARE(label->pixmap().toImage(), address);
                    ++arrows;
                }
        QCOMPARE(arrows, 16);
    }
};

// As in any .cpp file that defines a Q_OBJECT class, the generated .moc has to be included after
// the class; without it the program does not link.
ORV_GUI_TEST_MAIN(DataPinsTest)
#include "datapins_test.moc"
