// Every engine that writes, against every kind of bad input: a missing source,
// a folder, an empty or one-byte file, an odd size, an output name taken by a
// folder, and a disk that fills up. None may touch its source, and none may
// leave a file when it refuses or fails.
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

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>

using namespace orv;
using orv::test::Bytes;
namespace fs = std::filesystem;

namespace {

struct Engine {
    const char* name;
    // Where it writes its (first) output for the source.
    std::function<fs::path(const fs::path& source)> output;
    // True when it wrote, false when it refused with an outcome of its own.
    std::function<bool(const fs::path& source)> run;
};

enum class Input { Missing, Folder, Empty, OneByte, OddSize, OutputIsFolder, DiskFull };

constexpr std::size_t kLarge = 1u << 20; // more than the disk takes in the full-disk case
constexpr rlim_t kDiskRoom = 64 * 1024;

// An image any engine works on: a Mega Drive header that smart split finds as
// one whole ROM, and a Master System value at 0x7FFA for the fix to replace.
Bytes image(std::size_t size)
{
    Bytes b = test::patternBytes(size, static_cast<std::uint32_t>(size));
    if (size < 0x200)
        return b;
    std::memset(b.data() + 0x100, ' ', 0x100);
    std::memcpy(b.data() + 0x100, "SEGA MEGA DRIVE ", 16);
    std::memcpy(b.data() + 0x120, "ALPHA", 5);
    std::memcpy(b.data() + 0x180, "GM", 2);
    const auto end = static_cast<std::uint32_t>(size - 1);
    const std::uint8_t endBytes[] = {static_cast<std::uint8_t>(end >> 24), static_cast<std::uint8_t>(end >> 16),
                                     static_cast<std::uint8_t>(end >> 8), static_cast<std::uint8_t>(end)};
    std::memcpy(b.data() + 0x1A4, endBytes, 4);
    return b;
}

fs::path beside(const fs::path& source, const std::string& name)
{
    return source.parent_path() / name;
}
fs::path tagged(const fs::path& source, const char* tag)
{
    return fs::path(TaggedOutputName(source.string(), tag));
}

pins::AddressRequest addressRequest(const fs::path& source)
{
    pins::AddressRequest r;
    r.source = source;
    r.sizeIndex = 9; // 1 MiB
    for (int k = 0; k < pins::addressPinCount(r.width); ++k)
        r.pins.push_back(k < pins::addressLineCount(r.width, r.sizeIndex) ? k : -1);
    return r;
}

pins::DataRequest dataRequest(const fs::path& source)
{
    pins::DataRequest r;
    r.source = source;
    for (int k = 0; k < 16; ++k)
        r.pins.push_back(k);
    return r;
}

const Engine kEngines[] = {
    {"ByteSwap", [](const fs::path& s) { return tagged(s, "SW"); },
     [](const fs::path& s) { return rom::byteSwapFile(s, "SW", "IN", 0xFF).outcome == rom::SwapOutcome::Swapped; }},
    {"Fill", [](const fs::path& s) { return tagged(s, "FL"); },
     [](const fs::path& s) { return rom::fillFile(s, 2 * kLarge, 0xFF, "FL").outcome == rom::FillOutcome::Filled; }},
    {"ExtractPart", [](const fs::path& s) { return tagged(s, "EX"); },
     [](const fs::path& s) { return rom::extractPart(s, 0, 0x20000, "EX").outcome == rom::ExtractOutcome::Extracted; }},
    {"EqualParts", [](const fs::path& s) { return fs::path(rom::equalPartName(s.string(), 1)); },
     [](const fs::path& s) { return rom::splitEqualParts(s, 0x20000).outcome == rom::EqualPartsOutcome::Done; }},
    {"HiLoSplit", [](const fs::path& s) { return fs::path(rom::hiPartName(s.string())); },
     [](const fs::path& s) { return rom::splitHiLo(s).outcome == rom::HiLoSplitOutcome::Done; }},
    {"ChecksumCopy", [](const fs::path& s) { return beside(s, "fixed.bin"); },
     [](const fs::path& s) {
         return md::copyWithFixedChecksum(s, beside(s, "fixed.bin"), true).outcome == md::ChecksumCopyOutcome::Written;
     }},
    {"HeaderSave", [](const fs::path& s) { return tagged(s, "HD"); },
     [](const fs::path& s) {
         md::HeaderFieldTexts fields;
         return md::saveEditedHeader(s, fields, "HD").outcome == md::HeaderSaveOutcome::Saved;
     }},
    {"MasterSystemFix", [](const fs::path& s) { return sms::fixedCopyPath(s); },
     [](const fs::path& s) {
         const Bytes at = io::fileExists(s) ? io::readRange(s, sms::kFixChecksumOffset, 2) : Bytes{};
         sms::MasterSystemHeader check;
         check.stored = at.size() == 2 ? static_cast<std::uint16_t>(at[0] | at[1] << 8) : 0;
         check.computed = static_cast<std::uint16_t>(check.stored + 1);
         return sms::fixSmsChecksum(s, check).outcome == sms::FixOutcome::Written;
     }},
    {"Compare", [](const fs::path& s) { return beside(s, "report.txt"); },
     [](const fs::path& s) {
         return compare::compareRoms(s, beside(s, "other.bin"), beside(s, "report.txt"), {}, {}).outcome ==
                compare::CompareOutcome::Done;
     }},
    {"SmartSplit", [](const fs::path& s) { return beside(s, "game ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin"); },
     [](const fs::path& s) {
         smartsplit::Options options;
         options.kinds[0] = true;
         options.skipMenuHeader = false;
         return smartsplit::runSmartSplit(s, options).written > 0;
     }},
    {"AddressPins",
     [](const fs::path& s) { return pins::namedRunResult(s, pins::AddressRequest{}.tag, " A-MAP.TXT").imagePath; },
     [](const fs::path& s) {
         return pins::permuteAddressLines(addressRequest(s)).outcome == pins::PinRunOutcome::Done;
     }},
    {"DataPins",
     [](const fs::path& s) { return pins::namedRunResult(s, pins::DataRequest{}.tag, " D-MAP.TXT").imagePath; },
     [](const fs::path& s) { return pins::permuteDataLines(dataRequest(s)).outcome == pins::PinRunOutcome::Done; }},
};

// Files may grow only up to kDiskRoom while it lives, as on a disk that is full.
class FullDisk {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit room = saved_;
        room.rlim_cur = kDiskRoom;
        ::setrlimit(RLIMIT_FSIZE, &room);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

struct Outcome {
    bool wrote = false;
    std::string error; // the PlatformError's text; empty when none
};

using MatrixParam = std::tuple<std::size_t, Input>;
class BadInputTest : public ::testing::TestWithParam<MatrixParam> {};

TEST_P(BadInputTest, SourceStaysAndNothingIsLeftBehind)
{
    const Engine& engine = kEngines[std::get<0>(GetParam())];
    const Input input = std::get<1>(GetParam());
    test::TempDir dir;
    const fs::path source = dir / "game.bin";
    Bytes bytes;
    switch (input) {
    case Input::Missing: break;
    case Input::Folder: fs::create_directory(source); break;
    case Input::Empty: break;
    case Input::OneByte: bytes = {0x5A}; break;
    case Input::OddSize: bytes = image(0x8001); break;
    case Input::OutputIsFolder:
    case Input::DiskFull: bytes = image(kLarge); break;
    }
    if (input != Input::Missing && input != Input::Folder)
        test::writeBytes(source, bytes);
    Bytes other = bytes; // compare's second image differs in every byte
    for (auto& b : other)
        b = static_cast<std::uint8_t>(~b);
    test::writeBytes(dir / "other.bin", other);
    const fs::path output = engine.output(source);
    if (input == Input::OutputIsFolder)
        fs::create_directory(output);
    const auto before = dir.list();

    Outcome outcome;
    try {
        if (input == Input::DiskFull) {
            FullDisk full;
            outcome.wrote = engine.run(source);
        } else {
            outcome.wrote = engine.run(source);
        }
    } catch (const PlatformError& e) {
        outcome.error = e.what();
    }

    if (input == Input::Folder) {
        EXPECT_TRUE(fs::is_directory(source));
    } else if (input != Input::Missing) {
        EXPECT_EQ(test::readBytes(source), bytes) << "the source must stay as it was";
    }
    if (!outcome.wrote) {
        EXPECT_EQ(dir.list(), before) << "a refusal or a failure leaves no file";
    }
    switch (input) {
    case Input::Missing:
    case Input::Folder:
        // A refusal of its own, or (the checksum copy, whose pages look first) the open error.
        EXPECT_FALSE(outcome.wrote);
        EXPECT_TRUE(outcome.error.empty() || outcome.error == cannotOpenText(source)) << outcome.error;
        break;
    case Input::Empty:
    case Input::OneByte:
    case Input::OddSize: EXPECT_EQ(outcome.error, "") << "a short or odd image is a normal case"; break;
    case Input::OutputIsFolder:
        EXPECT_FALSE(outcome.wrote);
        EXPECT_EQ(outcome.error, cannotCreateText(output));
        EXPECT_TRUE(fs::is_directory(output));
        break;
    case Input::DiskFull:
        EXPECT_FALSE(outcome.wrote);
        EXPECT_EQ(outcome.error, kStreamWriteErrorText);
        break;
    }
}

const char* inputName(Input input)
{
    switch (input) {
    case Input::Missing: return "Missing";
    case Input::Folder: return "Folder";
    case Input::Empty: return "Empty";
    case Input::OneByte: return "OneByte";
    case Input::OddSize: return "OddSize";
    case Input::OutputIsFolder: return "OutputIsFolder";
    case Input::DiskFull: return "DiskFull";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Engines, BadInputTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kEngines)),
                                            ::testing::Values(Input::Missing, Input::Folder, Input::Empty,
                                                              Input::OneByte, Input::OddSize, Input::OutputIsFolder,
                                                              Input::DiskFull)),
                         [](const auto& info) {
                             return std::string(kEngines[std::get<0>(info.param)].name) + "_" +
                                    inputName(std::get<1>(info.param));
                         });

} // namespace
