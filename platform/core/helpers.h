#pragma once
// Small text, number and file helpers shared by the tools of both programs.
// Texts are byte strings: Windows-1252 for header bytes, UTF-8 for paths.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orv {

// The last n characters of text (all of it when shorter); n <= 0 gives "".
std::string KeepRightChars(int n, std::string_view text);
// 32 characters of '0'/'1', most significant bit first.
std::string IntToBin32(std::int32_t value);
// 2^n in 32-bit arithmetic (n >= 32 gives 0); 1 for n <= 0. base is ignored.
std::int32_t PowerOfTwo(int base, int n);
// Value of a '0'/'1' text, first character most significant, wrapping at 32 bits.
// Any other character gives 0 and sets *badChar (the caller shows the "..." box).
std::int32_t BinTextToInt(std::string_view text, bool* badChar = nullptr);
std::string ReverseText(std::string_view text);
std::string ByteToBin8(std::uint8_t value);
std::string ByteToHex2(std::uint8_t value);
std::string SanitizeFileName(std::string_view text);
// The file name without folder and extension.
std::string FileNameNoExt(std::string_view path);
// The folder part of path, with its trailing separator ("" when there is none).
std::string FolderWithSeparator(std::string_view path);
// Each pair of hex digits to one byte; a last odd character is ignored.
// Throws PlatformError "'$xy' is not a valid integer value" on a bad pair.
std::string HexTextToBytes(std::string_view text);
// Text read as hexadecimal ("$" + text); at most 8 significant digits.
// Throws PlatformError "'$text' is not a valid integer value".
std::int32_t HexTextToInt(std::string_view text);
bool HasNonHexChar(std::string_view text);
bool HasNonDigitChar(std::string_view text);
// The file's size as a signed 32-bit value (its low 32 bits);
// throws "Cannot open file" when it cannot be opened.
std::int32_t GetFileSizeOf(const std::filesystem::path& path);

// The name of an output beside its source: folder of the source + its name
// without extension + separator + tag + ".bin" (the extension is always ".bin").
std::string TaggedOutputName(std::string_view sourcePath, std::string_view tag, std::string_view separator = " ");

// The platform's "'%s' is not a valid integer value" conversion of a decimal
// text (optional sign, or "$"/"0x" hex); throws PlatformError on anything else.
std::int32_t StrToInt(std::string_view text);

} // namespace orv
