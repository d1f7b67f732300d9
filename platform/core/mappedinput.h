#pragma once
// A source read in place, for the tools whose rule reads it out of order (the
// address-line permutation): the file's pages are mapped read-only, so no
// heap copy of a large image is made. Falls back to reading the file into
// memory where mapping is refused (an empty file, a pipe, a file system that
// cannot map).

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace orv::io {

class MappedInput {
public:
    // Throws "Cannot open file" like InputFile.
    explicit MappedInput(const std::filesystem::path& path);
    ~MappedInput();
    MappedInput(const MappedInput&) = delete;
    MappedInput& operator=(const MappedInput&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, static_cast<std::size_t>(size_)}; }
    std::uint64_t size() const { return size_; }

private:
    const std::uint8_t* data_ = nullptr;
    std::uint64_t size_ = 0;
    bool mapped_ = false;
    std::vector<std::uint8_t> copy_;
};

} // namespace orv::io
