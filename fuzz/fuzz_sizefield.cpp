// Size fields: any text and unit is refused or read as the plain decimal value
// times the unit, never wrapped; too many digits, or a character the pre-check
// lets through, give the platform's error.
#include "fuzz/fuzzsupport.h"
#include "platform/core/errors.h"
#include "romtools/core/sizefield.h"

#include <algorithm>
#include <string>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const int unit = static_cast<int>(static_cast<std::int8_t>(in.u8()));
    const auto zero = (in.u8() & 1) ? rom::ZeroSize::Allow : rom::ZeroSize::Refuse;
    const fuzz::Bytes b = in.rest();
    const std::string text(b.begin(), b.end());

    bool digits = !text.empty();
    // The figure, held at 2^40 once past it: far beyond every limit, far from wrapping.
    constexpr std::uint64_t kHuge = std::uint64_t{1} << 40;
    std::uint64_t value = 0;
    for (const char c : text) {
        digits = digits && c >= '0' && c <= '9';
        if (digits)
            value = std::min(kHuge, value * 10 + static_cast<unsigned>(c - '0'));
    }
    const int shift = unit == 1 ? 10 : unit == 2 ? 20 : 0;
    FUZZ_CHECK(rom::unitShift(unit) == shift);

    // The pre-check refuses letters, blanks, signs and punctuation; any other
    // character is left to the conversion, which must then refuse it.
    bool refusedAtOnce = false;
    for (const char c : text)
        refusedAtOnce = refusedAtOnce || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        std::string_view("!@`'~\"#$%^&*()-_=+[]{}<>,./\\?:;| ").find(c) != std::string_view::npos;
    const rom::SizeCheck pre = rom::precheckSizeText(text);
    if (text.empty())
        FUZZ_CHECK(pre == rom::SizeCheck::Empty);
    else if (refusedAtOnce)
        FUZZ_CHECK(pre == rom::SizeCheck::NotDigits);
    else
        FUZZ_CHECK(pre == rom::SizeCheck::Ok);
    try {
        const rom::SizeField field = rom::readSizeField(text, unit, zero);
        if (pre != rom::SizeCheck::Ok) {
            FUZZ_CHECK(field.check == pre);
            return 0;
        }
        FUZZ_CHECK(digits && value <= 0x7FFFFFFF);
        const std::uint64_t bytes = value << shift;
        if (value == 0 && zero == rom::ZeroSize::Refuse)
            FUZZ_CHECK(field.check == rom::SizeCheck::Zero);
        else if (bytes > 0x7FFFFFFF)
            FUZZ_CHECK(field.check == rom::SizeCheck::OutOfRange);
        else
            FUZZ_CHECK(field.check == rom::SizeCheck::Ok && static_cast<std::uint64_t>(field.bytes) == bytes);
    } catch (const PlatformError&) {
        FUZZ_CHECK(pre == rom::SizeCheck::Ok && (!digits || value > 0x7FFFFFFF));
    }
    return 0;
}
