#pragma once
// The header editor's side of the 18 header fields: the language key of each
// field's label, in the order of md::kHeaderFields.

#include "romtools/core/header.h"

#include <array>

namespace orv {

inline constexpr std::array<const char*, md::kHeaderFields.size()> kHeaderFieldLabelKeys{
    "TX21", // console name; starts with the tag
    "TX22", // publisher and date
    "TX23", // domestic name
    "TX24", // overseas name
    "TX25", // serial number
    "TX26", // checksum
    "TX27", // I/O support
    "TX28", // ROM start
    "TX29", // ROM end
    "TX30", // backup RAM start
    "TX31", // backup RAM end
    "TX32", // save-RAM marker "RA"
    "TX33", // save-RAM kind
    "TX34", // SRAM start
    "TX35", // SRAM end
    "TX36", // modem support
    "TX37", // memo
    "TX38", // region support
};

} // namespace orv
