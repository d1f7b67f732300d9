// The split, HI/LO and compare tabs through their own buttons, offscreen, each
// against its baseline in the same run, taking turns round after round: the
// HI/LO split, the HI/LO join and a simple split into 8 parts against `cp` of
// the bytes they write; the compare of two 32 MiB images with 1 % of the bytes
// differing, its whole report shown and saved, against `cmp -l a b > file`.
// Then how the window answers during a compare: the longest time between two
// message passes, and how long a Stop takes to end the run.
#include "benchutil.h"

#include "app/mainpages.h"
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
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using namespace orv;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void line(const char* name, double ms, const char* baseline, double base, double goal)
{
    const double ratio = ms / base;
    std::printf("%-48s %9.1f ms   %s %8.1f ms   %5.2f x   goal <= %.2f  %s\n", name, ms, baseline, base, ratio, goal,
                ratio <= goal ? "ok" : "MISSED");
    std::fflush(stdout);
}

void removeIfThere(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
}

// b: a copy of a with on average every 100th byte changed.
void writeComparePair(const fs::path& a, const fs::path& b, std::uint64_t size)
{
    bench::writePatternFile(a, size, 7);
    std::vector<char> data(size);
    std::ifstream(a, std::ios::binary).read(data.data(), static_cast<std::streamsize>(size));
    std::mt19937 rng(2);
    for (std::uint64_t i = rng() % 100; i < size; i += 1 + rng() % 199)
        data[i] = static_cast<char>(data[i] ^ (1 + rng() % 255));
    std::ofstream(b, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(size));
}

// cmp exits with 1 when the files differ, which they do.
double cmpMs(const std::string& command)
{
    return bench::medianMs(1, [&] {
        if (std::system(command.c_str()) == -1)
            std::fprintf(stderr, "failed: %s\n", command.c_str());
    });
}

void removeJoinOutputs(const fs::path& dir)
{
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("HI-LO") != std::string::npos)
            removeIfThere(e.path());
}

struct Window {
    ScriptedUserInterface ui;
    TForm1 form{mainWindowPages()};
    template <typename T> T* get(const char* name) const { return form.findChild<T*>(QString::fromLatin1(name)); }
    void set(const char* edit, const fs::path& path) const
    {
        get<QLineEdit>(edit)->setText(QString::fromStdString(path.string()));
    }
    double click(const char* button) const
    {
        return bench::medianMs(1, [&] { get<QPushButton>(button)->click(); });
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    setProgramFolderForTests(programFolder.path());
    Window w;
    w.form.show();
    QApplication::processEvents();

    const fs::path dir = bench::scratchDir();
    const fs::path image = dir / "image.bin", hi = dir / "image ( HI ).bin", lo = dir / "image ( LO ).bin";
    bench::writePatternFile(image, 64u << 20, 3);
    const fs::path rom1 = dir / "rom1.bin", rom2 = dir / "rom2.bin", report = dir / "report.txt";
    writeComparePair(rom1, rom2, 32u << 20);
    const std::string cmpCommand =
        "cmp -l '" + rom1.string() + "' '" + rom2.string() + "' > '" + (dir / "cmp.txt").string() + "'";

    w.set("EDTdivhilo", image);
    w.set("EDTfilediv1", image);
    w.get<QLineEdit>("EDTfiletam")->setText(QStringLiteral("8"));
    w.get<QComboBox>("CBtam")->setCurrentIndex(2);
    w.set("EDTcomp1", rom1);
    w.set("EDTcomp2", rom2);

    std::vector<double> cp, split, join, parts, cmp, compare;
    for (int round = 0; round < 5; ++round) {
        cp.push_back(bench::cpMs({image}, dir / "cp", 1));
        removeIfThere(hi);
        removeIfThere(lo);
        split.push_back(w.click("BTNACTIONDIVHILO"));
        w.set("EDThi", hi);
        w.set("EDTlo", lo);
        removeJoinOutputs(dir);
        join.push_back(w.click("BTNACTIONHILO"));
        for (int n = 1; n <= 8; ++n)
            removeIfThere(dir / (std::string(n < 10 ? "00000" : "0000") + std::to_string(n) + "_image.bin"));
        parts.push_back(w.click("BTNACTIONDIV"));
        removeIfThere(dir / "cmp.txt");
        cmp.push_back(cmpMs(cmpCommand));
        removeIfThere(report);
        w.ui.saveFileAnswers << QString::fromStdString(report.string());
        compare.push_back(bench::medianMs(1, [&] {
            w.get<QPushButton>("BTNACTIONCOMP")->click();
            w.get<QPushButton>("btnsavecomp")->click();
        }));
    }
    line("HI/LO split, 64 MiB, through the tab", median(split), "cp", median(cp), 1.25);
    line("HI/LO join, 2 x 32 MiB, through the tab", median(join), "cp", median(cp), 1.25);
    line("simple split, 64 MiB in 8 parts, through the tab", median(parts), "cp", median(cp), 1.25);
    line("compare 2 x 32 MiB, 1 % differ, shown and saved", median(compare), "cmp -l", median(cmp), 1.5);
    w.ui.messages.removeDuplicates();
    std::printf("  (report %llu bytes; messages: %s)\n", static_cast<unsigned long long>(fs::file_size(report)),
                w.ui.messages.join(QStringLiteral(" / ")).toStdString().c_str());

    // The longest stretch without a message pass, from the click to the end.
    QElapsedTimer clock;
    double longest = 0, last = 0;
    w.ui.onProcessEvents = [&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        longest = std::max(longest, now - last);
        last = now;
    };
    clock.start();
    w.get<QPushButton>("BTNACTIONCOMP")->click();
    longest = std::max(longest, static_cast<double>(clock.nsecsElapsed()) / 1e6 - last);
    std::printf("%-48s %9.1f ms                                goal <= 100   %s\n",
                "compare: longest time without a message pass", longest, longest <= 100 ? "ok" : "MISSED");

    // Stop in the middle of a run: from its click to the run's return.
    double stopAt = -1;
    int pumps = 0;
    w.ui.onProcessEvents = [&] {
        if (++pumps == 3) {
            stopAt = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            w.get<QPushButton>("btnstopcomp")->click();
        }
    };
    clock.restart();
    w.get<QPushButton>("BTNACTIONCOMP")->click();
    const double stopMs = static_cast<double>(clock.nsecsElapsed()) / 1e6 - stopAt;
    w.ui.onProcessEvents = nullptr;
    std::printf("%-48s %9.1f ms                                goal <= 250   %s\n",
                "compare: Stop to the end of the run", stopMs, stopAt >= 0 && stopMs <= 250 ? "ok" : "MISSED");

    for (const auto& e : fs::directory_iterator(dir))
        removeIfThere(e.path());
    return 0;
}
