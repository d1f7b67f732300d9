// The log panes as a user scrolls and selects them: after each line the pane
// shows its last line from the start, the bars agree with what is drawn, and
// the text can be selected and copied.
#include "gui/guitest.h"

#include "app/mainpages.h"
#include "platform/logpane.h"
#include "platform/rtf.h"
#include "shell/appwindows.h"
#include "shell/expand.h"
#include "shell/tform1.h"
#include "shell/tform3.h"

#include <QClipboard>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

using namespace orv;
using orv::test::GuiEnv;

namespace {

// Marks at both ends of a line far wider than the pane, blanks between.
QString wideLine(int i)
{
    return QStringLiteral("MMMMMM") + QString(400, QLatin1Char(' ')) + QStringLiteral("WWWWWW ") + QString::number(i);
}

// Whether anything other than the white background is drawn in `area`.
bool inked(const QImage& image, const QRect& area)
{
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

QImage shot(LogPane* pane)
{
    QApplication::processEvents();
    return pane->viewport()->grab().toImage();
}

// The band the last line is drawn in: the bottom of the text.
QRect lastLineBand(LogPane* pane)
{
    const int lines = static_cast<int>(pane->lines().size() - pane->firstVisibleLine());
    const int height = pane->fontMetrics().lineSpacing();
    return QRect(0, 4 + (lines - 1) * height, pane->viewport()->width(), height);
}

} // namespace

class LogPaneTest : public QObject {
    Q_OBJECT
private slots:
    void everyAppendShowsTheStartOfTheLastLine_data();
    void everyAppendShowsTheStartOfTheLastLine();
    void theViewFollowsTheThumb();
    void theScreenShowsWhatAWholePaintDraws_data();
    void theScreenShowsWhatAWholePaintDraws();
    void aHiddenPaneShowsItsLastLineWhenShown();
    void selectAndCopy();
    void textLimitKeepsWholeLines();
    void aLongLogExpandsAndSavesWhole();
};

void LogPaneTest::everyAppendShowsTheStartOfTheLastLine_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::newRow("tool log") << false;
    QTest::newRow("log viewer") << true;
}

void LogPaneTest::everyAppendShowsTheStartOfTheLastLine()
{
    QFETCH(bool, viewer);
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    createSecondaryWindows();
    LogPane* log = form.control<LogPane>(QStringLiteral("LOGCSRE"));
    LogPane* pane = viewer ? form3()->richFull() : log;
    QWidget* window = viewer ? static_cast<QWidget*>(form3()) : static_cast<QWidget*>(&form);
    window->show();
    for (int i = 0; i < 60; ++i) {
        if (viewer) {
            log->appendLine(i % 2 ? 255 : 0x8000, wideLine(i));
            expandLog(log);
            window->show();
        } else {
            pane->appendLine(i % 2 ? 255 : 0x8000, wideLine(i));
        }
        if (i % 15 != 14)
            continue;
        const QImage image = shot(pane);
        QCOMPARE(pane->horizontalScrollBar()->value(), pane->horizontalScrollBar()->minimum());
        QVERIFY(pane->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(pane->verticalScrollBar()->value(), pane->verticalScrollBar()->maximum());
        // The start of the last line is drawn at the left; its end is out of view.
        const QRect band = lastLineBand(pane);
        QVERIFY(inked(image, QRect(0, band.top(), 40, band.height())));
        QVERIFY(!inked(image, QRect(band.width() - 40, band.top(), 40, band.height())));
        QVERIFY(band.bottom() < image.height());
    }
}

void LogPaneTest::theViewFollowsTheThumb()
{
    GuiEnv env;
    LogPane pane;
    pane.resize(300, 120);
    pane.show();
    for (int i = 0; i < 20; ++i)
        pane.appendLine(0, wideLine(i));
    QScrollBar* bar = pane.horizontalScrollBar();
    QApplication::processEvents(); // the bars take their room
    const QRect band = lastLineBand(&pane);
    const QRect left(0, band.top(), 40, band.height()), right(band.width() - 60, band.top(), 60, band.height());
    // Thumb at the right: the line ends show.
    bar->setValue(bar->maximum());
    QImage image = shot(&pane);
    QVERIFY(!inked(image, left));
    QVERIFY(inked(image, right));
    // One step left from there keeps the ends in view; the start comes back at the left end.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QVERIFY(bar->value() > 0);
    QVERIFY(inked(shot(&pane), right));
    bar->setValue(bar->minimum());
    image = shot(&pane);
    QVERIFY(inked(image, left));
    QVERIFY(!inked(image, right));
}

void LogPaneTest::theScreenShowsWhatAWholePaintDraws_data()
{
    QTest::addColumn<int>("linesPerPump");
    QTest::addColumn<int>("linesBack"); // arrow presses up after the lines, then as many down
    QTest::newRow("a line at each pump") << 1 << 0;
    QTest::newRow("three lines at each pump") << 3 << 0;
    QTest::newRow("more lines than the view holds") << 40 << 0;
    QTest::newRow("a few lines back and forth") << 2 << 3;
}

// An append moves what is on the screen and draws only the new rows, and a bar
// repaints only when it looks different: after any mix of appends, pumps and
// scrolls the screen holds what a whole paint draws.
void LogPaneTest::theScreenShowsWhatAWholePaintDraws()
{
    QFETCH(int, linesPerPump);
    QFETCH(int, linesBack);
    GuiEnv env;
    LogPane pane;
    pane.resize(300, 150);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    // What the screen shows of `w`, and what a whole paint of it draws.
    const auto screen = [&](QWidget* w) {
        QApplication::processEvents();
        const QPoint at = w->mapTo(&pane, QPoint(0, 0));
        return pane.screen()
            ->grabWindow(pane.winId(), at.x(), at.y(), w->width(), w->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto wholePaint = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto same = [&] {
        QScrollBar* bar = pane.verticalScrollBar();
        return screen(pane.viewport()) == wholePaint(pane.viewport()) &&
               (!bar->isVisible() || screen(bar) == wholePaint(bar));
    };
    for (int i = 0; i < 60; ++i) {
        pane.appendLine(i % 2 ? 255 : 0x8000, QStringLiteral("line %1 of the run").arg(i));
        if (i % linesPerPump == linesPerPump - 1)
            QVERIFY2(same(), qPrintable(QString::number(i)));
    }
    for (int i = 0; i < linesBack; ++i) {
        QTest::keyClick(&pane, Qt::Key_Up);
        QVERIFY(same());
    }
    for (int i = 0; i < linesBack; ++i) {
        QTest::keyClick(&pane, Qt::Key_Down);
        QVERIFY(same());
    }
    QCOMPARE(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
}

void LogPaneTest::aHiddenPaneShowsItsLastLineWhenShown()
{
    GuiEnv env;
    LogPane pane;
    for (int i = 0; i < 500; ++i)
        pane.appendLine(0x8000, wideLine(i));
    pane.resize(320, 200);
    pane.show();
    QApplication::processEvents();
    QCOMPARE(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
    QCOMPARE(pane.horizontalScrollBar()->value(), 0);
    QVERIFY(inked(shot(&pane), lastLineBand(&pane)));
}

void LogPaneTest::selectAndCopy()
{
    GuiEnv env;
    LogPane pane;
    pane.resize(400, 200);
    pane.show();
    pane.appendLine(255, QStringLiteral("first line"));
    pane.appendLine(0x8000, QStringLiteral("second line"));
    QCOMPARE(pane.toPlainText(), QStringLiteral("first line\nsecond line"));
    QVERIFY(pane.selectedText().isEmpty());

    // A drag from the start of the first line to the start of the second.
    const int height = pane.fontMetrics().lineSpacing();
    QTest::mousePress(pane.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 4 + height / 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 4 + height + height / 2),
                     pane.viewport()->mapToGlobal(QPointF(4, 4 + height + height / 2)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4 + height + height / 2),
                        pane.viewport()->mapToGlobal(QPointF(4, 4 + height + height / 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &release);
    QCOMPARE(pane.selectedText(), QStringLiteral("first line\n"));

    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first line\nsecond line"));
    // Selecting changes no line or colour.
    QCOMPARE(pane.lines(),
             (QList<LogLine>{{QStringLiteral("first line"), 255}, {QStringLiteral("second line"), 0x8000}}));
}

void LogPaneTest::textLimitKeepsWholeLines()
{
    GuiEnv env;
    LogPane pane;
    pane.setTextLimit(12);
    pane.appendLine(0, QStringLiteral("12345"));  // 6 with its line end
    pane.appendLine(0, QStringLiteral("123456")); // 13: not taken
    pane.appendLine(0, QStringLiteral("1234"));   // 11
    QCOMPARE(pane.toPlainText(), QStringLiteral("12345\n1234"));
    pane.clearLog();
    QVERIFY(pane.lines().isEmpty());
    QCOMPARE(pane.verticalScrollBar()->maximum(), 0);
}

void LogPaneTest::aLongLogExpandsAndSavesWhole()
{
    GuiEnv env;
    TForm1 form{mainWindowPages()};
    createSecondaryWindows();
    LogPane* log = form.control<LogPane>(QStringLiteral("LOGCSRE"));
    for (int i = 0; i < 10000; ++i)
        log->appendLine(i % 3 ? 0x8000 : 255, QStringLiteral("line %1").arg(i));
    expandLog(log);
    QCOMPARE(form3()->richFull()->lines(), log->lines());
    const QByteArray rtf = toRtf(form3()->richFull()->lines());
    QCOMPARE(rtf.count("\\par\r\n"), 10000);
    QCOMPARE(rtf.count("\\cf2 "), 3334); // red: black is the table's first colour
    QCOMPARE(toPlainText(form3()->richFull()->lines()).count("\r\n"), 9999);
}

ORV_GUI_TEST_MAIN(LogPaneTest)
#include "logpane_test.moc"
