/*
 * Finds console names in a file and cuts out the ROM image around each one that has a known type
 * and fits in the file. The first chosen kind is searched by a sweep over the whole file, which
 * also notes where the names of the other chosen kinds lie; their passes then walk those notes.
 * Both sorts of pass hand a name to the same routine, which reads the header fields, writes the
 * image and returns where the scan goes on. Passes share the mapped file, the result and a
 * progress total of passes times file size. A stop is passed up as false or kNotFound and ends the
 * run with the hits so far.
 */
#include "romtools/core/smartsplit.h"

#include "platform/core/cp1252.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "platform/core/mappedfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orv::smartsplit {
namespace fs = std::filesystem;

namespace {

// Both the ticker's step and the length of a sweep chunk, so a stop is noticed between chunks.
constexpr std::uint64_t kProgressStep = 16 * 1024;
constexpr std::size_t kFilterBlock = 4096;
constexpr std::uint64_t kWriteChunk = 4u << 20;

} // namespace

// Returns the lowest match that starts in [from, limit). The limit bounds the start alone, so a
// match may run past it. Needles shorter than two bytes are not searched for.
std::uint64_t findFrom(std::span<const std::uint8_t> data, std::string_view needle, std::uint64_t from,
                       std::uint64_t limit)
{
    const std::uint64_t size = data.size();
    if (needle.size() < 2 || size < needle.size())
        return kNotFound;
    // Keeps the reads below inside the data: with 100 bytes and a needle of 5, the limit is at
    // most 96, so the last start is 95 and its last byte 99.
    limit = std::min(limit, size - needle.size() + 1);
    if (from >= limit)
        return kNotFound;
    // The first and last bytes filter the candidates in a loop the compiler
    // turns into vector compares; only the rare survivors are compared in full.
    const auto first = static_cast<std::uint8_t>(needle[0]);
    const std::size_t lastAt = needle.size() - 1;
    const auto last = static_cast<std::uint8_t>(needle[lastAt]);
    const std::uint8_t* p = data.data();
    std::uint8_t flags[kFilterBlock];
    for (std::uint64_t at = from; at < limit; at += kFilterBlock) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kFilterBlock, limit - at));
        const std::uint8_t* q = p + at;
        std::uint8_t any = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // A plain & evaluates both compares without a branch, which keeps the loop simple
            // enough to vectorise.
            const std::uint8_t f = static_cast<std::uint8_t>((q[i] == first) & (q[i + lastAt] == last));
            flags[i] = f;
            any |= f;
        }
        if (!any)
            continue;
        // Jumps from one set flag to the next. Just the n flags of this block are searched, since
        // a short last block leaves old ones behind them; at the end the length is 0 and memchr
        // gives null.
        for (const std::uint8_t* f = flags;
             (f = static_cast<const std::uint8_t*>(std::memchr(f, 1, static_cast<std::size_t>(flags + n - f)))); ++f) {
            const auto i = static_cast<std::size_t>(f - flags);
            if (std::memcmp(q + i, needle.data(), needle.size()) == 0)
                return at + i;
        }
    }
    return kNotFound;
}

std::string gameNameOf(std::span<const std::uint8_t> field)
{
    std::string kept;
    // Drops control bytes, including zero padding, but keeps blanks. The conversion to UTF-8 comes
    // last, so the filtering works on single bytes.
    for (const std::uint8_t b : field)
        if (b > 0x1F)
            kept += static_cast<char>(b);
    return cp1252::toUtf8(SanitizeFileName(kept));
}

namespace {

// The caller must make sure that kTypeSize bytes can be read at `code`. The result points into the
// static table, or is null for a code not listed there.
const RomTypeLabel* typeOf(const std::uint8_t* code)
{
    for (const auto& t : SmartSplitTypes)
        if (std::memcmp(code, t.code, kTypeSize) == 0)
            return &t;
    return nullptr;
}

std::string numberText(std::uint64_t n)
{
    char text[32];
    // At least six digits: 7 gives "000007", and a longer number is not cut.
    std::snprintf(text, sizeof text, "%06llu", static_cast<unsigned long long>(n));
    return text;
}

std::string hexText(std::uint32_t value)
{
    return ByteToHex2(static_cast<std::uint8_t>(value >> 24)) + ByteToHex2(static_cast<std::uint8_t>(value >> 16)) +
           ByteToHex2(static_cast<std::uint8_t>(value >> 8)) + ByteToHex2(static_cast<std::uint8_t>(value));
}

// One run over one mapped file. It keeps references to the options, the events and the mapping, so
// they must outlive it. The passes have to go in table order, with firstPass before any laterPass,
// because the later ones depend on its notes.
class Run {
public:
    Run(const fs::path& input, const Options& options, const Events& events, const io::MappedFile& file,
        std::uint64_t passes)
        : options_(options), events_(events), file_(file), data_(file.bytes()), inputText_(displayPath(input)),
          total_(passes * data_.size()), ticker_(events.progress, total_, kProgressStep), input_(input)
    {
    }

    // The first ticked pass reads the whole file once; on its way it notes
    // where the names of the later passes lie, so they need not read it again.
    // False when stopped.
    bool firstPass(std::size_t kind, std::uint64_t passBase)
    {
        if (!beginPass(kind))
            return false;
        const std::string_view own(SmartSplitKinds[kind].consoleName, kConsoleNameSize);
        const std::uint64_t size = data_.size();
        const std::uint8_t* p = data_.data();
        std::uint64_t counter = 0;
        std::uint64_t next = passStart(); // the pass's own scan position
        for (std::uint64_t chunk = passStart(); chunk < size;) {
            // The next multiple of the step: from 20000 the chunk ends at 32768. Chunks after the
            // first are therefore aligned even when the start is not.
            const std::uint64_t chunkEnd = std::min(size, (chunk / kProgressStep + 1) * kProgressStep);
            for (std::uint64_t at = chunk;; ++at) {
                // A name that starts just before the chunk's end is still found here, because the
                // limit applies to its first byte.
                at = findFrom(data_, kCommonPrefix, at, chunkEnd);
                if (at == kNotFound || at + kConsoleNameSize > size)
                    break;
                const std::string_view name(reinterpret_cast<const char*>(p + at), kConsoleNameSize);
                if (name == own) {
                    // Inside an image already handled for this kind. Names of other kinds in that
                    // range are still noted below, since their passes keep scan positions of their
                    // own.
                    if (at < next)
                        continue;
                    const std::uint64_t resume = hit(kind, at, counter, passBase);
                    if (resume == kNotFound)
                        return false;
                    // Always forward, past the name at least, so no header is met twice.
                    next = std::max(resume, at + kConsoleNameSize);
                    continue;
                }
                // `kind` is the first one chosen, so the kinds before it need no notes. The sweep
                // moves forward, which leaves every list in ascending order.
                for (std::size_t k = kind + 1; k < SmartSplitKinds.size(); ++k)
                    if (options_.kinds[k] && name == std::string_view(SmartSplitKinds[k].consoleName, kConsoleNameSize))
                        later_[k].push_back(at);
            }
            chunk = chunkEnd;
            file_.requireIntact();
            // After a hit, progress may jump ahead to the resume position. It is capped at the
            // file size because a header cut off by the end resumes beyond it.
            if (!ticker_.tick(passBase + std::max(chunk, std::min(next, size))))
                return false;
        }
        return true;
    }

    // A later pass walks the names the first pass noted, with the same rules.
    bool laterPass(std::size_t kind, std::uint64_t passBase)
    {
        if (!beginPass(kind))
            return false;
        std::uint64_t counter = 0;
        std::uint64_t next = passStart();
        // The notes ascend, so one comparison with `next` is enough to skip names inside an image
        // this pass has already handled.
        for (const std::uint64_t at : later_[kind]) {
            if (at < next)
                continue;
            if (!ticker_.tick(passBase + at))
                return false;
            const std::uint64_t resume = hit(kind, at, counter, passBase);
            if (resume == kNotFound)
                return false;
            next = std::max(resume, at + kConsoleNameSize);
        }
        // The swap releases the list's memory; clear() would keep its capacity.
        std::vector<std::uint64_t>().swap(later_[kind]);
        return true;
    }

    std::uint64_t total() const { return total_; }

    RunResult result;

private:
    // Every console name starts so; the sweep filters on it, then tells the kinds apart.
    static constexpr std::string_view kCommonPrefix = "SEGA ";

    // False when stopped. A pass that finds nothing asks nothing else, so a
    // stop asked here must not wait for it.
    bool beginPass(std::size_t kind) { return !events_.passStarted || events_.passStarted(kind); }

    // A fresh pass looks only at its own bytes: nothing read before it can
    // complete a name.
    std::uint64_t passStart() const { return options_.skipMenuHeader ? kMenuSkipStart : 0; }

    // Handles the name found at `at`; returns where the scan resumes, or
    // kNotFound when the run was stopped during a write.
    std::uint64_t hit(std::size_t kind, std::uint64_t at, std::uint64_t& counter, std::uint64_t passBase)
    {
        const std::uint64_t size = data_.size();
        const std::uint8_t* p = data_.data();
        Hit h;
        h.kind = kind;
        h.nameOffset = at;
        // Signed, because a name close to the start of the file puts the image start below zero.
        // That is tested before the value is used as an offset.
        h.imageStart = static_cast<std::int64_t>(at) - static_cast<std::int64_t>(kConsoleNameField);
        h.consoleName = SanitizeFileName(std::string_view(SmartSplitKinds[kind].consoleName, kConsoleNameSize));
        const std::uint64_t afterHeader = at + (kHeaderFieldsEnd - kConsoleNameField);
        const auto field = [&](std::uint64_t offsetFromH) { return p + at + (offsetFromH - kConsoleNameField); };

        // Must come before any field is read. The resume position lies past the end, so this pass
        // handles no further name.
        if (afterHeader > size) {
            h.outcome = HitOutcome::HeaderPastEnd;
            return report(h, afterHeader);
        }
        const std::uint8_t* type = field(kTypeField);
        h.typeCode = cp1252::toUtf8(std::string_view(reinterpret_cast<const char*>(type), kTypeSize));
        const std::uint8_t* end = field(kRomEndField);
        // Big-endian: the bytes 00 07 FF FF give 0x0007FFFF, an image of 0x80000 bytes.
        h.romEnd =
            (std::uint32_t{end[0]} << 24) | (std::uint32_t{end[1]} << 16) | (std::uint32_t{end[2]} << 8) | end[3];
        h.endText = hexText(h.romEnd);
        // Widened before adding, so an end of 0xFFFFFFFF gives 0x100000000 instead of wrapping to
        // 0.
        h.romSize = std::uint64_t{h.romEnd} + 1;
        switch (options_.name) {
        case NameChoice::Domestic: h.name = gameNameOf({field(kDomesticNameField), kGameNameSize}); break;
        case NameChoice::Overseas: h.name = gameNameOf({field(kOverseasNameField), kGameNameSize}); break;
        case NameChoice::None: h.name = "_ "; break;
        }
        const RomTypeLabel* label = typeOf(type);
        // Tested before the position and size, so an unknown type is reported as such even when
        // the image would not fit. report() does not count it as a failure.
        if (!label) {
            h.outcome = HitOutcome::UnknownType;
            return report(h, afterHeader);
        }
        h.typeLabel = label->label;
        if (h.imageStart < 0) {
            h.outcome = HitOutcome::StartsBeforeFile;
            return report(h, afterHeader);
        }
        const auto start = static_cast<std::uint64_t>(h.imageStart);
        // Written as a subtraction: `start` is not beyond `at`, which lies inside the file, so it
        // cannot wrap. When the image does not fit, the scan resumes right after the header, not
        // after the claimed size.
        if (h.romSize > size - start) {
            h.outcome = HitOutcome::RomPastEnd;
            return report(h, afterHeader);
        }

        // Provisional until the write succeeds. A hit that is not written leaves no gap, and
        // numbering starts again at 1 for each kind.
        h.number = counter + 1;
        const std::string fileName = FileNameNoExt(inputText_) + " ( " + h.name + " ) " + h.consoleName + " " +
                                     h.typeLabel + " " + numberText(h.number) + ".bin";
        const std::string outText = FolderWithSeparator(inputText_) + fileName;
        h.output = pathFromUtf8(outText);
        h.logLine = h.consoleName + " / " + h.typeLabel + ": " + h.endText + " = " + fileName;
        // Writing here would replace the file being split. The image is still skipped, so names
        // inside it are not tried in this pass.
        if (io::sameFile(h.output, input_)) {
            h.outcome = HitOutcome::OutputIsInput;
            return report(h, start + h.romSize);
        }
        // A stop asked since the last tick writes nothing more.
        if (events_.progress && !events_.progress(passBase + at, total_))
            return kNotFound;
        if (!write(h.output, start, h.romSize, passBase + at))
            return kNotFound;
        counter = h.number;
        ++result.written;
        h.outcome = HitOutcome::Written;
        return report(h, start + h.romSize);
    }

    std::uint64_t report(Hit& h, std::uint64_t resume)
    {
        file_.requireIntact(); // nothing read from lost pages is reported
        if (h.outcome != HitOutcome::Written && h.outcome != HitOutcome::UnknownType)
            ++result.failed;
        // The callback must run before the hit is moved into the list, which may leave its texts
        // empty.
        if (events_.hit)
            events_.hit(h);
        result.hits.push_back(std::move(h));
        return resume;
    }

    // False when stopped; the unfinished output is then discarded.
    bool write(const fs::path& target, std::uint64_t start, std::uint64_t length, std::uint64_t done)
    {
        io::AtomicOutput out(target);
        // An image of 10 MiB goes out as 4, 4 and 2 MiB. The callback is asked after the first two
        // pieces but not after the last, when the image is complete. `done` stays the same
        // meanwhile: the call is there to let a stop through.
        for (std::uint64_t at = 0; at < length; at += kWriteChunk) {
            const auto n = static_cast<std::size_t>(std::min(kWriteChunk, length - at));
            out.write(data_.subspan(static_cast<std::size_t>(start + at), n));
            if (at + n < length && events_.progress && !events_.progress(done, total_))
                return false;
        }
        // The bytes come from the mapping, so it is checked before the commit turns them into a
        // finished file.
        file_.requireIntact();
        out.commit();
        return true;
    }

    const Options& options_;
    const Events& events_;
    const io::MappedFile& file_;
    std::span<const std::uint8_t> data_;
    std::string inputText_;
    std::uint64_t total_;
    // Built from total_, which is built from data_. Members are initialised in the order declared
    // here, so that order must stay.
    ProgressTicker ticker_;
    // Name offsets by kind, filled by firstPass and emptied by the matching laterPass.
    std::array<std::vector<std::uint64_t>, SmartSplitKinds.size()> later_;
    fs::path input_;
};

} // namespace

RunResult runSmartSplit(const fs::path& input, const Options& options, const Events& events)
{
    if (!io::fileExists(input))
        return RunResult{RunOutcome::Missing, 0, 0, {}};
    // The number of passes scales the progress total, so it is needed before the run is set up.
    const auto passes = static_cast<std::uint64_t>(std::count(options.kinds.begin(), options.kinds.end(), true));
    if (passes == 0)
        return RunResult{RunOutcome::NoKind, 0, 0, {}};

    // Declared before `run`, which refers to it and so has to be destroyed first.
    const io::MappedFile file(input);
    Run run(input, options, events, file, passes);
    std::uint64_t passBase = 0;
    bool first = true;
    for (std::size_t kind = 0; kind < SmartSplitKinds.size(); ++kind) {
        if (!options.kinds[kind])
            continue;
        // Just the first chosen kind sweeps the file, whatever its place in the table.
        const bool going = first ? run.firstPass(kind, passBase) : run.laterPass(kind, passBase);
        first = false;
        if (!going) {
            run.result.outcome = RunOutcome::Stopped;
            // Hits found and images written before the stop stay in the result.
            return std::move(run.result);
        }
        // With two kinds and a file of 1000 bytes, the passes report 0 to 1000 and 1000 to 2000 of
        // 2000.
        passBase += file.size();
    }
    // The last call lets messages through too; a stop asked in it still counts.
    const bool going = !events.progress || events.progress(run.total(), run.total());
    run.result.outcome = going ? RunOutcome::Done : RunOutcome::Stopped;
    return std::move(run.result);
}

} // namespace orv::smartsplit
