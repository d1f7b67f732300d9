/*
 * Turns the 256 header bytes at 0x100 into one editable text per field, and turns edited texts
 * back into bytes. Reading walks the field table with a single running position; writing pads the
 * texts to full width first and then places them by field offset. The save joins both halves: it
 * checks and converts the texts before it creates an output, then streams the source around the
 * new header. An early return or an exception before the commit leaves no finished copy.
 */
#include "romtools/core/headerfields.h"

#include "platform/core/cp1252.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"

#include <algorithm>

namespace orv::md {

std::size_t fieldTextLength(const HeaderField& field)
{
    // The checksum, 2 bytes, takes 4 characters and the ROM end, 4 bytes, takes 8.
    return field.kind == FieldKind::Number ? 2 * field.size : field.size;
}

ConsoleNameKind consoleNameKind(std::string_view consoleName)
{
    if (consoleName.find("ESAG") != std::string_view::npos)
        return ConsoleNameKind::Inverted;
    if (consoleName.find("SEGA") != std::string_view::npos)
        return ConsoleNameKind::Normal;
    return ConsoleNameKind::Unknown;
}

namespace {

// `header` holds what the file has from 0x100 on, at most 256 bytes.
HeaderFieldTexts fieldTextsOf(std::span<const std::uint8_t> header)
{
    HeaderFieldTexts texts;
    // Kept across fields, so a header cut short goes on with its last byte: a file ending after
    // "SE" shows "SEEEEEEEEEEEEEEE" as console name and "4545" as checksum.
    std::uint8_t last = 0;
    std::size_t at = 0;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        const HeaderField& field = kHeaderFields[f];
        std::string& text = texts[f];
        bool ended = false; // a text field stops showing at its first zero byte
        // `at` moves on for hidden bytes too. It stays in step with the table because the fields
        // lie end to end; a gap between them would shift the later texts.
        for (std::size_t i = 0; i < field.size; ++i, ++at) {
            if (at < header.size())
                last = header[at];
            if (field.kind == FieldKind::Number) {
                text += ByteToHex2(last);
            } else if (!ended) {
                if (last == 0)
                    ended = true;
                else
                    text += static_cast<char>(last);
            }
        }
    }
    return texts;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Two digits of a number field as one byte. The field's text is held in
// Windows-1252, so a pair that is no number is named in the conversion
// error as the user typed it, not as a raw byte.
std::uint8_t byteOfDigitPair(std::string_view pair)
{
    // Stricter than the blacklist test in firstNonHexNumberField: a character which that test lets
    // through still ends here as an exception.
    if (!std::all_of(pair.begin(), pair.end(), isHexDigit))
        throw PlatformError(notValidIntegerText("$" + cp1252::toUtf8(pair)));
    return static_cast<std::uint8_t>(HexTextToInt(pair));
}

} // namespace

HeaderFieldTexts headerFieldTexts(std::span<const std::uint8_t> image)
{
    // Must come before the subtraction below, which would wrap for a smaller image. With no bytes
    // to read, text fields come out empty and number fields as zero digits.
    if (image.size() <= kHeaderOffset)
        return fieldTextsOf({});
    return fieldTextsOf(image.subspan(kHeaderOffset, std::min(kHeaderSize, image.size() - kHeaderOffset)));
}

HeaderView readHeaderView(const std::filesystem::path& path)
{
    io::InputFile in(path);
    std::array<std::uint8_t, kHeaderSize> bytes{};
    const std::size_t got = in.readAt(kHeaderOffset, bytes);
    HeaderView view;
    // Passes on just the bytes that were read, so a short file repeats its last byte instead of
    // showing the array's zeros.
    view.fields = fieldTextsOf(std::span(bytes.data(), got));
    view.kind = consoleNameKind(view.fields[kConsoleNameField]);
    view.fileSize = in.size();
    view.realRomEnd = romEndText(view.fileSize);
    // Compared as text: a file of 0x80000 bytes matches a field of "0007FFFF". Beyond 4 GiB the
    // real end has more than eight digits and cannot match.
    view.romEndMatches = view.fields[kRomEndField] == view.realRomEnd;
    return view;
}

std::optional<std::size_t> firstNonHexNumberField(const HeaderFieldTexts& fields)
{
    for (std::size_t f = 0; f < kFieldCount; ++f)
        if (kHeaderFields[f].kind == FieldKind::Number && HasNonHexChar(fields[f]))
            return f;
    return std::nullopt;
}

void padHeaderFields(HeaderFieldTexts& fields)
{
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        const std::size_t width = fieldTextLength(kHeaderFields[f]);
        std::string& text = fields[f];
        // Cutting first keeps the subtractions below from wrapping. The front is kept, so "12345"
        // in the checksum field becomes "1234".
        if (text.size() > width)
            text.resize(width);
        if (kHeaderFields[f].kind == FieldKind::Number)
            text.insert(0, width - text.size(), '0');
        else
            text.append(width - text.size(), ' ');
    }
}

std::array<std::uint8_t, kHeaderSize> headerBytesFromFields(const HeaderFieldTexts& fields)
{
    // Padded here too, so a short text can never be read past its end.
    HeaderFieldTexts padded = fields;
    padHeaderFields(padded);
    std::array<std::uint8_t, kHeaderSize> bytes{};
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        const HeaderField& field = kHeaderFields[f];
        // Table offsets count from the start of the image, this array from 0x100: the checksum at
        // 0x18E goes to index 0x8E.
        std::uint8_t* out = bytes.data() + (field.offset - kHeaderOffset);
        const std::string& text = padded[f];
        for (std::size_t i = 0; i < field.size; ++i) {
            // Byte i comes from digits 2i and 2i + 1, so "00FF" gives 00 then FF, which is
            // big-endian order.
            if (field.kind == FieldKind::Number)
                out[i] = byteOfDigitPair(std::string_view(text).substr(2 * i, 2));
            else
                out[i] = static_cast<std::uint8_t>(text[i]);
        }
    }
    return bytes;
}

void writeHeaderFields(std::vector<std::uint8_t>& image, HeaderFieldTexts fields)
{
    padHeaderFields(fields);
    // Converted before the image is touched, so a bad digit pair throws and leaves the image as it
    // was.
    const auto bytes = headerBytesFromFields(fields);
    if (image.size() < kHeaderOffset + kHeaderSize)
        image.resize(kHeaderOffset + kHeaderSize, 0);
    std::copy(bytes.begin(), bytes.end(), image.begin() + kHeaderOffset);
}

HeaderSaveResult saveEditedHeader(const std::filesystem::path& source, HeaderFieldTexts& fields, std::string_view tag,
                                  const ProgressFn& progress)
{
    HeaderSaveResult result;
    if (!io::fileExists(source)) {
        result.outcome = HeaderSaveOutcome::SourceMissing;
        return result;
    }
    // Tested before the padding, so a refused save leaves the texts as typed.
    if (const auto bad = firstNonHexNumberField(fields)) {
        result.outcome = HeaderSaveOutcome::NotHex;
        result.badField = *bad;
        return result;
    }
    padHeaderFields(fields);
    // May throw, so it runs before the output is created.
    const auto header = headerBytesFromFields(fields);

    io::InputFile in(source);
    result.outputPath = pathFromUtf8(TaggedOutputName(displayPath(source), tag));
    // Must be tested before the output is opened, since the commit would put the copy in the
    // source's place.
    if (io::sameFile(result.outputPath, source)) {
        result.outcome = HeaderSaveOutcome::OutputIsSource;
        return result;
    }
    io::AtomicOutput out(result.outputPath);
    std::vector<std::uint8_t> buffer(io::kStreamBufferSize);

    // Everything before the header as it is (zero bytes when the file ends
    // earlier), the new header, then everything after it.
    const std::uint64_t size = in.size();
    // Starts as zeros and is written whole, so a source of 0x80 bytes still gets its header at
    // 0x100.
    std::array<std::uint8_t, kHeaderOffset> front{};
    in.readExact(std::span(front.data(), static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeaderOffset))));
    out.write(front);
    out.write(header);
    ProgressTicker ticker(progress, size);
    // The copying resumes here, at 0x200: of a 0x300-byte source the last 0x100 bytes are
    // streamed, and the source's own header is skipped.
    std::uint64_t done = kHeaderOffset + kHeaderSize;
    if (size > done) {
        const std::uint64_t from = done;
        if (!io::copyRangeInChunks(out, in, from, size - from, buffer,
                                   [&](std::uint64_t n) { return ticker.tick(from + n); })) {
            result.outcome = HeaderSaveOutcome::Stopped;
            return result; // the output is discarded
        }
        done = size;
    }
    out.commit();
    // A source shorter than 0x200 bytes finishes at 0x200, the length written, not at its own
    // size.
    ticker.finish(std::max(done, size));
    result.outcome = HeaderSaveOutcome::Saved;
    return result;
}

} // namespace orv::md
