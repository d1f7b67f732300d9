#pragma once
// The failures no tool catches: a file that cannot be opened or created, a text
// that is no valid number, a read past the end of a stream. They travel as one
// exception type and end the running handler, which shows them in the error box.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv {

class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's own texts (UTF-8), with the path or value filled in.
std::string cannotOpenText(const std::filesystem::path& path);
std::string cannotCreateText(const std::filesystem::path& path);
std::string notValidIntegerText(const std::string& value);
inline constexpr const char* kStreamReadErrorText = "Stream read error";
inline constexpr const char* kStreamWriteErrorText = "Stream write error";

[[noreturn]] void throwCannotOpen(const std::filesystem::path& path);
[[noreturn]] void throwCannotCreate(const std::filesystem::path& path);
[[noreturn]] void throwStreamReadError();
[[noreturn]] void throwStreamWriteError();

// The path as the user sees it, UTF-8, and back.
std::string displayPath(const std::filesystem::path& path);
std::filesystem::path pathFromUtf8(std::string_view text);

} // namespace orv
