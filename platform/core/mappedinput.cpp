/*
 * Opens a file read-only and offers its bytes as one span, backed by a private mapping or, failing
 * that, by a heap copy. The constructor settles which of the two it is, and the destructor unmaps
 * only in the first case, since the vector frees itself.
 */
#include "platform/core/mappedinput.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::io {

#ifndef MAP_POPULATE
#define MAP_POPULATE 0
#endif

MappedInput::MappedInput(const std::filesystem::path& path)
{
    if (isDirectory(path))
        throwCannotOpen(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwCannotOpen(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        throwCannotOpen(path);
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
    if (size_ > 0 && S_ISREG(st.st_mode)) {
        // Populating up front costs less than one fault per page later, and the
        // permutation touches every page anyway.
        void* p = ::mmap(nullptr, static_cast<std::size_t>(size_), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (p != MAP_FAILED) {
            // The mapping outlives the descriptor, which is closed right after this block either
            // way.
            data_ = static_cast<const std::uint8_t*>(p);
            mapped_ = true;
        }
    }
    ::close(fd);
    if (!mapped_ && size_ > 0) {
        copy_ = readWholeFile(path);
        // The length really read replaces the one from fstat, so the span never runs past the
        // copy.
        size_ = copy_.size();
        data_ = copy_.data();
    }
}

MappedInput::~MappedInput()
{
    if (mapped_)
        ::munmap(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(size_));
}

} // namespace orv::io
