/*
 * Drives the 16-bit address pins page through its widgets and checks the wiring, the schema files,
 * the swapped image and its map. Each test builds a fresh Fixture, sets the size, the pins or a
 * schema, clicks a button and then compares the selections, the files on disk and what f.ui()
 * recorded. Answers for file dialogs must be queued before the click that asks for them. The shown
 * columns are brought up to date by refresh(), so tests call it before they look at them.
 */
#include "gui/addresspinstest.h"

#include "pins/pages/addresspinspage16.h"
#include "pins/pages/addresspinspage8.h"
#include "shell/focuscolors.h"

#include <QFocusEvent>
#include <QPlainTextEdit>

using namespace orv;
using orv::test::pinLine;
using orv::test::upTo;

namespace {

// The object names by which the shared fixture finds this tab's widgets. The closing 29 is the
// number of pins in play, 0 to 28; PIN16A29 exists too but stays hidden.
const test::AddressTabNames kTab{"TBAD16BITS",    "CBADTAM16",       "EDTROMAD16BITS", "BTNACTIONAD16BITS",
                                 "RESETAD16BITS", "CHANGETAM16BITS", "BTNSAVEA16b",    "BTNLOADA16b",
                                 "AbrirAPINS16",  "PIN16A",          "A16D",           29};

struct Fixture : test::AddressFixture<AddressPins16Page> {
    Fixture() : AddressFixture(kTab) {}
    // The texts pins beyond the size show.
    QStringList shownTexts() const
    {
        QStringList s;
        for (int k = 0; k < 29; ++k)
            s << pin(k)->currentText();
        return s;
    }
};

// Memory no source byte has reached: the 16-bit run pads its image with 0xFF up to the chosen
// size.
QByteArray erased(qsizetype size)
{
    return QByteArray(size, '\xFF');
}

// Passes no mode, because this tab saves only SIZE under [DEVICE].
QByteArray schema(int size, const QList<int>& pins)
{
    return test::schemaText(size, nullptr, pins);
}

} // namespace

class AddressPins16Test : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void focusColours();
    void sizes_data();
    void sizes();
    void handWiringLostOnANewSize();
    void savedSchemaAfterReset();
    void schemaKeepsOtherLines();
    void unwritableSchema();
    void hostileSchemas_data();
    void hostileSchemas();
    void runs_data();
    void runs();
    void refusedRuns_data();
    void refusedRuns();
    void missingSource();
    void mapTexts();
    void bothTabsShareTheOutputs();
};

void AddressPins16Test::startState()
{
    Fixture f;
    QCOMPARE(f.size->currentIndex(), 0);
    // 2KB is 1024 words of two bytes, which takes ten lines, A0 to A9.
    QCOMPARE(f.control<QComboBox>("CBADD16zero")->count(), 10);
    QCOMPARE(f.selections(), upTo(28));
    QStringList texts;
    // Pins 10 to 28 show "0" while their index is still their own number, so texts and selections
    // are compared separately.
    for (int k = 0; k < 29; ++k)
        texts << (k < 10 ? QStringLiteral("A%1").arg(k) : QStringLiteral("0"));
    QCOMPARE(f.shownTexts(), texts);
    QCOMPARE(f.shownColumns(), upTo(9));
    QComboBox* fixed = f.control<QComboBox>("PIN16A29");
    QCOMPARE(fixed->currentIndex(), 29);
    QVERIFY(fixed->isHidden());
    for (int k = 0; k < 29; ++k)
        QCOMPARE(f.heading(k)->text(), QStringLiteral("A%1").arg(k));
}

void AddressPins16Test::sizes_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("2KB") << 0;
    QTest::newRow("16KB") << 3;
    QTest::newRow("512MB") << 18;
    QTest::newRow("1GB") << 19;
}

void AddressPins16Test::sizes()
{
    QFETCH(int, index);
    Fixture f;
    f.pickSize(index);
    // Each size doubles the memory and adds one line: 16KB has 13, 512MB has 28, and 1GB has 29,
    // which uses all the pins.
    const int lines = 10 + index;
    QCOMPARE(f.control<QComboBox>("CBADD16zero")->count(), lines);
    QCOMPARE(f.selections(), upTo(28));
    for (int k = 0; k < 29; ++k)
        QCOMPARE(f.pin(k)->currentText(), k < lines ? QStringLiteral("A%1").arg(k) : QStringLiteral("0"));
    f.page->refresh();
    QCOMPARE(f.shownColumns(), upTo(lines - 1));
}

void AddressPins16Test::handWiringLostOnANewSize()
{
    Fixture f;
    f.pin(0)->setCurrentIndex(1);
    f.pin(1)->setCurrentIndex(0);
    f.pickSize(2);
    QCOMPARE(f.selections(), upTo(28));
    // Reset puts the wiring straight but must leave the chosen size alone.
    f.pin(0)->setCurrentIndex(1);
    f.reset->click();
    QCOMPARE(f.selections(), upTo(28));
    QCOMPARE(f.size->currentIndex(), 2);
    // The size list's change handler by its name.
    f.size->setCurrentIndex(3);
    f.pin(0)->setCurrentIndex(1);
    f.page->CBADTAM16Change();
    QCOMPARE(f.selections(), upTo(28));
    // Ten lines at 2KB plus three for index 3.
    QCOMPARE(f.pin(0)->count(), 13);
}

void AddressPins16Test::savedSchemaAfterReset()
{
    Fixture f;
    f.pickSize(3);
    // The name is given without an extension; the page adds .APINS16 itself.
    const QString name = f.env.file(QStringLiteral("s16"));
    f.ui().saveFileAnswers.enqueue(name);
    f.save->click();
    const QString file = name + QStringLiteral(".APINS16");
    QCOMPARE(test::readAll(file), schema(3, upTo(28)));
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS49") + QChar(13) + file});

    // A second page starts from its defaults, so the size and wiring found there can only come
    // from the file.
    Fixture g;
    g.ui().openFileAnswers.enqueue(file);
    g.load->click();
    QCOMPARE(g.size->currentIndex(), 3);
    QCOMPARE(g.selections(), upTo(28));
    QCOMPARE(g.ui().pauses, QList<int>{300});
    QCOMPARE(g.ui().dialogs.first().filter, QStringLiteral("APINS16|*.APINS16"));
}

void AddressPins16Test::schemaKeepsOtherLines()
{
    Fixture f;
    const QString name = f.env.file(QStringLiteral("kept"));
    const QString file = name + QStringLiteral(".APINS16");
    test::writeAll(file, "; my board\r\n[PINS]\r\nA5=7\r\n[OTHER]\r\nX=1\r\n");
    f.ui().saveFileAnswers.enqueue(name);
    f.save->click();
    // A5 keeps its place at the top of [PINS], and the other 28 keys follow in pin order. The file
    // has no [DEVICE] section, so that one is added after [OTHER].
    QByteArray expected = "; my board\r\n[PINS]\r\nA5=5\r\n";
    for (int k = 0; k < 29; ++k)
        if (k != 5)
            expected += "A" + QByteArray::number(k) + "=" + QByteArray::number(k) + "\r\n";
    expected += "[OTHER]\r\nX=1\r\n[DEVICE]\r\nSIZE=0\r\n";
    // A key already there is replaced where it stands; new ones end their section.
    QCOMPARE(test::readAll(file), expected);
}

void AddressPins16Test::unwritableSchema()
{
    Fixture f;
    // The folder "missing" doesn't exist, so the file can't be created. The error must name the
    // full path with its extension, and no success message may follow.
    const QString name = f.env.file(QStringLiteral("missing/s"));
    f.ui().saveFileAnswers.enqueue(name);
    f.save->click();
    QCOMPARE(f.ui().errors, QStringList{QStringLiteral("Unable to write to ") + name + QStringLiteral(".APINS16")});
    QVERIFY(f.ui().messages.isEmpty());
}

void AddressPins16Test::hostileSchemas_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("pins");
    QTest::newRow("empty") << QByteArray() << 0 << QList<int>(29, 0);
    // MODE is ignored here, and A29 lies beyond the 29 pins that are read, so only SIZE has an
    // effect.
    QTest::newRow("an 8-bit schema") << QByteArray("[DEVICE]\r\nSIZE=1\r\nMODE=16EM8\r\n[PINS]\r\nA29=3\r\n") << 1
                                     << QList<int>(29, 0);
    QList<int> a2 = upTo(28);
    // At 2KB a shown pin's list ends at index 9, so 20 selects nothing.
    a2[2] = -1;
    QTest::newRow("line past the list") << schema(0, QList<int>{0, 1, 20} + upTo(28).mid(3)) << 0 << a2;
    QList<int> hidden = upTo(28);
    // Pin 20 is hidden at 2KB, and a hidden pin accepts a line that a shown one would refuse.
    hidden[20] = 29;
    QTest::newRow("hidden pin takes 0 to 29") << schema(0, hidden) << 0 << hidden;
    QList<int> negative = upTo(28);
    negative[0] = -1;
    QTest::newRow("negative") << schema(0, QList<int>{-7} + upTo(28).mid(1)) << 0 << negative;
    // No size: the old list stays (10 lines at 2KB), each pin on it where it is long enough.
    QList<int> noSize = upTo(28);
    for (int k = 10; k < 29; ++k)
        noSize[k] = -1;
    // Index 19 is the last size, so 20 leaves the size box without a selection.
    QTest::newRow("size 20") << schema(20, upTo(28)) << -1 << noSize;
    // Section and key names match in any case, both $1 and 0x1 are read as hex, and bare line
    // feeds will do.
    QTest::newRow("lower case, hex") << QByteArray("[device]\nsize=0x1\n[pins]\na0=$1\na1=0\n") << 1
                                     << QList<int>{1, 0} + QList<int>(27, 0);
}

void AddressPins16Test::hostileSchemas()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QFETCH(QList<int>, pins);
    Fixture f;
    f.loadSchema(text);
    QCOMPARE(f.size->currentIndex(), size);
    QCOMPARE(f.selections(), pins);
    // Bad values end as empty selections, without a message to the user.
    QVERIFY(f.ui().messages.isEmpty());
}

void AddressPins16Test::runs_data()
{
    QTest::addColumn<QList<int>>("wiring");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("image");
    // Crossing A0 and A1 swaps words 1 and 2, so 02 03 and 04 05 trade places while each pair
    // stays in order. The eight bytes leave 2040 of the 2048 erased.
    QTest::newRow("A0 and A1 crossed") << QList<int>{1, 0} << QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07", 8)
                                       << QByteArray("\x00\x01\x04\x05\x02\x03\x06\x07", 8) + erased(2040);
    // An odd length is allowed: 0C fills the first half of word 1 and the other half stays 0xFF.
    QTest::newRow("three bytes") << QList<int>{} << QByteArray("\x0A\x0B\x0C")
                                 << QByteArray("\x0A\x0B\x0C") + erased(2045);
    QTest::newRow("empty") << QList<int>{} << QByteArray() << erased(2048);
    // The two calls must return equal bytes, so this relies on randomBytes repeating itself for
    // the same length.
    QTest::newRow("exactly the memory") << QList<int>{} << test::randomBytes(2048) << test::randomBytes(2048);
}

void AddressPins16Test::runs()
{
    QFETCH(QList<int>, wiring);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, image);
    Fixture f;
    f.wire(wiring);
    // Must be set before the run, as it notes the button's state when a message appears. The
    // expected true means the end message comes while the button is still busy.
    f.watchTheButtonAtMessages();
    f.runOn(QStringLiteral("w"), source);
    QCOMPARE(f.ui().messages, QStringList{f.doneText(QStringLiteral("w"))});
    QCOMPARE(f.busyAtMessages, QList<bool>{true});
    QCOMPARE(test::readAll(f.image(QStringLiteral("w"))), image);
    QVERIFY(QFile::exists(f.map(QStringLiteral("w"))));
    // The bar counts source bytes; it ends full and stays so.
    QCOMPARE(f.gauge1->maxValue(), source.size());
    QCOMPARE(f.gauge1->progress(), source.size());
    QVERIFY(f.action->isEnabled());
}

void AddressPins16Test::refusedRuns_data()
{
    QTest::addColumn<QByteArray>("schemaText");
    QTest::addColumn<QList<int>>("wiring");
    QTest::addColumn<int>("sourceSize");
    QTest::addColumn<QString>("message");
    // 2KB holds 2048 bytes, so 2049 is the smallest source that doesn't fit.
    QTest::newRow("one byte too many") << QByteArray() << QList<int>{} << 2049 << QStringLiteral("MS58");
    // With no size selected the run is refused with the same message as a source that is too
    // large.
    QTest::newRow("no size") << schema(-1, upTo(28)) << QList<int>{} << 2 << QStringLiteral("MS58");
    QTest::newRow("two pins on a line") << QByteArray() << QList<int>{3, 3} << 4 << QStringLiteral("MS57");
    // A hidden pin on a kept pin's line forms a pair too.
    QList<int> hidden = upTo(28);
    hidden[20] = 3;
    QTest::newRow("hidden pin on a kept line") << schema(0, hidden) << QList<int>{} << 4 << QStringLiteral("MS57");
    // Index 1 has eleven lines, so pin 10 is kept; 40 is outside its list and leaves it without a
    // line.
    QTest::newRow("kept pin without a line")
        << schema(1, QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 40} + upTo(28).mid(11)) << QList<int>{} << 4
        << QStringLiteral("MS57");
}

void AddressPins16Test::refusedRuns()
{
    QFETCH(QByteArray, schemaText);
    QFETCH(QList<int>, wiring);
    QFETCH(int, sourceSize);
    QFETCH(QString, message);
    Fixture f;
    f.loadSchemaAndWire(schemaText, wiring);
    // Cleared after the schema is loaded, so that only the run itself is counted.
    f.ui().processEventsCalls = 0;
    f.watchTheButtonAtMessages();
    // Starts the bar full, so that the reset to 0 can be seen.
    f.gauge1->setProgress(f.gauge1->maxValue());
    f.runOn(QStringLiteral("r"), test::randomBytes(sourceSize));
    QCOMPARE(f.ui().messages, QStringList{f.rt(message.toLatin1().constData())});
    // Reset at the start, its maximum the source size once the source is found.
    QCOMPARE(f.gauge1->progress(), 0);
    QCOMPARE(f.gauge1->maxValue(), sourceSize);
    // A refused run ends before it lets waiting events through and before the button turns busy.
    QCOMPARE(f.ui().processEventsCalls, 0);
    QCOMPARE(f.busyAtMessages, QList<bool>{false});
    f.verifyNothingWritten(QStringLiteral("r"));
}

void AddressPins16Test::missingSource()
{
    Fixture f;
    // A missing source has no length to set as the maximum, so the 77 must survive while the
    // progress falls to 0.
    f.gauge1->setMaxValue(77);
    f.gauge1->setProgress(77);
    const QString path = f.env.file(QStringLiteral("none.bin"));
    f.source->setText(path);
    f.action->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44") + QChar(13) + path});
    QCOMPARE(f.gauge1->progress(), 0);
    QCOMPARE(f.gauge1->maxValue(), 77);
    f.verifyNothingWritten(QStringLiteral("none"));
}

void AddressPins16Test::mapTexts()
{
    Fixture f;
    // Crosses the first and last of the ten lines, so both ends of the map differ from the plain
    // wiring.
    f.pin(0)->setCurrentIndex(9);
    f.pin(9)->setCurrentIndex(0);
    f.runOn(QStringLiteral("m"), "\x01\x02");
    QStringList lines;
    for (int k = 0; k < 10; ++k)
        lines << pinLine(k, k == 0 ? 9 : k == 9 ? 0 : k);
    QCOMPARE(test::readAll(f.map(QStringLiteral("m"))), test::mapText(lines, f.image(QStringLiteral("m"))));

    // The columns shown decide the lines: 19 at 1MB, the run replaces both files.
    f.pickSize(9);
    // Without this tick the page would still show ten columns and the map would list only ten
    // pins.
    f.page->refresh();
    f.action->click();
    lines.clear();
    for (int k = 0; k < 19; ++k)
        lines << pinLine(k, k);
    QCOMPARE(test::readAll(f.map(QStringLiteral("m"))), test::mapText(lines, f.image(QStringLiteral("m"))));
    QCOMPARE(QFileInfo(f.image(QStringLiteral("m"))).size(), qint64(1) << 20);
    // Each pin line of the map has one arrow, so the count shows the old text was replaced and not
    // added to.
    QCOMPARE(f.control<QPlainTextEdit>("MemoAMAP16b")->toPlainText().count(QStringLiteral("------------------>")), 19);
}

void AddressPins16Test::bothTabsShareTheOutputs()
{
    Fixture f;
    auto* tab8 = f.addTab("TBAD8BITS");
    auto* page8 = new AddressPins8Page(tab8, f.context);
    Q_UNUSED(page8);
    f.control<QPushButton>("CHANGETAM8BITS")->click();
    const QString source = f.put(QStringLiteral("both.bin"), "\x01\x02\x03\x04");
    f.control<QLineEdit>("EDTROMAD8BITS")->setText(source);
    f.control<QPushButton>("BTNACTIONAD8BITS")->click();
    // The 8-bit image ends with the source, at four bytes. The 16-bit run below replaces the same
    // file with one of the full 2048 bytes, because both tabs derive the output name from the
    // source in the same way.
    QCOMPARE(test::readAll(f.image(QStringLiteral("both"))), QByteArray("\x01\x02\x03\x04"));
    f.source->setText(source);
    f.action->click();
    QCOMPARE(test::readAll(f.image(QStringLiteral("both"))), QByteArray("\x01\x02\x03\x04") + erased(2044));
    QCOMPARE(f.ui().messages.size(), 2);
}

// The source, the size and the 29 pins take the focus pair; the hidden lists none.
void AddressPins16Test::focusColours()
{
    Fixture f;
    QStringList boxes{QStringLiteral("EDTROMAD16BITS"), QStringLiteral("CBADTAM16")};
    for (int k = 0; k < 29; ++k)
        boxes << QStringLiteral("PIN16A%1").arg(k);
    // Changed after the page was built, which proves that the colour is looked up when focus
    // leaves and not stored earlier.
    f.context.unfocusedColor = 0x80FF80;
    for (const QString& name : boxes) {
        auto* box = f.window.findChild<QWidget*>(name);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        QCOMPARE(backgroundOf(box), f.context.focusColor);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        QCOMPARE(backgroundOf(box), 0x80FF80u);
    }
    for (const char* hidden : {"PIN16A29", "CBADD16zero", "ComboNULO"}) {
        auto* box = f.control<QWidget>(hidden);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        QVERIFY2(backgroundOf(box) != f.context.focusColor, hidden);
    }
}

// The .moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
ORV_GUI_TEST_MAIN(AddressPins16Test)
#include "addresspins16_test.moc"
