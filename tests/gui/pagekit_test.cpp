/*
 * Checks the building blocks that tool pages share: the context with its texts, filters and
 * colours, the guarded tool run, the path and size fields, and the outcome table. Fixtures supply
 * a context whose lock, gauge and ui the test can inspect. A ToolRun takes the lock and sets the
 * busy state when constructed, pumps events while it works, and undoes both in its destructor, so
 * many tests use inner scopes to decide when a run ends. Fields are driven through queued dialog
 * answers or direct edits and judged by path, focus, colour and recorded messages.
 */
#include "gui/pagetest.h"

#include "app/mainpages.h"

#include "pagekit/builtintexts.h"
#include "pagekit/fields.h"
#include "pagekit/outcomes.h"
#include "pagekit/pagehelpers.h"
#include "pagekit/toolpage.h"
#include "pagekit/toolrun.h"
#include "platform/core/errors.h"
#include "platform/filedialog.h"
#include "platform/gauge.h"
#include "platform/guard.h"
#include "shell/focuscolors.h"
#include "shell/mainstate.h"
#include "shell/tform1.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace orv;

namespace {

// A page whose one button runs a tool that lets messages through once.
class LockPage : public ToolPage {
public:
    // The run is a local of the click handler, so it holds the lock until the handler returns,
    // including the time spent in pumpNow(). A click delivered during that pump enters the same
    // handler again and finds its own run inactive.
    LockPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
    {
        button = new QPushButton(tab);
        button->setObjectName(QStringLiteral("BTNRUN"));
        onClick(button, [this] {
            ToolRun run(this->context());
            if (!run.active()) {
                ++turnedAway;
                return;
            }
            ++runs;
            // Lets events through at once, without waiting for the pump interval.
            run.pumpNow();
        });
    }
    QPushButton* button;
    int runs = 0;
    int turnedAway = 0;
};

// The buttons and gauge a run takes over.
struct RunFixture : test::TestPageContext {
    // Must stay the first member: the widgets below take it as their parent, and members are
    // initialised in the order they are declared.
    QWidget* tab = addTab("TSRUN");
    QPushButton* action = new QPushButton(QStringLiteral("Run"), tab);
    QPushButton* stop = new QPushButton(QStringLiteral("Stop"), tab);
    Gauge* own = new Gauge(tab);
    // Stop begins disabled, as it is when idle, so a test can see the run enable it and disable it
    // again.
    RunFixture() { stop->setEnabled(false); }
    // Builds a new spec on each call, so a test may change its copy. keepBusy decides only what
    // happens to the buttons after an error.
    ToolRunSpec spec(bool keepBusy = false)
    {
        return {.action = action,
                .busyCaption = QStringLiteral("Busy"),
                .stop = stop,
                .gauges = {own},
                .keepBusyAfterError = keepBusy};
    }
};

} // namespace

class PageKitTest : public QObject {
    Q_OBJECT
private slots:
    void contextTexts();
    void contextIsWhatTheWindowGivesItsPages();
    void aSecondRunIsTurnedAway();
    void aClickDuringARunReturnsAtOnce();
    void busyStateDuringTheRun();
    void aRunCanLeaveGauge1Alone();
    void stopDuringAPumpEndsTheProgressAtOnce();
    void errorBoxResetsGaugesAndBusyState_data();
    void errorBoxResetsGaugesAndBusyState();
    void progressPumpsAtMostEvery15ms_data();
    void progressPumpsAtMostEvery15ms();
    void pathFieldExistsMeansAFile();
    void pathFieldOpenButtonAndFilters();
    void pathFieldChecksTheChosenFile_data();
    void pathFieldChecksTheChosenFile();
    void builtinTextsAndChooseExistingFile();
    void pathFieldFocusColours();
    void sizeInput();
    void outcomeTable();
};

void PageKitTest::contextTexts()
{
    test::TestPageContext f;
    QCOMPARE(f.context.rt("MS44"), QStringLiteral("File not found..."));
    QCOMPARE(f.context.lt("MS61"), f.language.table.text(QStringLiteral("MS61")));
    // Without this the comparison above would also hold if both lookups gave an empty text.
    QVERIFY(!f.context.lt("MS61").isEmpty());
    QCOMPARE(f.context.mdRomFilter, QStringLiteral("MD ROMs ( *.BIN, *.MD )|*.bin;*.md|All files ( *.* )|*.*"));
    QCOMPARE(f.context.smsRomFilter, QStringLiteral("SMS ROMs ( *.SMS )|*.sms|All files ( *.* )|*.*"));
    f.context.message("MS44");
    QCOMPARE(f.ui().messages, QStringList{QStringLiteral("File not found...")});
}

// Compares the test context with the one a real main window builds. If the two drifted apart, page
// tests would pass with texts, filters or colours that the program does not use.
void PageKitTest::contextIsWhatTheWindowGivesItsPages()
{
    test::TestPageContext f;
    TForm1 window{mainWindowPages()}; // starts with the English file the fixture wrote
    const PageContext* pages = pageContextOf(window);
    QVERIFY(pages);
    // Goes through every known key in both tables, so a key added later is compared without
    // changing this test.
    for (const TextKey& k : textKeys()) {
        const QString key = QString::fromLatin1(k.key);
        QCOMPARE(f.language.table.text(key), pages->language->table.text(key));
        QCOMPARE(f.language.runtime.text(key), pages->language->runtime.text(key));
    }
    QCOMPARE(f.context.mdRomFilter, pages->mdRomFilter);
    QCOMPARE(f.context.smsRomFilter, pages->smsRomFilter);
    QCOMPARE(f.context.logColors.error, pages->logColors.error);
    QCOMPARE(f.context.logColors.ok, pages->logColors.ok);
    QCOMPARE(f.context.focusColor, state().focusColor);
    QCOMPARE(f.context.unfocusedColor, state().unfocusedColor);
}

void PageKitTest::aSecondRunIsTurnedAway()
{
    RunFixture f;
    {
        ToolRun first(f.context, f.spec());
        QVERIFY(first.active());
        QCOMPARE(f.lock.current(), &first);
        f.own->setProgress(40);
        {
            // A list tool or not, the second run touches nothing of the first.
            ToolRun second(f.context, {.gauges = {f.own}});
            QVERIFY(!second.active());
            QCOMPARE(f.lock.current(), &first);
        }
        QCOMPARE(f.own->progress(), 40);
        QVERIFY(!f.action->isEnabled());
        QCOMPARE(f.action->text(), QStringLiteral("Busy"));
    }
    // The lock is free again only after the first run's destructor, not when the refused run went
    // away.
    QVERIFY(!f.lock.held());
    ToolRun again(f.context);
    QVERIFY(again.active());
}

void PageKitTest::aClickDuringARunReturnsAtOnce()
{
    test::TestPage<LockPage> f("TSRUN");
    // The first click starts a run, its pump calls this hook, and the hook clicks again. That
    // inner click is turned away before it can pump, so the nesting stops there with runs at 1 and
    // turnedAway at 1.
    f.ui().onProcessEvents = [&] { f.page->button->click(); };
    f.page->button->click();
    QCOMPARE(f.page->runs, 1);
    QCOMPARE(f.page->turnedAway, 1);
    QVERIFY(!f.lock.held());
    // The hook is removed so the next click is an ordinary one, which raises runs to 2 and shows
    // that the lock was given back.
    f.ui().onProcessEvents = nullptr;
    f.page->button->click();
    QCOMPARE(f.page->runs, 2);
}

void PageKitTest::busyStateDuringTheRun()
{
    RunFixture f;
    // A maximum of 10 leaves room for the 4 set here and the 9 set during the run, both of which
    // must be seen to go back to 0.
    f.gauge1->setMaxValue(10);
    f.gauge1->setProgress(4);
    f.own->setProgress(3);
    {
        ToolRun run(f.context, f.spec());
        QCOMPARE(f.gauge1->progress(), 0); // both start from 0
        QCOMPARE(f.own->progress(), 0);
        QVERIFY(!f.action->isEnabled());
        QCOMPARE(f.action->text(), QStringLiteral("Busy"));
        QVERIFY(f.stop->isEnabled());
        f.gauge1->setProgress(9);
        f.own->setProgress(9);
        // Marking output as written says nothing about errors; the two flags are kept apart.
        run.markWrote();
        QVERIFY(run.wroteOutput());
        QVERIFY(!run.hadErrors());
    }
    QCOMPARE(f.gauge1->progress(), 0);
    QCOMPARE(f.own->progress(), 0);
    QVERIFY(f.action->isEnabled());
    QCOMPARE(f.action->text(), QStringLiteral("Run"));
    QVERIFY(!f.stop->isEnabled());
}

void PageKitTest::aRunCanLeaveGauge1Alone()
{
    RunFixture f;
    f.gauge1->setMaxValue(10);
    f.gauge1->setProgress(4);
    ToolRunSpec spec = f.spec();
    // Takes only gauge1 out of the reset. The gauge listed in the spec still starts from 0.
    spec.leaveGauge1 = true;
    {
        ToolRun run(f.context, spec);
        QCOMPARE(f.gauge1->progress(), 4);
        QCOMPARE(f.own->progress(), 0);
        f.gauge1->setProgress(10); // the tool's end state
    }
    // The 10 stays after the run has ended, so a tool can leave its final state on view.
    QCOMPARE(f.gauge1->progress(), 10);
}

// Checks that a stop asked for while events are pumped is returned by that same progress call, not
// by the one after it.
void PageKitTest::stopDuringAPumpEndsTheProgressAtOnce()
{
    RunFixture f;
    ToolRun run(f.context, f.spec());
    const ProgressFn progress = run.progress(f.own);
    int calls = 0;
    int callsAtPump = -1;
    f.ui().onProcessEvents = [&] {
        callsAtPump = calls;
        f.lock.requestStop(); // what a Stop button does
    };
    // 2^40 bytes in steps of 4096 make 2^28 calls, about 268 million, so the first pump comes long
    // before the loop could finish by itself.
    const std::uint64_t total = 1ull << 40;
    bool goOn = true;
    for (std::uint64_t done = 0; goOn && done < total; done += 4096) {
        // Counted before the call so the two numbers can be compared. If call 500 pumps,
        // callsAtPump is 500 and the loop ends with calls at 500; a stop noticed one call late
        // would give 501.
        ++calls;
        goOn = progress(done, total);
    }
    QVERIFY(!goOn);
    QCOMPARE(f.ui().processEventsCalls, 1);
    QCOMPARE(callsAtPump, calls); // the call that pumped is the one that said stop
    QVERIFY(run.stopRequested());
    // A stop request lasts: later calls on the same run also say not to go on.
    QVERIFY(!run.pumpIfDue());
    // Read while the run is still alive, because its end would set the gauge back to 0.
    QVERIFY(f.own->progress() > 0);
}

void PageKitTest::errorBoxResetsGaugesAndBusyState_data()
{
    QTest::addColumn<bool>("keepBusy");
    QTest::newRow("idle again") << false;
    QTest::newRow("kept busy for the Stop handler") << true;
}

void PageKitTest::errorBoxResetsGaugesAndBusyState()
{
    QFETCH(bool, keepBusy);
    RunFixture f;
    // The error passes through the run's destructor first, and then runGuarded puts its text in
    // the error box and returns false. The run therefore has to notice by itself that it is ending
    // through an error.
    const bool ok = runGuarded([&] {
        ToolRun run(f.context, f.spec(keepBusy));
        f.gauge1->setMaxValue(10);
        f.gauge1->setProgress(7);
        f.own->setProgress(5);
        throw PlatformError("Cannot open file /x.bin");
    });
    QVERIFY(!ok);
    QCOMPARE(f.ui().errors, QStringList{QStringLiteral("Cannot open file /x.bin")});
    QCOMPARE(f.gauge1->progress(), 0);
    QCOMPARE(f.own->progress(), 0);
    QVERIFY(!f.lock.held());
    // Gauges and lock are released in both rows; only the buttons differ. With keepBusy the action
    // stays disabled under "Busy" and Stop stays enabled.
    QCOMPARE(f.action->isEnabled(), !keepBusy);
    QCOMPARE(f.action->text(), keepBusy ? QStringLiteral("Busy") : QStringLiteral("Run"));
    QCOMPARE(f.stop->isEnabled(), keepBusy);

    // A run that ends normally inside a handler already unwinding another error
    // is not taken for an error of its own.
    f.action->setEnabled(true);
    // Put back by hand, since the row that keeps busy has left the action disabled and renamed.
    f.action->setText(QStringLiteral("Run"));
    struct EndsInUnwinding {
        RunFixture& f;
        bool keepBusy;
        // Constructed and destroyed while the outer error is already unwinding.
        // std::uncaught_exceptions() is 1 at the start of this run and still 1 at its end, so
        // merely asking whether an exception is in flight would mistake it for a failed run. Only
        // a rise in that count belongs to the run.
        ~EndsInUnwinding() { ToolRun run(f.context, f.spec(keepBusy)); }
    };
    runGuarded([&] {
        EndsInUnwinding guard{f, keepBusy};
        throw PlatformError("again");
    });
    // Holds for the keepBusy row too, because a run that ended normally restores the buttons
    // whatever that setting is.
    QVERIFY(f.action->isEnabled());
    QCOMPARE(f.action->text(), QStringLiteral("Run"));
}

void PageKitTest::progressPumpsAtMostEvery15ms_data()
{
    QTest::addColumn<bool>("throughProgress");
    QTest::newRow("progress callback") << true;
    QTest::newRow("pumpIfDue") << false;
}

void PageKitTest::progressPumpsAtMostEvery15ms()
{
    QFETCH(bool, throughProgress);
    RunFixture f;
    QElapsedTimer clock;
    // Started before the run is constructed, so the measured time covers every interval between
    // pumps and the upper limit below cannot come out too low.
    clock.start();
    ToolRun run(f.context, f.spec());
    const ProgressFn progress = run.progress(f.own);
    qint64 calls = 0;
    while (clock.elapsed() < 80) {
        // Both ways of pumping must keep to the same interval. The total is huge, so the progress
        // callback is far from done throughout the loop.
        const bool goOn = throughProgress ? progress(static_cast<std::uint64_t>(calls), 1ull << 40) : run.pumpIfDue();
        QVERIFY(goOn);
        ++calls;
    }
    const qint64 elapsed = clock.elapsed();
    const int pumps = f.ui().processEventsCalls;
    // A tight loop of calls, and a pump only when 15 ms have passed since the last.
    QVERIFY2(calls > 100 * pumps, qPrintable(QStringLiteral("%1 calls, %2 pumps").arg(calls).arg(pumps)));
    QVERIFY(pumps >= 1);
    // The division rounds down: with an interval of 15 ms, 80 ms allow at most 5 pumps. A slow
    // machine raises the limit along with the time.
    QVERIFY2(pumps <= elapsed / ToolRun::kPumpIntervalMs, qPrintable(QString::number(pumps)));

    // A progress that never pumps moves the gauge all the same.
    const int before = f.ui().processEventsCalls;
    const ProgressFn quiet = run.progress(f.own, ToolRun::Pumping::Never);
    QElapsedTimer again;
    again.start();
    // 20 ms is longer than the interval, so a progress that was allowed to pump would have done so
    // by now.
    while (again.elapsed() < 20)
        QVERIFY(quiet(50, 100));
    QCOMPARE(f.ui().processEventsCalls, before);
    QCOMPARE(f.own->progress(), 50);
    // The gauge takes its maximum from the total passed in, so 50 of 100 is stored as those two
    // numbers.
    QCOMPARE(f.own->maxValue(), 100);
}

void PageKitTest::pathFieldExistsMeansAFile()
{
    test::TestPageContext f;
    QWidget* tab = f.addTab("TSINFO");
    PathField field(tab, f.context, {.edit = "EDTINFO", .button = "BTNOPENINFO", .dialog = "OpenInfo"});
    f.window.show();
    f.window.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below would fail without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));

    const QString file = f.env.file(QStringLiteral("game.bin"));
    test::writeAll(file, "x");
    QDir(f.env.dir.path()).mkdir(QStringLiteral("folder.bin"));
    // A folder with a file-like name, a name with nothing behind it and an empty path all count as
    // no file.
    const struct {
        QString path;
        bool exists;
    } cases[] = {
        {file, true},
        {f.env.file(QStringLiteral("folder.bin")), false},
        {f.env.file(QStringLiteral("none.bin")), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        f.ui().messages.clear();
        // Moves the focus away from the edit before each case, or a focus left by the previous
        // case could be taken for the work of requireFile().
        f.control<QWidget>("BTNOPENINFO")->setFocus();
        field.setPath(c.path);
        QCOMPARE(field.exists(), c.exists);
        QCOMPARE(field.requireFile(), c.exists);
        // Exactly one message although both functions ran: exists() only answers, while
        // requireFile() also reports the missing file and moves the focus to the edit.
        QCOMPARE(f.ui().messages, c.exists ? QStringList() : QStringList{f.rt("MS44")});
        QCOMPARE(field.edit()->hasFocus(), !c.exists);
    }
}

void PageKitTest::pathFieldOpenButtonAndFilters()
{
    test::TestPageContext f;
    QWidget* tab = f.addTab("TSINFO");
    PathField md(tab, f.context, {.edit = "EDTA", .button = "BTNA", .dialog = "OpenA"});
    PathField sms(tab, f.context, {.edit = "EDTB", .button = "BTNB", .dialog = "OpenB", .filter = RomFilter::Sms});
    PathField custom(tab, f.context, {.edit = "EDTC", .dialog = "OpenC", .filter = RomFilter::Custom});
    // Set before languageLoaded(), which fills in the filters of the first two fields but must
    // leave a custom one as it is.
    custom.dialog()->setFilter(QStringLiteral("Schema|*.DPINS"));
    for (PathField* p : {&md, &sms, &custom})
        p->languageLoaded();
    QCOMPARE(md.dialog()->filter(), f.context.mdRomFilter);
    QCOMPARE(sms.dialog()->filter(), f.context.smsRomFilter);
    QCOMPARE(custom.dialog()->filter(), QStringLiteral("Schema|*.DPINS"));
    QVERIFY(!custom.button());
    QCOMPARE(f.control<FileDialog>("OpenA"), md.dialog());

    QSignalSpy chosen(&md, &PathField::chosen);
    md.setPath(QStringLiteral("/old.bin"));
    // No answer is queued, which the test's dialog treats as cancel: the path stays and chosen is
    // not emitted.
    f.control<QPushButton>("BTNA")->click(); // cancel
    QCOMPARE(md.path(), QStringLiteral("/old.bin"));
    QCOMPARE(chosen.count(), 0);
    f.ui().openFileAnswers.enqueue(QStringLiteral("/roms/new.md"));
    f.control<QPushButton>("BTNA")->click();
    QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("OpenA"));
    QCOMPARE(f.ui().dialogs.last().filter, f.context.mdRomFilter);
    QCOMPARE(md.path(), QStringLiteral("/roms/new.md"));
    QCOMPARE(chosen.count(), 1);
    // The first argument of the first emission, which is the new path.
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("/roms/new.md"));
}

// The first three columns configure the field, answer is what the dialog returns, and the last
// three are the expected results.
void PageKitTest::pathFieldChecksTheChosenFile_data()
{
    QTest::addColumn<bool>("checkChosen");
    QTest::addColumn<bool>("withSuffix"); // .missingSuffix = "HiRomNamed"
    QTest::addColumn<bool>("focusAfterChoice");
    QTest::addColumn<QString>("answer"); // "file", "folder", "none" (no such file), "" (cancel)
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("message"); // "" none, else the expected text
    QTest::addColumn<bool>("focus");

    const QString missing = QStringLiteral("File not found...");
    // Without the check, a name that has no file behind it is accepted and nothing is reported.
    QTest::newRow("unchecked takes any name") << false << false << false << "none" << true << "" << false;
    QTest::newRow("checked takes a file") << true << false << false << "file" << true << "" << false;
    QTest::newRow("checked refuses a missing name") << true << false << false << "none" << false << missing << false;
    QTest::newRow("a folder is no file, suffix appended")
        << true << true << false << "folder" << false << missing + QStringLiteral(" (HI-ROM)") << false;
    QTest::newRow("focus after a refused choice") << true << false << true << "none" << false << missing << true;
    QTest::newRow("focus after a taken choice") << true << false << true << "file" << true << "" << true;
    // The focus option applies to a choice, whether taken or refused, but a cancel is no choice
    // and leaves the focus where it was.
    QTest::newRow("no focus after a cancel") << true << false << true << "" << false << "" << false;
}

void PageKitTest::pathFieldChecksTheChosenFile()
{
    QFETCH(bool, checkChosen);
    QFETCH(bool, withSuffix);
    QFETCH(bool, focusAfterChoice);
    QFETCH(QString, answer);
    QFETCH(bool, taken);
    QFETCH(QString, message);
    QFETCH(bool, focus);

    test::TestPageContext f;
    QWidget* tab = f.addTab("TSINFO");
    PathField field(tab, f.context,
                    {.edit = "EDTA",
                     .button = "BTNA",
                     .dialog = "OpenA",
                     .checkChosen = checkChosen,
                     .missingSuffix = withSuffix ? "HiRomNamed" : nullptr,
                     .focusAfterChoice = focusAfterChoice});
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    test::writeAll(f.env.file(QStringLiteral("file")), "x");
    QDir(f.env.dir.path()).mkdir(QStringLiteral("folder"));
    const QString chosenPath = answer.isEmpty() ? QString() : f.env.file(answer);
    if (!answer.isEmpty())
        f.ui().openFileAnswers.enqueue(chosenPath);

    QSignalSpy chosen(&field, &PathField::chosen);
    field.setPath(QStringLiteral("/old.bin"));
    // The focus starts on the button, so finding it in the edit afterwards means that browse()
    // moved it.
    field.button()->setFocus();
    field.browse();
    // A refused or cancelled choice keeps the old path and emits no signal.
    QCOMPARE(field.path(), taken ? chosenPath : QStringLiteral("/old.bin"));
    QCOMPARE(chosen.count(), taken ? 1 : 0);
    QCOMPARE(f.ui().messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(field.edit()->hasFocus(), focus);
}

void PageKitTest::builtinTextsAndChooseExistingFile()
{
    test::TestPageContext f;
    // A built-in key wins over the working copies; any other key is a working copy.
    QCOMPARE(f.context.text("Rom2Named"), QStringLiteral(" (ROM-2)"));
    QCOMPARE(f.context.text("MS44"), f.rt("MS44"));
    // A null key is allowed and gives a null text, so optional texts need no check by the caller.
    QVERIFY(f.context.text(nullptr).isNull());
    // The built-in lookup knows nothing of the working copies; only the context's text() falls
    // back to them.
    QVERIFY(builtinText("MS44").isNull());

    FileDialog dialog(QStringLiteral("OpenX"), f.addTab("TSINFO"));
    const QString file = f.env.file(QStringLiteral("game.bin"));
    test::writeAll(file, "x");
    f.ui().openFileAnswers.enqueue(file);
    QCOMPARE(chooseExistingFile(f.context, dialog, QStringLiteral("gone")), file);
    f.ui().openFileAnswers.enqueue(f.env.file(QStringLiteral("none.bin")));
    // A missing file and a cancel both return null. They differ in the message: of the three calls
    // only this one adds "gone", so the list checked below has a single entry.
    QVERIFY(chooseExistingFile(f.context, dialog, QStringLiteral("gone")).isNull());
    QVERIFY(chooseExistingFile(f.context, dialog, QStringLiteral("gone")).isNull()); // cancel
    QCOMPARE(f.ui().messages, QStringList{QStringLiteral("gone")});
    QCOMPARE(f.ui().dialogs.last().name, QStringLiteral("OpenX"));
}

void PageKitTest::pathFieldFocusColours()
{
    test::TestPageContext f;
    QWidget* tab = f.addTab("TSINFO");
    PathField field(tab, f.context, {.edit = "EDTINFO"});
    PathField plain(tab, f.context, {.edit = "EDTPLAIN", .focusColors = false});
    // Gives the field without focus colours a background of its own, so a change made by the focus
    // event would show.
    plain.edit()->setPalette(QPalette(Qt::red));
    QCOMPARE(backgroundOf(field.edit()), f.context.unfocusedColor);
    // Sent straight to the widget, so the window need not be shown or active for this test.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(field.edit(), &in);
    QCOMPARE(backgroundOf(field.edit()), 0xF3DEC5u);
    f.context.unfocusedColor = 0x00FF00; // read at the moment of the event
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(field.edit(), &out);
    QCOMPARE(backgroundOf(field.edit()), 0x00FF00u);
    const unsigned int before = backgroundOf(plain.edit());
    QApplication::sendEvent(plain.edit(), &in);
    QCOMPARE(backgroundOf(plain.edit()), before);
}

void PageKitTest::sizeInput()
{
    test::TestPageContext f;
    QWidget* tab = f.addTab("TSFillRom");
    // The default unit is an index into B, KB and MB, so 2 selects MB.
    SizeInput size(tab, f.context, {.edit = "EDTtamromfill", .unit = "CBtamromfill", .defaultUnit = 2});
    QCOMPARE(size.unit()->count(), 3);
    QCOMPARE(size.unit()->itemText(0), QStringLiteral("B"));
    QCOMPARE(size.unit()->itemText(1), QStringLiteral("KB"));
    QCOMPARE(size.unit()->itemText(2), QStringLiteral("MB"));
    QCOMPARE(size.unit()->currentIndex(), 2);
    QCOMPARE(f.control<QLineEdit>("EDTtamromfill"), size.edit());
    QCOMPARE(size.precheck(), rom::SizeCheck::Empty);
    size.edit()->setText(QStringLiteral("4"));
    // The unit is applied as a shift of 0, 10 or 20 bits: 4 with MB is 4194304 bytes, and 4 with
    // KB below is 4096.
    QCOMPARE(size.read().bytes, 4 << 20);
    size.unit()->setCurrentIndex(1);
    QCOMPARE(size.read().bytes, 4 << 10);
    size.edit()->setText(QStringLiteral("0"));
    QCOMPARE(size.read().check, rom::SizeCheck::Zero);
    // Zero is refused unless the caller allows it, and the same text then passes.
    QCOMPARE(size.read(rom::ZeroSize::Allow).check, rom::SizeCheck::Ok);
    size.edit()->setText(QStringLiteral("4x"));
    QCOMPARE(size.precheck(), rom::SizeCheck::NotDigits);
    size.clear();
    QVERIFY(size.text().isEmpty());
    size.edit()->setText(QStringLiteral("99999999999"));
    // The text is all digits, so it is not reported as NotDigits. A number this large is thrown as
    // an error instead of coming back as a check result.
    QVERIFY_THROWS_EXCEPTION(PlatformError, size.read());
}

void PageKitTest::outcomeTable()
{
    // Unlisted deliberately has no row in the table, to exercise the failing lookup.
    enum class Outcome { Done, Missing, Unlisted };
    constexpr std::array table{
        OutcomeText<Outcome>{Outcome::Done, "MS51", LogTone::Ok},
        OutcomeText<Outcome>{Outcome::Missing, "MS44", LogTone::Error, "EDTINFO"},
    };
    // The lookup also works at compile time. There a missing row would stop the build, because a
    // throw cannot be part of a constant expression.
    static_assert(outcomeText(table, Outcome::Done).tone == LogTone::Ok);
    QCOMPARE(outcomeText(table, Outcome::Missing).focus, "EDTINFO");
    // At run time a missing row throws std::logic_error, so an outcome without a text is noticed
    // instead of passing silently.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, outcomeText(table, Outcome::Unlisted));
}

// Supplies the program's main function. The moc output is included after it because the Q_OBJECT
// class is defined in a source file and not in a header.
ORV_GUI_TEST_MAIN(PageKitTest)
#include "pagekit_test.moc"
