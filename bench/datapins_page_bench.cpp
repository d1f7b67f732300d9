// The data-pin tab through its own handlers, in the whole window offscreen:
// the 16-bit re-wiring of 64 MiB by a click on BTNACTIONPINS against `cp` of
// the same bytes (taking turns round after round, as the page cache drifts),
// and a TIMEREPROM tick when nothing changed.
#include "benchutil.h"

#include "app/mainpages.h"
#include "pins/pages/datapinspage.h"
#include "platform/appdir.h"
#include "platform/scriptedui.h"
#include "shell/tform1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace fs = std::filesystem;
using namespace orv;

int main(int argc, char** argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);

    const fs::path dir = bench::scratchDir();
    const fs::path source = dir / "source64.bin";
    bench::writePatternFile(source, 64ull << 20);

    QTemporaryDir folder;
    setProgramFolderForTests(folder.path());
    ScriptedUserInterface ui;
    TForm1 form{mainWindowPages()};
    auto* page = form.findChild<DataPinsPage*>();
    form.show();
    QApplication::processEvents();
    page->timer()->stop(); // the ticks are timed below, one by one

    form.findChild<QLineEdit*>(QStringLiteral("EDTpins"))->setText(QString::fromStdString(source.string()));
    for (int k = 0; k < DataPinsPage::kPinCount; ++k)
        page->pin(k)->setCurrentIndex(DataPinsPage::kPinCount - 1 - k);
    auto* action = form.findChild<QPushButton*>(QStringLiteral("BTNACTIONPINS"));
    const auto removeOutputs = [&] {
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.path() != source)
                fs::remove_all(e.path());
    };

    ui.messages.clear(); // the welcome box
    std::vector<double> cp, tab;
    for (int round = 0; round < 7; ++round) {
        cp.push_back(bench::cpMs({source}, dir / "cp", 1));
        tab.push_back(bench::medianMs(
            1, [&] { action->click(); }, removeOutputs));
    }
    if (ui.messages.size() != 7 || !ui.errors.isEmpty())
        std::fprintf(stderr, "the data-pin run failed\n");
    bench::report("16-bit data-line permutation, 64 MiB, BTNACTIONPINS", bench::median(tab), bench::median(cp), 1.5);
    removeOutputs();

    // Ticks after the first have nothing new to show.
    page->TIMEREPROMTimer();
    std::vector<double> tickUs;
    for (int round = 0; round < 9; ++round) {
        constexpr int kTicks = 20000;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kTicks; ++i)
            page->TIMEREPROMTimer();
        const auto t1 = std::chrono::steady_clock::now();
        tickUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kTicks);
    }
    const double tick = bench::median(tickUs);
    std::printf("%-48s %9.3f us                          goal <= 50 us  %s\n", "TIMEREPROM tick, nothing changed", tick,
                tick <= 50 ? "ok" : "MISSED");
    return 0;
}
