/*
 * Reads source files through descriptors and builds each output apart from its target until commit
 * puts it there. InputFile keeps the size taken at opening and its own read position, while
 * AtomicOutput counts the bytes written; the whole-file and range helpers are thin layers over the
 * two. An AtomicOutput is created, filled by the write and copy methods, then committed once;
 * destroying it earlier drops the data and leaves the target alone. The identity functions and
 * FileIdentitySet tell beforehand whether an output would land on a source.
 */
#include "platform/core/fileio.h"

#include "platform/core/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orv::io {
namespace fs = std::filesystem;

#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

bool fileExists(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec))
        return fs::equivalent(a, b, ec);
    // A name that does not exist yet can still be the other one spelled differently.
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

bool outputIsOneOf(const fs::path& output, std::span<const fs::path> inputs)
{
    return std::any_of(inputs.begin(), inputs.end(), [&](const fs::path& in) { return sameFile(output, in); });
}

// stat follows symbolic links, so a link has the identity of the file it leads to. Folders,
// devices and missing names give false and leave `identity` as it was.
bool FileIdentitySet::identityOf(const fs::path& path, Identity& identity)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return true;
}

// Both maps hold counts: a file listed twice has the count 2 and stays in the set until both
// entries are taken back. Each call pushes one entry, since removeAdded finds it by the order of
// the calls.
void FileIdentitySet::add(const fs::path& path)
{
    Added entry;
    entry.existed = identityOf(path, entry.identity);
    if (entry.existed) {
        ++files_[entry.identity];
    } else {
        std::error_code ec;
        entry.name = fs::weakly_canonical(path, ec).string();
        ++names_[entry.name];
    }
    added_.push_back(std::move(entry));
}

// Marks the entry instead of erasing it, so later indexes keep their meaning and a second call for
// the same index cannot lower the count again. An index out of range is ignored.
void FileIdentitySet::removeAdded(std::size_t index)
{
    if (index >= added_.size() || added_[index].removed)
        return;
    Added& entry = added_[index];
    entry.removed = true;
    if (entry.existed) {
        const auto it = files_.find(entry.identity);
        if (it != files_.end() && --it->second == 0)
            files_.erase(it);
    } else {
        const auto it = names_.find(entry.name);
        if (it != names_.end() && --it->second == 0)
            names_.erase(it);
    }
}

// Identity finds a file under whatever spelling or link. The names serve for a file that appeared
// after add(): it has an identity now, but the set knows it only by its resolved name.
bool FileIdentitySet::wouldReplace(const fs::path& output) const
{
    Identity identity;
    if (!identityOf(output, identity))
        return false; // nothing there to lose
    if (files_.contains(identity))
        return true;
    if (names_.empty())
        return false;
    std::error_code ec;
    return names_.contains(fs::weakly_canonical(output, ec).string());
}

std::uint64_t fileSize(const fs::path& path)
{
    return InputFile(path).size();
}

InputFile::InputFile(const fs::path& path) : path_(path)
{
    // A folder is refused first, because open() for reading can succeed on one.
    if (isDirectory(path))
        throwCannotOpen(path);
    fd_ = ::open(path.c_str(), O_RDONLY | O_BINARY | O_CLOEXEC);
    if (fd_ < 0)
        throwCannotOpen(path);
    struct stat st {};
    // The destructor does not run when a constructor throws, so the descriptor is closed by hand.
    if (::fstat(fd_, &st) != 0) {
        ::close(fd_);
        fd_ = -1;
        throwCannotOpen(path);
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The source gives up its descriptor and holds -1, so only one object closes it.
InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), position_(other.position_), path_(std::move(other.path_))
{
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        position_ = other.position_;
        path_ = std::move(other.path_);
    }
    return *this;
}

// With size 10 and position 8, a request for 4 bytes gives 2 and the next one gives 0. After a
// seek past the end nothing is left, since the min keeps the subtraction from wrapping.
std::size_t InputFile::read(std::span<std::uint8_t> out)
{
    // The run follows the size the file had when it was opened: bytes another
    // program appends are not read, and an end that comes sooner (the file was
    // shortened under the run) is a read error, never a short copy taken whole.
    const std::uint64_t left = size_ - std::min(position_, size_);
    if (out.size() > left)
        out = out.first(static_cast<std::size_t>(left));
    const std::size_t got = readAt(position_, out);
    if (got < out.size())
        throwStreamReadError();
    position_ += got;
    return got;
}

void InputFile::readExact(std::span<std::uint8_t> out)
{
    if (read(out) != out.size())
        throwStreamReadError();
}

// pread may return fewer bytes than asked, so the loop goes on until the span is full or the file
// ends. Unlike read(), it is not bound to the size taken at opening.
std::size_t InputFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const
{
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwStreamReadError();
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

void InputFile::seek(std::uint64_t offset)
{
    position_ = offset;
}

Bytes readWholeFile(const fs::path& path)
{
    InputFile in(path);
    Bytes data(static_cast<std::size_t>(in.size()));
    data.resize(in.read(data));
    return data;
}

Bytes readRange(const fs::path& path, std::uint64_t offset, std::size_t count)
{
    InputFile in(path);
    Bytes data(count);
    data.resize(in.readAt(offset, data));
    return data;
}

namespace {

// A short name in the target's folder, so that it fits wherever the target's does.
fs::path makeTempName(const fs::path& target, std::mt19937_64& rng)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".orvtmp-";
    for (int i = 0; i < 8; ++i)
        name += digits[rng() % 36];
    return target.parent_path() / name;
}

fs::path folderOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Checked before any work, since a short temporary name would hide the problem until commit. The
// limit is asked of the target's folder, and 255 is used when the system gives none.
bool nameTooLong(const fs::path& target)
{
    long most = ::pathconf(folderOf(target).c_str(), _PC_NAME_MAX);
    if (most <= 0)
        most = 255;
    return target.filename().native().size() > static_cast<std::size_t>(most);
}

// Tries `attempt(name)` with fresh short names while the name is taken.
template <typename F> fs::path withFreshName(const fs::path& target, F&& attempt)
{
    std::mt19937_64 rng(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
    // `attempt` must leave its reason in errno when it fails: EEXIST brings another name, up to 16
    // in all, and anything else ends the search. An empty path tells the caller that it failed.
    for (int i = 0; i < 16; ++i) {
        fs::path temp = makeTempName(target, rng);
        if (attempt(temp))
            return temp;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// The bytes to write could not be read: they come from a mapping of a source
// that shrank meanwhile.
[[noreturn]] void throwWriteFailure()
{
    if (errno == EFAULT)
        throwStreamReadError();
    throwStreamWriteError();
}

} // namespace

AtomicOutput::AtomicOutput(const fs::path& target) : target_(target)
{
    // Like the platform, refuse to replace a folder or a read-only file.
    std::error_code ec;
    if (nameTooLong(target) || isDirectory(target) || (fs::exists(target, ec) && ::access(target.c_str(), W_OK) != 0))
        throwCannotCreate(target);
#if defined(O_TMPFILE) && defined(__linux__)
    // The link goes through /proc; without it the file could never be named.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            unnamed_ = true;
            return;
        }
    }
#endif
    createNamed();
}

void AtomicOutput::createNamed()
{
    temp_ = withFreshName(target_, [&](const fs::path& name) {
        // O_EXCL makes the creation fail when the name exists, so a file already there is never
        // opened or overwritten.
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC, 0666);
        return fd_ >= 0;
    });
    if (temp_.empty())
        throwCannotCreate(target_);
}

// Names the unnamed file: straight as the target when there is none, else
// under a short name that then replaces the target in one step.
void AtomicOutput::linkIntoPlace()
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    const auto link = [&](const fs::path& name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    // linkat does not replace an existing name, so this succeeds only for a new target; EEXIST
    // leads to the rename below.
    if (link(target_))
        return;
    if (errno != EEXIST)
        throwCannotCreate(target_);
    temp_ = withFreshName(target_, link);
    if (temp_.empty())
        throwCannotCreate(target_);
    std::error_code ec;
    fs::rename(temp_, target_, ec);
    if (ec)
        throwCannotCreate(target_); // discard() removes the short name
    temp_.clear();
}

AtomicOutput::~AtomicOutput()
{
    discard();
}

AtomicOutput::AtomicOutput(AtomicOutput&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), unnamed_(std::exchange(other.unnamed_, false)), written_(other.written_),
      target_(std::move(other.target_)), temp_(std::move(other.temp_))
{
    // A moved-from path may keep its text, and then the other object's discard() would delete a
    // file that is no longer its own.
    other.temp_.clear();
}

AtomicOutput& AtomicOutput::operator=(AtomicOutput&& other) noexcept
{
    if (this != &other) {
        discard();
        fd_ = std::exchange(other.fd_, -1);
        unnamed_ = std::exchange(other.unnamed_, false);
        written_ = other.written_;
        target_ = std::move(other.target_);
        temp_ = std::move(other.temp_);
        other.temp_.clear();
    }
    return *this;
}

void AtomicOutput::write(std::span<const std::uint8_t> data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwWriteFailure();
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += data.size();
}

// pwrite leaves the file position alone, so after a patch the next write() goes on where the last
// one ended. In a file of 1000 bytes, 16 bytes at 0 leave written_ at 1000; at 992 they make it
// 1008.
void AtomicOutput::writeAt(std::uint64_t offset, std::span<const std::uint8_t> data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwWriteFailure();
        }
        done += static_cast<std::size_t>(n);
    }
    written_ = std::max<std::uint64_t>(written_, offset + data.size());
}

void AtomicOutput::fill(std::uint8_t value, std::uint64_t count)
{
    if (count == 0)
        return;
    // One block is reused for the whole run: 2,500,000 bytes go out as 1,048,576 twice and then
    // 402,848.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min<std::uint64_t>(count, kStreamBufferSize)), value);
    while (count > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, block.size()));
        write(std::span(block.data(), n));
        count -= n;
    }
}

void AtomicOutput::copyFrom(InputFile& in, std::span<std::uint8_t> buffer)
{
    for (;;) {
        const std::size_t n = in.read(buffer);
        if (n == 0)
            break;
        write(buffer.first(n));
    }
}

void AtomicOutput::copyRange(const InputFile& in, std::uint64_t offset, std::uint64_t count,
                             std::span<std::uint8_t> buffer)
{
#ifdef __linux__
    // The output's own position follows the bytes written so far.
    off64_t from = static_cast<off64_t>(offset);
    while (count > 0) {
        // The null output offset makes the kernel write at the descriptor's position and move it,
        // as write() does, and `from` moves on too. The buffered loop can therefore take over at
        // any point.
        const ssize_t n = ::copy_file_range(in.handle(), &from, fd_, nullptr, static_cast<std::size_t>(count), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break; // not supported here: the buffer does it
        }
        if (n == 0)
            throwStreamReadError();
        count -= static_cast<std::uint64_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    offset = static_cast<std::uint64_t>(from);
#endif
    while (count > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size()));
        const std::size_t n = in.readAt(offset, buffer.first(want));
        if (n == 0)
            throwStreamReadError();
        write(buffer.first(n));
        offset += n;
        count -= n;
    }
}

// A call without an open file, such as a second commit, throws. The two kinds need opposite
// orders: an unnamed file is linked through its open descriptor and closed afterwards, while a
// named one is closed first, so that an error reported by close() comes up before the rename
// touches the target.
void AtomicOutput::commit()
{
    if (fd_ < 0)
        throwStreamWriteError();
    if (unnamed_) {
        try {
            linkIntoPlace();
        } catch (...) {
            discard();
            throw;
        }
        unnamed_ = false;
        if (::close(std::exchange(fd_, -1)) != 0)
            throwStreamWriteError();
        return;
    }
    // fd_ is cleared before the close, since discard() would otherwise close the same number again
    // on failure.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        discard();
        throwStreamWriteError();
    }
    std::error_code ec;
    fs::rename(temp_, target_, ec);
    if (ec) {
        discard();
        throwCannotCreate(target_);
    }
    temp_.clear();
}

// Closing is enough for an unnamed file, which the system then frees; a named one is deleted as
// well. Calling it again, or after a commit, does nothing.
void AtomicOutput::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    unnamed_ = false;
    if (!temp_.empty()) {
        std::error_code ec;
        fs::remove(temp_, ec);
        temp_.clear();
    }
}

void writeFileAtomic(const fs::path& target, std::span<const std::uint8_t> data)
{
    AtomicOutput out(target);
    out.write(data);
    out.commit();
}

// Needs a buffer of at least one byte, as its size is the step. A stop leaves `out` uncommitted
// with the chunks so far in it, and a count of 0 returns true without calling `onChunk`.
bool copyRangeInChunks(AtomicOutput& out, const InputFile& in, std::uint64_t offset, std::uint64_t count,
                       std::span<std::uint8_t> buffer, const std::function<bool(std::uint64_t)>& onChunk)
{
    for (std::uint64_t copied = 0; copied < count;) {
        const std::uint64_t n = std::min<std::uint64_t>(buffer.size(), count - copied);
        out.copyRange(in, offset + copied, n, buffer);
        copied += n;
        if (!onChunk(copied))
            return false;
    }
    return true;
}

} // namespace orv::io
