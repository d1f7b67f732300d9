/*
 * Drives a checksum page through its own buttons and checks what it shows and writes. The helpers
 * build ROM images in memory, with a header and a stored checksum, and work out the expected sum
 * apart from the page's code. A test puts an image on disk, queues its path as the file dialog's
 * answer, clicks open, and then compares the picture, label texts, colours and fix button. The fix
 * tests go on to click fix, which depends on what the earlier check left behind, and then read the
 * folder back to see what was or was not written.
 */
#include "gui/pagetest.h"

#include "pagekit/fields.h"
#include "platform/logpane.h"
#include "platform/rompicture.h"
#include "romtools/pages/smschecksumpage.h"
#include "shell/focuscolors.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace orv;

namespace {

// Colours are packed with red in the low byte and blue in the high one, so pure red is 0x0000FF.
// textColour() packs in the same order.
constexpr unsigned int kBlack = 0x000000;
constexpr unsigned int kGreen = 0x008000;
constexpr unsigned int kRed = 0x0000FF;

// Equal size and seed must give equal bytes: the tests call goodImage() and badImage() afresh and
// compare the results with files written earlier.
QByteArray pattern(int size, unsigned seed = 3)
{
    return test::pseudoRandomBytes(size, seed);
}

// Adds the bytes from first to last, both included, and keeps the low 16 bits. It stops early at
// the end of the array, so a range may reach past a short image. Passing one range's result as
// init chains a second range onto it. The cast to quint8 matters because a signed char would
// subtract bytes from 0x80 up.
quint16 sum(const QByteArray& b, int first, int last, quint16 init = 0)
{
    quint32 s = init;
    for (int i = first; i <= last && i < b.size(); ++i)
        s += static_cast<quint8>(b[i]);
    return static_cast<quint16>(s);
}

// Writes into the 16-byte header that starts at the given offset. The size code goes into the low
// half of the last byte, so it must lie in 0 to 0xF: code 0xC gives 0x4C. The signature replaces
// eight bytes with eight, which leaves the image size unchanged. Without it, the pattern's bytes
// stay in its place.
void putHeader(QByteArray& b, int at, int code, bool signature = true)
{
    if (signature)
        b.replace(at, 8, "TMR SEGA");
    b[at + 0x0F] = static_cast<char>(0x40 | code);
}

// Stores the value low byte first: 0x1234 puts 0x34 at offset 0x0A and 0x12 at 0x0B. With the
// header at 0x7FF0 these are bytes 0x7FFA and 0x7FFB.
void putStored(QByteArray& b, int at, quint16 value)
{
    b[at + 0x0A] = static_cast<char>(value & 0xFF);
    b[at + 0x0B] = static_cast<char>(value >> 8);
}

QString hex4(quint16 v)
{
    return QString::asprintf("%04X", v);
}

// A 32 KB image with a correct checksum for code C.
QByteArray goodImage()
{
    QByteArray b = pattern(0x8000);
    putHeader(b, 0x7FF0, 0xC);
    // The sum ends just before the header, so writing the stored value does not change the sum it
    // stands for.
    putStored(b, 0x7FF0, sum(b, 0, 0x7FEF));
    return b;
}

QByteArray badImage()
{
    QByteArray b = goodImage();
    // The changed byte lies inside the summed range, so the sum moves by 1, or by -255 if the byte
    // wraps from 0xFF to 0, and can no longer match the stored value.
    b[0x100] = static_cast<char>(b[0x100] + 1);
    return b;
}

// 256 KB, code 0, stored value made by the page-factor sum.
QByteArray pageFactorImage()
{
    QByteArray b = pattern(0x40000);
    putHeader(b, 0x7FF0, 0x0);
    // The first 16 KB counts fifteen times, then 0x4000 to 0x7FEF once; bytes from 0x7FF0 on do
    // not enter. Cutting the inner sum to 16 bits before multiplying is harmless, since the result
    // is taken modulo 0x10000 anyway.
    const auto init = static_cast<quint16>(15u * sum(b, 0, 0x3FFF));
    putStored(b, 0x7FF0, sum(b, 0x4000, 0x7FEF, init));
    return b;
}

unsigned int textColour(const QLabel* label)
{
    const QColor c = label->palette().color(QPalette::WindowText);
    return static_cast<unsigned int>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The base class is constructed before these members, so the page's controls can already be looked
// up by name in the initialisers.
struct Fixture : test::TestPage<SmsChecksumPage> {
    QLineEdit* edit = control<QLineEdit>("EDTCSMS");
    QPushButton* open = control<QPushButton>("SpeedButton2");
    QPushButton* fix = control<QPushButton>("BTNACTIONCSMS");
    QLabel* header = control<QLabel>("CSMSHEADER");
    QLabel* calc = control<QLabel>("CSMSCALC");
    QLabel* picture = control<QLabel>("IMGROM");
    Fixture() : TestPage("TSCSSMS") {}

    void choose(const QString& path)
    {
        // The answer has to be queued before the click, because the click is what asks for it.
        // With nothing queued the dialog counts as cancelled.
        ui().openFileAnswers.enqueue(path);
        open->click();
    }
    QString tx42() const { return language.table.text(QStringLiteral("TX42")); }
    QString tx43() const { return language.table.text(QStringLiteral("TX43")); }
    int shownPicture() const { return picture->property("romPicture").toInt(); }

    // A failing QCOMPARE returns from this helper only. The test is reported as failed, but its
    // remaining lines still run.
    void verifyState(RomPicture kind, unsigned int colour, const QString& headerText, const QString& calcText,
                     bool fixEnabled)
    {
        QCOMPARE(shownPicture(), static_cast<int>(kind));
        QCOMPARE(textColour(header), colour);
        QCOMPARE(textColour(calc), colour);
        QCOMPARE(header->text(), headerText);
        QCOMPARE(calc->text(), calcText);
        QCOMPARE(fix->isEnabled(), fixEnabled);
    }
    void verifyNeutral() { verifyState(RomPicture::Neutral, kBlack, tx42(), tx43(), false); }
};

} // namespace

// Every test builds its own Fixture, and data-driven ones build one per row, so no check result
// carries over from one to the next.
class SmsChecksumTest : public QObject {
    Q_OBJECT
private slots:
    void startsNeutral();
    void check_data();
    void check();
    void imageWithoutHeaderShowsNeutralNotTheEarlierImage();
    void missingFileResets_data();
    void missingFileResets();
    void cancelledDialogChangesNothing();
    void fixWritesACopyBesideTheSource();
    void fixRefusesWhenTheBytesAtTheFixedPlaceDiffer_data();
    void fixRefusesWhenTheBytesAtTheFixedPlaceDiffer();
    void fixOfATypedPathUsesThatFilesOwnChecksum();
    void fixOfARemovedFileResets();
    void checkOfAFileRemovedAfterTheExistsTestResets();
    void fixThatCannotWriteShowsTheErrorBox();
    void fixNeverReplacesTheSource();
};

void SmsChecksumTest::startsNeutral()
{
    Fixture f;
    f.verifyNeutral();
    QCOMPARE(f.fix->text(), f.context.lt("BT22"));
    QCOMPARE(f.control<QLabel>("LBmsgSMS")->text(), f.context.lt("TX40"));
    QCOMPARE(f.control<QLabel>("CSMSROMNAME")->text(), f.context.lt("TX41"));
    QVERIFY(f.edit->text().isEmpty());
    QVERIFY(f.open->text().isEmpty());
    // The window is not shown yet, so isVisible() would be false for every label. isVisibleTo()
    // tells whether the label would appear once the window does.
    for (const char* hidden : {"ROMBRANCA", "ROMVERDE", "ROMVERMELHA"})
        QVERIFY(!f.control<QLabel>(hidden)->isVisibleTo(&f.window));
    f.window.show();
    f.edit->setFocus();
    // Focus changes arrive through the event loop, hence the retrying compare here and below.
    QTRY_COMPARE(backgroundOf(f.edit), f.context.focusColor);
    f.open->setFocus();
    QTRY_COMPARE(backgroundOf(f.edit), f.context.unfocusedColor);
}

void SmsChecksumTest::check_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("stored");   // empty: TX42 alone
    QTest::addColumn<QString>("computed"); // empty: TX43 alone
    QTest::addColumn<bool>("fixEnabled");
    // Takes the picture as RomPicture and stores it as an int, the type of the column that check()
    // fetches.
    const auto row = [](const char* name, const QByteArray& image, RomPicture picture, const QString& stored,
                        const QString& computed, bool fixEnabled) {
        QTest::newRow(name) << image << static_cast<int>(picture) << stored << computed << fixEnabled;
    };
    const QByteArray good = goodImage();
    row("32 KB correct", good, RomPicture::Correct, hex4(sum(good, 0, 0x7FEF)), hex4(sum(good, 0, 0x7FEF)), false);
    const QByteArray bad = badImage();
    row("32 KB one byte changed", bad, RomPicture::Wrong, hex4(sum(good, 0, 0x7FEF)), hex4(sum(bad, 0, 0x7FEF)), true);

    QByteArray code0 = pattern(0x40000);
    putHeader(code0, 0x7FF0, 0x0);
    // The second range starts from the first one's result and skips 0x7FF0 to 0x7FFF, so the
    // header stays out of the sum.
    const quint16 twoRanges = sum(code0, 0x8000, 0x3FFFF, sum(code0, 0, 0x7FEF));
    putStored(code0, 0x7FF0, twoRanges);
    row("256 KB two ranges without the header", code0, RomPicture::Correct, hex4(twoRanges), hex4(twoRanges), false);

    const QByteArray alt = pageFactorImage();
    const quint16 altStored =
        static_cast<quint16>(static_cast<quint8>(alt[0x7FFA]) | (static_cast<quint8>(alt[0x7FFB]) << 8));
    // The stored value comes from the page-factor sum, not the two-range one, yet the page must
    // accept it and show that same value as computed.
    row("256 KB page-factor sum", alt, RomPicture::Correct, hex4(altStored), hex4(altStored), false);

    // Code 0 covers bytes up to 0x3FFFF, but this image has only 0x20000. The expected sum takes
    // the bytes that exist, as sum() stops at the end of the array.
    QByteArray shortSecond = pattern(0x20000);
    putHeader(shortSecond, 0x7FF0, 0x0);
    putStored(shortSecond, 0x7FF0, 0x0001);
    row("second range stops at the end", shortSecond, RomPicture::Wrong, QStringLiteral("0001"),
        hex4(sum(shortSecond, 0x8000, 0x3FFFF, sum(shortSecond, 0, 0x7FEF))), true);

    QByteArray at3FF0 = pattern(0x4000);
    putHeader(at3FF0, 0x3FF0, 0xB);
    // One more than the true sum, so the row must come out wrong. The cast keeps 0xFFFF + 1 at 0.
    putStored(at3FF0, 0x3FF0, static_cast<quint16>(sum(at3FF0, 0, 0x3FEF) + 1));
    row("16 KB header at 0x3FF0", at3FF0, RomPicture::Wrong, hex4(static_cast<quint16>(sum(at3FF0, 0, 0x3FEF) + 1)),
        hex4(sum(at3FF0, 0, 0x3FEF)), true);

    QByteArray at1FF0 = pattern(0x2000);
    putHeader(at1FF0, 0x1FF0, 0xA);
    putStored(at1FF0, 0x1FF0, sum(at1FF0, 0, 0x1FEF));
    row("8 KB header at 0x1FF0", at1FF0, RomPicture::Correct, hex4(sum(at1FF0, 0, 0x1FEF)),
        hex4(sum(at1FF0, 0, 0x1FEF)), false);

    QByteArray noSignature = pattern(0x8000);
    putHeader(noSignature, 0x7FF0, 0xC, false);
    putStored(noSignature, 0x7FF0, 0x1234);
    row("32 KB without signature reads 0x7FF0", noSignature, RomPicture::Wrong, QStringLiteral("1234"),
        hex4(sum(noSignature, 0, 0x7FEF)), true);

    // With no size there is no range to add up: the stored value is shown alone, and fix stays
    // disabled although the picture says wrong.
    QByteArray code5 = pattern(0x8000);
    putHeader(code5, 0x7FF0, 0x5);
    putStored(code5, 0x7FF0, 0xBEEF);
    row("size code 5 names no size", code5, RomPicture::Wrong, QStringLiteral("BEEF"), QString(), false);

    row("empty file", QByteArray(), RomPicture::Neutral, QString(), QString(), false);
    // An image of 0x1FF0 bytes ends exactly where a header at 0x1FF0 would begin. One of 0x3FFF
    // bytes lacks the last byte of a header at 0x3FF0, and has no signature at 0x1FF0.
    row("0x1FF0 bytes", pattern(0x1FF0), RomPicture::Neutral, QString(), QString(), false);
    row("0x3FFF bytes without signature", pattern(0x3FFF), RomPicture::Neutral, QString(), QString(), false);
}

void SmsChecksumTest::check()
{
    QFETCH(QByteArray, image);
    QFETCH(int, picture);
    QFETCH(QString, stored);
    QFETCH(QString, computed);
    QFETCH(bool, fixEnabled);
    Fixture f;
    const QString path = f.putFile(QStringLiteral("game.sms"), image);
    f.choose(path);
    QCOMPARE(f.edit->text(), path);
    QVERIFY(f.ui().messages.isEmpty());
    const unsigned int colour = picture == static_cast<int>(RomPicture::Correct) ? kGreen
                                : picture == static_cast<int>(RomPicture::Wrong) ? kRed
                                                                                 : kBlack;
    f.verifyState(static_cast<RomPicture>(picture), colour,
                  stored.isEmpty() ? f.tx42() : f.tx42() + QLatin1Char(' ') + stored,
                  computed.isEmpty() ? f.tx43() : f.tx43() + QLatin1Char(' ') + computed, fixEnabled);
    // Checking must leave the file as it was.
    QCOMPARE(test::readAll(path), image);
}

void SmsChecksumTest::imageWithoutHeaderShowsNeutralNotTheEarlierImage()
{
    Fixture f;
    f.choose(f.putFile(QStringLiteral("bad.sms"), badImage()));
    QVERIFY(f.fix->isEnabled());
    f.choose(f.putFile(QStringLiteral("short.sms"), pattern(0x3FFF)));
    f.verifyNeutral();
    // Nothing of the earlier image can be fixed into a file typed now.
    f.edit->setText(f.putFile(QStringLiteral("bad2.sms"), badImage()));
    // Called directly because the button is disabled by now, and click() on a disabled button does
    // nothing.
    f.page->BTNACTIONCSMSClick();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS56")});
    QVERIFY(!QFile::exists(f.env.file(QStringLiteral("bad2 FIX-CS-SMS.SMS"))));
}

void SmsChecksumTest::missingFileResets_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("no file") << false;
    QTest::newRow("a folder") << true;
}

void SmsChecksumTest::missingFileResets()
{
    QFETCH(bool, folder);
    Fixture f;
    f.window.show();
    f.choose(f.putFile(QStringLiteral("bad.sms"), badImage()));
    const QString stored = f.page->headerChecksumText();
    QString path = QDir::toNativeSeparators(f.env.file(QStringLiteral("none.sms")));
    if (folder) {
        QDir(f.env.dir.path()).mkdir(QStringLiteral("dir.sms"));
        path = QDir::toNativeSeparators(f.env.file(QStringLiteral("dir.sms")));
    }
    // Focus is moved away from the edit first, so the later focus test shows that the page itself
    // brought it back.
    f.fix->setFocus();
    f.choose(path);
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44") + QLatin1Char('\r') + path});
    f.verifyNeutral();
    QTRY_VERIFY(f.edit->hasFocus());
    QCOMPARE(f.page->headerChecksumText(), stored); // kept, as the texts are
}

void SmsChecksumTest::cancelledDialogChangesNothing()
{
    Fixture f;
    const QString path = f.putFile(QStringLiteral("bad.sms"), badImage());
    f.choose(path);
    f.open->click(); // no answer queued: cancelled
    QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("OpenSMS"));
    QCOMPARE(f.ui().dialogs.last().filter, f.context.smsRomFilter);
    QCOMPARE(f.edit->text(), path);
    QVERIFY(f.fix->isEnabled());
    QVERIFY(f.ui().messages.isEmpty());
}

void SmsChecksumTest::fixWritesACopyBesideTheSource()
{
    Fixture f;
    const QByteArray bad = badImage();
    const QString path = f.putFile(QStringLiteral("game.sms"), bad);
    f.choose(path);
    f.fix->click();
    const QString target = QDir::toNativeSeparators(f.env.file(QStringLiteral("game FIX-CS-SMS.SMS")));
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS49") + QLatin1Char('\r') + target});
    QByteArray expected = bad;
    // The copy differs from the source only in the two stored bytes. They lie outside the summed
    // range, so the computed value also holds for the copy.
    const quint16 computed = sum(bad, 0, 0x7FEF);
    expected[0x7FFA] = static_cast<char>(computed & 0xFF);
    expected[0x7FFB] = static_cast<char>(computed >> 8);
    QCOMPARE(test::readAll(target), expected);
    QCOMPARE(test::readAll(path), bad);
    // The tab stays as the check left it.
    f.verifyState(RomPicture::Wrong, kRed, f.tx42() + QLatin1Char(' ') + hex4(sum(goodImage(), 0, 0x7FEF)),
                  f.tx43() + QLatin1Char(' ') + hex4(computed), true);
}

// Each row passes the check with fix enabled, then fails at 0x7FFA and 0x7FFB. The smaller images,
// of 0x4000 and 0x2000 bytes, end before that place; the last row alters the stored low byte
// between check and fix.
void SmsChecksumTest::fixRefusesWhenTheBytesAtTheFixedPlaceDiffer_data()
{
    QTest::addColumn<QByteArray>("checked");
    QTest::addColumn<QByteArray>("atFix"); // the file when the fix runs
    QByteArray at3FF0 = pattern(0x4000);
    putHeader(at3FF0, 0x3FF0, 0xB);
    QTest::newRow("header at 0x3FF0") << at3FF0 << at3FF0;
    QByteArray at1FF0 = pattern(0x2000);
    putHeader(at1FF0, 0x1FF0, 0xA);
    QTest::newRow("header at 0x1FF0") << at1FF0 << at1FF0;
    QByteArray changed = badImage();
    changed[0x7FFA] = static_cast<char>(changed[0x7FFA] + 1);
    QTest::newRow("changed after the check") << badImage() << changed;
}

void SmsChecksumTest::fixRefusesWhenTheBytesAtTheFixedPlaceDiffer()
{
    QFETCH(QByteArray, checked);
    QFETCH(QByteArray, atFix);
    Fixture f;
    f.choose(f.putFile(QStringLiteral("game.sms"), checked));
    QVERIFY(f.fix->isEnabled());
    // Overwrites the same path after the check, so the fix meets other bytes than those the page
    // looked at.
    f.putFile(QStringLiteral("game.sms"), atFix);
    f.fix->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS56")});
    QVERIFY(!QFile::exists(f.env.file(QStringLiteral("game FIX-CS-SMS.SMS"))));
    QCOMPARE(test::readAll(f.env.file(QStringLiteral("game.sms"))), atFix);
}

void SmsChecksumTest::fixOfATypedPathUsesThatFilesOwnChecksum()
{
    Fixture f;
    f.choose(f.putFile(QStringLiteral("a.sms"), badImage()));
    // Another image holding the same stored value, typed after the check.
    QByteArray other = pattern(0x8000, 77);
    putHeader(other, 0x7FF0, 0xC);
    // Equal stored values get this file past the comparison that refuses in the test above. The
    // bytes written then show whose sum was used: this file's own, not that of a.sms.
    putStored(other, 0x7FF0, sum(goodImage(), 0, 0x7FEF));
    f.edit->setText(f.putFile(QStringLiteral("b.sms"), other));
    f.fix->click();
    const QByteArray written = test::readAll(f.env.file(QStringLiteral("b FIX-CS-SMS.SMS")));
    QCOMPARE(written.size(), other.size());
    const quint16 own = sum(other, 0, 0x7FEF);
    QCOMPARE(static_cast<quint8>(written[0x7FFA]), static_cast<quint8>(own & 0xFF));
    QCOMPARE(static_cast<quint8>(written[0x7FFB]), static_cast<quint8>(own >> 8));
}

void SmsChecksumTest::fixOfARemovedFileResets()
{
    Fixture f;
    const QString path = f.putFile(QStringLiteral("game.sms"), badImage());
    f.choose(path);
    // The edit still holds the path, so the fix has to find out for itself that the file is gone.
    QFile::remove(path);
    f.fix->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44") + QLatin1Char('\r') + path});
    f.verifyNeutral();
}

void SmsChecksumTest::checkOfAFileRemovedAfterTheExistsTestResets()
{
    Fixture f;
    f.window.show();
    f.choose(f.putFile(QStringLiteral("bad.sms"), badImage()));
    f.fix->setFocus();
    // The check itself meets the missing file, as when it went between the
    // open button's exists test and the check.
    const QString path = QDir::toNativeSeparators(f.env.file(QStringLiteral("gone.sms")));
    f.page->CheckSmsChecksum(path);
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS44") + QLatin1Char('\r') + path});
    f.verifyNeutral();
    QTRY_VERIFY(f.edit->hasFocus());
}

void SmsChecksumTest::fixThatCannotWriteShowsTheErrorBox()
{
    Fixture f;
    const QString path = f.putFile(QStringLiteral("game.sms"), badImage());
    // A folder in the way of the copy's name (and root writes into read-only folders).
    QDir(f.env.dir.path()).mkpath(QStringLiteral("game FIX-CS-SMS.SMS/inside"));
    f.choose(path);
    f.fix->click();
    QCOMPARE(f.ui().errors.size(), 1);
    QVERIFY(f.ui().messages.isEmpty());
    QVERIFY(QFileInfo(f.env.file(QStringLiteral("game FIX-CS-SMS.SMS"))).isDir());
    QCOMPARE(test::readAll(path), badImage());
    // The listing also proves that the failed write leaves no partial or temporary file behind.
    QCOMPARE(QDir(f.env.dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("game.sms"), QStringLiteral("IDIOM.INI")}));
}

void SmsChecksumTest::fixNeverReplacesTheSource()
{
    Fixture f;
    const QString path = f.putFile(QStringLiteral("game.sms"), badImage());
    // The copy's name reaches the source itself.
    QVERIFY(QFile::link(path, f.env.file(QStringLiteral("game FIX-CS-SMS.SMS"))));
    f.choose(path);
    f.fix->click();
    QCOMPARE(f.ui().messages, QStringList{f.rt("MS45")});
    QCOMPARE(test::readAll(path), badImage());
    // The link must survive as a link: writing through it would have changed the source, and
    // replacing it would have left a plain file.
    QVERIFY(QFileInfo(f.env.file(QStringLiteral("game FIX-CS-SMS.SMS"))).isSymLink());
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class.
ORV_GUI_TEST_MAIN(SmsChecksumTest)
#include "smschecksum_test.moc"
