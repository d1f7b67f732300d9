// Byte swap, fill, extract part, the multi-ROM join and the header editor,
// each through its tab's own button in the main window (offscreen), against
// `cp` of the bytes it writes and against its engine alone. The page cache
// drifts as files are written and removed, so cp, the engine and the tab take
// turns, round after round, and the tab is compared with the engine per round.
#include "benchutil.h"

#include "app/mainpages.h"
#include "platform/appdir.h"
#include "platform/core/helpers.h"
#include "platform/scriptedui.h"
#include "romtools/core/headerfields.h"
#include "romtools/core/join.h"
#include "romtools/core/swapfill.h"
#include "shell/tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace orv;

namespace {

// The vector is taken by value, so sorting leaves the caller's figures in round order, which the
// per-round comparison in reportTool depends on. It must hold at least one figure. Seven rounds
// give v[3], and an even count gives the upper of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Writes eight files, stem0.bin to stem7.bin, with a different last argument (1 to 8) for each,
// and returns them in index order. The same vector then serves as the tab's list, the engine's
// input and the cp baseline.
std::vector<fs::path> patternFiles(const fs::path& dir, const std::string& stem, std::uint64_t size)
{
    std::vector<fs::path> files;
    for (int i = 0; i < 8; ++i) {
        files.push_back(dir / (stem + std::to_string(i) + ".bin"));
        bench::writePatternFile(files.back(), size, static_cast<std::uint32_t>(i + 1));
    }
    return files;
}

// Finds each output again from its source and tag, so the tag must be the one the tool wrote with.
// A failed removal is ignored through the error_code, and before the first run there is simply
// nothing to remove.
void removeTagged(const std::vector<fs::path>& sources, const std::string& tag)
{
    for (const auto& s : sources) {
        std::error_code ec;
        fs::remove(TaggedOutputName(s.string(), tag), ec);
    }
}

// The three vectors grow together, one entry per round, so index i names the same round in each of
// them.
struct Figures {
    std::vector<double> cp, engine, tab;
};

// Rounds of cp of `baseline`, the engine and the tab's button, `clean` untimed before each.
Figures takeTurns(const std::vector<fs::path>& baseline, const fs::path& cpDir, const std::function<void()>& engine,
                  QPushButton* button, const std::function<void()>& clean)
{
    Figures f;
    for (int round = 0; round < 7; ++round) {
        f.cp.push_back(bench::cpMs(baseline, cpDir, 1));
        f.engine.push_back(bench::medianMs(1, engine, clean));
        // click() runs the connected handler before it returns, so the measured time covers the
        // whole handler. Here `clean` takes away the engine's outputs, so the tab creates its
        // files as the engine did instead of replacing them.
        f.tab.push_back(bench::medianMs(
            1, [&] { button->click(); }, clean));
    }
    // The last tab run has left its outputs behind, and the next tool should not start with them
    // on the disk.
    clean();
    return f;
}

void reportTool(const std::string& name, const Figures& f, int files)
{
    bench::report(name + ", engine alone", median(f.engine), median(f.cp), 0);
    bench::report(name + ", tab run", median(f.tab), median(f.cp), 1.25);
    // The ratio and the difference are taken inside each round and only then reduced to a median,
    // so drift between rounds largely cancels out. With 8 files, an engine time of 40 ms and a tab
    // time of 50 ms give 1.25 x and +1.25 ms per file. A negative figure means that the tab was
    // the faster one in that round.
    std::vector<double> over, perFile;
    for (std::size_t i = 0; i < f.tab.size(); ++i) {
        over.push_back(f.tab[i] / f.engine[i]);
        perFile.push_back((f.tab[i] - f.engine[i]) / files);
    }
    std::printf("%-48s %9.2f x engine alone   %+.2f ms per file\n", (name + ", tab against engine").c_str(),
                median(over), median(perFile));
    std::fflush(stdout);
}

// findChild gives null unless both the object name and the type match, and the callers use the
// result unchecked, so every name passed here must exist in the form with that widget type.
template <typename T> T* control(TForm1& form, const char* name)
{
    return form.findChild<T*>(QString::fromLatin1(name));
}

// Clears the list first, because ListSWAP is filled twice in one process and the eight large files
// must not be run again with the long list.
void fillList(TForm1& form, const char* list, const std::vector<fs::path>& files)
{
    auto* box = control<QListWidget>(form, list);
    box->clear();
    for (const auto& f : files)
        box->addItem(QString::fromStdString(f.string()));
}

void headerOpenAndSave(TForm1& form, ScriptedUserInterface& ui, const fs::path& dir)
{
    const fs::path image = dir / "big.md";
    bench::writePatternFile(image, 64u << 20, 7);
    const std::string tag = "( Edited_Header )";
    const auto clean = [&] {
        std::error_code ec;
        fs::remove(TaggedOutputName(image.string(), tag), ec);
    };
    auto* open = control<QPushButton>(form, "BTNOPENINFO");
    auto* save = control<QPushButton>(form, "BTNSAVEINFO");
    std::vector<double> opens, saves, cps;
    for (int round = 0; round < 7; ++round) {
        // The answer is queued before the click so that the path is waiting when the handler asks
        // for a file. Each round queues one for its one open.
        ui.openFileAnswers.enqueue(QString::fromStdString(image.string()));
        QElapsedTimer t;
        t.start();
        open->click();
        opens.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        cps.push_back(bench::cpMs({image}, dir / "cp", 1));
        // The save works on the image opened earlier in the same round, so the open has to come
        // first. Only the edited copy is removed between rounds, and the image itself stays.
        saves.push_back(bench::medianMs(
            1, [&] { save->click(); }, clean));
    }
    clean();
    // Opening is held to a fixed 5 ms and not to a multiple of cp, while saving, which writes a
    // whole copy, is compared with cp.
    const double o = median(opens);
    std::printf("%-48s %9.2f ms                                goal <= 5.00  %s\n", "header open, 64 MiB image", o,
                o <= 5.0 ? "ok" : "MISSED");
    bench::report("header save, 64 MiB image", median(saves), median(cps), 1.25);
}

// A second run over a long list finds every copy of the first one in place,
// and each copy is looked up among the sources the run has still to read.
// Replacing a file costs the file system far more than creating one (ext4
// writes the new data out at the rename), so the second run is set against
// the engine alone replacing the same copies.
void byteSwapLongList(TForm1& form, const fs::path& dir, const std::string& swapTag)
{
    const fs::path folder = dir / "many";
    fs::create_directories(folder);
    std::vector<fs::path> files;
    // With 2 bytes per file the whole list holds just 3,000 bytes, so the figures show the cost
    // per file and hardly any swapping.
    for (int i = 0; i < 1500; ++i) {
        files.push_back(folder / (std::to_string(i) + ".bin"));
        bench::writePatternFile(files.back(), 2, static_cast<std::uint32_t>(i + 1));
    }
    fillList(form, "ListSWAP", files);
    auto* run = control<QPushButton>(form, "BTNACTIONSB");
    const auto engine = [&] {
        for (const auto& s : files)
            rom::byteSwapFile(s, swapTag, "( NORMAL )", 0xFF);
    };
    std::vector<double> cps, first, second, engineSecond;
    for (int round = 0; round < 5; ++round) {
        cps.push_back(bench::cpMs(files, dir / "cp", 1));
        // The order of these three steps matters. The first click starts with the copies removed,
        // the second finds those it made, and the engine then replaces the same copies again,
        // which is why the last two have no cleaning step.
        first.push_back(bench::medianMs(
            1, [&] { run->click(); }, [&] { removeTagged(files, swapTag); }));
        second.push_back(bench::medianMs(1, [&] { run->click(); }));
        engineSecond.push_back(bench::medianMs(1, engine));
    }
    removeTagged(files, swapTag);
    bench::report("byte swap, 1,500 x 2 B, first run", median(first), median(cps), 0);
    bench::report("byte swap, 1,500 x 2 B, second run", median(second), median(cps), 0);
    // The limit is worked out from this run's own engine time: an engine median of 40 ms allows
    // the tab 50 ms.
    bench::reportAgainst("byte swap, 1,500 x 2 B, second run, tab", median(second), "engine", median(engineSecond),
                         1.25 * median(engineSecond));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const fs::path dir = bench::scratchDir();
    const auto eight = patternFiles(dir, "rom", 8u << 20);
    // The name gives the size and not the count: these are eight files of 4 MiB, 32 MiB in all.
    const auto four = patternFiles(dir, "half", 4u << 20);

    QTemporaryDir folder;
    // Set before the form is built, so the pages see the temporary folder from the start. The
    // folder and `ui` are declared before the form and therefore outlive it.
    setProgramFolderForTests(folder.path());
    ScriptedUserInterface ui;
    TForm1 form{mainWindowPages()};
    form.show();
    QApplication::processEvents();
    // These must equal the tags the tabs put in their output names, or removeTagged would miss the
    // tabs' files and later rounds would replace instead of create.
    const std::string swapTag = "( Swaped_Bytes )", fillTag = "( FILLED )", partTag = "( SEGMENT )";

    fillList(form, "ListSWAP", eight);
    reportTool("byte swap, 8 x 8 MiB",
               takeTurns(
                   eight, dir / "cp",
                   [&] {
                       for (const auto& s : eight)
                           rom::byteSwapFile(s, swapTag, "( NORMAL )", 0xFF);
                   },
                   control<QPushButton>(form, "BTNACTIONSB"), [&] { removeTagged(eight, swapTag); }),
               8);

    byteSwapLongList(form, dir, swapTag);

    fillList(form, "ListFILL", four);
    control<QLineEdit>(form, "EDTtamromfill")->setText(QStringLiteral("8"));
    // The sources are the 4 MiB files but each output is 8 MiB, so the baseline copies `eight`,
    // the number of bytes written. The "8" in the edit matches the engine's 8u << 20.
    reportTool("fill, 8 x 4 -> 8 MiB",
               takeTurns(
                   eight, dir / "cp",
                   [&] {
                       for (const auto& s : four)
                           rom::fillFile(s, 8u << 20, 0xFF, fillTag);
                   },
                   control<QPushButton>(form, "BTNACTIONFILL"), [&] { removeTagged(four, fillTag); }),
               8);

    fillList(form, "ListSEG", eight);
    // The same part as the engine call below: offset 1048576 is 1u << 20, and 4 stands for 4 MiB.
    // Each output is thus 4 MiB, which makes `four` the matching baseline.
    control<QLineEdit>(form, "EDTINISEG")->setText(QStringLiteral("1048576"));
    control<QLineEdit>(form, "EDTTAMSEG")->setText(QStringLiteral("4"));
    reportTool("extract part, 8 parts of 4 MiB",
               takeTurns(
                   four, dir / "cp",
                   [&] {
                       for (const auto& s : eight)
                           rom::extractPart(s, 1u << 20, 4u << 20, partTag);
                   },
                   control<QPushButton>(form, "BTNACTIONDIVSEG"), [&] { removeTagged(eight, partTag); }),
               8);

    fillList(form, "ListBox1", eight);
    const fs::path joinDir = dir / "joined";
    control<QLineEdit>(form, "EDTsaidajoin")->setText(QString::fromStdString(joinDir.string()));
    control<QCheckBox>(form, "CBsobrescrever")->setChecked(true);
    // The tab is given only the folder, so this name must match the one it writes for removeJoined
    // to find its output.
    const fs::path joined = joinDir / "Joined_ROM.bin";
    const auto removeJoined = [&] {
        std::error_code ec;
        fs::remove(joined, ec);
    };
    // The engine takes its turn before the tab and is handed a path in this folder, so the folder
    // is made up front.
    fs::create_directories(joinDir);
    reportTool("join, 8 x 8 MiB",
               takeTurns(
                   eight, dir / "cp", [&] { rom::joinFiles(eight, joined, true); },
                   control<QPushButton>(form, "BTNACTIONJOIN"), removeJoined),
               8);

    headerOpenAndSave(form, ui, dir);
    return 0;
}
