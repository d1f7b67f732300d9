/*
 * Compares two files byte by byte and streams a text or CSV report of the differences to disk or
 * into memory. The checks run first and open both inputs; only when they pass is the writer built,
 * because building it already empties a report in memory. One shared routine then writes the head
 * lines, reads both files in equal blocks and scans these in small steps, turning each differing
 * byte into one line. Between steps it reports progress, and a stop there still commits the lines
 * written so far.
 */
#include "romtools/core/compare.h"

#include "platform/core/cp1252.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "romtools/core/header.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <vector>

namespace orv::compare {
namespace fs = std::filesystem;

namespace {

// Also the longest run scanned between two chances to stop.
constexpr std::size_t kProgressStep = 16 * 1024;
constexpr std::size_t kLongestOffset = 16; // hex digits of a 64-bit offset

// Both digits of every byte value side by side, built at compile time: 0xAB has 'A' at index 342
// and 'B' at 343.
constexpr std::array<char, 512> makeHexPairs()
{
    std::array<char, 512> t{};
    constexpr char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 256; ++i) {
        t[2 * i] = digits[i >> 4];
        t[2 * i + 1] = digits[i & 15];
    }
    return t;
}
constexpr auto kHexPairs = makeHexPairs();

inline void putHex2(std::uint8_t* out, std::uint8_t value)
{
    std::memcpy(out, &kHexPairs[2 * value], 2);
}

// The report's bytes collect in one buffer that goes to the file, or to the
// report in memory, when full, and in memory also before each progress call.
// A line's start reaches the report in memory together with its bytes, so an
// error at any point leaves a report of whole lines.
class ReportWriter {
public:
    explicit ReportWriter(const fs::path& target) : out_(target), buffer_(io::kStreamBufferSize) {}
    explicit ReportWriter(Report& report) : report_(&report), buffer_(64 * 1024)
    {
        report.clear();
        ++report.revision;
    }

    // Room for `n` more bytes of a new line; returns where they go.
    std::uint8_t* startLine(std::size_t n)
    {
        // Flushing first leaves used_ at 0, so the resize, needed only for a line longer than the
        // whole buffer, has no pending bytes to keep.
        if (used_ + n > buffer_.size()) {
            flush();
            if (n > buffer_.size())
                buffer_.resize(n);
        }
        // Starts count from the beginning of the whole report: with 100 bytes flushed and 20
        // pending, the new line starts at 120.
        if (report_)
            starts_.push_back(flushed_ + used_);
        return buffer_.data() + used_;
    }
    // May be less than startLine() made room for, as the offset of a difference line varies in
    // length. Call it once after each startLine(), or the next line gets the same start.
    void commitBytes(std::size_t n) { used_ += n; }

    // One line of Windows-1252 text (already converted) and its CR LF.
    void line(std::string_view text)
    {
        std::uint8_t* p = startLine(text.size() + 2);
        std::memcpy(p, text.data(), text.size());
        p[text.size()] = '\r';
        p[text.size() + 1] = '\n';
        commitBytes(text.size() + 2);
    }

    // Makes the lines so far visible in the report in memory.
    void publish()
    {
        if (report_)
            flush();
    }

    void flush()
    {
        if (used_ > 0) {
            if (report_) {
                report_->bytes.insert(report_->bytes.end(), buffer_.begin(), buffer_.begin() + used_);
                report_->lineStarts.insert(report_->lineStarts.end(), starts_.begin(), starts_.end());
                starts_.clear();
            } else {
                out_.write(std::span<const std::uint8_t>(buffer_.data(), used_));
            }
        }
        flushed_ += used_;
        used_ = 0;
    }
    // A stopped run ends here too, so it leaves a report file just as a full run does.
    void commit()
    {
        flush();
        if (!report_)
            out_.commit();
    }

private:
    Report* report_ = nullptr;
    io::AtomicOutput out_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint64_t> starts_; // of the lines still in buffer_
    std::size_t used_ = 0;
    // Bytes already handed on, which is the report position of buffer_[0].
    std::uint64_t flushed_ = 0;
};

// The pieces that the mode chooses (cp1252).
struct Parts {
    // Text mode fills the paddings and leaves sep empty, CSV does the reverse, so the same
    // concatenations serve both. With ";" the table header becomes "Byte:;ROM1:;ROM2:;".
    std::string sep, p7, d1, p5, d2;
};

Parts partsFor(const ReportFormat& format)
{
    if (!format.csv)
        return {"", std::string(7, ' '), "  -  ", std::string(5, ' '), "    -   "};
    Parts parts;
    parts.sep = format.separator.empty() ? ";" : cp1252::fromUtf8(format.separator);
    return parts;
}

// One difference line: the offset's hex digits, then a fixed tail whose two
// byte fields are filled in place. No text object per line.
class DiffLines {
public:
    DiffLines(const Parts& parts, ReportWriter& writer) : writer_(writer)
    {
        // The positions of the two "XX" fields are noted while the tail grows: text mode gives 5
        // and 15, CSV with ";" gives 1 and 4.
        tail_ = parts.p5 + parts.sep;
        first_ = tail_.size();
        tail_ += "XX" + parts.d2 + parts.sep;
        second_ = tail_.size();
        tail_ += "XX" + parts.sep + "\r\n";
    }

    void add(std::uint64_t offset, std::uint8_t a, std::uint8_t b)
    {
        std::uint8_t* p = writer_.startLine(kLongestOffset + tail_.size());
        std::size_t n;
        // Up to 4 GiB the offset has exactly eight digits, so 0x1A becomes "0000001A" and the text
        // columns line up.
        if (offset <= 0xFFFFFFFFu) {
            putHex2(p, static_cast<std::uint8_t>(offset >> 24));
            putHex2(p + 2, static_cast<std::uint8_t>(offset >> 16));
            putHex2(p + 4, static_cast<std::uint8_t>(offset >> 8));
            putHex2(p + 6, static_cast<std::uint8_t>(offset));
            n = 8;
        } else {
            n = wideOffset(p, offset);
        }
        std::memcpy(p + n, tail_.data(), tail_.size());
        putHex2(p + n + first_, a);
        putHex2(p + n + second_, b);
        writer_.commitBytes(n + tail_.size());
    }

private:
    // Beyond 4 GiB the offset keeps all its digits rather than wrapping.
    static std::size_t wideOffset(std::uint8_t* p, std::uint64_t offset)
    {
        std::uint8_t digits[kLongestOffset];
        for (std::size_t i = 0; i < 8; ++i)
            putHex2(digits + 2 * i, static_cast<std::uint8_t>(offset >> (56 - 8 * i)));
        std::size_t skip = 0;
        // Drops at most eight leading zeros: 0x123456789 is "0000000123456789" in full, so seven
        // go and nine digits remain.
        while (skip < 8 && digits[skip] == '0')
            ++skip;
        std::memcpy(p, digits + skip, kLongestOffset - skip);
        return kLongestOffset - skip;
    }

    ReportWriter& writer_;
    std::string tail_;
    std::size_t first_ = 0;
    std::size_t second_ = 0;
};

// Writes a line per differing byte of a and b (equal lengths); `base` is the
// file offset of a[0]. Runs of equal bytes are passed 64 at a time.
template <typename OnDiff>
void scanDifferences(const std::uint8_t* a, const std::uint8_t* b, std::size_t n, std::uint64_t base, OnDiff&& onDiff)
{
    std::size_t i = 0;
    while (i + 64 <= n) {
        std::uint64_t any = 0;
        std::uint64_t x[8], y[8];
        // Copying into words allows any alignment of a and b.
        std::memcpy(x, a + i, 64);
        std::memcpy(y, b + i, 64);
        for (int k = 0; k < 8; ++k)
            any |= x[k] ^ y[k];
        if (any != 0) {
            for (int k = 0; k < 8; ++k) {
                std::uint64_t d = x[k] ^ y[k];
                const std::size_t at = i + 8 * static_cast<std::size_t>(k);
                // On a little-endian machine the lowest byte of a word comes first in the file, so
                // taking set bits from the bottom reports differences in rising offset order.
                if constexpr (std::endian::native == std::endian::little) {
                    while (d != 0) {
                        // The lowest set bit, divided by 8, names the byte: d = 0x120000 has 17
                        // trailing zeros, so j is 2.
                        const std::size_t j = static_cast<std::size_t>(std::countr_zero(d)) / 8;
                        onDiff(base + at + j, a[at + j], b[at + j]);
                        // Clears the whole byte, so several differing bits in it still give one
                        // line.
                        d &= ~(std::uint64_t{0xFF} << (8 * j));
                    }
                } else if (d != 0) {
                    for (std::size_t j = 0; j < 8; ++j)
                        if (a[at + j] != b[at + j])
                            onDiff(base + at + j, a[at + j], b[at + j]);
                }
            }
        }
        i += 64;
    }
    // Handles the last 0 to 63 bytes. A full progress step is 256 blocks of 64, so only a shorter
    // one leaves a tail.
    for (; i < n; ++i)
        if (a[i] != b[i])
            onDiff(base + i, a[i], b[i]);
}

std::string nameLine(const char* label, const fs::path& path, std::uint64_t size, const std::string& sep)
{
    return std::string(label) + cp1252::fromUtf8(displayPath(path.filename())) + "   " + std::to_string(size) +
           " Bytes" + sep;
}

const std::string& typeText(const fs::path& path, const ReportTexts& texts)
{
    // Reads the tag through the path, not the open inputs, so their read positions stay at the
    // start. ReadHeaderTag upper-cases the tag, so "sega" counts as normal too.
    switch (md::romTypeOfTag(md::ReadHeaderTag(path))) {
    case md::RomType::Normal: return texts.typeNormal;
    case md::RomType::Inverted: return texts.typeInverted;
    case md::RomType::Unknown: break;
    }
    return texts.typeUnknown;
}

// The checks in the tool's order; opens both images when they pass.
struct Opened {
    CompareResult result;
    io::InputFile in1, in2;
    // Works because outcome starts as Done and only a failed check changes it.
    bool ok() const { return result.outcome == CompareOutcome::Done; }
};

Opened openBoth(const fs::path& rom1, const fs::path& rom2)
{
    Opened o;
    CompareResult& result = o.result;
    // Only the spelling counts: two different spellings of one file pass this check.
    if (rom1.native() == rom2.native()) {
        result.outcome = CompareOutcome::SamePath;
        return o;
    }
    if (!io::fileExists(rom1)) {
        result.outcome = CompareOutcome::Rom1Missing;
        return o;
    }
    if (!io::fileExists(rom2)) {
        result.outcome = CompareOutcome::Rom2Missing;
        return o;
    }
    o.in1 = io::InputFile(rom1);
    o.in2 = io::InputFile(rom2);
    // Both sizes are stored before the empty checks, so those outcomes carry them as well.
    result.size1 = o.in1.size();
    result.size2 = o.in2.size();
    if (result.size1 == 0) {
        result.outcome = CompareOutcome::Rom1Empty;
        return o;
    }
    if (result.size2 == 0) {
        result.outcome = CompareOutcome::Rom2Empty;
        return o;
    }
    return o;
}

// Expects o.ok(), so both inputs are open and not empty. It fills the result inside o and returns
// a copy.
CompareResult run(const fs::path& rom1, const fs::path& rom2, Opened& o, ReportWriter& writer, const ReportTexts& texts,
                  const ReportFormat& format, const ProgressFn& progress)
{
    CompareResult& result = o.result;
    io::InputFile& in1 = o.in1;
    io::InputFile& in2 = o.in2;

    const Parts parts = partsFor(format);
    const std::string romType = cp1252::fromUtf8(texts.romType);
    const std::string differencesTitle = cp1252::fromUtf8(texts.differences);

    writer.line(nameLine("ROM 1: ", rom1, result.size1, parts.sep));
    writer.line(nameLine("ROM 2: ", rom2, result.size2, parts.sep));
    writer.line(romType + " ROM1: " + cp1252::fromUtf8(typeText(rom1, texts)));
    writer.line(romType + " ROM2: " + cp1252::fromUtf8(typeText(rom2, texts)));
    writer.line(std::string(59, '='));

    const std::string tableHeader =
        "Byte:" + parts.p7 + parts.sep + "ROM1:" + parts.sep + parts.d1 + "ROM2:" + parts.sep;
    bool titled = false;
    DiffLines lines(parts, writer);
    // The title and table header wait for the first difference, so a report on equal files has
    // neither.
    const auto onDiff = [&](std::uint64_t offset, std::uint8_t a, std::uint8_t b) {
        if (!titled) {
            writer.line(differencesTitle);
            writer.line(tableHeader);
            titled = true;
        }
        lines.add(offset, a, b);
        ++result.differences;
    };

    const std::uint64_t common = std::min(result.size1, result.size2);
    // With sizes 100 and 300 the loop ends at 100 of 300, and finish() is then given 300; with 300
    // and 100 the maximum is 100, which the loop itself reaches.
    const std::uint64_t gaugeMax = result.size1 == result.size2 ? result.size1 : result.size2;
    ProgressTicker ticker(progress, gaugeMax, kProgressStep);
    const auto stopped = [&] {
        result.outcome = CompareOutcome::Stopped;
        writer.commit();
        return result;
    };
    // A stop asked before the first byte (while the window let messages
    // through at the start) keeps only the head lines.
    writer.publish();
    if (progress && !progress(0, gaugeMax))
        return stopped();
    std::vector<std::uint8_t> buf1(io::kStreamBufferSize), buf2(io::kStreamBufferSize);
    while (result.compared < common) {
        // Never reads past the common length, so a longer file's extra bytes are not looked at,
        // only counted below.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buf1.size(), common - result.compared));
        in1.readExact(std::span(buf1.data(), n));
        in2.readExact(std::span(buf2.data(), n));
        for (std::size_t at = 0; at < n; at += kProgressStep) {
            const std::size_t len = std::min(kProgressStep, n - at);
            // Before the addition below, result.compared is the file offset of buf1[at], so it
            // serves as the base; adding first would shift every reported offset.
            scanDifferences(buf1.data() + at, buf2.data() + at, len, result.compared, onDiff);
            result.compared += len;
            writer.publish();
            if (!ticker.tick(result.compared))
                return stopped();
        }
    }

    if (result.size1 != result.size2) {
        // The common part may be equal although the sizes differ; the size line then gets its
        // title here, without the table header.
        if (!titled)
            writer.line(differencesTitle);
        const bool firstLonger = result.size1 > result.size2;
        // The larger size comes first because the values are unsigned. Sizes 300 and 100 give
        // "ROM-1 = 200 ", then the language text and " ROM-2...".
        const std::uint64_t more = firstLonger ? result.size1 - result.size2 : result.size2 - result.size1;
        writer.line(std::string(firstLonger ? "ROM-1 = " : "ROM-2 = ") + std::to_string(more) + " " +
                    cp1252::fromUtf8(texts.moreThan) + (firstLonger ? " ROM-2..." : " ROM-1..."));
    } else if (result.differences == 0) {
        writer.line(cp1252::fromUtf8(texts.equal));
    }
    // Committed before the last progress call, so the report is complete by then.
    writer.commit();
    ticker.finish(gaugeMax);
    result.outcome = CompareOutcome::Done;
    return result;
}

} // namespace

std::string_view Report::line(std::size_t i) const
{
    if (i >= lineStarts.size())
        return {};
    const std::uint64_t size = bytes.size();
    const std::uint64_t start = std::min<std::uint64_t>(lineStarts[i], size);
    // A line ends where the next one starts, the last one at the end of the bytes. Clamping keeps
    // start <= end <= size even if the starts do not fit the bytes.
    std::uint64_t end = std::clamp<std::uint64_t>(i + 1 < lineStarts.size() ? lineStarts[i + 1] : size, start, size);
    if (end - start >= 2 && bytes[end - 2] == '\r' && bytes[end - 1] == '\n')
        end -= 2;
    return {reinterpret_cast<const char*>(bytes.data()) + start, static_cast<std::size_t>(end - start)};
}

// Leaves revision alone; the writer raises it when a new run replaces the report.
void Report::clear()
{
    bytes.clear();
    lineStarts.clear();
}

CompareResult compareRoms(const fs::path& rom1, const fs::path& rom2, const fs::path& report, const ReportTexts& texts,
                          const ReportFormat& format, const ProgressFn& progress)
{
    Opened o = openBoth(rom1, rom2);
    if (!o.ok())
        return o.result;
    const fs::path roms[] = {rom1, rom2};
    // Must come before the writer is built on the report path, so that a ROM is never opened as
    // the output.
    if (io::outputIsOneOf(report, roms)) {
        o.result.outcome = CompareOutcome::ReportIsRom;
        return o.result;
    }
    ReportWriter writer(report);
    return run(rom1, rom2, o, writer, texts, format, progress);
}

CompareResult compareRoms(const fs::path& rom1, const fs::path& rom2, Report& report, const ReportTexts& texts,
                          const ReportFormat& format, const ProgressFn& progress)
{
    Opened o = openBoth(rom1, rom2);
    if (!o.ok())
        return o.result;
    // Building the writer empties the report, so a refusal has to return before this line.
    ReportWriter writer(report);
    return run(rom1, rom2, o, writer, texts, format, progress);
}

} // namespace orv::compare
