// The address-pin tabs through their own buttons in the main window, offscreen:
// the 8-bit permutation of a 64 MiB image into a 64 MB memory and the 16-bit
// one into a 1 GB memory, each against `cp` of the bytes it writes, measured in
// the same run; and the cost of a refresh tick when nothing changed.
#include "benchutil.h"

#include "pins/core/addresspins.h"

#include "app/mainpages.h"
#include "pins/pages/addresspinspage16.h"
#include "pins/pages/addresspinspage8.h"
#include "platform/appdir.h"
#include "platform/scriptedui.h"
#include "shell/tform1.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace orv;

namespace {

// One address tab reached through object names, so the same code drives the 8-bit and the 16-bit
// tab. The pin boxes share a prefix followed by their number: with "PINA", pin 3 is "PINA3".
struct Tab {
    TForm1& form;
    const char* size;
    const char* source;
    const char* action;
    const char* pinPrefix;

    // The name and the type must both match a widget of the form: findChild returns null
    // otherwise, and the callers use the pointer directly.
    template <typename T> T* get(const QString& name) const { return form.findChild<T*>(name); }
    QComboBox* pin(int k) const { return get<QComboBox>(QString::fromLatin1(pinPrefix) + QString::number(k)); }

    void prepare(const fs::path& sourcePath, int sizeIndex, const std::vector<int>& wiring) const
    {
        get<QLineEdit>(QString::fromLatin1(source))->setText(QString::fromStdString(sourcePath.string()));
        auto* box = get<QComboBox>(QString::fromLatin1(size));
        box->setCurrentIndex(sizeIndex);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand. This comes before the pins are set, in the order a user would work: size first,
        // then wiring.
        emit box->activated(sizeIndex);
        // Entry k of the wiring is the list index selected in pin box k. Boxes beyond the end of
        // the wiring keep their selection.
        for (std::size_t k = 0; k < wiring.size(); ++k)
            pin(static_cast<int>(k))->setCurrentIndex(wiring[k]);
    }
    void click() const { get<QPushButton>(QString::fromLatin1(action))->click(); }
};

// Deletes the two files a run leaves beside its source: source64.bin leads to "source64 ( Swapped
// A-pins ).bin" and "source64 ( Swapped A-pins ) A-MAP.TXT". A missing file is no error, so this
// also works before the first run.
void removeOutputs(const fs::path& source)
{
    std::error_code ec;
    const fs::path stem = source.parent_path() / source.stem();
    fs::remove(stem.string() + " ( Swapped A-pins ).bin", ec);
    fs::remove(stem.string() + " ( Swapped A-pins ) A-MAP.TXT", ec);
}

// Straight wiring with two pairs exchanged near the top. With 26 lines, entries 25 and 24 trade
// places, then 12 and 23, and the rest stay as they are. At least 16 lines are needed to keep the
// four positions distinct.
std::vector<int> crossed(int lines)
{
    std::vector<int> pins(static_cast<std::size_t>(lines));
    std::iota(pins.begin(), pins.end(), 0);
    std::swap(pins[static_cast<std::size_t>(lines - 1)], pins[static_cast<std::size_t>(lines - 2)]);
    std::swap(pins[12], pins[static_cast<std::size_t>(lines - 3)]);
    return pins;
}

std::vector<int> reversed(int lines)
{
    std::vector<int> pins(static_cast<std::size_t>(lines));
    // Counting up from the back puts the highest number first: 26 lines give 25, 24 and so on down
    // to 0.
    std::iota(pins.rbegin(), pins.rend(), 0);
    return pins;
}

std::vector<int> shuffled(int lines)
{
    std::vector<int> pins(static_cast<std::size_t>(lines));
    std::iota(pins.begin(), pins.end(), 0);
    // The fixed seed repeats the same wiring in each run of the program, so its timings can be
    // compared.
    std::mt19937 rng(20240601u);
    std::shuffle(pins.begin(), pins.end(), rng);
    return pins;
}

// The engine alone on the same wiring, for what the tab adds to it.
double engineMs(const fs::path& source, pins::AddressWidth width, int sizeIndex, const std::vector<int>& wiring,
                int runs)
{
    // The same source, size index and wiring as the tab run must be passed in, or the two times
    // would describe different jobs. The outputs are removed in the untimed step before each run.
    pins::AddressRequest r;
    r.source = source;
    r.width = width;
    r.sizeIndex = sizeIndex;
    r.pins = wiring;
    return bench::medianMs(
        runs, [&] { pins::permuteAddressLines(r); }, [&] { removeOutputs(source); });
}

// Prints the tab against cp, then the engine against both. With tab 120 ms, engine 100 ms and cp
// 80 ms the ratios are 1.50, 1.25 and 1.20.
void reportTab(const char* name, double tab, double engine, double cp, double goal)
{
    bench::report(name, tab, cp, goal);
    std::printf("    engine alone %.1f ms (%.2f x cp); the tab run is %.2f x the engine\n", engine, engine / cp,
                tab / engine);
}

long peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, hence the division. It is the peak of the whole process so
    // far, so earlier runs count in it too.
    return usage.ru_maxrss / 1024;
}

// Counts the pumps and the time spent in them.
class TimingUi : public ScriptedUserInterface {
public:
    void processEvents() override
    {
        QElapsedTimer t;
        t.start();
        ScriptedUserInterface::processEvents();
        spentNs += t.nsecsElapsed();
        ++pumps;
    }
    // Both totals keep growing until main zeroes them, so a printed figure covers all repeats of a
    // measurement and not just the last.
    qint64 spentNs = 0;
    int pumps = 0;
};

// The longest stretch without a message pump during `body`, in ms.
double longestGapMs(ScriptedUserInterface& ui, const std::function<void()>& body)
{
    QElapsedTimer clock;
    double longest = 0;
    qint64 last = 0;
    clock.start();
    // Each pump ends the stretch that began at the previous one. Pumps at 10 and 40 ms in a body
    // of 45 ms give stretches of 10, 30 and 5 ms, so the result is 30.
    ui.onProcessEvents = [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, static_cast<double>(now - last) / 1e6);
        last = now;
    };
    body();
    // The tail after the last pump counts as well; a body that never pumps yields its whole
    // duration.
    longest = std::max(longest, static_cast<double>(clock.nsecsElapsed() - last) / 1e6);
    // The hook refers to local variables by reference, so it must be gone before they are.
    ui.onProcessEvents = {};
    return longest;
}

void tickCost(const char* name, AddressPinsPage* page)
{
    // One refresh is too short to time alone, so each round times 20,000 calls and divides. The
    // median of the seven rounds ignores a few disturbed ones.
    constexpr int kTicks = 20000;
    std::vector<double> rounds;
    for (int r = 0; r < 7; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kTicks; ++i)
            page->refresh();
        const auto t1 = std::chrono::steady_clock::now();
        rounds.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kTicks);
    }
    std::sort(rounds.begin(), rounds.end());
    const double us = rounds[rounds.size() / 2];
    std::printf("%-48s %9.3f us                            goal <= 50 us  %s\n", name, us, us <= 50 ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    // Set before the window is built, so anything looked up in the program folder from then on
    // finds the temporary one.
    setProgramFolderForTests(folder.path());
    TimingUi ui;
    TForm1 form{mainWindowPages()};
    form.show();
    QApplication::processEvents();
    // The handler acts only on the first paint. Calling it here makes sure the welcome has come up
    // before the messages are cleared, whether or not the offscreen window was painted.
    form.FormPaint();
    ui.messages.clear(); // the welcome

    const Tab tab8{form, "CBADTAM", "EDTROMAD8BITS", "BTNACTIONAD8BITS", "PINA"};
    const Tab tab16{form, "CBADTAM16", "EDTROMAD16BITS", "BTNACTIONAD16BITS", "PIN16A"};

    tickCost("8-bit address tab, refresh tick, no change", form.findChild<AddressPins8Page*>());
    tickCost("16-bit address tab, refresh tick, no change", form.findChild<AddressPins16Page*>());

    const fs::path dir = bench::scratchDir();
    const fs::path copies = dir / "cp";
    {
        const fs::path source = dir / "source64.bin";
        bench::writePatternFile(source, 64ull << 20);
        const double cp = bench::cpMs({source}, copies);
        const struct {
            const char* name;
            std::vector<int> wiring;
        } runs[] = {
            {"8-bit address tab, 64 MiB into 64 MB, crossed", crossed(26)},
            {"8-bit address tab, 64 MiB into 64 MB, reversed", reversed(26)},
            {"8-bit address tab, 64 MiB into 64 MB, random", shuffled(26)},
        };
        for (const auto& run : runs) {
            // Size index and wiring length belong together: 26 lines address 2^26 bytes, the 64
            // MiB of the source.
            tab8.prepare(source, 15, run.wiring);
            // Overwritten by each run, so the printed gap is that of the last of the five, while
            // ms is their median.
            double gap = 0;
            const double ms = bench::medianMs(
                5, [&] { gap = longestGapMs(ui, [&] { tab8.click(); }); }, [&] { removeOutputs(source); });
            reportTab(run.name, ms, engineMs(source, pins::AddressWidth::Bits8, 15, run.wiring, 5), cp, 2.0);
            std::printf("    longest stretch without a pump: %.1f ms; %d pumps took %.1f ms in all runs\n", gap,
                        ui.pumps, static_cast<double>(ui.spentNs) / 1e6);
            ui.pumps = 0;
            ui.spentNs = 0;
        }
        // Outputs are otherwise removed only before a run, so those of the last one are still
        // there.
        removeOutputs(source);
        std::error_code ec;
        fs::remove(source, ec);
    }
    {
        const fs::path source = dir / "source1g.bin";
        bench::writePatternFile(source, 1ull << 30);
        const double cp = bench::cpMs({source}, copies, 3);
        // Here 29 lines suffice for 1 GiB, because each address selects a 16-bit word: 2^29 words
        // of 2 bytes.
        tab16.prepare(source, 19, crossed(29));
        double gap = 0;
        const double ms = bench::medianMs(
            3, [&] { gap = longestGapMs(ui, [&] { tab16.click(); }); }, [&] { removeOutputs(source); });
        // The goal of 0 makes report leave out the verdict.
        reportTab("16-bit address tab, 1 GiB into 1 GB, crossed", ms,
                  engineMs(source, pins::AddressWidth::Bits16, 19, crossed(29), 3), cp, 0);
        std::printf("    longest stretch without a pump: %.1f ms; %d pumps took %.1f ms in all runs; peak resident "
                    "set %ld MiB (the source's mapped pages count in it)\n",
                    gap, ui.pumps, static_cast<double>(ui.spentNs) / 1e6, peakRssMiB());
        removeOutputs(source);
        std::error_code ec;
        fs::remove(source, ec);
    }
    // A message naming the map file counts as a normal end. Others go to stderr and leave the exit
    // code at 0.
    for (const QString& m : ui.messages)
        if (!m.contains(QStringLiteral("A-MAP.TXT")))
            std::fprintf(stderr, "a run ended with: %s\n", qPrintable(m));
    return 0;
}
