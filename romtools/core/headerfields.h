#pragma once
// The header editor's byte work: the 18 fields of the 256 header bytes at
// 0x100 as the edits show them, and the edited fields written back into a copy.
// Field offsets and widths come from kHeaderFields; numbers are big-endian.

#include "romtools/core/header.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::md {

inline constexpr std::size_t kFieldCount = kHeaderFields.size();
// Indexes into kHeaderFields of the two fields the open step looks at.
inline constexpr std::size_t kConsoleNameField = 0;
inline constexpr std::size_t kRomEndField = 8;

// One text per field, in table order. Text fields hold their bytes
// (Windows-1252); number fields two upper-case hex digits per byte.
using HeaderFieldTexts = std::array<std::string, kFieldCount>;

// The longest text an edit takes: the field's bytes, or two digits per byte.
std::size_t fieldTextLength(const HeaderField& field);

// What the console name says of the image.
enum class ConsoleNameKind {
    Normal,   // "SEGA" somewhere in the name
    Inverted, // "ESAG" somewhere in the name (tested first): byte-swapped
    Unknown,  // neither: not a common Mega Drive/32X image
};
ConsoleNameKind consoleNameKind(std::string_view consoleName);

// The fields of the 256 bytes at 0x100 of `image`. A byte past the end of the
// image repeats the last byte read (0 when the image ends before 0x100); a text
// field ends at its first zero byte, as an edit cannot hold one.
HeaderFieldTexts headerFieldTexts(std::span<const std::uint8_t> image);

// What the open step shows.
struct HeaderView {
    HeaderFieldTexts fields;
    ConsoleNameKind kind = ConsoleNameKind::Unknown;
    std::uint64_t fileSize = 0;
    // The real ROM end, file size - 1, upper-case hex with at least 8 digits
    // (an empty file gives sixteen F digits).
    std::string realRomEnd;
    // False when the ROM end field differs from realRomEnd: the label turns red.
    bool romEndMatches = false;
};
// Reads only the header bytes of the file; throws PlatformError "Cannot open file".
HeaderView readHeaderView(const std::filesystem::path& path);

// The index of the first number field whose text holds a character of the hex
// blacklist (HasNonHexChar), checked in table order; nullopt when none does.
std::optional<std::size_t> firstNonHexNumberField(const HeaderFieldTexts& fields);

// Fills every field up to its full length: text fields with blanks at the end,
// number fields with "0" digits in front, so the number typed keeps its value
// ("FF" in the checksum field is 0x00FF). Longer texts are cut to the length.
void padHeaderFields(HeaderFieldTexts& fields);

// The 256 header bytes of the fields, padded first as padHeaderFields does (a
// padded field stays as it is). Number digits go through HexTextToInt
// pair by pair, so a character that no hex digit is throws PlatformError.
std::array<std::uint8_t, kHeaderSize> headerBytesFromFields(const HeaderFieldTexts& padded);

// Writes the fields over bytes 0x100..0x1FF of an image held in memory; a
// shorter image grows, with zero bytes before 0x100 when it ends earlier.
void writeHeaderFields(std::vector<std::uint8_t>& image, HeaderFieldTexts fields);

enum class HeaderSaveOutcome {
    Saved,          // the copy is written at outputPath
    SourceMissing,  // no file at the source path any more; nothing written
    NotHex,         // the number field `badField` holds a non-hex character; nothing filled up or written
    Stopped,        // the progress callback asked to stop; nothing written
    OutputIsSource, // the copy would replace the source; nothing written
};

struct HeaderSaveResult {
    HeaderSaveOutcome outcome = HeaderSaveOutcome::SourceMissing;
    std::size_t badField = 0;
    std::filesystem::path outputPath;
};

// The save: checks, fills `fields` up in place (the edits show them so even
// when the conversion then throws), and streams the source into the tagged
// copy with its header bytes replaced. The source is only read. Throws
// PlatformError for a bad digit pair or a file error; nothing is written then.
HeaderSaveResult saveEditedHeader(const std::filesystem::path& source, HeaderFieldTexts& fields, std::string_view tag,
                                  const ProgressFn& progress = {});

} // namespace orv::md
