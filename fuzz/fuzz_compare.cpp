// Compare: two images of any sizes give one difference line per differing byte
// of their common length, and the report's lines add up to what the result says.
#include "fuzz/fuzzsupport.h"
#include "romtools/core/compare.h"

#include <algorithm>

using namespace orv;

// Builds two images from the fuzz input, compares them through real files and checks the result
// and the report against a plain byte loop.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    // Bit 0 selects CSV, bit 1 takes the second image from the bytes after the split, bit 2
    // lengthens it and bit 3 empties the separator. The upper four bits give the added length, 0
    // to 15.
    const std::uint8_t mode = in.u8();
    const std::size_t split = in.u16();
    const std::uint8_t flip = in.u8(); // the second image is the first with every flip-th byte changed
    fuzz::Bytes rest = in.rest();
    fuzz::Bytes a(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(split, rest.size())));
    fuzz::Bytes b = (mode & 2) ? fuzz::Bytes(rest.begin() + static_cast<std::ptrdiff_t>(a.size()), rest.end()) : a;
    if (flip != 0)
        for (std::size_t i = 0; i < b.size(); i += flip)
            b[i] ^= static_cast<std::uint8_t>(i | 1);
    if (mode & 4)
        b.resize(b.size() + (mode >> 4));

    const auto dir = fuzz::scratchDir();
    fuzz::writeFile(dir / "a.bin", a);
    fuzz::writeFile(dir / "b.bin", b);
    // An old report would spoil the check that empty images write none.
    std::filesystem::remove(dir / "r.txt");
    const compare::ReportTexts texts{"T:", "Diff:", "more", "Equal", "N", "I", "U"};
    compare::ReportFormat format;
    format.csv = mode & 1;
    format.separator = (mode & 8) ? "" : ",";
    const auto r = compare::compareRoms(dir / "a.bin", dir / "b.bin", dir / "r.txt", texts, format);

    if (a.empty() || b.empty()) {
        // When both images are empty, the first one is the one reported.
        FUZZ_CHECK(r.outcome == (a.empty() ? compare::CompareOutcome::Rom1Empty : compare::CompareOutcome::Rom2Empty));
        FUZZ_CHECK(!std::filesystem::exists(dir / "r.txt"));
        return 0;
    }
    FUZZ_CHECK(r.outcome == compare::CompareOutcome::Done);
    const std::size_t common = std::min(a.size(), b.size());
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < common; ++i)
        differ += a[i] != b[i];
    FUZZ_CHECK(r.compared == common && r.differences == differ && r.size1 == a.size() && r.size2 == b.size());

    const fuzz::Bytes report = fuzz::readFile(dir / "r.txt");
    std::uint64_t lines = 0;
    for (std::size_t i = 0; i + 1 < report.size(); ++i)
        lines += report[i] == '\r' && report[i + 1] == '\n';
    FUZZ_CHECK(!report.empty() && report[report.size() - 2] == '\r' && report.back() == '\n');
    const bool titled = differ > 0;
    // Two equal images give 5 + 0 + 1 = 6 lines. Three differences with unequal sizes give 5 + 2 +
    // 3 + 1 = 11.
    const std::uint64_t tail = a.size() != b.size() ? (titled ? 1 : 2) : (titled ? 0 : 1);
    FUZZ_CHECK(lines == 5 + (titled ? 2 + differ : 0) + tail);
    return 0;
}
