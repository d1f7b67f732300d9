// A source that another program shrinks while a tool reads it: the run ends
// with the read error, writes nothing, and the process goes on.
#include "core/testfiles.h"
#include "pins/core/addresspins.h"
#include "pins/core/memsizes.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/mappedfile.h"
#include "romtools/core/header.h"
#include "romtools/core/smartsplit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace orv;
using orv::test::Bytes;
namespace fs = std::filesystem;

namespace {

// Cuts the file in place, so mappings and handles that are already open see the shorter file. The
// assertion needs a function returning void, and when it fails it leaves only this function, not
// the test that called it.
void shrink(const fs::path& path, std::size_t size)
{
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
}

TEST(ShrinkingSource, MappingReportsTheLostPagesOnAnyThread)
{
    test::TempDir dir;
    const fs::path path = dir / "game.bin";
    test::writeBytes(path, test::patternBytes(1u << 20));
    const io::MappedFile file(path, io::MappedFile::Access::Populate);
    EXPECT_TRUE(file.intact());
    // Only the first 4096 bytes of 1 MiB remain. On POSIX systems, touching a mapped page that
    // lies wholly beyond the end of its file raises SIGBUS, which ends the process unless it is
    // handled.
    shrink(path, 4096);
    std::uint64_t sum = 0;
    // The signal goes to the thread that touches the page, so the loss has to be caught on a
    // thread that did not create the mapping.
    std::thread reader([&] {
        for (const std::uint8_t b : file.bytes().subspan(8192))
            sum += b;
    });
    // The sum and the state of the mapping are looked at only after the join, so the two threads
    // never use them at once.
    reader.join();
    EXPECT_EQ(sum, 0u) << "lost pages read as zeros";
    EXPECT_FALSE(file.intact());
    try {
        // Zeros from lost pages look like ordinary data, so a reader has to ask the mapping before
        // it relies on what it has read.
        file.requireIntact();
        ADD_FAILURE() << "no read error";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), kStreamReadErrorText);
    }
    const io::MappedFile again(path);
    EXPECT_TRUE(again.intact()) << "a fresh mapping starts intact";
}

// Each case writes its source (game.bin) and runs its engine with a progress
// callback that shrinks the source at the first call.
struct ShrinkCase {
    const char* name;
    std::function<void(const fs::path& source, const ProgressFn& shrinkOnce)> run;
    // Must be longer than 4096 bytes, and long enough that the engine still has bytes to read
    // after its first progress call; otherwise the shrink would come too late to matter.
    Bytes source;
};

class ShrinkingSourceTest : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrinkingSourceTest, EndsWithTheReadErrorAndWritesNothing)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const fs::path source = dir / "game.bin";
    test::writeBytes(source, c.source);
    bool shrunk = false;
    const ProgressFn shrinkOnce = [&](std::uint64_t, std::uint64_t) {
        if (!shrunk)
            shrink(source, 4096);
        shrunk = true;
        // Returning true lets the run go on, so it can end early only through the read error and
        // not through a stop.
        return true;
    };
    try {
        c.run(source, shrinkOnce);
        ADD_FAILURE() << "the run went on as if the source were whole";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), kStreamReadErrorText);
    }
    // Guards against an engine that failed before it ever reported progress, which would pass the
    // other checks without testing anything.
    EXPECT_TRUE(shrunk);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"game.bin"});
}

Bytes smartSplitSource()
{
    // One game at the very end, so the scan reaches it only after the shrink.
    Bytes b = test::patternBytes(4u << 20);
    // For 4 MiB this is 0x3FF000. The end address 0xFFF written below makes the game 0x1000 bytes
    // long, so it reaches exactly to the end of the image.
    const std::size_t h = b.size() - 0x1000;
    // Clears the pattern from the whole header, so that the fields not set below are blank.
    std::memset(b.data() + h + 0x100, ' ', 0x100);
    std::memcpy(b.data() + h + 0x100, "SEGA MEGA DRIVE ", 16);
    std::memcpy(b.data() + h + 0x180, "GM", 2);
    const std::uint8_t end[] = {0, 0, 0x0F, 0xFF};
    std::memcpy(b.data() + h + 0x1A4, end, 4);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ShrinkingSourceTest,
    ::testing::Values(ShrinkCase{"SmartSplit",
                                 [](const fs::path& source, const ProgressFn& progress) {
                                     smartsplit::Options options;
                                     options.kinds[0] = true;
                                     smartsplit::runSmartSplit(source, options, {progress, {}, {}});
                                 },
                                 smartSplitSource()},
                      ShrinkCase{"ChecksumCopy",
                                 [](const fs::path& source, const ProgressFn& progress) {
                                     md::copyWithFixedChecksum(source, source.parent_path() / "fixed.bin", false,
                                                               progress);
                                 },
                                 test::imageWithTag(24u << 20)},
                      // Large enough that worker threads still read the source after the first write.
                      ShrinkCase{"AddressPermutationOnWorkers",
                                 [](const fs::path& source, const ProgressFn& progress) {
                                     pins::AddressRequest r;
                                     r.source = source;
                                     r.width = pins::AddressWidth::Bits16;
                                     r.sizeIndex = 15;
                                     // Reverses the address lines, so neighbouring words of the
                                     // output come from places far apart in the source: word 1 is
                                     // taken from the middle. Work on any stretch of the output
                                     // therefore needs pages that the shrink took away.
                                     for (int k = 0; k < pins::addressLines16(15); ++k)
                                         r.pins.push_back(pins::addressLines16(15) - 1 - k);
                                     r.dateText = "01/02/2024";
                                     pins::permuteAddressLines(r, progress);
                                 },
                                 test::patternBytes(64u << 20)}),
    [](const auto& info) { return info.param.name; });

} // namespace
