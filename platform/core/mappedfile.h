#pragma once
// A source file seen as one read-only byte span, for the tools that read it out
// of order (a found header, then the bytes before it; an address permutation)
// without a heap copy: the pages come from the file cache. Where mapping is
// refused (a pipe, a file system that cannot map) the file is read instead.
//
// Another program may shrink the file while it is mapped; touching a page past
// its new end would end the process with a bus error. A process-wide handler
// puts zero pages in place of the lost ones instead and marks the mapping
// damaged, so the reading thread (any thread) goes on and the tool ends with
// the read error through requireIntact() before it commits anything.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace orv::io {

class MappedFile {
public:
    MappedFile() = default;
    enum class Access { OnDemand, Populate };
    // Maps the whole file read-only; throws "Cannot open file" when it cannot.
    // Populate faults every page in at once, for callers that touch them all.
    explicit MappedFile(const std::filesystem::path& path, Access access = Access::OnDemand);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    std::uint64_t size() const { return size_; }
    // False once the file is shorter than when it was mapped (a page lost to the
    // shrink may have been read as zeros, or may be read so yet).
    bool intact() const;
    // Throws "Stream read error" unless intact().
    void requireIntact() const;

private:
    void release();

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    int guard_ = -1; // the slot that watches the mapping, -1 for a copy
    int fd_ = -1;    // kept open with a mapping, so a shrink shows however the pages were read
    std::vector<std::uint8_t> copy_;
};

} // namespace orv::io
