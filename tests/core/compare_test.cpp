/*
 * Runs compareRoms on files made in a temporary folder and checks its report byte for byte, once
 * written to a path and once filled into a Report in memory. Expected reports are built from the
 * texts of englishTexts, the line ends of crlf and the shared kHead, so a change of wording or
 * layout shows up in many tests at once. Tables of cases cover layouts, refusals and read errors;
 * the single tests cover long inputs, progress calls, stops and the line index of Report. Refusals
 * must leave an old report alone, while a run that begins and then stops or fails replaces it with
 * whole lines.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "platform/core/errors.h"
#include "romtools/core/compare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

using namespace orv;
using orv::test::Bytes;
namespace fs = std::filesystem;

namespace {

using orv::test::PrintTo;

// The list is positional, so its order must follow the fields of ReportTexts. The third text is
// spliced into the closing line between the surplus and the other ROM's name, as in "ROM-2 = 2
// Bytes (different), more than ROM-1...".
compare::ReportTexts englishTexts()
{
    return {"ROM Type:",
            "Differences between ROMS:",
            "Bytes (different), more than",
            "ROMS are the equals...",
            "Normal ( SEGA )",
            "with inverted bytes ( SEGA )",
            "Unknown"};
}

// The last line gets its CR LF too, so results can be joined with + to build a longer report. An
// empty list gives an empty string.
std::string crlf(std::initializer_list<std::string> lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// Takes the bytes as they are on disk, with no line-end or character conversion, so CR LF and
// single-byte accented letters can be checked exactly.
std::string readText(const fs::path& p)
{
    const Bytes b = test::readBytes(p);
    return std::string(b.begin(), b.end());
}

// A row of input and exact output. The differences field counts unequal bytes in the common length
// only: 4 bytes against 6 with one mismatch gives 1, and the 2 surplus bytes appear only in the
// closing line.
struct ReportCase {
    const char* name;
    Bytes rom1;
    Bytes rom2;
    bool csv;
    std::string separator;
    std::string expected;
    std::uint64_t differences;
};

class CompareReportTest : public ::testing::TestWithParam<ReportCase> {};

// Runs the same pair through both forms of compareRoms against one expected text, so the file and
// the memory report cannot drift apart. The names a.bin and b.bin are part of that text, because
// the first two lines quote them.
TEST_P(CompareReportTest, WritesTheReportByteForByte)
{
    const auto& c = GetParam();
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", c.rom1);
    test::writeBytes(dir / "b.bin", c.rom2);
    const auto r =
        compare::compareRoms(dir / "a.bin", dir / "b.bin", dir / "report.txt", englishTexts(), {c.csv, c.separator});
    EXPECT_EQ(r.outcome, compare::CompareOutcome::Done);
    EXPECT_EQ(r.differences, c.differences);
    EXPECT_EQ(readText(dir / "report.txt"), c.expected);
    // The sources are read back to prove that a comparison leaves both as they were.
    EXPECT_EQ(test::readBytes(dir / "a.bin"), c.rom1);
    EXPECT_EQ(test::readBytes(dir / "b.bin"), c.rom2);

    // In memory: the same bytes, and each line found where it starts.
    compare::Report report;
    // Old content is put in first, so the check below fails if the new report is appended rather
    // than replacing it.
    report.bytes = {'o', 'l', 'd'};
    const auto m = compare::compareRoms(dir / "a.bin", dir / "b.bin", report, englishTexts(), {c.csv, c.separator});
    EXPECT_EQ(m.outcome, compare::CompareOutcome::Done);
    EXPECT_EQ(std::string(report.bytes.begin(), report.bytes.end()), c.expected);
    std::string joined;
    // line() gives the text without its CR LF, so adding the pair back must rebuild the whole
    // report. A wrong line start would lose, repeat or shift bytes here.
    for (std::size_t i = 0; i < report.lineCount(); ++i)
        joined += std::string(report.line(i)) + "\r\n";
    EXPECT_EQ(joined, c.expected);
}

// These three lines follow the two lines with names and sizes, which makes five head lines in all.
// They hold for images without a SEGA tag and carry no separator even in CSV form.
const std::string kHead = crlf({"ROM Type: ROM1: Unknown", "ROM Type: ROM2: Unknown", std::string(59, '=')});

// In the worked example offsets 0 to 3 are common, only offset 2 differs (22 against 2F), and 6 -
// 4 leaves 2 surplus bytes. The column heading appears only when some byte differs:
// FirstLongerNoDifferences has the differences heading and the surplus line but no columns. In CSV
// form the separator ends the name lines, the columns and the rows, but not the surplus line. An
// empty separator gives the same layout as a semicolon.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareReportTest,
    ::testing::Values(
        ReportCase{"WorkedExampleText",
                   {0x00, 0x11, 0x22, 0x33},
                   {0x00, 0x11, 0x2F, 0x33, 0x44, 0x55},
                   false,
                   ";",
                   crlf({"ROM 1: a.bin   4 Bytes", "ROM 2: b.bin   6 Bytes"}) + kHead +
                       crlf({"Differences between ROMS:", "Byte:       ROM1:  -  ROM2:", "00000002     22    -   2F",
                             "ROM-2 = 2 Bytes (different), more than ROM-1..."}),
                   1},
        ReportCase{"WorkedExampleCsv",
                   {0x00, 0x11, 0x22, 0x33},
                   {0x00, 0x11, 0x2F, 0x33, 0x44, 0x55},
                   true,
                   ";",
                   crlf({"ROM 1: a.bin   4 Bytes;", "ROM 2: b.bin   6 Bytes;"}) + kHead +
                       crlf({"Differences between ROMS:", "Byte:;ROM1:;ROM2:;", "00000002;22;2F;",
                             "ROM-2 = 2 Bytes (different), more than ROM-1..."}),
                   1},
        ReportCase{"IdenticalFiles",
                   {1, 2, 3},
                   {1, 2, 3},
                   false,
                   ";",
                   crlf({"ROM 1: a.bin   3 Bytes", "ROM 2: b.bin   3 Bytes"}) + kHead +
                       crlf({"ROMS are the equals..."}),
                   0},
        ReportCase{"FirstLongerNoDifferences",
                   {1, 2, 3, 4},
                   {1, 2, 3},
                   false,
                   ";",
                   crlf({"ROM 1: a.bin   4 Bytes", "ROM 2: b.bin   3 Bytes"}) + kHead +
                       crlf({"Differences between ROMS:", "ROM-1 = 1 Bytes (different), more than ROM-2..."}),
                   0},
        ReportCase{"DifferenceAtOffsetZeroEqualSizes",
                   {0xAB, 2},
                   {0x0C, 2},
                   false,
                   ";",
                   crlf({"ROM 1: a.bin   2 Bytes", "ROM 2: b.bin   2 Bytes"}) + kHead +
                       crlf({"Differences between ROMS:", "Byte:       ROM1:  -  ROM2:", "00000000     AB    -   0C"}),
                   1},
        ReportCase{"CommaSeparator",
                   {5, 6},
                   {5, 7},
                   true,
                   ",",
                   crlf({"ROM 1: a.bin   2 Bytes,", "ROM 2: b.bin   2 Bytes,"}) + kHead +
                       crlf({"Differences between ROMS:", "Byte:,ROM1:,ROM2:,", "00000001,06,07,"}),
                   1},
        ReportCase{"EmptySeparatorReadsSemicolon",
                   {5, 6},
                   {5, 7},
                   true,
                   "",
                   crlf({"ROM 1: a.bin   2 Bytes;", "ROM 2: b.bin   2 Bytes;"}) + kHead +
                       crlf({"Differences between ROMS:", "Byte:;ROM1:;ROM2:;", "00000001;06;07;"}),
                   1}),
    [](const auto& info) { return info.param.name; });

// A size matters only for a ROM that exists, where 0 makes an empty file. With samePathText the
// first path is passed twice, whatever the second file holds.
struct RefusalCase {
    const char* name;
    bool rom1Exists, rom2Exists;
    std::size_t size1, size2;
    bool samePathText;
    compare::CompareOutcome expected;
};

class CompareRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The file form and the memory form must give the same outcome, and both must leave the earlier
// report whole. The check of the folder's list also catches a missing ROM or a stray file being
// created.
TEST_P(CompareRefusalTest, RefusesInTheToolsOrderAndLeavesTheReport)
{
    const auto& c = GetParam();
    test::TempDir dir;
    if (c.rom1Exists)
        test::writeBytes(dir / "a.bin", Bytes(c.size1, 1));
    if (c.rom2Exists)
        test::writeBytes(dir / "b.bin", Bytes(c.size2, 2));
    // The report exists before the run, since a refusal that came after opening the output would
    // already have emptied it.
    test::writeBytes(dir / "report.txt", {'o', 'l', 'd'});
    const fs::path second = c.samePathText ? dir / "a.bin" : dir / "b.bin";
    const auto r = compare::compareRoms(dir / "a.bin", second, dir / "report.txt", englishTexts(), {});
    EXPECT_EQ(r.outcome, c.expected);
    EXPECT_EQ(readText(dir / "report.txt"), "old");
    compare::Report report;
    // One complete line with its start at 0, so both the bytes and the line index can be seen to
    // survive the refusal.
    report.bytes = {'o', 'l', 'd', '\r', '\n'};
    report.lineStarts = {0};
    EXPECT_EQ(compare::compareRoms(dir / "a.bin", second, report, englishTexts(), {}).outcome, c.expected);
    EXPECT_EQ(report.lineCount(), 1u);
    EXPECT_EQ(report.line(0), "old");
    // The expected names follow from which ROMs were made; report.txt is there in all four
    // combinations.
    EXPECT_EQ(dir.list(), (c.rom1Exists && c.rom2Exists ? std::vector<std::string>{"a.bin", "b.bin", "report.txt"}
                           : c.rom1Exists               ? std::vector<std::string>{"a.bin", "report.txt"}
                           : c.rom2Exists               ? std::vector<std::string>{"b.bin", "report.txt"}
                                                        : std::vector<std::string>{"report.txt"}));
}

using CO = compare::CompareOutcome;
// When both ROMs have the same fault, the first is the one named: two missing files give
// Rom1Missing and two empty files give Rom1Empty.
INSTANTIATE_TEST_SUITE_P(Cases, CompareRefusalTest,
                         ::testing::Values(RefusalCase{"SamePathText", true, true, 4, 4, true, CO::SamePath},
                                           RefusalCase{"Rom1Missing", false, true, 0, 4, false, CO::Rom1Missing},
                                           RefusalCase{"BothMissingNamesRom1", false, false, 0, 0, false,
                                                       CO::Rom1Missing},
                                           RefusalCase{"Rom2Missing", true, false, 4, 0, false, CO::Rom2Missing},
                                           RefusalCase{"Rom1Empty", true, true, 0, 4, false, CO::Rom1Empty},
                                           RefusalCase{"BothEmptyNamesRom1", true, true, 0, 0, false, CO::Rom1Empty},
                                           RefusalCase{"Rom2Empty", true, true, 4, 0, false, CO::Rom2Empty}),
                         [](const auto& info) { return info.param.name; });

} // namespace

// The same-path refusal goes by the text of the paths. "a.bin" and "sub/../a.bin" reach one file
// but differ as text, so the run goes ahead and finds 0 differences.
TEST(Compare, SameFileByAnotherSpellingIsCompared)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", {1, 2, 3});
    // The folder must exist, because the system walks through sub before it follows the two dots
    // back.
    fs::create_directory(dir / "sub");
    const auto r = compare::compareRoms(dir / "a.bin", dir / "sub" / ".." / "a.bin", dir / "r.txt", englishTexts(), {});
    EXPECT_EQ(r.outcome, compare::CompareOutcome::Done);
    EXPECT_EQ(r.differences, 0u);
}

// Texts and file names go in as UTF-8 and come out in the report with one byte for each accented
// letter: C3 A7 becomes E7 and C3 A3 becomes E3.
TEST(Compare, RomTypeLinesAndWindows1252Texts)
{
    test::TempDir dir;
    // The lower-case tag still counts as a normal SEGA image, and "ESAG" is "SEGA" with the two
    // bytes of each pair exchanged, which is reported as inverted.
    Bytes normal = test::imageWithTag(0x200, "sega");
    Bytes inverted = test::imageWithTag(0x200, "ESAG");
    // The name is written as two literals because a hex escape takes every hex digit that follows;
    // in one literal the "a" of a.bin would become part of the escape.
    test::writeBytes(dir / "n.bin", normal);
    test::writeBytes(dir / "\xC3\xA7"
                           "a.bin",
                     inverted); // "ça.bin"
    auto texts = englishTexts();
    texts.romType = "Tipo da ROM:";
    texts.differences = "Diferencas entre as ROMS:";
    texts.equal = "As ROMS s\xC3\xA3o iguais..."; // "são"
    compare::compareRoms(dir / "n.bin",
                         dir / "\xC3\xA7"
                               "a.bin",
                         dir / "r.txt", texts, {});
    const std::string report = readText(dir / "r.txt");
    EXPECT_NE(report.find("ROM 2: \xE7"
                          "a.bin   512 Bytes\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("Tipo da ROM: ROM1: Normal ( SEGA )\r\n"), std::string::npos);
    EXPECT_NE(report.find("Tipo da ROM: ROM2: with inverted bytes ( SEGA )\r\n"), std::string::npos);
    // The first tag byte lies at offset 0x100, where "s" is 73 and "E" is 45.
    EXPECT_NE(report.find("00000100     73    -   45\r\n"), std::string::npos);

    // Comparing n.bin with itself is refused, so the line for equal ROMs needs a second file with
    // the same bytes.
    const auto r = compare::compareRoms(dir / "n.bin", dir / "n.bin", dir / "r2.txt", texts, {});
    EXPECT_EQ(r.outcome, compare::CompareOutcome::SamePath);
    test::writeBytes(dir / "m.bin", normal);
    compare::compareRoms(dir / "n.bin", dir / "m.bin", dir / "r2.txt", texts, {});
    EXPECT_NE(readText(dir / "r2.txt").find("As ROMS s\xE3o iguais...\r\n"), std::string::npos);
}

// The word-at-a-time scan lists the same bytes as a byte loop, across the
// 64-byte, progress-step and buffer boundaries.
TEST(Compare, ListsEveryDifferenceLikeAByteLoop)
{
    // The sizes sit on and around the boundaries: 63, 64 and 65 for a block of 64, 16385 for one
    // byte past 16 KiB, and two sizes just past whole MiB that leave an odd tail.
    for (const std::size_t size : {1u, 63u, 64u, 65u, 16385u, (1u << 20) + 77u, (2u << 20) + 3u}) {
        test::TempDir dir;
        const Bytes a = test::patternBytes(size, 3);
        Bytes b = a;
        // The step varies from 1 to 97, so differences fall at changing places within a word:
        // offsets 0, 1, 64, 153 and so on. The XOR value is 1 + i % 255, which is never 0, so each
        // byte touched really differs.
        for (std::size_t i = 0; i < size; i += 1 + (i * 7919) % 97)
            b[i] = static_cast<std::uint8_t>(b[i] ^ (1 + i % 255));
        // Makes the final byte differ at each size listed, even where the loop has already changed
        // it, so a scan that drops the tail is caught.
        b.back() ^= 0x80;
        test::writeBytes(dir / "a.bin", a);
        test::writeBytes(dir / "b.bin", b);
        const auto r = compare::compareRoms(dir / "a.bin", dir / "b.bin", dir / "r.csv", englishTexts(), {true, ";"});
        std::string expected = crlf({"ROM 1: a.bin   " + std::to_string(size) + " Bytes;",
                                     "ROM 2: b.bin   " + std::to_string(size) + " Bytes;"}) +
                               kHead + crlf({"Differences between ROMS:", "Byte:;ROM1:;ROM2:;"});
        std::uint64_t count = 0;
        char line[64];
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i]) {
                // Offsets have at least eight hex digits. A row here is 17 characters with its CR
                // LF, well inside the 64-byte buffer.
                std::snprintf(line, sizeof line, "%08zX;%02X;%02X;\r\n", i, a[i], b[i]);
                expected += line;
                ++count;
            }
        EXPECT_EQ(r.differences, count) << size;
        EXPECT_EQ(r.compared, size);
        // Compared inside EXPECT_TRUE so that a failure prints the size and not two reports of
        // many thousand lines.
        EXPECT_TRUE(readText(dir / "r.csv") == expected) << size;
    }
}

// All bytes differ, so one line is written for each byte compared. That ties three numbers
// together: differences, compared and the done value of the last progress call must be equal.
TEST(Compare, StopKeepsTheLinesWrittenSoFar)
{
    test::TempDir dir;
    const Bytes a(1u << 20, 0);
    const Bytes b(1u << 20, 1);
    test::writeBytes(dir / "a.bin", a);
    test::writeBytes(dir / "b.bin", b);
    std::uint64_t lastDone = 0, lastTotal = 0;
    const auto r = compare::compareRoms(dir / "a.bin", dir / "b.bin", dir / "r.txt", englishTexts(), {},
                                        [&](std::uint64_t done, std::uint64_t total) {
                                            lastDone = done;
                                            lastTotal = total;
                                            // Goes on at the first call, where done is 0, and
                                            // stops at the next one, so some lines are written but
                                            // the end is not reached.
                                            return done == 0;
                                        });
    EXPECT_EQ(r.outcome, compare::CompareOutcome::Stopped);
    EXPECT_EQ(lastTotal, a.size());
    EXPECT_GT(r.differences, 0u);
    EXPECT_LT(r.compared, a.size());
    EXPECT_EQ(r.differences, r.compared);
    EXPECT_EQ(lastDone, r.compared);
    const std::string report = readText(dir / "r.txt");
    char last[64];
    // Offsets count from 0, so after n compared bytes the last line must be for offset n - 1.
    // Finding it at the very end shows that buffered lines were written out and that no closing
    // line follows a stop.
    std::snprintf(last, sizeof last, "%08llX     00    -   01\r\n", static_cast<unsigned long long>(r.compared - 1));
    EXPECT_EQ(report.substr(report.size() - std::string(last).size()), last);
    EXPECT_EQ(report.find("ROMS are"), std::string::npos);
}

// The surplus of ROM 1 takes no part in the progress: with 100000 and 50000 bytes the total is
// 50000, and the last call reports 50000 of 50000, so a progress display reaches its end.
TEST(Compare, ProgressTotalIsTheSecondSizeWhenSizesDiffer)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", Bytes(100000, 0));
    test::writeBytes(dir / "b.bin", Bytes(50000, 0));
    std::uint64_t total = 0, done = 0;
    const auto r = compare::compareRoms(dir / "a.bin", dir / "b.bin", dir / "r.txt", englishTexts(), {},
                                        [&](std::uint64_t d, std::uint64_t t) {
                                            done = d;
                                            total = t;
                                            return true;
                                        });
    EXPECT_EQ(r.outcome, compare::CompareOutcome::Done);
    EXPECT_EQ(total, 50000u);
    EXPECT_EQ(done, 50000u);
}

// A stop asked before the first byte keeps the head lines and nothing else,
// in a file as in memory.
TEST(Compare, StopBeforeTheFirstByteKeepsTheHeadLines)
{
    // Both files differ throughout, so any work done after the stop would show up as extra lines.
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", Bytes(1u << 20, 0));
    test::writeBytes(dir / "b.bin", Bytes(1u << 20, 1));
    std::vector<std::uint64_t> calls;
    const ProgressFn stopAtOnce = [&](std::uint64_t done, std::uint64_t) {
        calls.push_back(done);
        return false;
    };
    const std::string head = crlf({"ROM 1: a.bin   1048576 Bytes", "ROM 2: b.bin   1048576 Bytes"}) + kHead;
    const auto r = compare::compareRoms(dir / "a.bin", dir / "b.bin", dir / "r.txt", englishTexts(), {}, stopAtOnce);
    EXPECT_EQ(r.outcome, compare::CompareOutcome::Stopped);
    EXPECT_EQ(r.compared, 0u);
    EXPECT_EQ(r.differences, 0u);
    // One call, with done at 0. This must be checked before the second run, which adds its own
    // call to the same list.
    EXPECT_EQ(calls, std::vector<std::uint64_t>{0});
    EXPECT_EQ(readText(dir / "r.txt"), head);

    compare::Report report;
    EXPECT_EQ(compare::compareRoms(dir / "a.bin", dir / "b.bin", report, englishTexts(), {}, stopAtOnce).outcome,
              compare::CompareOutcome::Stopped);
    EXPECT_EQ(std::string(report.bytes.begin(), report.bytes.end()), head);
    // Two name lines and the three of kHead; the differences heading has not been added yet.
    EXPECT_EQ(report.lineCount(), 5u);
}

// At every progress call the report in memory holds whole lines only, and a
// stop keeps them.
TEST(Compare, ReportInMemoryGrowsByWholeLinesAndKeepsThemOnStop)
{
    // With every byte different the line count can be worked out at any moment: five head lines,
    // the differences heading and the column heading make 7, then one line for each byte done.
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", Bytes(3u << 20, 0));
    test::writeBytes(dir / "b.bin", Bytes(3u << 20, 7));
    compare::Report report;
    std::size_t calls = 0;
    const auto r = compare::compareRoms(dir / "a.bin", dir / "b.bin", report, englishTexts(), {},
                                        [&](std::uint64_t done, std::uint64_t) {
                                            if (done == 0) {
                                                EXPECT_EQ(report.lineCount(), 5u); // the head lines
                                                return true;
                                            }
                                            EXPECT_EQ(report.lineCount(), 7 + done);
                                            // A full row is 25 characters without CR LF: 8 for the
                                            // offset, 5 spaces, 2 digits, 4 spaces, the dash, 3
                                            // spaces and 2 digits. A row cut short would fail
                                            // here.
                                            EXPECT_EQ(report.line(report.lineCount() - 1).size(), 25u);
                                            EXPECT_EQ(report.bytes.back(), '\n');
                                            // The start call is not counted, so the run ends at
                                            // the fifth report after it, long before the 3 MiB are
                                            // through.
                                            return ++calls < 5;
                                        });
    EXPECT_EQ(r.outcome, compare::CompareOutcome::Stopped);
    EXPECT_EQ(report.lineCount(), 7 + r.compared);
    char last[64];
    std::snprintf(last, sizeof last, "%08llX     00    -   07", static_cast<unsigned long long>(r.compared - 1));
    EXPECT_EQ(report.line(report.lineCount() - 1), last);
}

namespace {

// Every line start lies inside the bytes, and the lines with their CR LF give
// the bytes back.
void expectWholeLines(const compare::Report& report)
{
    // An empty report is accepted, but only when no bytes are left without a line start.
    if (report.lineCount() == 0) {
        EXPECT_TRUE(report.bytes.empty());
        return;
    }
    // ASSERT leaves this helper, not the test that called it. It comes before the loop because
    // joining the lines of a broken index would only blur the cause.
    ASSERT_LT(report.lineStarts.back(), report.bytes.size());
    std::string joined;
    for (std::size_t i = 0; i < report.lineCount(); ++i)
        joined += std::string(report.line(i)) + "\r\n";
    EXPECT_EQ(joined, std::string(report.bytes.begin(), report.bytes.end()));
}

// A file the system lists with more bytes than a read gives.
const fs::path kClaimsMoreThanItHolds = "/sys/devices/system/cpu/online";

// Decides by reading the file to its end. On Linux such a system file is typically listed with
// 4096 bytes while its text is as short as "0-7". An error or a listed size of 0 gives false, and
// the case that needs the file is then skipped.
bool claimsMoreThanItHolds(const fs::path& path)
{
    std::error_code ec;
    const auto claimed = fs::file_size(path, ec);
    if (ec || claimed == 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return held.size() < claimed;
}

// setUp returns an empty path when its case cannot be made on this machine, which skips the test.
// It may leave the progress callback unset.
struct ReadErrorCase {
    const char* name;
    // Makes ROM 2 (ROM 1 is 3 MiB of zeros) and the progress callback that may spoil it.
    std::function<fs::path(const test::TempDir& dir, ProgressFn& progress)> setUp;
};

class CompareReadErrorTest : public ::testing::TestWithParam<ReadErrorCase> {};

// ROM 2 gives fewer bytes than its listed size promised. The run must throw, yet the report must
// still be usable, with no half line at its end.
TEST_P(CompareReadErrorTest, EndsWithTheReadErrorAndAReportOfWholeLines)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", Bytes(3u << 20, 0));
    ProgressFn progress;
    const fs::path rom2 = GetParam().setUp(dir, progress);
    if (rom2.empty())
        GTEST_SKIP() << "no file here claims more bytes than it holds";
    compare::Report report;
    // Unlike after a refusal, the old line must be gone: by the time a read fails, the run has
    // already taken over the report.
    report.bytes = {'o', 'l', 'd', '\r', '\n'};
    report.lineStarts = {0};
    EXPECT_THROW(compare::compareRoms(dir / "a.bin", rom2, report, englishTexts(), {}, progress), PlatformError);
    expectWholeLines(report);
    EXPECT_EQ(std::string(report.bytes.begin(), report.bytes.end()).find("old"), std::string::npos);
}

// Needs no progress callback, since the file is short from the start. Its path lies outside the
// temporary folder and is only read.
fs::path shortOnTheFirstRead(const test::TempDir&, ProgressFn&)
{
    return claimsMoreThanItHolds(kClaimsMoreThanItHolds) ? kClaimsMoreThanItHolds : fs::path();
}

// ROM 2 has its full size when the run begins and is cut to 4096 bytes once some progress is
// reported, so a later read comes up short after many lines have been listed.
fs::path shrunkInsideTheLoop(const test::TempDir& dir, ProgressFn& progress)
{
    const fs::path rom2 = dir / "b.bin";
    test::writeBytes(rom2, Bytes(3u << 20, 1));
    // The path is captured by value because the callback runs after this function has returned.
    // Cutting the file again at a later call changes nothing.
    progress = [rom2](std::uint64_t done, std::uint64_t) {
        if (done > 0)
            fs::resize_file(rom2, 4096);
        return true;
    };
    return rom2;
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareReadErrorTest,
                         ::testing::Values(ReadErrorCase{"ShortOnTheFirstRead", shortOnTheFirstRead},
                                           ReadErrorCase{"ShrunkInsideTheLoop", shrunkInsideTheLoop}),
                         [](const auto& info) { return info.param.name; });

} // namespace

// Line starts the bytes do not reach read as empty lines, never outside the bytes.
TEST(Compare, ReportLineStaysInsideItsBytes)
{
    compare::Report report;
    report.bytes = {'a', 'b', '\r', '\n', 'c'};
    report.lineStarts = {0, 4, 9};
    EXPECT_EQ(report.line(0), "ab");
    EXPECT_EQ(report.line(1), "c");
    EXPECT_EQ(report.line(2), "");
    EXPECT_EQ(report.line(3), "");
    report.clear();
    // Starts without any bytes behind them. The loop goes to index 5, one past the five starts, so
    // both kinds of bad index are tried on an empty report.
    report.lineStarts = {0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(report.line(i), "") << i;
}
