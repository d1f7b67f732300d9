/*
 * Builds the EPROM picture on a bare, never shown tab, feeds it views of pin-to-data-line choices
 * and reads back label text, colour, geometry and pixmaps. Each view comes from viewOf, which
 * turns an array of line numbers into captions, and colours are read through colorOf. The caption
 * cases come from a data table that runs against one crossed assignment, so a pin shown on the
 * wrong label gives a wrong caption. Several tests call showView more than once, because the
 * picture keeps state between calls and the switch between 16-bit and 8-bit mode is part of what
 * they check.
 */
#include "gui/guitest.h"

#include "pins/pages/eprompicture.h"

#include <QComboBox>
#include <QLabel>

using namespace orv;

namespace {

// The index is the pin and the value its data line: with kCrossed, pins[3] becomes "D5". A
// negative value gives an empty string, the form a pin without a line takes. All 16 entries are
// filled even when wide is false.
EpromView viewOf(bool wide, std::array<int, 16> selections)
{
    EpromView v;
    v.wide = wide;
    for (std::size_t k = 0; k < 16; ++k)
        v.pins[k] = selections[k] < 0 ? QString() : QStringLiteral("D") + QString::number(selections[k]);
    return v;
}

constexpr std::array<int, 16> kIdentity{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// D0<->D8 crossed, D3 on line 5 and D5 on line 3, D15 without a line.
constexpr std::array<int, 16> kCrossed{8, 1, 2, 5, 4, 3, 6, 7, 0, 9, 10, 11, 12, 13, 14, -1};

QColor colorOf(const QLabel* l)
{
    // Reads the palette, so it sees a colour set there but not one set by a style sheet.
    return l->palette().color(QPalette::WindowText);
}

const QColor kGreen(0, 128, 0), kBlue(0, 0, 255), kPurple(128, 0, 128), kMaroon(128, 0, 0), kRed(255, 0, 0),
    kBlack(0, 0, 0);

} // namespace

class EpromPictureTest : public QObject {
    Q_OBJECT

private slots:
    void layoutNamesInBlackBeforeTheFirstShow()
    {
        // Declared before the picture so that it is destroyed after it; a parent destroyed first
        // would delete a child that lives on the stack.
        QWidget tab;
        EpromPicture picture(&tab);
        QCOMPARE(picture.objectName(), QStringLiteral("PANELEP16"));
        QCOMPARE(picture.size(), QSize(364, 481));
        QCOMPARE(picture.label(QStringLiteral("LBD11"))->text(), QStringLiteral("D11"));
        QCOMPARE(picture.label(QStringLiteral("LBGVPP"))->text(), QStringLiteral("GVPP"));
        QCOMPARE(colorOf(picture.label(QStringLiteral("LBA0"))), kBlack);
        QCOMPARE(picture.cb16()->count(), 16);
        QCOMPARE(picture.cb8()->count(), 8);
        QCOMPARE(picture.cb8()->itemText(7), QStringLiteral("D7"));
        // isHidden is true here only after an explicit hide, since a child of an unshown tab is
        // not hidden by default. Testing isVisible would prove nothing, as it is false for
        // everything on this tab.
        QVERIFY(picture.cb16()->isHidden());
    }

    void captions_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("color");
        // Values are streamed in the order the columns were added, while captions() fetches them
        // by column name.
        const auto row = [](const char* name, bool wide, const char* label, const char* caption, QColor c) {
            QTest::newRow(name) << wide << QString::fromLatin1(label) << QString::fromLatin1(caption) << c;
        };
        row("16/left row 14 carries PIN0", true, "LBD0", "D8", kBlue);
        row("16/left row 15 carries PIN8", true, "LBD8", "D0", kBlue);
        row("16/right row 20 carries PIN4", true, "LBD4", "D4", kBlue);
        row("16/PIN3 on line 5", true, "LBD3", "D5", kBlue);
        row("16/PIN15 without a line", true, "LBD15", "", kBlue);
        row("16/address", true, "LBA20", "A20", kGreen);
        row("16/enable", true, "LBE", "E", kPurple);
        row("16/program", true, "LBGVPP", "GVPP", kMaroon);
        row("16/supply", true, "LBVCC", "VCC", kRed);
        row("16/ground", true, "LBVSS2", "VSS", kBlack);
        // Labels keep their object names in 8-bit mode but take on other pins, and the colour goes
        // with the new role: LBE is a purple "E" in 16-bit mode and here a blue "D8", because
        // kCrossed[0] is 8.
        row("8/left row 11 carries PIN0", false, "LBE", "D8", kBlue);
        row("8/left row 12 carries PIN1", false, "LBVSS1", "D1", kBlue);
        row("8/left row 13 carries PIN2", false, "LBGVPP", "D2", kBlue);
        row("8/right row 14 carries PIN3", false, "LBD7", "D5", kBlue);
        row("8/right row 13 carries PIN4", false, "LBD15", "D4", kBlue);
        row("8/right row 12 carries PIN5", false, "LBVSS2", "D3", kBlue);
        row("8/right row 11 carries PIN6", false, "LBA20", "D6", kBlue);
        row("8/right row 10 carries PIN7", false, "LBA16", "D7", kBlue);
        row("8/left row 14 is ground", false, "LBD0", "VSS", kBlack);
        row("8/right row 1 is supply", false, "LBA19", "VCC", kRed);
        row("8/right row 7 is program", false, "LBA13", "GVPP", kMaroon);
        row("8/right row 9 is enable", false, "LBA15", "E", kPurple);
        row("8/left row 1 is A15", false, "LBA18", "A15", kGreen);
        row("8/right row 2 is A14", false, "LBA8", "A14", kGreen);
        // These rows expect the colour left by the earlier 16-bit view, so they depend on
        // captions() showing that view first.
        row("8/rows 15 to 21 empty, colour kept", false, "LBD11", "", kBlue);
        row("8/right row 21 empty, colour kept", false, "LBVCC", "", kRed);
    }

    void captions()
    {
        QFETCH(bool, wide);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(QColor, color);
        QWidget tab;
        EpromPicture picture(&tab);
        // The tab starts in 16-bit mode, so the 8-bit layout follows a 16-bit one.
        picture.showView(viewOf(true, kIdentity));
        picture.showView(viewOf(wide, kCrossed));
        QLabel* l = picture.label(label);
        // Stops the test before a null label is dereferenced if a row names a label the picture
        // does not have.
        QVERIFY(l);
        QCOMPARE(l->text(), caption);
        QCOMPARE(colorOf(l), color);
    }

    void labelsStandBesideThePicture()
    {
        QWidget tab;
        EpromPicture picture(&tab);
        picture.showView(viewOf(true, kIdentity));
        const QLabel* left = picture.label(QStringLiteral("LBA18"));
        const QLabel* right = picture.label(QStringLiteral("LBVCC"));
        // QRect::right() is the last column inside the rectangle, so adding 1 gives the edge. A
        // picture 126 wide at x 118 covers columns 118 to 243, which leaves the left captions
        // ending just before it and the right ones starting at 245.
        QCOMPARE(left->geometry().right() + 1, 116);
        QCOMPARE(left->y(), 43);
        QCOMPARE(right->x(), 245);
        QCOMPARE(right->y(), 440);
        // A longer caption still ends at the picture.
        picture.showView(viewOf(false, kIdentity));
        QCOMPARE(picture.label(QStringLiteral("LBA18"))->geometry().right() + 1, 116);
    }

    void pictureFollowsTheMode()
    {
        QWidget tab;
        EpromPicture picture(&tab);
        auto* shown = picture.findChild<QLabel*>(QStringLiteral("IMGEPATUAL"));
        const auto* p16 = picture.findChild<QLabel*>(QStringLiteral("IMGEP16"));
        const auto* p8 = picture.findChild<QLabel*>(QStringLiteral("IMGEP8"));
        QCOMPARE(shown->pos(), QPoint(118, 32));
        QCOMPARE(p16->pixmap().size(), QSize(126, 432));
        picture.showView(viewOf(false, kIdentity));
        QCOMPARE(shown->pixmap().toImage(), p8->pixmap().toImage());
        picture.showView(viewOf(true, kIdentity));
        QCOMPARE(shown->pixmap().toImage(), p16->pixmap().toImage());
        // Without this the two comparisons above would also hold if both modes had the same
        // picture.
        QVERIFY(p16->pixmap().toImage() != p8->pixmap().toImage());
        // The background is left out: the picture's corners are transparent.
        QCOMPARE(qAlpha(p16->pixmap().toImage().pixel(0, 0)), 0);
    }

    void backToSixteenBitsRestoresEveryCaptionAndColour()
    {
        QWidget tab;
        EpromPicture a(&tab), b(&tab);
        a.showView(viewOf(true, kCrossed));
        b.showView(viewOf(true, kIdentity));
        // The detour leaves 8-bit captions and colours on shared labels, which the last call must
        // replace completely to match a, which never left 16-bit mode.
        b.showView(viewOf(false, kIdentity));
        b.showView(viewOf(true, kCrossed));
        // The search starts at a rather than at the tab, because the tab holds both pictures and
        // their labels share object names.
        for (const QLabel* la : a.findChildren<QLabel*>()) {
            if (!a.label(la->objectName()))
                continue; // the heading and the pictures
            const QLabel* lb = b.label(la->objectName());
            QCOMPARE(lb->text(), la->text());
            QCOMPARE(colorOf(lb), colorOf(la));
        }
    }
};

ORV_GUI_TEST_MAIN(EpromPictureTest)
#include "eprompicture_test.moc"
