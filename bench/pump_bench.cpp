// What a pump costs in the main window during a run: the gauges moved and the
// messages let through, with and without a log line appended before it, on the
// smart split tab (a gauge of its own and a log pane) and on the batch
// checksum tab (a list, a gauge and a log pane). Every run of the tools pumps
// every ~15 ms, so a pump that paints much shows in their figures.

#include "benchutil.h"

#include "app/mainpages.h"
#include "platform/appdir.h"
#include "platform/gauge.h"
#include "platform/logpane.h"
#include "platform/scriptedui.h"
#include "shell/tform1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace orv;

namespace {

constexpr int kPumps = 200;

// Shows `page` and every tab above it.
void showTab(QWidget* page)
{
    for (QWidget* w = page; w && w->parentWidget(); w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(w);
}

// Microseconds per pump, the median of a few rounds of kPumps.
double microsPerPump(ScriptedUserInterface& ui, Gauge* gauge1, Gauge* tabGauge, LogPane* log)
{
    gauge1->setMaxValue(kPumps);
    tabGauge->setMaxValue(kPumps);
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        if (log)
            log->clearLog();
        ui.processEvents();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kPumps; ++i) {
            gauge1->setProgress(i);
            tabGauge->setProgress(i);
            if (log)
                log->appendLine(0x8000, QStringLiteral("OK: /home/user/roms/collection/game number %1.bin --> "
                                                       "( game number %1 ( Fixed_CS ).bin )")
                                            .arg(round * kPumps + i));
            ui.processEvents();
        }
        rounds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0 / kPumps);
    }
    return bench::median(rounds);
}

void benchTab(TForm1& form, ScriptedUserInterface& ui, const char* tab, const char* gauge, const char* log,
              const char* name)
{
    showTab(form.control<QWidget>(QString::fromLatin1(tab)));
    QApplication::processEvents();
    auto* gauge1 = form.control<Gauge>(QStringLiteral("Gauge1"));
    auto* tabGauge = form.control<Gauge>(QString::fromLatin1(gauge));
    auto* pane = form.control<LogPane>(QString::fromLatin1(log));
    const double gauges = microsPerPump(ui, gauge1, tabGauge, nullptr);
    const double withLine = microsPerPump(ui, gauge1, tabGauge, pane);
    constexpr double goal = 250;
    std::printf("%-48s %9.1f us   gauges alone %6.1f us   %5.2f x   goal <= %.0f us  %s\n", name, withLine, gauges,
                withLine / gauges, goal, withLine <= goal ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    setProgramFolderForTests(folder.path());
    ScriptedUserInterface ui;
    TForm1 form{mainWindowPages()};
    form.resize(1037, 602);
    form.show();
    benchTab(form, ui, "TSDIVSMART", "GaugeSMART", "LOGSmartRE", "pump with a log line, smart split tab");
    benchTab(form, ui, "TSCSMD", "GaugeCS", "LOGCSRE", "pump with a log line, batch checksum tab");
    return 0;
}
