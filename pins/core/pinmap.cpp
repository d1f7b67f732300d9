#include "pins/core/pinmap.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"

namespace orv::pins {

bool hasRepeatedPins(std::span<const int> pins, int pinCount, int passOverFrom)
{
    for (int j = 0; j < pinCount; ++j) {
        const int sj = pinSelection(pins, j);
        if (j >= passOverFrom && sj < 0)
            continue;
        for (int k = j + 1; k < pinCount; ++k)
            if (pinSelection(pins, k) == sj)
                return true;
    }
    return false;
}

bool hasPinWithoutLine(std::span<const int> pins, int used, int lines)
{
    for (int k = 0; k < used; ++k) {
        const int s = pinSelection(pins, k);
        if (s < 0 || s >= lines)
            return true;
    }
    return false;
}

std::string mapNameFor(std::string_view imageName, std::string_view mapSuffix)
{
    constexpr std::string_view bin = ".bin";
    std::string name(imageName);
    if (name.size() >= bin.size() && name.compare(name.size() - bin.size(), bin.size(), bin) == 0)
        name.resize(name.size() - bin.size());
    return name + std::string(mapSuffix);
}

std::string pinLine(std::string_view prefix, int number)
{
    return std::string(prefix) + std::to_string(number);
}

void writeMapText(const std::filesystem::path& target, const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    io::writeFileAtomic(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void commitImageWithMap(io::AtomicOutput& image, const std::filesystem::path& mapPath,
                        const std::vector<std::string>& lines)
{
    writeMapText(mapPath, lines);
    try {
        image.commit();
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(mapPath, ec);
        throw;
    }
}

PinRunResult namedRunResult(const std::filesystem::path& source, std::string_view tag, std::string_view mapSuffix)
{
    PinRunResult result;
    const std::string imageName = TaggedOutputName(displayPath(source), tag);
    result.imagePath = pathFromUtf8(imageName);
    result.mapPath = pathFromUtf8(mapNameFor(imageName, mapSuffix));
    return result;
}

bool writesOverSource(const PinRunResult& names, const std::filesystem::path& source)
{
    return io::sameFile(names.imagePath, source) || io::sameFile(names.mapPath, source);
}

} // namespace orv::pins
