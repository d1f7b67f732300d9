#pragma once
// A source file seen as one read-only byte span, for the scans that need random
// access over a whole image (a found header, then the bytes before it) without
// a heap copy: the pages come from the file cache as they are touched.

#include <cstdint>
#include <filesystem>
#include <span>

namespace orv::io {

class MappedFile {
public:
    MappedFile() = default;
    // Maps the whole file read-only; throws "Cannot open file" when it cannot.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    std::uint64_t size() const { return size_; }

private:
    void release();

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace orv::io
