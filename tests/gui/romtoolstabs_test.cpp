// The five ROM tool tabs in the main window: what the window adds to each
// page on its own (focus colours, captions, drop marks, a drop on the window).
#include "gui/guitest.h"

#include "app/mainpages.h"
#include "shell/droprouter.h"
#include "shell/focuscolors.h"
#include "shell/languagetexts.h"
#include "shell/tform1.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

using namespace orv;

namespace {

// Sends a bare mouse move, with no button held, to local point (2, 2) of the widget. sendEvent
// delivers it before returning, so a caller can check the drop marks on the very next line.
void moveOver(QWidget* w)
{
    // Qt delivers the mouse events of a scroll area to its viewport, so for a list box the event
    // is aimed there, as with a real pointer.
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(w))
        w = scroll->viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

// Every data row builds its own GuiEnv and then its own TForm1. The environment is declared first,
// so it is destroyed last and outlives the window that uses it.
class RomToolsTabsTest : public QObject {
    Q_OBJECT
private slots:
    void focusColours_data();
    void focusColours();
    void captions_data();
    void captions();
    void dropMarks_data();
    void dropMarks();
};

// The row is named after the control, so a failing run tells which box it was.
void RomToolsTabsTest::focusColours_data()
{
    QTest::addColumn<QString>("box");
    for (const char* name :
         {"EDTNomeConsole", "EDTInfoDirCopia", "EDTNomeDom",    "EDTNomeEstra", "EDTNumSerie",     "EDTCheckS",
          "EDTSupIO",       "EDTIniRom",       "EDTFimRom",     "EDTIniRam",    "EDTFimRam",       "EDTUseRam",
          "EDTRamOddB",     "EDTIniSRam",      "EDTFimSRam",    "EDTSupModem",  "EDTMemoRom",      "EDTSupReg",
          "CBsw1",          "CBsw2",           "EDTtamromfill", "CBtamromfill", "CBhex1",          "CBhex2",
          "EDTINISEG",      "EDTTAMSEG",       "CBSEG",         "EDTsaidajoin", "Arquivojoinsaida"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Focus events are sent straight to the box, so the window need not be shown or active. The box
// must go from white to the focus colour and back to white again.
void RomToolsTabsTest::focusColours()
{
    QFETCH(QString, box);
    test::GuiEnv env;
    TForm1 form{mainWindowPages()};
    auto* widget = form.control<QWidget>(box);
    QVERIFY(widget);
    QCOMPARE(backgroundOf(widget), 0xFFFFFFu);
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(widget, &in);
    QCOMPARE(backgroundOf(widget), 0xF3DEC5u);
    QApplication::sendEvent(widget, &out);
    QCOMPARE(backgroundOf(widget), 0xFFFFFFu);
}

// Pairs a control's object name with the key of the language text it must show.
void RomToolsTabsTest::captions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    const char* rows[][2] = {
        {"BTNOPENINFO", "BT04"}, {"BTNSAVEINFO", "BT05"},    {"LBNOMECONSOLE", "TX21"},   {"LBSUPREG", "TX38"},
        {"BTNACTIONSB", "BT07"}, {"LBODD", "TX05"},          {"LBLIST2", "TX01"},         {"BTNACTIONFILL", "BT08"},
        {"LBTAMFINROM", "TX06"}, {"LBPREENCHER", "TX07"},    {"BTNACTIONDIVSEG", "BT14"}, {"LBINIBYTE", "TX20"},
        {"LBTAMPART2", "TX12"},  {"BTNACTIONJOIN", "BT09"},  {"BTNPATHJOIN", "BT17"},     {"LBDIROUT", "TX08"},
        {"LBFILEOUT", "TX09"},   {"CBsobrescrever", "TX10"}, {"LBLISTJOIN", "TX02"}};
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
}

void RomToolsTabsTest::captions()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    test::GuiEnv env;
    TForm1 form{mainWindowPages()};
    QWidget* w = form.control<QWidget>(control);
    QVERIFY(w);
    // Rows may name only labels and buttons, check boxes included: anything that is not a QLabel
    // is read as a QAbstractButton without a null check.
    const QString text =
        qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : qobject_cast<QAbstractButton*>(w)->text();
    QCOMPARE(text, lt(key.toLatin1().constData()));
}

// The target travels as an int and is cast back to DropRouter::Target in the test. The first
// clearer of a row is also the one tried with a real mouse event, so no list may be empty.
void RomToolsTabsTest::dropMarks_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("clearers"); // every named control of the tab whose movement clears the marks
    QTest::newRow("swap") << "TSByteSwap"
                          << "ListSWAP" << int(DropRouter::SwapList)
                          << QStringList{"LBLIST2",  "BTNACTIONSB", "LBODD",    "BTNADDSB",
                                         "BTNDELSB", "BTNCLEARSB",  "LOGSWAPRE"};
    QTest::newRow("fill") << "TSFillRom"
                          << "ListFILL" << int(DropRouter::FillList)
                          << QStringList{"MemoFILL",   "LBLIST3",   "BTNCLEARFILL",  "BTNDELFILL",
                                         "BTNADDFILL", "LOGFILLRE", "BTNACTIONFILL", "EDTtamromfill"};
    QTest::newRow("extract") << "TSDIVSEG"
                             << "ListSEG" << int(DropRouter::SegList)
                             << QStringList{"LBLIST4",         "BTNADDSEG",  "BTNDELSEG", "BTNCLEARSEG", "LOGSEGRE",
                                            "BTNACTIONDIVSEG", "LBTAMPART2", "LBINIBYTE", "EDTTAMSEG",   "EDTINISEG"};
    QTest::newRow("join") << "TSJOINVARIOS"
                          << "ListBox1" << int(DropRouter::JoinList)
                          << QStringList{"BTNADDJOIN",  "LBLISTJOIN",   "BTNDELJOIN",       "BTNCLEARJOIN",
                                         "LBDIROUT",    "BTNOPENJOIN",  "BTNACTIONJOIN",    "LBFILEOUT",
                                         "BTNPATHJOIN", "EDTsaidajoin", "Arquivojoinsaida", "CBsobrescrever",
                                         "LOGJOINRE"};
    QTest::newRow("batch checksum") << "TSCSMD"
                                    << "ListCS" << int(DropRouter::CsList)
                                    << QStringList{"LBLIST1",    "BTNADDCS", "BTNDELCS",
                                                   "BTNCLEARCS", "LOGCSRE",  "CBTAMCS"};
}

// Works in two halves: first real mouse moves and a drop on the window, then direct pointerOver()
// calls that sort all the tab's named controls into those that clear the mark and those that leave
// it.
void RomToolsTabsTest::dropMarks()
{
    QFETCH(QString, tab);
    QFETCH(QString, list);
    QFETCH(int, target);
    QFETCH(QStringList, clearers);
    test::GuiEnv env;
    TForm1 form{mainWindowPages()};
    auto* box = form.control<QListWidget>(list);
    moveOver(box);
    QVERIFY(form.router()->isMarked(DropRouter::Target(target)));
    // The drop goes to the window, not to the list; the mark set by the move just before decides
    // which list takes the two files.
    form.WMDropFiles({QStringLiteral("/roms/a.bin"), QStringLiteral("/roms/b.bin")});
    QCOMPARE(box->count(), 2);
    moveOver(form.control<QWidget>(clearers.first()));
    QVERIFY(!form.router()->isMarked(DropRouter::Target(target)));

    // Every other control of the tab leaves the mark; the tab itself clears it.
    QWidget* page = form.control<QWidget>(tab);
    QStringList cleared;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Unnamed children and Qt's own inner widgets, whose names begin with "qt_", are not in
        // the table. The list itself sets the mark, so it is left out too.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || w == box)
            continue;
        // The mark is set again before each control. Without this, the first clearer would leave
        // it off and every control after it would seem to clear it.
        form.router()->pointerOver(box);
        form.router()->pointerOver(w);
        if (!form.router()->isMarked(DropRouter::Target(target)))
            cleared << w->objectName();
    }
    // findChildren() gives the controls in tree order and the table has its own, so both are
    // sorted. The clearers may be sorted only here, after first() has been used above.
    cleared.sort();
    clearers.sort();
    QCOMPARE(cleared, clearers);
    form.router()->pointerOver(box);
    form.router()->pointerOver(page);
    QVERIFY(!form.router()->isMarked(DropRouter::Target(target)));
}

ORV_GUI_TEST_MAIN(RomToolsTabsTest)
#include "romtoolstabs_test.moc"
