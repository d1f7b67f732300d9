// The stand-alone checksum fixer's window: its four visible states, the fixed
// copy, the language switch and the images it cannot check.
#include "gui/guitest.h"

#include "csfix/fixertexts.h"
#include "csfix/tform1.h"
#include "platform/core/errors.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace orv;
using orv::fixer::TForm1;
using orv::test::GuiEnv;

namespace {

// The three colours the tests expect on the labels: black before any check and where a size is not
// judged, red for a mismatch and green for a match. They are compared as exact RGB values, so a
// shade changed in the form must be changed here too.
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// Word sum from 0x200, written independently of the program's fast sum:
// an odd last byte b counts b * 257.
quint16 referenceChecksum(const QByteArray& image)
{
    // The 64-bit sum cannot overflow for images of these sizes, and the cast on return keeps its
    // low 16 bits. An image of 0x200 bytes or fewer never enters the loop and gives 0. With a
    // single byte 0x01 at 0x200, hi and lo are both 1, so the sum is 1 * 256 + 1 = 0x0101.
    quint64 sum = 0;
    for (qsizetype i = 0x200; i < image.size(); i += 2) {
        const quint8 hi = static_cast<quint8>(image[i]);
        const quint8 lo = i + 1 < image.size() ? static_cast<quint8>(image[i + 1]) : hi;
        sum += hi * 256u + lo;
    }
    return static_cast<quint16>(sum);
}

// Writes the low `bytes` bytes of value, highest first. For 0x1A2B in 2 bytes the shifts are 8 and
// 0, which store 1A and then 2B. Higher bits are dropped without notice, and the caller must make
// sure that at + bytes lies within the image.
void putBigEndian(QByteArray& image, qsizetype at, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        image[at + i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
}

// A synthesised image: tag at 0x100, pattern bytes after the header, and the
// stored checksum and ROM end right or off by one as asked.
QByteArray makeImage(qsizetype size, bool checksumRight, bool endRight, const QByteArray& tag = "SEGA")
{
    // The size must reach past 0x1A7, because both header fields are written whatever the size.
    // Shorter images are made by cutting a complete one.
    QByteArray image(size, '\0');
    quint32 x = 12345;
    for (qsizetype i = 0x200; i < size; ++i) {
        // A fixed seed makes the pattern the same on each run, so a failure can be repeated. The
        // top byte of x is taken because the low bits of such a generator repeat after short
        // cycles.
        x = x * 1103515245u + 12345u;
        image[i] = static_cast<char>(x >> 24);
    }
    image.replace(0x100, tag.size(), tag);
    // The ROM end is the address of the last byte, so 0x20000 bytes give 0x1FFFF when right and
    // 0x20000 when wrong.
    putBigEndian(image, 0x1A4, static_cast<quint64>(size - 1) + (endRight ? 0 : 1), 4);
    // The sum begins at 0x200, so neither the tag nor the fields written here change it. A wrong
    // checksum is the right one plus 1; should the sum be 0xFFFF, the two bytes stored become
    // 0000, which is still wrong.
    putBigEndian(image, 0x18E, referenceChecksum(image) + (checksumRight ? 0 : 1), 2);
    return image;
}

// Every pair of bytes exchanged, as prepared for two 8-bit EPROMs.
QByteArray swapped(QByteArray image)
{
    // The bound i + 1 leaves the last byte of an odd image where it is. The tag SEGA at 0x100
    // becomes ESAG. The image is taken by value, so the caller's copy keeps its order.
    for (qsizetype i = 0; i + 1 < image.size(); i += 2)
        std::swap(image[i], image[i + 1]);
    return image;
}

// Pads with zeros to at least `digits` places and uses capitals, as the form's labels do: 0x1F in
// 4 digits gives 001F. A larger value is not cut.
QString hex(quint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// One window with its own environment, made afresh by each test so that no state passes from one
// to the next. The members' order matters: env is built before the form and destroyed after it.
struct Fixer {
    GuiEnv env;
    TForm1 form;

    // Looks a control up by its object name and type. A wrong name or type ends the whole test
    // program at once through qFatal, so callers may use the result without a null check.
    template <typename T> T* c(const char* name) const
    {
        T* w = form.control<T>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLabel* label(const char* name) const { return c<QLabel>(name); }
    QColor colour(const char* name) const { return label(name)->palette().color(QPalette::WindowText); }
    // The form shows its state by putting one of several source pictures into IMGROM. Tests
    // therefore compare this image with that of the label ROM, romverde or romvermelha, and not
    // with a picture file.
    QImage picture() const { return label("IMGROM")->pixmap().toImage(); }
    QImage source(const char* name) const { return label(name)->pixmap().toImage(); }
    bool fixEnabled() const { return c<QPushButton>("BTNFIX")->isEnabled(); }
    QCheckBox* sizeFix() const { return c<QCheckBox>("CBTAM"); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = env.file(name);
        test::writeAll(path, bytes);
        return path;
    }
    // The answer is queued before the click because click() runs the form's handler before it
    // returns, and the handler asks for a file name at once. A null QString stands for a cancelled
    // dialog.
    void open(const QString& path)
    {
        env.ui.openFileAnswers.enqueue(path);
        c<QPushButton>("BTNOPEN")->click();
    }
    // Qt ignores click() on a disabled button, so this writes nothing while BTNFIX is disabled.
    // Tests that need a copy must first open an image with a wrong checksum.
    void fix() { c<QPushButton>("BTNFIX")->click(); }
};

} // namespace

// QtTest runs the private slots as tests, and calls a slot whose name ends in _data first to fill
// the table for the slot of the same name without it. A new test must be declared here to be run.
class CsFixTest : public QObject {
    Q_OBJECT
private slots:
    void beforeAnyOpen();
    void checkStates_data();
    void checkStates();
    void valuesShownAsInTheHeader();
    void oddSizeCountsLastByteTwice();
    void shortImagesShowMissingBytesAsZero_data();
    void shortImagesShowMissingBytesAsZero();
    void unknownTagWarnsThenChecks();
    void invertedImageIsNotChecked();
    void cancelledDialogChangesNothing();
    void missingFileShowsOpenError();
    void fixWritesOnlyTheChecksum_data();
    void fixWritesOnlyTheChecksum();
    void fixedCopyChecksGreen();
    void portugueseAfterWrongCheck();
    void copyThatCannotBeWrittenKeepsFixEnabled();
    void aboutWindow();
};

void CsFixTest::beforeAnyOpen()
{
    Fixer f;
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Brelt CS MD/32X FIX"));
    // isHidden() reads the widget's own hide flag. isVisible() would be false for every control as
    // long as the window itself is not shown, and so could prove nothing.
    QVERIFY(f.label("IMGROM")->isHidden());
    QVERIFY(f.sizeFix()->isHidden());
    QVERIFY(!f.sizeFix()->isChecked());
    QVERIFY(!f.fixEnabled());
    QCOMPARE(f.label("lbCSHEADER")->text(), QStringLiteral("CheckSum:"));
    QCOMPARE(f.label("lbTAMHEADER")->text(), QStringLiteral("Size of ROM:"));
    QCOMPARE(f.label("lbCSCALC")->text(), QStringLiteral("Calculated Checksum:"));
    QCOMPARE(f.label("lbTAMREAL")->text(), QStringLiteral("True ROM size:"));
    // Before any image is read there is nothing to judge, so the four labels hold their bare
    // captions in black.
    for (const char* l : {"lbCSHEADER", "lbTAMHEADER", "lbCSCALC", "lbTAMREAL"})
        QCOMPARE(f.colour(l), kBlack);
    QCOMPARE(f.c<QGroupBox>("GBheader")->title(), QStringLiteral(" Data in the ROM header: "));
    QCOMPARE(f.c<QGroupBox>("GBcorrect")->title(), QStringLiteral(" Correct data for the ROM: "));
    QCOMPARE(f.sizeFix()->text(), QStringLiteral("Fix size on the ROM Header"));
    QCOMPARE(f.c<QPushButton>("BTNOPEN")->text(), QStringLiteral("OPEN ROM"));
    QCOMPARE(f.c<QPushButton>("BTNFIX")->text(), QStringLiteral("FIX CHECKSUM"));
    // The three state pictures differ from each other.
    QVERIFY(f.source("ROM") != f.source("romverde"));
    QVERIFY(f.source("romverde") != f.source("romvermelha"));
}

void CsFixTest::checkStates_data()
{
    // The first two columns say how the image is built, the others what the window must show. The
    // size's colour depends on both: a wrong end is black while the checksum is right, and red
    // only when the checksum is wrong too.
    QTest::addColumn<bool>("checksumRight");
    QTest::addColumn<bool>("endRight");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QColor>("checksumColour");
    QTest::addColumn<QColor>("sizeColour");
    QTest::addColumn<bool>("sizeFixShown");
    QTest::addColumn<bool>("fixEnabled");
    QTest::newRow("correct") << true << true << QStringLiteral("romverde") << kGreen << kGreen << false << false;
    QTest::newRow("right checksum, wrong end")
        << true << false << QStringLiteral("romverde") << kGreen << kBlack << false << false;
    QTest::newRow("wrong checksum, right end")
        << false << true << QStringLiteral("romvermelha") << kRed << kGreen << false << true;
    // Only this state offers the size correction. A wrong end beside a right checksum offers no
    // fix at all, as the second row shows.
    QTest::newRow("both wrong") << false << false << QStringLiteral("romvermelha") << kRed << kRed << true << true;
}

void CsFixTest::checkStates()
{
    QFETCH(bool, checksumRight);
    QFETCH(bool, endRight);
    QFETCH(QString, picture);
    QFETCH(QColor, checksumColour);
    QFETCH(QColor, sizeColour);
    QFETCH(bool, sizeFixShown);
    QFETCH(bool, fixEnabled);
    Fixer f;
    // The size stays the same in all four rows, so the two flags alone decide the result.
    const QString path = f.write(QStringLiteral("game.bin"), makeImage(0x20000, checksumRight, endRight));
    f.open(path);
    QVERIFY(f.env.ui.messages.isEmpty());
    QVERIFY(f.env.ui.errors.isEmpty());
    QCOMPARE(f.c<QPlainTextEdit>("MEMOCS")->toPlainText(), QStringLiteral("ROM: ") + path);
    QVERIFY(!f.label("IMGROM")->isHidden());
    // The column holds the name of the label whose picture is expected. The temporary Latin-1
    // bytes live until the end of this statement, long enough for the lookup.
    QCOMPARE(f.picture(), f.source(picture.toLatin1().constData()));
    QCOMPARE(f.colour("lbCSHEADER"), checksumColour);
    QCOMPARE(f.colour("lbCSCALC"), checksumColour);
    QCOMPARE(f.colour("lbTAMHEADER"), sizeColour);
    QCOMPARE(f.colour("lbTAMREAL"), sizeColour);
    // The negation turns the hide flag into "shown", to match the column's sense.
    QCOMPARE(!f.sizeFix()->isHidden(), sizeFixShown);
    QCOMPARE(f.fixEnabled(), fixEnabled);
    QCOMPARE(f.env.ui.dialogs.last().filter, QStringLiteral("ROM ( *.BIN, *.MD )|*.bin;*.md"));
}

void CsFixTest::valuesShownAsInTheHeader()
{
    // 1 MiB, stored checksum 1A2B and end 000FFFFF: the labels as the user reads them.
    Fixer f;
    QByteArray image = makeImage(0x100000, true, true);
    // Overwrites the right checksum with a value that is easy to read. The field lies below 0x200,
    // so the sum computed on the next line is the same as before the change.
    putBigEndian(image, 0x18E, 0x1A2B, 2);
    const QString computed = hex(referenceChecksum(image), 4);
    f.open(f.write(QStringLiteral("big.bin"), image));
    QCOMPARE(f.label("lbCSHEADER")->text(), QStringLiteral("CheckSum: 1A2B"));
    QCOMPARE(f.label("lbTAMHEADER")->text(), QStringLiteral("Size of ROM: 000FFFFF"));
    QCOMPARE(f.label("lbCSCALC")->text(), QStringLiteral("Calculated Checksum: ") + computed);
    QCOMPARE(f.label("lbTAMREAL")->text(), QStringLiteral("True ROM size: 000FFFFF"));
    QCOMPARE(f.colour("lbCSHEADER"), kRed);
    // The end is judged on its own here: 0x100000 bytes end at 0xFFFFF, which is what the header
    // holds, so the size is green although the checksum is red.
    QCOMPARE(f.colour("lbTAMREAL"), kGreen);
}

void CsFixTest::oddSizeCountsLastByteTwice()
{
    Fixer f;
    // 0x201 bytes leave exactly one byte to sum, the one at 0x200.
    QByteArray image = makeImage(0x201, true, true);
    image[0x200] = 0x01;
    // The byte was changed after makeImage stored its sum, so the checksum must be stored again:
    // 0x01 * 257 = 0x0101.
    putBigEndian(image, 0x18E, 0x0101, 2);
    f.open(f.write(QStringLiteral("odd.bin"), image));
    QCOMPARE(f.label("lbCSCALC")->text(), QStringLiteral("Calculated Checksum: 0101"));
    QCOMPARE(f.picture(), f.source("romverde"));
    // The end shown is size - 1 = 0x200 and is not rounded to an even length.
    QCOMPARE(f.label("lbTAMREAL")->text(), QStringLiteral("True ROM size: 00000200"));
}

void CsFixTest::shortImagesShowMissingBytesAsZero_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QString>("storedEnd");
    QTest::addColumn<QString>("realEnd");
    QTest::addColumn<QString>("storedChecksum");
    // 0x150 bytes stop before the checksum at 0x18E and the end address at 0x1A4, so both read as
    // zero. The true end is 0x150 - 1 = 0x14F.
    QTest::newRow("no checksum bytes") << qsizetype(0x150) << QStringLiteral("00000000") << QStringLiteral("0000014F")
                                       << QStringLiteral("0000");
    // 0x18F bytes include the one at 0x18E but not the next. Of the stored 1234 only 12 is left,
    // and the missing low byte makes it 1200.
    QTest::newRow("one checksum byte") << qsizetype(0x18F) << QStringLiteral("00000000") << QStringLiteral("0000018E")
                                       << QStringLiteral("1200");
    // 0x1A6 bytes hold the whole checksum and the first two of the four end address bytes. ABCD is
    // therefore followed by zeros.
    QTest::newRow("half the end address")
        << qsizetype(0x1A6) << QStringLiteral("ABCD0000") << QStringLiteral("000001A5") << QStringLiteral("1234");
    // An empty file's end is 0 - 1, which wraps round in 64 bits and is shown with 16 digits
    // instead of 8.
    QTest::newRow("empty") << qsizetype(0) << QStringLiteral("00000000") << QStringLiteral("FFFFFFFFFFFFFFFF")
                           << QStringLiteral("0000");
}

// Bytes a short image lacks read as zero; nothing of the image opened before
// shows through.
void CsFixTest::shortImagesShowMissingBytesAsZero()
{
    QFETCH(qsizetype, size);
    QFETCH(QString, storedEnd);
    QFETCH(QString, realEnd);
    QFETCH(QString, storedChecksum);
    Fixer f;
    QByteArray before = makeImage(0x4000, false, false);
    // A distinct checksum in the first image would give away bytes left over in the form: the
    // one-byte row would then show 12EF instead of 1200.
    putBigEndian(before, 0x18E, 0xBEEF, 2);
    f.open(f.write(QStringLiteral("before.bin"), before));
    QByteArray image = makeImage(0x4000, true, true);
    putBigEndian(image, 0x18E, 0x1234, 2);
    QByteArray small = image.left(size);
    // Two bytes at 0x1A4 need a size of at least 0x1A6. The smaller rows skip this, as the write
    // would go past the end of the image.
    if (size >= 0x1A6)
        putBigEndian(small, 0x1A4, 0xABCD, 2);
    f.open(f.write(QStringLiteral("small.bin"), small));
    QCOMPARE(f.label("lbCSHEADER")->text(), QStringLiteral("CheckSum: ") + storedChecksum);
    // None of the cut images reaches 0x200, so the sum is zero in each row.
    QCOMPARE(f.label("lbCSCALC")->text(), QStringLiteral("Calculated Checksum: 0000"));
    QCOMPARE(f.label("lbTAMHEADER")->text(), QStringLiteral("Size of ROM: ") + storedEnd);
    QCOMPARE(f.label("lbTAMREAL")->text(), QStringLiteral("True ROM size: ") + realEnd);
}

void CsFixTest::unknownTagWarnsThenChecks()
{
    Fixer f;
    // The end is right and the checksum wrong, so the red picture below proves that the check went
    // on after the message.
    f.open(f.write(QStringLiteral("odd tag.bin"), makeImage(0x4000, false, true, "ABCD")));
    QCOMPARE(f.env.ui.messages, QStringList{QStringLiteral("This ROM not in a known SEGA Megadrive/32X format")});
    QCOMPARE(f.picture(), f.source("romvermelha"));
    QVERIFY(f.fixEnabled());
    // A tag in small letters counts as a normal image: no message.
    Fixer g;
    g.open(g.write(QStringLiteral("small.bin"), makeImage(0x4000, true, true, "sega")));
    QVERIFY(g.env.ui.messages.isEmpty());
    QCOMPARE(g.picture(), g.source("romverde"));
}

void CsFixTest::invertedImageIsNotChecked()
{
    Fixer f;
    // Both values are wrong in this first image, so the labels, the size box and the fix button
    // are all in use. The second open has to clear every one of them.
    f.open(f.write(QStringLiteral("good.bin"), makeImage(0x4000, false, false)));
    QVERIFY(f.fixEnabled());
    // Apart from its byte order this image is right in checksum and end, so the refusal can only
    // come from the exchanged tag.
    f.open(f.write(QStringLiteral("eprom.bin"), swapped(makeImage(0x4000, true, true))));
    QCOMPARE(f.env.ui.messages, QStringList{fixer::englishTexts().inverted});
    QCOMPARE(f.picture(), f.source("ROM"));
    QVERIFY(!f.label("IMGROM")->isHidden());
    // The labels lose their captions as well as their values; this differs from the start, where
    // the captions stand alone.
    for (const char* l : {"lbCSHEADER", "lbTAMHEADER", "lbCSCALC", "lbTAMREAL"})
        QCOMPARE(f.label(l)->text(), QString());
    QVERIFY(f.sizeFix()->isHidden());
    QVERIFY(!f.fixEnabled());
}

void CsFixTest::cancelledDialogChangesNothing()
{
    Fixer f;
    const QString path = f.write(QStringLiteral("game.bin"), makeImage(0x4000, false, true));
    f.open(path);
    // The second open is answered with a null name. Path, picture and button must still be those
    // of the first image, so that it can be fixed after a cancelled dialog.
    f.open(QString()); // cancel
    QCOMPARE(f.c<QPlainTextEdit>("MEMOCS")->toPlainText(), QStringLiteral("ROM: ") + path);
    QVERIFY(f.fixEnabled());
    QCOMPARE(f.picture(), f.source("romvermelha"));
}

void CsFixTest::missingFileShowsOpenError()
{
    Fixer f;
    f.open(f.write(QStringLiteral("game.bin"), makeImage(0x4000, false, true)));
    const QString before = f.label("lbCSHEADER")->text();
    // Only a path is made here and no file, like a name typed into the dialog.
    const QString missing = f.env.file(QStringLiteral("typed name.bin"));
    f.open(missing);
    QCOMPARE(f.env.ui.errors, QStringList{fromStd(cannotOpenText(toPath(missing)))});
    // The path is shown even though the open failed. The old label texts stay too, but go black,
    // and the fix button is disabled so that no copy is made from the earlier image under the new
    // name.
    QCOMPARE(f.c<QPlainTextEdit>("MEMOCS")->toPlainText(), QStringLiteral("ROM: ") + missing);
    QVERIFY(!f.fixEnabled());
    QCOMPARE(f.label("lbCSHEADER")->text(), before);
    QCOMPARE(f.colour("lbCSHEADER"), kBlack);
    QCOMPARE(f.picture(), f.source("ROM"));
}

void CsFixTest::fixWritesOnlyTheChecksum_data()
{
    // No row ticks the box while the end is right, because the form hides the box in that case.
    QTest::addColumn<bool>("endRight");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("end right") << true << false << qsizetype(0x20000);
    QTest::newRow("end wrong, not ticked") << false << false << qsizetype(0x20000);
    QTest::newRow("end wrong, ticked") << false << true << qsizetype(0x20000);
    // An odd size takes the fix through the sum's last-byte rule as well; the end written must be
    // 0x12344.
    QTest::newRow("odd size, ticked") << false << true << qsizetype(0x12345);
}

void CsFixTest::fixWritesOnlyTheChecksum()
{
    QFETCH(bool, endRight);
    QFETCH(bool, tick);
    QFETCH(qsizetype, size);
    Fixer f;
    const QByteArray source = makeImage(size, false, endRight);
    const QString path = f.write(QStringLiteral("game.md"), source);
    f.open(path);
    // makeImage was told to store a wrong checksum, so the box depends on the end alone: shown
    // when the end is wrong.
    QCOMPARE(!f.sizeFix()->isHidden(), !endRight);
    f.sizeFix()->setChecked(tick);
    f.fix();

    // The copy lies beside the source. The source's extension is dropped and the copy gets .bin,
    // even when the source is a .md file.
    const QString copyPath = f.env.file(QStringLiteral("game_Fixed-CS.bin"));
    QCOMPARE(f.env.ui.messages, QStringList{QStringLiteral("Process concluded. New ROM was saved in: ") + copyPath});
    QCOMPARE(test::readAll(path), source);
    const QByteArray copy = test::readAll(copyPath);
    // Checked before the loop below, which uses one index for both arrays.
    QCOMPARE(copy.size(), source.size());
    QByteArray expected = source;
    // The sum over the source is also right for the copy, since the two differ only below 0x200.
    putBigEndian(expected, 0x18E, referenceChecksum(source), 2);
    if (tick)
        putBigEndian(expected, 0x1A4, static_cast<quint64>(size - 1), 4);
    // Comparing byte by byte lets the failure name the first wrong offset instead of printing two
    // whole images.
    for (qsizetype i = 0; i < copy.size(); ++i)
        if (copy[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("copy differs at 0x%1").arg(i, 0, 16)));
    // After a successful fix the box is hidden and cleared and the button disabled, so the same
    // copy cannot be written twice without opening an image again.
    QVERIFY(f.sizeFix()->isHidden());
    QVERIFY(!f.sizeFix()->isChecked());
    QVERIFY(!f.fixEnabled());
    // The check stays on show.
    QCOMPARE(f.picture(), f.source("romvermelha"));
    QCOMPARE(f.colour("lbCSHEADER"), kRed);
}

void CsFixTest::fixedCopyChecksGreen()
{
    Fixer f;
    // The odd size and two wrong values make this the hardest case. Both corrections must be right
    // for all four labels to turn green when the copy is opened.
    f.open(f.write(QStringLiteral("game.bin"), makeImage(0x8001, false, false)));
    f.sizeFix()->setChecked(true);
    f.fix();
    f.open(f.env.file(QStringLiteral("game_Fixed-CS.bin")));
    QCOMPARE(f.picture(), f.source("romverde"));
    for (const char* l : {"lbCSHEADER", "lbTAMHEADER", "lbCSCALC", "lbTAMREAL"})
        QCOMPARE(f.colour(l), kGreen);
}

void CsFixTest::portugueseAfterWrongCheck()
{
    Fixer f;
    const QString path = f.write(QStringLiteral("jogo.bin"), makeImage(0x4000, false, false));
    f.open(path);
    f.c<QPushButton>("BitBtn2")->click();
    const fixer::FixerTexts& pt = fixer::portugueseTexts();
    const struct {
        const char* label;
        QString text;
    } bare[] = {{"lbCSHEADER", pt.storedChecksum},
                {"lbTAMHEADER", pt.storedSize},
                {"lbCSCALC", pt.computedChecksum},
                {"lbTAMREAL", pt.realSize}};
    // The switch drops the values and leaves bare captions, yet the red from the check stays, as
    // do the picture, the button and the size box.
    for (const auto& b : bare) {
        QCOMPARE(f.label(b.label)->text(), b.text);
        QCOMPARE(f.colour(b.label), kRed);
    }
    QCOMPARE(f.c<QGroupBox>("GBheader")->title(), QStringLiteral(" Dados presentes no cabe\u00e7alho da ROM: "));
    QCOMPARE(f.c<QPushButton>("BTNFIX")->text(), QStringLiteral("CORRIGIR CHECKSUM"));
    QCOMPARE(f.picture(), f.source("romvermelha"));
    QVERIFY(f.fixEnabled());
    QVERIFY(!f.sizeFix()->isHidden());
    QCOMPARE(f.sizeFix()->text(), QStringLiteral("Corrigir tamanho no cabe\u00e7alho da ROM"));
    // The fix still works after the switch, since the image opened before it is kept. The copy's
    // name and the message follow the language now chosen.
    f.fix();
    const QString copyPath = f.env.file(QStringLiteral("jogo_CS-Corrigido.bin"));
    QVERIFY(QFile::exists(copyPath));
    QCOMPARE(f.env.ui.messages,
             QStringList{QStringLiteral("Processo conclu\u00eddo. A nova ROM foi salva em: ") + copyPath});
    // No image in this test has an unknown tag, so this text is compared directly and not through
    // a message.
    QCOMPARE(pt.format, QStringLiteral("Esta ROM n\u00e3o est\u00e1 em um formato comum \"SEGA Megadrive/32X\""));
    // And back to English.
    f.c<QPushButton>("BitBtn3")->click();
    QCOMPARE(f.label("lbCSHEADER")->text(), QStringLiteral("CheckSum:"));
    QCOMPARE(f.c<QPushButton>("BTNOPEN")->text(), QStringLiteral("OPEN ROM"));
}

void CsFixTest::copyThatCannotBeWrittenKeepsFixEnabled()
{
    Fixer f;
    const QString path = f.write(QStringLiteral("game.bin"), makeImage(0x4000, false, true));
    f.open(path);
    // A folder where the copy must go cannot be replaced by a file.
    const QString copyPath = f.env.file(QStringLiteral("game_Fixed-CS.bin"));
    QVERIFY(QDir().mkdir(copyPath));
    f.fix();
    QCOMPARE(f.env.ui.errors.size(), 1);
    QVERIFY2(f.env.ui.errors.first().startsWith(QStringLiteral("Cannot create file")),
             qPrintable(f.env.ui.errors.first()));
    QVERIFY(f.env.ui.messages.isEmpty());
    // The button stays enabled after the failure, so the user can clear the obstacle and try again
    // without opening the image again.
    QVERIFY(f.fixEnabled());
    // QDir::Files leaves out the folder made above. Only the source may remain, which also proves
    // that no half-written or temporary file is left behind.
    QCOMPARE(QDir(f.env.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("game.bin")});
}

void CsFixTest::aboutWindow()
{
    Fixer f;
    QWidget* shown = nullptr;
    // The callback receives the modal window during the click and only keeps its address. The
    // checks below read through it afterwards, so they need the window to outlive the click.
    f.env.ui.onModal = [&](QWidget* w) { shown = w; };
    f.c<QPushButton>("BitBtn1")->click();
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), QStringLiteral("Form2"));
    QCOMPARE(shown->size(), QSize(573, 258));
    QVERIFY(shown->findChild<QLabel*>(QStringLiteral("Image1")));
    const auto* label1 = shown->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label1);
    QCOMPARE(label1->font().pixelSize(), 48);
    QVERIFY(label1->font().bold());
    QVERIFY(shown->findChild<QLabel*>(QStringLiteral("Label2")));
}

ORV_GUI_TEST_MAIN(CsFixTest)
#include "csfix_test.moc"
