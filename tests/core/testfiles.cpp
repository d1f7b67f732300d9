/*
 * Gives tests a scratch folder tied to the life of an object, with helpers that write, read and
 * make up bytes. The constructor creates the folder and the destructor deletes it with its
 * contents. A file that can't be opened or written throws, so a broken setup stops the test at its
 * cause.
 */
#include "core/testfiles.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace orv::test {
namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        auto p = fs::temp_directory_path() / ("orvtest-" + std::to_string(rd()));
        // False means the name is already taken, so another number is drawn; other failures throw.
        if (fs::create_directory(p)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("no temp dir");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Restores rights a test may have taken away, without which the entries could stay behind.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::vector<std::string> TempDir::list() const
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeBytes(const fs::path& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

Bytes readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes patternBytes(std::size_t n, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<std::uint8_t>(rng());
    return b;
}

Bytes imageWithTag(std::size_t size, const std::string& tag)
{
    Bytes b(size, 0);
    // A tag too long is cut: size 0x102 takes two characters.
    for (std::size_t i = 0; i < tag.size() && 0x100 + i < size; ++i)
        b[0x100 + i] = static_cast<std::uint8_t>(tag[i]);
    return b;
}

} // namespace orv::test
