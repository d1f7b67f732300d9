/*
 * Checks that an image and its pin map are put in place together or not at all, whichever of the
 * two is committed first. Each case lays out what an earlier run left, or a folder that blocks one
 * of the names, then writes a new image to an AtomicOutput and commits it with the map. The
 * results are compared only after that output has been destroyed. Six cases combine the two orders
 * with success and two kinds of failure.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "pins/core/pinmap.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pins;
using orv::test::Bytes;

namespace {

using orv::test::PrintTo;

// What stops a run once its new image is written to its temporary file.
enum class Failure {
    None,
    MapCannotBeMade,  // a folder stands where the map text goes
    ImageCannotBePut, // a folder took the image's place meanwhile
};

struct CommitCase {
    const char* name;
    CommitOrder order;
    Failure failure;
};

const CommitCase kCommitCases[] = {
    {"ImageFirst", CommitOrder::ImageFirst, Failure::None},
    {"MapFirst", CommitOrder::MapFirst, Failure::None},
    {"ImageFirstMapCannotBeMade", CommitOrder::ImageFirst, Failure::MapCannotBeMade},
    {"MapFirstMapCannotBeMade", CommitOrder::MapFirst, Failure::MapCannotBeMade},
    {"ImageFirstImageCannotBePut", CommitOrder::ImageFirst, Failure::ImageCannotBePut},
    {"MapFirstImageCannotBePut", CommitOrder::MapFirst, Failure::ImageCannotBePut},
};

class CommitImageWithMap : public ::testing::TestWithParam<CommitCase> {};

// Copies the characters without a terminating zero, so the result can be compared with file
// contents directly.
Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The expectations depend on the failure alone and never on the order, so both orders have to end
// in the same state.
TEST_P(CommitImageWithMap, AFailureBeforeACommitChangesNoFile)
{
    const CommitCase& c = GetParam();
    const test::TempDir dir;
    const auto imagePath = dir / "game ( Swapped A-pins ).bin";
    const auto mapPath = dir / "game ( Swapped A-pins ) A-MAP.TXT";
    // The outputs of an earlier run.
    const Bytes oldImage = text("old image");
    const Bytes oldMap = text("old map\r\n");
    // In the remaining case the name must stay free, because a folder is created there once the
    // output is open.
    if (c.failure != Failure::ImageCannotBePut)
        test::writeBytes(imagePath, oldImage);
    if (c.failure == Failure::MapCannotBeMade)
        std::filesystem::create_directory(mapPath);
    else
        test::writeBytes(mapPath, oldMap);

    bool failed = false;
    {
        // The inner scope destroys the output before the folder is listed, so its cleanup is part
        // of what is tested.
        io::AtomicOutput image(imagePath);
        image.write(text("new image"));
        if (c.failure == Failure::ImageCannotBePut) {
            std::filesystem::create_directory(imagePath);
            // With a file inside, the folder cannot be cleared away as an empty one, so the image
            // really cannot take its name.
            test::writeBytes(imagePath / "keep", text("x"));
        }
        try {
            // The map lines are passed without line ends; the file gets CR LF after each, the last
            // included.
            commitImageWithMap(image, mapPath, {"new", "map"}, c.order);
        } catch (const PlatformError&) {
            failed = true;
        }
    }

    EXPECT_EQ(failed, c.failure != Failure::None);
    switch (c.failure) {
    case Failure::None:
        EXPECT_EQ(test::readBytes(imagePath), text("new image"));
        EXPECT_EQ(test::readBytes(mapPath), text("new\r\nmap\r\n"));
        break;
    case Failure::MapCannotBeMade:
        EXPECT_EQ(test::readBytes(imagePath), oldImage);
        EXPECT_TRUE(io::isDirectory(mapPath));
        break;
    case Failure::ImageCannotBePut:
        EXPECT_TRUE(io::isDirectory(imagePath));
        EXPECT_EQ(test::readBytes(mapPath), oldMap); // the earlier map is kept
        break;
    }
    // No temporary file is left beside them.
    const std::vector<std::string> names = dir.list();
    // Exactly the image name and the map name, each as a file or a folder; the listing is printed
    // if there is more.
    EXPECT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
}

INSTANTIATE_TEST_SUITE_P(PinMap, CommitImageWithMap, ::testing::ValuesIn(kCommitCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
