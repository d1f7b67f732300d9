#pragma once
// File streaming for the tools: sources are only ever opened for reading, and
// every output goes to a temporary file beside its target that is renamed into
// place on commit, so a failed run never leaves a half file that looks whole.
// Failures throw PlatformError with the platform's texts.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv::io {

using Bytes = std::vector<std::uint8_t>;

bool fileExists(const std::filesystem::path& path); // a regular file (or link to one)
bool isDirectory(const std::filesystem::path& path);
// True when both names reach the same file, however they are spelled.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// True when writing `output` would replace one of `inputs`: some input is the
// same file (device and inode), or the same name once resolved when either
// does not exist yet. Every engine asks this before it creates an output, and
// a list tool asks it of the sources it has still to read.
bool outputIsOneOf(const std::filesystem::path& output, std::span<const std::filesystem::path> inputs);

// The files a list run has still to read, each known by its device and inode,
// taken once when it is added: asking whether an output would replace one of
// them costs one look at the output, however long the list. A name that no file
// has yet is kept by its resolved spelling, for a file the run creates there.
class FileIdentitySet {
public:
    // Adds the file `path` names (once more when the set holds it already).
    void add(const std::filesystem::path& path);
    // Takes back what the `index`-th add() added (from 0): that source is read.
    void removeAdded(std::size_t index);
    // True when writing `output` would replace a file of the set.
    bool wouldReplace(const std::filesystem::path& output) const;

private:
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    struct IdentityHash {
        std::size_t operator()(const Identity& id) const noexcept
        {
            return std::hash<std::uint64_t>{}(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
        }
    };
    struct Added {
        bool existed = false;
        bool removed = false;
        Identity identity;
        std::string name; // resolved, when no file was there
    };
    static bool identityOf(const std::filesystem::path& path, Identity& identity);

    std::vector<Added> added_;
    std::unordered_map<Identity, std::size_t, IdentityHash> files_;
    std::unordered_map<std::string, std::size_t> names_;
};

// The size in bytes; throws "Cannot open file" when it cannot be opened.
std::uint64_t fileSize(const std::filesystem::path& path);

class InputFile {
public:
    InputFile() = default;
    explicit InputFile(const std::filesystem::path& path); // throws "Cannot open file"
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::uint64_t size() const { return size_; }
    const std::filesystem::path& path() const { return path_; }
    // Reads up to out.size() bytes from the current position; returns how many (0 at the end).
    std::size_t read(std::span<std::uint8_t> out);
    // Reads exactly out.size() bytes or throws "Stream read error".
    void readExact(std::span<std::uint8_t> out);
    // Reads at an offset without moving the position; returns how many bytes were there.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    void seek(std::uint64_t offset);
    int handle() const { return fd_; }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0; // of read(); readAt leaves it
    std::filesystem::path path_;
};

// The whole file in one buffer.
Bytes readWholeFile(const std::filesystem::path& path);
// Up to `count` bytes at `offset` (fewer when the file is shorter).
Bytes readRange(const std::filesystem::path& path, std::uint64_t offset, std::size_t count);

// The output is an unnamed file in the target's folder that is linked into
// place on commit, where the file system allows it: a killed run leaves
// nothing behind, and a target name of any valid length works. Elsewhere it
// is a file with a short temporary name beside the target.
class AtomicOutput {
public:
    AtomicOutput() = default;
    // Creates the temporary file beside target; throws "Cannot create file <target>".
    explicit AtomicOutput(const std::filesystem::path& target);
    ~AtomicOutput(); // discards the temporary file unless committed
    AtomicOutput(AtomicOutput&& other) noexcept;
    AtomicOutput& operator=(AtomicOutput&& other) noexcept;
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    void write(std::span<const std::uint8_t> data);
    // Overwrites bytes already written (or extends the file) at `offset`.
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> data);
    // Writes `count` copies of `value`.
    void fill(std::uint8_t value, std::uint64_t count);
    // Copies the rest of `in` from its current position.
    void copyFrom(InputFile& in, std::span<std::uint8_t> buffer);
    // Appends `count` bytes of `in` from `offset`, inside the kernel where it can
    // (as cp does), else through `buffer`. Throws "Stream read error" when the
    // source has fewer bytes.
    void copyRange(const InputFile& in, std::uint64_t offset, std::uint64_t count, std::span<std::uint8_t> buffer);
    std::uint64_t written() const { return written_; }
    const std::filesystem::path& target() const { return target_; }
    // Puts the temporary file in place of the target (replacing it).
    void commit();
    void discard();

private:
    void createNamed();
    void linkIntoPlace();

    int fd_ = -1;
    bool unnamed_ = false; // no name yet: nothing to remove on discard
    std::uint64_t written_ = 0;
    std::filesystem::path target_;
    std::filesystem::path temp_;
};

void writeFileAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> data);

// Appends `count` bytes of `in` from `offset` to `out` a buffer's size at a time,
// calling `onChunk` with the bytes copied so far after each; returns false as
// soon as it returns false (a stop request).
bool copyRangeInChunks(AtomicOutput& out, const InputFile& in, std::uint64_t offset, std::uint64_t count,
                       std::span<std::uint8_t> buffer, const std::function<bool(std::uint64_t)>& onChunk);

// One reusable streaming buffer size: large enough for near-copy speed, small
// enough to stay in cache.
inline constexpr std::size_t kStreamBufferSize = 1u << 20;

} // namespace orv::io
