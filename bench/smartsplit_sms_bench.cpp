// Tool pages run through their own handlers, offscreen, against `cp` of the
// same bytes: the smart split of a 64 MiB image holding 64 games (with how
// long the window waits for a pump and how soon Stop ends the run), and the
// Master System check and fix of a 1 MiB image.

#include "benchutil.h"
#include "gui/pagetest.h"
#include "pagekit/fields.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "romtools/pages/smartsplitpage.h"
#include "romtools/pages/smschecksumpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;
using namespace orv;

namespace {

constexpr std::uint64_t kSize = 64ull << 20;
constexpr std::uint64_t kGames = 64;

// The page at the main window's size (Gauge1 is below the tabs, as there), so
// a pump repaints what it repaints there.
void showAsTheMainWindow(test::TestPageContext& s)
{
    s.window.resize(1037, 602);
    s.window.show();
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void benchSmartSplit(const fs::path& dir)
{
    const fs::path outDir = dir / "split";
    fs::create_directories(outDir);
    const fs::path input = outDir / "multi.bin";
    bench::writeMultiGameFile(input, kSize, kGames);
    const fs::path copy = dir / "multi.bin";
    fs::copy_file(input, copy, fs::copy_options::overwrite_existing);
    const auto clean = [&] {
        for (const auto& e : fs::directory_iterator(outDir))
            if (e.path().filename() != "multi.bin")
                fs::remove(e.path());
    };

    test::TestPageContext s;
    auto* page = new SmartSplitPage(s.addTab("TSDIVSMART"), s.context);
    s.languageStep(*page);
    page->path()->setPath(fromPath(input));
    s.control<QCheckBox>("CBMenuSmart")->setChecked(false);
    auto* run = s.control<QPushButton>("BTNACTIONDIVSMART");
    showAsTheMainWindow(s);
    QApplication::processEvents();

    // The longest wait for a pump, from the click to the run's return.
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    s.ui().onProcessEvents = [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    };
    // Rounds of cp, the engine alone and the tab run in turn, so the drift of a
    // shared machine falls on all three alike.
    smartsplit::Options options;
    options.kinds[0] = options.kinds[1] = options.kinds[2] = true;
    options.skipMenuHeader = false;
    std::vector<double> cps, engine, tab, overEngine;
    for (int round = 0; round < 9; ++round) {
        cps.push_back(bench::cpMs({copy}, dir / "cp", 1));
        engine.push_back(bench::medianMs(
            1,
            [&] {
                smartsplit::runSmartSplit(input, options, {[](std::uint64_t, std::uint64_t) { return true; }, {}, {}});
            },
            clean));
        tab.push_back(bench::medianMs(
            1,
            [&] {
                clock.start();
                last = 0;
                run->click();
                longest = std::max(longest, clock.elapsed() - last);
            },
            clean));
        overEngine.push_back(tab.back() / engine.back());
    }
    const double cp = bench::median(cps);
    const double ms = bench::median(tab);
    const QString message = s.ui().messages.isEmpty() ? QString() : s.ui().messages.last();
    std::printf("  (%s; longest wait for a pump %lld ms, goal <= 100)\n",
                qPrintable(message.split(QLatin1Char('\r')).last()), static_cast<long long>(longest));
    bench::report("smart split engine alone, 64 games in 64 MiB", bench::median(engine), cp, 1.0);
    bench::report("smart split tab run, 64 games in 64 MiB", ms, cp, 1.25);
    std::printf("%-48s %9.2f x engine alone\n", "smart split tab run against the engine", bench::median(overEngine));

    // Stop in the middle of the run: how long until the handler returns.
    std::vector<double> stops;
    for (int i = 0; i < 5; ++i) {
        clean();
        qint64 stopAt = -1;
        s.ui().onProcessEvents = [&] {
            if (stopAt < 0 && clock.elapsed() >= 10 * (i + 1)) {
                stopAt = clock.elapsed();
                s.control<QPushButton>("BTNStopSMART")->click();
            }
        };
        clock.start();
        run->click();
        if (stopAt >= 0)
            stops.push_back(static_cast<double>(clock.elapsed() - stopAt));
    }
    std::sort(stops.begin(), stops.end());
    std::printf("%-48s %9.2f ms (worst %.2f)                goal <= 250  %s\n", "smart split Stop to return",
                stops.empty() ? -1.0 : stops[stops.size() / 2], stops.empty() ? -1.0 : stops.back(),
                !stops.empty() && stops.back() <= 250 ? "ok" : "MISSED");
    clean();
    fs::remove_all(outDir);
    fs::remove(copy);
}

void benchSmsChecksum(const fs::path& dir)
{
    const fs::path image = dir / "game.sms";
    {
        std::vector<std::uint8_t> data(1u << 20);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
        std::memcpy(data.data() + 0x7FF0, "TMR SEGA", 8);
        data[0x7FFF] = 0x42; // 1 MB
        writeFile(image, data);
    }
    test::TestPageContext s;
    auto* page = new SmsChecksumPage(s.addTab("TSCSSMS"), s.context);
    s.languageStep(*page);
    auto* open = s.control<QPushButton>("SpeedButton2");
    auto* fix = s.control<QPushButton>("BTNACTIONCSMS");
    showAsTheMainWindow(s);
    QApplication::processEvents();
    const double cp = bench::cpMs({image}, dir / "cp", 9);
    const double check = bench::medianMs(9, [&] {
        s.ui().openFileAnswers.enqueue(fromPath(image));
        open->click();
    });
    const double fixMs = bench::medianMs(9, [&] { fix->click(); });
    std::printf("  (fix %s)\n", fix->isEnabled() ? "enabled" : "disabled");
    std::printf("%-48s %9.2f ms  cp %7.2f ms               goal <= 20  %s\n", "Master System check, 1 MiB", check, cp,
                check <= 20 ? "ok" : "MISSED");
    std::printf("%-48s %9.2f ms  cp %7.2f ms               goal <= 20  %s\n", "Master System fix, 1 MiB", fixMs, cp,
                fixMs <= 20 ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const fs::path dir = bench::scratchDir();
    benchSmartSplit(dir);
    benchSmsChecksum(dir);
    return 0;
}
