#pragma once
// The smart-split tab's side of the console kinds: the check box that ticks
// each kind and the colour the pass gauge takes for it, in the engine's pass
// order (smartsplit::kKinds), which is not the order of the boxes on the tab.

#include "romtools/core/smartsplit.h"

#include <array>
#include <cstdint>

namespace orv {

struct SmartSplitKindControls {
    const char* checkBox;
    std::uint32_t gaugeColour; // 0x00BBGGRR, the pass gauge's fore colour
};

inline constexpr std::array<SmartSplitKindControls, smartsplit::kKinds.size()> kSmartSplitKindControls{{
    {"CBSmartMD", 0x808000},   // SEGA MEGA DRIVE
    {"CBSmartGEN", 0x000080},  // SEGA GENESIS
    {"CBSmart32X", 0x00FF00},  // SEGA 32X
    {"CBSmartED", 0x00FFFF},   // SEGA EVERDRIVE
    {"CBSmartSSF", 0x800080},  // SEGA SSF
    {"CBSmartMW", 0x0000FF},   // SEGA MEGAWIFI
    {"CBSmartPICO", 0xFFFF00}, // SEGA PICO
    {"CBSmartT68K", 0xFF00FF}, // SEGA TERA68K
    {"CBSmart286", 0xFFFFFF},  // SEGA TERA286
}};

} // namespace orv
