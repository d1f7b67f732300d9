#include "platform/core/mappedfile.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orv::io {

#ifndef MAP_POPULATE
#define MAP_POPULATE 0
#endif

MappedFile::MappedFile(const std::filesystem::path& path, Access access)
{
    if (isDirectory(path))
        throwCannotOpen(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwCannotOpen(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0) {
        ::close(fd);
        throwCannotOpen(path);
    }
    size_ = static_cast<std::size_t>(st.st_size);
    if (size_ > 0 && S_ISREG(st.st_mode)) {
        const int flags = MAP_PRIVATE | (access == Access::Populate ? MAP_POPULATE : 0);
        void* p = ::mmap(nullptr, size_, PROT_READ, flags, fd, 0);
        if (p != MAP_FAILED) {
            data_ = static_cast<const std::uint8_t*>(p);
            mapped_ = true;
        }
    }
    ::close(fd);   // the mapping keeps the file
    if (!mapped_ && size_ > 0) {
        copy_ = readWholeFile(path);
        size_ = copy_.size();
        data_ = copy_.data();
    }
}

MappedFile::~MappedFile() { release(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)), copy_(std::move(other.copy_))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
        copy_ = std::move(other.copy_);
    }
    return *this;
}

void MappedFile::release()
{
    if (mapped_)
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
    copy_.clear();
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

} // namespace orv::io
