// Every engine that writes, against every kind of bad input: a missing source,
// a folder, an empty, one-byte or odd-sized file, an output name taken by a
// folder or by the source itself (a hard link, or a typed name in other
// spellings), an output folder that is missing, a disk that fills up, a stop
// at the first report and a source that shrinks under the run. None may touch
// its source, and none may leave a file when it refuses or fails.
#include "core/testfiles.h"
#include "pins/core/addresspins.h"
#include "pins/core/datapins.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/core/helpers.h"
#include "romtools/core/compare.h"
#include "romtools/core/header.h"
#include "romtools/core/headerfields.h"
#include "romtools/core/join.h"
#include "romtools/core/smartsplit.h"
#include "romtools/core/sms.h"
#include "romtools/core/split.h"
#include "romtools/core/swapfill.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace orv;
using orv::test::Bytes;
namespace fs = std::filesystem;

namespace {

struct Engine {
    const char* name;
    // Where it writes its (first) output for the source.
    std::function<fs::path(const fs::path& source)> output;
    // True when it wrote, false when it refused or stopped with an outcome of
    // its own. `output` is used only by the engines whose caller names it.
    std::function<bool(const fs::path& source, const fs::path& output, const ProgressFn& progress)> run;
    bool namedOutput = false; // the caller names the output: spellings and folders apply
    bool mapped = false;      // reads through a mapping that notices a shrunk source
    bool reports = true;      // takes a progress callback: a stop and a shrink mid-run apply
};

enum class Input {
    Missing,
    Folder,
    Empty,
    OneByte,
    OddSize,
    Size1FF,
    Size201,
    OutputIsFolder,
    OutputIsHardLink,
    OutputSameText,
    OutputWithDot,
    OutputWithDotDot,
    OutputFolderMissing,
    DiskFull,
    StopAtOnce,
    Shrunk,
};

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
    // 1 MiB; 16 MiB for a source large enough to be shrunk under the run
    std::error_code error;
    r.sizeIndex = fs::is_regular_file(source, error) && fs::file_size(source, error) > kLarge ? 13 : 9;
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
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         return rom::byteSwapFile(s, "SW", "IN", 0xFF, p).outcome == rom::SwapOutcome::Swapped;
     }},
    {"Fill", [](const fs::path& s) { return tagged(s, "FL"); },
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         return rom::fillFile(s, 32 * kLarge, 0xFF, "FL", p).outcome == rom::FillOutcome::Filled;
     }},
    {"ExtractPart", [](const fs::path& s) { return tagged(s, "EX"); },
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         return rom::extractPart(s, 0, 0x20000, "EX", p).outcome == rom::ExtractOutcome::Extracted;
     }},
    {"EqualParts", [](const fs::path& s) { return fs::path(rom::equalPartName(s.string(), 1)); },
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         return rom::splitEqualParts(s, 0x20000, p).outcome == rom::EqualPartsOutcome::Done;
     }},
    {"HiLoSplit", [](const fs::path& s) { return fs::path(rom::hiPartName(s.string())); },
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         return rom::splitHiLo(s, p).outcome == rom::HiLoSplitOutcome::Done;
     }},
    {"HiLoJoin", [](const fs::path& s) { return fs::path(rom::hiLoJoinOutputName(s.string(), "JOINED")); },
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         return rom::joinHiLo(s, beside(s, "other.bin"), "JOINED", p).outcome == rom::HiLoJoinOutcome::Done;
     }},
    {"Join", [](const fs::path& s) { return beside(s, "joined.bin"); },
     [](const fs::path& s, const fs::path& out, const ProgressFn& p) {
         return rom::joinFiles({s, beside(s, "other.bin")}, out, true, p).outcome == rom::JoinOutcome::Done;
     },
     true},
    {"ChecksumCopy", [](const fs::path& s) { return beside(s, "fixed.bin"); },
     [](const fs::path& s, const fs::path& out, const ProgressFn& p) {
         return md::copyWithFixedChecksum(s, out, true, p).outcome == md::ChecksumCopyOutcome::Written;
     },
     true, true},
    {"HeaderSave", [](const fs::path& s) { return tagged(s, "HD"); },
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         md::HeaderFieldTexts fields;
         return md::saveEditedHeader(s, fields, "HD", p).outcome == md::HeaderSaveOutcome::Saved;
     },
     false, true},
    {"MasterSystemFix", [](const fs::path& s) { return sms::fixedCopyPath(s); },
     [](const fs::path& s, const fs::path&, const ProgressFn&) {
         const Bytes at = io::fileExists(s) ? io::readRange(s, sms::kFixChecksumOffset, 2) : Bytes{};
         sms::MasterSystemHeader check;
         check.stored = at.size() == 2 ? static_cast<std::uint16_t>(at[0] | at[1] << 8) : 0;
         check.computed = static_cast<std::uint16_t>(check.stored + 1);
         return sms::fixSmsChecksum(s, check).outcome == sms::FixOutcome::Written;
     },
     false, false, false},
    {"Compare", [](const fs::path& s) { return beside(s, "report.txt"); },
     [](const fs::path& s, const fs::path& out, const ProgressFn& p) {
         return compare::compareRoms(s, beside(s, "other.bin"), out, {}, {}, p).outcome ==
                compare::CompareOutcome::Done;
     },
     true},
    {"SmartSplit", [](const fs::path& s) { return beside(s, "game ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin"); },
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         smartsplit::Options options;
         options.kinds[0] = true;
         options.skipMenuHeader = false;
         return smartsplit::runSmartSplit(s, options, {p, {}, {}}).written > 0;
     },
     false, true},
    {"AddressPins",
     [](const fs::path& s) { return pins::namedRunResult(s, pins::AddressRequest{}.tag, " A-MAP.TXT").imagePath; },
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         return pins::permuteAddressLines(addressRequest(s), p).outcome == pins::PinRunOutcome::Done;
     },
     false, true},
    {"DataPins",
     [](const fs::path& s) { return pins::namedRunResult(s, pins::DataRequest{}.tag, " D-MAP.TXT").imagePath; },
     [](const fs::path& s, const fs::path&, const ProgressFn& p) {
         return pins::permuteDataLines(dataRequest(s), p).outcome == pins::PinRunOutcome::Done;
     }},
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

bool appliesTo(const Engine& engine, Input input)
{
    switch (input) {
    case Input::OutputSameText:
    case Input::OutputWithDot:
    case Input::OutputWithDotDot:
    case Input::OutputFolderMissing: return engine.namedOutput;
    case Input::StopAtOnce:
    case Input::Shrunk: return engine.reports;
    default: return true;
    }
}

bool is(const Engine& engine, std::string_view name)
{
    return engine.name == name;
}

// Where a run that ends early keeps its finished outputs by design: a stopped
// comparison keeps its report so far, a split its earlier parts.
bool keepsWhatItWrote(const Engine& engine, Input input)
{
    return (input == Input::StopAtOnce && is(engine, "Compare")) ||
           (input == Input::Shrunk && is(engine, "EqualParts"));
}

std::size_t sourceSize(Input input)
{
    switch (input) {
    case Input::Missing:
    case Input::Folder:
    case Input::Empty: return 0;
    case Input::OneByte: return 1;
    case Input::OddSize: return 0x8001;
    case Input::Size1FF: return 0x1FF;
    case Input::Size201: return 0x201;
    case Input::Shrunk: return 16 * kLarge; // read on after the shrink, on every worker
    default: return kLarge;
    }
}

TEST_P(BadInputTest, SourceStaysAndNothingIsLeftBehind)
{
    const Engine& engine = kEngines[std::get<0>(GetParam())];
    const Input input = std::get<1>(GetParam());
    test::TempDir dir;
    const fs::path source = dir / "game.bin";
    const Bytes bytes = image(sourceSize(input));
    if (input == Input::Folder)
        fs::create_directory(source);
    else if (input != Input::Missing)
        test::writeBytes(source, bytes);
    Bytes other = bytes; // the second image (compare, joins) differs in every byte
    for (auto& b : other)
        b = static_cast<std::uint8_t>(~b);
    test::writeBytes(dir / "other.bin", other);
    fs::create_directory(dir / "sub");
    fs::path output = engine.output(source);
    switch (input) {
    case Input::OutputIsFolder: fs::create_directory(output); break;
    case Input::OutputIsHardLink: fs::create_hard_link(source, output); break;
    case Input::OutputSameText: output = source; break;
    case Input::OutputWithDot: output = dir / "." / "game.bin"; break;
    case Input::OutputWithDotDot: output = dir / "sub" / ".." / "game.bin"; break;
    case Input::OutputFolderMissing: output = dir / "none" / "out.bin"; break;
    default: break;
    }
    const auto before = dir.list();

    int calls = 0;
    ProgressFn progress;
    if (input == Input::StopAtOnce)
        progress = [&](std::uint64_t, std::uint64_t) { return ++calls == 0; };
    if (input == Input::Shrunk)
        progress = [&](std::uint64_t, std::uint64_t) {
            if (calls++ == 0) {
                EXPECT_EQ(::truncate(source.c_str(), 4096), 0);
            }
            return true;
        };
    Outcome outcome;
    try {
        if (input == Input::DiskFull) {
            FullDisk full;
            outcome.wrote = engine.run(source, output, progress);
        } else {
            outcome.wrote = engine.run(source, output, progress);
        }
    } catch (const PlatformError& e) {
        outcome.error = e.what();
    }

    if (input == Input::Folder) {
        EXPECT_TRUE(fs::is_directory(source));
    } else if (input == Input::Shrunk) {
        EXPECT_EQ(fs::file_size(source), 4096u);
    } else if (input != Input::Missing) {
        EXPECT_EQ(test::readBytes(source), bytes) << "the source must stay as it was";
    }
    EXPECT_EQ(test::readBytes(dir / "other.bin"), other);
    if (!outcome.wrote && !keepsWhatItWrote(engine, input)) {
        EXPECT_EQ(dir.list(), before) << "a refusal or a failure leaves no file: " << outcome.error;
    }

    switch (input) {
    case Input::Missing:
    case Input::Folder:
        // A refusal of its own, or (the checksum copy, whose pages look first) the open error;
        // a join leaves out an item that is not there and joins the rest.
        EXPECT_EQ(outcome.wrote, is(engine, "Join"));
        EXPECT_TRUE(outcome.error.empty() || outcome.error == cannotOpenText(source)) << outcome.error;
        break;
    case Input::Empty:
    case Input::OneByte:
    case Input::OddSize:
    case Input::Size1FF:
    case Input::Size201: EXPECT_EQ(outcome.error, "") << "a short or odd image is a normal case"; break;
    case Input::OutputIsFolder:
        EXPECT_FALSE(outcome.wrote);
        EXPECT_EQ(outcome.error, cannotCreateText(output));
        EXPECT_TRUE(fs::is_directory(output));
        break;
    case Input::OutputIsHardLink:
    case Input::OutputSameText:
    case Input::OutputWithDot:
    case Input::OutputWithDotDot:
        EXPECT_FALSE(outcome.wrote);
        EXPECT_EQ(outcome.error, "") << "the same-file refusal is an outcome of its own";
        break;
    case Input::OutputFolderMissing:
        EXPECT_FALSE(outcome.wrote);
        EXPECT_EQ(outcome.error, cannotCreateText(output));
        break;
    case Input::DiskFull:
        EXPECT_FALSE(outcome.wrote);
        EXPECT_EQ(outcome.error, kStreamWriteErrorText);
        break;
    case Input::StopAtOnce:
        EXPECT_FALSE(outcome.wrote);
        EXPECT_EQ(outcome.error, "");
        break;
    case Input::Shrunk:
        EXPECT_GT(calls, 0) << "the run never reported progress";
        if (is(engine, "ExtractPart")) {
            // Its part lies in the first read, taken before the shrink.
            EXPECT_TRUE(outcome.wrote);
        } else {
            EXPECT_FALSE(outcome.wrote);
            EXPECT_EQ(outcome.error, engine.mapped || outcome.error.size() ? kStreamReadErrorText : "");
        }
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
    case Input::Size1FF: return "Size1FF";
    case Input::Size201: return "Size201";
    case Input::OutputIsFolder: return "OutputIsFolder";
    case Input::OutputIsHardLink: return "OutputIsHardLink";
    case Input::OutputSameText: return "OutputSameText";
    case Input::OutputWithDot: return "OutputWithDot";
    case Input::OutputWithDotDot: return "OutputWithDotDot";
    case Input::OutputFolderMissing: return "OutputFolderMissing";
    case Input::DiskFull: return "DiskFull";
    case Input::StopAtOnce: return "StopAtOnce";
    case Input::Shrunk: return "Shrunk";
    }
    return "";
}

constexpr Input kInputs[] = {
    Input::Missing,
    Input::Folder,
    Input::Empty,
    Input::OneByte,
    Input::OddSize,
    Input::Size1FF,
    Input::Size201,
    Input::OutputIsFolder,
    Input::OutputIsHardLink,
    Input::OutputSameText,
    Input::OutputWithDot,
    Input::OutputWithDotDot,
    Input::OutputFolderMissing,
    Input::DiskFull,
    Input::StopAtOnce,
    Input::Shrunk,
};

std::vector<MatrixParam> applicableCases()
{
    std::vector<MatrixParam> cases;
    for (std::size_t e = 0; e < std::size(kEngines); ++e)
        for (const Input input : kInputs)
            if (appliesTo(kEngines[e], input))
                cases.emplace_back(e, input);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Engines, BadInputTest, ::testing::ValuesIn(applicableCases()), [](const auto& info) {
    return std::string(kEngines[std::get<0>(info.param)].name) + "_" + inputName(std::get<1>(info.param));
});

} // namespace
