/*
 * Turns numbers into binary and hex text and back, and splits, cleans and builds file names.
 * HexTextToInt and StrToInt share hexDigit and throw PlatformError with the offending text, while
 * BinTextToInt reports a wrong character through a flag. The path functions all cut at the
 * position fileNameStart finds, so folder and name put together give the whole path again. The
 * functions keep no state between calls.
 */
#include "platform/core/helpers.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"

#include <algorithm>
#include <array>

namespace orv {

std::string KeepRightChars(int n, std::string_view text)
{
    if (n <= 0)
        return {};
    const auto keep = static_cast<std::size_t>(n);
    return std::string(text.size() > keep ? text.substr(text.size() - keep) : text);
}

std::string IntToBin32(std::int32_t value)
{
    // Goes through unsigned, so that a negative value shows its bit pattern: -1 gives 32 ones.
    const auto bits = static_cast<std::uint32_t>(value);
    std::string out(32, '0');
    for (int i = 0; i < 32; ++i)
        if (bits & (1u << (31 - i)))
            out[static_cast<std::size_t>(i)] = '1';
    return out;
}

// The first argument is ignored. An n of 31 gives the lowest negative value, and from 32 on the
// result is 0, because shifting a 32-bit number by its full width is undefined.
std::int32_t PowerOfTwo(int /*base*/, int n)
{
    if (n <= 0)
        return 1;
    if (n >= 32)
        return 0;
    return static_cast<std::int32_t>(std::uint32_t{1} << n);
}

// Text longer than 32 digits keeps its last 32, as the older bits are shifted out. A wrong
// character gives 0 just as "0" does, and only `badChar` tells them apart.
std::int32_t BinTextToInt(std::string_view text, bool* badChar)
{
    if (badChar)
        *badChar = false;
    std::uint32_t sum = 0;
    for (const char c : text) {
        if (c != '0' && c != '1') {
            if (badChar)
                *badChar = true;
            return 0;
        }
        sum = (sum << 1) | static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(sum);
}

std::string ReverseText(std::string_view text)
{
    return std::string(text.rbegin(), text.rend());
}

std::string ByteToBin8(std::uint8_t value)
{
    std::string out(8, '0');
    for (int i = 0; i < 8; ++i)
        if (value & (0x80 >> i))
            out[static_cast<std::size_t>(i)] = '1';
    return out;
}

std::string ByteToHex2(std::uint8_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0xF]};
}

namespace {

// One pass only halves a run, so it repeats until no pair is left: five underscores become three,
// then two, then one.
void collapsePairs(std::string& s, char c)
{
    const std::string pair(2, c);
    while (s.find(pair) != std::string::npos) {
        std::string next;
        next.reserve(s.size());
        for (std::size_t i = 0; i < s.size();) {
            if (s.compare(i, 2, pair) == 0) {
                next += c;
                i += 2;
            } else {
                next += s[i++];
            }
        }
        s = std::move(next);
    }
}

bool isSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == ':' || c == '/';
#else
    return c == '/';
#endif
}

std::size_t fileNameStart(std::string_view path)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (isSeparator(path[i - 1]))
            return i;
    return 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void throwNotInteger(std::string_view shown)
{
    throw PlatformError(notValidIntegerText(std::string(shown)));
}

bool containsAny(std::string_view text, std::string_view set)
{
    return text.find_first_of(set) != std::string_view::npos;
}

constexpr std::string_view kPunctuation = "!@`'~\"#$%^&*()-_=+[]{}<>,./\\?:;| ";

} // namespace

// Replacing comes before collapsing, so "a:*b" becomes "a__b" and then "a_b".
std::string SanitizeFileName(std::string_view text)
{
    static constexpr std::string_view bad = "\"\\/:*?<>|'";
    std::string s(text);
    for (char& c : s)
        if (bad.find(c) != std::string_view::npos)
            c = '_';
    collapsePairs(s, ' ');
    collapsePairs(s, '_');
    // Compared as unsigned, or the bytes of UTF-8 letters would be negative where char is signed
    // and get trimmed.
    const auto isLow = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    const auto first = std::find_if_not(s.begin(), s.end(), isLow);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), isLow).base();
    return first < last ? std::string(first, last) : std::string();
}

// The folder is cut off first, so a dot in a folder name is not taken for the extension. Only the
// last dot counts: "a.tar.gz" gives "a.tar".
std::string FileNameNoExt(std::string_view path)
{
    std::string_view name = path.substr(fileNameStart(path));
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name);
}

std::string FolderWithSeparator(std::string_view path)
{
    return std::string(path.substr(0, fileNameStart(path)));
}

std::string HexTextToBytes(std::string_view text)
{
    std::string out;
    // A last digit without a partner is left out: "0A1" gives the one byte 0x0A.
    for (std::size_t k = 0; k + 1 < text.size(); k += 2)
        out += static_cast<char>(HexTextToInt(text.substr(k, 2)) & 0xFF);
    return out;
}

std::int32_t HexTextToInt(std::string_view text)
{
    std::string shown(1, '$');
    shown += text;
    if (text.empty())
        throwNotInteger(shown);
    std::uint32_t value = 0;
    int significant = 0;
    for (const char c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            throwNotInteger(shown);
        // Leading zeros do not count toward the eight digits that fit in 32 bits: "0000000FF" is
        // 255, and "FFFFFFFF" is -1.
        if (significant > 0 || d != 0)
            ++significant;
        if (significant > 8)
            throwNotInteger(shown);
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(value);
}

bool HasNonHexChar(std::string_view text)
{
    for (const char c : text)
        if ((c >= 'g' && c <= 'z') || (c >= 'G' && c <= 'Z'))
            return true;
    return containsAny(text, kPunctuation);
}

bool HasNonDigitChar(std::string_view text)
{
    for (const char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return containsAny(text, kPunctuation);
}

// Keeps the low 32 bits, so a size from 2 GiB up to just under 4 GiB comes out negative.
std::int32_t GetFileSizeOf(const std::filesystem::path& path)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(io::fileSize(path)));
}

std::string TaggedOutputName(std::string_view sourcePath, std::string_view tag, std::string_view separator)
{
    return FolderWithSeparator(sourcePath) + FileNameNoExt(sourcePath) + std::string(separator) + std::string(tag) +
           ".bin";
}

// Takes leading spaces, one sign, then decimal digits or hex after "$" or "0x"; anything else,
// trailing spaces included, throws with the text as given. Hex may use all 32 bits, so "$FFFFFFFF"
// is -1.
std::int32_t StrToInt(std::string_view text)
{
    const std::string shown(text);
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty())
        throwNotInteger(shown);
    std::int64_t value = 0;
    if (t.front() == '$' || (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))) {
        t.remove_prefix(t.front() == '$' ? 1 : 2);
        if (t.empty())
            throwNotInteger(shown);
        for (const char c : t) {
            const int d = hexDigit(c);
            if (d < 0)
                throwNotInteger(shown);
            value = value * 16 + d;
            if (value > 0xFFFFFFFFLL)
                throwNotInteger(shown);
        }
        // Negated as unsigned: "-$80000000" is the lowest value, not an overflow.
        const auto v = static_cast<std::uint32_t>(value);
        return static_cast<std::int32_t>(negative ? 0u - v : v);
    }
    for (const char c : t) {
        if (c < '0' || c > '9')
            throwNotInteger(shown);
        value = value * 10 + (c - '0');
        // One more than the highest value is let through until the sign is applied: "-2147483648"
        // is valid, while the same digits without the sign fail at the last check. Testing at each
        // digit also keeps `value` from overflowing.
        if (value > 2147483648LL)
            throwNotInteger(shown);
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        throwNotInteger(shown);
    return static_cast<std::int32_t>(value);
}

} // namespace orv
