#pragma once
// Address-line permutation: the unit at source address x (a byte, or a 16-bit
// word whose bytes keep their order) goes to destination address y, where bit
// k of y is bit s(k) of x and s(k) is the line chosen for address pin k.
//
// The image is produced from a read-only mapping of the source in small tiles
// that read and write whole cache lines whatever the wiring, gathered into a
// few reused blocks that go to the file as pieces; so a 1 GB memory image
// never needs a 1 GB buffer, even with every line reversed.

#include "pins/core/memsizes.h"
#include "pins/core/pinmap.h"
#include "platform/core/progress.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orv::pins {

enum class AddressWidth { Bits8, Bits16 }; // TBAD8BITS, TBAD16BITS
// How the 8-bit tab names its lines in the map text; the arithmetic is the same.
enum class AddressNames { Memory8Bit, Memory16In8Bit }; // MODE8BITS "A0".., MODE16EM8BITS "A-1"..

inline constexpr int addressPinCount(AddressWidth width)
{
    return width == AddressWidth::Bits8 ? 30 : 29;
}
// Pins from here on may lack a selection without failing the repeated-line check.
inline constexpr int addressPinsAlwaysListed(AddressWidth width)
{
    return width == AddressWidth::Bits8 ? 11 : 10;
}
// Address lines n of the memory; 0 when no size is selected.
int addressLineCount(AddressWidth width, int sizeIndex);
// Bytes of the memory; 0 when no size is selected.
std::uint64_t addressMemoryBytes(int sizeIndex);

struct AddressRequest {
    std::filesystem::path source; // as typed
    AddressWidth width = AddressWidth::Bits8;
    int sizeIndex = 0;     // index into the memory-size list, -1 for none
    std::vector<int> pins; // selected line of PINA0..29 / PIN16A0..28, -1 for none
    // Whether each pin's column is shown (pins past the always-listed ones);
    // empty: exactly the columns of the chosen size.
    std::vector<bool> shownColumns;
    AddressNames names = AddressNames::Memory8Bit; // 8-bit tab only
    std::string tag = "( Swapped A-pins )";        // the output tag, UTF-8
    std::string dateText;                          // today's short date, UTF-8
};

// RepeatedPins, PinWithoutLine or Done, for the pins of that width and size.
PinRunOutcome checkAddressPins(AddressWidth width, int sizeIndex, std::span<const int> pins);

// The A-MAP text, Windows-1252 lines without line ends; imagePath is UTF-8.
std::vector<std::string> addressMapLines(const AddressRequest& request, std::string_view imagePath);

// The 8-bit image length: the highest destination offset a source of
// `sourceBytes` bytes reaches, plus one (0 for an empty source). pins must be a
// valid wiring of `lines` lines.
std::uint64_t addressImageLength8(std::span<const int> pins, int lines, std::uint64_t sourceBytes);

// The checks of the action, in its order, without writing anything: source,
// size, pins, then that neither output would replace the source.
PinRunOutcome checkAddressRun(const AddressRequest& request);

// The action of both address tabs, in their order: source check, size check,
// pin checks, the image, then the map text (both replaced when present). In the
// 8-bit image, offsets below its length that no source byte reaches hold 0xFF,
// as the 16-bit image's do. Progress counts image bytes; a stop writes nothing.
// File failures throw PlatformError.
PinRunResult permuteAddressLines(const AddressRequest& request, const ProgressFn& progress = {});

} // namespace orv::pins
