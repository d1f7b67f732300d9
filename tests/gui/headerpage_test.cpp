/*
 * Tests the header page by opening ROM images built in memory, editing the header fields and
 * comparing the saved copy byte for byte. The path from file to copy runs through Fixture: put()
 * writes the image, open() answers the file dialog and presses the button, save() presses the
 * other one, and copyOf() names the result. Expected bytes come from a layout table kept apart
 * from the editor's own, so a wrong offset there shows up. Other tests cover refused files, short
 * images, bad digits, and what may happen while a save or another tool is running.
 */
#include "gui/pagetest.h"

#include "platform/core/errors.h"
#include "platform/text.h"
#include "romtools/pages/headerpage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <random>

using namespace orv;

namespace {

// The header's layout written out here on its own, to check the editor's table.
struct Field {
    // The object name of the line edit that shows this field.
    const char* edit;
    int offset;
    int bytes;
    // True for fields shown as hex digits, two for each byte and padded with zeros in front; false
    // for text, padded with blanks behind. EDTUseRam is text even though it has only two bytes.
    bool number;
};
// The entries are in offset order and leave no gap: each offset plus its length is the next
// offset, from 0x100 up to 0x200. For example, 0x180 + 14 = 0x18E.
constexpr Field kLayout[] = {
    {"EDTNomeConsole", 0x100, 16, false}, {"EDTInfoDirCopia", 0x110, 16, false}, {"EDTNomeDom", 0x120, 48, false},
    {"EDTNomeEstra", 0x150, 48, false},   {"EDTNumSerie", 0x180, 14, false},     {"EDTCheckS", 0x18E, 2, true},
    {"EDTSupIO", 0x190, 16, false},       {"EDTIniRom", 0x1A0, 4, true},         {"EDTFimRom", 0x1A4, 4, true},
    {"EDTIniRam", 0x1A8, 4, true},        {"EDTFimRam", 0x1AC, 4, true},         {"EDTUseRam", 0x1B0, 2, false},
    {"EDTRamOddB", 0x1B2, 2, true},       {"EDTIniSRam", 0x1B4, 4, true},        {"EDTFimSRam", 0x1B8, 4, true},
    {"EDTSupModem", 0x1BC, 12, false},    {"EDTMemoRom", 0x1C8, 40, false},      {"EDTSupReg", 0x1F0, 16, false},
};

// Builds the same image for the same size and seed, since the output of mt19937 is fixed by the
// standard. The fixed bytes let a row work out an expected value by calling image() again.
QByteArray image(int size, const char* consoleName = "SEGA MEGA DRIVE ", unsigned seed = 3)
{
    QByteArray b(size, '\0');
    std::mt19937 rng(seed);
    for (auto& c : b)
        c = static_cast<char>(rng() % 95 + 32); // printable, so text fields show every byte
    // Copying stops at the end of the image as well as at the end of the name, so an image of
    // 0x102 bytes takes just two characters.
    for (int i = 0; consoleName[i] && 0x100 + i < size; ++i)
        b[0x100 + i] = consoleName[i];
    return b;
}

// `end` in the ROM end field, big-endian.
QByteArray withRomEnd(QByteArray b, quint32 end)
{
    // The highest byte goes first: 0x3FF becomes 00 00 03 FF at 0x1A4 to 0x1A7. The image must
    // reach at least 0x1A8 bytes.
    for (int i = 0; i < 4; ++i)
        b[0x1A4 + i] = static_cast<char>(end >> (24 - 8 * i));
    return b;
}

struct Fixture : test::TestPage<HeaderPage> {
    Fixture() : TestPage("TSINFO") {}
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    QString put(const QString& name, const QByteArray& data) const
    {
        test::writeAll(env.file(name), data);
        return env.file(name);
    }
    void open(const QString& path)
    {
        // The answer has to be queued before the click, because the page asks for the file while
        // it handles the click. An answer that no dialog takes stays in the queue, which two tests
        // below rely on or tidy up.
        ui().openFileAnswers.enqueue(path);
        control<QPushButton>("BTNOPENINFO")->click();
    }
    void save() { control<QPushButton>("BTNSAVEINFO")->click(); }
    QString copyOf(const QString& base) const { return env.file(base + QStringLiteral(" ( Edited_Header ).bin")); }
    QLabel* romEnd() const { return control<QLabel>("LBFIMROM"); }
};

} // namespace

class HeaderPageTest : public QObject {
    Q_OBJECT
private slots:
    void open_data();
    void open();
    void openRefusals();
    void everyFieldEditedAndSaved();
    void saveWithoutChangesTurnsZeroBytesIntoBlanks();
    void shortImageGrowsWithZeroBytes();
    void badDigits_data();
    void badDigits();
    void digitOutsideTheBlacklistGivesTheErrorBoxAfterFilling();
    void sourceGoneBeforeSave();
    void clearButtonsAndTyping();
    void tagWithSlashStaysBesideTheSource();
    void openDuringARunDoesNothing();
    void editsDuringTheSavesPumpsStayForTheNextSave();
};

void HeaderPageTest::open_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("panel"); // key, empty for none
    QTest::addColumn<bool>("romEndRight");
    QTest::addColumn<QString>("console");
    QTest::addColumn<QString>("romEndField");
    // An image of 0x400 bytes has its last byte at 0x3FF, so this end field is right. The next row
    // holds 0x3FE, one short, and expects the label in red.
    QTest::newRow("normal, end right") << withRomEnd(image(0x400), 0x3FF) << "" << true << "SEGA MEGA DRIVE "
                                       << "000003FF";
    // The name covers only 9 of the 16 bytes; the rest stay pseudo-random, so the expected text is
    // cut from an identical image.
    QTest::newRow("inverted, end wrong") << withRomEnd(image(0x400, "ESAG AGEM"), 0x3FE) << "MS03" << false
                                         << QString::fromLatin1(image(0x400, "ESAG AGEM").mid(0x100, 16)) << "000003FE";
    QTest::newRow("unknown") << withRomEnd(image(0x400, "HELLO WORLD     "), 0x3FF) << "MS02" << true
                             << "HELLO WORLD     "
                             << "000003FF";
    // Nothing of the header is in the file, so the text field is expected empty and the number as
    // zeros.
    QTest::newRow("shorter than the header") << image(0x80) << "MS02" << false << ""
                                             << "00000000";
    // Only "SE" lies inside the header. The row expects the last byte, E or 0x45, repeated through
    // the rest, which is why the ROM end field reads 45454545.
    QTest::newRow("ends inside the console name") << image(0x102, "SE") << "MS02" << false << "SEEEEEEEEEEEEEEE"
                                                  << "45454545";
}

void HeaderPageTest::open()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, panel);
    QFETCH(bool, romEndRight);
    QFETCH(QString, console);
    QFETCH(QString, romEndField);
    Fixture f;
    const QString path = f.put(QStringLiteral("game.md"), bytes);
    f.open(path);
    QCOMPARE(f.control<QLabel>("LabRomInfo")->text(), QStringLiteral("ROM: ") + path);
    QCOMPARE(f.control<QLabel>("PNinfo")->text(), panel.isEmpty() ? QString() : f.rt(panel.toLatin1().constData()));
    QCOMPARE(f.edit("EDTNomeConsole")->text(), console);
    QCOMPARE(f.edit("EDTFimRom")->text(), romEndField);
    // The label shows the offset of the last byte, not the size, as eight upper-case digits: 0x400
    // bytes give 000003FF, 0x80 bytes give 0000007F.
    const QString realEnd = QStringLiteral("%1").arg(bytes.size() - 1, 8, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(f.romEnd()->text(), f.context.lt("TX29") + QStringLiteral(". ") + f.rt("MS01") + QStringLiteral(" ( ") +
                                     realEnd + QStringLiteral(" )"));
    QCOMPARE(f.romEnd()->palette().color(QPalette::WindowText), romEndRight ? QColor(Qt::black) : QColor(Qt::red));
    QVERIFY(f.control<QPushButton>("BTNSAVEINFO")->isEnabled());
    QCOMPARE(f.page->headerFilePath(), path);
}

void HeaderPageTest::openRefusals()
{
    Fixture f;
    QVERIFY(!f.control<QPushButton>("BTNSAVEINFO")->isEnabled());
    f.control<QPushButton>("BTNOPENINFO")->click(); // cancelled
    QDir(f.env.dir.path()).mkdir(QStringLiteral("dir.md"));
    f.open(f.env.file(QStringLiteral("gone.md")));
    f.open(f.env.file(QStringLiteral("dir.md")));
    // There are three attempts but two messages: the cancelled dialog is silent, while the missing
    // file and the folder each give MS44. None of them enables Save or sets a path.
    QCOMPARE(f.ui().messages, (QStringList{f.rt("MS44"), f.rt("MS44")}));
    QCOMPARE(f.control<QLabel>("LabRomInfo")->text(), QStringLiteral("..."));
    QVERIFY(!f.control<QPushButton>("BTNSAVEINFO")->isEnabled());
    QVERIFY(f.page->headerFilePath().isEmpty());
}

// Gives every field its own value, so that two swapped fields or a wrong offset cannot cancel out.
// The expected image is the source with each field replaced in turn, which also proves that the
// bytes outside the header are copied unchanged.
void HeaderPageTest::everyFieldEditedAndSaved()
{
    Fixture f;
    const QByteArray source = image(0x1000);
    const QString path = f.put(QStringLiteral("game.md"), source);
    f.open(path);
    QByteArray expected = source;
    int n = 0;
    for (const Field& field : kLayout) {
        QString text;
        QByteArray bytes;
        if (field.number) {
            // Short numbers keep their value: the digits go in front.
            text = QString::number(0x1F + n, 16).toUpper();
            // For the checksum, sixth in the table with n = 5, 0x1F + 5 = 0x24 gives the text "24"
            // and the bytes 00 24.
            bytes = QByteArray::fromHex(text.rightJustified(2 * field.bytes, QLatin1Char('0')).toLatin1());
        } else {
            text = QStringLiteral("F%1 \u00E9").arg(n);
            // The accented letter checks the code page: it is one byte in CP1252 but two in UTF-8.
            // Text too long for its field is cut, so "F11" in the two-byte EDTUseRam leaves "F1".
            bytes = toCp1252(text).left(field.bytes).leftJustified(field.bytes, ' ');
        }
        f.edit(field.edit)->setText(text);
        expected.replace(field.offset, field.bytes, bytes);
        ++n;
    }
    f.save();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS49") + QLatin1Char('\r') + f.copyOf(QStringLiteral("game"))});
    QCOMPARE(test::readAll(f.copyOf(QStringLiteral("game"))), expected);
    QCOMPARE(test::readAll(path), source);
    // The boxes show the filled-up values after the save, not the short texts that were typed.
    QCOMPARE(f.edit("EDTCheckS")->text(), QStringLiteral("0024"));
    QCOMPARE(f.edit("EDTNomeConsole")->text(), QStringLiteral("F0 \u00E9            "));
}

// A zero byte ends the text shown in the box, so what follows it in that field is lost on saving
// and becomes blanks. Here that is 0x125 to 0x14F, 43 bytes, and the neighbouring field at 0x150
// must not change.
void HeaderPageTest::saveWithoutChangesTurnsZeroBytesIntoBlanks()
{
    Fixture f;
    QByteArray source = image(0x300);
    source[0x125] = '\0'; // inside the domestic name
    const QString path = f.put(QStringLiteral("game.bin"), source);
    f.open(path);
    f.save();
    QByteArray expected = source;
    expected.replace(0x125, 0x150 - 0x125, QByteArray(0x150 - 0x125, ' '));
    QCOMPARE(test::readAll(f.copyOf(QStringLiteral("game"))), expected);
}

// Saving needs a full header, so the 0x80 bytes grow to 0x200. The gap up to 0x100 is filled with
// zeros, text fields are filled with blanks, and an untouched number stays zero.
void HeaderPageTest::shortImageGrowsWithZeroBytes()
{
    Fixture f;
    const QByteArray source = image(0x80);
    f.open(f.put(QStringLiteral("tiny.bin"), source));
    f.edit("EDTNomeConsole")->setText(QStringLiteral("SEGA"));
    f.save();
    const QByteArray copy = test::readAll(f.copyOf(QStringLiteral("tiny")));
    QCOMPARE(copy.size(), 0x200);
    QCOMPARE(copy.left(0x80), source);
    QCOMPARE(copy.mid(0x80, 0x80), QByteArray(0x80, '\0'));
    QCOMPARE(copy.mid(0x100, 16), QByteArray("SEGA            "));
    QCOMPARE(copy.mid(0x18E, 2), QByteArray(2, '\0'));
}

void HeaderPageTest::badDigits_data()
{
    QTest::addColumn<QStringList>("edits"); // name=text pairs
    QTest::addColumn<QString>("focus");
    QTest::newRow("G in the checksum") << QStringList{"EDTCheckS=12G4"} << "EDTCheckS";
    // The later field is edited first on purpose: focus must go to the first bad field in header
    // order, 0x1A0 before 0x1B8, not to the one changed first.
    QTest::newRow("first of two in order") << QStringList{"EDTFimSRam=Q", "EDTIniRom=Z1"} << "EDTIniRom";
    QTest::newRow("punctuation") << QStringList{"EDTRamOddB=1.2"} << "EDTRamOddB";
}

void HeaderPageTest::badDigits()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, focus);
    Fixture f;
    f.window.show();
    // A widget has keyboard focus only in an active window, so hasFocus() below would fail without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.open(f.put(QStringLiteral("game.md"), image(0x400)));
    for (const QString& pair : edits) {
        const QStringList parts = pair.split(QLatin1Char('='));
        f.edit(parts[0].toLatin1().constData())->setText(parts[1]);
    }
    f.save();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS30")});
    QVERIFY(f.edit(focus.toLatin1().constData())->hasFocus());
    QVERIFY(!QFile::exists(f.copyOf(QStringLiteral("game"))));
    QCOMPARE(f.edit("EDTNumSerie")->text().size(), 14); // not filled up: the image had no blanks to add
}

// The accented letter is not among the characters that MS30 rejects, so the save gets further. The
// fields are filled up first, then the digits are converted in pairs: "12" passes and the second
// pair fails with the error box. The memo is already padded to 40 characters by then, but no copy
// has been written.
void HeaderPageTest::digitOutsideTheBlacklistGivesTheErrorBoxAfterFilling()
{
    Fixture f;
    f.open(f.put(QStringLiteral("game.md"), image(0x400)));
    f.edit("EDTCheckS")->setText(QStringLiteral("12\u00E91"));
    f.edit("EDTMemoRom")->setText(QStringLiteral("memo"));
    f.save();
    QCOMPARE(f.ui().errors, QStringList{QStringLiteral("'$\u00E91' is not a valid integer value")});
    QCOMPARE(f.edit("EDTMemoRom")->text(), QStringLiteral("memo").leftJustified(40, QLatin1Char(' ')));
    QVERIFY(!QFile::exists(f.copyOf(QStringLiteral("game"))));
    QCOMPARE(QDir(f.env.dir.path()).entryList(QDir::Files).size(), 2); // the image and the language file
}

// The source is read again when saving, so a file removed after opening gives MS44 with its path
// and no copy.
void HeaderPageTest::sourceGoneBeforeSave()
{
    Fixture f;
    const QString path = f.put(QStringLiteral("game.md"), image(0x400));
    f.open(path);
    QFile::remove(path);
    f.save();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44") + QLatin1Char('\r') + path});
    QVERIFY(!QFile::exists(f.copyOf(QStringLiteral("game"))));
}

void HeaderPageTest::clearButtonsAndTyping()
{
    Fixture f;
    f.open(f.put(QStringLiteral("game.md"), image(0x400)));
    f.control<QPushButton>("SpeedButton41")->click();
    f.control<QPushButton>("SpeedButton25")->click();
    QVERIFY(f.edit("EDTCheckS")->text().isEmpty());
    QLineEdit* edit = f.edit("EDTIniRom");
    edit->clear();
    // The box turns letters into capitals and takes eight digits for its four bytes, so the ninth
    // key is dropped.
    QTest::keyClicks(edit, QStringLiteral("ab12cd345"));
    QCOMPARE(edit->text(), QStringLiteral("AB12CD34"));
    f.save();
    const QByteArray copy = test::readAll(f.copyOf(QStringLiteral("game")));
    // An emptied number is saved as zeros, an emptied text as blanks.
    QCOMPARE(copy.mid(0x18E, 2), QByteArray(2, '\0'));
    QCOMPARE(copy.mid(0x100, 16), QByteArray(16, ' '));
    QCOMPARE(copy.mid(0x1A0, 4), QByteArray::fromHex("AB12CD34"));
}

// The tag in the copy's name comes from the language texts and may hold a slash. It is turned into
// an underscore, so "../e" cannot move the copy to another folder.
void HeaderPageTest::tagWithSlashStaysBesideTheSource()
{
    Fixture f;
    f.language.runtime.set(QStringLiteral("FL07"), QStringLiteral("../e"));
    f.open(f.put(QStringLiteral("game.md"), image(0x400)));
    f.save();
    QVERIFY(QFile::exists(f.env.file(QStringLiteral("game .._e.bin"))));
}

void HeaderPageTest::openDuringARunDoesNothing()
{
    Fixture f;
    const QString first = f.put(QStringLiteral("first.md"), image(0x400));
    f.open(first);
    const QString other = f.put(QStringLiteral("other.md"), image(0x400, "HELLO WORLD     "));
    {
        // The run holds the lock until the closing brace, so the open below happens while another
        // tool counts as active.
        ToolRun run(f.context); // another tool letting messages through
        QVERIFY(run.active());
        f.open(other);
    }
    QCOMPARE(f.ui().openFileAnswers.size(), 1); // no dialog was shown
    f.ui().openFileAnswers.clear();
    QCOMPARE(f.page->headerFilePath(), first);
    QCOMPARE(f.control<QLabel>("LabRomInfo")->text(), QStringLiteral("ROM: ") + first);
    QCOMPARE(f.edit("EDTNomeConsole")->text(), QStringLiteral("SEGA MEGA DRIVE "));
}

// The save handles events while it copies, so the user can still click and type. The hook does
// both once: opening another file must be turned away, and the typed memo must stay in its box
// without reaching the copy now being written. Only the second save may contain it.
void HeaderPageTest::editsDuringTheSavesPumpsStayForTheNextSave()
{
    Fixture f;
    f.window.show();
    // Large enough for the save to let messages through while it copies.
    const QByteArray bytes = image(0x400) + QByteArray(64 << 20, '\x5A');
    const QString game = f.put(QStringLiteral("game.md"), bytes);
    const QString other = f.put(QStringLiteral("other.md"), image(0x400, "HELLO WORLD     "));
    f.open(game);
    f.edit("EDTCheckS")->setText(QStringLiteral("FF"));
    int pumps = 0;
    QString checksumDuringTheSave;
    f.ui().onProcessEvents = [&] {
        // Later pumps must not repeat the actions, or the recorded checksum and the typed text
        // would be taken at another moment than the first.
        if (pumps++ > 0)
            return;
        checksumDuringTheSave = f.edit("EDTCheckS")->text();
        f.open(other); // turned away: the save holds the run lock
        f.edit("EDTMemoRom")->setText(QStringLiteral("typed during the save"));
    };
    f.save();
    // The hook refers to local variables that are destroyed before the fixture, so it is removed
    // once the first save is over.
    f.ui().onProcessEvents = nullptr;
    QVERIFY2(pumps > 0, "the save let no messages through");
    QCOMPARE(checksumDuringTheSave, QStringLiteral("00FF")); // filled before the write
    QCOMPARE(f.page->headerFilePath(), game);
    QCOMPARE(f.edit("EDTMemoRom")->text(), QStringLiteral("typed during the save"));
    const QString copy = f.copyOf(QStringLiteral("game"));
    QCOMPARE(test::readAll(copy).mid(0x1C8, 40), bytes.mid(0x1C8, 40)); // the fields the save began with

    // The refused open left its answer in the queue, since no dialog took it.
    f.ui().openFileAnswers.clear();
    f.save();
    const QByteArray second = test::readAll(copy);
    QCOMPARE(second.mid(0x1C8, 40), QByteArray("typed during the save").leftJustified(40, ' '));
    QCOMPARE(second.mid(0x18E, 2), QByteArray::fromHex("00FF"));
    // The second save replaces the copy under the same name, so its size must equal the source's
    // again and not grow.
    QCOMPARE(second.size(), bytes.size());
}

ORV_GUI_TEST_MAIN(HeaderPageTest)
#include "headerpage_test.moc"
