// Address and data pins: any wiring of a small memory and any source give the
// image the rule makes one address (or one bit) at a time.
#include "fuzz/fuzzsupport.h"
#include "pins/core/addresspins.h"
#include "pins/core/datapins.h"
#include "pins/core/memsizes.h"

#include <algorithm>
#include <numeric>

using namespace orv;
using pins::AddressWidth;
using pins::DataWidth;

namespace {

// A wiring of `lines` lines shuffled by the input.
std::vector<int> shuffled(fuzz::Input& in, int lines)
{
    // The list is a permutation of 0 to lines - 1: entry k names the source line that drives line
    // k.
    std::vector<int> order(static_cast<std::size_t>(lines));
    std::iota(order.begin(), order.end(), 0);
    // Each place, from the last down, swaps with one at or below it, so no line is lost or
    // doubled. Once the input runs out the draws are 0, which still leaves a permutation.
    for (int i = lines - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[in.u8() % static_cast<std::size_t>(i + 1)]);
    return order;
}

void checkAddress(fuzz::Input& in)
{
    const AddressWidth width = (in.u8() & 1) ? AddressWidth::Bits16 : AddressWidth::Bits8;
    const int sizeIndex = in.u8() % 4;
    const int lines = pins::addressLineCount(width, sizeIndex);
    const std::uint64_t memory = pins::memorySizeBytes(sizeIndex);
    std::vector<int> wiring = shuffled(in, lines);
    // The remainder by memory + 1 lets the source be empty or fill the memory exactly, but never
    // exceed it.
    const fuzz::Bytes source = in.bytes(in.u16() % (memory + 1));

    pins::AddressRequest request;
    request.source = fuzz::scratchDir() / "game.bin";
    request.width = width;
    request.sizeIndex = sizeIndex;
    request.dateText = "01/01/2000";
    // Pins beyond the lines in use still need an entry: their own number at 16 bits, -1 at 8 bits.
    for (int k = 0; k < pins::addressPinCount(width); ++k)
        request.pins.push_back(k < lines                       ? wiring[static_cast<std::size_t>(k)]
                               : width == AddressWidth::Bits16 ? k
                                                               : -1);
    fuzz::writeFile(request.source, source);
    const pins::PinRunResult result = pins::permuteAddressLines(request);
    FUZZ_CHECK(result.outcome == pins::PinRunOutcome::Done);

    // Bit k of the result is bit wiring[k] of x. With wiring[2] = 0, x = 1 goes to 4.
    const auto destination = [&](std::uint64_t x) {
        std::uint64_t y = 0;
        for (int k = 0; k < lines; ++k)
            y |= ((x >> wiring[static_cast<std::size_t>(k)]) & 1) << k;
        return y;
    };
    fuzz::Bytes expected;
    // The 8-bit image ends at the highest address reached, with 0xFF in the gaps. Two source bytes
    // under wiring[2] = 0 land at 0 and 4, so the image has 5 bytes.
    if (width == AddressWidth::Bits8) {
        std::uint64_t length = 0;
        for (std::uint64_t x = 0; x < source.size(); ++x)
            length = std::max(length, destination(x) + 1);
        expected.assign(length, 0xFF);
        for (std::uint64_t x = 0; x < source.size(); ++x)
            expected[destination(x)] = source[x];
    } else {
        // The 16-bit image has the full memory size, and the lines count words, not bytes. An odd
        // last byte fills the low half of its word and leaves 0xFF in the other.
        expected.assign(memory, 0xFF);
        for (std::uint64_t c = 0; 2 * c < source.size(); ++c) {
            const std::uint64_t y = destination(c);
            expected[2 * y] = source[2 * c];
            if (2 * c + 1 < source.size())
                expected[2 * y + 1] = source[2 * c + 1];
        }
    }
    FUZZ_CHECK(fuzz::readFile(result.imagePath) == expected);
    FUZZ_CHECK(result.imageSize == expected.size());
    FUZZ_CHECK(fuzz::readFile(request.source) == source);
}

void checkData(fuzz::Input& in)
{
    const DataWidth width = (in.u8() & 1) ? DataWidth::Bits16 : DataWidth::Bits8;
    const int count = pins::dataPinCount(width);
    std::vector<int> wiring = shuffled(in, count);
    // Padding to 16 entries with -1 marks pins 8 to 15 as unused at 8 bits.
    wiring.resize(16, -1);
    FUZZ_CHECK(pins::checkDataPins(width, wiring) == pins::PinRunOutcome::Done);
    fuzz::Bytes bytes = in.rest();
    // An odd last byte is dropped, 5 bytes becoming 4, so that source[i + 1] below stays inside.
    if (width == DataWidth::Bits16)
        bytes.resize(bytes.size() & ~std::size_t{1});
    // The permutation works in place, so the comparison needs this copy.
    const fuzz::Bytes source = bytes;
    pins::permuteDataUnits(pins::buildDataBitTables(width, wiring), width, bytes);

    const std::size_t unit = static_cast<std::size_t>(count / 8);
    for (std::size_t i = 0; i < source.size(); i += unit) {
        // The low byte comes first: 0x34, 0x12 is the word 0x1234.
        const unsigned in16 = source[i] | (unit == 2 ? source[i + 1] << 8 : 0);
        unsigned out = 0;
        for (int k = 0; k < count; ++k)
            out |= ((in16 >> wiring[static_cast<std::size_t>(k)]) & 1u) << k;
        FUZZ_CHECK(bytes[i] == (out & 0xFF));
        if (unit == 2)
            FUZZ_CHECK(bytes[i + 1] == (out >> 8));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    if (in.u8() & 1)
        checkAddress(in);
    else
        checkData(in);
    return 0;
}
