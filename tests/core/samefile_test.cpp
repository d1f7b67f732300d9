// Every engine that writes refuses when its output is one of its inputs, however
// the name is spelled: here the output's name is a second link to the source.
#include "core/testfiles.h"
#include "pins/core/addresspins.h"
#include "pins/core/datapins.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "romtools/core/compare.h"
#include "romtools/core/header.h"
#include "romtools/core/headerfields.h"
#include "romtools/core/smartsplit.h"
#include "romtools/core/sms.h"
#include "romtools/core/split.h"
#include "romtools/core/swapfill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace orv;
using orv::test::Bytes;
namespace fs = std::filesystem;

namespace {

// Turns a name built as text, such as the result of TaggedOutputName, into the path type that the
// cases return.
fs::path textPath(const std::string& text)
{
    return fs::path(text);
}

// One engine under test. Both functions have to use the same tag or name: if output returned a
// name the engine does not choose, the link would not be in its way, and the engine would run
// instead of refusing.
struct SameFileCase {
    const char* name;
    // The output name the engine will choose for the source.
    std::function<fs::path(const fs::path& source)> output;
    // Runs the engine; true when it refused with its same-file outcome.
    std::function<bool(const fs::path& source)> refused;
};

class SameFileTest : public ::testing::TestWithParam<SameFileCase> {};

// Builds a 64 KiB image with just enough Mega Drive header for all the engines below. The
// big-endian end address at 0x1A4 is 0x00000FFF, so the game it describes is 0x1000 bytes long and
// starts at offset 0.
Bytes sourceImage()
{
    Bytes b = test::patternBytes(0x10000, 3);
    std::memcpy(b.data() + 0x100, "SEGA MEGA DRIVE ", 16);
    // Blank the whole 48-byte name field before writing the shorter name. Otherwise pattern bytes
    // would follow "ALPHA" and end up in the file name that the SmartSplit case expects.
    std::memset(b.data() + 0x120, ' ', 48);
    std::memcpy(b.data() + 0x120, "ALPHA", 5);
    std::memcpy(b.data() + 0x180, "GM", 2);
    const std::uint8_t end[] = {0, 0, 0x0F, 0xFF};
    std::memcpy(b.data() + 0x1A4, end, 4);
    return b;
}

// The steps depend on their order: the engine's output name is worked out first, then a hard link
// to the source is made under that name, and only then does the engine run.
TEST_P(SameFileTest, RefusesAndLeavesTheSource)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const fs::path source = dir / "game.bin";
    const Bytes bytes = sourceImage();
    test::writeBytes(source, bytes);
    const fs::path link = c.output(source);
    fs::create_hard_link(source, link);
    // Taken after the link is made, so the link belongs to the expected state and any additional
    // file counts as written.
    const auto before = dir.list();
    EXPECT_TRUE(c.refused(source));
    EXPECT_EQ(test::readBytes(source), bytes);
    // Needed besides the two other checks: an engine that replaced the link with a new file would
    // leave the source's bytes and the list of names unchanged, and only this comparison would
    // notice.
    EXPECT_TRUE(fs::equivalent(source, link)) << "the source's second name still reaches it";
    EXPECT_EQ(dir.list(), before) << "nothing written";
}

// Asks for the identity order, pin k on line k, so nothing about the request itself is unusual.
// Sixteen address lines at 8-bit width reach 0x10000 bytes, the length of sourceImage.
pins::AddressRequest addressRequest(const fs::path& source)
{
    pins::AddressRequest r;
    r.source = source;
    r.width = pins::AddressWidth::Bits8;
    r.sizeIndex = 5;
    for (int k = 0; k < 16; ++k)
        r.pins.push_back(k);
    return r;
}

// The same identity order for the sixteen data lines. The tag keeps its default, which the cases
// read back to predict the output names.
pins::DataRequest dataRequest(const fs::path& source)
{
    pins::DataRequest r;
    r.source = source;
    for (int k = 0; k < 16; ++k)
        r.pins.push_back(k);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Engines, SameFileTest,
    ::testing::Values(
        SameFileCase{"ByteSwap", [](const fs::path& s) { return textPath(TaggedOutputName(s.string(), "SW")); },
                     [](const fs::path& s) {
                         return rom::byteSwapFile(s, "SW", "IN", 0xFF).outcome == rom::SwapOutcome::OutputIsInput;
                     }},
        SameFileCase{"Fill", [](const fs::path& s) { return textPath(TaggedOutputName(s.string(), "FL")); },
                     [](const fs::path& s) {
                         // The requested size is twice that of the source, so the fill has real
                         // work to do and does not end early for lack of it.
                         return rom::fillFile(s, 0x20000, 0xFF, "FL").outcome == rom::FillOutcome::OutputIsInput;
                     }},
        SameFileCase{"ExtractPart", [](const fs::path& s) { return textPath(TaggedOutputName(s.string(), "EX")); },
                     [](const fs::path& s) {
                         return rom::extractPart(s, 0, 0x100, "EX").outcome == rom::ExtractOutcome::OutputIsInput;
                     }},
        SameFileCase{"EqualPartsLastPart",
                     [](const fs::path& s) { return textPath(rom::equalPartName(s.string(), 4)); },
                     [](const fs::path& s) {
                         // 0x10000 bytes in parts of 0x4000 make four parts, and only the fourth
                         // name is the link. The first three are free, so the engine has to check
                         // all names before it writes any part; otherwise the listing would show
                         // them.
                         return rom::splitEqualParts(s, 0x4000).outcome == rom::EqualPartsOutcome::OutputIsInput;
                     }},
        SameFileCase{
            "HiLoSplitLo", [](const fs::path& s) { return textPath(rom::loPartName(s.string())); },
            [](const fs::path& s) { return rom::splitHiLo(s).outcome == rom::HiLoSplitOutcome::OutputIsInput; }},
        SameFileCase{"HeaderSave", [](const fs::path& s) { return textPath(TaggedOutputName(s.string(), "HD")); },
                     [](const fs::path& s) {
                         // The fields go back just as they were read, so a refusal cannot be
                         // blamed on a field that does not fit.
                         md::HeaderFieldTexts fields = md::readHeaderView(s).fields;
                         return md::saveEditedHeader(s, fields, "HD").outcome == md::HeaderSaveOutcome::OutputIsSource;
                     }},
        SameFileCase{"ChecksumCopy", [](const fs::path& s) { return s.parent_path() / "fixed.bin"; },
                     [](const fs::path& s) {
                         return md::copyWithFixedChecksum(s, s.parent_path() / "fixed.bin", true).outcome ==
                                md::ChecksumCopyOutcome::OutputIsSource;
                     }},
        SameFileCase{"MasterSystemFix", [](const fs::path& s) { return sms::fixedCopyPath(s); },
                     [](const fs::path& s) {
                         sms::MasterSystemHeader check;
                         const Bytes stored = test::readBytes(s);
                         // The stored checksum is little-endian: bytes 0x34, 0x12 would give
                         // 0x1234. The shift binds tighter than the OR, so only the second byte is
                         // moved up.
                         check.stored = static_cast<std::uint16_t>(stored[sms::kFixChecksumOffset] |
                                                                   stored[sms::kFixChecksumOffset + 1] << 8);
                         // One more than the stored value always differs from it, also when the
                         // cast wraps 0xFFFF to 0, so there is a checksum to fix and the engine
                         // gets as far as its output.
                         check.computed = static_cast<std::uint16_t>(check.stored + 1);
                         return sms::fixSmsChecksum(s, check).outcome == sms::FixOutcome::OutputIsSource;
                     }},
        SameFileCase{"CompareReportOverRom2", [](const fs::path& s) { return s.parent_path() / "report.txt"; },
                     [](const fs::path& s) {
                         // This name is the link to the source, so the report would fall on both
                         // ROMs at once.
                         const fs::path other = s.parent_path() / "report.txt";
                         return compare::compareRoms(s, other, other, {}, {}).outcome ==
                                compare::CompareOutcome::ReportIsRom;
                     }},
        SameFileCase{
            "SmartSplit",
            [](const fs::path& s) { return s.parent_path() / "game ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin"; },
            [](const fs::path& s) {
                smartsplit::Options options;
                options.kinds[0] = true;
                options.skipMenuHeader = false;
                const auto r = smartsplit::runSmartSplit(s, options);
                // Smart split has no refusal for the run as a whole; it reports per game found.
                // The image has one header, so the case asks for a single hit that was refused,
                // counted as failed, with nothing written.
                return r.hits.size() == 1 && r.hits[0].outcome == smartsplit::HitOutcome::OutputIsInput &&
                       r.written == 0 && r.failed == 1;
            }},
        SameFileCase{
            "AddressPinsMap",
            [](const fs::path& s) { return pins::namedRunResult(s, addressRequest(s).tag, " A-MAP.TXT").mapPath; },
            [](const fs::path& s) {
                // Here only the map's name is the link and the image's name is free; the next case
                // is the other way round. Together they show that both outputs of a pin run are
                // compared with the source.
                return pins::permuteAddressLines(addressRequest(s)).outcome == pins::PinRunOutcome::OutputIsSource;
            }},
        SameFileCase{
            "DataPinsImage",
            [](const fs::path& s) { return pins::namedRunResult(s, dataRequest(s).tag, " D-MAP.TXT").imagePath; },
            [](const fs::path& s) {
                return pins::permuteDataLines(dataRequest(s)).outcome == pins::PinRunOutcome::OutputIsSource;
            }}),
    [](const auto& info) { return info.param.name; });

TEST(SameFile, CompareReportOverRom1IsRefused)
{
    test::TempDir dir;
    const Bytes a = sourceImage();
    test::writeBytes(dir / "a.bin", a);
    test::writeBytes(dir / "b.bin", test::patternBytes(100));
    // No folder named "sub" exists, so the system could not open the report path as spelled. The
    // match has to come from resolving ".." in the path itself, not from looking up the file.
    const auto r = compare::compareRoms(dir / "a.bin", dir / "b.bin", dir / "sub" / ".." / "a.bin", {}, {});
    EXPECT_EQ(r.outcome, compare::CompareOutcome::ReportIsRom);
    EXPECT_EQ(test::readBytes(dir / "a.bin"), a);
}

TEST(SameFile, ChecksumCopyOntoItsOwnNameIsRefused)
{
    test::TempDir dir;
    const Bytes a = sourceImage();
    test::writeBytes(dir / "a.bin", a);
    const auto r = md::copyWithFixedChecksum(dir / "a.bin", dir / "." / "a.bin", true);
    EXPECT_EQ(r.outcome, md::ChecksumCopyOutcome::OutputIsSource);
    EXPECT_EQ(test::readBytes(dir / "a.bin"), a);
    // The listing shows that no temporary or second copy stayed behind.
    EXPECT_EQ(dir.list(), std::vector<std::string>{"a.bin"});
}

TEST(SameFile, OutputIsOneOfTellsLinksAndSpellings)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", {1});
    test::writeBytes(dir / "b.bin", {2});
    fs::create_hard_link(dir / "a.bin", dir / "link.bin");
    const fs::path inputs[] = {dir / "b.bin", dir / "a.bin"};
    EXPECT_TRUE(io::outputIsOneOf(dir / "link.bin", inputs));
    EXPECT_TRUE(io::outputIsOneOf(dir / "sub" / ".." / "b.bin", inputs));
    EXPECT_FALSE(io::outputIsOneOf(dir / "new.bin", inputs));
    // With no inputs the answer is false even though the file exists: the question is whether it
    // is an input, not whether it would be overwritten.
    EXPECT_FALSE(io::outputIsOneOf(dir / "a.bin", std::span<const fs::path>{}));
}

} // namespace

namespace {

// A pin run whose map cannot be written commits no image either.
struct MapFailCase {
    const char* name;
    std::function<pins::PinRunResult(const fs::path& source)> run;
    // The suffix and the tag must be the ones the run uses itself, because the test predicts both
    // output names from them.
    const char* mapSuffix;
    std::string tag;
};

class PinMapFailureTest : public ::testing::TestWithParam<MapFailCase> {};

// The image name is free before the run, so finding nothing there afterwards means that no image
// was committed ahead of the failing map.
TEST_P(PinMapFailureTest, CommitsNeither)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const fs::path source = dir / "game.bin";
    test::writeBytes(source, test::patternBytes(0x1000));
    const auto names = pins::namedRunResult(source, c.tag, c.mapSuffix);
    fs::create_directory(names.mapPath); // the map's name is taken by a folder
    try {
        c.run(source);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
        // The message has to name the map, the file that could not be made, and not the image.
        EXPECT_EQ(std::string(e.what()), cannotCreateText(names.mapPath));
    }
    EXPECT_FALSE(fs::exists(names.imagePath));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, PinMapFailureTest,
    ::testing::Values(MapFailCase{"Address",
                                  [](const fs::path& s) { return pins::permuteAddressLines(addressRequest(s)); },
                                  " A-MAP.TXT", pins::AddressRequest{}.tag},
                      MapFailCase{"Data", [](const fs::path& s) { return pins::permuteDataLines(dataRequest(s)); },
                                  " D-MAP.TXT", pins::DataRequest{}.tag}),
    [](const auto& info) { return info.param.name; });

// The set answers whether writing to a path would destroy a source that is still to be read.
// Entries are numbered in the order they were added, and removeAdded takes that number and not a
// path, so two listings of one file are released separately.
TEST(SameFile, IdentitySetKeepsTheUnreadSourcesHoweverSpelled)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bin", {1});
    test::writeBytes(dir / "b.bin", {2});
    fs::create_hard_link(dir / "a.bin", dir / "link.bin");
    io::FileIdentitySet unread;
    unread.add(dir / "a.bin");                // 0
    unread.add(dir / "sub" / ".." / "b.bin"); // 1
    unread.add(dir / "a.bin");                // 2: listed twice
    unread.add(dir / "later.bin");            // 3: no file yet
    EXPECT_TRUE(unread.wouldReplace(dir / "link.bin"));
    EXPECT_TRUE(unread.wouldReplace(dir / "b.bin"));
    EXPECT_FALSE(unread.wouldReplace(dir / "new.bin"));
    EXPECT_FALSE(unread.wouldReplace(dir / "later.bin")); // nothing there to lose

    unread.removeAdded(0);
    EXPECT_TRUE(unread.wouldReplace(dir / "a.bin")); // its second listing is still to come
    unread.removeAdded(2);
    // Releasing an entry again must change nothing, so that a repeated call cannot release some
    // other listing.
    unread.removeAdded(2); // once only
    EXPECT_FALSE(unread.wouldReplace(dir / "a.bin"));
    unread.removeAdded(1);
    EXPECT_FALSE(unread.wouldReplace(dir / "b.bin"));

    // A file that an earlier copy of the run creates under a listed name.
    test::writeBytes(dir / "later.bin", {3});
    // Entry 3 was added when there was no file to identify. The set therefore cannot rely on what
    // it learned at that time alone; it has to recognise the file that appeared under the name
    // since.
    EXPECT_TRUE(unread.wouldReplace(dir / "." / "later.bin"));
    unread.removeAdded(3);
    EXPECT_FALSE(unread.wouldReplace(dir / "later.bin"));
}

} // namespace
