#include "romtools/core/sizefield.h"

#include "platform/core/helpers.h"

namespace orv::rom {

int unitShift(int unitIndex)
{
    switch (unitIndex) {
    case 1: return 10;
    case 2: return 20;
    default: return 0;
    }
}

SizeCheck precheckSizeText(std::string_view text)
{
    if (text.empty())
        return SizeCheck::Empty;
    if (HasNonDigitChar(text))
        return SizeCheck::NotDigits;
    return SizeCheck::Ok;
}

SizeField readSizeField(std::string_view text, int unitIndex, ZeroSize zero)
{
    if (const SizeCheck pre = precheckSizeText(text); pre != SizeCheck::Ok)
        return {pre, 0};
    const std::int32_t value = StrToInt(text);
    if (value == 0 && zero == ZeroSize::Refuse)
        return {SizeCheck::Zero, 0};
    // The digits check keeps signs out, but the conversion is the platform's:
    // treat anything negative as out of range rather than trust it.
    const std::int64_t scaled = static_cast<std::int64_t>(value) * (std::int64_t{1} << unitShift(unitIndex));
    if (scaled < 0 || scaled > kMaxSize || (scaled == 0 && zero == ZeroSize::Refuse))
        return {SizeCheck::OutOfRange, 0};
    return {SizeCheck::Ok, scaled};
}

} // namespace orv::rom
