#pragma once
// The smart-split tab's side of the console kinds: the check box that ticks
// each kind, its caption (the layout's, in every language), whether it starts
// ticked, and the colour the pass gauge takes for it, in the engine's pass
// order (smartsplit::SmartSplitKinds), which is not the order of the boxes on the tab.

#include "romtools/core/smartsplit.h"

#include <array>
#include <cstdint>

namespace orv {

struct SmartSplitKindControls {
    const char* checkBox;
    std::uint32_t gaugeColour; // 0x00BBGGRR, the pass gauge's fore colour
    const char* caption;
    bool tickedByDefault = false;
};

inline constexpr std::array<SmartSplitKindControls, smartsplit::SmartSplitKinds.size()> kSmartSplitKindControls{{
    {"CBSmartMD", 0x808000, "MEGA DRIVE", true}, // SEGA MEGA DRIVE
    {"CBSmartGEN", 0x000080, "GENESIS", true},   // SEGA GENESIS
    {"CBSmart32X", 0x00FF00, "32X", true},       // SEGA 32X
    {"CBSmartED", 0x00FFFF, "EVERDRIVE"},        // SEGA EVERDRIVE
    {"CBSmartSSF", 0x800080, "SSF"},             // SEGA SSF
    {"CBSmartMW", 0x0000FF, "MEGAWIFI"},         // SEGA MEGAWIFI
    {"CBSmartPICO", 0xFFFF00, "PICO"},           // SEGA PICO
    {"CBSmartT68K", 0xFF00FF, "TERA68K"},        // SEGA TERA68K
    {"CBSmart286", 0xFFFFFF, "TERA286"},         // SEGA TERA286
}};

} // namespace orv
