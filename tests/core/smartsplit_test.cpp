/*
 * Builds small cartridge images in memory, joins them into one input file and checks what the
 * splitter cuts out of it: file names, contents, hit records, progress calls and stop requests.
 * The flow is the same in most tests: game() makes an image, concat() joins several, Fixture
 * writes the input to a temporary directory and runs the engine, and the result is compared with
 * the directory and the source bytes. Later tests aim at headers that are cut off, misplaced or
 * carry a bad ROM end. The last ones compare the fast name search with a plain byte-by-byte model
 * that must keep the same resume rules as the engine.
 */
#include "casename.h"
#include "core/testfiles.h"
#include "romtools/core/smartsplit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace orv;
using orv::test::Bytes;
namespace fs = std::filesystem;
using smartsplit::HitOutcome;
using smartsplit::RunOutcome;

namespace {

// Indices into Options::kinds and SmartSplitKinds. They also give the order of the passes, so kMD
// runs before kGEN and kGEN before k32X.
constexpr std::size_t kMD = 0, kGEN = 1, k32X = 2;

// Describes one test image. The defaults make a valid 4 KB game whose header matches its length,
// so a test names just the fields it cares about.
struct GameSpec {
    std::string console = "SEGA MEGA DRIVE ";
    std::string domestic = "ALPHA";
    std::string overseas = "ALPHA OVERSEAS";
    std::string type = "GM";
    // May be smaller than 0x200. The image then ends inside its header area, which the tests with
    // 0x1A8 bytes rely on.
    std::size_t size = 0x1000;
    std::int64_t romEnd = -1; // -1: size - 1
    // Selects the filler pattern. Games in one input get different seeds so that a copy taken from
    // the wrong place shows up in the comparison.
    std::uint32_t seed = 1;
};

// Copies the text without a terminator or padding. There is no bounds check: at + text.size() must
// not exceed b.size().
void put(Bytes& b, std::size_t at, const std::string& text)
{
    std::memcpy(b.data() + at, text.data(), text.size());
}

// A game image with a real-looking header at 0x100.
Bytes game(const GameSpec& g)
{
    // At least 0x200 bytes are made even for a smaller game, so that the header writes below stay
    // inside the buffer. The resize at the end cuts the image to the size asked for.
    Bytes b = test::patternBytes(std::max<std::size_t>(g.size, 0x200), g.seed);
    // Blanks the whole header first, which pads short fields: "ALPHA" is followed by 43 blanks in
    // its 48-byte field at 0x120.
    std::memset(b.data() + 0x100, ' ', 0x100);
    put(b, 0x100, g.console);
    put(b, 0x110, "(C)SEGA 1991.APR");
    put(b, 0x120, g.domestic);
    put(b, 0x150, g.overseas);
    put(b, 0x180, g.type + " 00001009-00");
    // The ROM end is the offset of the last byte, not a length: a 0x1000 byte game stores 0xFFF.
    // An explicit romEnd may disagree with the real size, which is how the tests make broken
    // headers.
    const auto end = static_cast<std::uint32_t>(g.romEnd < 0 ? g.size - 1 : static_cast<std::uint64_t>(g.romEnd));
    // Two big-endian 32-bit values, the ROM start (zero) and the ROM end. The end therefore
    // occupies 0x1A4 to 0x1A7, and 0x1A8 is the first byte after it.
    const std::uint8_t endBytes[] = {0,
                                     0,
                                     0,
                                     0,
                                     static_cast<std::uint8_t>(end >> 24),
                                     static_cast<std::uint8_t>(end >> 16),
                                     static_cast<std::uint8_t>(end >> 8),
                                     static_cast<std::uint8_t>(end)};
    std::memcpy(b.data() + 0x1A0, endBytes, 8);
    b.resize(g.size);
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The range must lie inside b, since the iterators are not checked.
Bytes slice(const Bytes& b, std::size_t at, std::size_t n)
{
    return Bytes(b.begin() + at, b.begin() + at + n);
}

// Switches on the given passes and leaves the others at their default. The order of the list does
// not matter, because the kinds are stored by index.
smartsplit::Options onlyKinds(std::initializer_list<std::size_t> kinds, bool skipMenu = false)
{
    smartsplit::Options o;
    for (auto k : kinds)
        o.kinds[k] = true;
    o.skipMenuHeader = skipMenu;
    return o;
}

// Reduces a run to its outcomes in hit order, so one comparison checks the number of hits, their
// order and how each one ended.
std::vector<HitOutcome> outcomes(const smartsplit::RunResult& r)
{
    std::vector<HitOutcome> v;
    for (const auto& h : r.hits)
        v.push_back(h.outcome);
    return v;
}

// Owns the temporary directory and the input file for one run. The dir member has to stay declared
// before input, because input is built from it and members are initialized in declaration order.
struct Fixture {
    test::TempDir dir;
    fs::path input;
    // Kept after writing as the reference for the unchanged-input check and for the expected
    // output of tests that copy the whole file.
    Bytes bytes;
    explicit Fixture(Bytes data, const std::string& name = "menu.bin") : input(dir / name), bytes(std::move(data))
    {
        test::writeBytes(input, bytes);
    }
    smartsplit::RunResult run(const smartsplit::Options& o, const smartsplit::Events& e = {})
    {
        auto r = smartsplit::runSmartSplit(input, o, e);
        // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and this
        // method has a result to hand back.
        EXPECT_EQ(test::readBytes(input), bytes) << "the input must stay unchanged";
        return r;
    }
};

} // namespace

// The images have different lengths, so a wrong resume position after one hit would lose or shift
// the next one. The second image starts at 0x1000 and its name at 0x1100, 0x100 further on.
TEST(SmartSplit, ThreeGamesBackToBack)
{
    const Bytes a = game({.domestic = "ALPHA", .size = 0x1000, .seed = 1});
    const Bytes b = game({.domestic = "BRAVO", .size = 0x2000, .seed = 2});
    const Bytes c = game({.domestic = "CHARLIE", .size = 0x800, .seed = 3});
    Fixture f(concat({a, b, c}));
    const auto r = f.run(onlyKinds({kMD}));
    EXPECT_EQ(r.outcome, RunOutcome::Done);
    EXPECT_EQ(r.written, 3u);
    ASSERT_EQ(r.hits.size(), 3u);
    const std::vector<std::string> names{"menu ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin",
                                         "menu ( BRAVO ) SEGA MEGA DRIVE ( GAME ) 000002.bin",
                                         "menu ( CHARLIE ) SEGA MEGA DRIVE ( GAME ) 000003.bin"};
    // The whole directory is compared, input included, so a stray extra file fails the test as
    // well.
    EXPECT_EQ(f.dir.list(),
              (std::vector<std::string>{"menu ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin",
                                        "menu ( BRAVO ) SEGA MEGA DRIVE ( GAME ) 000002.bin",
                                        "menu ( CHARLIE ) SEGA MEGA DRIVE ( GAME ) 000003.bin", "menu.bin"}));
    EXPECT_EQ(test::readBytes(f.dir / names[0]), a);
    EXPECT_EQ(test::readBytes(f.dir / names[1]), b);
    EXPECT_EQ(test::readBytes(f.dir / names[2]), c);
    EXPECT_EQ(r.hits[0].logLine, "SEGA MEGA DRIVE / ( GAME ): 00000FFF = " + names[0]);
    EXPECT_EQ(r.hits[1].logLine, "SEGA MEGA DRIVE / ( GAME ): 00001FFF = " + names[1]);
    EXPECT_EQ(r.hits[1].imageStart, 0x1000);
    EXPECT_EQ(r.hits[1].nameOffset, 0x1100u);
    EXPECT_EQ(r.hits[2].number, 3u);
    EXPECT_EQ(r.hits[0].output, f.dir / names[0]);
}

// The same input is run with and without the option. With it the menu's own name at 0x100 is
// passed over and ALPHA gets number 1; without it MENU is the first of three files.
TEST(SmartSplit, MenuHeaderIsSkippedWhenAsked)
{
    const Bytes menu = game({.domestic = "MENU", .size = 0x4000, .seed = 9});
    const Bytes a = game({.domestic = "ALPHA", .seed = 1});
    const Bytes b = game({.domestic = "BRAVO", .seed = 2});
    {
        Fixture f(concat({menu, a, b}));
        const auto r = f.run(onlyKinds({kMD}, true));
        EXPECT_EQ(r.written, 2u);
        ASSERT_EQ(r.hits.size(), 2u);
        EXPECT_EQ(r.hits[0].name, "ALPHA");
        EXPECT_EQ(r.hits[0].number, 1u);
    }
    {
        Fixture f(concat({menu, a, b}));
        const auto r = f.run(onlyKinds({kMD}, false));
        EXPECT_EQ(r.written, 3u);
        EXPECT_EQ(r.hits[0].name, "MENU");
    }
}

TEST(SmartSplit, EachPassNumbersItsOwnFiles)
{
    const Bytes a = game({.console = "SEGA MEGA DRIVE ", .domestic = "ALPHA", .seed = 1});
    const Bytes b = game({.console = "SEGA GENESIS    ", .domestic = "BRAVO", .seed = 2});
    Fixture f(concat({a, b}));
    std::vector<std::size_t> passes;
    smartsplit::Events events;
    // Returning true lets the pass go ahead. The callback is also expected for the 32X pass,
    // although the input has nothing for it to find.
    events.passStarted = [&](std::size_t k) {
        passes.push_back(k);
        return true;
    };
    // Both outputs end in 000001 because the counter starts again with each pass. The console name
    // in the file name keeps them apart.
    const auto r = f.run(onlyKinds({kMD, kGEN, k32X}), events);
    EXPECT_EQ(passes, (std::vector<std::size_t>{kMD, kGEN, k32X}));
    EXPECT_EQ(r.written, 2u);
    EXPECT_EQ(f.dir.list(), (std::vector<std::string>{"menu ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin",
                                                      "menu ( BRAVO ) SEGA GENESIS ( GAME ) 000001.bin", "menu.bin"}));
}

TEST(SmartSplit, PassOrderPutsEverdriveFourth)
{
    EXPECT_STREQ(smartsplit::SmartSplitKinds[3].consoleName, "SEGA EVERDRIVE  ");
    // The search compares 16 characters, so each table entry must carry its trailing blanks. A
    // shorter string would not match the field.
    for (const auto& k : smartsplit::SmartSplitKinds)
        EXPECT_EQ(std::strlen(k.consoleName), 16u) << k.consoleName;
}

using orv::test::PrintTo;

// One two-character type code with the label expected in the file name. The code is a std::string
// so that it can hold a control byte.
struct TypeCase {
    const char* name;
    std::string code;
    std::string label; // empty: not accepted
};

class SmartSplitTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(SmartSplitTypeTest, AcceptsOnlyTheKnownCodes)
{
    const auto& c = GetParam();
    // A second name starts right after the first header's ROM-end field: an
    // unaccepted header lets the scan go on there.
    const Bytes second = game({.domestic = "SECOND", .size = 0x400, .seed = 2});
    Bytes planted = game({.domestic = "FIRST", .type = c.code, .size = 0x2000, .seed = 1});
    // Moves the second header from its usual 0x100 to 0x1A8 in the first image. Its image start
    // then becomes 0xA8, and its 0x400 bytes still fit into the 0x2000 byte file, so it can be
    // written when the scan reaches it.
    std::memcpy(planted.data() + 0x1A8, second.data() + 0x100, 0x100);
    Fixture f(planted);
    const auto r = f.run(onlyKinds({kMD}));
    // The first hit is recorded even when its type is refused, so hits[0] exists in both branches.
    // The ASSERT guards the indexing that follows.
    ASSERT_GE(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].typeCode, c.code);
    if (c.label.empty()) {
        EXPECT_EQ(r.hits[0].outcome, HitOutcome::UnknownType);
        ASSERT_EQ(r.hits.size(), 2u);
        EXPECT_EQ(r.hits[1].nameOffset, 0x1A8u);
        EXPECT_EQ(r.hits[1].number, 1u); // the counter was not raised by the first
        EXPECT_EQ(r.hits[1].name, "SECOND");
        // An unknown type is a skipped header and does not count as a failure.
        EXPECT_EQ(r.failed, 0u);
    } else {
        EXPECT_EQ(r.hits[0].outcome, HitOutcome::Written);
        EXPECT_EQ(r.hits[0].typeLabel, c.label);
        EXPECT_EQ(r.hits.size(), 1u); // the second lies inside the written ROM
        EXPECT_EQ(test::readBytes(r.hits[0].output), planted);
    }
}

// The codes are case sensitive: "GM" is accepted and "gm" is not. The refused codes are still
// reported as read, including the one with a control byte.
INSTANTIATE_TEST_SUITE_P(Cases, SmartSplitTypeTest,
                         ::testing::Values(TypeCase{"Game", "GM", "( GAME )"}, TypeCase{"Aid", "AI", "( AID )"},
                                           TypeCase{"Tmss", "OS", "( BOOT ROM (TMSS) )"},
                                           TypeCase{"SegaCd", "BR", "( BOOT ROM (SEGA-CD) )"},
                                           TypeCase{"Mk", "MK", "( MK )"}, TypeCase{"LowerCase", "gm", ""},
                                           TypeCase{"Blanks", "  ", ""},
                                           TypeCase{"Control", std::string("G\x01", 2), ""}),
                         [](const auto& info) { return info.param.name; });

// A console field and whether it should produce a file in any of the three passes that the test
// switches on.
struct NameCase {
    const char* name;
    std::string console;
    bool hit;
};

class SmartSplitConsoleNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SmartSplitConsoleNameTest, MatchesTheWholeSixteenCharacters)
{
    const auto& c = GetParam();
    Fixture f(game({.console = c.console}));
    const auto r = f.run(onlyKinds({kMD, kGEN, k32X}));
    EXPECT_EQ(r.written, c.hit ? 1u : 0u);
}

// The near misses differ in one spot each: the last blank replaced by X, the inner blank missing,
// or the letter case. "SEGA MEGA DRIVEX" shows that the trailing blank belongs to the match.
INSTANTIATE_TEST_SUITE_P(Cases, SmartSplitConsoleNameTest,
                         ::testing::Values(NameCase{"MegaDrive", "SEGA MEGA DRIVE ", true},
                                           NameCase{"NoTrailingBlank", "SEGA MEGA DRIVEX", false},
                                           NameCase{"NoBlankInside", "SEGA MEGADRIVE  ", false},
                                           NameCase{"LowerCase", "sega mega drive ", false},
                                           NameCase{"ThirtyTwoX", "SEGA 32X        ", true},
                                           NameCase{"Genesis", "SEGA GENESIS    ", true}),
                         [](const auto& info) { return info.param.name; });

// The two name fields of a header, the choice between them and the cleaned name expected from it.
// The field bytes are raw header bytes, while expected is UTF-8.
struct GameNameCase {
    const char* name;
    std::string domestic;
    std::string overseas;
    smartsplit::NameChoice choice;
    std::string expected; // the name part, UTF-8
};

class SmartSplitGameNameTest : public ::testing::TestWithParam<GameNameCase> {};

TEST_P(SmartSplitGameNameTest, BuildsTheOutputName)
{
    const auto& c = GetParam();
    Fixture f(game({.domestic = c.domestic, .overseas = c.overseas}));
    auto o = onlyKinds({kMD});
    o.name = c.choice;
    const auto r = f.run(o);
    ASSERT_EQ(r.written, 1u);
    EXPECT_EQ(r.hits[0].name, c.expected);
    const std::string file = "menu ( " + c.expected + " ) SEGA MEGA DRIVE ( GAME ) 000001.bin";
    // The detour through u8string makes fs::path read the bytes as UTF-8. A plain std::string
    // would be taken in the native narrow encoding, which on Windows need not be UTF-8.
    EXPECT_EQ(r.hits[0].output, f.dir / fs::path(std::u8string(file.begin(), file.end())));
    EXPECT_TRUE(fs::exists(r.hits[0].output));
}

using smartsplit::NameChoice;
// Control bytes are dropped, characters such as ':' and '?' become underscores, and other bytes
// are read as Windows-1252, so 0xC9 turns into C3 89 and 0x80 into E2 82 AC. ControlBytesOnly
// fills all 48 bytes of the field (5 + 43), so no padding blank is left and the name comes out
// empty. With NameChoice::None the name part is an underscore and a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmartSplitGameNameTest,
    ::testing::Values(GameNameCase{"Domestic", "ALPHA", "OMEGA", NameChoice::Domestic, "ALPHA"},
                      GameNameCase{"Overseas", "ALPHA", "OMEGA", NameChoice::Overseas, "OMEGA"},
                      GameNameCase{"None", "ALPHA", "OMEGA", NameChoice::None, "_ "},
                      GameNameCase{"ControlBytesOnly", std::string("\x01\x02\x1F\x00\x10", 5) + std::string(43, '\0'),
                                   "X", NameChoice::Domestic, ""},
                      GameNameCase{"ColonAndQuestionMark", "WHO: ME?", "X", NameChoice::Domestic, "WHO_ ME_"},
                      GameNameCase{"ControlBytesDropped",
                                   std::string("A\x01"
                                               "B\x1F"
                                               "C",
                                               5),
                                   "X", NameChoice::Domestic, "ABC"},
                      GameNameCase{"Windows1252Letters", "CAF\xC9 \x80", "X", NameChoice::Domestic,
                                   "CAF\xC3\x89 \xE2\x82\xAC"}),
    [](const auto& info) { return info.param.name; });

// One byte in front shifts the image to offset 1 and its name to 0x101. A search that stepped by
// words would miss it. The size is odd too, so the copy must not round 0x801.
TEST(SmartSplit, NameFoundAtAnOddOffset)
{
    const Bytes a = game({.size = 0x801});
    Fixture f(concat({Bytes{0x77}, a}));
    const auto r = f.run(onlyKinds({kMD}));
    ASSERT_EQ(r.written, 1u);
    EXPECT_EQ(r.hits[0].nameOffset, 0x101u);
    EXPECT_EQ(test::readBytes(r.hits[0].output), a);
}

TEST(SmartSplit, RomEndGivesTheCopiedLength)
{
    // The file holds 0x90000 bytes but the header ends the ROM at 0x7FFFF, so 0x7FFFF + 1 =
    // 0x80000 bytes are copied and the last 0x10000 are left out.
    const Bytes a = game({.size = 0x90000, .romEnd = 0x7FFFF});
    Fixture f(a);
    const auto r = f.run(onlyKinds({kMD}));
    ASSERT_EQ(r.written, 1u);
    EXPECT_EQ(r.hits[0].endText, "0007FFFF");
    EXPECT_EQ(test::readBytes(r.hits[0].output), slice(a, 0, 0x80000));
}

TEST(SmartSplit, ExistingOutputIsReplaced)
{
    Fixture f(game({}));
    // The old file is shorter than the new one. The comparison with the full image fails if the
    // three bytes are kept or the new data is added behind them.
    test::writeBytes(f.dir / "menu ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin", {1, 2, 3});
    f.run(onlyKinds({kMD}));
    EXPECT_EQ(test::readBytes(f.dir / "menu ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin"), f.bytes);
}

// A missing input and an empty choice of kinds each have their own outcome, while an empty file is
// a normal run without hits. The final listing shows that none of the three calls left an output
// behind.
TEST(SmartSplit, RefusalsBeforeAnyWork)
{
    test::TempDir dir;
    EXPECT_EQ(smartsplit::runSmartSplit(dir / "none.bin", onlyKinds({kMD})).outcome, RunOutcome::Missing);
    test::writeBytes(dir / "a.bin", game({}));
    EXPECT_EQ(smartsplit::runSmartSplit(dir / "a.bin", smartsplit::Options{}).outcome, RunOutcome::NoKind);
    test::writeBytes(dir / "empty.bin", {});
    EXPECT_EQ(smartsplit::runSmartSplit(dir / "empty.bin", onlyKinds({kMD})).outcome, RunOutcome::Done);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.bin", "empty.bin"}));
}

TEST(SmartSplit, StopDuringTheSecondPassKeepsTheFirstPassFiles)
{
    const Bytes a = game({.console = "SEGA MEGA DRIVE ", .size = 0x40000, .seed = 1});
    const Bytes b = game({.console = "SEGA GENESIS    ", .size = 0x40000, .seed = 2});
    Fixture f(concat({a, b}));
    const std::uint64_t size = f.bytes.size();
    std::uint64_t lastTotal = 0;
    smartsplit::Events events;
    events.progress = [&](std::uint64_t done, std::uint64_t total) {
        lastTotal = total;
        // Progress counts through all passes, so the second pass starts at done == size. Here size
        // is 0x80000, and the stop comes at the first call with done at 0x80100 or more, before
        // the Genesis game is written.
        return done < size + 0x100;
    };
    const auto r = f.run(onlyKinds({kMD, kGEN}), events);
    EXPECT_EQ(r.outcome, RunOutcome::Stopped);
    // Two passes over the same file, so the total is twice its size and not the size of one pass.
    EXPECT_EQ(lastTotal, 2 * size);
    EXPECT_EQ(r.written, 1u);
    EXPECT_EQ(f.dir.list(),
              (std::vector<std::string>{"menu ( ALPHA ) SEGA MEGA DRIVE ( GAME ) 000001.bin", "menu.bin"}));
}

TEST(SmartSplit, StopAskedBeforeAHitWritesNothing)
{
    // Smaller than one progress step: the only ask comes at the hit.
    Fixture f(game({.size = 0x1000}));
    int asks = 0;
    smartsplit::Events events;
    events.progress = [&](std::uint64_t, std::uint64_t) {
        // Counting the calls shows that one refusal is enough: the engine must not ask again after
        // it was told to stop.
        ++asks;
        return false;
    };
    const auto r = f.run(onlyKinds({kMD}), events);
    EXPECT_EQ(r.outcome, RunOutcome::Stopped);
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(r.written, 0u);
    EXPECT_EQ(f.dir.list(), std::vector<std::string>{"menu.bin"});
}

// A pass that finds nothing asks no progress of its own: the stop asked at
// its start, or at the very last call, must still end the run as stopped.
TEST(SmartSplit, StopAtAPassStartOrAtTheLastCallIsStopped)
{
    Fixture f(game({.size = 0x1000}));
    {
        smartsplit::Events events;
        // The Mega Drive pass has already written its file when the third pass is refused, so one
        // file remains although the run is reported as stopped.
        events.passStarted = [](std::size_t k) { return k != k32X; };
        const auto r = f.run(onlyKinds({kMD, kGEN, k32X}), events);
        EXPECT_EQ(r.outcome, RunOutcome::Stopped);
        EXPECT_EQ(r.written, 1u);
    }
    {
        smartsplit::Events events;
        // Turns false when done reaches total, at the very end of the work. The answer to that
        // call still decides the outcome.
        events.progress = [](std::uint64_t done, std::uint64_t total) { return done < total; };
        const auto r = f.run(onlyKinds({kMD, kGEN, k32X}), events);
        EXPECT_EQ(r.outcome, RunOutcome::Stopped);
        EXPECT_EQ(r.written, 1u);
    }
}

// The second pass has nothing to find, yet progress must still arrive at the full total. Equal
// values in a row are allowed; a step back is not, not even at the change of pass or after a hit.
TEST(SmartSplit, ProgressRunsForwardToTheTotal)
{
    Fixture f(concat({game({.size = 0x30000, .seed = 1}), game({.size = 0x12345, .seed = 2})}));
    std::uint64_t last = 0, total = 0;
    bool forward = true;
    smartsplit::Events events;
    events.progress = [&](std::uint64_t done, std::uint64_t t) {
        forward = forward && done >= last;
        last = done;
        total = t;
        return true;
    };
    const auto r = f.run(onlyKinds({kMD, k32X}), events);
    EXPECT_EQ(r.outcome, RunOutcome::Done);
    EXPECT_TRUE(forward);
    EXPECT_EQ(total, 2 * f.bytes.size());
    EXPECT_EQ(last, total);
}

// --- Faults of the byte-by-byte window, each with the file that shows it ---

// The window used to keep the trimmed console name after a hit, so a blank
// right after the ROM completed a false name 0x10F bytes before it.
TEST(SmartSplitMends, WindowIsEmptiedAfterAHit)
{
    Bytes a = game({.size = 0x1000});
    const std::size_t resume = a.size();
    Bytes tail = test::patternBytes(0x200, 4);
    tail[0] = ' ';
    Bytes data = concat({a, tail});
    // What the false header at H = resume - 0x10F would have read.
    put(data, resume - 0x10F + 0x180, "GM");
    const std::uint8_t end[] = {0, 0, 0, 0x0F};
    std::memcpy(data.data() + resume - 0x10F + 0x1A4, end, 4);
    Fixture f(data);
    const auto r = f.run(onlyKinds({kMD}));
    EXPECT_EQ(outcomes(r), std::vector<HitOutcome>{HitOutcome::Written});
    EXPECT_EQ(test::readBytes(r.hits[0].output), slice(data, 0, 0x1000));
}

// The window also ran on from one pass into the next: the end of the file
// followed by the start of the file could make a name.
TEST(SmartSplitMends, WindowIsEmptiedAtEachPass)
{
    Bytes data = test::patternBytes(0x1000, 6);
    // The 12 characters at the end and these 4 blanks together make the 16 of "SEGA GENESIS    ".
    // The Mega Drive pass runs first so that the Genesis pass has a previous window to inherit.
    put(data, 0, "    ");
    put(data, data.size() - 12, "SEGA GENESIS");
    put(data, 0x74, "GM"); // what a name at -12 would have read as its type
    Fixture f(data);
    const auto r = f.run(onlyKinds({kMD, kGEN}));
    EXPECT_EQ(r.outcome, RunOutcome::Done);
    EXPECT_TRUE(r.hits.empty());
}

// A ROM end smaller than the header used to send the scan back onto the same
// header for ever.
TEST(SmartSplitMends, SmallRomEndStillMovesForward)
{
    // The values lie around 0x10F, where the ROM ends exactly behind the 16-byte name at 0x100.
    // With 0x10E or less the ROM stops before 0x110, so the scan must go on from 0x110 and not
    // from the end of the ROM.
    for (const std::int64_t end : {0x0, 0x10, 0x10E, 0x10F, 0x110, 0x150}) {
        const Bytes a = game({.size = 0x400, .romEnd = end, .seed = 3});
        const Bytes b = game({.domestic = "NEXT", .size = 0x400, .seed = 4});
        Fixture f(concat({a, b}));
        const auto r = f.run(onlyKinds({kMD}));
        ASSERT_EQ(r.outcome, RunOutcome::Done) << end;
        ASSERT_EQ(r.written, 2u) << end;
        // Only the resume position is raised for a small ROM. The file still has end + 1 bytes, a
        // single one for end 0.
        EXPECT_EQ(test::readBytes(r.hits[0].output), slice(a, 0, static_cast<std::size_t>(end) + 1)) << end;
        EXPECT_EQ(r.hits[1].name, "NEXT") << end;
    }
}

// A ROM end past the end of the file ended the whole run with a read error.
TEST(SmartSplitMends, RomPastTheEndIsAnErrorForThatHitOnly)
{
    // The joined file is 0x800 bytes long. An end of 0x800 needs 0x801 bytes and misses by one,
    // while 0xFFFFFFFF gives a size of 2^32, which has to be held in 64 bits.
    for (const std::int64_t end : {std::int64_t{0xFFFFFFFF}, std::int64_t{0x800}}) {
        const Bytes a = game({.size = 0x400, .romEnd = end, .seed = 3});
        const Bytes b = game({.domestic = "NEXT", .size = 0x400, .seed = 4});
        Fixture f(concat({a, b}));
        const auto r = f.run(onlyKinds({kMD}));
        EXPECT_EQ(r.outcome, RunOutcome::Done);
        EXPECT_EQ(outcomes(r), (std::vector<HitOutcome>{HitOutcome::RomPastEnd, HitOutcome::Written}));
        EXPECT_EQ(r.hits[0].romSize, static_cast<std::uint64_t>(end) + 1);
        EXPECT_EQ(r.failed, 1u);
        EXPECT_EQ(r.written, 1u);
        // The failed hit does not use up a number, so the next game is still written as 000001.
        EXPECT_EQ(r.hits[1].number, 1u);
        EXPECT_EQ(f.dir.list(),
                  (std::vector<std::string>{"menu ( NEXT ) SEGA MEGA DRIVE ( GAME ) 000001.bin", "menu.bin"}));
    }
    // Exactly to the end of the file is fine.
    Fixture f(game({.size = 0x400, .romEnd = 0x3FF}));
    EXPECT_EQ(outcomes(f.run(onlyKinds({kMD}))), std::vector<HitOutcome>{HitOutcome::Written});
}

// A name found before 0x100 has its image start before the file.
TEST(SmartSplitMends, ImageStartBeforeTheFileIsAnError)
{
    Bytes data = concat({game({.size = 0x400, .seed = 3}), game({.domestic = "NEXT", .size = 0x400, .seed = 4})});
    Bytes moved = slice(data, 0x80, data.size() - 0x80); // first name now at 0x80
    Fixture f(moved);
    const auto r = f.run(onlyKinds({kMD}));
    EXPECT_EQ(outcomes(r), (std::vector<HitOutcome>{HitOutcome::StartsBeforeFile, HitOutcome::Written}));
    // The name at 0x80 minus 0x100 gives -0x80, so imageStart has to be signed.
    EXPECT_EQ(r.hits[0].imageStart, -0x80);
    EXPECT_EQ(r.hits[1].name, "NEXT");
}

// A name near the end leaves header fields outside the file; nothing is read
// there.
TEST(SmartSplitMends, HeaderPastTheEndIsAnError)
{
    // The cuts fall right after the console name, after the domestic name and one byte before the
    // end of the ROM-end field. The last one checks the exact limit: 0x1A7 bytes are too few, and
    // 0x1A8 are enough, as the final case shows.
    for (const std::size_t cut : {0x110u, 0x150u, 0x1A7u}) {
        const Bytes a = game({.size = 0x400, .seed = 2});
        Bytes data = concat({a, slice(game({.domestic = "CUT", .size = 0x400, .seed = 3}), 0, cut)});
        Fixture f(data);
        const auto r = f.run(onlyKinds({kMD}));
        EXPECT_EQ(r.outcome, RunOutcome::Done);
        EXPECT_EQ(outcomes(r), (std::vector<HitOutcome>{HitOutcome::Written, HitOutcome::HeaderPastEnd})) << cut;
        EXPECT_EQ(r.failed, 1u);
    }
    Bytes full = game({.size = 0x1A8, .romEnd = 0x1A7});
    Fixture f(full);
    EXPECT_EQ(outcomes(f.run(onlyKinds({kMD}))), std::vector<HitOutcome>{HitOutcome::Written});
}

// --- The fast search finds what the byte-by-byte window finds ---

TEST(SmartSplitSearch, FindsEveryPlantedNameAcrossBlockEdges)
{
    const std::string needle = "SEGA MEGA DRIVE ";
    Bytes data = test::patternBytes(3 * 16384 + 100, 11);
    std::vector<std::uint64_t> planted;
    // The offsets test the first byte, both sides of multiples of 4096 and 16384, and the last
    // place where 16 bytes still fit. The name at 16399 follows directly on the one at 16383, so a
    // search that skips too far after a match loses it.
    for (std::uint64_t at :
         {0ull, 17ull, 4079ull, 4095ull, 8191ull, 16383ull, 16399ull, 32767ull, 3 * 16384ull + 100 - 16})
        planted.push_back(at);
    for (auto at : planted)
        put(data, static_cast<std::size_t>(at), needle);
    // Near misses: the filter's two bytes without the rest.
    put(data, 20000, "SEGA MEGA DRIVEx");
    // S and M stand five bytes apart, just as in "SEGA MEGA", with blanks between them in place of
    // the other letters.
    put(data, 30000, "S    M");
    std::vector<std::uint64_t> found;
    for (std::uint64_t from = 0;;) {
        const auto at = smartsplit::findFrom(data, needle, from, data.size());
        if (at == smartsplit::kNotFound)
            break;
        found.push_back(at);
        // Goes on one byte after the start of the match and not after its end, so the search
        // itself must cope with starting inside a name.
        from = at + 1;
    }
    EXPECT_EQ(found, planted);
    // The limit bounds where a name starts, not where it ends.
    EXPECT_EQ(smartsplit::findFrom(data, needle, 4097, 8192), 8191u);
    // The limit is exclusive: the name at 8191 is found with limit 8192 and no longer with 8191.
    EXPECT_EQ(smartsplit::findFrom(data, needle, 4097, 8191), smartsplit::kNotFound);
    // The data is shorter than the name, so there is no place to compare and nothing may be read
    // past its end.
    EXPECT_EQ(smartsplit::findFrom(Bytes(5, 'S'), needle, 0, 5), smartsplit::kNotFound);
}

namespace {

// The scan as a window of the last bytes read, one byte per step, emptied at
// each pass and after each hit, with the resume rules of the engine.
std::vector<std::pair<std::size_t, std::uint64_t>> windowScan(const Bytes& data, const smartsplit::Options& o)
{
    std::vector<std::pair<std::size_t, std::uint64_t>> hits;
    for (std::size_t kind = 0; kind < smartsplit::SmartSplitKinds.size(); ++kind) {
        if (!o.kinds[kind])
            continue;
        const std::string name = smartsplit::SmartSplitKinds[kind].consoleName;
        std::string window;
        // Starting at 0x110 passes over a name at 0x100, since its 16 bytes end right there.
        std::uint64_t p = o.skipMenuHeader ? 0x110 : 0;
        while (p < data.size()) {
            if (window.size() == 16)
                window.erase(0, 1);
            window += static_cast<char>(data[p++]);
            if (window != name)
                continue;
            // p already stands behind the last byte read, so the name began 16 bytes earlier.
            const std::uint64_t c = p - 16;
            hits.emplace_back(kind, c);
            window.clear();
            // By default the scan goes on right after the ROM-end field, at 0xA8 from the name.
            // This holds for an unknown type, a cut header and a ROM outside the file.
            std::uint64_t resume = c + 0xA8;
            if (resume <= data.size()) {
                const std::string type(reinterpret_cast<const char*>(&data[c + 0x80]), 2);
                // The offsets count from the name and not from the image: 0xA4 here is 0x1A4 in
                // the image. The first byte is widened before its shift, because a byte of 0x80 or
                // more shifted by 24 would not fit a signed int.
                const std::uint64_t end = (std::uint64_t{data[c + 0xA4]} << 24) | (data[c + 0xA5] << 16) |
                                          (data[c + 0xA6] << 8) | data[c + 0xA7];
                const bool known = type == "GM" || type == "AI" || type == "OS" || type == "BR" || type == "MK";
                // c >= 0x100 must be tested before the subtraction, which would wrap around in
                // unsigned arithmetic. An accepted ROM is jumped over whole, but never to a place
                // before the end of its name: with c = 0x100, end 0xFFF resumes at 0x1000 and end
                // 0x10 at 0x110.
                if (known && c >= 0x100 && end + 1 <= data.size() - (c - 0x100))
                    resume = std::max(c - 0x100 + end + 1, c + 16);
            }
            p = resume;
        }
    }
    return hits;
}

} // namespace

TEST(SmartSplitSearch, SameHitsAsTheByteWindow)
{
    // The fixed seed makes the random layouts the same on each run, so a failing round can be
    // repeated.
    std::mt19937 rng(77);
    for (int round = 0; round < 6; ++round) {
        Bytes data = test::patternBytes(0x30000, static_cast<std::uint32_t>(round));
        for (int i = 0; i < 24; ++i) {
            // Leaves 0x200 bytes of room at the end, enough for the 0xA8 bytes copied below.
            // Headers may overlap or overwrite one another, which is wanted: the two scans must
            // agree on damaged headers too.
            const std::size_t at = rng() % (data.size() - 0x200);
            const std::size_t kind = rng() % 3;
            // Roughly one header in four gets the refused type "gm". ROM ends up to 0x2FFF let an
            // accepted ROM cover later headers, so both resume rules are exercised.
            Bytes g = game({.console = smartsplit::SmartSplitKinds[kind].consoleName,
                            .type = (rng() % 4 == 0) ? "gm" : "GM",
                            .size = 0x1A8,
                            .romEnd = static_cast<std::int64_t>(rng() % 0x3000),
                            .seed = static_cast<std::uint32_t>(i)});
            // Copies just the part from the name to the ROM-end field, so at is the offset of the
            // name and the image would start 0x100 before it.
            std::copy(g.begin() + 0x100, g.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
        }
        Fixture f(data);
        // Rounds 2 and 5 leave out the Mega Drive pass, so its headers are in the data but must
        // not be reported. The menu option changes with even and odd rounds.
        auto o = round % 3 == 2 ? onlyKinds({kGEN, k32X}) : onlyKinds({kMD, kGEN, k32X});
        o.skipMenuHeader = round % 2 == 0;
        const auto r = f.run(o);
        std::vector<std::pair<std::size_t, std::uint64_t>> got;
        for (const auto& h : r.hits)
            got.emplace_back(h.kind, h.nameOffset);
        EXPECT_EQ(got, windowScan(data, o)) << round;
        // Two empty lists would also be equal, so each round must have written at least one file
        // for the comparison to mean something.
        EXPECT_GT(r.written, 0u);
    }
}
