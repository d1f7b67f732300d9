/*
 * Reads an image once from front to back: the part before the summed area yields the stored
 * values, and the stream then stands exactly where the checksum begins.
 */
#include "csfix/romcheck.h"

#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "romtools/core/header.h"

#include <vector>

namespace orv::fixer {

RomCheck checkRom(const std::filesystem::path& path)
{
    io::InputFile in(path);
    RomCheck check;
    check.size = in.size();

    // The header lies before the summed words; the rest streams through one buffer.
    std::vector<std::uint8_t> buffer(io::kStreamBufferSize);
    const std::size_t headSize = static_cast<std::size_t>(std::min<std::uint64_t>(in.size(), md::kChecksumStart));
    in.readExact(std::span(buffer.data(), headSize));
    const std::span<const std::uint8_t> head(buffer.data(), headSize);
    check.storedChecksum = md::checksumText(md::readBigEndian16(head, md::kChecksumOffset));
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = md::kRomEndOffset + i;
        // Each byte becomes two digits, so 00 0F FF FF reads "000FFFFF", in the same form as the
        // real end it is compared with.
        check.storedEnd += ByteToHex2(at < head.size() ? head[at] : 0);
    }

    md::ChecksumAccumulator sum;
    for (;;) {
        const std::size_t n = in.read(buffer);
        if (n == 0)
            break;
        sum.add(std::span<const std::uint8_t>(buffer.data(), n));
    }
    // A file that ends at or before the start of the summed area has no words to add and gets
    // checksum 0.
    check.computedChecksum = md::checksumText(check.size > md::kChecksumStart ? sum.checksum() : 0);
    check.realEnd = md::romEndText(check.size);
    return check;
}

} // namespace orv::fixer
