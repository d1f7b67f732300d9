/*
 * Checks a list of files and appends them in order to one output. The start check and the warnings
 * can be asked for separately; the join repeats the start check itself but does not look at the
 * warnings. It then adds up the sizes for the progress total, copies the files through a shared
 * buffer and records an outcome per file. The output is committed at the very end, and just when
 * at least one file was joined.
 */
#include "romtools/core/join.h"

#include "platform/core/fileio.h"
#include "romtools/core/header.h"

#include <algorithm>

namespace orv::rom {
namespace fs = std::filesystem;

std::string joinOutputPath(std::string_view folder, std::string_view fileName)
{
    std::string path(folder);
    // The empty test comes first because back() needs at least one character.
    if (path.empty() || path.back() != static_cast<char>(fs::path::preferred_separator))
        path += static_cast<char>(fs::path::preferred_separator);
    return path + std::string(fileName);
}

std::string joinDefaultFileName(std::string_view defaultName)
{
    return std::string(defaultName) + ".bin";
}

JoinStartCheck checkJoinStart(const std::vector<fs::path>& items, const fs::path& output, bool overwrite)
{
    JoinStartCheck check;
    if (items.size() < 2) {
        check.outcome = JoinStart::TooFewItems;
        return check;
    }
    const bool outputExists = io::fileExists(output);
    if (outputExists && !overwrite) {
        check.outcome = JoinStart::OutputExists;
        return check;
    }
    // Creating the output first would destroy a listed source that is the same
    // file under another spelling; refuse before anything is written.
    if (outputExists) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A listed file that does not exist cannot be the output; it is passed over here and
            // recorded as Missing during the join.
            if (io::fileExists(items[i]) && io::sameFile(items[i], output)) {
                check.outcome = JoinStart::OutputIsInput;
                check.conflictIndex = i;
                return check;
            }
        }
    }
    return check;
}

JoinWarnings joinWarnings(const std::vector<fs::path>& items)
{
    JoinWarnings warnings;
    if (items.empty())
        return warnings;
    const std::uint64_t first = io::fileSize(items.front());
    // Comparing with the first size is enough: the sizes are all equal exactly when none differs
    // from it.
    for (const auto& item : items)
        if (io::fileSize(item) != first)
            warnings.mixedSizes = true;
    bool normal = false, inverted = false, unknown = false;
    for (const auto& item : items) {
        switch (md::romTypeOfTag(md::ReadHeaderTag(item))) {
        case md::RomType::Normal: normal = true; break;
        case md::RomType::Inverted: inverted = true; break;
        case md::RomType::Unknown: unknown = true; break;
        }
    }
    // Tested first, so a list with all three kinds counts as MixedTypes. A list of untagged images
    // alone gives no warning.
    if (unknown && (normal || inverted))
        warnings.types = JoinTypeWarning::MixedTypes;
    else if (normal && inverted)
        warnings.types = JoinTypeWarning::NormalAndInverted;
    return warnings;
}

bool JoinResult::hadErrors() const
{
    return std::find(items.begin(), items.end(), JoinItemOutcome::Missing) != items.end();
}

JoinResult joinFiles(const std::vector<fs::path>& items, const fs::path& output, bool overwrite,
                     const ProgressFn& progress, const JoinItemFn& itemDone)
{
    JoinResult result;
    // Files may have changed since the caller's own check, so the answer is taken afresh before
    // the output is opened.
    const JoinStartCheck check = checkJoinStart(items, output, overwrite);
    switch (check.outcome) {
    case JoinStart::Ready: break;
    case JoinStart::TooFewItems: result.outcome = JoinOutcome::TooFewItems; return result;
    case JoinStart::OutputExists: result.outcome = JoinOutcome::OutputExists; return result;
    case JoinStart::OutputIsInput:
        result.outcome = JoinOutcome::OutputIsInput;
        result.conflictIndex = check.conflictIndex;
        return result;
    }

    std::uint64_t total = 0;
    for (const auto& item : items)
        if (io::fileExists(item))
            total += io::fileSize(item);

    io::AtomicOutput out(output);
    std::vector<std::uint8_t> buffer(io::kStreamBufferSize);
    ProgressTicker ticker(progress, total);
    std::uint64_t done = 0;
    for (const auto& item : items) {
        if (io::fileExists(item)) {
            const io::InputFile in(item);
            // `n` counts within the current file. After a first file of 0x100 bytes, the second
            // reports 0x100 + n, so progress runs on across the list.
            const std::uint64_t before = done;
            if (!io::copyRangeInChunks(out, in, 0, in.size(), buffer, [&](std::uint64_t n) {
                    done = before + n;
                    return ticker.tick(done);
                })) {
                // Returning without a commit drops the output. `items` then holds entries for just
                // the files handled before the stopped one.
                result.outcome = JoinOutcome::Stopped;
                return result;
            }
            result.items.push_back(JoinItemOutcome::Joined);
        } else {
            result.items.push_back(JoinItemOutcome::Missing);
        }
        // Missing files get an entry too, so the last index equals the position in the list.
        if (itemDone)
            itemDone(result.items.size() - 1, result.items.back());
    }
    // An empty output would look like a join that worked.
    if (std::find(result.items.begin(), result.items.end(), JoinItemOutcome::Joined) == result.items.end()) {
        result.outcome = JoinOutcome::NothingJoined;
        return result;
    }
    // Progress is finished after the commit, so a commit that throws is not preceded by a finished
    // report.
    out.commit();
    ticker.finish(done);
    result.written = done;
    result.outcome = JoinOutcome::Done;
    return result;
}

} // namespace orv::rom
