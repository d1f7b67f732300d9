#pragma once
// Scratch files for tests: a fresh folder per test, removed afterwards.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orv::test {

using Bytes = std::vector<std::uint8_t>;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> list() const;

private:
    std::filesystem::path path_;
};

void writeBytes(const std::filesystem::path& path, const Bytes& data);
Bytes readBytes(const std::filesystem::path& path);
// n bytes of a repeatable pseudo-random pattern.
Bytes patternBytes(std::size_t n, std::uint32_t seed = 1);
// An image of `size` bytes (zero-filled) with `tag` written at 0x100.
Bytes imageWithTag(std::size_t size, const std::string& tag = "SEGA");

} // namespace orv::test
