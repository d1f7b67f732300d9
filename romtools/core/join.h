#pragma once
// The multi-ROM join: the listed files one after the other into one output,
// in list order, streamed through one reused buffer. The output appears only
// when complete, and a listed file is never opened for writing.

#include "platform/core/progress.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::rom {

// The folder text made to end with a separator, then the file name exactly as typed.
std::string joinOutputPath(std::string_view folder, std::string_view fileName);
// The default output file name: the default name + ".bin".
std::string joinDefaultFileName(std::string_view defaultName);

enum class JoinStart {
    Ready,
    TooFewItems,   // fewer than two listed files
    OutputExists,  // the output exists and may not be replaced
    OutputIsInput, // the output would
                   // replace that source (however it is spelled); nothing written
};

struct JoinStartCheck {
    JoinStart outcome = JoinStart::Ready;
    std::size_t conflictIndex = 0; // the listed file that is the output
};

// The checks before anything is written, in the order the page shows them.
JoinStartCheck checkJoinStart(const std::vector<std::filesystem::path>& items, const std::filesystem::path& output,
                              bool overwrite);

enum class JoinTypeWarning {
    None,              // one kind only
    NormalAndInverted, // "SEGA" and "ESAG" images, nothing else
    MixedTypes,        // an untagged image beside a tagged one
};

struct JoinWarnings {
    bool mixedSizes = false; // the items differ in size
    JoinTypeWarning types = JoinTypeWarning::None;
};

// Reads every item's size and header tag; an item that cannot be opened throws
// PlatformError "Cannot open file", before any output exists.
JoinWarnings joinWarnings(const std::vector<std::filesystem::path>& items);

enum class JoinItemOutcome {
    Joined,  // the item was appended
    Missing, // no file at the item's path; skipped
};

enum class JoinOutcome {
    Done,          // the output is written (items that were Missing are left out)
    TooFewItems,   // as JoinStart
    OutputExists,  // as JoinStart
    OutputIsInput, // as JoinStart
    Stopped,       // the progress callback asked to stop; nothing written
    NothingJoined, // every item was Missing: no output is left (an existing one stays)
};

struct JoinResult {
    JoinOutcome outcome = JoinOutcome::Done;
    std::size_t conflictIndex = 0;      // with OutputIsInput
    std::vector<JoinItemOutcome> items; // one per listed file, in list order
    std::uint64_t written = 0;
    bool hadErrors() const;
};

// Told after each listed file is done (appended or skipped), with its index.
using JoinItemFn = std::function<void(std::size_t index, JoinItemOutcome outcome)>;

// Runs checkJoinStart again, then writes the output. Progress counts bytes
// of the items that exist; `itemDone` follows the list item by item.
JoinResult joinFiles(const std::vector<std::filesystem::path>& items, const std::filesystem::path& output,
                     bool overwrite, const ProgressFn& progress = {}, const JoinItemFn& itemDone = {});

} // namespace orv::rom
