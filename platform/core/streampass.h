#pragma once
// The one pass of the streaming engines: the source read to its end in chunks,
// each chunk handed on as it arrives, the progress counting the bytes read.

#include "platform/core/fileio.h"
#include "platform/core/progress.h"

#include <cstdint>
#include <span>

namespace orv::io {

struct StreamPass {
    bool stopped = false;    // the progress callback asked to stop
    std::uint64_t bytes = 0; // read, up to the stop
};

// `each(n)` works on chunk[0, n) for every chunk read from `in` (0 < n <=
// chunk.size()); after each one `ticker` counts the bytes read so far. The
// caller then commits its outputs and calls ticker.finish(pass.bytes).
template <typename Each>
StreamPass streamChunks(InputFile& in, std::span<std::uint8_t> chunk, ProgressTicker& ticker, Each&& each)
{
    StreamPass pass;
    for (std::size_t n; (n = in.read(chunk)) > 0;) {
        each(n);
        pass.bytes += n;
        if (!ticker.tick(pass.bytes)) {
            pass.stopped = true;
            break;
        }
    }
    return pass;
}

} // namespace orv::io
