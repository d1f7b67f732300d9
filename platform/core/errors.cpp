/*
 * Builds the texts of the failures and throws them as PlatformError, each throw function taking
 * its text from the matching builder or constant. Paths go into the texts as UTF-8 through
 * displayPath, and pathFromUtf8 turns such text back into a path.
 */
#include "platform/core/errors.h"

namespace orv {

std::string displayPath(const std::filesystem::path& path)
{
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

std::filesystem::path pathFromUtf8(std::string_view text)
{
    // A path built from char8_t is read as UTF-8, whatever the platform's narrow encoding is.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string cannotOpenText(const std::filesystem::path& path)
{
    return "Cannot open file " + displayPath(path);
}

std::string cannotCreateText(const std::filesystem::path& path)
{
    return "Cannot create file " + displayPath(path);
}

std::string notValidIntegerText(const std::string& value)
{
    return "'" + value + "' is not a valid integer value";
}

void throwCannotOpen(const std::filesystem::path& path)
{
    throw PlatformError(cannotOpenText(path));
}
void throwCannotCreate(const std::filesystem::path& path)
{
    throw PlatformError(cannotCreateText(path));
}
void throwStreamReadError()
{
    throw PlatformError(kStreamReadErrorText);
}
void throwStreamWriteError()
{
    throw PlatformError(kStreamWriteErrorText);
}

} // namespace orv
