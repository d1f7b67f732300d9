#pragma once
// Finding the Mega Drive-family ROMs inside one file (a multi-game or menu
// cartridge dump) by the console name that opens each header, and writing
// each accepted one to a file of its own beside the input. One pass per ticked
// console kind, in the kinds' order; a pass finds a name at any byte offset
// and resumes after each ROM it writes.

#include "platform/core/progress.h"
#include "romtools/core/header.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::smartsplit {

// Offsets from H, the image start of a found header (console name - 0x100),
// taken from the one table of header fields.
inline constexpr std::uint64_t kConsoleNameField = md::kHeaderFields[0].offset;
inline constexpr std::size_t kConsoleNameSize = md::kHeaderFields[0].size;
inline constexpr std::uint64_t kDomesticNameField = md::kHeaderFields[2].offset;
inline constexpr std::uint64_t kOverseasNameField = md::kHeaderFields[3].offset;
inline constexpr std::size_t kGameNameSize = md::kHeaderFields[2].size;
inline constexpr std::uint64_t kTypeField = md::kHeaderFields[4].offset;
inline constexpr std::size_t kTypeSize = 2;                      // the first two characters of the serial number
inline constexpr std::uint64_t kRomEndField = md::kRomEndOffset; // big-endian 32-bit
inline constexpr std::uint64_t kHeaderFieldsEnd = md::kRomEndOffset + 4;
// With the menu's header skipped every pass starts here.
inline constexpr std::uint64_t kMenuSkipStart = 0x110;

struct Kind {
    const char* consoleName; // exactly 16 characters
};

// In pass order.
inline constexpr std::array<Kind, 9> SmartSplitKinds{{
    {"SEGA MEGA DRIVE "},
    {"SEGA GENESIS    "},
    {"SEGA 32X        "},
    {"SEGA EVERDRIVE  "},
    {"SEGA SSF        "},
    {"SEGA MEGAWIFI   "},
    {"SEGA PICO       "},
    {"SEGA TERA68K    "},
    {"SEGA TERA286    "},
}};

struct RomTypeLabel {
    const char* code; // two characters, compared exactly
    const char* label;
};

inline constexpr std::array<RomTypeLabel, 5> SmartSplitTypes{{
    {"GM", "( GAME )"},
    {"AI", "( AID )"},
    {"OS", "( BOOT ROM (TMSS) )"},
    {"BR", "( BOOT ROM (SEGA-CD) )"},
    {"MK", "( MK )"},
}};

enum class NameChoice { Domestic, Overseas, None }; // which name field names the outputs

struct Options {
    std::array<bool, SmartSplitKinds.size()> kinds{}; // ticked, by index into SmartSplitKinds
    bool skipMenuHeader = true;                       // passes start after the menu's own header
    NameChoice name = NameChoice::Domestic;
};

enum class HitOutcome {
    Written,          // the ROM is written; Hit::logLine tells it
    UnknownType,      // no line: the type code is none of SmartSplitTypes; the scan goes on after the header
    HeaderPastEnd,    // the header's fields run past the end of the file; nothing written
    StartsBeforeFile, // the name lies before 0x100, so H would be negative; nothing written
    RomPastEnd,       // end + 1 bytes from H are more than the file holds; nothing written
    OutputIsInput,    // the ROM's file would replace the input; not written
};

struct Hit {
    HitOutcome outcome = HitOutcome::UnknownType;
    std::size_t kind = 0;         // index into SmartSplitKinds
    std::uint64_t nameOffset = 0; // file offset of the console name
    std::int64_t imageStart = 0;  // H = nameOffset - 0x100
    std::string typeCode;         // the two type bytes as UTF-8 (empty past the end)
    std::string typeLabel;        // empty unless the code is known
    std::uint32_t romEnd = 0;
    std::string endText;          // romEnd as 8 upper-case hex digits
    std::uint64_t romSize = 0;    // romEnd + 1, never wrapped
    std::string name;             // the chosen name part, UTF-8
    std::string consoleName;      // the trimmed console name ("SEGA MEGA DRIVE")
    std::uint64_t number = 0;     // the pass counter of a written ROM
    std::filesystem::path output; // of a written ROM
    std::string logLine;          // of a written ROM, UTF-8
};

struct Events {
    // done = passes done x file size + position in the pass; total = passes x file size.
    // Returning false stops the run after the current step; files written stay.
    ProgressFn progress;
    // A pass over one kind begins; returning false stops the run before the pass reads.
    std::function<bool(std::size_t kind)> passStarted;
    std::function<void(const Hit&)> hit; // each header as it is handled
};

enum class RunOutcome {
    Done,    // every ticked pass ran; `written` ROMs were written
    Stopped, // a callback asked to stop (also at the last progress call); files written stay
    Missing, // no file at the input path
    NoKind,  // no console kind ticked
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Done;
    std::uint64_t written = 0; // the total counter
    std::uint64_t failed = 0;  // hits with an error outcome
    std::vector<Hit> hits;     // every header found, in the order handled
};

// Runs every ticked pass over `input`, which is only read. Throws PlatformError
// when the input cannot be opened or an output cannot be created.
RunResult runSmartSplit(const std::filesystem::path& input, const Options& options, const Events& events = {});

inline constexpr std::uint64_t kNotFound = std::numeric_limits<std::uint64_t>::max();

// The first offset in [from, limit) where `needle` (at least 2 bytes) starts
// and lies wholly inside `data`, or kNotFound.
std::uint64_t findFrom(std::span<const std::uint8_t> data, std::string_view needle, std::uint64_t from,
                       std::uint64_t limit);

// The name part of an output name from the bytes of one 48-byte name field:
// the bytes above 0x1F, sanitised, as UTF-8.
std::string gameNameOf(std::span<const std::uint8_t> field);

} // namespace orv::smartsplit
