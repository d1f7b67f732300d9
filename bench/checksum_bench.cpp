// The batch checksum: the sum over an image in memory against a memcpy of the
// same buffer, and the whole tab run over 8 images of 32 MiB against `cp` of
// the same files. The page cache drifts as gigabytes are written and removed,
// so cp, the engine and the tab run take turns, round after round; the tab is
// also compared with the engine round by round.
#include "benchutil.h"

#include "app/mainpages.h"
#include "platform/appdir.h"
#include "platform/scriptedui.h"
#include "romtools/core/header.h"
#include "shell/tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using namespace orv;

namespace {

void checksumAgainstMemcpy()
{
    std::vector<std::uint8_t> image(64u << 20), copy(64u << 20);
    std::mt19937 rng(1);
    for (auto& b : image)
        b = static_cast<std::uint8_t>(rng());
    std::memcpy(copy.data(), image.data(), image.size()); // fault both buffers in first
    volatile std::uint16_t sink = 0;
    const double sum = bench::medianMs(9, [&] { sink = md::MegaDriveChecksum(image); });
    const double mem = bench::medianMs(9, [&] { std::memcpy(copy.data(), image.data(), image.size()); });
    (void)sink;
    std::printf("%-48s %9.2f ms   memcpy %6.2f ms   %5.2f x memcpy   goal <= 1.00  %s\n",
                "MegaDriveChecksum, 64 MiB in memory", sum, mem, sum / mem, sum <= mem ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    checksumAgainstMemcpy();

    const fs::path dir = bench::scratchDir();
    std::vector<fs::path> sources;
    for (int i = 0; i < 8; ++i) {
        sources.push_back(dir / ("rom" + std::to_string(i) + ".bin"));
        bench::writePatternFile(sources.back(), 32u << 20, static_cast<std::uint32_t>(i + 1));
    }
    // Every run writes fresh copies: the previous ones are removed untimed.
    const auto removeCopies = [&] {
        for (const auto& s : sources) {
            std::error_code ec;
            fs::remove(dir / (s.stem().string() + " ( Fixed_CS ).bin"), ec);
        }
    };

    QTemporaryDir folder;
    setProgramFolderForTests(folder.path());
    ScriptedUserInterface ui;
    TForm1 form{mainWindowPages()};
    auto* list = form.findChild<QListWidget*>(QStringLiteral("ListCS"));
    for (const auto& s : sources)
        list->addItem(QString::fromStdString(s.string()));
    form.findChild<QCheckBox*>(QStringLiteral("CBTAMCS"))->setChecked(true);
    auto* run = form.findChild<QPushButton*>(QStringLiteral("BTNACTIONCS"));
    form.show();
    QApplication::processEvents();

    std::vector<double> cp, engine, tab;
    for (int round = 0; round < 7; ++round) {
        cp.push_back(bench::cpMs(sources, dir / "cp", 1));
        engine.push_back(bench::medianMs(
            1,
            [&] {
                for (const auto& s : sources)
                    md::copyWithFixedChecksum(s, dir / (s.stem().string() + " ( Fixed_CS ).bin"), true);
            },
            removeCopies));
        tab.push_back(bench::medianMs(
            1, [&] { run->click(); }, removeCopies));
    }
    bench::report("checksum copy engine alone, 8 x 32 MiB", bench::median(engine), bench::median(cp), 1.25);
    bench::report("batch checksum, 8 x 32 MiB, whole tab run", bench::median(tab), bench::median(cp), 1.25);
    // What the tab adds to the engine (log lines, gauges, pumps), from the
    // ratios of each round, so the drift between rounds cancels out.
    std::vector<double> overTab;
    for (std::size_t i = 0; i < tab.size(); ++i)
        overTab.push_back(tab[i] / engine[i]);
    const double over = bench::median(overTab);
    std::printf("%-48s %9.2f x engine alone              goal <= 1.05  %s\n",
                "batch checksum tab run against the engine", over, over <= 1.05 ? "ok" : "MISSED");
    removeCopies();
    return 0;
}
