#pragma once
// Byte-by-byte comparison of two ROM images into a report file, as aligned
// text or as CSV. The report is Windows-1252 with CR LF after every line, the
// form in which the memo of the compare tab saves it. The language texts of the
// report come in as UTF-8; the engine knows no key and no window.

#include "platform/core/progress.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::compare {

// The texts of the report lines that come from the language file (UTF-8).
struct ReportTexts {
    std::string romType;      // before " ROM1: " and " ROM2: "
    std::string differences;  // before the first difference or the size line
    std::string moreThan;     // inside the size line
    std::string equal;        // when nothing differs and the sizes agree
    std::string typeNormal;   // tag "SEGA"
    std::string typeInverted; // tag "ESAG"
    std::string typeUnknown;  // any other tag
};

struct ReportFormat {
    bool csv = false;
    // CSV separator, one character as UTF-8; empty means ";" (the page writes
    // ";" back into its field then). Not used in text mode.
    std::string separator = ";";
};

enum class CompareOutcome {
    Done,        // the report is complete
    Stopped,     // no message: the report holds the lines written up to the stop
    SamePath,    // both path texts are the same text; nothing written
    Rom1Missing, // no file at the first path; nothing written
    Rom2Missing, // no file at the second path; nothing written
    Rom1Empty,   // the first file is empty; nothing written
    Rom2Empty,   // the second file is empty; nothing written
    ReportIsRom, // the report would replace ROM 1 or ROM 2; nothing written
};

struct CompareResult {
    CompareOutcome outcome = CompareOutcome::Done;
    std::uint64_t size1 = 0;
    std::uint64_t size2 = 0;
    std::uint64_t compared = 0;    // bytes of the common length compared
    std::uint64_t differences = 0; // difference lines written
};

// A report held in memory, for a view that draws only the lines it shows: the
// bytes the report file holds (Windows-1252, CR LF after every line) and where
// each line starts in them.
struct Report {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint64_t> lineStarts;
    // Counts the runs that replaced the report, so a view can tell a new
    // report from more lines of the one it shows.
    std::uint64_t revision = 0;

    std::size_t lineCount() const { return lineStarts.size(); }
    // Line i without its CR LF; empty for a line the bytes do not hold.
    std::string_view line(std::size_t i) const;
    void clear();
};

// Compares rom1 with rom2 over their common length and writes the whole report
// to `report` (replaced atomically; on a refusal it is not touched). The checks
// run in the tool's order: same path text, ROM 1 missing, ROM 2 missing, ROM 1
// empty, ROM 2 empty, then whether the report is one of the ROMs. Progress: done = bytes compared, total = the size of
// ROM 1 when the sizes are equal, else the size of ROM 2 (the gauge's maximum);
// called once with 0 after the head lines, then every few KiB; returning false
// stops the run, and the lines written so far are kept.
// Throws PlatformError when a file cannot be opened or the report not created.
CompareResult compareRoms(const std::filesystem::path& rom1, const std::filesystem::path& rom2,
                          const std::filesystem::path& report, const ReportTexts& texts, const ReportFormat& format,
                          const ProgressFn& progress = {});
// The same into memory: `report` is replaced once the checks have passed (a
// refusal leaves it as it was) and holds, at every call of `progress`, the
// whole lines written so far.
CompareResult compareRoms(const std::filesystem::path& rom1, const std::filesystem::path& rom2, Report& report,
                          const ReportTexts& texts, const ReportFormat& format, const ProgressFn& progress = {});

} // namespace orv::compare
