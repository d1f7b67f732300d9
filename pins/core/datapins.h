#pragma once
// Data-line permutation: bit k of every output unit is bit s(k) of the same
// input unit, where s(k) is the line chosen for data pin Dk. 16-bit units are
// read low byte first; an odd 16-bit source gets one 0xFF byte appended.

#include "pins/core/pinmap.h"
#include "platform/core/progress.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orv::pins {

enum class DataWidth { Bits16, Bits8 }; // EP16BITS, EP8BITS

inline constexpr int dataPinCount(DataWidth width)
{
    return width == DataWidth::Bits16 ? 16 : 8;
}

struct DataRequest {
    std::filesystem::path source; // as typed
    DataWidth width = DataWidth::Bits16;
    std::vector<int> pins;                  // selected item of PIN0..PIN15, -1 for none
    std::string tag = "( Swapped D-pins )"; // the output tag, UTF-8
    std::string dateText;                   // today's short date, UTF-8
};

// The whole re-wiring of one unit, built once per run: a 16-bit word
// W = b0 + 256 * b1 becomes low[b0] | high[b1]; a byte B becomes low[B].
struct DataBitTables {
    std::array<std::uint16_t, 256> low{};
    std::array<std::uint16_t, 256> high{};
};
// pins must be a valid wiring (see checkDataPins).
DataBitTables buildDataBitTables(DataWidth width, std::span<const int> pins);
// Re-wires whole units in place; `bytes` has an even size in 16-bit mode.
void permuteDataUnits(const DataBitTables& tables, DataWidth width, std::span<std::uint8_t> bytes);

// Done, RepeatedPins or PinWithoutLine.
PinRunOutcome checkDataPins(DataWidth width, std::span<const int> pins);

// The D-MAP text, Windows-1252 lines without line ends; imagePath is UTF-8.
std::vector<std::string> dataMapLines(DataWidth width, std::span<const int> pins, std::string_view imagePath,
                                      std::string_view dateText);

// The action of the data-pin tab, in its order: pin check, source check, then
// the map text and the image (both replaced when present). Progress counts
// source bytes; a stop writes nothing. File failures throw PlatformError.
PinRunResult permuteDataLines(const DataRequest& request, const ProgressFn& progress = {});

} // namespace orv::pins
