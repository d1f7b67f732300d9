// The smart-split scan: the first place a console name lies wholly inside the
// bytes, from any start and up to any limit, against a plain search.
#include "fuzz/fuzzsupport.h"
#include "romtools/core/smartsplit.h"

#include <algorithm>
#include <cstring>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::size_t needleSize = in.u8() % 17;
    const fuzz::Bytes needleBytes = in.bytes(needleSize);
    const std::string needle(needleBytes.begin(), needleBytes.end());
    const std::uint64_t from = in.u16();
    const std::uint64_t limit = (in.u8() & 1) ? smartsplit::kNotFound : in.u16();
    const fuzz::Bytes bytes = in.rest();

    std::uint64_t expected = smartsplit::kNotFound;
    if (needle.size() >= 2)
        for (std::uint64_t at = from; at < limit && at + needle.size() <= bytes.size(); ++at)
            if (std::memcmp(bytes.data() + at, needle.data(), needle.size()) == 0) {
                expected = at;
                break;
            }
    FUZZ_CHECK(smartsplit::findFrom(bytes, needle, from, limit) == expected);
    return 0;
}
