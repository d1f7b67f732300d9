#pragma once
// The size fields of the split, fill and extract tools: decimal digits and a
// unit list ("B", "KB", "MB"). The value is scaled in 64 bits, so a large
// figure is refused instead of wrapping into a small or negative size.

#include <cstdint>
#include <string_view>

namespace orv::rom {

// Largest size the tools accept: sizes are signed 32-bit byte counts.
inline constexpr std::int64_t kMaxSize = 0x7FFFFFFF;

enum class SizeCheck {
    Ok,
    Empty,      // nothing typed
    NotDigits,  // a character other than a decimal digit
    Zero,       // a typed zero
    OutOfRange, // scaled to 2^31 bytes or more (or to 0 or less when zero is refused)
};

struct SizeField {
    SizeCheck check = SizeCheck::Ok;
    std::int64_t bytes = 0; // the scaled size when check is Ok
};

// Index into the unit list: 1 is KB (x 1024), 2 is MB (x 1048576), any other B.
int unitShift(int unitIndex);

// Empty or not digits only; never throws, so a page can test several fields
// in its own order before any of them is converted.
SizeCheck precheckSizeText(std::string_view text);

enum class ZeroSize { Refuse, Allow };

// The whole reading of one size field: the pre-check, the platform's decimal
// conversion (throws PlatformError "'%s' is not a valid integer value" for a
// figure beyond 32 bits or a character the pre-check lets through), the zero
// test when `zero` is Refuse, then the unit. A scaled size <= 0 with Refuse,
// or >= 2^31 in any case, gives OutOfRange (Zero for a typed zero).
SizeField readSizeField(std::string_view text, int unitIndex, ZeroSize zero = ZeroSize::Refuse);

} // namespace orv::rom
