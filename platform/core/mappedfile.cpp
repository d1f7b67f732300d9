#include "platform/core/mappedfile.h"

#include "platform/core/errors.h"
#include "platform/core/fileio.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orv::io {

#ifndef MAP_POPULATE
#define MAP_POPULATE 0
#endif

namespace {

// The mappings the bus-error handler may repair. The handler only reads these
// lock-free atomics, so it may run on any thread at any moment.
struct GuardSlot {
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> begin{0}; // 0 while the slot is not armed
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> damaged{false};
};

constexpr std::size_t kGuardSlots = 64;
std::array<GuardSlot, kGuardSlots> guardSlots;
std::uintptr_t pageSize = 4096;
struct sigaction previousBusAction {};

void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardSlot& slot : guardSlots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= end)
            continue;
        // Zero pages from the lost one to the end of the mapping: the faulting
        // read then completes, and so do all later ones.
        const std::uintptr_t from = address & ~(pageSize - 1);
        void* p = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                         -1, 0);
        if (p != MAP_FAILED) {
            slot.damaged.store(true, std::memory_order_release);
            return;
        }
    }
    // Not ours: whoever handled the signal before does, or the default ends the process.
    if (previousBusAction.sa_flags & SA_SIGINFO) {
        if (previousBusAction.sa_sigaction)
            previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    ::sigaction(SIGBUS, &previousBusAction, nullptr); // the access faults again under it
}

void installBusHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const long size = ::sysconf(_SC_PAGESIZE);
        if (size > 0)
            pageSize = static_cast<std::uintptr_t>(size);
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousBusAction);
    });
}

// The slot now watching [data, data + size), or -1 when every slot is taken.
int armGuard(const std::uint8_t* data, std::size_t size)
{
    installBusHandler();
    for (std::size_t i = 0; i < kGuardSlots; ++i) {
        GuardSlot& slot = guardSlots[i];
        bool expected = false;
        if (!slot.used.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
            continue;
        slot.damaged.store(false, std::memory_order_relaxed);
        const auto begin = reinterpret_cast<std::uintptr_t>(data);
        slot.end.store(begin + size, std::memory_order_release);
        slot.begin.store(begin, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void disarmGuard(int index)
{
    GuardSlot& slot = guardSlots[static_cast<std::size_t>(index)];
    slot.begin.store(0, std::memory_order_release);
    slot.end.store(0, std::memory_order_release);
    slot.used.store(false, std::memory_order_release);
}

} // namespace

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
            guard_ = armGuard(data_, size_);
            if (guard_ < 0) { // no slot left to watch it: read the file instead
                ::munmap(p, size_);
                data_ = nullptr;
                mapped_ = false;
            }
        }
    }
    if (mapped_)
        fd_ = fd;
    else
        ::close(fd);
    if (!mapped_ && size_ > 0) {
        copy_ = readWholeFile(path);
        size_ = copy_.size();
        data_ = copy_.data();
    }
}

MappedFile::~MappedFile()
{
    release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)), guard_(std::exchange(other.guard_, -1)),
      fd_(std::exchange(other.fd_, -1)), copy_(std::move(other.copy_))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
        guard_ = std::exchange(other.guard_, -1);
        fd_ = std::exchange(other.fd_, -1);
        copy_ = std::move(other.copy_);
    }
    return *this;
}

bool MappedFile::intact() const
{
    // A shrink after every page was read loses nothing yet, but what the run
    // took would no longer be the file: it answers as a damaged page does.
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) < size_)
        return false;
    return guard_ < 0 || !guardSlots[static_cast<std::size_t>(guard_)].damaged.load(std::memory_order_acquire);
}

void MappedFile::requireIntact() const
{
    if (!intact())
        throwStreamReadError();
}

void MappedFile::release()
{
    if (guard_ >= 0) {
        disarmGuard(guard_);
        guard_ = -1;
    }
    if (mapped_)
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    copy_.clear();
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

} // namespace orv::io
