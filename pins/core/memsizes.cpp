#include "pins/core/memsizes.h"

namespace orv::pins {

std::string memorySizeText(int index)
{
    const std::uint64_t kb = memorySizeBytes(index) / 1024;
    if (kb < 1024)
        return std::to_string(kb) + "KB";
    if (kb < 1024 * 1024)
        return std::to_string(kb / 1024) + "MB";
    return std::to_string(kb / (1024 * 1024)) + "GB";
}

} // namespace orv::pins
