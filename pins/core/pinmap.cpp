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

namespace {

std::string crlfText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// The earlier map text under a second name, until the image is in place:
// should the image fail, the earlier pair stands again.
class EarlierMap {
public:
    explicit EarlierMap(const std::filesystem::path& map) : map_(map)
    {
        if (!io::fileExists(map))
            return;
        kept_ = map;
        kept_ += ".earlier";
        std::error_code ec;
        std::filesystem::remove(kept_, ec);
        std::filesystem::create_hard_link(map, kept_, ec);
        if (ec)
            std::filesystem::copy_file(map, kept_, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            throwCannotCreate(kept_);
    }
    ~EarlierMap()
    {
        std::error_code ec;
        if (!kept_.empty())
            std::filesystem::remove(kept_, ec);
    }
    EarlierMap(const EarlierMap&) = delete;
    EarlierMap& operator=(const EarlierMap&) = delete;

    void restore()
    {
        std::error_code ec;
        if (kept_.empty()) {
            std::filesystem::remove(map_, ec);
            return;
        }
        std::filesystem::rename(kept_, map_, ec);
        if (!ec)
            kept_.clear();
    }

private:
    std::filesystem::path map_;
    std::filesystem::path kept_;
};

} // namespace

void writeMapText(const std::filesystem::path& target, const std::vector<std::string>& lines)
{
    const std::string text = crlfText(lines);
    io::writeFileAtomic(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void commitImageWithMap(io::AtomicOutput& image, const std::filesystem::path& mapPath,
                        const std::vector<std::string>& lines, CommitOrder order)
{
    const std::string text = crlfText(lines);
    io::AtomicOutput map(mapPath);
    map.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (order == CommitOrder::ImageFirst) {
        image.commit();
        map.commit();
    } else {
        EarlierMap earlier(mapPath);
        map.commit();
        try {
            image.commit();
        } catch (...) {
            earlier.restore();
            throw;
        }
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
