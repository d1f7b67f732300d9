// The batch checksum: the sum over an image in memory against a memcpy of the
// same buffer, and the whole tab run over 8 images of 32 MiB against `cp`.
#include "benchutil.h"

#include "platform/appdir.h"
#include "platform/scriptedui.h"
#include "romtools/core/header.h"
#include "shell/tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using namespace orv;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    {
        std::vector<std::uint8_t> image(64u << 20), copy(64u << 20);
        std::mt19937 rng(1);
        for (auto& b : image)
            b = static_cast<std::uint8_t>(rng());
        std::memcpy(copy.data(), image.data(), image.size());   // fault both buffers in first
        volatile std::uint16_t sink = 0;
        const double sum = bench::medianMs(9, [&] { sink = md::MegaDriveChecksum(image); });
        const double mem = bench::medianMs(9, [&] { std::memcpy(copy.data(), image.data(), image.size()); });
        (void)sink;
        std::printf("%-48s %9.2f ms   memcpy %6.2f ms   %5.2f x memcpy   goal <= 1.00  %s\n",
                    "MegaDriveChecksum, 64 MiB in memory", sum, mem, sum / mem, sum <= mem ? "ok" : "MISSED");
    }

    const fs::path dir = bench::scratchDir();
    std::vector<fs::path> sources;
    for (int i = 0; i < 8; ++i) {
        sources.push_back(dir / ("rom" + std::to_string(i) + ".bin"));
        bench::writePatternFile(sources.back(), 32u << 20, static_cast<std::uint32_t>(i + 1));
    }
    const double cp = bench::cpMs(sources, dir / "cp", 5);

    const auto removeCopies = [&] {
        for (const auto& s : sources) {
            std::error_code ec;
            fs::remove(dir / (s.stem().string() + " ( Fixed_CS ).bin"), ec);
        }
    };
    const double engine = bench::medianMs(5, [&] {
        for (const auto& s : sources)
            md::copyWithFixedChecksum(s, dir / (s.stem().string() + " ( Fixed_CS ).bin"), true);
    }, removeCopies);
    bench::report("checksum copy engine alone, 8 x 32 MiB", engine, cp, 1.25);

    QTemporaryDir folder;
    setProgramFolderForTests(folder.path());
    struct TimedUi : ScriptedUserInterface {
        double ms = 0;
        void processEvents() override
        {
            const auto t0 = std::chrono::steady_clock::now();
            ScriptedUserInterface::processEvents();
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
    } ui;
    TForm1 form;
    auto* list = form.findChild<QListWidget*>(QStringLiteral("ListCS"));
    for (const auto& s : sources)
        list->addItem(QString::fromStdString(s.string()));
    form.findChild<QCheckBox*>(QStringLiteral("CBTAMCS"))->setChecked(true);
    auto* run = form.findChild<QPushButton*>(QStringLiteral("BTNACTIONCS"));
    form.show();
    QApplication::processEvents();
    // Like the cp baseline, each run writes fresh files: the old copies are removed untimed.
    const auto removeOutputs = [&] {
        for (const auto& s : sources) {
            std::error_code ec;
            fs::remove(dir / (s.stem().string() + " ( Fixed_CS ).bin"), ec);
        }
    };
    const double ms = bench::medianMs(5, [&] { run->click(); }, removeOutputs);
    bench::report("batch checksum, 8 x 32 MiB, whole tab run", ms, cp, 1.25);
    std::printf("pump total %.1f ms over 5 runs\n", ui.ms);
    {
        auto* log = form.findChild<QWidget*>(QStringLiteral("LOGCSRE"));
        const double one = bench::medianMs(21, [&] { log->update(); QApplication::processEvents(); });
        std::printf("one pump with the log repainting: %.2f ms\n", one);
        const double idle = bench::medianMs(21, [&] { QApplication::processEvents(); });
        std::printf("one idle pump: %.3f ms\n", idle);
        auto* g = form.findChild<QWidget*>(QStringLiteral("GaugeCS"));
        const double gauge = bench::medianMs(21, [&] { g->repaint(); });
        std::printf("one gauge repaint: %.3f ms\n", gauge);
    }
    const double over = bench::medianMs(5, [&] { run->click(); });
    bench::report("  the same, replacing the previous copies", over, cp, 0);
    return 0;
}
