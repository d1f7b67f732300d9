/*
 * Checks that files are written whole or not at all: the target name appears at the commit, and
 * the folder listing shows whether anything else was left. The length tests go up to 255 bytes,
 * the longest file name on common file systems, where a temporary name built by lengthening the
 * target's would no longer fit.
 */
#include "core/testfiles.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "romtools/core/swapfill.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::test::Bytes;
namespace fs = std::filesystem;

namespace {

// Needs n of at least 4, as n - 4 would wrap around below that. The name is plain ASCII, so n
// counts bytes as well as characters: 8 gives "nnnn.bin".
std::string nameOfLength(std::size_t n)
{
    return std::string(n - 4, 'n') + ".bin";
}

struct LongNameCase {
    const char* name;
    std::size_t length;
    bool replacing; // the target exists already
};

class LongNameTest : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(LongNameTest, EveryValidNameCanBeWritten)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const fs::path target = dir / nameOfLength(c.length);
    // The old file is one byte longer than the new one, so overwriting it in place would leave a 9
    // at the end.
    if (c.replacing)
        test::writeBytes(target, {9, 9, 9, 9});
    io::writeFileAtomic(target, Bytes{1, 2, 3});
    EXPECT_EQ(test::readBytes(target), (Bytes{1, 2, 3}));
    EXPECT_EQ(dir.list(), std::vector<std::string>{target.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Names, LongNameTest,
                         ::testing::Values(LongNameCase{"Short", 8, false}, LongNameCase{"Of240", 240, false},
                                           LongNameCase{"Of255", 255, false}, LongNameCase{"Of250Replacing", 250, true},
                                           LongNameCase{"Of255Replacing", 255, true}),
                         [](const auto& info) { return info.param.name; });

// The failure must come from the constructor, before any data is written, and its text must name
// the target rather than a temporary file.
TEST(AtomicOutput, NameTooLongForTheFolderIsCannotCreate)
{
    test::TempDir dir;
    const fs::path target = dir / nameOfLength(256);
    try {
        io::AtomicOutput out(target);
        ADD_FAILURE() << "created";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), cannotCreateText(target));
    }
    EXPECT_TRUE(dir.list().empty());
}

TEST(AtomicOutput, NothingShowsBeforeTheCommitAndNothingStaysAfterADiscard)
{
    test::TempDir dir;
    {
        // The inner block ends the object's life without a commit, which is what discards the
        // data.
        io::AtomicOutput out(dir / "out.bin");
        out.write(Bytes(1000, 7));
        EXPECT_TRUE(dir.list().empty()) << "a killed run would leave what shows here";
    }
    EXPECT_TRUE(dir.list().empty());
}

TEST(AtomicOutput, SwapOfALongNamedSourceWritesItsLongTaggedCopy)
{
    test::TempDir dir;
    const fs::path source = dir / nameOfLength(234);
    test::writeBytes(source, {1, 2, 3, 4});
    const auto r = rom::byteSwapFile(source, "( Byte Swapped )", "( X )", 0xFF); // 234 - 4 + 21 bytes
    ASSERT_EQ(r.outcome, rom::SwapOutcome::Swapped);
    // The stem has 230 bytes; a blank, the 16-byte tag and ".bin" add 21, giving 251.
    EXPECT_EQ(r.outputPath.filename().string().size(), 251u);
    EXPECT_EQ(test::readBytes(r.outputPath), (Bytes{2, 1, 4, 3}));
}

} // namespace
